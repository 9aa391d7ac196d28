#include "gridfixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints the grid into an image the size of the control, white behind.
QImage render(TGrid &grid, int cellSize, bool cursor = false)
{
    grid.SetCellSize(cellSize);
    QImage image(grid.Cols * cellSize + 1, grid.Rows * cellSize + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    grid.Paint(painter, cursor, true);
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

bool white(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// The rows of a rectangle that hold any dark pixel, as (first, last).
std::pair<int, int> darkRows(const QImage &image, const QRect &area)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (dark(image, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return { first, last };
}

TEST(GridMetrics, LineAndBarWidthsHaveTheirFloors)
{
    struct Case
    {
        int cellSize, lineRatio, barRatio, lineWidth, barWidth;
    };
    const Case cases[] = {
        { 20, 4, 20, 1, 4 }, // 0.8 becomes 1
        { 5, 4, 20, 1, 2 }, // a bar of 1 becomes 2
        { 50, 4, 20, 2, 10 },
        { 0, 4, 20, 1, 2 }, // no cell yet: nothing divides by it
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.cellSize);
        TGrid grid(3, 3, QString());
        grid.LineWidthRatio = tc.lineRatio;
        grid.BarWidthRatio = tc.barRatio;
        grid.SetMetrics(tc.cellSize);
        EXPECT_EQ(grid.LineWidth, tc.lineWidth);
        EXPECT_EQ(grid.BarWidth, tc.barWidth);
    }
}

TEST(GridMetrics, ACellSizeOfZeroPaintsNothingAndDoesNotCrash)
{
    auto grid = gridFromRows({ "*#.", "._." });
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    grid->SetCellSize(0);
    grid->PuzzleView = true;
    grid->Paint(painter, true, true);
    grid->PuzzleView = false;
    grid->Paint(painter, true, true);
    painter.end();
    QImage untouched(10, 10, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    EXPECT_EQ(image, untouched);
}

TEST(GridMetrics, RectanglesKeepOffBarsAndVoidsMerge)
{
    auto grid = gridFromRows({ "....", "..__", "...." });
    grid->ToggleLeftBar(*grid->SquareAt(2, 1));
    grid->SetMetrics(20); // lw 1, bw 4
    EXPECT_EQ(grid->SquareAt(2, 1)->Rect, (TRect { 22, 1, 40, 20 }));
    EXPECT_EQ(grid->SquareAt(1, 1)->Rect, (TRect { 1, 1, 18, 20 }));
    // Two voids side by side share their edge: no gap where no line is.
    EXPECT_EQ(grid->SquareAt(3, 2)->Rect.Right, 60);
    EXPECT_EQ(grid->SquareAt(4, 2)->Rect.Left, 60);

    grid->YScale = -1;
    grid->SetMetrics(20);
    EXPECT_EQ(grid->SquareAt(2, 1)->Rect, (TRect { 22, -1, 40, -20 }));
    EXPECT_EQ(grid->SquareAt(2, 3)->Rect, (TRect { 21, -41, 40, -60 }));
}

TEST(GridMetrics, AVoidReachesItsNeighbourVoidsAndKeepsOffBars)
{
    auto grid = gridFromRows({ "....", "....", "...." });
    grid->SetMetrics(20); // lw 1, bw 4
    grid->ToggleLeftBar(*grid->SquareAt(3, 2));
    grid->MakeVoid(*grid->SquareAt(2, 2));
    EXPECT_EQ(grid->SquareAt(2, 2)->Rect, (TRect { 21, 21, 38, 40 }));
    grid->MakeVoid(*grid->SquareAt(2, 3)); // last row: over the outer line's half
    EXPECT_EQ(grid->SquareAt(2, 3)->Rect, (TRect { 21, 40, 40, 61 }));
    EXPECT_EQ(grid->SquareAt(2, 2)->Rect.Bottom, 40);
    grid->MakeVoid(*grid->SquareAt(1, 2)); // first column: to the cell edge
    EXPECT_EQ(grid->SquareAt(1, 2)->Rect, (TRect { 0, 21, 20, 40 }));
    EXPECT_EQ(grid->SquareAt(2, 2)->Rect.Left, 20);
}

TEST(GridMetrics, AdjustingACornerSquareTouchesOnlyNeighboursThatExist)
{
    auto grid = gridFromRows({ "_...", "....", "..._" });
    grid->SetMetrics(20);
    const TRect second = grid->SquareAt(2, 1)->Rect;
    grid->SetSquareContent('A', *grid->SquareAt(1, 1));
    EXPECT_EQ(grid->SquareAt(1, 1)->Rect, (TRect { 1, 1, 20, 20 }));
    EXPECT_EQ(grid->SquareAt(2, 1)->Rect, second);
    grid->SetSquareContent('B', *grid->SquareAt(4, 3));
    EXPECT_EQ(grid->SquareAt(4, 3)->Rect, (TRect { 61, 41, 80, 60 }));
}

TEST(GridMetrics, BorderVoids)
{
    EXPECT_FALSE(gridFromRows({ "...", "._.", "..." })->HasBorderVoids());
    EXPECT_TRUE(gridFromRows({ "...", ".._", "..." })->HasBorderVoids());
    EXPECT_TRUE(gridFromRows({ "...", "...", "._." })->HasBorderVoids());
}

TEST(GridPaint, BlocksLinesAndBars)
{
    auto grid = gridFromRows({ ".....", ".#...", "....." });
    grid->ToggleLeftBar(*grid->SquareAt(4, 1));
    const QImage image = render(*grid, 20);
    EXPECT_TRUE(dark(image, 30, 30)); // the block
    EXPECT_TRUE(white(image, 50, 30)); // an empty letter square
    EXPECT_TRUE(dark(image, 20, 5)); // the grid line x = 20
    EXPECT_TRUE(white(image, 22, 5));
    for (int x = 58; x <= 61; ++x) // a bar 4 wide centred on x = 60
        EXPECT_TRUE(dark(image, x, 10)) << x;
    EXPECT_TRUE(white(image, 57, 10));
    EXPECT_TRUE(white(image, 62, 10));
    EXPECT_TRUE(white(image, 38, 10)); // no bar on the edge before
}

TEST(GridPaint, VoidsHaveNoLinesOfTheirOwn)
{
    auto grid = gridFromRows({ "....", "....", "__.." });
    const QImage image = render(*grid, 20);
    EXPECT_TRUE(white(image, 20, 50)); // between the two voids
    EXPECT_TRUE(white(image, 0, 50)); // their outer edge
    EXPECT_TRUE(white(image, 10, 60)); // and the bottom
    EXPECT_TRUE(dark(image, 10, 40)); // beside an open square
    EXPECT_TRUE(dark(image, 40, 50));
}

TEST(GridPaint, NumbersShowInThePuzzleViewOnly)
{
    auto grid = gridFromRows({ "...", ".#.", "..." });
    const QRect corner(2, 2, 10, 8); // where (1,1) writes its number
    EXPECT_EQ(darkRows(render(*grid, 40), corner).first, -1);
    grid->PuzzleView = grid->RoomForNumbers = true;
    EXPECT_GE(darkRows(render(*grid, 40), corner).first, 0);

    // (3,1) starts only a down word and gets 2; a NoNumber square gets none.
    const QRect third(82, 2, 10, 8);
    EXPECT_GE(darkRows(render(*grid, 40), third).first, 0);
    grid->SquareAt(3, 1)->NoNumber = true;
    EXPECT_EQ(darkRows(render(*grid, 40), third).first, -1);
}

TEST(GridPaint, CodeNumbersOnlyForLettersInTheCode)
{
    auto grid = gridFromRows({ "AZ.", "..." });
    grid->Numbering = nmByLetter;
    grid->CodeTable = "BCA";
    grid->PuzzleView = grid->RoomForNumbers = true;
    const QImage image = render(*grid, 40);
    EXPECT_GE(darkRows(image, QRect(2, 2, 10, 8)).first, 0); // A is 3
    EXPECT_EQ(darkRows(image, QRect(42, 2, 10, 8)).first, -1); // Z is not coded
    EXPECT_EQ(darkRows(image, QRect(82, 2, 10, 8)).first, -1); // empty
}

TEST(GridPaint, LettersAreHiddenInThePuzzleViewUnlessVisible)
{
    auto grid = gridFromRows({ "WW", ".." });
    const QRect first(4, 4, 32, 32);
    const QRect second(44, 4, 32, 32);
    EXPECT_GE(darkRows(render(*grid, 40), first).first, 0);
    grid->PuzzleView = true;
    grid->SquareAt(2, 1)->SetLetterVisible(true);
    grid->Numbering = nmNone;
    const QImage image = render(*grid, 40);
    EXPECT_EQ(darkRows(image, first).first, -1);
    EXPECT_GE(darkRows(image, second).first, 0);
}

TEST(GridPaint, ABlankInPuzzleBlockIsEmptyInThePuzzleView)
{
    struct Case
    {
        bool puzzle, solution, drawn;
    };
    const Case cases[] = { { false, false, true }, { true, false, false }, { false, true, true } };
    for (const Case &tc : cases) {
        auto grid = gridFromRows({ "...", ".#.", "..." });
        grid->SquareAt(2, 2)->BlankInPuzzle = true;
        grid->PuzzleView = tc.puzzle;
        grid->SolutionView = tc.solution;
        EXPECT_EQ(dark(render(*grid, 20), 30, 30), tc.drawn) << tc.puzzle << tc.solution;
    }
}

TEST(GridPaint, TheCursorPointsInTheTypingDirection)
{
    auto grid = gridFromRows({ "...", "...", "..." });
    grid->CursorPos = QPoint(2, 2);
    const QRgb red = qRgb(255, 0, 0); // the default cursor colour
    // a = 40, lines 1 wide: the square's own area, and the outline just
    // inside it, runs from 41 to 79; the point is 5 deep, at (79, 60) across
    // and at (60, 79) down.
    QImage image = render(*grid, 40, true);
    EXPECT_EQ(image.pixel(55, 41), red); // top edge
    EXPECT_EQ(image.pixel(79, 60), red);
    EXPECT_EQ(image.pixel(45, 79), red); // bottom edge
    EXPECT_NE(image.pixel(79, 45), red);

    grid->Across = false;
    image = render(*grid, 40, true);
    EXPECT_EQ(image.pixel(55, 41), red);
    EXPECT_EQ(image.pixel(60, 79), red);
    EXPECT_EQ(image.pixel(79, 45), red); // right edge
    EXPECT_NE(image.pixel(45, 79), red);

    // No cursor while a fill runs, nor outside the edit view.
    EXPECT_NE(render(*grid, 40, false).pixel(55, 41), red);
    grid->PuzzleView = true;
    EXPECT_NE(render(*grid, 40, true).pixel(55, 41), red);
}

TEST(GridPaint, SelectedSquaresTakeTheSelectionColours)
{
    auto grid = gridFromRows({ "A#.", "..." });
    grid->SquareAt(1, 1)->SetSelected(true);
    grid->SquareAt(2, 1)->SetSelected(true);
    const QImage image = render(*grid, 40);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 128)); // "Selected Background"
    EXPECT_EQ(image.pixel(45, 5), qRgb(128, 0, 0)); // a block: "Selected Foreground"
    EXPECT_TRUE(white(image, 85, 5));
}

TEST(GridPaint, AContinuationArrowPointsIntoTheNextSquare)
{
    auto grid = gridFromRows({ "...", "...", "..." });
    grid->SquareAt(2, 1)->SetContinuation(false, true); // the across word turns down
    // a = 60, the square's Rect starts at (61, 1): the head points down
    // into (2, 2) from y = 73 to 87 around x = 91.
    QImage image = render(*grid, 60);
    EXPECT_TRUE(dark(image, 91, 78));
    grid->SquareAt(2, 1)->SetContinuation(false, false);
    image = render(*grid, 60);
    EXPECT_FALSE(dark(image, 91, 78));
}

TEST(ClueSquarePaint, StraightArrowsFollowTheirOffsets)
{
    auto grid = gridFromRows({ "*..", "...", "..." });
    auto &clue = static_cast<TClueSquare &>(*grid->SquareAt(1, 1));
    clue.AClueLines.clear();
    clue.ArrowSet = 1 << atRight;
    // a = 60: the head's base is on the right neighbour's left, x = 61, 15 long.
    struct Case
    {
        int offset, y;
    };
    for (const Case &tc : { Case { 0, 30 }, Case { -1, 15 }, Case { 1, 45 } }) {
        clue.RightOffset = tc.offset;
        const QImage image = render(*grid, 60);
        EXPECT_TRUE(dark(image, 65, tc.y)) << tc.offset;
        for (int other : { 15, 30, 45 }) {
            if (other != tc.y) {
                EXPECT_FALSE(dark(image, 65, other)) << tc.offset << " " << other;
            }
        }
    }
}

TEST(ClueSquarePaint, OnlyTheFirstOfABentPairIsDrawn)
{
    auto grid = gridFromRows({ "...", ".*.", "..." });
    auto &clue = static_cast<TClueSquare &>(*grid->SquareAt(2, 2));
    clue.AClueLines.clear();
    // a = 60: "Up Left" runs up at x = 119 - 7, "Up Right" at x = 61 + 7.
    clue.ArrowSet = (1 << atUpLeft) | (1 << atUpRight);
    QImage image = render(*grid, 60);
    EXPECT_TRUE(dark(image, 112, 50));
    EXPECT_FALSE(dark(image, 68, 50));

    clue.ArrowSet = 1 << atUpRight;
    image = render(*grid, 60);
    EXPECT_FALSE(dark(image, 112, 50));
    EXPECT_TRUE(dark(image, 68, 50));

    // The solution view draws neither clue squares nor their arrows.
    grid->SolutionView = true;
    image = render(*grid, 60);
    EXPECT_FALSE(dark(image, 68, 50));
}

TEST(ClueSquarePaint, LinesAreCentredAndFiveFillTheSquare)
{
    auto grid = gridFromRows({ "...", ".*.", "..." });
    auto &clue = static_cast<TClueSquare &>(*grid->SquareAt(2, 2));
    const QRect inside(62, 62, 56, 56);

    const auto one = darkRows(render(*grid, 60), inside); // "Clue"
    ASSERT_GE(one.first, 0);
    EXPECT_NEAR((one.first + one.second) / 2.0, 90, 4);

    clue.AClueLines = { "WWW", "WWW", "WWW", "WWW", "WWW" };
    const auto five = darkRows(render(*grid, 60), inside);
    EXPECT_LT(five.first, 68);
    EXPECT_GT(five.second, 110);

    // A "-" line is a rule a seventh of the cell in from each side.
    clue.AClueLines = { "-" };
    const QImage image = render(*grid, 60);
    const auto rule = darkRows(image, inside);
    ASSERT_GE(rule.first, 0);
    EXPECT_TRUE(dark(image, 60 + 60 / 7 + 1, rule.first));
    EXPECT_TRUE(dark(image, 120 - 60 / 7 - 1, rule.first));
    EXPECT_FALSE(dark(image, 60 + 60 / 7 - 3, rule.first));
}

TEST(GridPaint, HidingTheCursorRedrawsItsSquareAndTheBarsBeside)
{
    auto grid = gridFromRows({ "...", "...", "..." });
    grid->ToggleLeftBar(*grid->SquareAt(3, 2));
    grid->CursorPos = QPoint(2, 2);
    QImage image = render(*grid, 40, true);
    QPainter painter(&image);
    painter.setFont(grid->GridFont);
    // Paint over the bar as a cursor might, then hide the cursor.
    painter.fillRect(QRect(70, 45, 12, 30), Qt::red);
    grid->DrawCursor(false, painter);
    painter.end();
    EXPECT_TRUE(white(image, 55, 45)); // the cursor's top edge is gone
    EXPECT_TRUE(dark(image, 79, 60)); // the bar is back
    EXPECT_TRUE(dark(image, 81, 60));
}

TEST(GridPaint, PreviewLettersDrawOnlyForSquaresInTheFill)
{
    auto grid = gridFromRows({ "...", "..." });
    grid->SetCellSize(40);
    QImage image(121, 81, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(grid->GridFont);
    painter.setBrush(QColor(Qt::yellow));
    painter.setPen(Qt::black);
    TSquare &outside = *grid->SquareAt(1, 1);
    TSquare &inside = *grid->SquareAt(2, 1);
    inside.PreviewLetter = EmptyLetter;
    outside.DrawPreviewLetter(40, grid->LetterHeight(painter), painter, 'W');
    inside.DrawPreviewLetter(40, grid->LetterHeight(painter), painter, 'W');
    painter.end();
    EXPECT_EQ(outside.PreviewLetter, 0);
    EXPECT_EQ(inside.PreviewLetter, 'W');
    EXPECT_TRUE(white(image, 5, 5));
    EXPECT_EQ(image.pixel(45, 5), qRgb(255, 255, 0));
    EXPECT_GE(darkRows(image, QRect(44, 4, 32, 32)).first, 0);
}

// Records which squares the model asks to repaint.
struct RepaintLog : TGridObserver
{
    QList<QPoint> changed;
    void squareChanged(TSquare &s) override { changed << QPoint(s.Col, s.Row); }
};

TEST(GridRepaint, SingleEditsRepaintTheSquareOrItsNeighbours)
{
    auto grid = gridFromRows({ "...", "...", "..." });
    RepaintLog log;
    grid->Observer = &log;
    grid->MakeBlock(*grid->SquareAt(2, 2));
    EXPECT_EQ(log.changed, QList<QPoint>({ QPoint(2, 2) }));

    // Arrows may reach into neighbours: with one in the grid they follow.
    grid->MakeClueSquare(*grid->SquareAt(1, 1));
    log.changed.clear();
    grid->MakeBlock(*grid->SquareAt(3, 3));
    EXPECT_EQ(log.changed.size(), 3); // (3,3) and its two neighbours inside
    grid->Observer = nullptr;
}

} // namespace
