/*
 * Renders a grid, or a code key built from it, as an old-style metafile or a bitmap, and packages
 * the result as picture files or clipboard data. RenderGrid borrows the grid's drawing state
 * through a guard, sets metrics and views for the chosen kind, and draws lines, squares, numbers,
 * arrows, images, a thick frame and side labels; the state is restored when the guard leaves
 * scope. pictureLength gives both the drawing surface in device units and the printed extents in
 * hundredths of a millimetre. PictureItemGrid maps a chosen item to a grid and a drawing kind for
 * each entry point.
 */
#include "gridrender.h"

#include "codegrid.h"
#include "outputkind.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/gridcanvas.h"
#include "gridwright/core/pasteimage.h"

#include <platform/codepage.h>
#include <platform/error.h>
#include <platform/metafileplayer.h>
#include <platform/oldmetafile.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The room a grid of cells picture needs: the cells, the outer line's two
// halves, and the extra of a thick border on both sides.
qint64 pictureLength(qint64 cells, qint64 unit, int lineRatio, int barRatio, bool thickBorder)
{
    // Example: 15 cells of 100 units with line ratio 5, bar ratio 20 and a thick border give l =
    // 5, b = 20 and 1500 + 2 + 3 + 30 = 1535; without the border the result is 1505. Splitting l
    // into two halves covers odd widths exactly.
    const qint64 l = std::max<qint64>(unit * lineRatio / 100, 1);
    const qint64 b = thickBorder ? std::max<qint64>(unit * barRatio / 100, 2) : l;
    return cells * unit + l / 2 + (l + 1) / 2 + 2 * (b - l);
}

// The largest value the placeable header's signed 16-bit size fields hold.
constexpr int MaxExtent = 32767;
// The most pixels a bitmap of a grid gets (4096 x 4096, 64 MB at four bytes
// a pixel); a larger one is drawn with smaller squares.
constexpr qint64 MaxBitmapPixels = qint64(1) << 24;

// What a rendering borrows from the grid, given back however it ends.
class BorrowedGrid
{
public:
    explicit BorrowedGrid(TGrid &grid)
        : m_grid(grid), m_cellSize(grid.CellSize), m_solutionView(grid.SolutionView),
          m_puzzleView(grid.PuzzleView), m_roomForNumbers(grid.RoomForNumbers),
          m_letterBaseline(grid.LetterBaseline)
    {
        // Letters a running fill is trying are for the screen only.
        grid.DrawingOnScreen = false;
    }
    // DrawingOnScreen, YScale and DrawAllSquares go back to fixed values, not to what they held
    // before; the others go back to the saved ones. RoomForNumbers and LetterBaseline are written
    // after SetMetrics, so their saved values are the last written.
    ~BorrowedGrid()
    {
        m_grid.DrawingOnScreen = true;
        m_grid.YScale = 1;
        m_grid.DrawAllSquares = false;
        m_grid.PuzzleView = m_puzzleView;
        m_grid.SolutionView = m_solutionView;
        m_grid.SetMetrics(m_cellSize);
        m_grid.RoomForNumbers = m_roomForNumbers;
        m_grid.LetterBaseline = m_letterBaseline;
    }
    BorrowedGrid(const BorrowedGrid &) = delete;
    BorrowedGrid &operator=(const BorrowedGrid &) = delete;

private:
    TGrid &m_grid;
    int m_cellSize;
    bool m_solutionView;
    bool m_puzzleView;
    bool m_roomForNumbers;
    int m_letterBaseline;
};

// Roman labels go as far as the label style allows a grid to go.
const char *const RomanLabels[] = { "I",  "II", "III", "IV",  "V",    "VI",  "VII", "VIII",
                                    "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV",  "XVI" };

} // namespace

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 0;
    // The primary screen's logical vertical resolution, or 96 when there is no screen or it
    // reports none.
    return dpi > 0 ? dpi : 96;
}

void DrawGridFrame(const TGrid &grid, int left, int top, int right, int bottom, QPainter &canvas,
                   int yScale)
{
    const int lw = grid.LineWidth;
    const int t = grid.ThickBorder ? grid.BarWidth : lw;
    const int h = t - (lw + 1) / 2;
    const int g = t - lw / 2 - 1;
    const int y = yScale;
    canvas.save();
    canvas.setBrush(Qt::SolidPattern);
    using gridcanvas::fillRect;
    fillRect(canvas, left - h, (top - h) * y, left, y * (bottom + g), grid.LineColor);
    fillRect(canvas, left - h, (top - h) * y, right + g, y * top, grid.LineColor);
    fillRect(canvas, left - h, y * bottom, right + g, y * (bottom + g), grid.LineColor);
    fillRect(canvas, right, (top - h) * y, right + g, y * (bottom + g), grid.LineColor);
    canvas.restore();
}

