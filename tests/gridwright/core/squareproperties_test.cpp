// The square properties applied to the grid: the prototype onto the cursor
// square or its changed properties onto a selection, the colour rule, and
// a change of type taken back by one Undo.

#include "gridfixture.h"

#include "gridwright/core/gridhost.h"
#include "gridwright/core/history.h"
#include "gridwright/core/squareproperties.h"

#include <gtest/gtest.h>

namespace {

// Three distinct colour values, so the ColourRule cases can tell which source each target colour
// came from.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;

// Walks every square by 1-based column and row and compares its stored WordStarts with what the
// fixture computes. The column and row are streamed into each failure message.
void expectWordStarts(const TGrid &grid)
{
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c)
            EXPECT_EQ(grid.SquareAt(c, r)->WordStarts, expectedWordStarts(grid, c, r))
                << c << "," << r;
    }
}

// A grid whose history starts empty, as after opening a puzzle.
std::unique_ptr<TGrid> puzzle(const QStringList &rows)
{
    // Clearing the history here makes the Undo checks count only the operation under test. The
    // first test depends on this when it expects an empty history after one Undo.
    auto grid = gridFromRows(rows);
    grid->History->Entries.clear();
    return grid;
}

void select(TGrid &grid, const QList<QPoint> &cells)
{
    // Selecting is switched on before any square is marked, so the apply step works on the
    // selection instead of the cursor square alone.
    grid.Selecting = true;
    for (const QPoint p : cells)
        grid.SquareAt(p)->SetSelected(true);
}

TEST(SquareProperties, ALetterMadeABlockIsUndoneInOneStep)
{
    auto grid = puzzle({ "CAT", "ORE", "BED" });
    // Cleared first, so the check below shows that applying the properties is what sets Modified.
    grid->Modified = false;
    grid->CursorPos = QPoint(2, 2);
    // The prototype is loaded from the cursor square (2,2), the letter R, and is then switched to
    // a block.
    TPropSquare p(*grid);
    p.LoadSquare(*grid->CursorSquare());
    p.SetType(sqBlock);
    ApplySquareProperties(*grid, p, {});
    EXPECT_EQ(rowsOf(*grid), (QStringList { "CAT", "O#E", "BED" }));
    EXPECT_TRUE(grid->Modified);
    expectWordStarts(*grid);

    // A single Undo restores the letter, and the history is left empty, so the type change was
    // recorded as exactly one entry.
    grid->Undo();
    EXPECT_EQ(rowsOf(*grid), (QStringList { "CAT", "ORE", "BED" }));
    expectWordStarts(*grid);
    EXPECT_TRUE(grid->History->Entries.empty());
}

TEST(SquareProperties, ASelectionChangesTypeAsOneOperation)
{
    auto grid = puzzle({ "CAT", "ORE", "BED" });
    // An earlier edit stays its own operation.
    grid->SetSquareContent('X', *grid->SquareAt(3, 3));
    grid->CursorPos = QPoint(2, 2);
    // Four squares: the whole middle row plus (2,1). All four become voids ('_') below, while
    // (3,3) keeps the earlier X.
    select(*grid, { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 2, 1 } });
    TPropSquare p(*grid);
    p.LoadSquare(*grid->CursorSquare());
    p.SetType(sqVoid);
    ApplySquareProperties(*grid, p, {});
    EXPECT_EQ(rowsOf(*grid), (QStringList { "C_T", "___", "BEX" }));
    // Applying the properties also clears the selection.
    for (const auto &s : grid->Squares)
        EXPECT_FALSE(s->Selected);
    expectWordStarts(*grid);

    // One Undo restores all four squares but not the X, so the selection change is grouped as one
    // operation, separate from the earlier edit.
    grid->Undo();
    EXPECT_EQ(rowsOf(*grid), (QStringList { "CAT", "ORE", "BEX" }));
    expectWordStarts(*grid);
    grid->CursorPos = QPoint(3, 3);
    // This second Undo takes back the earlier X edit.
    grid->Undo();
    EXPECT_EQ(rowsOf(*grid), (QStringList { "CAT", "ORE", "BED" }));
}

