#pragma once

#include "cwtypes.h"
#include "grid.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the Grid Properties dialog sets, as the dialog holds it. The square
// sizes are kept as the text of their edits ("07.00 mm"); a colour that no
// entry of its box shows is left as it is.
struct TGridProperties
{
    std::optional<TColor> BlockColor;
    std::optional<TColor> ClueSquareColor; // clNone for none
    std::optional<TColor> LineColor;
    bool ThickBorder = false;
    std::int32_t LetterSize = 75; // percent of a square
    std::int32_t LineWidth = 4;
    std::int32_t BarWidth = 20;
    std::int32_t NumberSize = 24;
    TNumbering Numbering = nmNormal;
    QString PuzzleSizeText;
    QString SolutionSizeText;
    std::int32_t Zoom = 100;
    bool ClueBlock = false; // the default block type is a clue square
    bool AllowBlocks = true;
    bool AllowBars = true;
    bool SideLabels = false;
    TLabelStyle ColLabelStyle = lsNumbers;
    TLabelStyle RowLabelStyle = lsNumbers;
};

// Limits of the dialog's spin edits.
struct TPropertyRange
{
    int Min, Max;
};
constexpr TPropertyRange LetterSizeRange { 10, 95 };
constexpr TPropertyRange LineWidthRange { 1, 20 };
constexpr TPropertyRange BarWidthRange { 1, 30 };
constexpr TPropertyRange NumberSizeRange { 10, 50 };
constexpr TPropertyRange ZoomRange { 5, 999 };
// Square sizes in hundredths of a millimetre: 00.01 to 99.99 mm.
constexpr TPropertyRange SquareSizeRange { 1, 9999 };
// Roman numerals label at most this many columns or rows.
constexpr int MaxRomanLabels = 16;

// A square size as its edit shows it: hundredths of a millimetre as
// millimetres with two decimals ("07.00 mm").
QString SquareSizeText(std::int32_t hundredths);
// The edit's text back in hundredths of a millimetre: blanks count as 0;
// nothing when it is not a number.
std::optional<std::int32_t> ParseSquareSize(const QString &text);

// The grid's present values, as the dialog opens with them.
TGridProperties CurrentGridProperties(const TGrid &grid);

// Throws platform::Error, naming the first value that cannot be applied,
// before anything changes.
void CheckGridProperties(const TGridProperties &properties, int cols, int rows);

// Checks, then applies every value to the grid and marks it modified. The
// screen's cell size follows from the new sizes; the caller sets it.
void ApplyGridProperties(TGrid &grid, const TGridProperties &properties);
