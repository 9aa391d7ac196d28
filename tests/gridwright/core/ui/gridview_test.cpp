/*
 * Tests how the puzzle window's grid views behave. Each view sets its own flags and letter font,
 * and clue numbers show only in puzzle view. Edit commands are off outside edit view and come back
 * on return. Numbers are taller on screen than in an off-screen picture. The cursor stays inside
 * its square and off the letter. Clear Letters is refused outside edit view. Most checks read back
 * the pixels the grid control actually paints, through grab(), and scan boxes placed by square
 * position: columns and rows count from 1, and each square is LiveCellSize pixels across.
 */
#include "tests/gridwright/core/gridfixture.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/core/ui/gridcontrol.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

// The screen size of a square at 96 dots per inch for the 7 mm default.
constexpr int LiveCellSize = 26;

// A 15x15 puzzle window at the live square size. It can look up its actions by object name and
// take a snapshot of what the grid control paints.
struct ViewWindow : TCWWin
{
    ViewWindow() : TCWWin(15, 15) { SetCellSize(LiveCellSize); }
    QAction *item(const char *name) const { return findChild<QAction *>(name); }
    QImage shown() const { return GridControl->grab().toImage(); }
};

// Any dark pixel in the corner where a square writes its number.
bool numberShown(const QImage &image, int col, int row)
{
    // Scans an 8x6 pixel box that starts 2 pixels in from the square's top-left corner, and counts
    // gray below 128 as dark. For square (3,1) with a=26 the box is x 54..61, y 2..7.
    const int a = LiveCellSize;
    for (int y = (row - 1) * a + 2; y < (row - 1) * a + 8; ++y) {
        for (int x = (col - 1) * a + 2; x < (col - 1) * a + 10; ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Each view is set on a grid that has a selection, so the test also sees SetView drop the
// selection and clear the Selected flag on (1,1).
TEST(GridView, EachViewSetsItsFlagsAndTheLetterFont)
{
    // The expected pixel sizes are the percentages of 26 truncated: 26*0.75=19.5 gives 19, and
    // 26*0.6=15.6 gives 15.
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
        // A fresh selection before every SetView, so each case checks its own clearing rather than
        // the one left by the case before.
        grid->SelectWord(true, false);
        grid->SetView(c.view);
        EXPECT_EQ(grid->PuzzleView, c.puzzle);
        EXPECT_EQ(grid->SolutionView, c.solution);
        // Room for numbers is kept only in puzzle view, the one view that draws them.
        EXPECT_EQ(grid->RoomForNumbers, c.puzzle);
        EXPECT_EQ(grid->GridFont.pixelSize(), c.letterPixels);
        EXPECT_FALSE(grid->Selecting);
        EXPECT_FALSE(grid->SquareAt(1, 1)->Selected);
    }
}

// A new window starts in edit view, where no numbers are drawn. Puzzle view numbers the squares
// that start words, here (1,1), (3,1) and (1,15), and leaves (3,3) blank. Solution view and edit
// view hide the numbers again.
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
    // Back in edit view, neither view flag is left set.
    EXPECT_FALSE(window.Grid->PuzzleView || window.Grid->SolutionView);
}

// Checks that leaving edit view turns Undo off, and that coming back recomputes the states: Undo
// is on again because there is a change to undo, while Paste stays off.
TEST(GridView, EditCommandsAreOffOutsideTheEditViewAndComeBackAsTheyWere)
{
    // The clipboard is emptied so Paste has a known disabled state to come back to.
    QGuiApplication::clipboard()->clear();
    ViewWindow window;
    QAction *undo = window.item("Undo1");
    QAction *paste = window.item("Paste");
    // Something to undo, nothing to paste.
    window.Grid->SetSquareContent('A', *window.Grid->SquareAt(2, 2));
    // The command states are refreshed by hand so they take in the letter just set before the
    // asserts read them.
    window.updateCommands();
    ASSERT_TRUE(undo->isEnabled());
    ASSERT_FALSE(paste->isEnabled());
    // Each view is left for edit view again inside the loop, so both views start from the same
    // edit state.
    for (const char *view : { "Puzzleview1", "SolutionView1" }) {
        SCOPED_TRACE(view);
        window.item(view)->trigger();
        EXPECT_FALSE(undo->isEnabled());
        window.item("Editview1")->trigger();
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_FALSE(paste->isEnabled());
    }
}

// Height in pixels of the dark ink in the top half of a square, where its
// number is written; lines and the cell's edges left out.
int numberInkHeight(const QImage &image, int col, int row, int a)
{
    // Scans from 2 pixels inside the left edge to 2 pixels inside the right edge, and from 2
    // pixels below the top to half the square plus 2. It returns the height from the first dark
    // row to the last, inclusive, or 0 when nothing is dark. For (3,1) at a=26 that is x 54..75, y
    // 2..14.
    int top = a, bottom = -1;
    for (int y = (row - 1) * a + 2; y < (row - 1) * a + a / 2 + 2; ++y) {
        for (int x = (col - 1) * a + 2; x < col * a - 2; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom < 0 ? 0 : bottom - top + 1;
}

// On screen the number must be at least 6 pixels tall, the floor the ratio gives for a 26-pixel
// square. In a picture painted off screen it must still show, but smaller than on screen, so the
// floor applies to the screen only.
TEST(GridView, NumbersStayLegibleOnScreenAndKeepTheirRatioInPictures)
{
    ViewWindow window;
    window.item("Puzzleview1")->trigger();
    // Square (3,1) is numbered 3; the ratio alone gives 6-pixel type here.
    const int onScreen = numberInkHeight(window.shown(), 3, 1, LiveCellSize);
    EXPECT_GE(onScreen, 6);

    TGrid &grid = *window.Grid;
    QImage picture(window.GridControl->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    // DrawingOnScreen is off only around the Paint call and set back at once, because the same
    // grid goes on drawing to the window.
    grid.DrawingOnScreen = false;
    {
        QPainter painter(&picture);
        grid.Paint(painter, true, false);
    }
    grid.DrawingOnScreen = true;
    const int inPicture = numberInkHeight(picture, 3, 1, LiveCellSize);
    EXPECT_GT(inPicture, 0);
    EXPECT_LT(inPicture, onScreen);
}

// Covers wide, tall and descending letters, each with the cursor across and down.
TEST(GridView, TheCursorStaysInsideItsSquareAndOffTheLetter)
{
    ViewWindow window;
    TGrid &grid = *window.Grid;
    const int a = LiveCellSize;
    for (const char letter : { 'W', 'M', 'Q', 'J' }) {
        for (const bool across : { true, false }) {
            SCOPED_TRACE(std::string(1, letter) + (across ? " across" : " down"));
            grid.SetSquareContent(letter, *grid.SquareAt(2, 2));
            grid.Across = across;
            // The cursor is moved away first. Pixels that differ between the two snapshots are
            // then the cursor's alone.
            grid.MoveCursor(QPoint(5, 5));
            const QImage without = window.shown();
            grid.MoveCursor(QPoint(2, 2));
            const QImage with = window.shown();
            const TSquare &square = *grid.SquareAt(2, 2);
            // Rect's Right and Bottom are used as exclusive edges, so the inside rectangle ends
            // one pixel short of them.
            const QRect inside(QPoint(square.Rect.Left, square.Rect.Top),
                               QPoint(square.Rect.Right - 1, square.Rect.Bottom - 1));
            int cursorPixels = 0, outside = 0, overLetter = 0;
            // Square (2,2) spans pixels 26..51. The scan takes a 2-pixel margin, 24..53, so cursor
            // ink on the grid lines or a neighbour counts as outside.
            for (int y = a - 2; y < 2 * a + 2; ++y) {
                for (int x = a - 2; x < 2 * a + 2; ++x) {
                    if (with.pixel(x, y) == without.pixel(x, y))
                        continue;
                    ++cursorPixels;
                    outside += !inside.contains(x, y);
                    // A changed pixel that was darker than gray 160 before the cursor came is
                    // letter ink the cursor covered.
                    overLetter += qGray(without.pixel(x, y)) < 160;
                }
            }
            EXPECT_GT(cursorPixels, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(overLetter, 0);
        }
    }
}

// Clear Letters is refused only outside the edit view, where it says why,
// as the other commands that change the grid do. It clears the clues as
// well, so a grid with clues and no letter yet is offered it too.
TEST(GridView, ClearLettersIsRefusedOnlyOutsideTheEditView)
{
    ViewWindow window;
    TGrid &grid = *window.Grid;
    QAction *clear = window.item("ClearLetters1");
    QMenu *gridMenu = window.findChild<QMenu *>("GridMenu");
    // The enabled state is read after the Grid menu's aboutToShow, which is when the menu brings
    // its items up to date.
    const auto offered = [&] {
        emit gridMenu->aboutToShow();
        return clear->isEnabled();
    };
    // Clues only, no letters yet, to show the command is offered for clues alone.
    setPlainClue(grid, 1, 1, true, "Written first");
    setPlainClue(grid, 1, 1, false, "And down");
    ASSERT_TRUE(offered());
    {
        // The confirmation is answered Yes, and exactly one question is asked.
        platform::ScopedMessageAnswers answers({ QMessageBox::Yes });
        clear->trigger();
        EXPECT_EQ(answers.requests().size(), 1);
    }
    EXPECT_EQ(grid.SquareAt(1, 1)->AcrossClue, nullptr);
    EXPECT_EQ(grid.SquareAt(1, 1)->DownClue, nullptr);
    EXPECT_TRUE(grid.Modified);
    // Nothing left to clear: still offered, and harmless.
    EXPECT_TRUE(offered());

    // A letter to check that a refusal leaves the grid alone.
    grid.SetSquareContent('A', *grid.SquareAt(2, 1));
    for (const char *view : { "Puzzleview1", "SolutionView1" }) {
        SCOPED_TRACE(view);
        window.item(view)->trigger();
        EXPECT_TRUE(offered());
        // Outside edit view the command stays enabled. Triggering it gives a single notice with
        // the "Puzzle edit" caption, asks no confirmation, and leaves the letter in place.
        platform::ScopedNotices notices;
        platform::ScopedMessageAnswers answers({ QMessageBox::Yes });
        clear->trigger();
        EXPECT_EQ(notices.texts(),
                  QStringList { "You can't edit the grid in puzzle or solution view.\r\nChange "
                                "the current view from the Grid menu." });
        ASSERT_EQ(notices.notices().size(), 1);
        EXPECT_EQ(notices.notices().first().caption, QStringLiteral("Puzzle edit"));
        EXPECT_TRUE(answers.requests().isEmpty());
        EXPECT_EQ(grid.SquareAt(2, 1)->Letter, 'A');
    }
    // Back in edit view the command runs normally.
    window.item("Editview1")->trigger();
    EXPECT_TRUE(clear->isEnabled());

    {
        // Answering No keeps the letter, and the question text is checked here.
        platform::ScopedMessageAnswers answers({ QMessageBox::No });
        clear->trigger();
        EXPECT_EQ(answers.texts(),
                  QStringList { "Are you sure you want to delete all the letters and clues from "
                                "this grid?" });
        EXPECT_EQ(grid.SquareAt(2, 1)->Letter, 'A');
    }
    platform::ScopedMessageAnswers answers({ QMessageBox::Yes });
    clear->trigger();
    EXPECT_EQ(grid.SquareAt(2, 1)->Letter, EmptyLetter);
    // One undo step brings the letters back: its first Undo goes to the
    // square, the second restores.
    grid.Undo();
    grid.Undo();
    EXPECT_EQ(grid.SquareAt(2, 1)->Letter, 'A');
}

} // namespace
