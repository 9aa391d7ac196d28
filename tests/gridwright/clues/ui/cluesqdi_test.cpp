/*
 * Tests the clue-square dialog: which arrows and neighbouring words it offers, how it edits the
 * square's lines, colours and arrow offsets, where its widgets sit and how it looks up stored
 * clues. Fixtures build small grids with one clue square and hand it to SetBox; DoOK or the
 * EditClueSquare command then writes the edits back into the square. Widgets are found by object
 * name, and arrow buttons through ArrowButton. The database fixture writes a clue file into a
 * temporary home and attaches it to the grid before the dialog is filled.
 */
#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/ui/cluesqdi.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

template<class T> T *child(const QWidget &dialog, const char *name)
{
    // Looks the widget up by object name; a missing one is reported with its name as a non-fatal
    // failure, and findChild's result is returned unchanged.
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
        // Only '#' makes a block; '*' starts out as an ordinary letter square and is converted to
        // the clue square below.
        const char *const rows[] = { "*AT", "###", "###" };
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 3; ++c) {
                // SquareAt takes the column first, then the row.
                TSquare *s = grid.SquareAt(c, r);
                const char ch = rows[r - 1][c - 1];
                s->SquareType = ch == '#' ? sqBlock : sqLetter;
                s->Letter = ch == '#' ? EmptyLetter : ch;
                // Word starts are cleared everywhere, so the across start set at column 2 is the
                // only word the clue square can point to.
                s->WordStarts = 0;
            }
        }
        grid.SquareAt(2, 1)->SetStartsAcross(true);
        // The converted square is returned as a new object, so the pointer kept is the one the
        // grid now holds.
        square = grid.ConvertToClueSquare(grid.SquareAt(1, 1));
    }

    QTextEdit *memo() const { return child<QTextEdit>(dialog, "Memo1"); }

    TGrid grid;
    TClueSquare *square = nullptr;
    TMainSettings settings;
    TClueSqDi dialog { settings };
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
    // The square had no arrows before; the only offered arrow is chosen on opening and is stored
    // as 0x0020 on OK.
    dialog.DoOK();
    EXPECT_EQ(square->ArrowSet, 0x0020);
}

TEST_F(ClueSqDiTest, HiddenArrowsSurviveAndOneArrowPerSide)
{
    // Arrows the square's neighbours do not offer must still be kept when the dialog stores its
    // choice.
    square->ArrowSet = 0x8000 | 0x0200; // Down Right: not offered here
    dialog.SetBox(grid, *square);
    dialog.ArrowButton(abRightDown)->setChecked(true);
    // Choosing the bent arrow on the right clears the straight one: each side holds at most one
    // arrow.
    EXPECT_FALSE(dialog.ArrowButton(abRightClue)->isChecked());
    child<QCheckBox>(dialog, "LowerRight")->setChecked(true);
    child<QCheckBox>(dialog, "RaiseRight")->setChecked(true);
    // Raise and lower on one side exclude each other, so ticking raise clears lower.
    EXPECT_FALSE(child<QCheckBox>(dialog, "LowerRight")->isChecked());
    dialog.DoOK();
    // The chosen bent right arrow is stored as 0x0040 beside the two hidden bits, and the raise is
    // stored as a right offset of -1.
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
    // Eight pasted lines are cut to the first five.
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
        // Set inside the command's modal loop, then OK is pressed so EditClueSquare stores the
        // lines and returns true.
        child<QTextEdit>(*modal, "Memo1")->setPlainText(QStringLiteral("Cat\nnap"));
        child<QPushButton>(*modal, "OKBtn")->click();
    });
    EXPECT_TRUE(EditClueSquare(grid, *square, settings));
    EXPECT_EQ(square->AClueLines, (QByteArrayList { "Cat", "nap" }));
    EXPECT_TRUE(grid.Modified);
}

