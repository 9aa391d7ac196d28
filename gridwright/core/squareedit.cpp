#include "grid.h"

#include "history.h"

#include "platform/notice.h"

namespace {

std::uint8_t stateCode(const TSquare &s)
{
    switch (s.SquareType) {
    case sqBlock:
        return hcBlock;
    case sqVoid:
    case sqCovered:
        return hcVoid;
    case sqClue:
        return hcClueSquare;
    case sqLetter:
        break;
    }
    return std::uint8_t(s.Letter);
}

} // namespace

void TGrid::RecordState(TSquare &square)
{
    History->AddEntry(square.Col, square.Row, stateCode(square));
}

void TGrid::RecordEmptyState(TSquare &square)
{
    History->AddEntry(square.Col, square.Row, hcEmpty);
}

// Replacing a clue square by a plain one, or the reverse, keeps the square's
// own bars: they belong to the pattern, not to the kind of square.
template<typename Convert>
static TSquare *convertKeepingBars(TGrid &grid, TSquare &old, Convert convert)
{
    const bool leftBar = old.LeftBar;
    const bool topBar = old.TopBar;
    TSquare *replacement = convert(&old);
    replacement->LeftBar = leftBar;
    replacement->TopBar = topBar;
    grid.ComputeSquareRect(*replacement);
    return replacement;
}

static TSquare *toPlainSquare(TGrid &grid, TSquare &square)
{
    return grid.ConvertKeepingBars(square, false);
}

TSquare *TGrid::ConvertKeepingBars(TSquare &square, bool toClueSquare)
{
    if (toClueSquare)
        return convertKeepingBars(*this, square,
                                  [this](TSquare *s) { return ConvertToClueSquare(s); });
    return convertKeepingBars(*this, square, [this](TSquare *s) { return ConvertToSquare(s); });
}

void TGrid::SetSquareContent(char content, TSquare &square)
{
    RecordState(square);
    if (square.SquareType == sqClue) {
        SetSquareContent(content, *toPlainSquare(*this, square));
        return;
    }
    if (!square.IsOpen()) {
        square.SquareType = sqLetter;
        AdjustSquareRect(square);
        RedrawNeighbours(square.Col, square.Row);
    }
    if (content == char(hcBlock)) {
        // The letter stays, hidden, so that clearing the block brings it back.
        square.SquareType = sqBlock;
    } else {
        square.Letter = content;
        square.SquareType = sqLetter;
    }
    UpdateWordStarts(QPoint(square.Col, square.Row));
}

void TGrid::MakeBlock(TSquare &square)
{
    const QPoint pos(square.Col, square.Row);
    SetSquareContent(char(hcBlock), square);
    RedrawSquareOrNeighbours(pos);
}

void TGrid::ClearSquare(TSquare &square)
{
    const QPoint pos(square.Col, square.Row);
    SetSquareContent(EmptyLetter, square);
    RedrawSquareOrNeighbours(pos);
}

void TGrid::MakeClueSquare(TSquare &square)
{
    RecordState(square);
    if (square.SquareType == sqClue)
        return;
    const QPoint pos(square.Col, square.Row);
    if (!square.IsOpen()) {
        square.SquareType = sqLetter;
        AdjustSquareRect(square);
    }
    ConvertKeepingBars(square, true);
    UpdateWordStarts(pos);
    RedrawSquareOrNeighbours(pos);
}

// One edge of a void's rectangle: off a bar, onto the cell edge beside
// another void or the grid's edge (the neighbour's rectangle meets it there,
// so no gap shows where no line is drawn), inside the line otherwise.
static void placeVoidEdge(std::int32_t &edge, bool bar, TSquare *neighbour,
                          std::int32_t TRect::*neighbourEdge, int inwards, int barInset,
                          int lineInset)
{
    if (bar) {
        edge += inwards * barInset;
    } else if (!neighbour || neighbour->SquareType == sqVoid) {
        if (neighbour)
            neighbour->Rect.*neighbourEdge = edge;
    } else {
        edge += inwards * lineInset;
    }
}

