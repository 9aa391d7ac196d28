/*
 * Keeps one off-screen rendering of a picture and reuses it while the picture's bytes, target
 * size, visible part and device pixel ratio all stay the same. A caller asks Holds, calls Render
 * when it fails, then Show, which draws the kept image or, with none kept, draws the picture
 * straight onto the canvas. Render draws against a shared pixel budget: it hands the old image's
 * pixels back to room first and takes the new image's pixels only when it succeeds.
 */
#include "shownpicture.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

qreal ratioOf(const QPainter &canvas)
{
    const QPaintDevice *device = canvas.device();
    return device ? device->devicePixelRatio() : 1.0;
}

// The part of the picture at target that lies inside shown, its top left
// corner at 0, 0.
QRect partOf(const QRect &target, const QRect &shown)
{
    // The overlap is moved into the picture's own coordinates: a target at 100, 50 with shown
    // starting at x 120 gives a part whose top left is 20, 0.
    return (target & shown).translated(-target.topLeft());
}

} // namespace

bool TShownPicture::Holds(const QPainter &canvas, const QByteArray &data, const QRect &target,
                          const QRect &shown) const
{
    // The bytes are shared, not copied, so this compares two pointers while
    // the picture stays as it was.
    return !m_image.isNull() && m_from.isSharedWith(data) && m_size == target.size()
        && m_part == partOf(target, shown) && m_image.devicePixelRatio() == ratioOf(canvas);
}

bool TShownPicture::Render(const QPainter &canvas, const QByteArray &data, const QRect &target,
                           const QRect &shown, qint64 &room, const Drawing &draw)
{
    // The old pixels go back to room before Forget, so a render that fails leaves room as if
    // nothing had been kept.
    room += Pixels();
    Forget();
    const QRect part = partOf(target, shown);
    if (part.isEmpty())
        return false;
    const qreal ratio = ratioOf(canvas);
    // Rounded up so a fractional ratio still covers the part: 101 by 50 at ratio 1.5 gives 152 by
    // 75 pixels.
    const QSize pixels(int(std::ceil(part.width() * ratio)), int(std::ceil(part.height() * ratio)));
    if (qint64(pixels.width()) * pixels.height() > room)
        return false;
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        return false;
    ++m_renderings;
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::transparent);
    {
        QPainter painter(&m_image);
        painter.translate(-part.topLeft());
        draw(painter, QRect(QPoint(0, 0), target.size()));
    }
    m_from = data;
    m_size = target.size();
    m_part = part;
    room -= Pixels();
    return true;
}

void TShownPicture::Show(QPainter &canvas, const QRect &target, const QRect &shown,
                         const Drawing &draw)
{
    const QRect within = target & shown;
    if (within.isEmpty())
        return;
    if (!m_image.isNull()) {
        canvas.drawImage(within, m_image);
        return;
    }
    ++m_renderings;
    canvas.save();
    canvas.setClipRect(within, Qt::IntersectClip);
    draw(canvas, target);
    canvas.restore();
}

void TShownPicture::Forget()
{
    m_image = QImage();
    m_from = QByteArray();
}

qint64 TShownPicture::Pixels() const
{
    return qint64(m_image.width()) * m_image.height();
}
