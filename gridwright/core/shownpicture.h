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
    // How a picture is drawn: on a painter, stretched into a rectangle.
    using Drawing = std::function<void(QPainter &, const QRect &)>;

    // Whether the rendering kept shows the picture of data at target, the
    // part of it inside shown, on the canvas.
    bool Holds(const QPainter &canvas, const QByteArray &data, const QRect &target,
               const QRect &shown) const;
    // Renders that picture anew by draw, for the canvas, and keeps it in
    // place of the one kept when it takes no more than room pixels, which
    // are then taken from room; false, keeping nothing, when it takes more.
    bool Render(const QPainter &canvas, const QByteArray &data, const QRect &target,
                const QRect &shown, qint64 &room, const Drawing &draw);
    // Shows the picture at target, inside shown: the rendering kept, or else
    // the picture drawn by draw straight onto the canvas.
    void Show(QPainter &canvas, const QRect &target, const QRect &shown, const Drawing &draw);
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
