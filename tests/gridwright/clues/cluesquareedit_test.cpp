/*
 * Tests the arrow buttons of a clue square: each of the twelve buttons' side, tag, bit and word
 * direction, and which buttons ArrowButtonVisible offers. It also tests the word ArrowWord reads
 * along an arrow and the round trip between a stored bit set and a TArrowChoice holding at most
 * one button per side. ClueOffset, the five-line clue limit and the font size taken from the panel
 * height are checked too. makeGrid builds each grid from text and works out word starts itself.
 */
#include "gridwright/clues/cluesquareedit.h"
#include "gridwright/core/grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A grid from rows of text: '#' a block, '*' the clue square, '.' an empty
// letter square, any other character a letter. Word starts are worked out
// here, plainly, so the rules are tested against them.
std::unique_ptr<TGrid> makeGrid(const std::vector<const char *> &rows)
{
    // Every row is taken to be as long as the first.
    const int cols = int(strlen(rows[0]));
    auto grid = std::make_unique<TGrid>(cols, int(rows.size()), QString());
    for (int r = 1; r <= grid->Rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            TSquare *s = grid->SquareAt(c, r);
            const char ch = rows[r - 1][c - 1];
            s->SquareType = ch == '#' ? sqBlock : ch == '*' ? sqClue : sqLetter;
            s->Letter = ch == '.' || ch == '#' || ch == '*' ? EmptyLetter : ch;
        }
    }
    // Returns false off the grid, so the grid's edges end words just as blocks and clue squares
    // do.
    const auto letter = [&](int c, int r) {
        return grid->Contains(c, r) && grid->SquareAt(c, r)->SquareType == sqLetter;
    };
    for (int r = 1; r <= grid->Rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            TSquare *s = grid->SquareAt(c, r);
            // A square starts a word only when it is a letter, the square before it is not, and
            // the square after it is. A single letter between blocks therefore starts nothing. In
            // "*AT" the A at (2,1) starts an across word.
            s->SetStartsAcross(letter(c, r) && !letter(c - 1, r) && letter(c + 1, r));
            s->SetStartsDown(letter(c, r) && !letter(c, r - 1) && letter(c, r + 1));
        }
    }
    return grid;
}

TEST(ArrowButtons, SideTagBitAndWordDirection)
{
    struct Row
    {
        TArrowButton button;
        TSquareSide side;
        int tag;
        std::uint16_t bit;
        bool across;
    };
    // Each side has three buttons with tags 3, 2 and 1 and one bit each, from 0x0002 up to 0x1000.
    // The tag-2 button of each side runs straight out from that side. Its word is down for the top
    // and bottom sides and across for left and right, and the bent buttons take the other
    // direction.
    const Row table[] = {
        { abUpLeft, sdTop, 3, 0x0002, true },       { abUpClue, sdTop, 2, 0x0004, false },
        { abUpRight, sdTop, 1, 0x0008, true },      { abRightUp, sdRight, 3, 0x0010, false },
        { abRightClue, sdRight, 2, 0x0020, true },  { abRightDown, sdRight, 1, 0x0040, false },
        { abDownLeft, sdBottom, 3, 0x0080, true },  { abDownClue, sdBottom, 2, 0x0100, false },
        { abDownRight, sdBottom, 1, 0x0200, true }, { abLeftUp, sdLeft, 3, 0x0400, false },
        { abLeftClue, sdLeft, 2, 0x0800, true },    { abLeftDown, sdLeft, 1, 0x1000, false },
    };
    std::uint16_t all = 0;
    for (const Row &row : table) {
        const TArrowButtonInfo &info = ArrowButtonInfo(row.button);
        EXPECT_EQ(info.Side, row.side) << int(row.button);
        EXPECT_EQ(info.Tag, row.tag) << int(row.button);
        EXPECT_EQ(info.Bit(), row.bit) << int(row.button);
        EXPECT_EQ(info.Across, row.across) << int(row.button);
        all |= row.bit;
    }
    // The OR of all twelve bits must equal ArrowButtonBits exactly.
    EXPECT_EQ(all, ArrowButtonBits);
}

