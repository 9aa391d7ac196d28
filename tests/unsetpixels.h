#pragma once

// Pictures whose data leaves pixels unset, as outside files may: bitmaps
// cut short, run-length codes that end early or step past the edge, a GIF
// whose first picture leaves part of the screen uncovered. Each comes with
// the image it decodes to: what the data sets, and every bit zero where it
// sets nothing. Beside them sound pictures of every kind Qt reads for us,
// and the seeded mutations of all of them that the random rounds decode.

#include "lebytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

// A Windows bitmap file: the file header, an information header of 40 bytes
// (of 108 with four colour masks, red, green, blue and alpha; three masks
// follow a header of 40 bytes), the colour table, the bits. A negative
// height is a top-down bitmap.
inline QByteArray bitmapFile(int width, int height, int bitCount, int compression,
                             const QList<QRgb> &colours, const QByteArray &bits,
                             const QList<std::uint32_t> &masks = {})
{
    const int headerSize = masks.size() == 4 ? 108 : 40;
    QByteArray info = le32(headerSize) + le32(width) + le32(height) + le16(1) + le16(bitCount)
        + le32(compression) + le32(bits.size()) + le32(0) + le32(0) + le32(colours.size())
        + le32(0);
    for (const std::uint32_t mask : masks)
        info += le32(mask);
    if (masks.size() == 4)
        info += QByteArray(headerSize - info.size(), '\0');
    for (const QRgb c : colours)
        info += le32(c & 0xFFFFFF); // blue, green, red, 0
    return "BM" + le32(14 + info.size() + bits.size()) + le32(0) + le32(14 + info.size()) + info
        + bits;
}

// The bitmap without its file header, as a metafile carries it.
inline QByteArray packedBitmap(const QByteArray &file)
{
    return file.mid(14);
}

// A bitmap file, uncompressed and whole, that decodes to the image: of 8
// bits a pixel with its colours, of 1 bit for a two-colour table whose
// lighter colour comes first, of 24 bits, or of 32 with alpha.
inline QByteArray soundBitmapFile(const QImage &image)
{
    const int bitCount = image.format() == QImage::Format_Indexed8 ? 8
        : image.format() == QImage::Format_Mono                    ? 1
        : image.hasAlphaChannel()                                  ? 32
                                                                   : 24;
    const int stride = (image.width() * bitCount + 31) / 32 * 4;
    QByteArray bits;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row;
        const uchar *line = image.constScanLine(y);
        if (bitCount <= 8) {
            row = QByteArray(reinterpret_cast<const char *>(line),
                             (image.width() * bitCount + 7) / 8);
        } else {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                row += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c));
                if (bitCount == 32)
                    row += char(qAlpha(c));
            }
        }
        bits += row + QByteArray(stride - row.size(), '\0');
    }
    return bitmapFile(image.width(), image.height(), bitCount, 0, image.colorTable(), bits,
                      bitCount == 32 ? QList<std::uint32_t> { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }
                                     : QList<std::uint32_t> {});
}

// Colours that differ from each other and from black.
inline QList<QRgb> distinctColours(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(40 + (i * 53) % 200, 255 - (i * 31) % 200, 30 + (i * 97) % 220));
    return colours;
}

// An image of the size and format with every byte zero, and the colours.
inline QImage zeroImage(QSize size, QImage::Format format, const QList<QRgb> &colours = {})
{
    QImage image(size, format);
    image.fill(0);
    if (!colours.isEmpty())
        image.setColorTable(colours);
    return image;
}

// The indices of a bitmap of 8 bits a pixel, width w, row by row from the
// bottom as stored: rows given whole, then part of one.
inline void setStoredRows(QImage &image, const QByteArray &bits, int stride, bool topDown = false)
{
    for (qsizetype i = 0; i < bits.size(); ++i) {
        const int row = int(i / stride);
        const int x = int(i % stride);
        const int y = topDown ? row : image.height() - 1 - row;
        if (x < image.width() && y >= 0 && y < image.height())
            image.setPixel(x, y, uchar(bits[i]));
    }
}

// The bytes of a GIF: an image of the screen's size, the screen's colours
// (none: no table of the screen's own) and background, then pictures.
struct GifPicture
{
    QRect place;
    QByteArray indices; // row by row, place.width() * place.height()
    QList<QRgb> ownColours; // none: the screen's
    int transparent = -1;
    bool interlaced = false;
};

