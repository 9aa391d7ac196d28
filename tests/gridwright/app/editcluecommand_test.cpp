// Clue > Edit clue in a puzzle window: clues written, styled and stepped
// through in the editor are in the puzzle after it is saved and opened
// again.

#include "gridwright/app/puzzlewindowfixture.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class EditClueCommandTest : public PuzzleWindowTest
{
protected:
    void SetUp() override
    {
        PuzzleWindowTest::SetUp();
        EditDi = new TEditDi(main.get());
    }

    // CAT / A#. / BET: 1 CAT across, 1 CAB down, 3 BET across.
    QString writeCrossword() { return writePuzzleFile({ "CAT", "A#.", "BET" }, "CAT.GW4"); }
};

TEST_F(EditClueCommandTest, CluesWrittenInTheEditorAreSavedWithThePuzzle)
{
    const QString path = writeCrossword();
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(child<QAction>(window, "LexidorMen")->isVisible());

    window->Grid->CursorPos = QPoint(2, 1);
    window->Grid->Across = true;
    int runs = 0;
    EditDi->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        auto *text = child<QTextEdit>(&editor, "ClueText");
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 1 Across"));
        text->insertPlainText(QStringLiteral("Pet"));
        editor.NextClue();
        text->insertPlainText(QStringLiteral("Taxi"));
        text->selectAll();
        child<QAction>(&editor, "Void4")->trigger(); // italic
        editor.NextClue();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 3 Across"));
        text->insertPlainText(QStringLiteral("Wager"));
        child<QPushButton>(&editor, "Button3")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_EQ(runs, 1);
    // The tool bar's button edits the active puzzle's clue the same way.
    EditDi->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Clue: 1 Across"));
        EXPECT_EQ(child<QTextEdit>(&editor, "ClueText")->toPlainText(), QStringLiteral("Pet"));
        return 0;
    };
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
    EXPECT_FALSE(grid.SquareAt(1, 1)->DownClue->PlainText);
    EXPECT_TRUE(grid.SquareAt(1, 1)->DownClue->Text.contains("\\i"));
    EXPECT_EQ(grid.SquareAt(1, 3)->AcrossClue->Text, "Wager");

    // Shown again in the editor, the styled clue keeps its style.
    window->Grid->CursorPos = QPoint(1, 2);
    window->Grid->Across = false;
    EditDi->execEditor = [](TEditDi &editor) {
        auto *text = child<QTextEdit>(&editor, "ClueText");
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Taxi"));
        text->selectAll();
        EXPECT_TRUE(child<QToolButton>(&editor, "ItalicBut")->isChecked());
        child<QPushButton>(&editor, "Button4")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_FALSE(window->Grid->Modified);
}

TEST_F(EditClueCommandTest, FindersInsertIntoTheOpenEditorAndStayUsableBesideIt)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(InsertIntoOpenClue(QStringLiteral("tinsel")));
    EditDi->execEditor = [&](TEditDi &editor) {
        editor.show();
        // The puzzle waits for the editor; the finders, made as the
        // editor's own windows, do not.
        EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
        EXPECT_EQ(editor.parentWidget(), main.get());
        EXPECT_TRUE(InsertIntoOpenClue(QStringLiteral("tinsel")));
        EXPECT_EQ(child<QTextEdit>(&editor, "ClueText")->toPlainText(), QStringLiteral("tinsel"));
        child<QPushButton>(&editor, "Button3")->click();
        return editor.result();
    };
    child<QAction>(window, "EditClueMenu")->trigger();
    EXPECT_FALSE(EditDi->isVisible());
    EXPECT_FALSE(InsertIntoOpenClue(QStringLiteral("tinsel")));
    ASSERT_NE(window->Grid->SquareAt(1, 1)->AcrossClue, nullptr);
    EXPECT_EQ(window->Grid->SquareAt(1, 1)->AcrossClue->Text, "tinsel");
}

TEST_F(EditClueCommandTest, RefusedOutsideTheEditViewAndOnIncompleteWords)
{
    TCWWin *window = open(writeCrossword());
    ASSERT_NE(window, nullptr);
    int runs = 0;
    EditDi->execEditor = [&runs](TEditDi &editor) {
        ++runs;
        return 0;
    };
    platform::ScopedNotices notices;
    platform::ScopedMessageAnswers answers;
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
