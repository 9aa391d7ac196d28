// The puzzle window's Edit commands and the commands' states as the
// window's state changes.

#include "tests/gridwright/core/gridfixture.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/history.h"
#include "gridwright/core/ui/gridcontrol.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests that the puzzle window's Edit and Grid commands act on the grid and change their enabled,
// visible and text states as the cursor, view, clipboard and history change. Each test builds a
// fresh Window, a TCWWin over a 5 by 5 grid, and finds its commands by object name. row() renders
// one grid row as text so a test can compare the result of a command in a single string. Tests
// call settle() or updateCommands() before reading a command's state, so the commands have caught
// up with the last change.
struct Window : TCWWin
{
    Window() : TCWWin(5, 5) { SetCellSize(26); }
    QAction *item(const char *name) const { return findChild<QAction *>(name); }
    // One character per column, with 1-based columns: '#' for any non-letter square, '.' for an
    // empty letter square, otherwise the letter. For example, CAT put across row 1 gives "CAT..".
    QByteArray row(int r) const
    {
        QByteArray out;
        for (int c = 1; c <= Grid->Cols; ++c) {
            const TSquare &s = *Grid->SquareAt(c, r);
            out += s.SquareType != sqLetter ? '#' : s.Letter == EmptyLetter ? '.' : s.Letter;
        }
        return out;
    }
};

// Runs the pending events so any command states refreshed through queued events reach their new
// values before a test checks them.
void settle()
{
    QCoreApplication::processEvents();
}

TEST(PuzzleWindowCommands, CutCopyPasteAndDeleteWord)
{
    // An empty clipboard keeps Paste disabled until Copy fills it.
    QGuiApplication::clipboard()->clear();
    Window window;
    TGrid &grid = *window.Grid;
    grid.PutWord(true, "CAT", true);
    grid.CursorPos = QPoint(2, 1);
    settle();
    ASSERT_TRUE(window.item("Copy")->isEnabled());
    EXPECT_FALSE(window.item("Paste")->isEnabled());

    window.item("Copy")->trigger();
    // Copy takes the whole five-square across word through the cursor, with its two empty squares
    // written as '?'.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CAT??");
    settle();
    EXPECT_TRUE(window.item("Paste")->isEnabled());

    window.item("Cut")->trigger();
    EXPECT_EQ(window.row(1), ".....");

    grid.CursorPos = QPoint(1, 3);
    QGuiApplication::clipboard()->setText("d g\nsecond line");
    window.item("Paste")->trigger();
    // Only the first clipboard line is pasted. Letters are upper-cased and the space leaves its
    // square empty, so "d g" gives "D.G..".
    EXPECT_EQ(window.row(3), "D.G..");

    window.item("DeleteMenu")->trigger();
    EXPECT_EQ(window.row(3), ".....");
}

TEST(PuzzleWindowCommands, StatesFollowTheCursorWithoutAMenuOpening)
{
    QGuiApplication::clipboard()->setText("word");
    Window window;
    TGrid &grid = *window.Grid;
    // A block at (3,3) gives the cursor a square with no word for Copy, Cut, Paste or continuation
    // to act on.
    grid.MakeBlock(*grid.SquareAt(3, 3));
    grid.MoveCursor(QPoint(1, 1));
    settle();
    EXPECT_TRUE(window.item("Copy")->isEnabled());
    EXPECT_TRUE(window.item("Paste")->isEnabled());
    EXPECT_TRUE(window.item("DoDownMen")->isVisible());

    grid.MoveCursor(QPoint(3, 3));
    settle();
    EXPECT_FALSE(window.item("Copy")->isEnabled());
    EXPECT_FALSE(window.item("Cut")->isEnabled());
    EXPECT_FALSE(window.item("Paste")->isEnabled());
    EXPECT_FALSE(window.item("DoDownMen")->isVisible());
    // Undo does not follow the square under the cursor: it stays enabled on the block.
    EXPECT_TRUE(window.item("Undo1")->isEnabled());
}

