/*
 * Tests the grid's undo history. THistList records entries as edits happen, SetEndOp(true) closes
 * the current operation, and TGrid::Undo reverts one operation at a time, newest first. When the
 * cursor is away from that operation, the first Undo only moves the cursor onto it. The tests also
 * check which squares and flags a revert restores, when Modified is set, when Undo is refused, and
 * how the list grows.
 */
#include "gridfixture.h"

#include "gridwright/core/history.h"

#include "platform/notice.h"

#include <gtest/gtest.h>

namespace {

// Types letters across from the cursor the way the keyboard does: each
// letter recorded, none closing the operation.
void type(TGrid &grid, const char *letters)
{
    // The loop stops at the terminating NUL. The cursor steps one column right after each letter,
    // so it ends just past the typed word.
    for (const char *p = letters; *p; ++p) {
        grid.SetSquareContent(*p, *grid.CursorSquare());
        grid.CursorPos += QPoint(1, 0);
    }
}

struct UndoTest : testing::Test
{
    // A 5×3 grid of empty letter squares. SetUp clears any entries its construction recorded and
    // resets Modified, so every test starts from nothing.
    std::unique_ptr<TGrid> grid = gridFromRows({ ".....", ".....", "....." });
    THistList &history = *grid->History;

    void SetUp() override
    {
        history.Entries.clear();
        grid->Modified = false;
    }
};

TEST_F(UndoTest, EmptyHistoryDoesNothing)
{
    // With no entries, the cursor stays on (1,1) and Modified stays false.
    grid->Undo();
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    EXPECT_FALSE(grid->Modified);
}

TEST_F(UndoTest, ConsecutiveTypingIsOneOperation)
{
    // The operation is never closed, so all three letters undo together. The cursor returns to
    // (1,1) and no entries remain.
    type(*grid, "ABC");
    EXPECT_EQ(grid->CursorPos, QPoint(4, 1));
    grid->Undo();
    EXPECT_EQ(grid->GetWord(QPoint(1, 1), true, false), QByteArray(5, EmptyLetter));
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    EXPECT_EQ(history.Count(), 0);
}

TEST_F(UndoTest, AClosedOperationAwayFromTheCursorIsFirstShown)
{
    type(*grid, "AB");
    history.SetEndOp(true);
    grid->CursorPos = QPoint(5, 3);
    grid->Undo();
    // The first Undo only moves the cursor to (2,1), the last square typed, and B is still there.
    // The second Undo reverts both letters.
    EXPECT_EQ(grid->CursorPos, QPoint(2, 1));
    EXPECT_EQ(grid->SquareAt(2, 1)->Letter, 'B');
    grid->Undo();
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, EmptyLetter);
    EXPECT_EQ(grid->SquareAt(2, 1)->Letter, EmptyLetter);
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
}

TEST_F(UndoTest, OperationsAreRevertedNewestFirstOneAtATime)
{
    // Closing the empty list records nothing. The two blocks at (1,1) and (5,3) form one
    // operation, and the block at (3,2) forms another.
    history.SetEndOp(true);
    grid->MakeBlock(*grid->SquareAt(1, 1));
    grid->MakeBlock(*grid->SquareAt(5, 3));
    history.SetEndOp(true);
    grid->MakeBlock(*grid->SquareAt(3, 2));
    history.SetEndOp(true);

    grid->CursorPos = QPoint(3, 2);
    grid->Undo();
    EXPECT_EQ(grid->SquareAt(3, 2)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(5, 3)->SquareType, sqBlock);
    grid->CursorPos = QPoint(5, 3);
    grid->Undo(); // both blocks of the pair go together
    EXPECT_EQ(grid->SquareAt(1, 1)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(5, 3)->SquareType, sqLetter);
    // After the pair is reverted, the cursor rests on (1,1), the earlier square of the pair.
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    // Word starts are recomputed after reverting, so every square must match what the fixture's
    // expectedWordStarts works out.
    for (int r = 1; r <= grid->Rows; ++r) {
        for (int c = 1; c <= grid->Cols; ++c)
            EXPECT_EQ(grid->SquareAt(c, r)->WordStarts, expectedWordStarts(*grid, c, r));
    }
}