// Codes of 9 bits that each give one index, a clear code before every 250
// so that the codes never grow: valid LZW, however plain.
inline QByteArray gifCodes(const QByteArray &indices)
{
    QByteArray codes;
    std::uint32_t pending = 0;
    int bits = 0;
    const auto put = [&](int code) {
        pending |= std::uint32_t(code) << bits;
        bits += 9;
        while (bits >= 8) {
            codes += char(pending & 0xFF);
            pending >>= 8;
            bits -= 8;
        }
    };
    put(256);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i > 0 && i % 250 == 0)
            put(256);
        put(uchar(indices[i]));
    }
    put(257);
    if (bits > 0)
        codes += char(pending & 0xFF);
    QByteArray blocks(1, '\x08'); // the smallest code size
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        blocks += char(block.size()) + block;
    }
    return blocks + '\0';
}

// A colour table's size field and its entries, filled out to a power of two.
inline std::pair<int, QByteArray> gifTable(const QList<QRgb> &colours)
{
    int field = 0;
    while ((2 << field) < colours.size())
        ++field;
    QByteArray entries;
    for (int i = 0; i < (2 << field); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        entries += char(qRed(c)) + QByteArray(1, char(qGreen(c))) + char(qBlue(c));
    }
    return { field, entries };
}

inline QByteArray gifFile(QSize screen, const QList<QRgb> &colours, int background,
                          const QList<GifPicture> &pictures)
{
    QByteArray gif = "GIF89a" + le16(screen.width()) + le16(screen.height());
    const auto [field, table] = gifTable(colours);
    gif += char(colours.isEmpty() ? 0x70 : 0xF0 | field);
    gif += char(background);
    gif += '\0';
    if (!colours.isEmpty())
        gif += table;
    for (const GifPicture &p : pictures) {
        gif += QByteArray("\x21\xF9\x04", 3) + char(p.transparent >= 0 ? 1 : 0) + le16(0)
            + char(std::max(p.transparent, 0)) + '\0';
        const auto [ownField, ownTable] = gifTable(p.ownColours);
        gif += ',' + le16(p.place.x()) + le16(p.place.y()) + le16(p.place.width())
            + le16(p.place.height());
        gif += char((p.ownColours.isEmpty() ? 0 : 0x80 | ownField) | (p.interlaced ? 0x40 : 0));
        if (!p.ownColours.isEmpty())
            gif += ownTable;
        gif += gifCodes(p.indices);
    }
    return gif + ';';
}

// An icon file of one bitmap picture: its entry, then the bitmap header
// (twice the height: the colours, then the mask), colours, rows and mask.
inline QByteArray iconFile(int width, int height, int bitCount, std::uint32_t coloursUsed,
                           const QList<QRgb> &colours, const QByteArray &rows,
                           const QByteArray &mask)
{
    QByteArray image = le32(40) + le32(width) + le32(2 * height) + le16(1) + le16(bitCount)
        + le32(0) + le32(0) + le32(0) + le32(0) + le32(coloursUsed) + le32(0);
    for (const QRgb c : colours)
        image += le32(c & 0xFFFFFF);
    image += rows + mask;
    return le16(0) + le16(1) + le16(1) + char(width) + char(height) + QByteArray(2, '\0') + le16(1)
        + le16(bitCount) + le32(image.size()) + le32(22) + image;
}