TEST(SquareProperties, ClueSquaresComeAndGoKeepingTheirBars)
{
    auto grid = puzzle({ "CAT", "ORE", "BED" });
    TSquare &middle = *grid->SquareAt(2, 2);
    // The bar is set before the type change, to show that it survives when the square is replaced
    // by a clue square and replaced again when it goes back to a letter.
    grid->ToggleLeftBar(middle);
    grid->CursorPos = QPoint(2, 2);
    TPropSquare p(*grid);
    p.LoadSquare(*grid->CursorSquare());
    p.SetType(sqClue);
    ApplySquareProperties(*grid, p, {});
    const TSquare *clue = grid->SquareAt(2, 2);
    // ASSERT stops the test here, because the next line reads the square as a clue square.
    ASSERT_NE(dynamic_cast<const TClueSquare *>(clue), nullptr);
    EXPECT_TRUE(clue->LeftBar);
    expectWordStarts(*grid);

    // The square at (2,2) is now a different object, so it is reloaded and the prototype reports
    // sqClue.
    p.LoadSquare(*grid->CursorSquare());
    EXPECT_EQ(p.SquareType, sqClue);
    p.SetType(sqLetter);
    ApplySquareProperties(*grid, p, {});
    EXPECT_EQ(dynamic_cast<const TClueSquare *>(grid->SquareAt(2, 2)), nullptr);
    EXPECT_EQ(grid->SquareAt(2, 2)->SquareType, sqLetter);
    EXPECT_TRUE(grid->SquareAt(2, 2)->LeftBar);

    // Two Undos step back through the two type changes: first to the clue square, then to the
    // original letter.
    grid->Undo();
    EXPECT_NE(dynamic_cast<const TClueSquare *>(grid->SquareAt(2, 2)), nullptr);
    grid->Undo();
    EXPECT_EQ(rowsOf(*grid), (QStringList { "CAT", "ORE", "BED" }));
}

TEST(SquareProperties, MixedTypesChangeNoTypeAndOnlyChangedStyles)
{
    // Row one holds a letter, a block and a letter. Only (3,1) is bold and italic, so the three
    // squares differ in type, bold and italic.
    auto grid = puzzle({ "A#B", "...", "..." });
    grid->SquareAt(3, 1)->SetBold(true);
    grid->SquareAt(3, 1)->SetItalic(true);
    grid->CursorPos = QPoint(1, 1);
    select(*grid, { { 1, 1 }, { 2, 1 }, { 3, 1 } });
    TPropSquare p(*grid);
    p.LoadSquare(*grid->CursorSquare());
    // Each selected square is compared with the prototype loaded from (1,1). Fields that differ
    // are flagged, while Blank, on which all three agree, stays unflagged.
    TMixedProperties mixed;
    for (const QPoint pos : { QPoint(1, 1), QPoint(2, 1), QPoint(3, 1) })
        MarkMixedProperties(p, *grid->SquareAt(pos), mixed);
    EXPECT_TRUE(mixed.Type);
    EXPECT_TRUE(mixed.Bold);
    EXPECT_TRUE(mixed.Italic);
    EXPECT_FALSE(mixed.Blank);

    // Bold pressed; nothing else touched.
    p.SetBold(true);
    // Only flagged changes reach the selection: (1,1) gains bold but not italic, (3,1) keeps its
    // italic, and the block stays a block because Type was not changed.
    p.BoldChanged = true;
    ApplySquareProperties(*grid, p, { false, false });
    EXPECT_EQ(rowsOf(*grid).first(), QStringLiteral("A#B"));
    EXPECT_TRUE(grid->SquareAt(1, 1)->Bold);
    EXPECT_FALSE(grid->SquareAt(1, 1)->Italic);
    EXPECT_TRUE(grid->SquareAt(3, 1)->Bold);
    EXPECT_TRUE(grid->SquareAt(3, 1)->Italic);
    // A change of style alone leaves the history empty.
    EXPECT_TRUE(grid->History->Entries.empty());
}

