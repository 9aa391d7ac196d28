/*
 * Tests the clue-editing rules on a grid of three rows of five squares with blocks. The tests
 * cover which word ClueToEdit opens for a cursor and typing direction, and the errors it throws
 * where no complete word exists. They also cover which lights CanEditWord accepts and the order
 * StepClue walks clues, by number or by direction, including wrapping. Last come when ClueIsEmpty
 * lets a clue go and how PreselectedClue picks. Each test builds its own grid with gridFromRows.
 * The helpers indexOf and link turn coordinates into square indices and write two-light chains
 * straight onto the squares.
 */
#include "gridwright/clues/clueediting.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/gridfixture.h"

#include "platform/abort.h"
#include "platform/error.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// C A T # D    1 = (1,1) CAT across and CAB down, 2 = (3,1) TOX down,
// A # O # O    3 = (5,1) DOG down, 4 = (1,3) BOX across; (5,2) is a
// B O X # G    one-letter across inside DOG.
const QStringList Rows = { "CAT#D", "A#O#O", "BOX#G" };

// Turns 1-based (col,row) into the 0-based row-major index that TClueVisit::squareIndex holds. In
// the five-column grid, (5,1) gives 4 and (1,3) gives 10.
int indexOf(const TGrid &grid, int col, int row)
{
    return (col - 1) + (row - 1) * grid.Cols;
}

// Links the clue of (col1,row1,across1) on to (col2,row2,across2), the way
// the link dialog records a two-light chain.
void link(TGrid &grid, int col1, int row1, bool across1, int col2, int row2, bool across2)
{
    // Binds the across or down clue slot by reference, so the make_unique calls below replace
    // whatever clue the square held.
    auto &first
        = across1 ? grid.SquareAt(col1, row1)->AcrossClue : grid.SquareAt(col1, row1)->DownClue;
    auto &second
        = across2 ? grid.SquareAt(col2, row2)->AcrossClue : grid.SquareAt(col2, row2)->DownClue;
    // Both clues are replaced by fresh ones, so any earlier text is gone. The chain exists only in
    // the Next fields of the first link and the Prev fields of the second.
    first = std::make_unique<TClue>();
    second = std::make_unique<TClue>();
    first->Link = std::make_unique<TLink>();
    first->Link->NextCol = col2;
    first->Link->NextRow = row2;
    first->Link->NextAcross = across2;
    second->Link = std::make_unique<TLink>();
    second->Link->PrevCol = col1;
    second->Link->PrevRow = row1;
    second->Link->PrevAcross = across1;
}

// A cursor and typing direction going in, and the word start and direction expected out. Every
// QPoint is 1-based (col,row).
struct OpenCase
{
    const char *name;
    QPoint cursor;
    bool typingAcross;
    QPoint start;
    bool across;
};

class ClueToEditTest : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(ClueToEditTest, OpensTheCompleteWordAtTheCursor)
{
    const OpenCase &c = GetParam();
    auto grid = gridFromRows(Rows);
    grid->CursorPos = c.cursor;
    grid->Across = c.typingAcross;
    const TClueVisit visit = ClueToEdit(*grid);
    EXPECT_EQ(visit.squareIndex, indexOf(*grid, c.start.x(), c.start.y()));
    EXPECT_EQ(visit.across, c.across);
    // When the editor is first opened, the pass direction is expected to equal the opened word's
    // direction.
    EXPECT_EQ(visit.passAcross, c.across);
}

// With the cursor at (5,2) the across run is a single letter, so DOG down from (5,1) opens
// instead. At (2,3) column 2 holds A, a block, then O, so there is no down word and BOX across
// opens even though typing is down.
INSTANTIATE_TEST_SUITE_P(
    Words, ClueToEditTest,
    ::testing::Values(OpenCase { "TypingDirection", { 2, 1 }, true, { 1, 1 }, true },
                      OpenCase { "DownFromItsMiddle", { 1, 2 }, false, { 1, 1 }, false },
                      OpenCase { "OneLetterAcrossInsideDown", { 5, 2 }, true, { 5, 1 }, false },
                      OpenCase { "SingleLetterDownGivesAcross", { 2, 3 }, false, { 1, 3 }, true }),
    [](const auto &info) { return std::string(info.param.name); });

