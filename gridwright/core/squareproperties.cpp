/*
 * Holds the square properties dialog's prototype square and carries its settings to the grid.
 * LoadSquare fills the prototype from an existing square and clears its change flags, and SetType
 * and the dialog set those flags as the user edits. MarkMixedProperties compares the prototype
 * with each selected square to find the controls that disagree. ApplySquareProperties records the
 * squares whose type changes for Undo, switches history recording off, and hands each target to a
 * helper. The helper converts between clue and plain squares as needed, then copies every
 * attribute onto the cursor square or only the changed ones onto a selection.
 */
#include "squareproperties.h"

#include "grid.h"
#include "gridcanvas.h"
#include "gridhost.h"
#include "history.h"

#include <QPainter>

#include <algorithm>

using namespace gridcanvas;

TPropSquare::TPropSquare(TGrid &grid) : TSquare(&grid, 1, 1, grid.CellSize) { }

void TPropSquare::LoadSquare(const TSquare &square)
{
    // The type first, so that every colour is taken, not only those the
    // old type of the prototype would accept.
    SquareType = square.SquareType;
    CopyAttributes(square);
    BackgroundColor = square.BackgroundColor;
    TextColor = square.TextColor;
    BlockColor = square.BlockColor;
    // Loading is not an edit, so the flags start clear and only later changes in the dialog reach
    // the selected squares.
    TypeChanged = VisibleChanged = BoldChanged = ItalicChanged = false;
    FormatChanged = BlankChanged = NoNumberChanged = false;
}

void TPropSquare::SetType(TSquareType type)
{
    // A newly chosen type takes default colours, and ApplyChangedProperties copies them onto
    // targets after a type change even where the foreground box does not apply.
    BlockColor = clDefault;
    TextColor = clDefault;
    BackgroundColor = clNone;
    SquareType = type;
    TypeChanged = true;
}

void TPropSquare::Draw(int cellSize, int baseline, QPainter &canvas)
{
    // Only a clue prototype is drawn here, as a filled cell with the word SAMPLE; every other type
    // uses the ordinary square drawing.
    if (SquareType != sqClue) {
        TSquare::Draw(cellSize, baseline, canvas);
        return;
    }
    const TGrid &grid = *Grid;
    TColor background = BackgroundColor;
    // A Default colour falls back to the grid's clue colour, and so does any colour in the
    // solution view unless the square keeps its format there; None then shows the window colour.
    if (background == clDefault || (grid.SolutionView && !FormatInSolution))
        background = grid.ClueSquareColor;
    if (background == clNone)
        background = gridHost().WindowColor();
    fillRect(canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, background);
    if (grid.SolutionView || (grid.PuzzleView && BlankInPuzzle))
        return;
    const TColor text = TextColor == clDefault ? grid.GridFontColor : TextColor;
    const int height = Rect.Bottom - Rect.Top;
    canvas.save();
    QFont font = canvas.font();
    font.setPixelSize(fontPixels(height / 5));
    canvas.setFont(font);
    canvas.setPen(toQColor(text));
    // The font comes from a fifth of the cell height and the baseline sits a tenth of it above the
    // middle: a 50-pixel cell passes 10 to fontPixels and puts the baseline at Top + 20, centred
    // across by the measured width.
    const int baseLine = Rect.Top + height / 2 - height / 10;
    const QString sample = QStringLiteral("SAMPLE");
    const int width = canvas.fontMetrics().horizontalAdvance(sample);
    canvas.drawText((Rect.Left + Rect.Right - width) / 2, baseLine, sample);
    canvas.restore();
}

void MarkMixedProperties(const TPropSquare &p, const TSquare &s, TMixedProperties &mixed)
{
    // Colours are compared only between squares of the same type, since a block's foreground is
    // its block colour and any other type's is its text colour. Flags are only ever set here, so
    // calling this once per selected square accumulates the mixed state.
    if (s.SquareType == p.SquareType) {
        mixed.Background |= s.BackgroundColor != p.BackgroundColor;
        mixed.Foreground
            |= p.SquareType == sqBlock ? s.BlockColor != p.BlockColor : s.TextColor != p.TextColor;
    } else {
        mixed.Type = true;
    }
    // The letter-only attributes are compared only when the prototype is a letter square.
    if (p.SquareType == sqLetter) {
        mixed.Italic |= s.Italic != p.Italic;
        mixed.Bold |= s.Bold != p.Bold;
        mixed.Visible |= s.LetterVisible() != p.LetterVisible();
        mixed.NoNumber |= s.NoNumber != p.NoNumber;
    }
    mixed.Blank |= s.BlankInPuzzle != p.BlankInPuzzle;
    mixed.Format |= s.FormatInSolution != p.FormatInSolution;
}