TGridPicture RenderGrid(TGrid &grid, int kind, bool asMetafile, QImage *bitmap, int pixelsPerInch)
{
    // Side labels go only on the puzzle and the numbered solution, and they take an extra column
    // and row.
    const bool labelled
        = grid.SideLabels && (kind == OutputKind::Puzzle || kind == OutputKind::NumberedSolution);
    const int c = grid.Cols + (labelled ? 1 : 0);
    const int r = grid.Rows + (labelled ? 1 : 0);
    const int printedSquare
        = kind == OutputKind::Puzzle ? grid.PuzzleSquareSize : grid.SolutionSquareSize;
    const int lineRatio = grid.LineWidthRatio;
    const int barRatio = grid.BarWidthRatio;
    // A metafile square is 16000 logical units divided by the longer side in cells. A bitmap
    // square is the printed size converted at pixelsPerInch, so 600 at 96 per inch gives 22
    // pixels. Both are at least 1.
    qint64 unit = std::max<qint64>(
        asMetafile ? 16000 / std::max(c, r) : qint64(pixelsPerInch) * printedSquare / 2540, 1);
    if (!asMetafile) {
        // No side of a bitmap that fits is longer than the bound's root.
        unit = std::min(unit, qint64(std::sqrt(double(MaxBitmapPixels))));
        auto pixels = [&](qint64 square) {
            return double(pictureLength(c, square, lineRatio, barRatio, grid.ThickBorder))
                * double(pictureLength(r, square, lineRatio, barRatio, grid.ThickBorder));
        };
        // The square shrinks until the bitmap fits; the picture keeps its
        // shape.
        while (unit > 1 && pixels(unit) > MaxBitmapPixels)
            unit = std::max<qint64>(
                1, qint64(double(unit) * std::sqrt(double(MaxBitmapPixels) / pixels(unit))));
        // Even 1-unit squares are too large, so the grid is refused.
        if (pixels(unit) > MaxBitmapPixels)
            throw platform::Error(QStringLiteral("The grid has too many squares for a bitmap"));
    }
    // Bounded now: a metafile's square is at most 16000 units, a bitmap's
    // fits MaxBitmapPixels, so the int arithmetic of the drawing holds.
    const int u = int(unit);
    const int l = std::max(u * lineRatio / 100, 1);
    const int b = grid.ThickBorder ? std::max(u * barRatio / 100, 2) : l;
    const int w = int(pictureLength(c, u, lineRatio, barRatio, grid.ThickBorder));
    const int h = int(pictureLength(r, u, lineRatio, barRatio, grid.ThickBorder));

    std::unique_ptr<platform::TOldMetaFileCanvas> metafile;
    QImage colour;
    QPainter canvas;
    TGridPicture picture;
    {
        BorrowedGrid borrowed(grid);
        if (asMetafile) {
            // Logical units per inch, for whatever sizes its fonts in points.
            const int dpi = int(qint64(u) * 2540 / std::max(printedSquare, 1));
            metafile = std::make_unique<platform::TOldMetaFileCanvas>(QSize(w, h), dpi);
            canvas.begin(metafile.get());
        } else {
            colour = QImage(w, h, QImage::Format_RGB32);
            colour.fill(Qt::white);
            canvas.begin(&colour);
        }
        grid.YScale = 1;
        grid.SolutionView = kind == OutputKind::Solution || kind == OutputKind::NumberedSolution;
        grid.SetMetrics(u);
        grid.RoomForNumbers = (kind == OutputKind::Puzzle || kind == OutputKind::NumberedSolution)
            && grid.Numbering != nmNone;
        QFont font = grid.GridFont;
        // With room for numbers, the letters take four fifths of the LetterSize percentage of the
        // square.
        font.setPixelSize(gridcanvas::fontPixels(grid.RoomForNumbers ? grid.LetterSize * u * 4 / 500
                                                                     : grid.LetterSize * u / 100));
        canvas.setFont(font);
        grid.DrawAllSquares = true;
        grid.PuzzleView = kind == OutputKind::Puzzle;

        // Without labels, the origin leaves room for the thick border's extra and half the outer
        // line. With labels, it leaves one unit for the label column and row plus half a line.
        const int origin = labelled ? u + l / 2 : b - l + l / 2;
        canvas.translate(origin, origin);
        grid.DrawLines(canvas);
        grid.DrawSquares(canvas);
        if (grid.RoomForNumbers)
            grid.DrawNumbers(canvas);
        if (kind == OutputKind::Puzzle) {
            grid.DrawClueArrows(canvas);
            grid.DrawImages(canvas);
        }
        if (grid.ThickBorder)
            DrawGridFrame(grid, 0, 0, grid.Cols * u + 1, grid.Rows * u + 1, canvas, 1);
        if (labelled) {
            // Labels are placed from the picture's own corner, so the origin shift is dropped
            // first.
            canvas.resetTransform();
            DrawSideLabels(grid, canvas, 0, 0);
        }
        canvas.end();
    }

    // The guard's scope has ended, so the grid's state is restored before the picture is finished.
    // A bitmap caller's image only signals the format: a monochrome one receives a thresholded
    // copy and any other an RGB888 copy, and the returned picture stays empty.
    if (asMetafile) {
        picture.Bits = metafile->CloseMetaFile();
        // The printed extents use the printed square size, in hundredths of a millimetre, not the
        // drawing units.
        const qint64 xExt = pictureLength(c, printedSquare, lineRatio, barRatio, grid.ThickBorder);
        const qint64 yExt = pictureLength(r, printedSquare, lineRatio, barRatio, grid.ThickBorder);
        // The extents end up in 16-bit fields; a larger picture keeps its
        // shape at the largest size they hold.
        const qint64 larger = std::max(xExt, yExt);
        // Example: extents of 40000 by 20000 become 32767 by 16383.
        picture.Description.XExt = int(larger > MaxExtent ? xExt * MaxExtent / larger : xExt);
        picture.Description.YExt = int(larger > MaxExtent ? yExt * MaxExtent / larger : yExt);
    } else if (bitmap) {
        *bitmap
            = bitmap->format() == QImage::Format_Mono || bitmap->format() == QImage::Format_MonoLSB
            ? colour.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither)
            : colour.convertToFormat(QImage::Format_RGB888);
    }
    return picture;
}

