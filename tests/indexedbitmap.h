#pragma once

// Bitmaps whose pixels give colour indices past the table they carry, as
// outside files may, and a check on decoded images for such pixels.

#include "lebytes.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <algorithm>

// A bottom-up device-independent bitmap: header, colour table (blue, green,
// red, 0), then rows of bitCount bits a pixel, every byte of them fill.
inline QByteArray indexedDib(int width, int height, int bitCount, const QList<QRgb> &colours,
                             quint8 fill)
{
    QByteArray dib = le32(40) + le32(width) + le32(height) + le16(1) + le16(bitCount) + le32(0)
        + le32(0) + le32(0) + le32(0) + le32(colours.size()) + le32(0);
    for (const QRgb c : colours)
        dib += le32(c & 0xFFFFFF); // the same bytes as blue, green, red, 0
    const int stride = (width * bitCount + 31) / 32 * 4;
    return dib + QByteArray(qsizetype(stride) * height, char(fill));
}

// The bitmap as a Windows bitmap file.
inline QByteArray bitmapFileOf(const QByteArray &dib)
{
    const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(dib.constData());
    const std::uint32_t colours = qFromLittleEndian<std::uint32_t>(dib.constData() + 32);
    return "BM" + le32(14 + dib.size()) + le32(0) + le32(14 + headerSize + 4 * colours) + dib;
}

// An 8 x 8 bitmap of 8 bits a pixel whose colour table lists white and red
// while every pixel is index 255.
inline QByteArray bitmapPastItsColours()
{
    return bitmapFileOf(indexedDib(8, 8, 8, { qRgb(255, 255, 255), qRgb(255, 0, 0) }, 255));
}

// The largest colour index a pixel of the image uses; -1 for an image of
// direct colours, which has no table to look past.
inline int largestColourIndex(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono
        && image.format() != QImage::Format_MonoLSB)
        return -1;
    int largest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            largest = std::max(largest, image.pixelIndex(x, y));
    return largest;
}
