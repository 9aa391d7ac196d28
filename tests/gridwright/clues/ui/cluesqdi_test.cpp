#include "gridwright/clues/ui/cluesqdi.h"
#include "gridwright/core/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

template<class T> T *child(const QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// Row 1 "*AT": a clue square whose only word is the across word to its
// right; the rest are blocks.
class ClueSqDiTest : public ::testing::Test
{
protected:
    ClueSqDiTest() : grid(3, 3, QString())
    {
        const char *const rows[] = { "*AT", "###", "###" };
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 3; ++c) {
                TSquare *s = grid.SquareAt(c, r);
                const char ch = rows[r - 1][c - 1];
                s->SquareType = ch == '#' ? sqBlock : sqLetter;
                s->Letter = ch == '#' ? EmptyLetter : ch;
                s->WordStarts = 0;
            }
        }
        grid.SquareAt(2, 1)->SetStartsAcross(true);
        square = grid.ConvertToClueSquare(grid.SquareAt(1, 1));
    }

    QTextEdit *memo() const { return child<QTextEdit>(dialog, "Memo1"); }

    TGrid grid;
    TClueSquare *square = nullptr;
    TClueSqDi dialog;
};

TEST_F(ClueSqDiTest, TheOnlyWordIsChosenAndShown)
{
    dialog.SetBox(grid, *square);
    EXPECT_TRUE(dialog.ArrowButton(abRightClue)->isChecked());
    EXPECT_TRUE(dialog.ArrowButton(abRightClue)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.ArrowButton(abRightDown)->isVisibleTo(&dialog));
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "WordRight")->toPlainText(), QStringLiteral("AT"));
    // Only the right arrow exists, so only the right side can be raised.
    EXPECT_TRUE(child<QCheckBox>(dialog, "RaiseRight")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dialog, "RaiseLeft")->isEnabled());
    dialog.DoOK();
    EXPECT_EQ(square->ArrowSet, 0x0020);
}

TEST_F(ClueSqDiTest, HiddenArrowsSurviveAndOneArrowPerSide)
{
    square->ArrowSet = 0x8000 | 0x0200; // Down Right: not offered here
    dialog.SetBox(grid, *square);
    dialog.ArrowButton(abRightDown)->setChecked(true);
    EXPECT_FALSE(dialog.ArrowButton(abRightClue)->isChecked());
    child<QCheckBox>(dialog, "LowerRight")->setChecked(true);
    child<QCheckBox>(dialog, "RaiseRight")->setChecked(true);
    EXPECT_FALSE(child<QCheckBox>(dialog, "LowerRight")->isChecked());
    dialog.DoOK();
    EXPECT_EQ(square->ArrowSet, 0x8000 | 0x0200 | 0x0040);
    EXPECT_EQ(square->RightOffset, -1);
    EXPECT_EQ(square->LeftOffset, 0);
}

TEST_F(ClueSqDiTest, ALongPasteKeepsFiveLines)
{
    square->AClueLines = { "Old", "clue" };
    dialog.SetBox(grid, *square);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Old\nclue"));
    memo()->setFocus();
    memo()->selectAll();
    memo()->insertPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    EXPECT_EQ(dialog.ClueLines(), (QByteArrayList { "1", "2", "3", "4", "5" }));

    // Enter on the fifth line does nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(memo(), &enter);
    EXPECT_EQ(dialog.ClueLines().size(), 5);
}

TEST_F(ClueSqDiTest, OkStoresTheLinesAndMarksModified)
{
    QTimer::singleShot(0, qApp, [] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        child<QTextEdit>(*modal, "Memo1")->setPlainText(QStringLiteral("Cat\nnap"));
        child<QPushButton>(*modal, "OKBtn")->click();
    });
    EXPECT_TRUE(EditClueSquare(grid, *square));
    EXPECT_EQ(square->AClueLines, (QByteArrayList { "Cat", "nap" }));
    EXPECT_TRUE(grid.Modified);
}

TEST_F(ClueSqDiTest, CancelLeavesTheSquare)
{
    square->ArrowSet = 0x0002;
    square->AClueLines = { "Kept" };
    QTimer::singleShot(0, qApp, [] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        child<QPushButton>(*modal, "Button2")->click();
    });
    EXPECT_FALSE(EditClueSquare(grid, *square));
    EXPECT_EQ(square->ArrowSet, 0x0002);
    EXPECT_EQ(square->AClueLines, QByteArrayList { "Kept" });
    EXPECT_FALSE(grid.Modified);
}

} // namespace
