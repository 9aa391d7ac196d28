#include "../gridfixture.h"

#include "gridwright/core/ui/cwwin.h"
#include "gridwright/core/ui/gridcontrol.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The screen size of a square at 96 dots per inch for the 7 mm default.
constexpr int LiveCellSize = 26;

struct ViewWindow : TCWWin
{
    ViewWindow() : TCWWin(15, 15) { SetCellSize(LiveCellSize); }
    QAction *item(const char *name) const { return findChild<QAction *>(name); }
    QImage shown() const { return GridControl->grab().toImage(); }
};

// Any dark pixel in the corner where a square writes its number.
bool numberShown(const QImage &image, int col, int row)
{
    const int a = LiveCellSize;
    for (int y = (row - 1) * a + 2; y < (row - 1) * a + 8; ++y) {
        for (int x = (col - 1) * a + 2; x < (col - 1) * a + 10; ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST(GridView, EachViewSetsItsFlagsAndTheLetterFont)
{
    const struct
    {
        TGridView view;
        bool puzzle, solution;
        int letterPixels; // 75 % of the square, 60 % with room for numbers
    } cases[] = {
        { vmPuzzle, true, false, 15 },
        { vmSolution, false, true, 19 },
        { vmEdit, false, false, 19 },
    };
    auto grid = gridFromRows({ "...", "...", "..." });
    grid->SetCellSize(LiveCellSize);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.view));
        grid->SelectWord(true, false);
        grid->SetView(c.view);
        EXPECT_EQ(grid->PuzzleView, c.puzzle);
        EXPECT_EQ(grid->SolutionView, c.solution);
        EXPECT_EQ(grid->RoomForNumbers, c.puzzle);
        EXPECT_EQ(grid->GridFont.pixelSize(), c.letterPixels);
        EXPECT_FALSE(grid->Selecting);
        EXPECT_FALSE(grid->SquareAt(1, 1)->Selected);
    }
}

TEST(GridView, ThePuzzleViewOfANewPuzzleWindowShowsItsNumbers)
{
    ViewWindow window;
    EXPECT_TRUE(window.item("Editview1")->isChecked());
    // (3,1) starts a down word: numbered 3, and away from the cursor.
    EXPECT_FALSE(numberShown(window.shown(), 3, 1));

    window.item("Puzzleview1")->trigger();
    EXPECT_TRUE(window.item("Puzzleview1")->isChecked());
    QImage image = window.shown();
    EXPECT_TRUE(numberShown(image, 1, 1));
    EXPECT_TRUE(numberShown(image, 3, 1));
    EXPECT_TRUE(numberShown(image, 1, 15));
    EXPECT_FALSE(numberShown(image, 3, 3)); // starts no word

    window.item("SolutionView1")->trigger();
    EXPECT_FALSE(numberShown(window.shown(), 3, 1));
    window.item("Editview1")->trigger();
    EXPECT_FALSE(numberShown(window.shown(), 3, 1));
    EXPECT_FALSE(window.Grid->PuzzleView || window.Grid->SolutionView);
}

TEST(GridView, EditCommandsAreOffOutsideTheEditViewAndComeBackAsTheyWere)
{
    ViewWindow window;
    QAction *undo = window.item("Undo1");
    QAction *paste = window.item("Paste");
    undo->setEnabled(true);
    paste->setEnabled(false);
    for (const char *view : { "Puzzleview1", "SolutionView1" }) {
        SCOPED_TRACE(view);
        window.item(view)->trigger();
        EXPECT_FALSE(undo->isEnabled());
        window.item("Editview1")->trigger();
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_FALSE(paste->isEnabled());
    }
}

} // namespace
