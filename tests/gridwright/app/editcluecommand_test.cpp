// Clue > Edit clue in a puzzle window: clues written, styled and stepped
// through in the editor are in the puzzle after it is saved and opened
// again.

#include "gridwright/app/puzzlewindowfixture.h"
#include "gridwright/clues/fakelxdr.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi1.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Finds a named child of type T and records a failure without stopping the test when there is
// none. The caller still gets the null pointer back.
template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The empty square in the middle row leaves 2 down unfinished, which the refusal test uses.
class EditClueCommandTest : public PuzzleWindowTest
{
protected:
    // CAT / A#. / BET: 1 CAT across, 1 CAB down, 3 BET across.
    QString writeCrossword() { return writePuzzleFile({ "CAT", "A#.", "BET" }, "CAT.GW4"); }
};

TEST_F(EditClueCommandTest, CluesWrittenInTheEditorAreSavedWithThePuzzle)
{
    const QString path = writeCrossword();
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    // No dictionary is bound, so the window's dictionary command is hidden.
    EXPECT_FALSE(child<QAction>(window, "LexidorMen")->isVisible());

    // Column 2 of row 1 going across lies inside 1 across, so the editor opens on 1 Across though
    // the cursor is not on its first square.
    window->Grid->CursorPos = QPoint(2, 1);
    window->Grid->Across = true;
    int runs = 0;
    // execEditor takes the place of running the editor; each lambda drives it and returns its
    // result.
    main->editDi()->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        auto *text = child<QTextEdit>(&editor, "ClueText");
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 1 Across"));
        text->insertPlainText(QStringLiteral("Pet"));
        // From 1 Across, NextClue goes to 1 Down, whose text "Taxi" is checked after reopening.
        // The next NextClue reaches 3 Across.
        editor.NextClue();
        text->insertPlainText(QStringLiteral("Taxi"));
        text->selectAll();
        child<QAction>(&editor, "Void4")->trigger(); // italic
        editor.NextClue();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 3 Across"));
        text->insertPlainText(QStringLiteral("Wager"));
        // Button3 closes the editor keeping all three clues, as the reopened puzzle shows below.
        child<QPushButton>(&editor, "Button3")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_EQ(runs, 1);
    // The tool bar's button edits the active puzzle's clue the same way.
    main->editDi()->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 1 Across"));
        EXPECT_EQ(child<QTextEdit>(&editor, "ClueText")->toPlainText(), QStringLiteral("Pet"));
        return 0;
    };
    // The cursor moves to the last square of CAT, still 1 Across. The tool bar button acts on
    // main's ActivePuzzle, hence the assert.
    window->Grid->CursorPos = QPoint(3, 1);
    window->Grid->Across = true;
    ASSERT_EQ(main->ActivePuzzle(), window);
    child<QToolButton>(main.get(), "EditClueButton")->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(window->Grid->Modified);
    ASSERT_TRUE(window->FileSaveClick());
    close(window);

    window = open(path);
    ASSERT_NE(window, nullptr);
    const TGrid &grid = *window->Grid;
    ASSERT_NE(grid.SquareAt(1, 1)->AcrossClue, nullptr);
    ASSERT_NE(grid.SquareAt(1, 1)->DownClue, nullptr);
    ASSERT_NE(grid.SquareAt(1, 3)->AcrossClue, nullptr);
    EXPECT_EQ(grid.SquareAt(1, 1)->AcrossClue->Text, "Pet");
    // The italic clue is stored as styled text, not plain, with an italic mark in its text.
    EXPECT_FALSE(grid.SquareAt(1, 1)->DownClue->PlainText);
    EXPECT_TRUE(grid.SquareAt(1, 1)->DownClue->Text.contains("\\i"));
    EXPECT_EQ(grid.SquareAt(1, 3)->AcrossClue->Text, "Wager");

    // Shown again in the editor, the styled clue keeps its style.
    window->Grid->CursorPos = QPoint(1, 2);
    window->Grid->Across = false;
    main->editDi()->execEditor = [](TEditDi &editor) {
        auto *text = child<QTextEdit>(&editor, "ClueText");
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Taxi"));
        text->selectAll();
        EXPECT_TRUE(child<QToolButton>(&editor, "ItalicBut")->isChecked());
        // Button4 closes the editor without keeping anything, so the freshly opened grid stays
        // unmodified.
        child<QPushButton>(&editor, "Button4")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_FALSE(window->Grid->Modified);
}

