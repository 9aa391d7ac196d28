#include "history.h"

#include "grid.h"

#include <QPoint>

void THistList::AddEntry(int col, int row, std::uint8_t code)
{
    if (!Recording)
        return;
    if (Grid)
        Grid->Modified = true;
    if (Count() == Capacity) {
        // The history grows in steps of 100 up to 3050 entries; beyond that
        // the oldest 100 are dropped so a long session stays bounded.
        if (Capacity <= 3000) {
            Capacity += 100;
            Entries.reserve(Capacity);
        } else {
            Entries.erase(Entries.begin(), Entries.begin() + 100);
        }
    }
    Entries.push_back({ std::uint16_t(col), std::uint16_t(row), code, 0 });
}

void THistList::SetEndOp(bool value)
{
    if (!Entries.empty())
        Entries.back().EndOp = value ? 1 : 0;
}

bool THistList::GetEndOp() const
{
    return Entries.empty() || Entries.back().EndOp != 0;
}

void THistList::AddTopBarToggle(const TSquare &square)
{
    AddEntry(square.Col, square.Row, hcTopBar);
}

void THistList::AddLeftBarToggle(const TSquare &square)
{
    AddEntry(square.Col, square.Row, hcLeftBar);
}

// Puts one recorded state back through the ordinary edit, so that word
// starts, rectangles and neighbours follow as for a user's edit.
static void restore(TGrid &grid, TSquare &square, std::uint8_t code)
{
    switch (code) {
    case hcClueSquare:
        grid.MakeClueSquare(square);
        break;
    case hcVoid:
        grid.MakeVoid(square);
        break;
    case hcTopBar:
        grid.ToggleTopBar(square);
        break;
    case hcLeftBar:
        grid.ToggleLeftBar(square);
        break;
    case hcAcrossContinues:
    case hcDownContinues: {
        const bool across = code == hcAcrossContinues;
        square.SetContinuation(across, !square.HasContinuation(across));
        grid.RedrawNeighbours(square.Col, square.Row);
        break;
    }
    default: // hcEmpty, hcBlock or a letter
        grid.SetSquareContent(char(code), square);
        break;
    }
}

void THistList::Undo(TGrid &grid)
{
    if (Entries.empty())
        return;
    Recording = false;
    const HistoryEntry last = Entries.back();
    QPoint cursor(last.Col, last.Row);
    if (last.EndOp == 0 || cursor == grid.CursorPos) {
        bool reverted = false;
        do {
            const HistoryEntry entry = Entries.back();
            Entries.pop_back();
            cursor = QPoint(entry.Col, entry.Row);
            TSquare *square = grid.CheckedSquareAt(cursor);
            // A picture placed since owns the square now; restoring under it
            // would put a letter or block where the picture claims the cell.
            if (square && square->SquareType != sqCovered) {
                restore(grid, *square, entry.Code);
                grid.notifySquareChanged(*grid.SquareAt(cursor));
                reverted = true;
            }
        } while (!Entries.empty() && Entries.back().EndOp == 0);
        // The puzzle differs from what was saved, whichever way it went.
        if (reverted)
            grid.Modified = true;
    }
    Recording = true;
    grid.MoveCursor(cursor);
}
