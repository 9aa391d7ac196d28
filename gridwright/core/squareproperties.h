#pragma once

// The model of the square properties dialog: a prototype square that the
// dialog edits and draws, and the rules by which its changed properties
// reach the squares of the grid.

#include "square.h"

class TGrid;

// A square that belongs to no grid position. It remembers which of its
// properties the user changed.
class TPropSquare : public TSquare
{
public:
    explicit TPropSquare(TGrid &grid);

    bool TypeChanged = false;
    bool VisibleChanged = false;
    bool BoldChanged = false;
    bool ItalicChanged = false;
    bool FormatChanged = false; // formats in solution
    bool BlankChanged = false; // blank in puzzle
    bool NoNumberChanged = false;

    // Takes every attribute of the square; a clue square makes a clue
    // prototype. Clears the change flags.
    void LoadSquare(const TSquare &square);
    // What a type button does: the type, with the colours a new square of
    // it has ("Default" and "None", which the colour boxes then show).
    void SetType(TSquareType type);

    void Draw(int cellSize, int baseline, QPainter &canvas) override;
};

// Which properties of the selected squares differ from the prototype's:
// the dialog shows those controls unset or in the mixed state.
struct TMixedProperties
{
    bool Type = false;
    bool Background = false;
    bool Foreground = false; // block colour of a block, else text colour
    bool Bold = false;
    bool Italic = false;
    bool Visible = false;
    bool NoNumber = false;
    bool Blank = false;
    bool Format = false;
};

// Adds what differs between square and the prototype to mixed.
void MarkMixedProperties(const TPropSquare &prototype, const TSquare &square,
                         TMixedProperties &mixed);

// Whether the dialog's colour boxes have an entry chosen; a hidden box, or
// one left without an entry because the squares differ, has none.
struct TPropColors
{
    bool Background = true;
    bool Foreground = true;
};

// Copies onto target only what was changed in the dialog. Target already
// is a clue square when the prototype is one and the type was changed.
void ApplyChangedProperties(const TPropSquare &prototype, TSquare &target,
                            const TPropColors &colors);

// What OK does: the prototype onto the cursor square, or its changed
// properties onto every selected square. The squares whose type changes are
// recorded for Undo as one operation, which one Undo at the cursor reverts.
void ApplySquareProperties(TGrid &grid, const TPropSquare &prototype, const TPropColors &colors);
