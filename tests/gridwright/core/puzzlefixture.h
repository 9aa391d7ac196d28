#pragma once

// Writing and reading whole puzzle files without windows, and hand-made
// picture bytes for puzzles that carry pictures.

#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "lebytes.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <memory>

inline QByteArray writePuzzle(const TGrid &grid, const TPuzzleFileContext &context = {})
{
    QByteArray bytes;
    TStreamWriter out(bytes);
    WritePuzzleHeader(out);
    grid.WriteToStream(out, context);
    return bytes;
}

inline std::unique_ptr<TGrid> readPuzzle(const QByteArray &bytes,
                                         const TPuzzleFileContext &context = {},
                                         bool readContents = true, bool skipProperties = false)
{
    TStreamReader in(bytes);
    const QSize size = ReadPuzzleHeader(in);
    auto grid = std::make_unique<TGrid>(size.width(), size.height(), QString());
    grid->ReadFromStream(in, readContents, skipProperties, context);
    return grid;
}

inline QByteArray str(const QByteArray &text)
{
    return le32(text.size()) + text;
}

// A 2 x 2 24-bit Windows bitmap file image.
inline QByteArray bitmapBytes()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A placeable Windows metafile: the 22-byte header (key, handle, bounding
// box, units per inch, reserved, checksum), the metafile header and the
// end-of-file record.
inline QByteArray placeableMetafileBytes()
{
    QByteArray header = le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(1000) + le16(500)
        + le16(2540) + le32(0);
    std::uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<std::uint16_t>(header.constData() + i);
    header += le16(sum);
    const QByteArray meta
        = le16(1) + le16(9) + le16(0x300) + le32(12) + le16(0) + le32(3) + le16(0);
    return header + meta + le32(3) + le16(0);
}

// An enhanced metafile: the header record (type 1, signature " EMF" at
// byte 40) and the end-of-file record.
inline QByteArray enhancedMetafileBytes()
{
    QByteArray header = le32(1) + le32(88) + le32(0) + le32(0) + le32(99) + le32(49) + le32(0)
        + le32(0) + le32(2540) + le32(1270) + QByteArray(" EMF") + le32(0x10000) + le32(88 + 20)
        + le32(2) + le16(1) + le16(0) + le32(0) + le32(0) + le32(0) + le32(1024) + le32(768)
        + le32(320) + le32(240);
    header.resize(88, '\0');
    return header + le32(14) + le32(20) + le32(0) + le32(0) + le32(20);
}

// A one-image icon file image: directory, one entry, the image's bytes.
inline QByteArray iconBytes()
{
    const QByteArray image(40, '\x11');
    return le16(0) + le16(1) + le16(1) + QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32)
        + le32(image.size()) + le32(22) + image;
}
