// The entries of the clue review window: order, numbers, answers, which
// entries can be edited, linked clues listed once, and the clue an edited
// entry goes into.

#include "gridwright/core/gridfixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/output/reviewentries.h"

#include <gtest/gtest.h>

namespace {

struct Light
{
    // Column and row of a word's first square, counted from 1, and its direction.
    int col;
    int row;
    bool across;
};

TClue &setClue(TGrid &grid, Light at, const QByteArray &text, const QByteArray &format = {})
{
    // The square's clue flag is set as well, which the review reads alongside the clue.
    TClue &clue = setPlainClue(grid, at.col, at.row, at.across, text);
    clue.Format = format;
    grid.SquareAt(at.col, at.row)->Flags |= at.across ? sfAcrossClue : sfDownClue;
    return clue;
}

// Returns the word's existing clue unchanged, and creates an empty one only when it has none.
TClue &clueAt(TGrid &grid, Light at)
{
    TSquare &s = *grid.SquareAt(at.col, at.row);
    if (!s.Clue(at.across))
        setClue(grid, at, "");
    return *s.Clue(at.across);
}

// Chains the lights in order, as Link Clues does.
void link(TGrid &grid, const std::vector<Light> &lights, const QByteArray &numberText)
{
    for (std::size_t i = 0; i < lights.size(); ++i) {
        auto record = std::make_unique<TLink>();
        if (i == 0)
            record->NumberText = numberText;
        if (i > 0) {
            record->PrevCol = lights[i - 1].col;
            record->PrevRow = lights[i - 1].row;
            record->PrevAcross = lights[i - 1].across;
        }
        if (i + 1 < lights.size()) {
            record->NextCol = lights[i + 1].col;
            record->NextRow = lights[i + 1].row;
            record->NextAcross = lights[i + 1].across;
        }
        clueAt(grid, lights[i]).Link = std::move(record);
    }
}

// 1 CAT, 3 BET and 4 DOE across; 1 CABED and 2 TOTWE down, with an empty
// square in 2 down.
std::unique_ptr<TGrid> fixture()
{
    // '#' is a block and '.' an empty square, which makes 2 down incomplete.
    auto grid = gridFromRows({ "CAT", "A#.", "BET", "E#W", "DOE" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    grid->LinkedClueText = "See";
    return grid;
}

QStringList labels(const std::vector<TReviewEntry> &entries)
{
    QStringList result;
    for (const TReviewEntry &e : entries)
        result << e.Label;
    return result;
}

QStringList answers(const std::vector<TReviewEntry> &entries)
{
    QStringList result;
    for (const TReviewEntry &e : entries)
        result << (e.LinkedPart ? QStringLiteral("[") + e.LinkedText + QStringLiteral("]")
                                : e.Answer);
    return result;
}

TEST(ReviewEntries, ListEveryClueInNumberOrderWithItsAnswer)
{
    auto grid = fixture();
    // Format "1-2" splits BET after its first letter, and the empty square in 2 down shows as '?'.
    setClue(*grid, { 1, 3, true }, "Wager", "1-2");
    const TReviewPage page = ReviewEntries(*grid);

    EXPECT_EQ(labels(page.Across), QStringList({ "1", "3", "4" }));
    EXPECT_EQ(answers(page.Across), QStringList({ "CAT", "B-ET", "DOE" }));
    EXPECT_EQ(labels(page.Down), QStringList({ "1", "2" }));
    EXPECT_EQ(answers(page.Down), QStringList({ "CABED", "T?TWE" }));
    // Pos is the column and row of the word's first square: 3 across starts at (1, 3) and 2 down
    // at (3, 1).
    EXPECT_EQ(page.Across[1].Pos, QPoint(1, 3));
    EXPECT_TRUE(page.Across[1].Across);
    EXPECT_EQ(page.Down[1].Pos, QPoint(3, 1));
    EXPECT_FALSE(page.Down[1].Across);
    // An incomplete word cannot be edited; the others can.
    EXPECT_TRUE(page.Down[0].Editable);
    EXPECT_FALSE(page.Down[1].Editable);
    EXPECT_TRUE(page.AnyEditable);
}

TEST(ReviewEntries, NumbersFollowTheLayoutSettings)
{
    auto grid = fixture();
    grid->ClueFormat.WithPeriod = 1;
    // A square marked not to be numbered is left out and not counted.
    grid->SquareAt(3, 1)->NoNumber = true;
    TReviewPage page = ReviewEntries(*grid);
    EXPECT_EQ(labels(page.Across), QStringList({ "1.", "2.", "3." }));
    EXPECT_EQ(labels(page.Down), QStringList({ "1." }));

    grid->SquareAt(3, 1)->NoNumber = false;
    // Labels come from positions: across words take their row as a Roman numeral (rows 1, 3, 5)
    // and down words their column as a letter (columns 1, 3).
    grid->ClueNumbering = cnPosition;
    grid->RowLabelStyle = lsRoman;
    grid->ColLabelStyle = lsAlphabet;
    page = ReviewEntries(*grid);
    EXPECT_EQ(labels(page.Across), QStringList({ "I.", "III.", "V." }));
    EXPECT_EQ(labels(page.Down), QStringList({ "A.", "C." }));
    EXPECT_EQ(ReviewNumberSample(*grid), QStringLiteral("XVII."));

    // Two clues in one row: the label goes on the first only.
    auto wide = gridFromRows({ "AB#CD", "#####" });
    wide->ClueNumbering = cnPosition;
    page = ReviewEntries(*wide);
    EXPECT_EQ(labels(page.Across), QStringList({ "1", "" }));
    EXPECT_EQ(answers(page.Across), QStringList({ "AB", "CD" }));
    EXPECT_EQ(ReviewNumberSample(*wide), QStringLiteral("100."));

    // Neither numbering style produces a list of entries, so the page is empty and nothing can be
    // edited.
    for (const TClueNumbering unlisted : { cnFirstLetter, cnRandom }) {
        grid->ClueNumbering = unlisted;
        page = ReviewEntries(*grid);
        EXPECT_TRUE(page.Across.empty());
        EXPECT_TRUE(page.Down.empty());
        EXPECT_FALSE(page.AnyEditable);
    }
}

struct LinkCase
{
    const char *name;
    std::vector<Light> chain;
    const char *numberText;
    std::vector<Light> otherClues;
    QStringList across;
    QStringList acrossAnswers;
    QStringList down;
    QStringList downAnswers;
};

TEST(ReviewEntries, LinkedCluesAreListedOnce)
{
    const Light a1 { 1, 1, true }, a3 { 1, 3, true }, a4 { 1, 5, true }, d1 { 1, 1, false };
    // A later part placed straight after the first in the same list is merged into it. When it is
    // not adjacent, it stays in place as a "See" reference, and "Down" is added when the
    // directions differ.
    const std::vector<LinkCase> cases = {
        { "later part straight after the first",
          { a1, a3 },
          "1/3",
          {},
          { "1/3", "4" },
          { "CATBET", "DOE" },
          { "1", "2" },
          { "CABED", "T?TWE" } },
        { "a clueless word between resets the run",
          { a1, a4 },
          "1/4",
          {},
          { "1/4", "3", "4" },
          { "CATDOE", "BET", "[See 1]" },
          { "1", "2" },
          { "CABED", "T?TWE" } },
        { "a clue between resets it too",
          { a1, a4 },
          "1/4",
          { a3 },
          { "1/4", "3", "4" },
          { "CATDOE", "BET", "[See 1]" },
          { "1", "2" },
          { "CABED", "T?TWE" } },
        { "three parts in a row",
          { a1, a3, a4 },
          "1/3/4",
          {},
          { "1/3/4" },
          { "CATBETDOE" },
          { "1", "2" },
          { "CABED", "T?TWE" } },
        { "a part running the other way names the direction",
          { d1, a3 },
          "1/3A",
          {},
          { "1", "3", "4" },
          { "CAT", "[See 1 Down]", "DOE" },
          { "1/3A", "2" },
          { "CABEDBET", "T?TWE" } },
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = fixture();
        for (const Light &l : c.otherClues)
            setClue(*grid, l, "Other");
        link(*grid, c.chain, c.numberText);
        const TReviewPage page = ReviewEntries(*grid);
        EXPECT_EQ(labels(page.Across), c.across);
        EXPECT_EQ(answers(page.Across), c.acrossAnswers);
        EXPECT_EQ(labels(page.Down), c.down);
        EXPECT_EQ(answers(page.Down), c.downAnswers);
        // Only the first part of a chain can be edited, and it is listed at
        // its own square.
        for (const auto *list : { &page.Across, &page.Down })
            for (const TReviewEntry &e : *list) {
                if (e.LinkedPart) {
                    EXPECT_FALSE(e.Editable) << e.Label.toStdString();
                }
                const TClue *clue = grid->SquareAt(e.Pos)->Clue(e.Across);
                if (clue && clue->Link) {
                    // Later parts of a chain are the ones with a previous link.
                    EXPECT_EQ(e.LinkedPart, clue->Link->PrevCol != 0);
                }
            }
    }
}

TEST(ReviewEntries, LinkedAnswerFollowsTheChain)
{
    auto grid = fixture();
    link(*grid, { { 1, 1, true }, { 1, 3, true } }, "1/3");
    // Format "3,3" on the first part splits the joined answer into words: CAT BET.
    clueAt(*grid, { 1, 1, true }).Format = "3,3";
    const TReviewPage page = ReviewEntries(*grid);
    ASSERT_FALSE(page.Across.empty());
    EXPECT_EQ(page.Across[0].Answer, QStringLiteral("CAT BET"));
    EXPECT_TRUE(page.Across[0].Editable);

    // A chain through an incomplete word cannot be edited.
    auto open = fixture();
    // The chain passes through 2 down, whose empty square makes the whole joined answer
    // uneditable.
    link(*open, { { 1, 1, true }, { 3, 1, false } }, "1/2");
    const TReviewPage openPage = ReviewEntries(*open);
    ASSERT_FALSE(openPage.Across.empty());
    EXPECT_EQ(openPage.Across[0].Answer, QStringLiteral("CATT?TWE"));
    EXPECT_FALSE(openPage.Across[0].Editable);
}

TEST(ReviewEntries, EntryClueIsMadeOnlyWhenMissing)
{
    auto grid = fixture();
    link(*grid, { { 1, 1, true }, { 1, 3, true } }, "1/3");
    // Cleared so the end of the test can show that finding or making a clue does not mark the
    // puzzle changed.
    grid->Modified = false;

    // A word without a clue gets one with its own length as format, even
    // where links would make the answer longer.
    TSquare &s = *grid->SquareAt(1, 1);
    ASSERT_EQ(s.DownClue, nullptr);
    // 1 down has no clue yet, so one is made and flagged. Its format is 5, the length of CABED.
    TClue &made = ReviewEntryClue(*grid, QPoint(1, 1), false);
    EXPECT_EQ(s.DownClue.get(), &made);
    EXPECT_EQ(made.Format, "5");
    EXPECT_TRUE(s.Flags & sfDownClue);

    TClue &kept = clueAt(*grid, { 1, 1, true });
    kept.Text = "Pet";
    kept.Format = "3,3";
    // An existing clue is returned as is: its text, format and link are all kept.
    EXPECT_EQ(&ReviewEntryClue(*grid, QPoint(1, 1), true), &kept);
    EXPECT_EQ(kept.Format, "3,3");
    EXPECT_NE(kept.Link, nullptr);
    // Finding a clue does not count as a change of the puzzle.
    EXPECT_FALSE(grid->Modified);
}

} // namespace
