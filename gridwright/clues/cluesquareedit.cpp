/*
 * Decides which arrow buttons a square holding an arrow clue offers, and converts a chosen arrow
 * per side to and from the bit set stored with the square. Buttons describes each button: its
 * side, its position on that side, the arrow type, the step to the neighbouring square whose word
 * it points at, and whether that word is across. SideOrder ranks the buttons on each side.
 * ArrowButtonVisible tests the grid around a 1-based position, ArrowWord fetches the word a button
 * points at, and ArrowChoiceFromSet and ArrowSetFromChoice convert between one button per side and
 * the bits. Small helpers for the clue offset, line limits and font size follow.
 */
#include "cluesquareedit.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

namespace {

constexpr QPoint Up { 0, -1 };
constexpr QPoint Right { 1, 0 };
constexpr QPoint Down { 0, 1 };
constexpr QPoint Left { -1, 0 };

// The table is indexed by TArrowButton value, so its rows must stay in the order of that
// enumeration. For example atUp steps Up and reads the down word (Across false) of the square
// above.
const TArrowButtonInfo Buttons[ArrowButtonCount] = {
    { sdTop, 3, atUpLeft, Up, true },         { sdTop, 2, atUp, Up, false },
    { sdTop, 1, atUpRight, Up, true },        { sdRight, 3, atRightUp, Right, false },
    { sdRight, 2, atRight, Right, true },     { sdRight, 1, atRightDown, Right, false },
    { sdBottom, 3, atDownLeft, Down, true },  { sdBottom, 2, atDown, Down, false },
    { sdBottom, 1, atDownRight, Down, true }, { sdLeft, 3, atLeftUp, Left, false },
    { sdLeft, 2, atLeft, Left, true },        { sdLeft, 1, atLeftDown, Left, false },
};

// Per side, the buttons in the order OK looks at them: the first one down
// gives the side's arrow.
const TArrowButton SideOrder[SquareSideCount][3] = {
    { abUpRight, abUpClue, abUpLeft },
    { abRightUp, abRightClue, abRightDown },
    { abDownLeft, abDownClue, abDownRight },
    { abLeftUp, abLeftClue, abLeftDown },
};

bool isLetter(const TGrid &grid, int col, int row)
{
    // CheckedSquareAt is null-checked, so a position past the grid's edge counts as no letter.
    const TSquare *s = grid.CheckedSquareAt(col, row);
    return s && s->SquareType == sqLetter;
}

bool startsAcross(const TGrid &grid, int col, int row)
{
    return isLetter(grid, col, row) && grid.SquareAt(col, row)->StartsAcross();
}

bool startsDown(const TGrid &grid, int col, int row)
{
    return isLetter(grid, col, row) && grid.SquareAt(col, row)->StartsDown();
}

// The across word through (col, row) begins left of column left.
bool acrossStartsLeftOf(const TGrid &grid, int col, int row, int left)
{
    return isLetter(grid, col, row) && grid.WordStart(QPoint(col, row), true).x() < left;
}

// The down word through (col, row) begins above row top.
bool downStartsAbove(const TGrid &grid, int col, int row, int top)
{
    return isLetter(grid, col, row) && grid.WordStart(QPoint(col, row), false).y() < top;
}

// Off the grid counts as open: the callers test the grid's edge themselves.
bool blockedLeft(const TGrid &grid, int col, int row)
{
    const TSquare *s = grid.CheckedSquareAt(col, row);
    return s && s->BlockedLeft();
}

bool blockedAbove(const TGrid &grid, int col, int row)
{
    const TSquare *s = grid.CheckedSquareAt(col, row);
    return s && s->BlockedAbove();
}

} // namespace

const TArrowButtonInfo &ArrowButtonInfo(TArrowButton button)
{
    return Buttons[button];
}

