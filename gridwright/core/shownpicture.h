#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

// A picture's rendering for the screen, kept at its size there, so that a
// repaint or a scroll shows the picture again without drawing it anew: a
// metafile is played again only when its size, the part of it that shows or
// its bytes change.
class TShownPicture
{
public:
    // Draws the picture of data at target, the part of it inside shown, from
    // the rendering kept when it is one of that picture at that size and
    // part; else renders it anew by draw (a painter and the picture's place
    // on it) and keeps that, when it takes no more than room pixels, which
    // are then taken from room. A rendering larger than that is not kept:
    // draw paints straight onto the canvas.
    void Show(QPainter &canvas, const QByteArray &data, const QRect &target, const QRect &shown,
              qint64 &room, const std::function<void(QPainter &, const QRect &)> &draw);
    // Whether the rendering kept would show the picture of data at target,
    // within shown, on the canvas.
    bool Holds(const QPainter &canvas, const QByteArray &data, const QRect &target,
               const QRect &shown) const;
    void Forget();
    // The rendering's size in device pixels, width times height.
    qint64 Pixels() const;
    // How often the picture was drawn anew.
    int Renderings() const { return m_renderings; }

private:
    QImage m_image;
    QByteArray m_from;
    QSize m_size;
    QRect m_part; // of the picture, its top left corner at 0, 0
    int m_renderings = 0;
};
