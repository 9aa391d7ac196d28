#pragma once

// The entries of the clue review window, without its widgets: which clues it
// lists, in which order and under which numbers, what each shows, and which
// clue an edited entry is stored into.

#include <QPoint>
#include <QString>

#include <vector>

class TClue;
class TGrid;

// One entry: a clue number, the clue and the answer, as the printed clue
// list shows it.
struct TReviewEntry
{
    QPoint Pos; // the word's first square
    bool Across = true;
    // The number column, with the period when the puzzle prints one; the
    // combined number on the first part of a linked clue; empty in a row of
    // clues numbered by position after its first.
    QString Label;
    // A later part of a linked clue shows LinkedText in place of its clue
    // and no answer; it cannot be edited there.
    bool LinkedPart = false;
    QString LinkedText;
    // The answer with the clue's word format put in and '?' for an empty
    // square.
    QString Answer;
    // The word is complete and is not a later part of a linked clue.
    bool Editable = false;

    bool operator==(const TReviewEntry &) const = default;
};

struct TReviewPage
{
    std::vector<TReviewEntry> Across;
    std::vector<TReviewEntry> Down;
    bool AnyEditable = false;
};

// Every clue of the puzzle in print order. Numbered by first letter or in
// random order, the puzzle lists none. A later part of a linked clue that
// comes straight after an earlier part of its chain is not listed again.
TReviewPage ReviewEntries(const TGrid &grid);

// The sample that fixes the width of the number column.
QString ReviewNumberSample(const TGrid &grid);

// The clue an entry stores into: the word's own, made with the word's
// length as its format when it has none yet.
TClue &ReviewEntryClue(TGrid &grid, QPoint pos, bool across);
