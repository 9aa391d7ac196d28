#include "grid.h"

#include "cluearrows.h"
#include "gridcanvas.h"
#include "gridhost.h"
#include "pasteimage.h"

#include "platform/metafileplayer.h"

#include <QPainter>

#include <algorithm>

using namespace gridcanvas;

namespace {

// The smallest corner number drawn on screen, in pixels, unless the square is
// too small to hold it.
constexpr int MinScreenNumberPixels = 9;
// The device pixels that the renderings of a grid's pictures kept for the
// screen may take together (64 MB).
constexpr qint64 MaxShownPicturePixels = qint64(1) << 24;

} // namespace

int TGrid::LetterHeight(QPainter &canvas) const
{
    return canvas.fontMetrics().height();
}

void TGrid::Paint(QPainter &canvas, bool fillIdle, bool hasFocus)
{
    // Lines keep a width of at least one pixel, so a grid with no room for its
    // squares would still leave specks.
    if (CellSize <= 0)
        return;
    canvas.setFont(GridFont);
    DrawLines(canvas);
    DrawSquares(canvas);
    if (ArrowCount > 0 && !SolutionView)
        DrawClueArrows(canvas);
    // Pictures show in the edit and puzzle views.
    if (!SolutionView)
        DrawImages(canvas);
    if (PuzzleView)
        DrawNumbers(canvas);
    if (fillIdle && (!CursorSquare()->Selected || hasFocus))
        DrawCursor(true, canvas);
}

void TGrid::DrawLines(QPainter &canvas)
{
    const int a = CellSize;
    const int lw = LineWidth;
    const int y = YScale;
    auto open = [this](int col, int row) {
        const TSquare *s = CheckedSquareAt(col, row);
        return s && s->IsOpen();
    };
    // Runs of edges beside at least one open square, one rectangle per run:
    // voids and covered squares show no lines between or around them.
    auto drawRuns = [&](int lines, int length, auto edgeShown, auto fill) {
        for (int i = 0; i <= lines; ++i) {
            int j = 1;
            while (j <= length) {
                if (!edgeShown(i, j)) {
                    ++j;
                    continue;
                }
                int k = j;
                while (k <= length && edgeShown(i, k))
                    ++k;
                fill(i, j, k);
                j = k;
            }
        }
    };
    drawRuns(
        Cols, Rows, [&](int i, int j) { return open(i, j) || open(i + 1, j); },
        [&](int i, int j, int k) {
            fillRect(canvas, i * a - lw / 2, ((j - 1) * a - lw / 2) * y, i * a + (lw + 1) / 2,
                     ((k - 1) * a + (lw + 1) / 2) * y, LineColor);
        });
    drawRuns(
        Rows, Cols, [&](int i, int j) { return open(j, i) || open(j, i + 1); },
        [&](int i, int j, int k) {
            fillRect(canvas, (j - 1) * a - lw / 2, (i * a - lw / 2) * y, (k - 1) * a + (lw + 1) / 2,
                     (i * a + (lw + 1) / 2) * y, LineColor);
        });
}

void TGrid::DrawSquares(QPainter &canvas)
{
    const int a = CellSize;
    if (a <= 0)
        return;
    canvas.save();
    canvas.setPen(toQColor(LineColor));
    canvas.setBrush(HashedBlocks && BlockColor != 0 ? Qt::DiagCrossPattern : Qt::SolidPattern);
    LetterBaseline = LetterHeight(canvas);
    int firstCol = 1, lastCol = Cols, firstRow = 1, lastRow = Rows;
    // Only the squares the caller asked to repaint; a flipped y axis has no
    // simple row range, so everything is drawn there.
    if (!DrawAllSquares && canvas.hasClipping() && YScale > 0) {
        const QRect clip = canvas.clipBoundingRect().toAlignedRect();
        firstCol = std::max(clip.left() / a + 1, 1);
        lastCol = std::min((clip.left() + clip.width() - 2) / a + 1, Cols);
        firstRow = std::max(clip.top() / a + 1, 1);
        lastRow = std::min((clip.top() + clip.height() - 2) / a + 1, Rows);
    }
    for (int col = firstCol; col <= lastCol; ++col) {
        for (int row = firstRow; row <= lastRow; ++row)
            SquareAt(col, row)->Draw(a, LetterBaseline, canvas);
    }
    canvas.restore();
}

