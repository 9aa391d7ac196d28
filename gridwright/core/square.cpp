/*
 * Keeps the grid's ArrowCount in step with the squares: each set continuation flag counts once and
 * each live clue square counts once, and the destructors take these back. The formatting setters
 * ignore a colour that does not apply to the square's type and otherwise mark the square as having
 * its own format. CopyAttributes takes another square's look and flags but keeps this square's
 * clue flags and, where either square is a clue square, its type.
 */
#include "square.h"

#include "clue.h"
#include "grid.h"

const char *const ArrowTypeNames[ArrowTypeCount] = {
    "None",      "Up Left", "Up",         "Up Right", "Right Up", "Right",     "Right Down",
    "Down Left", "Down",    "Down Right", "Left Up",  "Left",     "Left Down",
};

TSquare::TSquare(TGrid *grid, int col, int row, int cellSize)
    : Col(col), Row(row), CellSize(cellSize), Grid(grid)
{
    // Columns and rows count from 1, so square 1, 1 lies at OriginRect itself and square 3, 2 lies
    // two cells right of it and one cell down.
    Rect = grid->OriginRect.translated((col - 1) * cellSize, (row - 1) * cellSize);
}

TSquare::~TSquare()
{
    // A continuation arrow leaves with its square, so ArrowCount stays the
    // number of arrows that exist.
    Grid->ArrowCount -= continuationCount();
}

int TSquare::continuationCount() const
{
    return ((Flags & sfAcrossContinues) ? 1 : 0) + ((Flags & sfDownContinues) ? 1 : 0);
}

void TSquare::setFlag(std::uint8_t flag, bool value)
{
    Flags = value ? (Flags | flag) : (Flags & ~flag);
}

void TSquare::SetBold(bool value)
{
    Bold = value;
    setFlag(sfOwnFormat, true);
}

void TSquare::SetItalic(bool value)
{
    Italic = value;
    setFlag(sfOwnFormat, true);
}

void TSquare::SetBackgroundColor(TColor color)
{
    if (SquareType == sqBlock)
        return;
    BackgroundColor = color;
    setFlag(sfOwnFormat, true);
}

void TSquare::SetTextColor(TColor color)
{
    if (SquareType == sqBlock || SquareType == sqVoid)
        return;
    TextColor = color;
    setFlag(sfOwnFormat, true);
}

void TSquare::SetBlockColor(TColor color)
{
    if (SquareType != sqBlock)
        return;
    BlockColor = color;
    setFlag(sfOwnFormat, true);
}

void TSquare::SetStartsDown(bool value)
{
    WordStarts = value ? (WordStarts | wsDown) : (WordStarts & ~wsDown);
}

void TSquare::SetStartsAcross(bool value)
{
    WordStarts = value ? (WordStarts | wsAcross) : (WordStarts & ~wsAcross);
}

bool TSquare::HasContinuation(bool across) const
{
    return Flags & (across ? sfAcrossContinues : sfDownContinues);
}

void TSquare::SetContinuation(bool across, bool value)
{
    if (HasContinuation(across) == value)
        return;
    setFlag(across ? sfAcrossContinues : sfDownContinues, value);
    // NoNumber follows the flag just changed, so clearing either continuation also clears
    // NoNumber, even while the other continuation stays set.
    NoNumber = value;
    Grid->ArrowCount += value ? 1 : -1;
}

void TSquare::SetSelected(bool selected)
{
    if (SquareType == sqCovered || Selected == selected)
        return;
    Selected = selected;
    Grid->notifySquareChanged(*this);
}

void TSquare::CopyAttributes(const TSquare &source)
{
    // Each setter checks this square's type as it is before the copy, so a colour that does not
    // fit it is dropped; the own-format bit they set is then replaced by the source's bit when
    // Flags is copied below.
    SetBackgroundColor(source.BackgroundColor);
    SetTextColor(source.TextColor);
    SetBlockColor(source.BlockColor);
    SetItalic(source.Italic);
    SetBold(source.Bold);
    Letter = source.Letter;
    // Clues are not copied, so this square keeps its own clue flags: a flag
    // without its clue would make every clue reader fail on this square.
    const int oldArrows = continuationCount();
    constexpr std::uint8_t clueFlags = sfAcrossClue | sfDownClue;
    Flags = (source.Flags & ~clueFlags) | (Flags & clueFlags);
    Grid->ArrowCount += continuationCount() - oldArrows;
    FormatInSolution = source.FormatInSolution;
    BlankInPuzzle = source.BlankInPuzzle;
    NoNumber = source.NoNumber;
    // A clue square keeps its type and a plain square never turns into a clue square here, so the
    // type still matches the object's class.
    if (SquareType != sqClue && source.SquareType != sqClue)
        SquareType = source.SquareType;
}

TClueSquare::TClueSquare(TGrid *grid, int col, int row, int cellSize)
    : TSquare(grid, col, row, cellSize), AClueLines { QByteArrayLiteral("Clue") }
{
    SquareType = sqClue;
    ++grid->ArrowCount;
}

TClueSquare::~TClueSquare()
{
    --Grid->ArrowCount;
}
