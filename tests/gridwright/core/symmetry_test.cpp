/*
 * Checks how a grid applies its symmetry setting. ApplySymmetric runs a square action on a square
 * and on each of its images. ToggleLeftBarSymmetric and ToggleTopBarSymmetric toggle a bar and its
 * images, and SquarePartners and BarPartners list those images. Parameterised tables fix the
 * partners for each TSymmetry on odd, even and non-square grids, and a seeded random walk checks
 * that any mix of actions keeps the pattern symmetric. The remaining tests cover FlipPattern,
 * which swaps rows and columns and refuses some grids, and RemoveBlanks, RemoveAllBlocks and
 * FillBlocks. Squares are addressed as 1-based column, row.
 */
#include "gridfixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/history.h"

#include "platform/notice.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSize>
#include <algorithm>

namespace {

// The symmetry is set on a fresh grid before any square is touched, so the first symmetric action
// already uses it. The caller owns the grid through the unique_ptr.
std::unique_ptr<TGrid> emptyGrid(int cols, int rows, TSymmetry symmetry)
{
    auto grid = std::make_unique<TGrid>(cols, rows, QString());
    grid->SetSymmetry(symmetry);
    return grid;
}

// Orders points row first, then column, so lists built in different orders compare equal.
// Duplicates are kept, so a square reported twice still shows up.
QList<QPoint> sorted(QList<QPoint> points)
{
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    return points;
}

// Collects every sqBlock square in row order; an empty grid starts with none, so the result is
// exactly what the action made.
QList<QPoint> blocks(const TGrid &grid)
{
    QList<QPoint> result;
    for (const auto &s : grid.Squares) {
        if (s->SquareType == sqBlock)
            result << QPoint(s->Col, s->Row);
    }
    return sorted(result);
}

// One partner case: the grid size, the symmetry, the square the block is laid on, and every square
// expected to end up a block.
struct SquareCase
{
    int cols, rows;
    TSymmetry symmetry;
    QPoint pos;
    QList<QPoint> expected;
};

class SquarePartnerTest : public testing::TestWithParam<SquareCase>
{
};

TEST_P(SquarePartnerTest, BlockLaidOnTheSquareAndEachPartnerOnce)
{
    const SquareCase &c = GetParam();
    auto grid = emptyGrid(c.cols, c.rows, c.symmetry);
    grid->ApplySymmetric(*grid->SquareAt(c.pos), &TGrid::MakeBlock);
    EXPECT_EQ(blocks(*grid), sorted(c.expected));
}

// Under syNormal, (c, r) pairs with (cols + 1 - c, rows + 1 - r): on 15 by 15, (1, 1) gives (15,
// 15), and (8, 8) is its own image. syDual adds the quarter turns, so (2, 1) also reaches (15, 2)
// and (1, 14). On 7 by 5 only the half turn, (6, 5), applies. syLeftRight mirrors the column, for
// example (2, 3) to (14, 3). syTopBottom mirrors the row, for example (2, 3) to (2, 13).
INSTANTIATE_TEST_SUITE_P(
    EverySymmetry, SquarePartnerTest,
    testing::Values(
        SquareCase { 15, 15, syNone, { 1, 1 }, { { 1, 1 } } },
        SquareCase { 15, 15, syNormal, { 1, 1 }, { { 1, 1 }, { 15, 15 } } },
        SquareCase { 15, 15, syNormal, { 8, 8 }, { { 8, 8 } } },
        SquareCase { 14, 14, syNormal, { 7, 7 }, { { 7, 7 }, { 8, 8 } } },
        SquareCase { 15, 15, syDual, { 2, 1 }, { { 2, 1 }, { 14, 15 }, { 15, 2 }, { 1, 14 } } },
        SquareCase { 15, 15, syDual, { 8, 8 }, { { 8, 8 } } },
        SquareCase { 15, 15, syDual, { 8, 1 }, { { 8, 1 }, { 8, 15 }, { 15, 8 }, { 1, 8 } } },
        // A quarter turn does not map a 7 x 5 grid onto itself.
        SquareCase { 7, 5, syDual, { 2, 1 }, { { 2, 1 }, { 6, 5 } } },
        SquareCase { 15, 15, syLeftRight, { 8, 3 }, { { 8, 3 } } },
        SquareCase { 15, 15, syLeftRight, { 2, 3 }, { { 2, 3 }, { 14, 3 } } },
        SquareCase { 15, 15, syTopBottom, { 2, 8 }, { { 2, 8 } } },
        SquareCase { 15, 15, syTopBottom, { 2, 3 }, { { 2, 3 }, { 2, 13 } } }));

TEST(SymmetryTest, PartnerUnderAPictureIsLeftAlone)
{
    // (1, 1) still becomes a block while its half-turn partner (5, 5), marked sqCovered, keeps
    // that type.
    auto grid = emptyGrid(5, 5, syNormal);
    grid->SquareAt(5, 5)->SquareType = sqCovered;
    grid->ApplySymmetric(*grid->SquareAt(1, 1), &TGrid::MakeBlock);
    EXPECT_EQ(grid->SquareAt(1, 1)->SquareType, sqBlock);
    EXPECT_EQ(grid->SquareAt(5, 5)->SquareType, sqCovered);
}

// left picks which bar of pos is toggled: the left bar when true, otherwise the top bar.
struct BarCase
{
    int cols, rows;
    TSymmetry symmetry;
    QPoint pos;
    bool left;
    // Squares whose left bar, then whose top bar, must be set afterwards.
    QList<QPoint> leftBars, topBars;
};

class BarPartnerTest : public testing::TestWithParam<BarCase>
{
};

TEST_P(BarPartnerTest, BarAndEachPartnerToggledOnce)
{
    const BarCase &c = GetParam();
    auto grid = emptyGrid(c.cols, c.rows, c.symmetry);
    TSquare &s = *grid->SquareAt(c.pos);
    if (c.left)
        grid->ToggleLeftBarSymmetric(s);
    else
        grid->ToggleTopBarSymmetric(s);
    // The grid starts with no bars and each toggle flips an edge. So the bars found afterwards are
    // the edges toggled an odd number of times, and an edge reached twice would vanish and fail
    // the case.
    QList<QPoint> leftBars, topBars;
    for (const auto &sq : grid->Squares) {
        if (sq->LeftBar)
            leftBars << QPoint(sq->Col, sq->Row);
        if (sq->TopBar)
            topBars << QPoint(sq->Col, sq->Row);
    }
    EXPECT_EQ(sorted(leftBars), sorted(c.leftBars));
    EXPECT_EQ(sorted(topBars), sorted(c.topBars));
}

// The left bar of (c, r) lies between columns c - 1 and c, so a left-right mirror sends it to the
// left bar of (cols + 2 - c, r). On a width of 14, (3, 2) maps to (13, 2), and (8, 2) maps to
// itself. On 15 by 15 a half turn sends the left bar of (2, 3) to that of (15, 13). A quarter turn
// turns left bars into top bars.
INSTANTIATE_TEST_SUITE_P(
    EverySymmetry, BarPartnerTest,
    testing::Values(
        BarCase { 14, 14, syLeftRight, { 8, 2 }, true, { { 8, 2 } }, {} },
        BarCase { 14, 14, syLeftRight, { 3, 2 }, true, { { 3, 2 }, { 13, 2 } }, {} },
        BarCase { 14, 14, syTopBottom, { 3, 8 }, false, {}, { { 3, 8 } } },
        BarCase { 15, 15, syNormal, { 2, 3 }, true, { { 2, 3 }, { 15, 13 } }, {} },
        BarCase { 15, 15, syNormal, { 4, 2 }, false, {}, { { 4, 2 }, { 12, 15 } } },
        // The edge through the centre of an even grid is its own half-turn image.
        BarCase { 14, 15, syNormal, { 8, 8 }, true, { { 8, 8 } }, {} },
        BarCase { 15, 14, syNormal, { 8, 8 }, false, {}, { { 8, 8 } } },
        BarCase {
            15, 15, syDual, { 2, 1 }, true, { { 2, 1 }, { 15, 15 } }, { { 15, 2 }, { 1, 15 } } },
        // At the centre of an even square grid the quarter turns give two
        // distinct edges besides the bar and its half-turn image.
        BarCase { 4, 4, syDual, { 3, 2 }, true, { { 3, 2 }, { 3, 3 } }, { { 2, 3 }, { 3, 3 } } },
        // The edge beside the centre that the quarter turns must still reach.
        BarCase { 4, 4, syDual, { 3, 3 }, true, { { 3, 2 }, { 3, 3 } }, { { 2, 3 }, { 3, 3 } } },
        BarCase { 7, 5, syDual, { 2, 3 }, true, { { 2, 3 }, { 7, 3 } }, {} }));

// The kind of a square, as the pattern shows it.
QByteArray pattern(const TGrid &grid, int c, int r)
{
    // Only the square type takes part, so letters, clues and colours do not affect symmetry here.
    const TSquare &s = *grid.SquareAt(c, r);
    return QByteArray::number(int(s.SquareType));
}

// The pattern seen through a map of cells; edges mapped like the squares.
bool patternIsSymmetric(const TGrid &grid)
{
    // Compares every square with each of its partners, then each inner bar with each bar partner.
    // BarPartners gives a square and whether the image is a left or a top bar. The first mismatch
    // returns false.
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c) {
            const QPoint p(c, r);
            for (QPoint q : grid.SquarePartners(p)) {
                if (pattern(grid, c, r) != pattern(grid, q.x(), q.y()))
                    return false;
            }
            const TSquare &s = *grid.SquareAt(p);
            for (bool left : { true, false }) {
                // Bars on the outer border are skipped; the random walk below never toggles a left
                // bar in column 1 or a top bar in row 1.
                if ((left && c == 1) || (!left && r == 1))
                    continue;
                const bool set = left ? s.LeftBar : s.TopBar;
                for (const auto &[e, isLeft] : grid.BarPartners(p, left)) {
                    const TSquare &o = *grid.SquareAt(e);
                    if ((isLeft ? o.LeftBar : o.TopBar) != set)
                        return false;
                }
            }
        }
    }
    return true;
}

