#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QMimeData;
class QPainter;
class TGrid;

// What a metafile picture of a grid says of its size: the mapping mode and
// its printed width and height in hundredths of a millimetre.
struct TPictureDescription
{
    std::int32_t MappingMode = 8; // MM_ANISOTROPIC
    std::int32_t XExt = 0;
    std::int32_t YExt = 0;
};

// A grid drawn into an old-format metafile: the metafile bits and their
// description.
struct TGridPicture
{
    QByteArray Bits;
    TPictureDescription Description;
};

// The choices of a picture export, in the order the export dialog lists
// them; the last two are the code key grid of a codeword puzzle.
enum class TPictureItem { Puzzle, Solution, NumberedSolution, CodeGrid, CodeSolution };
enum class TPictureFormat { Metafile, Bitmap, MonochromeBitmap };

// Pixels per inch of the screen, which sizes bitmap pictures (96 without a
// screen).
int screenPixelsPerInch();

// The frame round a grid drawn from left, top to right, bottom, in the
// grid's line colour: the bar width wide with a thick border, else the line
// width.
void DrawGridFrame(const TGrid &grid, int left, int top, int right, int bottom, QPainter &canvas,
                   int yScale);

// The grid as a picture of an OutputKind, for the clipboard, files and
// print: into a metafile, or into *bitmap at pixelsPerInch (in the depth
// *bitmap has, 24-bit colour unless it is one bit per pixel).
TGridPicture RenderGrid(TGrid &grid, int kind, bool asMetafile, QImage *bitmap,
                        int pixelsPerInch = 96);
// Puts the kind on the clipboard as a metafile and as a screen bitmap.
void CopyGridPicture(TGrid &grid, int kind);

// The label of a column (columns) or row, numbered from 1, in its label
// style.
QString SideLabel(const TGrid &grid, bool columns, int number);
// The labels above the columns and before the rows, in the cell a grid
// drawn with room for them leaves, less dx and dy.
void DrawSideLabels(const TGrid &grid, QPainter &canvas, int dx, int dy);

// Item i as the grid and kind to render: the puzzle itself, or its code key
// grid (made here, held by keyGrid).
TGrid &PictureItemGrid(TGrid &puzzle, TPictureItem item, std::unique_ptr<TGrid> &keyGrid,
                       int &kind);

// The item drawn as a metafile, and as a bitmap (24-bit colour, or one bit
// per pixel) at the given pixels per inch.
TGridPicture RenderPictureItem(TGrid &puzzle, TPictureItem item);
QImage MakeBitmap(TGrid &puzzle, TPictureItem item, bool monochrome,
                  int pixelsPerInch = screenPixelsPerInch());

// A ".WMF" file: the placeable header for the picture's printed size, then
// the bits.
QByteArray PlaceableMetafileFile(const TGridPicture &picture);
// A ".BMP" file of the bitmap, in its own depth.
QByteArray BitmapFile(const QImage &bitmap);

// The picture of the item in the format, as the file that is saved.
QByteArray PictureFile(TGrid &puzzle, TPictureItem item, TPictureFormat format);

// What a grid picture puts on the clipboard: the image, and the metafile as
// a placeable ".WMF" file under its MIME type.
extern const char *const MetafileMimeType;
std::unique_ptr<QMimeData> GridPictureMimeData(const TGridPicture &metafile, const QImage &image);