// A line too long for the square is kept as the editor wraps it, so the
// grid shows what was edited; the five lines count as they are shown.
TEST_F(ClueSqDiTest, LongLinesAreKeptAsTheEditorWrapsThem)
{
    square->AClueLines = {};
    dialog.SetBox(grid, *square);
    const QString clue = QStringLiteral("Capital city on the river Seine");
    memo()->setPlainText(clue);
    const QByteArrayList wrapped = dialog.ClueLines();
    ASSERT_GT(wrapped.size(), 1);
    ASSERT_LE(wrapped.size(), 5);
    // Wrapping breaks at spaces and drops them, so joining the lines with single spaces gives back
    // the typed clue.
    EXPECT_EQ(wrapped.join(' '), clue.toLatin1());

    // Sixty words wrap to more than five lines; only the first five wrapped lines are kept, and
    // they form a prefix of the text.
    const QString words = QStringLiteral("word ").repeated(60).trimmed();
    memo()->selectAll();
    memo()->insertPlainText(words);
    const QByteArrayList kept = dialog.ClueLines();
    EXPECT_EQ(kept.size(), 5);
    EXPECT_TRUE(words.toLatin1().startsWith(kept.join(' ')));
    // Shift+Enter breaks a line too, and is no more allowed on the fifth.
    memo()->setPlainText(QStringLiteral("1\n2\n3\n4"));
    memo()->moveCursor(QTextCursor::End);
    // Shift+Return on the fourth line adds the fifth line, where the "5" is typed; the second
    // Shift+Return is ignored.
    QTest::keyClick(memo(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo(), QStringLiteral("5"));
    QTest::keyClick(memo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(dialog.ClueLines(), (QByteArrayList { "1", "2", "3", "4", "5" }));
}

TEST_F(ClueSqDiTest, AnEmptyTextIsNoLines)
{
    square->AClueLines = { "Gone" };
    dialog.SetBox(grid, *square);
    memo()->clear();
    // An empty editor gives no lines at all, not one empty line.
    EXPECT_TRUE(dialog.ClueLines().isEmpty());
    memo()->setPlainText(QStringLiteral("\nSecond"));
    // A leading empty line is kept as an empty entry, so only a wholly empty text drops its lines.
    EXPECT_EQ(dialog.ClueLines(), (QByteArrayList { "", "Second" }));
}

TEST_F(ClueSqDiTest, CancelLeavesTheSquare)
{
    square->ArrowSet = 0x0002;
    square->AClueLines = { "Kept" };
    QTimer::singleShot(0, qApp, [] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        // Button2 closes without storing; the arrow set, the lines and the modified flag must stay
        // as they were.
        child<QPushButton>(*modal, "Button2")->click();
    });
    EXPECT_FALSE(EditClueSquare(grid, *square, settings));
    EXPECT_EQ(square->ArrowSet, 0x0002);
    EXPECT_EQ(square->AClueLines, QByteArrayList { "Kept" });
    EXPECT_FALSE(grid.Modified);
}

// A clue square formatted on its own shows its colours; the grid's default
// and no colour leave the square white with dark text, never black on black.
TEST_F(ClueSqDiTest, OwnColoursOfTheSquare)
{
    // The expected default colours come from the application palette, so the test holds under any
    // style.
    const QColor white = QPalette().color(QPalette::Base);
    const QColor text = QPalette().color(QPalette::Text);
    struct Case
    {
        TColor textColor;
        TColor background;
        QColor shownText;
        QColor shownBackground;
    };
    const Case cases[] = {
        { 0x0000FF, 0x00FFFF, QColor(255, 0, 0), QColor(255, 255, 0) },
        { clDefault, clDefault, QColor(0, 0, 0), white },
        { clNone, clNone, text, white },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textColor);
        // The colours count only when the square carries its own format flag.
        square->Flags |= sfOwnFormat;
        square->TextColor = c.textColor;
        square->BackgroundColor = c.background;
        // A new dialog for each case, so the palette of one case cannot carry into the next.
        TClueSqDi editor(settings);
        editor.SetBox(grid, *square);
        const auto *memo = child<QTextEdit>(editor, "Memo1");
        const auto *panel = child<QWidget>(editor, "TheSquare");
        EXPECT_EQ(memo->palette().color(QPalette::Text), c.shownText);
        EXPECT_EQ(memo->palette().color(QPalette::Base), c.shownBackground);
        EXPECT_EQ(panel->palette().color(panel->backgroundRole()), c.shownBackground);
    }
}