// The fixed seed makes the 300 steps for each symmetry and size repeat on every run. The pattern
// is checked after every step, so the failure message names the first step that broke it.
TEST(SymmetryTest, AnySymmetricActionOrBarToggleKeepsThePatternSymmetric)
{
    const TSquareAction actions[]
        = { &TGrid::MakeBlock, &TGrid::ClearSquare, &TGrid::MakeVoid, &TGrid::MakeClueSquare };
    QRandomGenerator random(7);
    for (TSymmetry symmetry : { syNone, syNormal, syDual, syLeftRight, syTopBottom }) {
        for (QSize size : { QSize(5, 5), QSize(4, 4), QSize(6, 4), QSize(5, 7) }) {
            auto grid = emptyGrid(size.width(), size.height(), symmetry);
            for (int step = 0; step < 300; ++step) {
                const int c = random.bounded(1, grid->Cols + 1);
                const int r = random.bounded(1, grid->Rows + 1);
                TSquare &s = *grid->SquareAt(c, r);
                // Values 0 to 3 pick one of the four square actions, 4 a left bar and 5 a top bar.
                // The bar moves do nothing in the first column or row.
                const int what = random.bounded(6);
                if (what < 4)
                    grid->ApplySymmetric(s, actions[what]);
                else if (what == 4 && c > 1)
                    grid->ToggleLeftBarSymmetric(s);
                else if (what == 5 && r > 1)
                    grid->ToggleTopBarSymmetric(s);
                ASSERT_TRUE(patternIsSymmetric(*grid))
                    << "symmetry " << int(symmetry) << " size " << size.width() << "x"
                    << size.height() << " step " << step;
            }
        }
    }
}

