#pragma once

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include <QStringList>

#include <memory>

// Gives a grid the pattern of rows of text through the ordinary square edits,
// so its word starts are the ones the edits keep: '.' an empty letter square,
// '#' a block, '_' a void, '*' a clue square, any other character that letter.
inline void fillFromRows(TGrid &grid, const QStringList &rows)
{
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c) {
            const char ch = rows[r - 1][c - 1].toLatin1();
            TSquare &s = *grid.SquareAt(c, r);
            switch (ch) {
            case '.':
                break;
            case '#':
                grid.MakeBlock(s);
                break;
            case '_':
                grid.MakeVoid(s);
                break;
            case '*':
                grid.MakeClueSquare(s);
                break;
            default:
                grid.SetSquareContent(ch, s);
                break;
            }
        }
    }
}

// A new grid with the pattern of rows of text (see fillFromRows).
inline std::unique_ptr<TGrid> gridFromRows(const QStringList &rows)
{
    auto grid = std::make_unique<TGrid>(int(rows.first().size()), int(rows.size()), QString());
    fillFromRows(*grid, rows);
    return grid;
}

// The grid's squares as rows of text, as fillFromRows reads them; a square
// covered by pictures is 'c' for one picture, '2' for two.
inline QStringList rowsOf(const TGrid &grid)
{
    QStringList rows;
    for (int r = 1; r <= grid.Rows; ++r) {
        QString row;
        for (int c = 1; c <= grid.Cols; ++c) {
            const TSquare &s = *grid.SquareAt(c, r);
            switch (s.SquareType) {
            case sqBlock:
                row += '#';
                break;
            case sqVoid:
                row += '_';
                break;
            case sqCovered:
                row += s.Letter == 0 ? QChar('c') : QChar('1' + s.Letter);
                break;
            case sqClue:
                row += '*';
                break;
            case sqLetter:
                row += s.Letter == EmptyLetter ? QChar('.') : QChar(s.Letter);
                break;
            }
        }
        rows << row;
    }
    return rows;
}

// Gives the word at a square a plain-text clue; the clue is returned for
// its other fields.
inline TClue &setPlainClue(TGrid &grid, int col, int row, bool across, const QByteArray &text)
{
    TSquare &s = *grid.SquareAt(col, row);
    auto &clue = across ? s.AcrossClue : s.DownClue;
    clue = std::make_unique<TClue>();
    clue->PlainText = true;
    clue->Text = text;
    return *clue;
}

// Links the clue of the word at `from` on into the clue of the word at `to`
// (both clues must be there); numberText labels the first part.
inline void linkClues(TGrid &grid, QPoint from, bool fromAcross, QPoint to, bool toAcross,
                      const QByteArray &numberText)
{
    TSquare &a = *grid.SquareAt(from.x(), from.y());
    TSquare &b = *grid.SquareAt(to.x(), to.y());
    TClue &first = *(fromAcross ? a.AcrossClue : a.DownClue);
    TClue &second = *(toAcross ? b.AcrossClue : b.DownClue);
    first.Link = std::make_unique<TLink>();
    first.Link->NextCol = to.x();
    first.Link->NextRow = to.y();
    first.Link->NextAcross = toAcross;
    first.Link->NumberText = numberText;
    second.Link = std::make_unique<TLink>();
    second.Link->PrevCol = from.x();
    second.Link->PrevRow = from.y();
    second.Link->PrevAcross = fromAcross;
}

// CAB / A#A / BAD numbered by letter, with the code alphabet ABCD and the
// code table DCBA: a codeword puzzle.
inline std::unique_ptr<TGrid> codewordGrid()
{
    auto grid = gridFromRows({ "CAB", "A#A", "BAD" });
    grid->Numbering = nmByLetter;
    grid->Alphabet = "ABCD";
    grid->CodeTable = "DCBA";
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