void TGrid::DrawClueArrows(QPainter &canvas)
{
    if (CellSize <= 0)
        return;
    canvas.save();
    QPen pen(toQColor(LineColor));
    pen.setWidth(LineWidth);
    canvas.setPen(pen);
    canvas.setBrush(toQColor(LineColor));
    for (const auto &s : Squares) {
        if (s->SquareType == sqClue) {
            const auto &clue = static_cast<const TClueSquare &>(*s);
            DrawArrows(canvas, clue, clue.ArrowSet, clue.RightOffset, clue.LeftOffset);
        } else if (s->Flags & sfAcrossContinues) {
            s->DrawContinuationArrow(CellSize, canvas, true);
        } else if (s->Flags & sfDownContinues) {
            s->DrawContinuationArrow(CellSize, canvas, false);
        }
    }
    for (const auto &image : Images) {
        const TSquare *from = CheckedSquareAt(image->ArrowCol, image->ArrowRow);
        if (image->ArrowType != atNone && from)
            DrawArrows(canvas, *from, std::uint16_t(1u << image->ArrowType), 0, 0);
    }
    canvas.restore();
}

void TPasteImage::Draw(QPainter &canvas, const QRect &target,
                       platform::MetafileBudget &budget) const
{
    if (Kind == pkMetafile) {
        platform::playMetafile(canvas, Data, target, budget);
    } else {
        const QImage &picture = Bitmap();
        if (!picture.isNull())
            canvas.drawImage(target, picture);
    }
}

void TGrid::DrawImages(QPainter &canvas)
{
    // One budget for the clips of every picture of this drawing: however
    // many pictures there are, they cost together what one picture may.
    platform::MetafileBudget budget;
    if (!DrawingOnScreen) {
        // Pictures and print stretch every picture over its squares.
        for (const auto &image : Images) {
            image->Draw(canvas, image->GetCellRect(CellSize, *this), budget);
            if (image->HasBorder)
                DrawImageBorder(canvas, *image);
        }
        return;
    }

    // On screen a picture is shown as its display mode says, inside its
    // squares, from its rendering kept at that size.
    auto targetOf = [&](const TPasteImage &image, const QRect &cell) {
        if (image.Stretch)
            return cell;
        const QSize natural = image.PictureSize(canvas.device()->logicalDpiX());
        if (natural.isEmpty())
            return cell;
        QRect target(cell.topLeft(), natural);
        if (image.Center)
            target.moveCenter(cell.center());
        return target;
    };
    auto draw = [&budget](const TPasteImage &image) {
        return [&budget, &image](QPainter &painter, const QRect &target) {
            image.Draw(painter, target, budget);
        };
    };
    const bool clipped = canvas.hasClipping();
    const QRectF repainted = clipped ? canvas.clipBoundingRect() : QRectF();
    auto reached = [&](const QRect &cell) { return !clipped || repainted.intersects(cell); };
    // Renderings of another size, or of another picture, are let go before
    // any is made, so that they do not hold the room the new ones need.
    qint64 room = MaxShownPicturePixels;
    bool renderAll = false;
    for (const auto &image : Images) {
        const QRect cell = image->GetCellRect(CellSize, *this);
        if (!image->Shown.Holds(canvas, image->Data, targetOf(*image, cell), cell)) {
            image->Shown.Forget();
            renderAll = renderAll || reached(cell);
        }
        room -= image->Shown.Pixels();
    }
    // When a picture this repaint reaches is to be drawn anew, every one not
    // kept is, in order, from the one budget, as print draws them: which
    // pictures a spent budget leaves without their costly clips then does
    // not hang on where the window was scrolled. Only the pictures the
    // repaint reaches are shown.
    for (const auto &image : Images) {
        const QRect cell = image->GetCellRect(CellSize, *this);
        const QRect target = targetOf(*image, cell);
        if (renderAll && !image->Shown.Holds(canvas, image->Data, target, cell))
            image->Shown.Render(canvas, image->Data, target, cell, room, draw(*image));
        if (reached(cell))
            image->Shown.Show(canvas, target, cell, draw(*image));
        if (image->HasBorder)
            DrawImageBorder(canvas, *image);
    }
}

