// The clue review window as the setter uses it: the page of entries, typing
// and styling clues in place, passing over entries, the clue editor and the
// page following the grid, and entries growing with their clues.

#include "gridwright/core/gridfixture.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/output/reviewentries.h"
#include "gridwright/output/ui/reviewdi.h"

#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// 1 CAT, 3 BET and 4 DOE across; 1 CABED and 2 T?TWE down.
const QStringList Rows = { "CAT", "A#.", "BET", "E#W", "DOE" };

void setClue(TGrid &grid, int col, int row, bool across, const QByteArray &text)
{
    TClue &clue = setPlainClue(grid, col, row, across, text);
    clue.Format = QByteArray::number(grid.GetWord(QPoint(col, row), across, false).size());
    clue.Explanation = "cite";
    grid.SquareAt(col, row)->Flags |= across ? sfAcrossClue : sfDownClue;
}

// Every clue of the grid with all it holds, to see what changed.
using ClueState = std::tuple<QByteArray, QByteArray, QByteArray, bool, bool>;
std::map<std::tuple<int, int, bool>, ClueState> allClues(const TGrid &grid)
{
    std::map<std::tuple<int, int, bool>, ClueState> result;
    for (const auto &s : grid.Squares)
        for (const bool across : { true, false })
            if (const TClue *c = s->Clue(across))
                result[{ s->Col, s->Row, across }]
                    = { c->Text, c->Format, c->Explanation, c->PlainText, c->Link != nullptr };
    return result;
}

class ReviewDiTest : public ::testing::Test
{
protected:
    ReviewDiTest() : grid(gridFromRows(Rows))
    {
        grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
        grid->FontNamesChange();
        grid->AcrossHeading = "Across";
        grid->DownHeading = "Down";
        grid->LinkedClueText = "See";
        setClue(*grid, 1, 1, true, "Pet");
        setClue(*grid, 1, 5, true, "Female deer");
        setClue(*grid, 3, 1, false, "Open word");
        grid->Modified = false;
    }
    ~ReviewDiTest() override { QApplication::setActiveWindow(nullptr); }