void TGrid::MakeVoid(TSquare &square)
{
    RecordState(square);
    if (square.SquareType == sqClue) {
        MakeVoid(*toPlainSquare(*this, square));
        return;
    }
    square.SquareType = sqVoid;
    const int c = square.Col;
    const int r = square.Row;
    if (CellSize > 0) {
        const int a = CellSize;
        const int lw = LineWidth;
        const int bw = BarWidth;
        TRect rect { (c - 1) * a, (r - 1) * a, c * a, r * a };
        if (c == Cols)
            rect.Right += (lw + 1) / 2;
        if (r == Rows)
            rect.Bottom += (lw + 1) / 2;
        TSquare *left = CheckedSquareAt(c - 1, r);
        TSquare *above = CheckedSquareAt(c, r - 1);
        TSquare *right = CheckedSquareAt(c + 1, r);
        TSquare *below = CheckedSquareAt(c, r + 1);
        placeVoidEdge(rect.Left, square.LeftBar, left, &TRect::Right, 1, bw / 2, (lw + 1) / 2);
        placeVoidEdge(rect.Top, square.TopBar, above, &TRect::Bottom, 1, bw / 2, (lw + 1) / 2);
        placeVoidEdge(rect.Right, right && right->LeftBar, right, &TRect::Left, -1, bw / 2, lw / 2);
        placeVoidEdge(rect.Bottom, below && below->TopBar, below, &TRect::Top, -1, bw / 2, lw / 2);
        square.Rect = rect;
    }
    UpdateWordStarts(QPoint(c, r));
    RedrawNeighbours(c, r);
}

// One bar between square and its neighbour before it (left or above).
// Rectangles move off a bar, onto the cell edge between two squares that show
// no line, and onto the line otherwise.
static void toggleBar(TGrid &grid, TSquare &square, bool left)
{
    bool &bar = left ? square.LeftBar : square.TopBar;
    if (left)
        grid.History->AddLeftBarToggle(square);
    else
        grid.History->AddTopBarToggle(square);
    bar = !bar;
    const QPoint pos(square.Col, square.Row);
    grid.UpdateWordStarts(pos);

    const int a = grid.CellSize;
    const int lw = grid.LineWidth;
    const int bw = grid.BarWidth;
    const int edge = ((left ? square.Col : square.Row) - 1) * a;
    TSquare *before = left ? grid.CheckedSquareAt(pos.x() - 1, pos.y())
                           : grid.CheckedSquareAt(pos.x(), pos.y() - 1);
    const bool noLine = before && !square.IsOpen() && !before->IsOpen();
    (left ? square.Rect.Left : square.Rect.Top) = bar ? edge + bw / 2
        : noLine                                      ? edge
                                                      : edge + (lw + 1) / 2;
    if (before) {
        (left ? before->Rect.Right : before->Rect.Bottom) = bar ? edge - bw / 2
            : noLine                                            ? edge
                                                                : edge - lw / 2;
        if (!bar) {
            grid.notifySquareChanged(*before);
            // The crossing bar at the far end of the edge was painted over.
            TSquare *crossing = left ? grid.CheckedSquareAt(pos.x() - 1, pos.y() + 1)
                                     : grid.CheckedSquareAt(pos.x() + 1, pos.y() - 1);
            if (crossing && (left ? crossing->TopBar : crossing->LeftBar))
                grid.notifySquareChanged(*crossing);
        }
    }
    grid.notifySquareChanged(square);
}

void TGrid::ToggleLeftBar(TSquare &square)
{
    toggleBar(*this, square, true);
}

void TGrid::ToggleTopBar(TSquare &square)
{
    toggleBar(*this, square, false);
}

void TGrid::MoveCursor(QPoint pos)
{
    if (Contains(pos) && SquareAt(pos)->SquareType != sqCovered)
        CursorPos = pos;
    WarpMouse = false;
    notifyCursorMoved();
    UpdateStatus();
}

void TGrid::UpdateStatus()
{
    notifyStatusText(QStringLiteral("%1 : %2").arg(CursorPos.x()).arg(CursorPos.y()));
}

void TGrid::DeselectSquare(TSquare &square)
{
    square.Selected = false;
    square.PreviewLetter = 0;
    notifySquareChanged(square);
}

void TGrid::ClearSelection()
{
    if (!Selecting)
        return;
    Selecting = false;
    SelAnchor.setX(0);
    for (const auto &s : Squares) {
        if (s->Selected)
            DeselectSquare(*s);
    }
    notifyCursorMoved();
}

void TGrid::SetView(TGridView view)
{
    PuzzleView = view == vmPuzzle;
    SolutionView = view == vmSolution;
    RoomForNumbers = view == vmPuzzle;
    ClearSelection();
    // The letter font leaves room for the numbers only in the puzzle view;
    // this also repaints the whole grid.
    SetCellSize(CellSize);
}

bool TGrid::EditLocked() const
{
    if (!PuzzleView && !SolutionView)
        return false;
    platform::notify(QStringLiteral("You can't edit the grid in puzzle or solution view.\r\n"
                                    "Change the current view from the Grid menu."),
                     QStringLiteral("Puzzle edit"), platform::NoticeIcon::Critical);
    return true;
}

void TGrid::Undo()
{
    // A running fill owns the letters; restoring squares under it would
    // fight the fill.
    if (Busy || EditLocked())
        return;
    ClearSelection();
    History->Undo(*this);
}
