#pragma once

#include "gridwright/core/grid.h"

#include <QStringList>

#include <memory>

// Builds a grid from rows of text through the ordinary square edits, so its
// word starts are the ones the edits keep: '.' an empty letter square, '#' a
// block, '_' a void, '*' a clue square, any other character that letter.
inline std::unique_ptr<TGrid> gridFromRows(const QStringList &rows)
{
    auto grid = std::make_unique<TGrid>(int(rows.first().size()), int(rows.size()), QString());
    for (int r = 1; r <= grid->Rows; ++r) {
        for (int c = 1; c <= grid->Cols; ++c) {
            const char ch = rows[r - 1][c - 1].toLatin1();
            TSquare &s = *grid->SquareAt(c, r);
            switch (ch) {
            case '.':
                break;
            case '#':
                grid->MakeBlock(s);
                break;
            case '_':
                grid->MakeVoid(s);
                break;
            case '*':
                grid->MakeClueSquare(s);
                break;
            default:
                grid->SetSquareContent(ch, s);
                break;
            }
        }
    }
    return grid;
}

// The word-start flags by the rule alone, computed from scratch: a letter
// square starts a word in a direction when nothing letters-wise comes before
// it (edge, bar, non-letter square) and the next square continues the run.
inline std::uint8_t expectedWordStarts(const TGrid &grid, int c, int r)
{
    const TSquare &s = *grid.SquareAt(c, r);
    if (s.SquareType != sqLetter)
        return 0;
    std::uint8_t flags = 0;
    if ((c == 1 || s.LeftBar || grid.SquareAt(c - 1, r)->SquareType != sqLetter) && c < grid.Cols
        && !grid.SquareAt(c + 1, r)->BlockedLeft())
        flags |= wsAcross;
    if ((r == 1 || s.TopBar || grid.SquareAt(c, r - 1)->SquareType != sqLetter) && r < grid.Rows
        && !grid.SquareAt(c, r + 1)->BlockedAbove())
        flags |= wsDown;
    return flags;
}
