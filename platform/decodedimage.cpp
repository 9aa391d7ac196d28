#include "decodedimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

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

QString unreadable()
{
    return QStringLiteral("Unable to read image data");
}

// The bytes as a device whose reads past their end give zeros, though the
// reader is told it got nothing. A reader that takes a byte it failed to
// read as it stands (Qt's bitmap reader does, at the end of run-length
// codes cut short) would otherwise take whatever its stack held. Unbuffered,
// so that a read lands where the reader asked for it.
class ZeroPaddedBytes : public QBuffer
{
public:
    explicit ZeroPaddedBytes(const QByteArray &data)
    {
        setData(data);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = QBuffer::readData(data, maxSize);
        const qint64 kept = std::max<qint64>(read, 0);
        if (kept < maxSize)
            std::memset(data + kept, 0, size_t(maxSize - kept));
        return read;
    }
};

// A reader of the bytes, in the format named or, without one, the format
// they show.
struct BytesReader
{
    BytesReader(const QByteArray &data, const QByteArray &format) : bytes(data)
    {
        reader.setDevice(&bytes);
        reader.setFormat(format);
    }

    ZeroPaddedBytes bytes;
    QImageReader reader;
};

// Qt's bitmap reader leaves the pixels as the memory it decodes into held
// wherever the data ends before the last row, or its run-length codes end
// early or step past the edge. It decodes into the image it is handed when
// that image has the size and format the bitmap decodes to, so it is handed
// one whose every byte is zero.
bool decodesIntoTheImageItIsGiven(const QByteArray &format)
{
    return format == "bmp" || format == "dib";
}