// The view decides: opening the Edit menu in the puzzle view offers nothing,
// even with a picture on the clipboard.
TEST(PuzzleWindowCommands, TheViewWinsOverTheEditMenu)
{
    // The clipboard holds both an image and text, so Paste image and Paste would have content if
    // the view allowed them. QClipboard takes ownership of the mime data.
    auto *data = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    data->setImageData(picture);
    data->setText("word");
    QGuiApplication::clipboard()->setMimeData(data);
    Window window;
    window.Grid->SetSquareContent('A', *window.Grid->SquareAt(1, 1));
    window.item("Puzzleview1")->trigger();
    // Emitting aboutToShow stands in for opening the Edit menu, which refreshes its items.
    emit window.findChild<QMenu *>("EditMenu")->aboutToShow();
    for (QAction *item : window.findChild<QMenu *>("EditMenu")->actions()) {
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        }
    }
    // Grid commands say why they refuse.
    platform::ScopedNotices notices;
    window.item("FillBlocks1")->trigger();
    EXPECT_EQ(notices.texts(),
              QStringList { "You can't edit the grid in puzzle or solution view.\r\n"
                            "Change the current view from the Grid menu." });

    // Returning to the edit view enables the commands that the puzzle view had disabled.
    window.item("Editview1")->trigger();
    EXPECT_TRUE(window.item("Squareproperties1")->isEnabled());
    EXPECT_TRUE(window.item("Pasteimage1")->isEnabled());
    EXPECT_TRUE(window.item("Paste")->isEnabled());
    EXPECT_TRUE(window.item("Undo1")->isEnabled());
}

TEST(PuzzleWindowCommands, ContinueWordIsUndone)
{
    Window window;
    TGrid &grid = *window.Grid;
    // An empty history means the later Undo can only undo the continuation.
    grid.History->Entries.clear();
    grid.Across = true;
    grid.MoveCursor(QPoint(2, 1));
    window.updateCommands();
    QAction *down = window.item("DoDownMen");
    ASSERT_TRUE(down->isVisible() && down->isEnabled());
    EXPECT_EQ(down->text(), "Continue word &down");

    // The across word through the cursor turns down at its last square.
    down->trigger();
    // With the cursor at (2,1), the across word runs to (5,1), the last square of the row, so the
    // continuation is set there.
    EXPECT_TRUE(grid.SquareAt(5, 1)->HasContinuation(false));
    grid.MoveCursor(QPoint(5, 1));
    window.updateCommands();
    // On a square that already continues, the same command's text becomes its opposite.
    EXPECT_EQ(down->text(), "Don't continue word &down");
    window.item("Undo1")->trigger();
    EXPECT_FALSE(grid.SquareAt(5, 1)->HasContinuation(false));
}

