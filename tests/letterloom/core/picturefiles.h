#pragma once

#include "jpegfiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

// PNG files built byte by byte: damaged ones, and ones that claim more
// pixels than a picture may have without costing the test that memory. The
// JPEG files are in jpegfiles.h.

inline quint32 pngCrc(QByteArrayView bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray typed = QByteArray(type, 4) + data;
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(pngCrc(typed), crc.data());
    return chunk + crc;
}

// A whole PNG of width x height pixels, one bit each, all black: a large
// picture in little memory. firstRowOnly leaves the other rows out, for
// sizes whose pixels would be too many even to write.
inline QByteArray blackPng(int width, int height, bool firstRowOnly = false)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // grey
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    // Each row: filter type 0 and its bits, all 0.
    const QByteArray rows(qsizetype(firstRowOnly ? 1 : height) * (1 + (width + 7) / 8), '\0');
    png += pngChunk("IDAT", qCompress(rows).mid(4)); // a zlib stream
    return png + pngChunk("IEND", {});
}

// Coloured noise, which compresses so little that its file is large
// however few its pixels.
inline QImage noisyImage(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

inline QByteArray noisyPng(int side)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noisyImage(side).save(&buffer, "PNG");
    return bytes;
}

// The PNG with a byte of its pixel data changed, so that the data no
// longer matches the check sum of its chunk.
inline QByteArray damagedPng(QByteArray png)
{
    const qsizetype idat = png.indexOf("IDAT");
    if (idat > 0 && idat + 20 < png.size())
        png[idat + 20] = char(png[idat + 20] ^ 0x5a);
    return png;
}