// The colours one square takes from the prototype, by the prototype's and
// the square's types and the boxes the user left with an entry chosen.
TEST(SquareProperties, ColourRule)
{
    struct Case
    {
        const char *label;
        TSquareType protoType;
        bool typeChanged;
        TSquareType targetType;
        // The first flag lets the background through and the second the text colour, as the rows
        // with only one flag set show.
        TPropColors chosen;
        // Expected colours of the target afterwards.
        TColor background;
        TColor text;
        TColor block;
    };
    // Prototype colours: background Yellow, text Red, block Blue (after a
    // type change: the new type's defaults). Targets start with background
    // none, text and block colours Default.
    const Case cases[] = {
        { "text colour to a letter",
          sqLetter,
          false,
          sqLetter,
          { true, true },
          Yellow,
          Red,
          clDefault },
        { "text colour to a clue square",
          sqLetter,
          false,
          sqClue,
          { false, true },
          clNone,
          Red,
          clDefault },
        { "background to a clue square",
          sqLetter,
          false,
          sqClue,
          { true, false },
          Yellow,
          clDefault,
          clDefault },
        { "block colour to a block",
          sqBlock,
          false,
          sqBlock,
          { true, true },
          clNone,
          clDefault,
          Blue },
        { "block colour never to a clue square",
          sqBlock,
          false,
          sqClue,
          { true, true },
          clNone,
          clDefault,
          clDefault },
        { "letter colours never to a block",
          sqLetter,
          false,
          sqBlock,
          { true, true },
          clNone,
          clDefault,
          clDefault },
        { "mixed colours stay",
          sqLetter,
          false,
          sqLetter,
          { false, false },
          clNone,
          clDefault,
          clDefault },
        // Targets of a type change start coloured: background Red, text
        // Blue, block Yellow.
        { "made a block: its default colour",
          sqBlock,
          true,
          sqLetter,
          { true, true },
          Red,
          Blue,
          clDefault },
        { "made a letter, colours mixed: background reset",
          sqLetter,
          true,
          sqBlock,
          { false, false },
          clNone,
          Blue,
          Yellow },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // One-square grid of the target's type: '#' for a block, '*' for a clue square, 'A' for a
        // letter.
        auto grid = gridFromRows({ c.targetType == sqBlock      ? "#"
                                       : c.targetType == sqClue ? "*"
                                                                : "A" });
        TSquare &target = *grid->SquareAt(1, 1);
        // Targets of a type change start with colours of their own, so the expected values show
        // which colours were replaced by defaults and which were kept.
        if (c.typeChanged) {
            target.BackgroundColor = Red;
            target.TextColor = Blue;
            target.BlockColor = Yellow;
        }
        TPropSquare p(*grid);
        p.SquareType = c.protoType;
        p.BackgroundColor = Yellow;
        p.TextColor = Red;
        p.BlockColor = Blue;
        // SetType marks the type as changed, so ApplyChangedProperties converts the target as
        // well; the other cases keep the target's own type.
        if (c.typeChanged)
            p.SetType(c.protoType);
        ApplyChangedProperties(p, target, c.chosen);
        EXPECT_EQ(target.SquareType, c.typeChanged ? c.protoType : c.targetType);
        EXPECT_EQ(target.BackgroundColor, c.background);
        EXPECT_EQ(target.TextColor, c.text);
        EXPECT_EQ(target.BlockColor, c.block);
    }
}

TEST(SquareProperties, OneSquareTakesTheColoursOfItsNewType)
{
    auto grid = gridFromRows({ "#.", ".." });
    grid->CursorPos = QPoint(1, 1);
    TPropSquare p(*grid);
    p.LoadSquare(*grid->CursorSquare());
    // The block becomes a letter that takes the chosen text and background colours and is flagged
    // with sfOwnFormat.
    p.SetType(sqLetter);
    p.SetTextColor(Red);
    p.SetBackgroundColor(Yellow);
    ApplySquareProperties(*grid, p, {});
    const TSquare &s = *grid->SquareAt(1, 1);
    EXPECT_EQ(s.SquareType, sqLetter);
    EXPECT_EQ(s.TextColor, Red);
    EXPECT_EQ(s.BackgroundColor, Yellow);
    EXPECT_TRUE(s.Flags & sfOwnFormat);
    expectWordStarts(*grid);
}

TEST(SquareProperties, ARightClickOnASquareWithoutALetterAsksForTheDialog)
{
    struct Host : TGridHost
    {
        QList<QPoint> asked;
        void EditSquareProperties(TGrid &grid) override { asked << grid.CursorPos; }
    } host;
    // setGridHost returns the host it replaces, which is put back before the checks so later tests
    // use the usual host.
    TGridHost *previous = setGridHost(&host);
    auto grid = gridFromRows({ "A#", "*_" });
    // With 20-pixel cells, (col-1)*20+5 lands 5 pixels inside each cell; for example, cell (2,1)
    // is clicked at (25,5).
    grid->SetCellSize(20);
    const QPoint cells[] = { { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } };
    // Only the letter square (1,1) is missing from the expected list. The block, the clue square
    // and the void each ask for the dialog.
    for (const QPoint cell : cells)
        grid->MouseDown(Qt::RightButton, {}, (cell.x() - 1) * 20 + 5, (cell.y() - 1) * 20 + 5);
    // The left button and the other views ask for nothing.
    grid->MouseDown(Qt::LeftButton, {}, 25, 5);
    grid->SetView(vmPuzzle);
    grid->MouseDown(Qt::RightButton, {}, 25, 5);
    setGridHost(previous);
    // The dialog is asked for with the cursor already on the clicked square, so the recorded
    // positions are the clicked cells.
    EXPECT_EQ(host.asked, (QList<QPoint> { { 2, 1 }, { 1, 2 }, { 2, 2 } }));
}

} // namespace