void CopyGridPicture(TGrid &grid, int kind)
{
    // The metafile and a screen-resolution bitmap of the same kind are both rendered, so the
    // clipboard offers two formats.
    const TGridPicture picture = RenderGrid(grid, kind, true, nullptr);
    QImage image;
    RenderGrid(grid, kind, false, &image, screenPixelsPerInch());
    // setMimeData takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(GridPictureMimeData(picture, image).release());
}

QString SideLabel(const TGrid &grid, bool columns, int number)
{
    const TLabelStyle style = columns ? grid.ColLabelStyle : grid.RowLabelStyle;
    // Roman labels cover 1 to 16; outside that range, or for the number style, the label is the
    // decimal number.
    if (style == lsRoman && number >= 1 && number <= int(std::size(RomanLabels)))
        return QString::fromLatin1(RomanLabels[number - 1]);
    if (style != lsAlphabet || number < 1)
        return QString::number(number);
    // A puzzle without an alphabet labels with A to Z.
    const QByteArray letters
        = grid.Alphabet.isEmpty() ? QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ") : grid.Alphabet;
    const int n = int(letters.size());
    // A, B, ... then AA, AB, ...; beyond two letters the same scheme goes on
    // to three, so no label reads past the alphabet.
    QByteArray label;
    // A bijective base-n count: with A to Z, 26 gives Z and 28 gives AB (28 takes letter index 1,
    // B, then 27 / 26 = 1 takes A).
    for (int k = number; k > 0; k = (k - 1) / n)
        label.prepend(letters[(k - 1) % n]);
    return platform::defaultCodePage().toQString(label);
}