// Each case gives a cursor and the message it must raise: (4,1) is a block, CA? across is
// incomplete, and a lone C has no word in either direction.
TEST(ClueToEdit, RefusesSquaresWithoutACompleteWord)
{
    const struct
    {
        QStringList rows;
        QPoint cursor;
        QString message;
    } cases[] = {
        { Rows,
          { 4, 1 },
          "To edit a clue place the cursor on the word\r\nwhose clue you want to edit and try "
          "again." },
        { { "CA.#D", "A#O#O", "BOX#G" }, { 2, 1 }, "You can only edit clues for complete words" },
        { { "C#", "##" }, { 1, 1 }, "You can only edit clues for complete words" },
    };
    for (const auto &c : cases) {
        auto grid = gridFromRows(c.rows);
        grid->CursorPos = c.cursor;
        try {
            ClueToEdit(*grid);
            // Reached only when no exception was thrown; the expected message then becomes the
            // failure text.
            ADD_FAILURE() << c.message.toStdString();
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.caption(), QStringLiteral("Error"));
        }
    }
}

// BOX starts at (1,3), so unnumbering that square makes a cursor inside BOX throw
// platform::SilentAbort rather than a platform::Error.
TEST(ClueToEdit, AbortsSilentlyOnAnUnnumberedStart)
{
    auto grid = gridFromRows(Rows);
    grid->SquareAt(1, 3)->NoNumber = true;
    grid->CursorPos = QPoint(3, 3);
    EXPECT_THROW(ClueToEdit(*grid), platform::SilentAbort);
}

// The third row "BO." leaves TO? down and BO? across incomplete, and CAT across is linked on to
// DOG down, so only CAT may be edited of that chain.
TEST(CanEditWord, RefusesLaterLightsAndIncompleteWords)
{
    auto grid = gridFromRows({ "CAT#D", "A#O#O", "BO.#G" });
    link(*grid, 1, 1, true, 5, 1, false);
    EXPECT_TRUE(CanEditWord(*grid, *grid->SquareAt(1, 1), true)); // the chain's first light
    EXPECT_FALSE(CanEditWord(*grid, *grid->SquareAt(5, 1), false)); // its second
    EXPECT_TRUE(CanEditWord(*grid, *grid->SquareAt(1, 1), false));
    EXPECT_FALSE(CanEditWord(*grid, *grid->SquareAt(3, 1), false)); // TO?
    EXPECT_FALSE(CanEditWord(*grid, *grid->SquareAt(1, 3), true)); // BO?
}

// byDirection false walks in clue-number order and true walks the across clues, then the downs.
// The pass fields are the passAcross value going in and the one expected out.
struct StepCase
{
    const char *name;
    bool byDirection;
    bool forward;
    QPoint from;
    bool fromAcross;
    bool passAcross;
    QPoint to;
    bool toAcross;
    bool toPass;
};

class StepClueTest : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(StepClueTest, VisitsTheNextClue)
{
    const StepCase &c = GetParam();
    auto grid = gridFromRows(Rows);
    const TClueVisit from { indexOf(*grid, c.from.x(), c.from.y()), c.fromAcross, c.passAcross };
    const auto next = StepClue(*grid, from, c.forward, c.byDirection);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->squareIndex, indexOf(*grid, c.to.x(), c.to.y()));
    EXPECT_EQ(next->across, c.toAcross);
    EXPECT_EQ(next->passAcross, c.toPass);
}