// An icon written by Qt, or a PNG or JPEG; progressive when asked.
inline QByteArray writtenPicture(const QImage &image, const char *format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// A picture whose data leaves pixels unset, and what it decodes to: a null
// image where it is refused.
struct UnsetPixels
{
    const char *name;
    QByteArray file;
    QImage expected;
};

inline QList<UnsetPixels> unsetPixelsCases()
{
    QList<UnsetPixels> cases;
    const QList<QRgb> sixteen = distinctColours(16);
    const QList<QRgb> four = distinctColours(4);
    const QSize size(16, 16);

    // 120 bytes, whose only code ends the bitmap.
    cases.append({ "RLE4 that ends at once", bitmapFile(16, 16, 4, 2, sixteen, le16(0x0100)),
                   zeroImage(size, QImage::Format_Indexed8, sixteen) });
    {
        // Two pixels of index 1 on the bottom row, then a jump 200 rows up.
        QImage expected = zeroImage(size, QImage::Format_Indexed8, four);
        expected.setPixel(0, 15, 1);
        expected.setPixel(1, 15, 1);
        cases.append(
            { "RLE8 with a jump past the edge",
              bitmapFile(16, 16, 8, 1, four, QByteArray("\x02\x01\x00\x02\x00\xC8\x00\x01", 8)),
              expected });
    }
    {
        // A run of 40 pixels of index 2 on a row of 16.
        QImage expected = zeroImage(size, QImage::Format_Indexed8, four);
        for (int x = 0; x < 16; ++x)
            expected.setPixel(x, 15, 2);
        cases.append({ "RLE8 with a run past the edge",
                       bitmapFile(16, 16, 8, 1, four, QByteArray("\x28\x02\x00\x01", 4)),
                       expected });
    }
    {
        // Four pixels on the bottom row, then a run whose colours are cut
        // off: of 7 pixels in RLE4, of 5 in RLE8.
        QImage four4 = zeroImage(size, QImage::Format_Indexed8, sixteen);
        QImage four8 = zeroImage(size, QImage::Format_Indexed8, four);
        for (int x = 0; x < 4; ++x) {
            four4.setPixel(x, 15, 1 + x % 2);
            four8.setPixel(x, 15, 2);
        }
        cases.append({ "RLE4 whose last run lacks its colours",
                       bitmapFile(16, 16, 4, 2, sixteen, QByteArray("\x04\x12\x07", 3)), four4 });
        cases.append({ "RLE8 whose last run lacks its colour",
                       bitmapFile(16, 16, 8, 1, four, QByteArray("\x04\x02\x05", 3)), four8 });
    }
    // Indices 1 to 3 over the 256 bytes of a bitmap of 16 x 16, 100 of them
    // cut: 9 rows and 12 pixels are left.
    QByteArray indices;
    for (int i = 0; i < 256; ++i)
        indices += char(1 + i % 3);
    for (const bool topDown : { false, true }) {
        QImage expected = zeroImage(size, QImage::Format_Indexed8, four);
        setStoredRows(expected, indices.left(156), 16, topDown);
        const QByteArray whole = bitmapFile(16, topDown ? -16 : 16, 8, 0, four, indices);
        cases.append({ topDown ? "8 bits a pixel, top down, cut 100 bytes short"
                               : "8 bits a pixel, cut 100 bytes short",
                       whole.left(whole.size() - 100), expected });
    }
    {
        // 24 bits: 9 rows and a part of one, which is not taken.
        QByteArray bits;
        for (int i = 0; i < 16 * 48; ++i)
            bits += char(17 + i * 7);
        QImage expected = zeroImage(size, QImage::Format_RGB32);
        for (int row = 0; row < 9; ++row) {
            for (int x = 0; x < 16; ++x) {
                const int at = row * 48 + x * 3;
                expected.setPixel(x, 15 - row,
                                  qRgb(uchar(bits[at + 2]), uchar(bits[at + 1]), uchar(bits[at])));
            }
        }
        cases.append({ "24 bits a pixel, cut short",
                       bitmapFile(16, 16, 24, 0, {}, bits.left(9 * 48 + 20)), expected });
    }
    {
        // 32 bits with an alpha mask: decoded with alpha, which its header
        // size does not tell.
        QByteArray bits;
        for (int i = 0; i < 16 * 64; ++i)
            bits += char(3 + i * 5);
        QImage expected = zeroImage(size, QImage::Format_ARGB32);
        for (int row = 0; row < 5; ++row) {
            for (int x = 0; x < 16; ++x) {
                const int at = row * 64 + x * 4;
                expected.setPixel(x, 15 - row,
                                  qRgba(uchar(bits[at + 2]), uchar(bits[at + 1]), uchar(bits[at]),
                                        uchar(bits[at + 3])));
            }
        }
        cases.append({ "32 bits a pixel with alpha, cut short",
                       bitmapFile(16, 16, 32, 0, {}, bits.left(5 * 64 + 10),
                                  { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }),
                       expected });
    }
    {
        // One bit a pixel, white for 0: 7 rows and 8 pixels of another.
        const QList<QRgb> whiteBlack = { qRgb(255, 255, 255), qRgb(0, 0, 0) };
        QByteArray bits;
        for (int row = 0; row < 16; ++row)
            bits += QByteArray("\xC5\x3A\x00\x00", 4);
        QImage expected = zeroImage(size, QImage::Format_Mono, whiteBlack);
        for (int row = 0; row < 8; ++row) {
            for (int x = 0; x < (row < 7 ? 16 : 8); ++x) {
                const uchar byte = uchar(bits[row * 4 + x / 8]);
                expected.setPixel(x, 15 - row, (byte >> (7 - x % 8)) & 1);
            }
        }
        cases.append({ "1 bit a pixel, cut short",
                       bitmapFile(16, 16, 1, 0, whiteBlack, bits.left(29)), expected });
    }
    // An icon of 4 bits a pixel that says it lists 2^31 colours and more.
    cases.append(
        { "an icon that lists more colours than a bitmap can",
          iconFile(16, 16, 4, 0x80000010u, {}, QByteArray(128, '\x12'), QByteArray(64, '\0')),
          QImage() });
    {
        // The first picture, of colours of its own, covers 2 x 2 of the 8 x
        // 4 screen; the rest takes the background colour (2) of that table.
        const QList<QRgb> own = distinctColours(8).mid(4);
        const GifPicture picture { QRect(2, 1, 2, 2), QByteArray("\x00\x01\x02\x03", 4), own };
        QImage expected = zeroImage(QSize(8, 4), QImage::Format_RGB32);
        expected.fill(own[2]);
        for (int i = 0; i < 4; ++i)
            expected.setPixel(2 + i % 2, 1 + i / 2, own[i]);
        cases.append({ "a GIF whose first picture brings its colours and covers part of the screen",
                       gifFile(QSize(8, 4), four, 2, { picture }), expected });
    }
    {
        // Without colours of the screen's own, and with a transparent index:
        // the rest takes that colour, made transparent.
        const QList<QRgb> own = distinctColours(4);
        const GifPicture picture { QRect(2, 1, 2, 2), QByteArray("\x00\x01\x02\x03", 4), own, 3 };
        const QRgb clear = own[3] & 0x00FFFFFF;
        QImage expected = zeroImage(QSize(8, 4), QImage::Format_ARGB32);
        expected.fill(clear);
        for (int i = 0; i < 4; ++i)
            expected.setPixel(2 + i % 2, 1 + i / 2, i == 3 ? clear : own[i]);
        cases.append({ "a transparent GIF whose first picture brings its colours and covers part "
                       "of the screen",
                       gifFile(QSize(8, 4), {}, 0, { picture }), expected });
    }
    return cases;
}

// Sound pictures of each kind Qt reads for us, named.
inline QList<std::pair<QString, QByteArray>> soundPictures()
{
    // 32 pixels wide, so that no row of the 8-bit and 1-bit copies has
    // padding: Qt's bitmap writer writes a row's padding as the memory held
    // it.
    QImage photo(32, 17, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 11, y * 15, (x * y * 3) & 255));
    QImage clear = photo.convertToFormat(QImage::Format_ARGB32);
    clear.setPixel(3, 3, qRgba(255, 0, 0, 128));
    clear.setPixel(4, 3, qRgba(0, 0, 0, 0));
    const QImage indexed = photo.convertToFormat(QImage::Format_Indexed8);
    const QImage mono = photo.convertToFormat(QImage::Format_Mono);
    const QList<QRgb> sixteen = distinctColours(16);
    const QList<QRgb> four = distinctColours(4);

    QByteArray nibbles, bytes, rle4, rle8;
    for (int i = 0; i < 16 * 8; ++i)
        nibbles += char((i * 37) & 0xFF);
    for (int i = 0; i < 16 * 16; ++i)
        bytes += char(i % 4);
    for (int row = 0; row < 16; ++row) {
        rle4 += QByteArray("\x05\x12\x00\x03\x34\x50\x08\x67\x00\x00", 10);
        rle8 += QByteArray("\x05\x01\x00\x03\x02\x03\x01\x00\x08\x02\x00\x00", 12);
    }
    rle4 += le16(0x0100);
    rle8 += le16(0x0100);
    QByteArray sixteenBits;
    for (int i = 0; i < 16 * 32; ++i)
        sixteenBits += char(i * 13);

    QByteArray screen;
    for (int i = 0; i < 8 * 6; ++i)
        screen += char(i % 4);
    const GifPicture whole { QRect(0, 0, 8, 6), screen, {}, -1, false };
    const GifPicture ownWhole { QRect(0, 0, 8, 6), screen, distinctColours(8).mid(4), -1, true };
    const GifPicture corner { QRect(1, 1, 3, 2), screen.left(6), {}, 2 };

    return {
        { "BMP of 8 bits", writtenPicture(indexed, "BMP") },
        { "BMP of 24 bits", writtenPicture(photo, "BMP") },
        { "BMP of 1 bit", writtenPicture(mono, "BMP") },
        { "BMP of 4 bits", bitmapFile(16, 16, 4, 0, sixteen, nibbles) },
        { "BMP of 8 bits, top down", bitmapFile(16, -16, 8, 0, four, bytes) },
        { "BMP of 32 bits with alpha",
          bitmapFile(16, 8, 32, 0, {}, QByteArray(16 * 8 * 4, '\x7F'),
                     { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }) },
        { "BMP of 16 bits in bit fields",
          bitmapFile(16, 16, 16, 3, {}, sixteenBits, { 0xF800, 0x7E0, 0x1F }) },
        { "RLE4", bitmapFile(16, 16, 4, 2, sixteen, rle4) },
        { "RLE8", bitmapFile(16, 16, 8, 1, four, rle8) },
        { "icon of 32 bits", writtenPicture(clear, "ICO") },
        { "icon of 4 bits", iconFile(16, 16, 4, 16, sixteen, nibbles, QByteArray(64, '\x0F')) },
        { "icon holding a PNG",
          [&] {
              const QByteArray png = writtenPicture(photo, "PNG");
              return le16(0) + le16(1) + le16(1) + QByteArray("\x20\x11\x00\x00", 4) + le16(1)
                  + le16(32) + le32(png.size()) + le32(22) + png;
          }() },
        { "GIF", gifFile(QSize(8, 6), four, 1, { whole }) },
        { "GIF whose first picture brings its colours",
          gifFile(QSize(8, 6), four, 1, { ownWhole }) },
        { "GIF of two transparent pictures", gifFile(QSize(8, 6), four, 1, { corner, whole }) },
        { "PNG", writtenPicture(photo, "PNG") },
        { "PNG with alpha", writtenPicture(clear, "PNG") },
        { "PNG of a colour table", writtenPicture(indexed, "PNG") },
        { "JPEG", writtenPicture(photo, "JPEG") },
        { "JPEG, progressive", writtenPicture(photo, "JPEG", true) },
        { "JPEG of grey",
          writtenPicture(photo.convertToFormat(QImage::Format_Grayscale8), "JPEG") },
        { "PPM", writtenPicture(photo, "PPM") },
        { "PBM", writtenPicture(mono, "PBM") },
        { "XPM", writtenPicture(indexed, "XPM") },
        { "XBM", writtenPicture(mono, "XBM") },
    };
}