void TGrid::DrawImageBorder(QPainter &canvas, const TPasteImage &image) const
{
    const int a = CellSize;
    const int lw = LineWidth;
    const int m = (lw + 1) / 2;
    const int k = lw / 2;
    const int y = YScale;
    const int left = (image.LeftCol - 1) * a;
    const int top = (image.TopRow - 1) * a;
    const int right = left + image.ColSpan * a;
    const int bottom = top + image.RowSpan * a;
    canvas.save();
    canvas.setBrush(Qt::SolidPattern);
    fillRect(canvas, left - k, (top - k) * y, left + m, (bottom + m) * y, LineColor);
    fillRect(canvas, right - k, (top - k) * y, right + m, (bottom + m) * y, LineColor);
    fillRect(canvas, left - k, (top - k) * y, right + m, (top + m) * y, LineColor);
    fillRect(canvas, left - k, (bottom - k) * y, right + m, (bottom + m) * y, LineColor);
    canvas.restore();
}

void TGrid::DrawNumbers(QPainter &canvas)
{
    if (Numbering == nmNone || CellSize <= 0)
        return;
    canvas.save();
    QFont font = canvas.font();
    int pixels = fontPixels(NumberSize * CellSize / 100);
    // On screen the ratio alone gives unreadable numbers at the usual square
    // sizes; print and pictures keep it, having the resolution for it.
    if (DrawingOnScreen)
        pixels = std::max(pixels, std::min(MinScreenNumberPixels, CellSize / 2));
    font.setPixelSize(pixels);
    canvas.setFont(font);
    int counter = 0;
    for (const auto &s : Squares) {
        int number = 0;
        const bool letter = s->SquareType == sqLetter;
        switch (Numbering) {
        case nmNormal:
            if (s->WordStarts != 0 && !s->NoNumber)
                number = ++counter;
            break;
        case nmSequential:
            if (letter && !s->NoNumber)
                number = ++counter;
            break;
        case nmByLetter:
            if (letter && s->Letter != EmptyLetter && !s->NoNumber)
                number = int(CodeTable.indexOf(s->Letter)) + 1;
            break;
        case nmNone:
            break;
        }
        // A square blank in the puzzle keeps its place in the count.
        if (number > 0 && !(PuzzleView && s->BlankInPuzzle))
            s->DrawNumber(canvas, QByteArray::number(number));
    }
    canvas.restore();
}

void TGrid::DrawCursor(bool show, QPainter &canvas)
{
    TSquare &square = *CursorSquare();
    const int a = CellSize;
    if (square.SquareType == sqCovered || PuzzleView || SolutionView || a <= 0)
        return;
    const TGridHost &host = gridHost();
    const int c = square.Col;
    const int r = square.Row;
    if (show) {
        if (ArrowCount > 0)
            DrawClueArrows(canvas);
        TColor color = host.CursorColor();
        if (square.SquareType == sqBlock) {
            color = host.WindowColor();
        } else if (square.SquareType == sqLetter && square.BackgroundColor == host.CursorColor()) {
            color = square.TextColor == clDefault ? GridFontColor : square.TextColor;
        }
        // The outline runs just inside the square's own area, bars and lines
        // excluded, so it frames the letter instead of crossing it; its point
        // shows the typing direction.
        const int left = square.Rect.Left;
        const int top = square.Rect.Top;
        const int right = square.Rect.Right - 1;
        const int bottom = square.Rect.Bottom - 1;
        const int tip = std::max(1, a / 8);
        QPolygon box;
        if (Across) {
            const int middle = (top + bottom) / 2;
            box << QPoint(left, top) << QPoint(right - tip, top) << QPoint(right, middle)
                << QPoint(right - tip, bottom) << QPoint(left, bottom);
        } else {
            const int middle = (left + right) / 2;
            box << QPoint(left, top) << QPoint(right, top) << QPoint(right, bottom - tip)
                << QPoint(middle, bottom) << QPoint(left, bottom - tip);
        }
        box << box.first();
        canvas.save();
        canvas.setPen(QPen(toQColor(color), 1));
        canvas.drawPolyline(box);
        canvas.restore();
    } else {
        square.Redraw(a, canvas);
        // The cursor may have covered the bars on its far edges.
        if (TSquare *right = CheckedSquareAt(c + 1, r); right && right->LeftBar)
            right->DrawLeftBar(a, canvas);
        if (TSquare *below = CheckedSquareAt(c, r + 1); below && below->TopBar)
            below->DrawTopBar(a, canvas);
    }
}
