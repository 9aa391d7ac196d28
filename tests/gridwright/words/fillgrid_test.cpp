/*
 * Checks FillGrid's two constructions. One reads text grids: lower case comes back upper, CRLF and
 * a trailing blank line are accepted, and ragged rows, unknown characters or empty text fail with
 * an error. The other copies a TGrid's squares, bars, cursor, direction and alphabet.
 */
#include "filltestutil.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/square.h"

#include <gtest/gtest.h>

namespace {

TEST(FillGrid, ReadsTextGrids)
{
    // Each case gives the text, whether it parses, and the text it gives back when it does.
    struct Case
    {
        const char *text;
        bool ok;
        const char *back;
    } cases[] = {
        { "..#\nAb.\n", true, "..#\nAB.\n" },
        { "..#\r\n#..\r\n\r\n", true, "..#\n#..\n" },
        { "...\n..\n", false, "" },
        { "..*\n", false, "" },
        { "\n", false, "" },
    };
    for (const Case &c : cases) {
        FillGrid g;
        std::string error;
        EXPECT_EQ(FillGrid::fromText(c.text, g, &error), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(g.toText(), c.back);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(FillGrid, TakesSquaresBarsAndCursorFromTheGrid)
{
    TGrid grid(4, 2, "Untitled");
    grid.SquareAt(1, 1)->Letter = 'C';
    grid.SquareAt(3, 1)->LeftBar = true; // splits row 1 into two words
    grid.SquareAt(2, 2)->SquareType = sqBlock;
    grid.SquareAt(4, 2)->TopBar = true;
    grid.CursorPos = QPoint(3, 1);
    grid.Across = false;
    grid.Alphabet = "ABC";
    const FillGrid g = FillGrid::fromGrid(grid);
    // Only letters and blocks show in the text; the bars change where words end, not any square.
    EXPECT_EQ(g.toText(), "C...\n.#..\n");
    EXPECT_EQ(g.CursorCol, 3);
    EXPECT_EQ(g.CursorRow, 1);
    EXPECT_FALSE(g.Across);
    EXPECT_EQ(g.Alphabet, "ABC");

    struct Case
    {
        int col, row;
        bool across;
        std::string word;
        bool starts;
    } cases[] = {
        { 2, 1, true, "C\a", false }, { 1, 1, true, "C\a", true },  { 4, 1, true, "\a\a", false },
        { 3, 1, true, "\a\a", true }, { 4, 1, false, "\a", false }, { 3, 2, true, "\a\a", true },
        { 2, 2, true, "", false },
    };
    // An empty square reads as \a in a word. The bar at (3,1) ends row 1's first word at column 2,
    // the bar above (4,2) leaves column 4 a one-square word, and a block has no word.
    for (const Case &c : cases) {
        EXPECT_EQ(g.GetWord(c.col, c.row, c.across), c.word) << c.col << "," << c.row;
        EXPECT_EQ(g.StartsWord(c.col, c.row, c.across), c.starts) << c.col << "," << c.row;
    }
}

} // namespace