// ORs together the bit of every button offered at pos, so the result compares with stored ArrowSet
// bits.
std::uint16_t visibleButtons(const TGrid &grid, QPoint pos)
{
    std::uint16_t visible = 0;
    for (int b = 0; b < ArrowButtonCount; ++b) {
        if (ArrowButtonVisible(grid, pos, TArrowButton(b)))
            visible |= ArrowButtonInfo(TArrowButton(b)).Bit();
    }
    return visible;
}

struct VisibilityCase
{
    const char *name;
    std::vector<const char *> rows;
    QPoint clue;
    std::uint16_t expected; // ArrowSet bits of the offered buttons
};

class ArrowVisibilityTest : public ::testing::TestWithParam<VisibilityCase>
{
};

TEST_P(ArrowVisibilityTest, OfferedWhereTheWordExists)
{
    const VisibilityCase &c = GetParam();
    const auto grid = makeGrid(c.rows);
    EXPECT_EQ(visibleButtons(*grid, c.clue), c.expected) << c.name;
}

// Corner worked: from (1,1) in "*AB/DEF/GHI" the offered buttons are Right Clue (0x0020, AB
// across), Right Down (0x0040, AEH down), Down Clue (0x0100, DG down) and Down Right (0x0200, DEF
// across).
INSTANTIATE_TEST_SUITE_P(
    Grids, ArrowVisibilityTest,
    ::testing::Values(
        // Only an across word to the right.
        VisibilityCase { "only_right", { "*AT", "###", "###" }, { 1, 1 }, 0x0020 },
        // The four straight arrows in the middle of an open grid.
        VisibilityCase { "middle",
                         { "ABCDE", "FGHIJ", "KL*MN", "OPQRS", "TUVWX" },
                         { 3, 3 },
                         0x0004 | 0x0020 | 0x0100 | 0x0800 },
        // In the corner the words of the row and column next to it.
        VisibilityCase {
            "corner", { "*AB", "DEF", "GHI" }, { 1, 1 }, 0x0020 | 0x0040 | 0x0100 | 0x0200 },
        // Arrows that bend round a word's end.
        VisibilityCase { "bending",
                         { "AB#D", "E*FG", "#HIJ", "KLMN" },
                         { 2, 2 },
                         0x0002 | 0x0020 | 0x0040 | 0x0100 | 0x0200 | 0x0400 },
        // The last column: Up Left is offered though a block is above.
        VisibilityCase { "last_column_block_above",
                         { "AB#", "DE*", "GHI" },
                         { 3, 2 },
                         0x0002 | 0x0080 | 0x0800 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArrowWord, TheWordPointedAtWithBlanksShown)
{
    const auto grid = makeGrid({ "*AB", "D.F", "GHI" });
    // An empty square reads as '?': Right Down follows column 2, A then blank then H, and Down
    // Right follows row 2.
    EXPECT_EQ(ArrowWord(*grid, { 1, 1 }, abRightClue), "AB");
    EXPECT_EQ(ArrowWord(*grid, { 1, 1 }, abRightDown), "A?H");
    EXPECT_EQ(ArrowWord(*grid, { 1, 1 }, abDownRight), "D?F");
    // Off the grid: no word.
    EXPECT_TRUE(ArrowWord(*grid, { 1, 1 }, abLeftClue).isEmpty());
}

TEST(ArrowWord, AnArrowIntoABlockHasNoWord)
{
    const auto grid = makeGrid({ "AB#", "DE*", "GHI" });
    // Up Left at (3,2) is offered even though (3,1) is a block, yet it gives no word.
    ASSERT_TRUE(ArrowButtonVisible(*grid, { 3, 2 }, abUpLeft));
    EXPECT_TRUE(ArrowWord(*grid, { 3, 2 }, abUpLeft).isEmpty());
}

TEST(ArrowChoice, TheOnlyOfferedArrowIsChosen)
{
    const auto grid = makeGrid({ "*AT", "###", "###" });
    const TArrowChoice choice = ArrowChoiceFromSet(*grid, { 1, 1 }, 0);
    // Right Clue is the only button offered, so it fills the right-side slot even with nothing
    // stored, and writing it back gives its bit 0x0020.
    EXPECT_EQ(choice, (TArrowChoice { -1, abRightClue, -1, -1 }));
    EXPECT_EQ(ArrowSetFromChoice(choice, 0), 0x0020);
}

TEST(ArrowChoice, HiddenAndForeignBitsSurviveAnEdit)
{
    const auto grid = makeGrid({ "*AT", "###", "###" });
    // Down Right is not offered here; bit 15 is no button's.
    const std::uint16_t stored = 0x8000 | 0x0200 | 0x0001;
    TArrowChoice choice = ArrowChoiceFromSet(*grid, { 1, 1 }, stored);
    EXPECT_EQ(choice[sdBottom], abDownRight);
    // The user takes the right arrow away again.
    choice[sdRight] = -1;
    // Clearing the right side writes back exactly what was stored, so bits for buttons not offered
    // and bits for no button at all are passed through.
    EXPECT_EQ(ArrowSetFromChoice(choice, stored), stored);
}

TEST(ArrowChoice, OneArrowPerSideTheOneOkWouldWrite)
{
    const auto grid = makeGrid({ "ABCDE", "FGHIJ", "KL*MN", "OPQRS", "TUVWX" });
    struct Case
    {
        std::uint16_t stored;
        std::uint16_t written;
    };
    // Each pair sets two buttons on one side and keeps only the one shown as written. All twelve
    // bits (0x1FFE) leave Up Right, Right Up, Down Left and Left Up.
    for (const Case c : { Case { 0x0002 | 0x0008, 0x0008 }, Case { 0x0002 | 0x0004, 0x0004 },
                          Case { 0x0010 | 0x0040, 0x0010 }, Case { 0x0080 | 0x0200, 0x0080 },
                          Case { 0x0400 | 0x1000, 0x0400 }, Case { 0x0800 | 0x1000, 0x0800 },
                          Case { 0x1FFE, 0x0008 | 0x0010 | 0x0080 | 0x0400 } }) {
        const TArrowChoice choice = ArrowChoiceFromSet(*grid, { 3, 3 }, c.stored);
        EXPECT_EQ(ArrowSetFromChoice(choice, c.stored), c.written) << std::hex << c.stored;
    }
}

TEST(ArrowChoice, AButtonOfAnotherSideIsIgnored)
{
    // A button put in a slot that is not its own side writes no bit.
    TArrowChoice choice { abRightClue, -1, -1, -1 };
    EXPECT_EQ(ArrowSetFromChoice(choice, 0), 0);
}

TEST(ClueOffset, RaisedLoweredOrNeither)
{
    EXPECT_EQ(ClueOffset(false, false), 0);
    EXPECT_EQ(ClueOffset(true, false), -1);
    EXPECT_EQ(ClueOffset(false, true), 1);
    // Raised wins when both flags are set.
    EXPECT_EQ(ClueOffset(true, true), -1);
}

// LimitClueLines keeps the first five lines. ClueLineAllowed refuses another line once five are
// present, including when the fifth line is empty after a trailing newline.
TEST(ClueLines, AtMostFive)
{
    EXPECT_EQ(LimitClueLines(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8")),
              QStringLiteral("1\n2\n3\n4\n5"));
    EXPECT_EQ(LimitClueLines(QStringLiteral("1\n2\n3\n4\n5")), QStringLiteral("1\n2\n3\n4\n5"));
    EXPECT_EQ(LimitClueLines(QStringLiteral("one line")), QStringLiteral("one line"));
    EXPECT_TRUE(ClueLineAllowed(QStringLiteral("1\n2\n3\n4")));
    EXPECT_FALSE(ClueLineAllowed(QStringLiteral("1\n2\n3\n4\n5")));
    EXPECT_FALSE(ClueLineAllowed(QStringLiteral("1\n2\n3\n4\n")));
}

TEST(ClueSquareFontSize, FollowsThePanelHeight)
{
    struct Case
    {
        int height;
        int points;
    };
    // The cases agree with the height divided by 8 and rounded down: 151 gives 18, 152 gives 19
    // and 7 gives 0.
    for (const Case c :
         { Case { 145, 18 }, Case { 144, 18 }, Case { 151, 18 }, Case { 152, 19 }, Case { 7, 0 } })
        EXPECT_EQ(ClueSquareFontSize(c.height), c.points) << c.height;
}

} // namespace