// The rounds of a random run, from the environment variable when it gives
// a number, else the number given.
inline int roundsFromEnvironment(const char *variable, int otherwise)
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue(variable, &ok);
    return ok && rounds > 0 ? rounds : otherwise;
}

// Up to eight changes of the kinds that make decoders stop early: a byte
// set or a bit turned over, a word of extremes where sizes, counts and
// offsets live, the end cut off.
inline QByteArray mutated(QByteArray data, QRandomGenerator &random)
{
    const int changes = 1 + random.bounded(8);
    for (int i = 0; i < changes && !data.isEmpty(); ++i) {
        const qsizetype at = random.bounded(int(data.size()));
        switch (random.bounded(5)) {
        case 0:
            data[at] = char(random.bounded(256));
            break;
        case 1:
            data[at] = char(data[at] ^ (1 << random.bounded(8)));
            break;
        case 2:
            if (at + 4 <= data.size()) {
                static const std::uint32_t extremes[]
                    = { 0, 1, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0x80000010, 0xFFFFFFFF };
                qToLittleEndian(extremes[random.bounded(int(std::size(extremes)))],
                                data.data() + at);
            }
            break;
        case 3:
            if (at + 2 <= data.size())
                qToLittleEndian(std::uint16_t(random.bounded(65536)), data.data() + at);
            break;
        default:
            data.truncate(std::max<qsizetype>(at, 1));
            break;
        }
    }
    return data;
}
