#pragma once

#include "gridwright/core/square.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

class TGrid;

// The twelve arrows a clue square offers, three on each side; the order is
// that of the arrow types, and so of the ArrowSet bits.
enum TArrowButton : std::uint8_t {
    abUpLeft,
    abUpClue,
    abUpRight,
    abRightUp,
    abRightClue,
    abRightDown,
    abDownLeft,
    abDownClue,
    abDownRight,
    abLeftUp,
    abLeftClue,
    abLeftDown,
};
constexpr int ArrowButtonCount = 12;

enum TSquareSide : std::uint8_t { sdTop, sdRight, sdBottom, sdLeft };
constexpr int SquareSideCount = 4;

struct TArrowButtonInfo
{
    TSquareSide Side;
    // Which of the side's three buttons: 1, 2 (the one pointing straight
    // out) or 3.
    int Tag;
    TArrowType Arrow;
    // The neighbour the arrow leads into, and the direction of its word.
    QPoint Step;
    bool Across;

    std::uint16_t Bit() const { return std::uint16_t(1u << Arrow); }
};

const TArrowButtonInfo &ArrowButtonInfo(TArrowButton button);

// The bits of ArrowSet the twelve buttons stand for.
constexpr std::uint16_t ArrowButtonBits = 0x1FFE;

// Whether the button is offered for the clue square at pos: only where the
// word it points at exists.
bool ArrowButtonVisible(const TGrid &grid, QPoint pos, TArrowButton button);

// The word the button's arrow points at, links followed and empty squares
// shown as "?"; empty when the arrow leads off the grid or into a square
// that holds no letters.
QByteArray ArrowWord(const TGrid &grid, QPoint pos, TArrowButton button);

// The arrows chosen in the editor: at most one per side, -1 for none. A
// chosen button may be one that is no longer offered; it keeps its arrow.
using TArrowChoice = std::array<int, SquareSideCount>;

// The choice an ArrowSet stands for; of two arrows on one side the one OK
// would write wins. When exactly one button is offered and nothing is
// chosen on its side, it is chosen.
TArrowChoice ArrowChoiceFromSet(const TGrid &grid, QPoint pos, std::uint16_t arrowSet);

// The ArrowSet OK writes: the chosen arrows, and every bit that no button
// stands for kept as it was.
std::uint16_t ArrowSetFromChoice(const TArrowChoice &choice, std::uint16_t oldArrowSet);

// -1 raised, 1 lowered, 0 neither; raised wins.
int ClueOffset(bool raised, bool lowered);

// A clue square holds at most five lines.
constexpr int MaxClueLines = 5;

// The text as the square keeps it: lines past the fifth dropped.
QString LimitClueLines(const QString &text);
// Whether another line may start.
bool ClueLineAllowed(const QString &text);

// The point size of the editor's text for a square panel of that height.
int ClueSquareFontSize(int panelHeight);