// An image of the size and format, every byte of it zero, padding included;
// a null image where none can be made or, when the limit is heeded, where
// the reader would refuse to allocate one so large: Qt's readers count an
// image of fewer bits a pixel as if it had 32. Its memory comes from
// calloc, which hands out a large block as fresh pages, so no time goes on
// zeroing what a decoder that gives up early never reaches.
QImage zeroedImage(QSize size, QImage::Format format, bool heedLimit)
{
    // A top-down bitmap gives its height as a negative number.
    if (size.height() == std::numeric_limits<int>::min())
        return {};
    size.setHeight(std::abs(size.height()));
    if (size.isEmpty() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return {};
    const auto bytesPerLine
        = [size](qint64 depth) { return (qint64(size.width()) * depth + 31) / 32 * 4; };
    const qint64 depth = QImage::toPixelFormat(format).bitsPerPixel();
    const int limitInMiB = QImageReader::allocationLimit();
    if (heedLimit && limitInMiB > 0
        && bytesPerLine(std::max<qint64>(depth, 32)) * size.height() > (qint64(limitInMiB) << 20))
        return {};
    const qint64 lineBytes = bytesPerLine(depth);
    void *memory = std::calloc(size_t(lineBytes * size.height()), 1);
    if (!memory)
        return {};
    QImage image(
        static_cast<uchar *>(memory), size.width(), size.height(), qsizetype(lineBytes), format,
        [](void *block) { std::free(block); }, memory);
    if (image.isNull())
        std::free(memory);
    return image;
}

// Qt holds a pixel of a 32-bit image without alpha as 0xffRRGGBB, and some
// of its painters copy such pixels as they are into images with alpha: a
// pixel left zero would be black to one painter and transparent to another.
// So the pixels the data did not set are made the black Qt means by zero.
QImage withBlackOpaque(QImage image)
{
    if (image.format() != QImage::Format_RGB32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

// The picture decoded by the reader into an image that was zero throughout
// beforehand.
QImage decodeIntoZeros(const QByteArray &data, const QByteArray &format, QString *error)
{
    BytesReader first(data, format);
    QImageReader &reader = first.reader;
    QImage image = zeroedImage(reader.size(), reader.imageFormat(), true);
    const QSize size = image.size();
    const QImage::Format zeroedFormat = image.format();
    if (!reader.read(&image)) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    if (!size.isEmpty() && image.size() == size && image.format() == zeroedFormat)
        return withBlackOpaque(std::move(image));
    // The header's size and format are not what the reader decodes to (a
    // top-down bitmap's, one with alpha where its header gives none), so the
    // reader made an image of its own: the bitmap is decoded again, into
    // zeros of the size and format the reader chose, which it has found
    // within its limit.
    BytesReader again(data, format);
    QImageReader &second = again.reader;
    QImage retried = zeroedImage(image.size(), image.format(), false);
    if (retried.isNull()) {
        if (error)
            *error = unreadable();
        return {};
    }
    if (!second.read(&retried)) {
        if (error)
            *error = second.errorString();
        return {};
    }
    if (retried.size() == image.size() && retried.format() == image.format())
        return withBlackOpaque(std::move(retried));
    if (error)
        *error = unreadable();
    return {};
}

QImage decode(const QByteArray &data, const QByteArray &format, QString *error)
{
    if (decodesIntoTheImageItIsGiven(format))
        return decodeIntoZeros(data, format, error);
    BytesReader bytes(data, format);
    QImage image = bytes.reader.read();
    if (image.isNull() && error)
        *error = bytes.reader.errorString();
    return image;
}

// Qt's icon reader takes a colour count past 2^31 - 1 for a negative one,
// and then reads the 4-bit indices of the icon's bitmap into an image of 32
// bits a pixel, three quarters of which it leaves unset. No bitmap lists
// more than 256 colours, and Qt refuses one that lists up to 2^31 - 1: so
// are the others refused. The first picture of the directory is the one
// read.
bool iconListsTooManyColours(const QByteArray &data)
{
    constexpr qsizetype FirstEntry = 6; // after reserved, type and count
    constexpr qsizetype EntryBytes = 16;
    constexpr qsizetype HeaderBytes = 40;
    if (data.size() < FirstEntry + EntryBytes)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const std::uint16_t entryBits = qFromLittleEndian<std::uint16_t>(bytes + FirstEntry + 6);
    const std::uint32_t offset = qFromLittleEndian<std::uint32_t>(bytes + FirstEntry + 12);
    if (qint64(offset) + HeaderBytes > data.size())
        return false;
    const uchar *header = bytes + offset;
    if (std::memcmp(header, "\x89PNG\r\n\x1a\n", 8) == 0)
        return false;
    std::uint16_t bits = qFromLittleEndian<std::uint16_t>(header + 14);
    if (bits == 0)
        bits = entryBits;
    const std::uint32_t colours = qFromLittleEndian<std::uint32_t>(header + 32);
    return bits != 16 && bits != 24 && bits != 32 && colours > 256;
}

// Qt's GIF reader fills the part of the screen that the first picture
// leaves uncovered as soon as it has read where the picture lies: with the
// background colour, or the transparent one, looked up in the picture's own
// colour table when it has one, a table it has not read yet, so the colour
// is whatever its memory held. The same bytes with that table as the file's
// own, which is read before any picture, fill with the colour the table
// gives; the first picture, the one read, takes its colours from the same
// table as before. Empty when the first picture has no table of its own or
// the bytes end before it.
QByteArray gifWithTheFirstTableShared(const QByteArray &gif)
{
    constexpr qsizetype ScreenEnd = 13; // signature, version, screen descriptor
    constexpr qsizetype DescriptorBytes = 10;
    if (gif.size() < ScreenEnd)
        return {};
    const auto byteAt = [&gif](qsizetype i) { return uchar(gif.at(i)); };
    const auto tableBytes = [](uchar flags) { return qsizetype(3) * (2 << (flags & 7)); };
    const uchar screenFlags = byteAt(10);
    const qsizetype blocks = ScreenEnd + ((screenFlags & 0x80) ? tableBytes(screenFlags) : 0);
    qsizetype pos = blocks;
    // Extensions, as Qt walks them: the first block of a graphic control or
    // application extension is taken whatever its length, then sub-blocks
    // run to one of length 0.
    while (pos < gif.size() && byteAt(pos) == 0x21) {
        if (pos + 2 >= gif.size())
            return {};
        const uchar label = byteAt(pos + 1);
        pos += 2;
        if (label == 0xF9 || label == 0xFF)
            pos += 1 + byteAt(pos);
        while (pos < gif.size() && byteAt(pos) != 0)
            pos += 1 + byteAt(pos);
        ++pos;
    }
    if (pos + DescriptorBytes > gif.size() || byteAt(pos) != 0x2C)
        return {};
    const uchar pictureFlags = byteAt(pos + 9);
    const qsizetype tableEnd = pos + DescriptorBytes + tableBytes(pictureFlags);
    if (!(pictureFlags & 0x80) || tableEnd > gif.size())
        return {};
    QByteArray shared = gif.left(ScreenEnd);
    shared[10] = char(0x80 | (screenFlags & 0x70) | (pictureFlags & 7));
    shared += gif.mid(pos + DescriptorBytes, tableEnd - pos - DescriptorBytes);
    shared += gif.mid(blocks, pos - blocks);
    shared += gif.mid(pos, DescriptorBytes - 1);
    shared += char(pictureFlags & 0x78); // interlaced or not; no table
    shared += gif.mid(tableEnd);
    return shared;
}

QImage decodeGif(const QByteArray &data, QString *error)
{
    const QByteArray shared = gifWithTheFirstTableShared(data);
    if (shared.isEmpty())
        return decode(data, "gif", error);
    // A file with no table of its own has no background colour: the
    // uncovered part is filled only where the picture has a transparent
    // colour, as the image's alpha channel shows. Shared, the table would
    // give the file a background colour.
    if (!(uchar(data.at(10)) & 0x80)) {
        QImage image = decode(data, "gif", error);
        if (image.isNull() || !image.hasAlphaChannel())
            return image;
    }
    return decode(shared, "gif", error);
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

QImage imageFromData(const QByteArray &data, const char *format, QString *error)
{
    QByteArray found = QByteArray(format).toLower();
    if (found.isEmpty())
        found = BytesReader(data, {}).reader.format();
    if (found == "gif")
        return drawableImage(decodeGif(data, error));
    if ((found == "ico" || found == "cur") && iconListsTooManyColours(data)) {
        if (error)
            *error = unreadable();
        return {};
    }
    return drawableImage(decode(data, found, error));
}

} // namespace platform
