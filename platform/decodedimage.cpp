#include "decodedimage.h"

#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace platform {

namespace {

// The largest colour index a pixel uses; -1 for an image without pixels.
int largestIndex(const QImage &image)
{
    int largest = -1;
    if (image.format() == QImage::Format_Indexed8) {
        for (int y = 0; y < image.height() && largest < 255; ++y) {
            const uchar *line = image.constScanLine(y);
            largest = std::max(largest, int(*std::max_element(line, line + image.width())));
        }
        return largest;
    }
    for (int y = 0; y < image.height() && largest < 1; ++y) {
        for (int x = 0; x < image.width() && largest < 1; ++x)
            largest = std::max(largest, image.pixelIndex(x, y));
    }
    return largest;
}

} // namespace

QImage drawableImage(QImage image)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono
        && format != QImage::Format_MonoLSB)
        return image;
    const int depth = image.depth();
    if (image.colorCount() >= (1 << depth))
        return image;
    if (largestIndex(image) < image.colorCount())
        return image;
    QList<QRgb> table = image.colorTable();
    table.resize(1 << depth, qRgb(0, 0, 0));
    image.setColorTable(table);
    return image;
}

QImage imageFromData(const QByteArray &data, const char *format)
{
    return drawableImage(QImage::fromData(data, format));
}

QImage readImage(QImageReader &reader)
{
    return drawableImage(reader.read());
}

} // namespace platform