void ApplyChangedProperties(const TPropSquare &p, TSquare &t, const TPropColors &colors)
{
    if (p.TypeChanged) {
        // A square that becomes a letter square starts empty instead of keeping the content of its
        // old type.
        if (t.SquareType != sqLetter && p.SquareType == sqLetter)
            t.Letter = EmptyLetter;
        t.SquareType = p.SquareType;
    }
    // A block prototype never passes on a background colour.
    if (p.SquareType != sqBlock && colors.Background)
        t.SetBackgroundColor(p.BackgroundColor);
    // The foreground box shows a block colour for a block and a text colour
    // otherwise; it goes only to squares on which it means the same.
    const bool sameMeaning
        = t.SquareType == p.SquareType || (t.SquareType == sqClue && p.SquareType != sqBlock);
    // A clue target with a letter prototype gets the text colour, but a letter target with a block
    // prototype gets no foreground. Without a colour choice, a type change still brings the
    // prototype's colour for the new type.
    if (colors.Foreground && sameMeaning) {
        if (t.SquareType == sqLetter || t.SquareType == sqClue)
            t.SetTextColor(p.TextColor);
        else
            t.SetBlockColor(p.BlockColor);
    } else if (p.TypeChanged) {
        if (p.SquareType == sqBlock)
            t.SetBlockColor(p.BlockColor);
        else
            t.SetBackgroundColor(p.BackgroundColor);
    }
    if (p.SquareType == sqLetter) {
        if (p.ItalicChanged)
            t.SetItalic(p.Italic);
        if (p.BoldChanged)
            t.SetBold(p.Bold);
        if (p.VisibleChanged)
            t.SetLetterVisible(p.LetterVisible());
        if (p.NoNumberChanged)
            t.NoNumber = p.NoNumber;
    }
    if (p.BlankChanged)
        t.BlankInPuzzle = p.BlankInPuzzle;
    if (p.FormatChanged)
        t.FormatInSolution = p.FormatInSolution;
}

namespace {

// A clue prototype makes a clue square, any other a plain one; the
// square of that kind now at the position is returned.
TSquare &convertForType(TGrid &grid, TSquare &square, const TPropSquare &p)
{
    // Without a type change nothing is converted. Callers go on with the returned reference, which
    // is the square now at the position.
    if (!p.TypeChanged)
        return square;
    if (p.SquareType == sqClue && square.SquareType != sqClue)
        return *grid.ConvertKeepingBars(square, true);
    if (p.SquareType != sqClue && square.SquareType == sqClue)
        return *grid.ConvertKeepingBars(square, false);
    return square;
}

// The single square takes every attribute of the prototype.
void applyToCursorSquare(TGrid &grid, TSquare &cursor, const TPropSquare &p)
{
    TSquare &s = convertForType(grid, cursor, p);
    // Taken after any conversion but before the type is set, so it tells whether the square leaves
    // the void state.
    const bool wasVoid = s.SquareType == sqVoid;
    // The type first, so that the colours of the new type are taken.
    if (s.SquareType != sqClue && p.SquareType != sqClue)
        s.SquareType = p.SquareType;
    s.CopyAttributes(p);
    // A square leaving the void needs its rectangle set again, and one becoming void goes through
    // MakeVoid; anything else only reports the change. Word starts are recomputed around the
    // position either way.
    if (wasVoid && p.SquareType != sqVoid)
        grid.AdjustSquareRect(s);
    else if (s.SquareType == sqVoid)
        grid.MakeVoid(s);
    else
        grid.notifySquareChanged(s);
    grid.UpdateWordStarts(QPoint(s.Col, s.Row));
}

void applyToSelectedSquare(TGrid &grid, TSquare &selected, const TPropSquare &p,
                           const TPropColors &colors)
{
    grid.DeselectSquare(selected);
    TSquare &s = convertForType(grid, selected, p);
    const bool wasVoid = s.SquareType == sqVoid;
    ApplyChangedProperties(p, s, colors);
    // Unlike the cursor case, the void handling runs only when the type actually changed.
    if (p.TypeChanged && wasVoid && p.SquareType != sqVoid)
        grid.AdjustSquareRect(s);
    else if (p.TypeChanged && s.SquareType == sqVoid)
        grid.MakeVoid(s);
    else
        grid.notifySquareChanged(s);
    grid.UpdateWordStarts(QPoint(s.Col, s.Row));
}

} // namespace

void ApplySquareProperties(TGrid &grid, const TPropSquare &p, const TPropColors &colors)
{
    grid.Modified = true;
    // Positions are kept rather than squares and are looked up again on each use, because a
    // conversion can put a different square at a position.
    QList<QPoint> targets;
    for (const auto &square : grid.Squares) {
        if (square->Selected)
            targets << QPoint(square->Col, square->Row);
    }
    const bool selection = !targets.isEmpty();
    // With nothing selected, only the cursor square is edited, and it takes every attribute.
    if (!selection)
        targets << grid.CursorPos;

    // Every square whose type changes is recorded before anything changes,
    // the cursor square last: an Undo at the cursor takes back the whole
    // operation at once. The edits that follow record nothing of their own.
    THistList &history = *grid.History;
    history.SetEndOp(true);
    if (p.TypeChanged) {
        // The cursor position moves to the end and the others keep their order: targets (1,1),
        // (3,3), (2,2) with the cursor at (1,1) become (3,3), (2,2), (1,1).
        std::stable_partition(targets.begin(), targets.end(),
                              [&](QPoint pos) { return pos != grid.CursorPos; });
        for (const QPoint pos : std::as_const(targets)) {
            TSquare &square = *grid.SquareAt(pos);
            // Squares already of the new type are not recorded.
            if (square.SquareType != p.SquareType)
                grid.RecordState(square);
        }
    }
    history.SetEndOp(true);
    const bool recording = history.Recording;
    // Recording is restored afterwards to its earlier value, not forced on.
    history.Recording = false;
    for (const QPoint pos : std::as_const(targets)) {
        if (selection)
            applyToSelectedSquare(grid, *grid.SquareAt(pos), p, colors);
        else
            applyToCursorSquare(grid, *grid.SquareAt(pos), p);
    }
    history.Recording = recording;
}