// FlipPattern moves the square at (c, r) to (r, c) on this 6 by 4 grid. The 'B' at (2, 1) lands on
// (1, 2), and the left bar of (5, 2) becomes the top bar of (2, 5). The across clue moves to the
// down slot, no undo entry is added and Modified is set. A second flip restores everything.
TEST(PatternTest, FlippingTwiceGivesTheOriginal)
{
    auto grid = gridFromRows({ "AB#.__", "..#C..", "D.....", "##..E." });
    grid->ToggleLeftBar(*grid->SquareAt(5, 2));
    grid->ToggleTopBar(*grid->SquareAt(4, 3));
    grid->SquareAt(1, 1)->AcrossClue = std::make_unique<TClue>();
    TClue *clue = grid->SquareAt(1, 1)->AcrossClue.get();
    // Records position, type, letter, both bars and WordStarts for each square in list order.
    // Equality after two flips therefore also shows that the squares come back in the same order.
    auto snapshot = [](const TGrid &g) {
        QByteArray out;
        for (const auto &s : g.Squares)
            out += QByteArray::number(s->Col) + ',' + QByteArray::number(s->Row) + ','
                + QByteArray::number(int(s->SquareType)) + s->Letter + char('0' + s->LeftBar)
                + char('0' + s->TopBar) + QByteArray::number(s->WordStarts) + ';';
        return out;
    };
    const QByteArray before = snapshot(*grid);

    grid->FlipPattern();
    EXPECT_EQ(grid->Cols, 4);
    EXPECT_EQ(grid->Rows, 6);
    EXPECT_EQ(grid->SquareAt(1, 2)->Letter, 'B');
    EXPECT_EQ(grid->SquareAt(1, 3)->SquareType, sqBlock);
    EXPECT_TRUE(grid->SquareAt(2, 5)->TopBar);
    EXPECT_TRUE(grid->SquareAt(3, 4)->LeftBar);
    // The former across word is now a down word keeping its clue.
    EXPECT_EQ(grid->SquareAt(1, 1)->DownClue.get(), clue);
    EXPECT_EQ(grid->GetWord(QPoint(1, 1), false, false), QByteArray("AB"));
    EXPECT_EQ(grid->History->Count(), 0);
    EXPECT_TRUE(grid->Modified);

    grid->FlipPattern();
    EXPECT_EQ(snapshot(*grid), before);
    EXPECT_EQ(grid->SquareAt(1, 1)->AcrossClue.get(), clue);
}

