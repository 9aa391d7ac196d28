/*
 * Checks CountStatistics against counts made by hand on small grids built by gridFromRows. In
 * these rows a letter is a filled square, '.' an empty one, '#' a block, '_' a void and '*' a clue
 * square. The statistics cover words across and down, square kinds, incomplete, two-letter and
 * repeated words, interlocking squares, the letters used, whether they make a pangram, and how
 * many words have no written clue.
 */
#include "gridfixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/gridstatistics.h"

#include <gtest/gtest.h>

namespace {

// CAT#     Across CAT and TOP, down CAT and TOP: four words, each twice.
// A#O#     Interlocking: the four corners of the 3 x 3 block.
// TOP_
TEST(GridStatistics, FixtureAgainstHandCounts)
{
    auto grid = gridFromRows({ "CAT#", "A#O#", "TOP_" });
    grid->Alphabet = "ACOPT";
    const TGridStatistics s = CountStatistics(*grid);
    EXPECT_EQ(s.AcrossWords, 2);
    EXPECT_EQ(s.DownWords, 2);
    EXPECT_EQ(s.TotalWords(), 4);
    // The blocks are at (4,1), (2,2) and (4,2); the letters are 3 in CAT, 2 in the middle row and
    // 3 in TOP, making 8.
    EXPECT_EQ(s.Blocks, 3);
    EXPECT_EQ(s.Letters, 8);
    EXPECT_EQ(s.Voids, 1);
    EXPECT_EQ(s.ClueSquares, 0);
    EXPECT_EQ(s.Incomplete, 0);
    // No clue has been given, so each of the four words is unwritten.
    EXPECT_EQ(s.Unwritten, 4);
    EXPECT_EQ(s.TwoLetterWords, 0);
    // Only C, T, T and P lie in both an across and a down word; the two A's and two O's lie in one
    // word each.
    EXPECT_EQ(s.Interlocking, 4);
    EXPECT_EQ(s.NonInterlocking, 4);
    // CAT and TOP each appear across and down, and each second copy counts once.
    EXPECT_EQ(s.Repeats, 2);
    EXPECT_EQ(s.TotalLength, 12);
    // 4 words of 3 letters make 12, and 12 / 4 prints as "3.00".
    EXPECT_EQ(s.MeanLengthText(), "3.00");
    EXPECT_EQ(s.UsedLetters, "ACOPT");
    EXPECT_TRUE(s.Pangrammatic);
}

// C?T     Across C?T and AN, down ?AN and TN.
// *AN
// _N#
TEST(GridStatistics, IncompleteTwoLetterAndOtherSquares)
{
    auto grid = gridFromRows({ "C.T", "*AN", "_N#" });
    const TGridStatistics s = CountStatistics(*grid);
    EXPECT_EQ(s.AcrossWords, 2);
    EXPECT_EQ(s.DownWords, 2);
    // The empty square counts as a letter square: 3 + 2 + 1 = 6.
    EXPECT_EQ(s.Letters, 6);
    EXPECT_EQ(s.ClueSquares, 1);
    EXPECT_EQ(s.Voids, 1);
    EXPECT_EQ(s.Blocks, 1);
    // C?T and ?AN hold the empty square; the C of column 1 stands alone and makes no down word.
    EXPECT_EQ(s.Incomplete, 2);
    EXPECT_EQ(s.TwoLetterWords, 2);
    EXPECT_EQ(s.Repeats, 0);
    EXPECT_EQ(s.Interlocking, 4);
    EXPECT_EQ(s.NonInterlocking, 2);
    // The lengths 3 + 2 + 3 + 2 = 10 over 4 words give 2.50.
    EXPECT_EQ(s.MeanLengthText(), "2.50");
    EXPECT_EQ(s.UsedLetters, "ACNT");
}

TEST(GridStatistics, NoWordsShowAMeanOfZero)
{
    auto grid = gridFromRows({ "##", "#_" });
    const TGridStatistics s = CountStatistics(*grid);
    EXPECT_EQ(s.TotalWords(), 0);
    // With no words the mean is shown as zero, not computed as a division.
    EXPECT_EQ(s.MeanLengthText(), "0.00");
    EXPECT_EQ(s.Blocks, 3);
    EXPECT_EQ(s.Voids, 1);
}

TEST(GridStatistics, RepeatedWordsCountEachRejection)
{
    const struct
    {
        QStringList rows;
        int repeats;
    } cases[] = {
        { { "ON#NO", "#####" }, 0 },
        { { "ON#ON", "#####" }, 1 },
        { { "ON#ON", "#####", "ON#ON" }, 3 },
        { { "O.#O.", "#####" }, 0 }, // incomplete words are never repeats
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows.join('/').toStdString());
        EXPECT_EQ(CountStatistics(*gridFromRows(c.rows)).Repeats, c.repeats);
    }
}

