/*
 * Tests how grid properties turn from text and values into grid state and back. ParseSquareSize
 * reads "NN.NN mm" text into hundredths of a millimetre and SquareSizeText writes the same form.
 * PuzzleCellSize turns a screen resolution, a square size and a zoom into a whole number of
 * pixels. CurrentGridProperties takes a TGridProperties snapshot of a grid, and
 * ApplyGridProperties writes one back, throwing platform::Error on any bad value and then leaving
 * the grid untouched.
 */
#include "gridfixture.h"

#include "gridwright/core/gridproperties.h"
#include "gridwright/core/puzzlefile.h"

#include "platform/error.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(GridProperties, SquareSizeText)
{
    const struct
    {
        QString text;
        // An empty optional means the text is refused.
        std::optional<std::int32_t> size;
    } cases[] = {
        { "07.00 mm", 700 },
        { " 7.00 mm", 700 }, // a blank is a 0
        { "07. 5 mm", 705 },
        { "99.99 mm", 9999 },
        { "00.00 mm", 0 },
        { "  .   mm", 0 },
        { "7.00", 700 },
        { "", std::nullopt },
        { "7a.00 mm", std::nullopt },
        { "-7.00 mm", std::nullopt },
        { "123.45 mm", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParseSquareSize(c.text), c.size);
    }
    // Every size in range survives a write and a read unchanged.
    for (const std::int32_t size : { 0, 1, 700, 1234, 9999 })
        EXPECT_EQ(ParseSquareSize(SquareSizeText(size)), size);
    EXPECT_EQ(SquareSizeText(700), "07.00 mm");
}

TEST(GridProperties, CellSizeOfTheScreen)
{
    // 96 * 700 * 100 div 254000.
    EXPECT_EQ(PuzzleCellSize(96, 700, 100, 15, 15), 26);
    // No overflow of 32 bits at a high resolution and the largest values.
    EXPECT_EQ(PuzzleCellSize(384, 9999, 999, 3, 3), 384LL * 9999 * 999 / 254000);
    // 96 * 1 * 5 / 254000 would be 0, but the result comes out as 1.
    EXPECT_EQ(PuzzleCellSize(96, 1, 5, 15, 15), 1);
}

// Every refused value leaves every property of the grid as it was.
TEST(GridProperties, EachRefusedValueChangesNothing)
{
    const struct
    {
        const char *name;
        std::function<void(TGridProperties &)> spoil;
    } cases[] = {
        { "puzzle size 00.00", [](TGridProperties &p) { p.PuzzleSizeText = "00.00 mm"; } },
        { "solution size not a number", [](TGridProperties &p) { p.SolutionSizeText = "x"; } },
        { "zoom below 5", [](TGridProperties &p) { p.Zoom = 4; } },
        { "zoom above 999", [](TGridProperties &p) { p.Zoom = 1000; } },
        { "letters 96", [](TGridProperties &p) { p.LetterSize = 96; } },
        { "lines 0", [](TGridProperties &p) { p.LineWidth = 0; } },
        { "bars 31", [](TGridProperties &p) { p.BarWidth = 31; } },
        { "corner text 9", [](TGridProperties &p) { p.NumberSize = 9; } },
        { "neither bars nor blocks",
          [](TGridProperties &p) {
              p.AllowBars = false;
              p.AllowBlocks = false;
          } },
        { "Roman numerals for 20 columns", [](TGridProperties &p) { p.ColLabelStyle = lsRoman; } },
        { "unknown numbering", [](TGridProperties &p) { p.Numbering = TNumbering(7); } },
    };
    // Modified is cleared first, so any change a refused apply makes would show after each case.
    auto grid = std::make_unique<TGrid>(20, 12, QString());
    grid->Modified = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGridProperties values = CurrentGridProperties(*grid);
        // Values that would change the grid, spoilt by one bad one.
        values.ThickBorder = true;
        values.LineColor = 0x123456;
        values.PuzzleSizeText = "05.00 mm";
        c.spoil(values);
        EXPECT_THROW(ApplyGridProperties(*grid, values), platform::Error);
        const TGridProperties after = CurrentGridProperties(*grid);
        // These are the values of a freshly made grid, checked again after every refusal.
        EXPECT_EQ(after.ThickBorder, false);
        EXPECT_EQ(after.Zoom, 100);
        EXPECT_EQ(after.LineColor, TColor(0));
        EXPECT_EQ(after.Numbering, nmNormal);
        EXPECT_EQ(after.PuzzleSizeText, "07.00 mm");
        EXPECT_FALSE(grid->Modified);
    }
}

TEST(GridProperties, ApplySetsEveryValue)
{
    auto grid = std::make_unique<TGrid>(12, 12, QString());
    TGridProperties v = CurrentGridProperties(*grid);
    v.BlockColor = 0x0000FF;
    v.ClueSquareColor = 0x00FF00;
    v.LineColor = 0x808080;
    v.ThickBorder = true;
    v.LetterSize = 60;
    v.LineWidth = 2;
    v.BarWidth = 25;
    v.NumberSize = 30;
    v.Numbering = nmByLetter;
    v.PuzzleSizeText = "05.50 mm";
    // The blank digit reads as 0, so this gives 405.
    v.SolutionSizeText = "04. 5 mm";
    v.Zoom = 150;
    v.ClueBlock = true;
    v.AllowBlocks = true;
    v.AllowBars = false;
    v.SideLabels = true;
    v.ColLabelStyle = lsRoman;
    v.RowLabelStyle = lsAlphabet;
    ApplyGridProperties(*grid, v);

    // A successful apply marks the grid as modified.
    EXPECT_TRUE(grid->Modified);
    EXPECT_EQ(grid->PuzzleSquareSize, 550);
    EXPECT_EQ(grid->SolutionSquareSize, 405);
    EXPECT_EQ(grid->Zoom, 150);
    // AllowBars and AllowBlocks are stored inverted, as NoBars and NoBlocks.
    EXPECT_TRUE(grid->NoBars);
    EXPECT_FALSE(grid->NoBlocks);
    // ClueBlock chooses clue blocks as the default block type, and MakeClueSquare then becomes the
    // primary action.
    EXPECT_EQ(grid->DefaultBlockType, btClueBlock);
    EXPECT_EQ(grid->PrimaryAction, &TGrid::MakeClueSquare);
    EXPECT_EQ(grid->ClueSquareColor, TColor(0x00FF00));
    EXPECT_TRUE(grid->ClueSquareColored);
    const TGridProperties back = CurrentGridProperties(*grid);
    EXPECT_EQ(back.BlockColor, v.BlockColor);
    EXPECT_EQ(back.LineColor, v.LineColor);
    EXPECT_EQ(back.LetterSize, 60);
    EXPECT_EQ(back.LineWidth, 2);
    EXPECT_EQ(back.BarWidth, 25);
    EXPECT_EQ(back.NumberSize, 30);
    EXPECT_EQ(back.Numbering, nmByLetter);
    EXPECT_TRUE(back.ThickBorder);
    EXPECT_TRUE(back.SideLabels);
    EXPECT_EQ(back.ColLabelStyle, lsRoman);
    EXPECT_EQ(back.RowLabelStyle, lsAlphabet);

    // No colour chosen keeps the grid's; "None" takes the clue squares'
    // colour away.
    v.BlockColor.reset();
    v.ClueSquareColor = clNone;
    ApplyGridProperties(*grid, v);
    EXPECT_EQ(grid->BlockColor, TColor(0x0000FF));
    EXPECT_FALSE(grid->ClueSquareColored);
}

} // namespace