TEST_F(UndoTest, RestoresEveryKindOfState)
{
    struct Case
    {
        const char *name;
        // Each edit closes an operation between its two steps, so one Undo takes back only the
        // second step. before is the type expected afterwards.
        void (*edit)(TGrid &, QPoint);
        TSquareType before;
    };
    const Case cases[] = {
        { "block over letter",
          [](TGrid &g, QPoint p) {
              g.SetSquareContent('Q', *g.SquareAt(p));
              g.History->SetEndOp(true);
              g.MakeBlock(*g.SquareAt(p));
          },
          sqLetter },
        { "void over block",
          [](TGrid &g, QPoint p) {
              g.MakeBlock(*g.SquareAt(p));
              g.History->SetEndOp(true);
              g.MakeVoid(*g.SquareAt(p));
          },
          sqBlock },
        { "letter over void",
          [](TGrid &g, QPoint p) {
              g.MakeVoid(*g.SquareAt(p));
              g.History->SetEndOp(true);
              g.SetSquareContent('Z', *g.SquareAt(p));
          },
          sqVoid },
        { "void over clue square",
          [](TGrid &g, QPoint p) {
              g.MakeClueSquare(*g.SquareAt(p));
              g.History->SetEndOp(true);
              g.MakeVoid(*g.SquareAt(p));
          },
          sqClue },
        { "block over clue square",
          [](TGrid &g, QPoint p) {
              g.MakeClueSquare(*g.SquareAt(p));
              g.History->SetEndOp(true);
              g.MakeBlock(*g.SquareAt(p));
          },
          sqClue },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        auto g = gridFromRows({ "....", "....", "...." });
        g->SetMetrics(20);
        tc.edit(*g, QPoint(2, 2));
        g->History->SetEndOp(true);
        g->CursorPos = QPoint(2, 2);
        g->Undo();
        TSquare &s = *g->SquareAt(2, 2);
        EXPECT_EQ(s.SquareType, tc.before);
        // Only the letter case typed a letter (Q) before its second step.
        if (tc.before == sqLetter) {
            EXPECT_EQ(s.Letter, 'Q');
        }
        // The restored square must be a TClueSquare object exactly when its type is sqClue, not
        // merely carry the type code.
        EXPECT_EQ(dynamic_cast<TClueSquare *>(&s) != nullptr, tc.before == sqClue);
        for (int r = 1; r <= g->Rows; ++r) {
            for (int c = 1; c <= g->Cols; ++c)
                EXPECT_EQ(g->SquareAt(c, r)->WordStarts, expectedWordStarts(*g, c, r));
        }
    }
}

TEST_F(UndoTest, BarTogglesAreReverted)
{
    grid->SetMetrics(20);
    history.SetEndOp(true);
    grid->ToggleLeftBar(*grid->SquareAt(3, 2));
    grid->ToggleTopBar(*grid->SquareAt(3, 2));
    // The left bar makes (3,2) start an across word. One Undo removes both bars, and the across
    // start goes with them.
    EXPECT_TRUE(grid->SquareAt(3, 2)->StartsAcross());
    grid->CursorPos = QPoint(3, 2);
    grid->Undo();
    EXPECT_FALSE(grid->SquareAt(3, 2)->LeftBar);
    EXPECT_FALSE(grid->SquareAt(3, 2)->TopBar);
    EXPECT_FALSE(grid->SquareAt(3, 2)->StartsAcross());
    EXPECT_EQ(history.Count(), 0); // restoring records nothing
}

TEST_F(UndoTest, ASquareNowUnderAPictureIsSkipped)
{
    type(*grid, "AB");
    TSquare &covered = *grid->SquareAt(2, 1);
    // Changed directly rather than through the grid, so the history holds no record of it. Undo
    // leaves this square alone, still reverts (1,1), and uses up both entries.
    covered.SquareType = sqCovered; // a picture placed since, outside the history
    covered.Letter = 0;
    grid->Undo();
    EXPECT_EQ(covered.SquareType, sqCovered);
    EXPECT_EQ(covered.Letter, 0);
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, EmptyLetter);
    EXPECT_EQ(history.Count(), 0);
}

TEST_F(UndoTest, RevertingMarksThePuzzleModified)
{
    type(*grid, "A");
    grid->Modified = false; // saved since
    grid->Undo();
    // Reverting a real change sets Modified, even after a save has cleared it.
    EXPECT_TRUE(grid->Modified);

    // Only showing where the next Undo acts changes nothing.
    type(*grid, "A");
    history.SetEndOp(true);
    grid->Modified = false;
    grid->CursorPos = QPoint(4, 3);
    // With the cursor away, this Undo only moves the cursor, so Modified stays false.
    grid->Undo();
    EXPECT_FALSE(grid->Modified);
}

