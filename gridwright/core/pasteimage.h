#pragma once

#include "square.h"

#include <QByteArray>

#include <cstdint>

class TStreamReader;
class TStreamWriter;

// The stored kinds of picture data.
enum TPictureKind : std::int32_t {
    pkIcon = 0,
    pkBitmap = 1,
    pkMetafile = 2,
};

// A picture over a rectangle of squares, as the puzzle holds it. The picture
// bytes are kept exactly as they were loaded or read (a Windows bitmap file
// image, an enhanced metafile, a placeable Windows metafile or an icon file
// image), so that a puzzle writes back what it read.
class TPasteImage
{
public:
    std::int32_t LeftCol = 1;
    std::int32_t TopRow = 1;
    std::int32_t ColSpan = 1;
    std::int32_t RowSpan = 1;
    bool HasBorder = false;
    TArrowType ArrowType = atNone;
    std::int32_t ArrowCol = 1;
    std::int32_t ArrowRow = 1;
    bool Stretch = false;
    bool Center = false;
    bool AutoSize = false;
    TPictureKind Kind = pkBitmap;
    QByteArray Data;

    // An enhanced metafile: first record of type 1 with " EMF" at byte 40.
    static bool isEnhancedMetafile(const QByteArray &data);
    // A placeable Windows metafile: the key $9AC6CDD7 and a 22-byte header.
    static bool isPlaceableMetafile(const QByteArray &data);
    // The length of the icon file image at the start of data, or -1 when it
    // is not one.
    static qsizetype iconImageLength(const QByteArray &data);

    // Reads one ImageRecord; the picture must lie in a grid of cols x rows.
    void ReadFromStream(TStreamReader &in, int cols, int rows);
    void WriteToStream(TStreamWriter &out) const;
};