TEST(GridStatistics, PangrammaticNeedsExactlyTheAlphabet)
{
    const struct
    {
        QByteArray alphabet;
        bool pangram;
    } cases[] = {
        { "ACOPT", true },
        { "TPOCA", true }, // order does not matter
        { "ACOPTX", false }, // X unused
        { "ACOP", false }, // T used but outside the alphabet
    };
    auto grid = gridFromRows({ "CAT#", "A#O#", "TOP_" });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alphabet.toStdString());
        grid->Alphabet = c.alphabet;
        EXPECT_EQ(CountStatistics(*grid).Pangrammatic, c.pangram);
    }
}

TEST(GridStatistics, UnwrittenClues)
{
    const struct
    {
        const char *name;
        bool clue;
        QByteArray text;
        bool link;
        int unwritten;
    } cases[] = {
        { "no clue", false, "", false, 1 },
        { "empty text", true, "", false, 1 },
        { "a later part of a linked clue", true, "", true, 0 },
        { "written", true, "Pet", false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // CAT is the only word, and its clue belongs to its first square.
        auto grid = gridFromRows({ "CAT", "###" });
        TSquare &first = *grid->SquareAt(1, 1);
        if (c.clue) {
            first.AcrossClue = std::make_unique<TClue>();
            first.AcrossClue->Text = c.text;
            // An empty clue that has a Link counts as written.
            if (c.link)
                first.AcrossClue->Link = std::make_unique<TLink>();
        }
        EXPECT_EQ(CountStatistics(*grid).Unwritten, c.unwritten);
    }
}

} // namespace

// In an arrow puzzle the clue of a word is the text of the clue square
// whose arrow leads to it: such a word's clue is written.
TEST(GridStatistics, WordsCluedInClueSquaresAreWritten)
{
    const struct
    {
        const char *name;
        QStringList rows; // one word, one clue square
        QPoint clueSquare;
        TArrowType arrow;
        QByteArrayList lines;
        int unwritten;
    } cases[] = {
        { "right", { "*AB", "###" }, { 1, 1 }, atRight, { "Clue" }, 0 },
        { "down", { "*#", "A#", "B#" }, { 1, 1 }, atDown, { "Clue" }, 0 },
        { "right, then down", { "*A", "#B" }, { 1, 1 }, atRightDown, { "Clue" }, 0 },
        { "down, then right", { "*#", "AB" }, { 1, 1 }, atDownRight, { "Clue" }, 0 },
        { "up, then right", { "AB", "*#" }, { 1, 2 }, atUpRight, { "Clue" }, 0 },
        { "left, then down", { "A*", "B#" }, { 2, 1 }, atLeftDown, { "Clue" }, 0 },
        { "no arrow", { "*AB", "###" }, { 1, 1 }, atNone, { "Clue" }, 1 },
        { "an arrow to another square", { "*AB", "###" }, { 1, 1 }, atDown, { "Clue" }, 1 },
        { "a clue square without text", { "*AB", "###" }, { 1, 1 }, atRight, { "" }, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = gridFromRows(c.rows);
        // Ensures the grid holds exactly one word before the clue square's arrows are changed.
        ASSERT_EQ(CountStatistics(*grid).TotalWords(), 1);
        auto &square = static_cast<TClueSquare &>(*grid->SquareAt(c.clueSquare));
        ASSERT_EQ(square.SquareType, sqClue);
        // ArrowSet holds one bit per arrow type, and atNone clears every bit.
        square.ArrowSet = c.arrow == atNone ? 0 : std::uint16_t(1u << c.arrow);
        square.AClueLines = c.lines;
        // The word counts as written only if an arrow from the square leads into it and the square
        // has clue text.
        EXPECT_EQ(CountStatistics(*grid).Unwritten, c.unwritten);
    }
}