// In number order the cases show passAcross flipping each time the walk wraps past either end. In
// direction order they show it following the direction of the clue reached, as when the walk moves
// past BOX across to CAB down.
INSTANTIATE_TEST_SUITE_P(
    Orders, StepClueTest,
    ::testing::Values(
        StepCase { "NumberNext", false, true, { 1, 1 }, false, true, { 3, 1 }, false, true },
        StepCase {
            "NumberNextAcrossFirst", false, true, { 5, 1 }, false, true, { 1, 3 }, true, true },
        StepCase {
            "NumberWrapsToTheStart", false, true, { 1, 3 }, true, true, { 1, 1 }, true, false },
        StepCase {
            "NumberBackDownFirst", false, false, { 3, 1 }, false, true, { 1, 1 }, false, true },
        StepCase {
            "NumberBackWrapsToTheEnd", false, false, { 1, 1 }, true, true, { 1, 3 }, true, false },
        StepCase { "DirectionNextAcross", true, true, { 1, 1 }, true, true, { 1, 3 }, true, true },
        StepCase { "DirectionPastLastAcrossToFirstDown",
                   true,
                   true,
                   { 1, 3 },
                   true,
                   true,
                   { 1, 1 },
                   false,
                   false },
        StepCase { "DirectionPastLastDownToFirstAcross",
                   true,
                   true,
                   { 5, 1 },
                   false,
                   false,
                   { 1, 1 },
                   true,
                   true },
        StepCase { "DirectionBackFromFirstAcrossToLastDown",
                   true,
                   false,
                   { 1, 1 },
                   true,
                   true,
                   { 5, 1 },
                   false,
                   false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StepClue, SkipsLaterLightsUnnumberedSquaresAndIncompleteWords)
{
    auto grid = gridFromRows({ "CAT#D", "A#O#O", "BO.#G" });
    link(*grid, 1, 1, false, 5, 1, false);
    grid->SquareAt(3, 1)->NoNumber = true;
    // Starts from CAB down, index 0, and walks forward by number.
    const auto next = StepClue(*grid, { 0, false, true }, true, false);
    ASSERT_TRUE(next.has_value());
    // TO? and BO? are incomplete, (3,1) is not numbered and DOG is the
    // second light of CAB's chain: the walk comes round to CAT.
    EXPECT_EQ(next->squareIndex, 0);
    EXPECT_TRUE(next->across);
}

// The three grids hold only blocks, only incomplete two-letter words, and only single letters.
// Both walk orders must return nothing rather than loop.
TEST(StepClue, EndsOnAGridWithoutClues)
{
    for (const QStringList &rows :
         { QStringList { "###", "###" }, QStringList { "C.", ".#" }, QStringList { "A#", "#B" } }) {
        auto grid = gridFromRows(rows);
        EXPECT_FALSE(StepClue(*grid, { 0, true, true }, true, false).has_value());
        EXPECT_FALSE(StepClue(*grid, { 0, true, true }, false, true).has_value());
    }
}

// The cases show a clue counts as empty only with no text, no explanation and no link, and with
// the format "3" for the answer CAT. An empty format or a split format such as "1,2" keeps the
// clue.
TEST(ClueIsEmpty, KeepsWhatIsWorthKeeping)
{
    const struct
    {
        const char *name;
        QByteArray text, format, explanation;
        bool linked;
        bool empty;
    } cases[] = {
        { "Nothing", "", "3", "", false, true },
        { "Text", "Pet", "3", "", false, false },
        { "ExplanationOnly", "", "3", "felis", false, false },
        { "OwnFormat", "", "1,2", "", false, false },
        { "NoFormat", "", "", "", false, false },
        { "FirstLightOfAChain", "", "3", "", true, false },
    };
    for (const auto &c : cases) {
        TClue clue;
        clue.Text = c.text;
        clue.Format = c.format;
        clue.Explanation = c.explanation;
        if (c.linked)
            clue.Link = std::make_unique<TLink>();
        EXPECT_EQ(ClueIsEmpty(clue, "CAT"), c.empty) << c.name;
    }
}

TEST(PreselectedClue, FollowsTheRule)
{
    // The fixed seed makes each run draw the same numbers.
    QRandomGenerator random(7);
    // A first argument of 0 gives -1. With 4 as the first argument, a second argument of 0 gives 0
    // and 1 gives 3, the last index.
    EXPECT_EQ(PreselectedClue(0, 0, random), -1);
    EXPECT_EQ(PreselectedClue(0, 2, random), -1);
    EXPECT_EQ(PreselectedClue(4, 0, random), 0);
    EXPECT_EQ(PreselectedClue(4, 1, random), 3);
    EXPECT_EQ(PreselectedClue(1, 1, random), 0);
    QList<int> seen;
    // With 2 as the second argument the pick varies; over 200 draws every index from 0 to 3 must
    // turn up and none may fall outside.
    for (int i = 0; i < 200; ++i) {
        const int pick = PreselectedClue(4, 2, random);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 4);
        if (!seen.contains(pick))
            seen << pick;
    }
    EXPECT_EQ(seen.size(), 4);
}

} // namespace
