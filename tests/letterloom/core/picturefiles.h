#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

// PNG files built byte by byte: damaged ones, and ones that claim more
// pixels than a picture may have without costing the test that memory.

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

// JPEG files: whole, progressive, cut short, or in more scans than any
// encoder writes.

inline QByteArray jpegOf(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The JPEG's pieces in file order: the start marker, each marker with its
// segment (a scan's with its coded data, up to the next marker) and the end
// marker; empty when the file is not laid out so.
inline QList<QByteArray> jpegSegments(const QByteArray &jpeg)
{
    const auto byteAt = [&jpeg](qsizetype i) { return quint8(jpeg.at(i)); };
    if (!jpeg.startsWith("\xff\xd8"))
        return {};
    QList<QByteArray> pieces = { jpeg.first(2) };
    qsizetype i = 2;
    while (i + 2 <= jpeg.size() && byteAt(i) == 0xff) {
        const quint8 code = byteAt(i + 1);
        if (code == 0xd9) {
            pieces.append(jpeg.mid(i, 2));
            return pieces;
        }
        if (i + 4 > jpeg.size())
            return {};
        qsizetype end = i + 2 + ((byteAt(i + 2) << 8) | byteAt(i + 3));
        if (code == 0xda) {
            // Coded data: 0xFF is followed by 0 or a restart marker's code.
            while (end + 1 < jpeg.size()
                   && !(byteAt(end) == 0xff && byteAt(end + 1) != 0
                        && (byteAt(end + 1) < 0xd0 || byteAt(end + 1) > 0xd7)))
                ++end;
        }
        if (end > jpeg.size())
            return {};
        pieces.append(jpeg.mid(i, end - i));
        i = end;
    }
    return {};
}

// The progressive JPEG with its last scan repeated until it has scans of
// them: a decoder takes each as one more pass over the picture.
inline QByteArray jpegInScans(const QByteArray &progressive, int scans)
{
    const QList<QByteArray> pieces = jpegSegments(progressive);
    QByteArray result;
    QByteArray lastScan;
    int count = 0;
    for (qsizetype k = 0; k + 1 < pieces.size(); ++k) {
        result += pieces.at(k);
        if (pieces.at(k).startsWith("\xff\xda")) {
            lastScan = pieces.at(k);
            ++count;
        }
    }
    if (lastScan.isEmpty())
        return {};
    for (; count < scans; ++count)
        result += lastScan;
    return result + QByteArray("\xff\xd9", 2);
}