TEST(PatternTest, FlipLeavesTheCursorOnASquareNoPictureCovers)
{
    auto grid = gridFromRows({ "...", "...", "..." });
    grid->SquareAt(1, 1)->SquareType = sqCovered;
    grid->CursorPos = QPoint(3, 2);
    grid->FlipPattern();
    // The expected (2, 1) is not the swapped position (2, 3) of the cursor. It is the square
    // beside the covered (1, 1) in the first row.
    EXPECT_EQ(grid->CursorPos, QPoint(2, 1));
}

// Each refusal must raise exactly one notice with the Flip pattern caption and leave Modified
// false. ScopedNotices collects the notices raised while it is in scope, so the test can read
// them.
TEST(PatternTest, FlipRefusals)
{
    struct Case
    {
        const char *name;
        QStringList rows;
        bool link;
        QString message;
    };
    const Case cases[] = {
        { "clue square",
          { "...", ".*.", "..." },
          false,
          "You can't flip puzzles containing clue squares" },
        { "linked clue",
          { "...", "...", "..." },
          true,
          "You can't flip puzzles containing linked clues" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = gridFromRows(c.rows);
        if (c.link) {
            grid->SquareAt(1, 2)->DownClue = std::make_unique<TClue>();
            grid->SquareAt(1, 2)->DownClue->Link = std::make_unique<TLink>();
        }
        // Modified is cleared first, so a refusal that still changed the grid would show up in the
        // final check.
        grid->Modified = false;
        platform::ScopedNotices answers;
        grid->FlipPattern();
        ASSERT_EQ(answers.notices().size(), 1);
        EXPECT_EQ(answers.notices().first().text, c.message);
        EXPECT_EQ(answers.notices().first().caption, QStringLiteral("Flip pattern"));
        EXPECT_FALSE(grid->Modified);
    }
}

// Empty letter squares become sqVoid; blocks and lettered squares stay. Clearing Entries first
// makes the count after the two Undo calls depend only on RemoveBlanks, so the whole change must
// be a single history entry.
TEST(PatternTest, RemoveBlanksMakesEveryEmptySquareVoidInOneUndo)
{
    auto grid = gridFromRows({ "A.#", ".B." });
    grid->History->Entries.clear();
    grid->RemoveBlanks();
    EXPECT_EQ(grid->SquareAt(2, 1)->SquareType, sqVoid);
    EXPECT_EQ(grid->SquareAt(1, 2)->SquareType, sqVoid);
    EXPECT_EQ(grid->SquareAt(3, 2)->SquareType, sqVoid);
    EXPECT_EQ(grid->SquareAt(3, 1)->SquareType, sqBlock);
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, 'A');
    // The first undo shows where the operation was, the second reverts it.
    grid->Undo();
    grid->Undo();
    EXPECT_EQ(grid->History->Count(), 0);
    EXPECT_EQ(grid->SquareAt(2, 1)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(3, 2)->SquareType, sqLetter);
}

