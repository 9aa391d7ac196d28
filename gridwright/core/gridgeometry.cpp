/*
 * Derives the grid's pixel metrics from a square size and keeps each square's drawing rectangle in
 * step with bars, lines and open or closed neighbours. SetMetrics computes line and bar widths and
 * the first square's rectangle, then has ComputeSquareRect shift that rectangle to every square
 * and move edges for bars and closed neighbours. AdjustSquareRect restores line insets on the
 * sides of one reopened square and its neighbours. SetCellSize also resizes the grid font and
 * tells the observer.
 */
#include "grid.h"

#include <algorithm>

void TGrid::SetMetrics(int cellSize)
{
    // A negative size counts as 0, which still gives a one-pixel line and a two-pixel bar.
    const int a = std::max(cellSize, 0);
    CellSize = a;
    // With a 30-pixel square and a ratio of 5, 30 * 5 / 100 = 1; a ratio of 3 would give 0, which
    // is raised to 1 below.
    LineWidth = a * LineWidthRatio / 100;
    if (LineWidth == 0)
        LineWidth = 1;
    BarWidth = std::max(a * BarWidthRatio / 100, 2);
    const int lw = LineWidth;
    const int y = YScale;
    // The first square lies inside its lines, the larger half of an odd line falling outside it:
    // with lw = 3 and a = 30 it runs from 2 to 29; y multiplies the vertical values.
    OriginRect = { (lw + 1) / 2, ((lw + 1) / 2) * y, a - lw / 2, (a - lw / 2) * y };
    for (const auto &s : Squares)
        ComputeSquareRect(*s);
}

void TGrid::ComputeSquareRect(TSquare &square)
{
    const int a = CellSize;
    const int bw = BarWidth;
    const int y = YScale;
    const int c = square.Col;
    const int r = square.Row;
    square.CellSize = a;
    // Square (c, r) is the first square's rectangle moved by whole squares; only the vertical
    // shift is scaled by y.
    square.Rect = OriginRect.translated((c - 1) * a, (r - 1) * a * y);
    if (square.TopBar) {
        // With a bar on its top edge the rectangle starts half a bar below the row line.
        square.Rect.Top = ((r - 1) * a + bw / 2) * y;
    } else if (r > 1 && !square.IsOpen() && !SquareAt(c, r - 1)->IsOpen()) {
        // Two closed squares above each other have no line between them, so both rectangles meet
        // exactly on the row line; the square above is changed here too.
        square.Rect.Top = (r - 1) * a * y;
        SquareAt(c, r - 1)->Rect.Bottom = square.Rect.Top;
    }
    if (square.LeftBar) {
        square.Rect.Left = (c - 1) * a + bw / 2;
    } else if (c > 1 && !square.IsOpen() && !SquareAt(c - 1, r)->IsOpen()) {
        square.Rect.Left = (c - 1) * a;
        SquareAt(c - 1, r)->Rect.Right = square.Rect.Left;
    }
    // A bar on the right neighbour's left edge stops this square half a bar before the column
    // line.
    if (c < Cols && SquareAt(c + 1, r)->LeftBar)
        square.Rect.Right = c * a - bw / 2;
    if (r < Rows && SquareAt(c, r + 1)->TopBar)
        square.Rect.Bottom = (r * a - bw / 2) * y;
}

void TGrid::AdjustSquareRect(TSquare &square)
{
    const int a = CellSize;
    const int lw = LineWidth;
    const int c = square.Col;
    const int r = square.Row;
    // The square shows lines again on every side without a bar.
    if (!square.LeftBar) {
        // The same inset as the first square's rectangle: the line's larger half stays outside.
        square.Rect.Left = (c - 1) * a + (lw + 1) / 2;
        if (TSquare *left = CheckedSquareAt(c - 1, r))
            left->Rect.Right = (c - 1) * a - lw / 2;
    }
    if (!square.TopBar) {
        square.Rect.Top = (r - 1) * a + (lw + 1) / 2;
        if (TSquare *above = CheckedSquareAt(c, r - 1))
            above->Rect.Bottom = (r - 1) * a - lw / 2;
    }
    // Without a neighbour on the right, the right edge is still pulled back from the outer line.
    if (TSquare *right = CheckedSquareAt(c + 1, r)) {
        if (!right->LeftBar) {
            square.Rect.Right = c * a - lw / 2;
            right->Rect.Left = c * a + (lw + 1) / 2;
        }
    } else {
        square.Rect.Right = c * a - lw / 2;
    }
    if (TSquare *below = CheckedSquareAt(c, r + 1)) {
        if (!below->TopBar) {
            square.Rect.Bottom = r * a - lw / 2;
            below->Rect.Top = r * a + (lw + 1) / 2;
        }
    } else {
        square.Rect.Bottom = r * a - lw / 2;
    }
    notifySquareChanged(square);
}

void TGrid::SetSizeRatios(const std::int32_t ratios[4])
{
    // The ratios come in a fixed order: letter size, line width, number size, bar width, each in
    // percent of the square.
    LetterSize = ratios[0];
    LineWidthRatio = ratios[1];
    NumberSize = ratios[2];
    BarWidthRatio = ratios[3];
}

void TGrid::SetCellSize(int cellSize)
{
    SetMetrics(cellSize);
    const int a = CellSize;
    // With room for numbers the letter gets four fifths of its usual height: LetterSize 60 and a
    // 30-pixel square give 60 * 30 * 4 / 500 = 14 pixels instead of 18.
    const int height = RoomForNumbers ? LetterSize * a * 4 / 500 : LetterSize * a / 100;
    // setPixelSize needs a positive size, so at least 1.
    GridFont.setPixelSize(std::max(height, 1));
    if (Observer)
        Observer->gridResized();
}

void TGrid::SetGridFont(const QFont &font)
{
    GridFont = font;
    // Running SetCellSize again with the current size scales the new font and notifies the
    // observer.
    SetCellSize(CellSize);
}

void TGrid::RedrawNeighbours(int col, int row)
{
    // The square itself and its four orthogonal neighbours; any that CheckedSquareAt gives as null
    // are skipped.
    static constexpr QPoint around[] = { { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
    for (QPoint d : around) {
        if (TSquare *s = CheckedSquareAt(col + d.x(), row + d.y()))
            notifySquareChanged(*s);
    }
}

void TGrid::RedrawSquareOrNeighbours(QPoint pos)
{
    // An arrow may reach into a neighbour.
    if (ArrowCount > 0)
        RedrawNeighbours(pos.x(), pos.y());
    else
        notifySquareChanged(*SquareAt(pos));
}

bool TGrid::HasBorderVoids() const
{
    // True as soon as one void square lies in the first or last column or row.
    for (const auto &s : Squares) {
        if (s->SquareType == sqVoid
            && (s->Col == 1 || s->Col == Cols || s->Row == 1 || s->Row == Rows))
            return true;
    }
    return false;
}
