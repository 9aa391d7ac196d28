#pragma once

#include "square.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

class QMimeData;
class TGrid;
class TStreamReader;
class TStreamWriter;

// The stored kinds of picture data.
enum TPictureKind : std::int32_t {
    pkIcon = 0,
    pkBitmap = 1,
    pkMetafile = 2,
};

// The picture dialog lists the display modes as Stretch, Centre, Top Left;
// puzzle files number the same three differently. Only these two functions
// turn one into the other.
enum TPasteChoice : int { pcStretch = 0, pcCentre = 1, pcTopLeft = 2 };
enum TDisplayMode : std::int32_t { dmTopLeft = 0, dmStretch = 1, dmCentre = 2 };
TDisplayMode DisplayModeOfChoice(int choice);
int ChoiceOfDisplayMode(TDisplayMode mode);

// The arrow mirrored about the main diagonal: up becomes left, right
// becomes down.
TArrowType TransposedArrow(TArrowType type);

// The squares a picture of pictureLength pixels spans at its natural size on
// an unzoomed grid, between 1 and maximum.
int SuggestedSpan(int pictureLength, int cellSize, int zoom, int maximum);

// What the picture dialog shows and gives back: the covered rectangle, the
// display mode (a TPasteChoice), the border and the arrow, and the largest
// values the dialog allows.
struct TImagePlacement
{
    int LeftSq = 1;
    int TopSq = 1;
    int WidthSq = 1;
    int HeightSq = 1;
    int PasteMode = pcStretch;
    bool Frame = true;
    TArrowType ArrowType = atNone;
    int GridX = 1;
    int GridY = 1;
    int LeftMax = 1;
    int TopMax = 1;
    int WidthMax = 1;
    int HeightMax = 1;

    // An arrow must start from a square on the picture's edge.
    bool ArrowOnEdge() const;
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

    // A new picture from a file's bytes: bitmaps, placeable and enhanced
    // metafiles keep their bytes; an old metafile without its placeable
    // header gets one; any other image Qt reads (PNG, JPEG, ...) is stored
    // as a bitmap. Throws platform::Error naming the file when none of
    // these reads it.
    static std::unique_ptr<TPasteImage> FromBytes(const QByteArray &bytes, const QString &name);
    static std::unique_ptr<TPasteImage> FromFile(const QString &fileName);
    // The picture of the clipboard: our own metafile, an enhanced metafile,
    // a bitmap file, the bytes of any other picture Qt reads (read as a
    // file's are), or an image as a bitmap. Throws when it holds none, or
    // when its picture cannot be read.
    static std::unique_ptr<TPasteImage> FromMimeData(const QMimeData *data);
    static bool CanPaste(const QMimeData *data);

    // The natural size in pixels at pixelsPerInch (bitmaps in their own
    // pixels); empty when the picture cannot be read.
    QSize PictureSize(int pixelsPerInch) const;

    // A bitmap or icon picture decoded, kept until Data changes; null for a
    // metafile or a picture that cannot be read.
    const QImage &Bitmap() const;

    // The display mode as the dialog numbers it, and back.
    int PasteChoice() const;
    void SetPasteChoice(int choice);

    // Where the picture is drawn on a grid of cell size a: inside its border
    // lines, or over the outer line's inner half where it meets the grid's
    // right or bottom edge. Top and bottom are multiplied by the grid's
    // YScale.
    QRect GetCellRect(int a, const TGrid &grid) const;
    // Whether the picture covers the square.
    bool Covers(int col, int row) const;
    // The length of the icon file image at the start of data, or -1 when it
    // is not one.
    static qsizetype iconImageLength(const QByteArray &data);

    // Reads one ImageRecord; the picture must lie in a grid of cols x rows.
    void ReadFromStream(TStreamReader &in, int cols, int rows);
    void WriteToStream(TStreamWriter &out) const;
    // The bytes WriteToStream writes.
    qint64 StoredSize() const;

private:
    mutable QImage m_bitmap;
    mutable QByteArray m_bitmapFrom;
};
