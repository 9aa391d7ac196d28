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
    return (target & shown).translated(-target.topLeft());
}

QSize devicePixels(QSize size, qreal ratio)
{
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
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

void TShownPicture::Show(QPainter &canvas, const QByteArray &data, const QRect &target,
                         const QRect &shown, qint64 &room,
                         const std::function<void(QPainter &, const QRect &)> &draw)
{
    const QRect part = partOf(target, shown);
    if (part.isEmpty())
        return;
    if (!Holds(canvas, data, target, shown)) {
        room += Pixels();
        Forget();
        ++m_renderings;
        const qreal ratio = ratioOf(canvas);
        const QSize pixels = devicePixels(part.size(), ratio);
        if (qint64(pixels.width()) * pixels.height() <= room)
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull()) {
            canvas.save();
            canvas.setClipRect(target & shown, Qt::IntersectClip);
            draw(canvas, target);
            canvas.restore();
            return;
        }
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
    }
    canvas.drawImage(part.translated(target.topLeft()), m_image);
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
