#pragma once

// The rules of the clue editor that need no window: which word a command
// edits, which clue comes next, when an emptied clue goes and which stored
// clue is offered first.

#include <QByteArray>

#include <optional>

class QRandomGenerator;
class TClue;
class TGrid;
class TSquare;

// The word the clue editor shows: the row-major index of its start square,
// its direction, and in by-direction order the direction being visited.
struct TClueVisit
{
    int squareIndex = 0;
    bool across = true;
    bool passAcross = true;
};

// The word at the grid's cursor, in the typing direction or else the other
// one. Throws platform::Error when the cursor is not on a letter square or
// neither word is complete, and aborts silently on a start square marked
// not to be numbered.
TClueVisit ClueToEdit(const TGrid &grid);

// Whether the clue of the word through square in that direction (links not
// followed) may be edited here: the word is complete, at least two letters
// long, and it is not a later light of a linked clue.
bool CanEditWord(const TGrid &grid, const TSquare &square, bool across);

// The direction whose clue the square at index offers when stepping
// forward or back, or nothing when it offers none. Moving by direction the
// square offers only passAcross.
std::optional<bool> ClueDirectionAt(const TGrid &grid, int index, bool forward, bool byDirection,
                                    bool passAcross);

// The next (or previous) clue from visit in row-major order, wrapping at
// either end with the visited direction flipped; nothing when no square of
// the grid offers a clue. The walk is bounded, so a grid without clues
// cannot keep it going.
std::optional<TClueVisit> StepClue(const TGrid &grid, const TClueVisit &from, bool forward,
                                   bool byDirection);

// The word format of an answer that has none of its own: its length.
QByteArray LengthFormat(const QByteArray &answer);

// Whether the clue holds nothing worth keeping: no text, no explanation and
// the plain length as format. A clue that starts a chain of links is kept,
// since the other lights of the chain refer to it.
bool ClueIsEmpty(const TClue &clue, const QByteArray &answer);

// Which of count stored clues is offered first by the "Def Database clue"
// rule: 0 the first, 1 the last, 2 one at random. -1 when count is 0.
int PreselectedClue(int count, int rule, QRandomGenerator &random);