// The dictionary the main window binds is offered by the puzzle windows and
// the clue editor, and taken back from both when the program ends.
TEST_F(EditClueCommandTest, TheMainWindowsDictionaryIsOfferedUntilReleased)
{
    // The fake records calls as a string. reset clears it so that only the trigger's call is
    // compared.
    FakeLxdr fake;
    main->BindDictionary(QStringLiteral(WP_FAKE_LXDR));
    ASSERT_NE(main->dictionary(), nullptr);
    EXPECT_TRUE(child<QAction>(main->editDi(), "LexidorMenu")->isVisible());
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(child<QAction>(window, "LexidorMen")->isVisible());

    window->Grid->CursorPos = QPoint(1, 1);
    window->Grid->Across = false;
    fake.reset();
    child<QAction>(window, "LexidorMen")->trigger();
    // The cursor at (1, 1) going down picks 1 down, CAB, as the word passed to the dictionary.
    EXPECT_EQ(fake.calls(), "show(CAB,42)");

    main->ReleaseDictionary();
    EXPECT_EQ(main->dictionary(), nullptr);
    // Releasing adds one more call to the fake's record, after the earlier show.
    EXPECT_EQ(fake.calls(), "show(CAB,42) 11");
    EXPECT_FALSE(child<QAction>(main->editDi(), "LexidorMenu")->isVisible());
}

TEST_F(EditClueCommandTest, FindersInsertIntoTheOpenEditorAndStayUsableBesideIt)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    TAnagDi &anagrams = *main->anagDi();
    // With no editor open, insertIntoClue reports failure and inserts nothing.
    EXPECT_FALSE(anagrams.insertIntoClue(QStringLiteral("tinsel")));
    main->editDi()->execEditor = [&](TEditDi &editor) {
        editor.show();
        // The puzzle waits for the editor; the finders, made as the
        // editor's own windows, do not.
        EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
        EXPECT_EQ(editor.parentWidget(), main.get());
        EXPECT_EQ(anagrams.parentWidget(), &editor);
        EXPECT_EQ(main->findWordDi1()->parentWidget(), &editor);
        EXPECT_TRUE(anagrams.insertIntoClue(QStringLiteral("tinsel")));
        EXPECT_EQ(child<QTextEdit>(&editor, "ClueText")->toPlainText(), QStringLiteral("tinsel"));
        child<QPushButton>(&editor, "Button3")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    // After the editor closes, insertion is refused again, and the word it inserted stays as 1
    // Across's clue.
    EXPECT_FALSE(main->editDi()->isVisible());
    EXPECT_FALSE(anagrams.insertIntoClue(QStringLiteral("tinsel")));
    ASSERT_NE(window->Grid->SquareAt(1, 1)->AcrossClue, nullptr);
    EXPECT_EQ(window->Grid->SquareAt(1, 1)->AcrossClue->Text, "tinsel");
}

// The editor's finder buttons open the main window's finders, and its hints
// leave the main window's status bar as it closes.
TEST_F(EditClueCommandTest, TheEditorReachesTheFindersAndTheStatusBarOfTheMainWindow)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    window->Grid->CursorPos = QPoint(1, 1);
    window->Grid->Across = true;
    // No anagram list: the search says so and ends.
    platform::ScopedMessageAnswers answers;
    // The status bar is preset to "Hint". While the editor is open it still reads "Hint"; after
    // the editor closes it is empty.
    main->StatusPanel1->setText(QStringLiteral("Hint"));
    main->editDi()->execEditor = [this](TEditDi &editor) {
        editor.show();
        // SpeedButton2 opens the anagram finder on the current word, CAT, with the cursor at (1,
        // 1) going across.
        child<QToolButton>(&editor, "SpeedButton2")->click();
        EXPECT_TRUE(main->anagDi()->isVisible());
        EXPECT_EQ(child<QComboBox>(main->anagDi(), "AnagWord")->currentText(), "CAT");
        child<QToolButton>(&editor, "SpeedButton3")->click();
        EXPECT_TRUE(main->findWordDi1()->isVisible());
        EXPECT_EQ(main->StatusPanel1->text(), QStringLiteral("Hint"));
        child<QPushButton>(&editor, "Button4")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    // The one message comes from the anagram search finding no list.
    EXPECT_EQ(answers.requests().size(), 1);
    EXPECT_TRUE(main->StatusPanel1->text().isEmpty());
}

TEST_F(EditClueCommandTest, RefusedOutsideTheEditViewAndOnIncompleteWords)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    int runs = 0;
    main->editDi()->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        return 0;
    };
    platform::ScopedNotices notices;
    platform::ScopedMessageAnswers answers;
    // In puzzle view the command gives one notice. Back in edit view on an unfinished word, it
    // gives one message box. Neither opens the editor.
    window->Grid->SetView(vmPuzzle);
    child<QAction>(window, "EditClueMenu")->trigger();
    window->Grid->SetView(vmEdit);
    window->Grid->CursorPos = QPoint(3, 2); // the unfinished down word T?T
    window->Grid->Across = false;
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(notices.texts().size(), 1);
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text,
              QStringLiteral("You can only edit clues for complete words"));
}

} // namespace