// Row 2 "E*FG": the clue square offers Up Left, Left Up, Right, Right Down,
// Down and Down Right, so that each side has a bent or a straight arrow to
// try.
class ClueSqDiPlacementTest : public ::testing::Test
{
protected:
    // The clue square is at column 2, row 2; the words about it give each side a straight or a
    // bent arrow to test.
    ClueSqDiPlacementTest() : grid(gridFromRows({ "AB#D", "E*FG", "#HIJ", "KLMN" }))
    {
        square = static_cast<TClueSquare *>(grid->SquareAt(2, 2));
    }

    template<class T> T *get(const char *name) const { return child<T>(dialog, name); }
    QRect at(const char *name) const { return get<QWidget>(name)->geometry(); }

    std::unique_ptr<TGrid> grid;
    TClueSquare *square = nullptr;
    TMainSettings settings;
    TClueSqDi dialog { settings };
};

// The word above or below runs on from its arrow in the arrow's direction,
// within the width of the raise and lower boxes.
TEST_F(ClueSqDiPlacementTest, WordsRunOnFromTheirArrows)
{
    ASSERT_EQ(square->SquareType, sqClue);
    struct Case
    {
        std::uint16_t arrowSet;
        const char *label;
        const char *button;
        int tag;
        QString word;
    };
    const Case cases[] = {
        { 0x0002, "WordAbove", "UpLeft", 3, QStringLiteral("AB") },
        { 0x0200, "WordBelow", "DownRight", 1, QStringLiteral("HIJ") },
        { 0x0100, "WordBelow", "DownClue", 2, QStringLiteral("HL") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        square->ArrowSet = c.arrowSet;
        TClueSqDi editor(settings);
        editor.SetBox(*grid, *square);
        const auto *label = child<QLabel>(editor, c.label);
        const QRect button = child<QWidget>(editor, c.button)->geometry();
        const QRect lowerLeft = child<QWidget>(editor, "LowerLeft")->geometry();
        const QRect lowerRight = child<QWidget>(editor, "LowerRight")->geometry();
        EXPECT_TRUE(label->isVisibleTo(&editor));
        EXPECT_EQ(label->text(), c.word);
        const QRect r = label->geometry();
        // Beside the buttons, not over the square.
        EXPECT_TRUE(r.bottom() < button.top() || r.top() > button.bottom());
        switch (c.tag) {
        case 1:
            // A word after a rightward bend starts 5 pixels right of its button, ends at the right
            // edge of the lower box and is left-aligned.
            EXPECT_EQ(r.left(), button.right() + 1 + 5);
            EXPECT_EQ(r.right(), lowerRight.right());
            EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
            break;
        case 2:
            // A straight arrow's word spans both lower boxes and is centred.
            EXPECT_EQ(r.left(), lowerLeft.left());
            EXPECT_EQ(r.right(), lowerRight.right());
            EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
            break;
        case 3:
            EXPECT_EQ(r.left(), lowerLeft.left());
            // A word after a leftward bend ends 5 pixels left of its button, starts at the left
            // lower box and is right-aligned.
            EXPECT_EQ(r.right(), button.left() - 1 - 5);
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            break;
        }
    }
}

// A bent arrow leaves the square near the corner it turns away from, as the
// grid draws it.
TEST_F(ClueSqDiPlacementTest, BentArrowsSitWhereTheGridDrawsThem)
{
    dialog.SetBox(*grid, *square);
    // Each row or column is ordered from the corner a bent arrow turns away from, with the
    // straight arrow between the two bends.
    EXPECT_LT(at("UpRight").x(), at("UpClue").x());
    EXPECT_LT(at("UpClue").x(), at("UpLeft").x());
    EXPECT_LT(at("DownRight").x(), at("DownLeft").x());
    EXPECT_LT(at("LeftDown").y(), at("LeftClue").y());
    EXPECT_LT(at("LeftClue").y(), at("LeftUp").y());
    EXPECT_LT(at("RightDown").y(), at("RightUp").y());
    const QRect square = at("TheSquare");
    // The straight arrows lie wholly outside the square's panel, one on each side.
    EXPECT_LT(at("LeftClue").right(), square.left());
    EXPECT_GT(at("RightClue").left(), square.right());
    EXPECT_LT(at("UpClue").bottom(), square.top());
    EXPECT_GT(at("DownClue").top(), square.bottom());
}

TEST_F(ClueSqDiPlacementTest, RaisedAndLoweredSideArrowsMove)
{
    square->RightOffset = -1;
    dialog.SetBox(*grid, *square);
    const QRect panel = at("TheSquare");
    const struct
    {
        const char *raise;
        const char *lower;
        const char *straight;
        const char *top;
        const char *bottom;
    } sides[] = {
        { "RaiseLeft", "LowerLeft", "LeftClue", "LeftDown", "LeftUp" },
        { "RaiseRight", "LowerRight", "RightClue", "RightDown", "RightUp" },
    };
    // Opened raised: the right arrow starts just below the top one.
    EXPECT_EQ(at("RightClue").top(), at("RightDown").bottom() + 2);
    for (const auto &side : sides) {
        SCOPED_TRACE(side.straight);
        auto *raise = get<QCheckBox>(side.raise);
        auto *lower = get<QCheckBox>(side.lower);
        // The straight arrow's top when neither box is ticked: centred on the panel's height, with
        // integer division.
        const int centred = panel.top() + panel.height() / 2 - at(side.straight).height() / 2;
        raise->setChecked(true);
        // Raised, the straight arrow sits 2 pixels below the top arrow on its side; lowered, 2
        // pixels above the bottom arrow.
        EXPECT_EQ(at(side.straight).top(), at(side.top).bottom() + 2);
        lower->setChecked(true);
        EXPECT_FALSE(raise->isChecked());
        EXPECT_EQ(at(side.straight).bottom(), at(side.bottom).top() - 2);
        lower->setChecked(false);
        EXPECT_EQ(at(side.straight).top(), centred);
        // It stays beside the square.
        EXPECT_EQ(at(side.straight).x(), at(side.top).x());
    }
}

TEST_F(ClueSqDiPlacementTest, TheTextStaysInTheMiddleOfTheSquare)
{
    dialog.SetBox(*grid, *square);
    auto *memo = get<QTextEdit>("Memo1");
    const int middle = get<QWidget>("TheSquare")->height() / 2;
    int previousHeight = 0;
    for (const QString &text : { QStringLiteral("One"), QStringLiteral("One\ntwo\nthree"),
                                 QStringLiteral("1\n2\n3\n4\n5") }) {
        SCOPED_TRACE(text.toStdString());
        memo->setPlainText(text);
        const QRect r = memo->geometry();
        // The editor grows with each added line and stays centred on the square within a pixel.
        EXPECT_GT(r.height(), previousHeight);
        EXPECT_LE(std::abs(r.top() + r.height() / 2 - middle), 1);
        previousHeight = r.height();
    }
    // Five lines fill the square as the grid draws them, whatever the
    // font's own spacing.
    EXPECT_GE(memo->geometry().top(), 0);
    EXPECT_LE(memo->geometry().bottom(), get<QWidget>("TheSquare")->height() - 1);
    memo->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    // Seven lines are cut to five, so the height stays that of the five-line text.
    EXPECT_EQ(memo->geometry().height(), previousHeight);
    // Lines typed or pasted are spaced the same.
    memo->setPlainText(QStringLiteral("1\n2\n3"));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    memo->insertPlainText(QStringLiteral("4\n5"));
    // Lines entered by Return and by paste get the same spacing as set text, so five lines again
    // give the same height.
    EXPECT_EQ(memo->geometry().height(), previousHeight);
}

// The puzzle's clue database holds clues of the words to the right and
// below.
class ClueSqDiDatabaseTest : public ClueSqDiPlacementTest
{
protected:
    ClueSqDiDatabaseTest()
    {
        // Each line holds a word and then its clue; the right word FG has one clue and the word
        // below, HL, has two.
        writeWholeFile(home.file("CLUES.CDB"),
                       "FG Right clue (2) \\(note)\r\n"
                       "HL Below clue\r\n"
                       "HL Other below clue\r\n");
        database = std::make_shared<TClueDatabase>(home.file("CLUES.CDB"));
        grid->ClueDatabase = database;
        // Right and down straight arrows, so the dialog has a word to the right and a word below
        // to look up.
        square->ArrowSet = 0x0020 | 0x0100;
        // Set before SetBox so the dialog is filled with this setting in effect.
        settings.DefDatabaseClue = 0;
        dialog.SetBox(*grid, *square);
    }

    QStringList stored() const
    {
        QStringList items;
        auto *list = get<QComboBox>("DataItems");
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    TempHome home;
    std::shared_ptr<TClueDatabase> database;
};

TEST_F(ClueSqDiDatabaseTest, DoubleClickingAWordListsItsCluesAgain)
{
    // The last side shown was the bottom.
    EXPECT_EQ(stored(), (QStringList { "Below clue", "Other below clue" }));
    QTest::mouseDClick(get<QPlainTextEdit>("WordRight")->viewport(), Qt::LeftButton);
    // The listed text keeps the clue's count and its escaped note exactly as stored in the file.
    EXPECT_EQ(stored(), QStringList { "Right clue (2) \\(note)" });
    EXPECT_TRUE(get<QPushButton>("UseButton")->isEnabled());
    QTest::mouseDClick(get<QLabel>("WordBelow"), Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList { "Below clue", "Other below clue" }));
    // The top has no arrow chosen and no word to look up.
    QTest::mouseDClick(get<QLabel>("WordAbove"), Qt::LeftButton);
    EXPECT_EQ(stored().size(), 2);
}

// Only the clue text goes into the square, at the caret.
TEST_F(ClueSqDiDatabaseTest, UseClueInsertsTheClueTextAlone)
{
    auto *memo = get<QTextEdit>("Memo1");
    memo->setPlainText(QStringLiteral("Big\ncat"));
    QTest::mouseDClick(get<QPlainTextEdit>("WordRight")->viewport(), Qt::LeftButton);
    QTextCursor caret(memo->document());
    // The caret is put after "Big", so the clue text is inserted there, before the line break.
    caret.setPosition(3);
    memo->setTextCursor(caret);
    get<QPushButton>("UseButton")->click();
    // Only "Right clue" is inserted; the count and the note that follow it in the stored text are
    // left out.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("BigRight clue\ncat"));
}

TEST_F(ClueSqDiDatabaseTest, TheStoredCluesDropDownWhenReachedByKeyboard)
{
    // Shown so that the popup's visibility can be checked at all.
    dialog.show();
    auto *list = get<QComboBox>("DataItems");
    // Focus gained by mouse, popup or window activation must not open the list.
    for (const Qt::FocusReason reason :
         { Qt::MouseFocusReason, Qt::PopupFocusReason, Qt::ActiveWindowFocusReason }) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(list, &in);
        EXPECT_FALSE(list->view()->isVisible()) << reason;
    }
    // Focus gained by Tab, Backtab or a shortcut opens the list; it is hidden again before the
    // next reason is tried.
    for (const Qt::FocusReason reason :
         { Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason }) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(list, &in);
        EXPECT_TRUE(list->view()->isVisible()) << reason;
        list->hidePopup();
    }
}

} // namespace