bool ArrowButtonVisible(const TGrid &grid, QPoint pos, TArrowButton button)
{
    const int c = pos.x();
    const int r = pos.y();
    const int cols = grid.Cols;
    const int rows = grid.Rows;
    switch (button) {
    case abUpRight:
        // Coordinates are 1-based: r >= 2 makes sure the row above exists before it is read.
        return r >= 2 && startsAcross(grid, c, r - 1);
    case abUpLeft:
        // In the last column the arrow is offered whatever lies above.
        return r >= 2
            && (c == cols
                || (blockedLeft(grid, c + 1, r - 1) && acrossStartsLeftOf(grid, c, r - 1, c)));
    case abUpClue:
        // The down word through the square above must have started higher still, so it passes row
        // r - 1 and started at row r - 2 or earlier; that needs r >= 3.
        return r >= 3 && downStartsAbove(grid, c, r - 1, r - 1);
    case abRightClue:
        return c < cols && startsAcross(grid, c + 1, r);
    case abRightUp:
        // This points at a down word that passes the square to the right, began above it and ends
        // there, because the square below is blocked or the grid ends.
        return c < cols && (r == rows || blockedAbove(grid, c + 1, r + 1))
            && downStartsAbove(grid, c + 1, r, r);
    case abRightDown:
        return c < cols && startsDown(grid, c + 1, r);
    case abDownClue:
        // A down word that starts at r + 1 needs at least two letters, so row r + 2 must exist,
        // and that means r < rows - 1.
        return r < rows - 1 && startsDown(grid, c, r + 1);
    case abDownRight:
        return r < rows && startsAcross(grid, c, r + 1);
    case abDownLeft:
        return r < rows && (c == cols || blockedLeft(grid, c + 1, r + 1))
            && acrossStartsLeftOf(grid, c, r + 1, c);
    case abLeftClue:
        return c >= 3 && acrossStartsLeftOf(grid, c - 1, r, c - 1);
    case abLeftUp:
        // In the last row the arrow is offered whatever lies to the left.
        return c >= 2
            && (r == rows
                || (blockedAbove(grid, c - 1, r + 1) && downStartsAbove(grid, c - 1, r, r)));
    case abLeftDown:
        return c >= 2 && startsDown(grid, c - 1, r);
    }
    return false;
}

QByteArray ArrowWord(const TGrid &grid, QPoint pos, TArrowButton button)
{
    const TArrowButtonInfo &info = Buttons[button];
    const QPoint target = pos + info.Step;
    // An arrow may be offered where it meets a block; that is no word, and
    // nothing to look up.
    if (!isLetter(grid, target.x(), target.y()))
        return {};
    const QByteArray word = grid.GetWord(target, info.Across, true);
    return QByteArray::fromStdString(ShowBlanks(word.toStdString()));
}

TArrowChoice ArrowChoiceFromSet(const TGrid &grid, QPoint pos, std::uint16_t arrowSet)
{
    TArrowChoice choice;
    // -1 marks a side with no arrow; on each side the first button in SideOrder whose bit is set
    // wins.
    choice.fill(-1);
    for (int side = 0; side < SquareSideCount; ++side) {
        for (TArrowButton button : SideOrder[side]) {
            if (arrowSet & Buttons[button].Bit()) {
                choice[side] = button;
                break;
            }
        }
    }
    int offered = -1;
    int count = 0;
    for (int b = 0; b < ArrowButtonCount; ++b) {
        if (ArrowButtonVisible(grid, pos, TArrowButton(b))) {
            offered = b;
            ++count;
        }
    }
    // When exactly one button is offered it is always chosen on its side, even if the set lacks
    // it. For example, with only abRightClue visible and an empty set, choice[sdRight] becomes
    // abRightClue.
    if (count == 1 && choice[Buttons[offered].Side] != offered)
        choice[Buttons[offered].Side] = offered;
    return choice;
}

std::uint16_t ArrowSetFromChoice(const TArrowChoice &choice, std::uint16_t oldArrowSet)
{
    // Bits outside ArrowButtonBits are kept, and a button stored under a side it does not belong
    // to is dropped.
    std::uint16_t set = oldArrowSet & ~ArrowButtonBits;
    for (int side = 0; side < SquareSideCount; ++side) {
        const int button = choice[side];
        if (button >= 0 && button < ArrowButtonCount && Buttons[button].Side == side)
            set |= Buttons[button].Bit();
    }
    return set;
}

int ClueOffset(bool raised, bool lowered)
{
    // When both flags are set, raised wins.
    return raised ? -1 : lowered ? 1 : 0;
}

QString LimitClueLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > MaxClueLines)
        lines.resize(MaxClueLines);
    return lines.join(QLatin1Char('\n'));
}

bool ClueLineAllowed(const QString &text)
{
    // Another line is allowed only below the limit: with MaxClueLines 3, text containing one
    // newline (2 lines) may grow, but text with two newlines may not.
    return text.count(QLatin1Char('\n')) + 1 < MaxClueLines;
}

int ClueSquareFontSize(int panelHeight)
{
    // Integer division, so a 100-pixel panel gives size 12.
    return panelHeight / 8;
}
