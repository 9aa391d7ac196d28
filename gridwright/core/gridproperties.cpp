/*
 * Moves grid settings between a TGrid and the TGridProperties record that the Grid Properties
 * dialog edits. CurrentGridProperties fills the record from the grid and turns the two square
 * sizes from hundredths of a millimetre into edit text with SquareSizeText. ApplyGridProperties
 * first runs CheckGridProperties, which throws platform::Error on the first value it cannot
 * accept. Only after that check passes does it write the record back, parsing the size texts with
 * ParseSquareSize. Because the check comes first, a record that fails leaves the grid untouched.
 */
#include "gridproperties.h"

#include "platform/error.h"

namespace {

const QString Caption = QStringLiteral("Grid Properties");

// Throws, with the dialog's caption, when value lies outside the inclusive range; for example, 96
// fails for LetterSizeRange {10, 95}. The name starts the message.
void checkRange(int value, TPropertyRange range, const QString &name)
{
    if (value < range.Min || value > range.Max)
        throw platform::Error(
            QStringLiteral("%1 must be from %2 to %3").arg(name).arg(range.Min).arg(range.Max),
            Caption);
}

// Returns the size in hundredths of a millimetre, or throws when the text does not parse or lies
// outside SquareSizeRange; "00.00 mm" parses to 0 and so is refused.
std::int32_t checkedSize(const QString &text, const QString &name)
{
    const std::optional<std::int32_t> size = ParseSquareSize(text);
    // A square of no size cannot be drawn or printed.
    if (!size || *size < SquareSizeRange.Min || *size > SquareSizeRange.Max)
        throw platform::Error(
            QStringLiteral("The %1 square size must be from 00.01 to 99.99 mm").arg(name), Caption);
    return *size;
}

} // namespace

QString SquareSizeText(std::int32_t hundredths)
{
    // Clamping keeps two digits before and after the point: 700 gives "07.00 mm", 12345 gives
    // "99.99 mm" and any negative value gives "00.00 mm".
    const std::int32_t shown = std::clamp<std::int32_t>(hundredths, 0, 9999);
    return QStringLiteral("%1.%2 mm")
        .arg(shown / 100, 2, 10, QLatin1Char('0'))
        .arg(shown % 100, 2, 10, QLatin1Char('0'));
}

std::optional<std::int32_t> ParseSquareSize(const QString &text)
{
    // The edit's point and unit are fixed parts of it: the value is its four
    // digits, each blank one read as 0.
    QString digits = text;
    // The unit is optional; text without it is read the same way.
    if (digits.endsWith(QStringLiteral(" mm")))
        digits.chop(3);
    // Every point is removed, not only the first.
    digits.remove(QLatin1Char('.'));
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    // Five or more digits, as in "123.45", exceed the four the edit holds and are refused; so is
    // text that is left empty.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    for (const QChar c : std::as_const(digits)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // For " 7.5  mm" the unit goes, giving " 7.5 ", then " 75 ", then "0750", which reads as 750.
    return digits.toInt();
}

TGridProperties CurrentGridProperties(const TGrid &grid)
{
    TGridProperties p;
    p.BlockColor = grid.BlockColor;
    // A grid whose clue squares are not coloured reports clNone, which ApplyGridProperties passes
    // back through SetClueSquareColor.
    p.ClueSquareColor = grid.ClueSquareColored ? grid.ClueSquareColor : clNone;
    p.LineColor = grid.LineColor;
    p.ThickBorder = grid.ThickBorder;
    p.LetterSize = grid.LetterSize;
    p.LineWidth = grid.LineWidthRatio;
    p.BarWidth = grid.BarWidthRatio;
    p.NumberSize = grid.NumberSize;
    p.Numbering = grid.Numbering;
    p.PuzzleSizeText = SquareSizeText(grid.PuzzleSquareSize);
    p.SolutionSizeText = SquareSizeText(grid.SolutionSquareSize);
    p.Zoom = grid.Zoom;
    // Any default block type other than btBlock counts as a clue square here, so applying the
    // record turns it into btClueBlock.
    p.ClueBlock = grid.DefaultBlockType != btBlock;
    p.AllowBlocks = !grid.NoBlocks;
    p.AllowBars = !grid.NoBars;
    p.SideLabels = grid.SideLabels;
    p.ColLabelStyle = grid.ColLabelStyle;
    p.RowLabelStyle = grid.RowLabelStyle;
    return p;
}

void CheckGridProperties(const TGridProperties &p, int cols, int rows)
{
    // The checks run in this order, so the message names the first failing value. The sizes
    // returned here are discarded.
    checkedSize(p.PuzzleSizeText, QStringLiteral("puzzle"));
    checkedSize(p.SolutionSizeText, QStringLiteral("solution"));
    checkRange(p.Zoom, ZoomRange, QStringLiteral("Zoom %"));
    checkRange(p.LetterSize, LetterSizeRange, QStringLiteral("The letter size"));
    checkRange(p.LineWidth, LineWidthRange, QStringLiteral("The line width"));
    checkRange(p.BarWidth, BarWidthRange, QStringLiteral("The bar width"));
    checkRange(p.NumberSize, NumberSizeRange, QStringLiteral("The corner text size"));
    if (!p.AllowBlocks && !p.AllowBars)
        throw platform::Error(QStringLiteral("Either blocks or bars must be allowed"), Caption);
    // Values past nmNone or lsRoman in their enumerations are refused.
    if (p.Numbering > nmNone || p.ColLabelStyle > lsRoman || p.RowLabelStyle > lsRoman)
        throw platform::Error(QStringLiteral("Unknown numbering or label style"), Caption);
    // The limit depends on the grid's own size, not on the record: with MaxRomanLabels at 16, a
    // 17-column grid refuses Roman column labels.
    if ((p.ColLabelStyle == lsRoman && cols > MaxRomanLabels)
        || (p.RowLabelStyle == lsRoman && rows > MaxRomanLabels))
        throw platform::Error(
            QStringLiteral("Roman numerals label at most %1 columns or rows").arg(MaxRomanLabels),
            Caption);
}

void ApplyGridProperties(TGrid &grid, const TGridProperties &p)
{
    // Nothing below runs unless this check passes, which also guarantees that both ParseSquareSize
    // results dereferenced below hold a value.
    CheckGridProperties(p, grid.Cols, grid.Rows);
    grid.Modified = true;
    grid.NoBars = !p.AllowBars;
    grid.NoBlocks = !p.AllowBlocks;
    grid.Zoom = p.Zoom;
    grid.PuzzleSquareSize = *ParseSquareSize(p.PuzzleSizeText);
    grid.SolutionSquareSize = *ParseSquareSize(p.SolutionSizeText);
    grid.ThickBorder = p.ThickBorder;
    grid.SetDefaultBlockType(p.ClueBlock ? btClueBlock : btBlock);
    grid.SideLabels = p.SideLabels;
    grid.RowLabelStyle = p.RowLabelStyle;
    grid.ColLabelStyle = p.ColLabelStyle;
    // SetSizeRatios takes the four values in this order: letter, line, number, bar.
    const std::int32_t ratios[4] = { p.LetterSize, p.LineWidth, p.NumberSize, p.BarWidth };
    grid.SetSizeRatios(ratios);
    // An empty optional leaves the grid's colour as it was.
    if (p.LineColor)
        grid.LineColor = *p.LineColor;
    if (p.BlockColor)
        grid.BlockColor = *p.BlockColor;
    if (p.ClueSquareColor)
        grid.SetClueSquareColor(*p.ClueSquareColor);
    grid.Numbering = p.Numbering;
}