    std::unique_ptr<TReviewDi> openWindow()
    {
        auto window = std::make_unique<TReviewDi>(*grid, &editor);
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    template<class T> static T *child(const QObject &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static TReviewEdit *entry(const TReviewDi &window, QPoint pos, bool across)
    {
        for (TReviewEdit *edit : window.edits())
            if (QPoint(edit->Col, edit->Row) == pos && bool(edit->Across) == across)
                return edit;
        ADD_FAILURE() << "no entry at " << pos.x() << "," << pos.y();
        return nullptr;
    }

    std::unique_ptr<TGrid> grid;
    TMainSettings settings;
    TEditDi editor { settings };
};

TEST_F(ReviewDiTest, PageListsEveryClueWithItsNumberAndAnswer)
{
    grid->ClueFormat.WithPeriod = 1;
    auto window = openWindow();
    const QList<TReviewEdit *> edits = window->edits();
    ASSERT_EQ(edits.size(), 5);
    const QList<std::tuple<int, int, int, QString, bool>> expected = {
        { 1, 1, 1, "Pet", true }, { 1, 3, 1, "", true },           { 1, 5, 1, "Female deer", true },
        { 1, 1, 0, "", true },    { 3, 1, 0, "Open word", false },
    };
    for (int i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &[col, row, across, text, enabled] = expected[i];
        EXPECT_EQ(edits[i]->Col, col);
        EXPECT_EQ(edits[i]->Row, row);
        EXPECT_EQ(edits[i]->Across, across);
        // The explanation is not part of the clue shown.
        EXPECT_EQ(edits[i]->toPlainText(), text);
        EXPECT_EQ(edits[i]->isEnabled(), enabled);
    }
    QStringList numbers;
    for (const TNumLabel *label : window->findChildren<TNumLabel *>())
        numbers << label->text();
    EXPECT_EQ(numbers, QStringList({ "1.", "3.", "4.", "1.", "2." }));
    QStringList answers;
    for (const TSolLabel *label : window->findChildren<TSolLabel *>())
        answers << label->text();
    EXPECT_EQ(answers, QStringList({ "CAT", "BET", "DOE", "CABED", "T?TWE" }));

    // Entries follow each other down the page, the Down heading between the
    // two directions.
    const int downTop = child<QLabel>(*window, "DownLab")->y();
    EXPECT_EQ(child<QLabel>(*window, "DownLab")->text(), QStringLiteral("Down"));
    for (int i = 1; i < edits.size(); ++i)
        EXPECT_GT(edits[i]->y(), edits[i - 1]->y());
    EXPECT_LT(edits[2]->y(), downTop);
    EXPECT_GT(edits[3]->y(), downTop);
    EXPECT_TRUE(child<QFrame>(*window, "ToolPanel")->isEnabled());
}

TEST_F(ReviewDiTest, LinkedClueIsEditedOnceThroughItsFirstPart)
{
    // 1 across runs on into 3 across.
    setClue(*grid, 1, 3, true, "");
    linkClues(*grid, QPoint(1, 1), true, QPoint(1, 3), true, "1/3");
    const auto before = allClues(*grid);

    auto window = openWindow();
    ASSERT_EQ(window->edits().size(), 4);
    EXPECT_EQ(window->findChildren<TNumLabel *>().first()->text(), QStringLiteral("1/3"));
    TReviewEdit *edit = entry(*window, { 1, 1 }, true);
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    edit->insertPlainText(QStringLiteral("Pet taxi"));
    child<QPushButton>(*window, "Button1")->click();

    auto after = before;
    std::get<0>(after[{ 1, 1, true }]) = "Pet taxi";
    EXPECT_EQ(allClues(*grid), after);
    EXPECT_TRUE(grid->Modified);
}

TEST_F(ReviewDiTest, EditingAnEntryChangesExactlyThatClue)
{
    auto window = openWindow();
    const auto before = allClues(*grid);

    // A word without a clue gets one when something is typed for it.
    TReviewEdit *bet = entry(*window, { 1, 3 }, true);
    ASSERT_TRUE(bet);
    bet->setFocus();
    QTest::keyClicks(bet, QStringLiteral("Wager"));
    QTest::keyClick(bet, Qt::Key_Tab);
    EXPECT_TRUE(entry(*window, { 1, 5 }, true)->hasFocus());
    auto after = before;
    after[{ 1, 3, true }] = { "Wager", "3", "", true, false };
    EXPECT_EQ(allClues(*grid), after);
    EXPECT_TRUE(grid->Modified);
    EXPECT_TRUE(grid->SquareAt(1, 3)->Flags & sfAcrossClue);

    // A styled word makes it rich text; the explanation stays.
    TReviewEdit *pet = entry(*window, { 1, 1 }, true);
    pet->setFocus();
    pet->selectAll();
    QTest::keyClick(pet, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(child<QToolButton>(*window, "BoldBut")->isChecked());
    child<QPushButton>(*window, "Button1")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const TClue &styled = *grid->SquareAt(1, 1)->AcrossClue;
    EXPECT_FALSE(styled.PlainText);
    EXPECT_TRUE(styled.Text.contains("\\b")) << styled.Text.constData();
    EXPECT_TRUE(styled.Text.contains("Pet"));
    EXPECT_EQ(styled.Explanation, "cite");
}

TEST_F(ReviewDiTest, PassingOverEveryEntryChangesNothing)
{
    const auto before = allClues(*grid);
    auto window = openWindow();
    const QList<TReviewEdit *> edits = window->edits();
    ASSERT_FALSE(edits.isEmpty());
    edits.first()->setFocus();
    for (int i = 0; i < 2 * edits.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < edits.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Typing and taking it back leaves the word without a clue too.
    TReviewEdit *bet = entry(*window, { 1, 3 }, true);
    bet->setFocus();
    QTest::keyClicks(bet, QStringLiteral("X"));
    QTest::keyClick(bet, Qt::Key_Backspace);
    child<QPushButton>(*window, "Button1")->click();

    EXPECT_EQ(allClues(*grid), before);
    EXPECT_FALSE(grid->Modified);
}

TEST_F(ReviewDiTest, IncompleteWordIsReadOnly)
{
    auto window = openWindow();
    TReviewEdit *open = entry(*window, { 3, 1 }, false);
    ASSERT_TRUE(open);
    platform::ScopedMessageAnswers answers;
    window->OpenClueEditor(open);
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text,
              QStringLiteral("You can only edit clues for complete words"));
    EXPECT_EQ(answers.requests()[0].caption, QStringLiteral("Edit Clue"));
    int runs = 0;
    editor.execEditor = [&runs](TEditDi &) { return ++runs, 0; };
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);

    // A puzzle numbered by first letter shows the headings only.
    grid->ClueNumbering = cnFirstLetter;
    auto headingsOnly = openWindow();
    EXPECT_TRUE(headingsOnly->edits().isEmpty());
    EXPECT_FALSE(child<QFrame>(*headingsOnly, "ToolPanel")->isEnabled());
}

TEST_F(ReviewDiTest, ClueEditorRunsOnTheEntryAndThePageFollowsTheGrid)
{
    auto window = openWindow();
    TReviewEdit *bet = entry(*window, { 1, 3 }, true);
    ASSERT_TRUE(bet);
    bet->setFocus();
    QTest::keyClicks(bet, QStringLiteral("Wager"));

    int runs = 0;
    editor.execEditor = [this, &runs](TEditDi &dialog) {
        ++runs;
        // What was typed is in the puzzle before the editor opens.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Clue: 3 Across"));
        EXPECT_EQ(grid->SquareAt(1, 3)->AcrossClue->Text, "Wager");
        // While the editor is open the grid changes: blocks take the place
        // of 3 across and split 2 down into 2 and a new 3 down, which are
        // complete.
        grid->MakeBlock(*grid->SquareAt(2, 3));
        grid->MakeBlock(*grid->SquareAt(3, 3));
        grid->SetSquareContent('O', *grid->SquareAt(3, 2));
        // The editor ends on 1 down.
        grid->MoveCursor(QPoint(1, 1));
        dialog.Direction = 0;
        return int(QDialog::Rejected);
    };
    QTest::keyClick(bet, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(runs, 1);

    QStringList numbers;
    for (const TNumLabel *label : window->findChildren<TNumLabel *>())
        numbers << label->text();
    EXPECT_EQ(numbers, QStringList({ "1", "4", "1", "2", "3" }));
    QStringList answers;
    for (const TSolLabel *label : window->findChildren<TSolLabel *>())
        answers << label->text();
    EXPECT_EQ(answers, QStringList({ "CAT", "DOE", "CABED", "TO", "WE" }));
    for (TReviewEdit *edit : window->edits())
        EXPECT_TRUE(edit->isEnabled());
    // The entry the editor ended on has the focus.
    EXPECT_TRUE(entry(*window, { 1, 1 }, false)->hasFocus());
}

TEST_F(ReviewDiTest, EntriesGrowAndShrinkWithTheirClues)
{
    auto window = openWindow();
    TReviewEdit *pet = entry(*window, { 1, 1 }, true);
    TReviewEdit *bet = entry(*window, { 1, 3 }, true);
    QLabel *down = child<QLabel>(*window, "DownLab");
    ASSERT_TRUE(pet && bet);
    const int betTop = bet->y();
    const int downTop = down->y();
    const int line = window->LineHeight;

    pet->setFocus();
    pet->moveCursor(QTextCursor::End);
    QTest::keyClicks(pet, QString(QStringLiteral("and more words ")).repeated(12));
    const int grown = pet->height();
    EXPECT_GT(grown, 2 * line);
    EXPECT_EQ(bet->y() - betTop, grown - line);
    EXPECT_EQ(down->y() - downTop, grown - line);
    EXPECT_GE(bet->y(), pet->y() + pet->height());

    pet->selectAll();
    QTest::keyClick(pet, Qt::Key_Delete);
    EXPECT_EQ(bet->y(), betTop);
    EXPECT_EQ(down->y(), downTop);
    // Cleared, the entry still holds a line for its answer.
    EXPECT_GE(bet->y(), pet->y() + line);
}

TEST_F(ReviewDiTest, LongAnswersWrapAndLongNumbersTakeALineOfTheirOwn)
{
    // 1 across runs on into 2 across; both are 30 letters long.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    grid = gridFromRows({ letters, QString(30, QLatin1Char('#')), letters });
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    grid->FontNamesChange();
    TClue &first = *(grid->SquareAt(1, 1)->AcrossClue = std::make_unique<TClue>());
    first.Format = "5,5,5,5,5,5,5,5,5,5,5,5";
    grid->SquareAt(1, 3)->AcrossClue = std::make_unique<TClue>();
    linkClues(*grid, QPoint(1, 1), true, QPoint(1, 3), true, "1/2/3/4/5/6/7/8/9/10/11");

    auto window = openWindow();
    const QList<TNumLabel *> numbers = window->findChildren<TNumLabel *>();
    const QList<TSolLabel *> answers = window->findChildren<TSolLabel *>();
    ASSERT_EQ(window->edits().size(), 1);
    ASSERT_EQ(numbers.size(), 1);
    ASSERT_EQ(answers.size(), 1);
    const int line = window->LineHeight;
    TReviewEdit *edit = window->edits().first();
    // The number is wider than its column: the clue starts a line lower.
    EXPECT_GT(numbers[0]->width(), window->NumColWidth);
    EXPECT_EQ(edit->y(), numbers[0]->y() + line);
    // The answer wraps over as many lines as its width needs.
    const TSolLabel &answer = *answers[0];
    EXPECT_EQ(answer.y(), edit->y());
    const int width = QFontMetrics(grid->ClueFont).horizontalAdvance(answer.text());
    ASSERT_GT(width, window->AnswerWidth);
    EXPECT_EQ(answer.height(), (width / window->AnswerWidth + 1) * line);
    EXPECT_TRUE(answer.wordWrap());
    EXPECT_GE(child<QLabel>(*window, "DownLab")->y(), answer.y() + answer.height());
}

TEST_F(ReviewDiTest, LinkedNumbersKeepTheirGapToTheClue)
{
    // 1 across runs on into 3 across under the linked numbers below: each
    // stands before its clue with the gap a plain number has, or on a line
    // of its own.
    setClue(*grid, 1, 3, true, "");
    linkClues(*grid, QPoint(1, 1), true, QPoint(1, 3), true, "");
    const QFont font = grid->ClueFont;
    const struct
    {
        const char *numberText;
        bool rightAligned;
        bool period;
    } cases[] = {
        { "16/49", false, false }, { "35/30", false, false }, { "16/49", true, false },
        { "35/30", true, false },  { "1/3", false, true },    { "1/3", true, true },
        { "12/5A", false, false }, { "12/5A", true, true },   { "100", true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.numberText) + (c.rightAligned ? " right" : " left")
                     + (c.period ? " with period" : ""));
        grid->SquareAt(1, 1)->AcrossClue->Link->NumberText = c.numberText;
        grid->ClueFormat.RightAligned = c.rightAligned;
        grid->ClueFormat.WithPeriod = c.period;
        auto window = openWindow();
        // What a plain number keeps: the sample number fills the column but
        // for the gap.
        const int plainGap
            = window->NumColWidth - QFontMetrics(font).horizontalAdvance(ReviewNumberSample(*grid));
        const TNumLabel *number = window->findChildren<TNumLabel *>().first();
        ASSERT_EQ(number->text(), QString::fromLatin1(c.numberText) + (c.period ? "." : ""));
        const TReviewEdit *edit = entry(*window, { 1, 1 }, true);
        ASSERT_TRUE(edit);
        if (edit->y() == number->y()) {
            EXPECT_GE(number->x(), 0);
            EXPECT_GE(edit->x() - (number->x() + number->width()), plainGap);
        } else {
            EXPECT_EQ(edit->y(), number->y() + window->LineHeight);
        }
    }
}

TEST_F(ReviewDiTest, PageKeysScrollAndThePopUpFollowsTheToolPanel)
{
    // Enough clues to scroll by pages: a lattice of 15 x 15, in a window
    // that shows a third of them whatever the clue font's line height.
    QStringList rows;
    for (int r = 0; r < 15; ++r) {
        QString row;
        for (int c = 0; c < 15; ++c)
            row += (r % 2 && c % 2) ? QLatin1Char('#') : QChar('A' + (r + c) % 26);
        rows << row;
    }
    grid = gridFromRows(rows);
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    grid->FontNamesChange();
    auto window = openWindow();
    auto *scroller = child<QScrollArea>(*window, "Scroller");
    window->resize(600, 300);
    window->resize(600, 300 - scroller->viewport()->height() + scroller->widget()->height() / 3);
    QScrollBar *bar = scroller->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->pageStep());
    TReviewEdit *first = window->edits().first();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    // The page keys only scroll: the caret and the clue stay.
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->toPlainText().isEmpty());
    QTest::keyClick(first, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);

    // Typing in an entry scrolled out of view brings it back.
    TReviewEdit *last = window->edits().last();
    last->setFocus();
    bar->setValue(0);
    QTest::keyClicks(last, QStringLiteral("x"));
    EXPECT_GT(bar->value(), 0);

    window->FontMenPopup();
    for (QAction *item : window->FontMen()->actions())
        EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(window->edits().first()->isEnabled());

    // Nothing to edit: the menu shows nothing and its keys do nothing.
    for (auto &square : grid->Squares)
        if (square->SquareType == sqLetter)
            grid->SetSquareContent(EmptyLetter, *square);
    auto empty = openWindow();
    empty->FontMenPopup();
    for (QAction *item : empty->FontMen()->actions())
        EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(child<QAction>(*empty, "B1")->isEnabled());
    EXPECT_FALSE(child<QFrame>(*empty, "ToolPanel")->isEnabled());
}

} // namespace

// One OK closes the window; no second one stands beside the tool buttons.
TEST_F(ReviewDiTest, OneOkButton)
{
    auto window = openWindow();
    int shown = 0;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        shown += button->isVisible() && button->text().remove('&') == QStringLiteral("OK");
    EXPECT_EQ(shown, 1);
}
