// Clue > Review/edit clues in a puzzle window: clues edited on the review
// page are in the puzzle after it is saved and opened again, and the command
// is refused outside the edit view.

#include "gridwright/app/puzzlewindowfixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/output/ui/reviewdi.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds a 3 x 3 puzzle file with four entries to the puzzle window fixture; both tests open it
// through the fixture's open.
class ReviewCluesCommandTest : public PuzzleWindowTest
{
protected:
    // CAT / A#O / BEE: 1 CAT and 3 BEE across, 1 CAB and 2 TOE down.
    QString writeCrossword() { return writePuzzleFile({ "CAT", "A#O", "BEE" }, "CAT.GW4"); }
};

TEST_F(ReviewCluesCommandTest, CluesEditedOnThePageAreSavedWithThePuzzle)
{
    const QString path = writeCrossword();
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    int runs = 0;
    // execReviewWindow takes the place of running the review dialog. The lambda shows it, types
    // into its edits, presses Button1 and returns the dialog's result for the command to act on.
    window->execReviewWindow = [&runs](TReviewDi &review) {
        ++runs;
        review.show();
        QApplication::setActiveWindow(&review);
        const QList<TReviewEdit *> edits = review.edits();
        EXPECT_EQ(edits.size(), 4);
        // Returning early when the count is off keeps edits[3] below from running past the list.
        if (edits.size() != 4)
            return 0;
        // 1 across, 3 across and 2 down, moving with Tab.
        edits[0]->setFocus();
        QTest::keyClicks(edits[0], QStringLiteral("Pet"));
        QTest::keyClick(edits[0], Qt::Key_Tab);
        QTest::keyClicks(edits[1], QStringLiteral("Buzzers"));
        QTest::keyClick(edits[1], Qt::Key_Tab);
        // edits[2], 1 down, is tabbed past with nothing typed. The last check expects it to stay
        // without a clue.
        QTest::keyClick(edits[2], Qt::Key_Tab);
        QTest::keyClicks(edits[3], QStringLiteral("Foot part"));
        review.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        return review.result();
    };
    window->findChild<QAction *>(QStringLiteral("ReviewCluesMenu"))->trigger();
    EXPECT_EQ(runs, 1);
    // The accepted review marks the grid modified, and the save must then succeed.
    EXPECT_TRUE(window->Grid->Modified);
    ASSERT_TRUE(window->FileSaveClick());
    close(window);

    window = open(path);
    ASSERT_NE(window, nullptr);
    const TGrid &grid = *window->Grid;
    ASSERT_NE(grid.SquareAt(1, 1)->AcrossClue, nullptr);
    ASSERT_NE(grid.SquareAt(1, 3)->AcrossClue, nullptr);
    ASSERT_NE(grid.SquareAt(3, 1)->DownClue, nullptr);
    EXPECT_EQ(grid.SquareAt(1, 1)->AcrossClue->Text, "Pet");
    EXPECT_EQ(grid.SquareAt(1, 3)->AcrossClue->Text, "Buzzers");
    // The format "3" is set though only text was typed for 3 across.
    EXPECT_EQ(grid.SquareAt(1, 3)->AcrossClue->Format, "3");
    EXPECT_EQ(grid.SquareAt(3, 1)->DownClue->Text, "Foot part");
    // The entry passed over got no clue.
    EXPECT_EQ(grid.SquareAt(1, 1)->DownClue, nullptr);
}

TEST_F(ReviewCluesCommandTest, RefusedOutsideTheEditView)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    int runs = 0;
    // The comma expression counts the run and returns 0.
    window->execReviewWindow = [&runs](TReviewDi &) { return ++runs, 0; };
    platform::ScopedNotices notices;
    // In puzzle view the command stays enabled. Triggering it shows one notice captioned "Puzzle
    // edit" and does not open the review.
    window->Grid->SetView(vmPuzzle);
    QAction *command = window->findChild<QAction *>(QStringLiteral("ReviewCluesMenu"));
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_EQ(notices.notices()[0].caption, QStringLiteral("Puzzle edit"));
    window->Grid->SetView(vmEdit);
    command->trigger();
    EXPECT_EQ(runs, 1);
    // Cleared so the window ends the test with no unsaved changes.
    window->Grid->Modified = false;
}

} // namespace