TEST(PuzzleWindowCommands, DesktopKeysBesideTheMenuKeys)
{
    Window window;
    const struct
    {
        const char *item;
        QKeySequence own;
        QKeySequence::StandardKey desktop;
    } cases[] = {
        { "Undo1", QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence::Undo },
        { "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence::Cut },
        { "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence::Copy },
        { "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence::Paste },
    };
    const QKeySequence deleteWord(Qt::SHIFT | Qt::Key_Delete);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const QList<QKeySequence> keys = window.item(c.item)->shortcuts();
        // The item's own key comes first, because that key is the one the menu displays.
        EXPECT_EQ(keys.value(0), c.own); // the menu shows the item's own key
        for (const QKeySequence &key : QKeySequence::keyBindings(c.desktop)) {
            // Shift+Delete is skipped because it belongs only to DeleteMenu, as the last check
            // requires, even where the desktop Cut bindings include it.
            if (key != deleteWord) {
                EXPECT_TRUE(keys.contains(key)) << key.toString().toStdString();
            }
        }
        // The own key must not also appear again as a desktop duplicate.
        EXPECT_EQ(keys.count(keys.value(0)), 1);
    }
    // No key reaches two commands: each would then do nothing.
    QList<QKeySequence> all;
    for (QAction *item : window.findChildren<QAction *>()) {
        for (const QKeySequence &key : item->shortcuts()) {
            EXPECT_FALSE(all.contains(key)) << key.toString().toStdString();
            all << key;
        }
    }
    EXPECT_EQ(window.item("DeleteMenu")->shortcuts(), QList<QKeySequence> { deleteWord });
}

// The Undo key pressed in the grid of a puzzle just opened, with nothing to
// undo: no command takes it, and the grid must not erase the letter under
// the cursor. With something to undo it undoes, whether or not the command
// has caught up with the edit.
TEST(PuzzleWindowCommands, TheUndoKeyOnlyUndoes)
{
    Window window;
    TGrid &grid = *window.Grid;
    grid.PutWord(true, "CAT", true);
    // A cleared history and cleared Modified flag make the grid look like a puzzle just opened.
    grid.History->Entries.clear();
    grid.Modified = false;
    grid.MoveCursor(QPoint(2, 1));
    // The window must be shown, active and focused on the grid control before keyClick can deliver
    // keys to the grid.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.GridControl->setFocus();
    settle();
    ASSERT_FALSE(window.item("Undo1")->isEnabled());

    // Alt+Backspace with nothing to undo leaves the letter, the cursor and the Modified flag
    // unchanged.
    QTest::keyClick(window.GridControl, Qt::Key_Backspace, Qt::AltModifier);
    settle();
    EXPECT_EQ(window.row(1), "CAT..");
    EXPECT_EQ(grid.CursorPos, QPoint(2, 1));
    EXPECT_FALSE(grid.Modified);

    // With caughtUp, Undo is enabled before the key is pressed. Without it, the key follows the
    // typed letter at once, before any event has run.
    for (const bool caughtUp : { true, false }) {
        SCOPED_TRACE(caughtUp);
        grid.MoveCursor(QPoint(2, 1));
        // Typing O at (2,1) replaces the A, giving "COT..".
        QTest::keyClick(window.GridControl, Qt::Key_O);
        ASSERT_EQ(window.row(1), "COT..");
        if (caughtUp) {
            settle();
            ASSERT_TRUE(window.item("Undo1")->isEnabled());
        }
        QTest::keyClick(window.GridControl, Qt::Key_Backspace, Qt::AltModifier);
        settle();
        EXPECT_EQ(window.row(1), "CAT..");
        // A count of zero shows that the typed letter was undone, not just hidden.
        EXPECT_EQ(grid.History->Count(), 0);
    }

    grid.MoveCursor(QPoint(2, 1));
    // A plain Backspace still erases: it clears (2,1) and moves the cursor back to (1,1).
    QTest::keyClick(window.GridControl, Qt::Key_Backspace);
    EXPECT_EQ(window.row(1), "C.T..");
    EXPECT_EQ(grid.CursorPos, QPoint(1, 1));
}

TEST(PuzzleWindowCommands, GridMenuItemsShownByThePuzzle)
{
    Window window;
    TGrid &grid = *window.Grid;
    // With default settings, NewCodeMen is hidden and RemBlockMen names blocks.
    emit window.findChild<QMenu *>("GridMenu")->aboutToShow();
    EXPECT_FALSE(window.item("NewCodeMen")->isVisible());
    EXPECT_EQ(window.item("RemBlockMen")->text(), "Re&move all blocks");
    grid.Numbering = nmByLetter;
    grid.NoBlocks = true;
    grid.ClueNumbering = cnRandom;
    // Together, letter numbering, no blocks and random clue numbering make NewCodeMen and
    // ResortMen visible and change RemBlockMen to name bars.
    emit window.findChild<QMenu *>("GridMenu")->aboutToShow();
    EXPECT_TRUE(window.item("NewCodeMen")->isVisible());
    EXPECT_EQ(window.item("RemBlockMen")->text(), "Re&move all bars");
    EXPECT_TRUE(window.item("ResortMen")->isVisible());

    grid.Alphabet = "ABC";
    grid.Modified = false;
    window.item("NewCodeMen")->trigger();
    // The new code table has one entry per letter of the three-letter alphabet.
    EXPECT_EQ(grid.CodeTable.size(), 3);
    EXPECT_TRUE(grid.Modified);
    const std::int32_t seed = grid.ClueOrderSeed;
    // A new seed could repeat the old one by chance, so up to four resorts are tried and the loop
    // stops as soon as the seed changes.
    for (int i = 0; i < 4 && grid.ClueOrderSeed == seed; ++i)
        window.item("ResortMen")->trigger();
    EXPECT_NE(grid.ClueOrderSeed, seed);
    // The new seed must fall between 0 and 0xFFFFFF.
    EXPECT_GE(grid.ClueOrderSeed, 0);
    EXPECT_LE(grid.ClueOrderSeed, 0xFFFFFF);
}

} // namespace