TEST_F(UndoTest, IsRefusedWhileBusyOrOutsideTheEditView)
{
    type(*grid, "A");
    {
        // While Busy, Undo is refused without any notice.
        grid->Busy = true;
        platform::ScopedNotices answers;
        grid->Undo();
        EXPECT_TRUE(answers.notices().isEmpty());
        grid->Busy = false;
    }
    {
        // In the solution view Undo is refused with one notice captioned "Puzzle edit". Both
        // refusals leave the letter and the single entry in place.
        grid->SolutionView = true;
        platform::ScopedNotices answers;
        grid->Undo();
        ASSERT_EQ(answers.notices().size(), 1);
        EXPECT_EQ(answers.notices().first().caption, "Puzzle edit");
        grid->SolutionView = false;
    }
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, 'A');
    EXPECT_EQ(history.Count(), 1);
}

TEST(UndoLargeGrid, PositionsBeyond255AreRestored)
{
    TGrid grid(300, 2, QString());
    TSquare &far = *grid.SquareAt(300, 2);
    grid.MakeBlock(far);
    // The column is recorded as 300, wider than a byte, so Undo restores (300,2) and leaves (44,2)
    // alone, the column a byte-wide value would give.
    ASSERT_EQ(grid.History->Entries.back().Col, 300);
    grid.CursorPos = QPoint(300, 2);
    grid.Undo();
    EXPECT_EQ(far.SquareType, sqLetter);
    EXPECT_EQ(grid.SquareAt(44, 2)->SquareType, sqLetter); // 300 mod 256
}

TEST(HistoryGrowth, CapacityRunsInStepsOfAHundred)
{
    TGrid grid(3, 3, QString());
    THistList &history = *grid.History;
    QList<int> capacities;
    // The capacity starts at 50 and rises in steps of 100 up to 3050. After 3051 additions, Count
    // reports 2951, which is 100 fewer than were added.
    for (int i = 0; i < 3051; ++i) {
        history.AddEntry(1, 1, 'A');
        if (capacities.isEmpty() || capacities.last() != history.Capacity)
            capacities << history.Capacity;
    }
    EXPECT_EQ(capacities.first(), 50);
    EXPECT_EQ(capacities[1], 150);
    EXPECT_EQ(capacities.last(), 3050);
    EXPECT_EQ(history.Count(), 2951);
}

TEST(HistoryEndOp, ClosingAnEmptyOrClosedListChangesNothing)
{
    TGrid grid(3, 3, QString());
    THistList &history = *grid.History;
    // A new list reads as closed, and closing it adds no entry. AddEntry opens it, and closing
    // twice is the same as closing once.
    EXPECT_TRUE(history.GetEndOp());
    history.SetEndOp(true);
    EXPECT_EQ(history.Count(), 0);
    history.AddEntry(1, 1, 'A');
    EXPECT_FALSE(history.GetEndOp());
    history.SetEndOp(true);
    history.SetEndOp(true);
    EXPECT_TRUE(history.GetEndOp());
}

} // namespace

namespace {

// Continuing a word is one undo step of its own: Undo takes the arrow away
// again, and a second Undo of a removed arrow puts it back.
TEST(UndoContinueWord, EachContinuationIsUndone)
{
    // Column 1 holds A, B, C. Clearing the entries leaves only the steps below in the history.
    auto grid = gridFromRows({ "A..", "B..", "C.." });
    grid->History->Entries.clear();
    grid->Modified = false;
    grid->CursorPos = QPoint(1, 1);
    grid->Across = false;
    grid->SetSquareContent('X', *grid->SquareAt(2, 2));
    grid->ContinueWord(true); // the down word ABC turns across at C
    TSquare &last = *grid->SquareAt(1, 3);
    ASSERT_TRUE(last.HasContinuation(true));
    EXPECT_EQ(grid->ArrowCount, 1);
    EXPECT_TRUE(grid->Modified);

    grid->CursorPos = QPoint(1, 3);
    // One Undo removes the arrow and lowers ArrowCount back to 0.
    grid->Undo();
    EXPECT_FALSE(last.HasContinuation(true));
    EXPECT_EQ(grid->ArrowCount, 0);
    // The typed letter before it is a step of its own.
    EXPECT_EQ(grid->SquareAt(2, 2)->Letter, 'X');

    // Removing an arrow at the cursor is undone too.
    last.SetContinuation(true, true);
    grid->History->Entries.clear();
    // With the arrow already there, ContinueWord at the cursor (1,3) removes it. Undo then puts it
    // back.
    grid->ContinueWord(true);
    EXPECT_FALSE(last.HasContinuation(true));
    grid->Undo();
    EXPECT_TRUE(last.HasContinuation(true));
}

} // namespace
