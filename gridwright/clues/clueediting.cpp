/*
 * Works out, with no window involved, which word the clue editor opens on, which clue a step
 * forward or back reaches, when a clue holds nothing worth keeping, and which stored database clue
 * is offered first. ClueToEdit builds the first TClueVisit from the grid's cursor. StepClue then
 * walks the squares in row-major order, asking ClueDirectionAt at each one, and ClueDirectionAt
 * relies on CanEditWord to skip incomplete words and later lights of linked clues. The only state
 * passed between calls is the TClueVisit the caller keeps.
 */
#include "clueediting.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include "platform/abort.h"
#include "platform/error.h"

#include <QRandomGenerator>

namespace {

bool completeWord(const QByteArray &word)
{
    return word.size() >= 2 && !word.contains(EmptyLetter);
}

bool startsWord(const TSquare &square, bool across)
{
    return across ? square.StartsAcross() : square.StartsDown();
}

} // namespace

TClueVisit ClueToEdit(const TGrid &grid)
{
    const TSquare *cursor = grid.CursorSquare();
    if (!cursor || cursor->SquareType != sqLetter)
        throw platform::Error(QStringLiteral("To edit a clue place the cursor on the word\r\n"
                                             "whose clue you want to edit and try again."),
                              QStringLiteral("Error"));
    // The typing direction is tried first, and the other direction only when that word is
    // incomplete, so a letter inside a full across word and an unfinished down word opens the
    // across clue whatever the typing direction.
    bool across = grid.Across;
    if (!completeWord(grid.GetWord(grid.CursorPos, across, true))) {
        across = !across;
        if (!completeWord(grid.GetWord(grid.CursorPos, across, true)))
            throw platform::Error(QStringLiteral("You can only edit clues for complete words"),
                                  QStringLiteral("Error"));
    }
    const QPoint start = grid.WordStart(grid.CursorPos, across);
    if (grid.SquareAt(start)->NoNumber)
        platform::Abort();
    TClueVisit visit;
    // Grid positions are 1-based, so for example start (3, 2) in a 15-column grid gives index 2 +
    // 1 * 15 = 17.
    visit.squareIndex = (start.x() - 1) + (start.y() - 1) * grid.Cols;
    visit.across = across;
    visit.passAcross = across;
    return visit;
}

bool CanEditWord(const TGrid &grid, const TSquare &square, bool across)
{
    if (!completeWord(grid.GetWord(QPoint(square.Col, square.Row), across, false)))
        return false;
    const TClue *clue = square.Clue(across);
    // A linked clue can be edited only from the light whose PrevCol is 0; a nonzero PrevCol marks
    // a light further along the chain.
    return !clue || !clue->Link || clue->Link->PrevCol == 0;
}

std::optional<bool> ClueDirectionAt(const TGrid &grid, int index, bool forward, bool byDirection,
                                    bool passAcross)
{
    const TSquare &square = *grid.Squares[size_t(index)];
    if (square.NoNumber)
        return std::nullopt;
    if (byDirection) {
        if (startsWord(square, passAcross) && CanEditWord(grid, square, passAcross))
            return passAcross;
        return std::nullopt;
    }
    // No word begins on this square in either direction, so there is no clue to offer.
    if (square.WordStarts == 0)
        return std::nullopt;
    // Forward the across clue comes first, backward the down clue.
    const bool first = startsWord(square, forward) ? forward : !forward;
    if (CanEditWord(grid, square, first))
        return first;
    if (startsWord(square, !first) && CanEditWord(grid, square, !first))
        return !first;
    return std::nullopt;
}

std::optional<TClueVisit> StepClue(const TGrid &grid, const TClueVisit &from, bool forward,
                                   bool byDirection)
{
    const int count = int(grid.Squares.size());
    if (count == 0)
        return std::nullopt;
    TClueVisit visit = from;
    // Two passes through every square try each direction everywhere; the
    // first square comes back last, so a grid with one clue finds it again.
    for (int step = 0; step < 2 * count + 1; ++step) {
        // In by-direction order each wrap flips passAcross, so one full pass offers only across
        // clues and the next only down clues. With 4 squares the loop runs 9 steps, which covers
        // both passes and comes back to the starting square.
        visit.squareIndex += forward ? 1 : -1;
        if (visit.squareIndex >= count || visit.squareIndex < 0) {
            visit.squareIndex = forward ? 0 : count - 1;
            visit.passAcross = !visit.passAcross;
        }
        if (const auto across
            = ClueDirectionAt(grid, visit.squareIndex, forward, byDirection, visit.passAcross)) {
            visit.across = *across;
            return visit;
        }
    }
    return std::nullopt;
}

QByteArray LengthFormat(const QByteArray &answer)
{
    return QByteArray::number(answer.size());
}

bool ClueIsEmpty(const TClue &clue, const QByteArray &answer)
{
    // A clue that carries a Link is kept even with no text, since removing it would break the
    // chain.
    return clue.Text.isEmpty() && clue.Explanation.isEmpty() && clue.Format == LengthFormat(answer)
        && !clue.Link;
}

int PreselectedClue(int count, int rule, QRandomGenerator &random)
{
    if (count <= 0)
        return -1;
    switch (rule) {
    case 1:
        return count - 1;
    case 2:
        // bounded(count) returns a value from 0 to count - 1.
        return int(random.bounded(count));
    default:
        return 0;
    }
}