TEST(PatternTest, RemoveAllBlocksClearsBlocksAndClueSquaresOnly)
{
    // Blocks and the '*' clue square become letter squares, and a block's colour returns to
    // clDefault. The square written as '_' is sqVoid afterwards, and letters are untouched.
    auto grid = gridFromRows({ "A#*", "_.#" });
    grid->SquareAt(2, 1)->SetBlockColor(0x00ff00);
    grid->RemoveAllBlocks();
    EXPECT_EQ(grid->SquareAt(2, 1)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(2, 1)->BlockColor, clDefault);
    EXPECT_EQ(grid->SquareAt(3, 1)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(3, 2)->SquareType, sqLetter);
    EXPECT_EQ(grid->SquareAt(1, 2)->SquareType, sqVoid);
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, 'A');
}

TEST(PatternTest, RemoveAllBlocksInABarredPuzzleTakesAwayTheBars)
{
    auto grid = gridFromRows({ "...", "..." });
    // With NoBlocks set, the same call also clears every left and top bar.
    grid->NoBlocks = true;
    grid->ToggleLeftBar(*grid->SquareAt(2, 1));
    grid->ToggleTopBar(*grid->SquareAt(3, 2));
    grid->RemoveAllBlocks();
    for (const auto &s : grid->Squares)
        EXPECT_FALSE(s->LeftBar || s->TopBar);
}

// The tag picks the parity of the alternating blocks. Tag 0 puts blocks on odd columns of odd
// rows, and tag 1 on even columns of odd rows. Tags 2 and 3 do the same on even rows and leave odd
// rows empty.
TEST(PatternTest, FillBlocksFromEachStart)
{
    struct Case
    {
        int tag;
        QStringList expected;
    };
    const Case cases[] = {
        { 0, { "#.#.", "....", "#.#." } },
        { 1, { ".#.#", "....", ".#.#" } },
        { 2, { "....", "#.#.", "...." } },
        { 3, { "....", ".#.#", "...." } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        auto grid = gridFromRows({ "....", "....", "...." });
        grid->FillBlocks(c.tag);
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 4; ++col)
                EXPECT_EQ(grid->SquareAt(col, r)->SquareType == sqBlock,
                          c.expected[r - 1][col - 1] == '#')
                    << col << "," << r;
    }
}

} // namespace