void DrawSideLabels(const TGrid &grid, QPainter &canvas, int dx, int dy)
{
    const int u = grid.CellSize;
    if (u <= 0)
        return;
    // Roman labels are wider, so any Roman style shrinks the text to 8/17 of the square instead of
    // 8/14.
    const int height = (grid.ColLabelStyle == lsRoman || grid.RowLabelStyle == lsRoman)
        ? u * 8 / 17
        : u * 8 / 14;
    canvas.save();
    QFont font = grid.GridFont;
    font.setPixelSize(gridcanvas::fontPixels(height));
    canvas.setFont(font);
    canvas.setPen(toQColor(grid.GridFontColor));
    const QFontMetrics metrics = canvas.fontMetrics();
    const int y = grid.YScale;
    for (int i = 1; i <= grid.Cols; ++i) {
        // Centred, with the text's bottom on the line.
        const int bottom = (u - u / 12) * y;
        gridcanvas::textOut(canvas, i * u + u / 2 - dx, bottom - metrics.height() * y,
                            SideLabel(grid, true, i), true);
    }
    for (int i = 1; i <= grid.Rows; ++i) {
        // Right-aligned, top at the line.
        const QString text = SideLabel(grid, false, i);
        // Row labels end a fifth of a square before the label column's edge and are centred
        // vertically in their row.
        gridcanvas::textOut(canvas, u - u / 5 - metrics.horizontalAdvance(text),
                            ((i - 1) * u + u + (u - height) / 2 - dy) * y, text, false);
    }
    canvas.restore();
}

// Plain items return the puzzle itself. Code items build a key grid into keyGrid, which the caller
// must keep alive while the returned reference is used. The code solution draws as a numbered
// solution and the code grid as a puzzle.
TGrid &PictureItemGrid(TGrid &puzzle, TPictureItem item, std::unique_ptr<TGrid> &keyGrid, int &kind)
{
    switch (item) {
    case TPictureItem::Puzzle:
        kind = OutputKind::Puzzle;
        return puzzle;
    case TPictureItem::Solution:
        kind = OutputKind::Solution;
        return puzzle;
    case TPictureItem::NumberedSolution:
        kind = OutputKind::NumberedSolution;
        return puzzle;
    case TPictureItem::CodeGrid:
    case TPictureItem::CodeSolution:
        break;
    }
    kind = item == TPictureItem::CodeSolution ? OutputKind::NumberedSolution : OutputKind::Puzzle;
    keyGrid = MakeCodeGrid(puzzle);
    return *keyGrid;
}

TGridPicture RenderPictureItem(TGrid &puzzle, TPictureItem item)
{
    std::unique_ptr<TGrid> keyGrid;
    int kind = 0;
    TGrid &grid = PictureItemGrid(puzzle, item, keyGrid, kind);
    return RenderGrid(grid, kind, true, nullptr);
}

QImage MakeBitmap(TGrid &puzzle, TPictureItem item, bool monochrome, int pixelsPerInch)
{
    std::unique_ptr<TGrid> keyGrid;
    int kind = 0;
    TGrid &grid = PictureItemGrid(puzzle, item, keyGrid, kind);
    // The 1x1 image only tells RenderGrid which format to produce; it is replaced by the
    // rendering.
    QImage bitmap(1, 1, monochrome ? QImage::Format_Mono : QImage::Format_RGB888);
    RenderGrid(grid, kind, false, &bitmap, pixelsPerInch);
    return bitmap;
}

QByteArray PlaceableMetafileFile(const TGridPicture &picture)
{
    const QRect box(0, 0, picture.Description.XExt, picture.Description.YExt);
    // The header's 2540 units per inch match the extents' hundredths of a millimetre.
    return platform::placeableMetafileHeader(box, 2540) + picture.Bits;
}

QByteArray BitmapFile(const QImage &bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    return bytes;
}

QByteArray PictureFile(TGrid &puzzle, TPictureItem item, TPictureFormat format)
{
    if (format == TPictureFormat::Metafile)
        return PlaceableMetafileFile(RenderPictureItem(puzzle, item));
    return BitmapFile(MakeBitmap(puzzle, item, format == TPictureFormat::MonochromeBitmap));
}

const char *const MetafileMimeType = "image/x-wmf";

std::unique_ptr<QMimeData> GridPictureMimeData(const TGridPicture &metafile, const QImage &image)
{
    auto data = std::make_unique<QMimeData>();
    // A receiver can take either the bitmap or the metafile file with its placeable header.
    data->setImageData(image);
    data->setData(QString::fromLatin1(MetafileMimeType), PlaceableMetafileFile(metafile));
    return data;
}
