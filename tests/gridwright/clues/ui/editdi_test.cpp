// The clue editor as the setter uses it: opening a word, typing and styling
// its clue, stepping through the clues, links and the stored clues of the
// puzzle's clue database.

#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// C A T # D    1 = CAT across and CAB down, 2 = TOX down, 3 = DOG down,
// A # O # O    4 = BOX across
// B O X # G
const QStringList Rows = { "CAT#D", "A#O#O", "BOX#G" };

// Builds a clue marked as plain text with the given text and format. The default "3" suits the
// three-letter lights of Rows, and linkCatToDog passes "3,3" for CAT and DOG together.
std::unique_ptr<TClue> plainClue(const char *text, const char *format = "3")
{
    auto clue = std::make_unique<TClue>();
    clue->Text = text;
    clue->Format = format;
    clue->PlainText = true;
    return clue;
}

// Holds one editor and the grid built from Rows. Tests open a word with open() and then read or
// drive the editor's child widgets by object name, so a renamed widget shows up as a failed lookup
// naming it.
class EditDiTest : public ::testing::Test
{
protected:
    // Each pasted or styled fragment is later expected to come out in Arial at 10 points, so the
    // clue font is set to that before any word is opened.
    EditDiTest() : grid(gridFromRows(Rows))
    {
        grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
        grid->FontNamesChange();
    }

    // EXPECT_TRUE is used because gtest's ASSERT macros only work in functions returning void. A
    // missing widget is reported by name, and null is returned to the caller.
    template<class T> T *child(const char *name) const
    {
        T *w = editor.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // BeginEdit reads the word to open from the grid's cursor and direction, so both must be set
    // before it. Points are (column, row) counted from 1, so (1,1) is the C of CAT.
    void open(QPoint cursor, bool across = true)
    {
        grid->CursorPos = cursor;
        grid->Across = across;
        editor.BeginEdit(*grid);
    }

    QTextEdit *clueText() const { return child<QTextEdit>("ClueText"); }
    QString shownClue() const { return clueText()->toPlainText(); }
    // Moves to the end before inserting, so each call appends to what the box already holds;
    // typing " cat" after a stored "Pet" gives "Pet cat".
    void type(const QString &text) const
    {
        clueText()->moveCursor(QTextCursor::End);
        clueText()->insertPlainText(text);
    }
    // "Button3" acts as OK and stores the shown clue into the grid; "Button4" acts as Cancel.
    void ok() const { child<QPushButton>("Button3")->click(); }
    void cancel() const { child<QPushButton>("Button4")->click(); }
    QString caption() const { return editor.windowTitle(); }
    // Collects the tab captions in order, so a test can check both which directions are offered
    // and which one comes first.
    QStringList tabs() const
    {
        QStringList out;
        const QTabBar *bar = child<QTabBar>("DirTabs");
        for (int i = 0; i < bar->count(); ++i)
            out << bar->tabText(i);
        return out;
    }
    // Returns null when no clue is stored for that square and direction, which is how the tests
    // see that OK stored nothing.
    TClue *clueAt(int col, int row, bool across) const
    {
        return grid->SquareAt(col, row)->Clue(across);
    }

    // Chains CAT (1 across) on to DOG (3 down), the first light holding the
    // clue text.
    void linkCatToDog(const char *text)
    {
        // CAT at (1,1) across carries the text and the format "3,3" for both words, while DOG at
        // (5,1) down gets an empty clue. Both squares get their clue flag so the grid sees the
        // clues.
        grid->SquareAt(1, 1)->AcrossClue = plainClue(text, "3,3");
        grid->SquareAt(1, 1)->Flags |= sfAcrossClue;
        grid->SquareAt(5, 1)->DownClue = plainClue("");
        grid->SquareAt(5, 1)->Flags |= sfDownClue;
        // CAT's link points forward to (5,1) with NextAcross 0, so the next light is DOG down. Its
        // NumberText "1/3" is what the caption shows later. DOG's link points back to (1,1)
        // across.
        TLink &first = *(grid->SquareAt(1, 1)->AcrossClue->Link = std::make_unique<TLink>());
        first.NextCol = 5;
        first.NextRow = 1;
        first.NextAcross = 0;
        first.NumberText = "1/3";
        TLink &second = *(grid->SquareAt(5, 1)->DownClue->Link = std::make_unique<TLink>());
        second.PrevCol = 1;
        second.PrevRow = 1;
        second.PrevAcross = 1;
    }

    // settings is declared before editor because the editor is built from it, and members are
    // constructed in declaration order.
    TMainSettings settings;
    TEditDi editor { settings };
    std::unique_ptr<TGrid> grid;
};

// (2,1) is the A of CAT, and the editor shows that light with its default format "3". OK with
// nothing typed stores no clue and clears the across flag, yet the grid is still marked modified.
TEST_F(EditDiTest, OkWithoutTypingStoresNoClue)
{
    open({ 2, 1 });
    EXPECT_EQ(shownClue(), QString());
    EXPECT_EQ(child<QLineEdit>("FormatText")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>("TheLight")->text(), QStringLiteral("CAT"));
    grid->Modified = false;
    ok();
    EXPECT_EQ(clueAt(1, 1, true), nullptr);
    EXPECT_FALSE(grid->SquareAt(1, 1)->Flags & sfAcrossClue);
    EXPECT_TRUE(grid->Modified);
}

// A clue with empty text is still kept when it has an explanation, or a format that differs from
// the light's own. Here BOX gets "1,2" in place of its default "3".
TEST_F(EditDiTest, KeepsAClueWithOnlyAnExplanationOrItsOwnFormat)
{
    open({ 1, 1 });
    child<QComboBox>("CiteText")->setEditText(QStringLiteral("felis"));
    ok();
    ASSERT_NE(clueAt(1, 1, true), nullptr);
    EXPECT_EQ(clueAt(1, 1, true)->Explanation, "felis");

    open({ 1, 3 });
    child<QLineEdit>("FormatText")->setText(QStringLiteral("1,2"));
    ok();
    ASSERT_NE(clueAt(1, 3, true), nullptr);
    EXPECT_EQ(clueAt(1, 3, true)->Format, "1,2");
    EXPECT_TRUE(grid->SquareAt(1, 3)->Flags & sfAcrossClue);
}

// Reopening from (3,1), the last letter of CAT, shows the same clue. The light label follows the
// stored format "1-2", giving "C-AT".
TEST_F(EditDiTest, StoresTypedClueAndShowsItAgain)
{
    open({ 1, 1 });
    type(QStringLiteral("Pet"));
    child<QComboBox>("CiteText")->setEditText(QStringLiteral("felis"));
    child<QLineEdit>("FormatText")->setText(QStringLiteral("1-2"));
    ok();
    const TClue *clue = clueAt(1, 1, true);
    ASSERT_NE(clue, nullptr);
    EXPECT_EQ(clue->Text, "Pet");
    EXPECT_TRUE(clue->PlainText);
    EXPECT_EQ(clue->Format, "1-2");
    EXPECT_EQ(clue->Explanation, "felis");

    open({ 3, 1 }, true);
    EXPECT_EQ(shownClue(), QStringLiteral("Pet"));
    EXPECT_EQ(child<QComboBox>("CiteText")->currentText(), QStringLiteral("felis"));
    EXPECT_EQ(child<QLabel>("TheLight")->text(), QStringLiteral("C-AT"));
    // The explanation entered is offered again for other clues.
    EXPECT_GE(child<QComboBox>("CiteText")->findText(QStringLiteral("felis")), 0);
}

// The typed " cat" is dropped on Cancel, so the stored text stays "Pet" and not "Pet cat".
TEST_F(EditDiTest, CancelDropsTheChangesOfTheShownClue)
{
    grid->SquareAt(1, 1)->AcrossClue = plainClue("Pet");
    open({ 1, 1 });
    type(QStringLiteral(" cat"));
    cancel();
    EXPECT_EQ(clueAt(1, 1, true)->Text, "Pet");
}

// Triggering "void3" with all text selected makes it bold and checks the bold button. A styled
// clue is stored with PlainText false, and reopening and selecting the text shows the bold again.
TEST_F(EditDiTest, StyledTextIsStoredAsRichText)
{
    open({ 1, 1 });
    type(QStringLiteral("Pet"));
    clueText()->selectAll();
    child<QAction>("void3")->trigger(); // Ctrl+B
    EXPECT_TRUE(editor.findChild<QToolButton *>(QStringLiteral("BoldBut"))->isChecked());
    ok();
    ASSERT_NE(clueAt(1, 1, true), nullptr);
    EXPECT_FALSE(clueAt(1, 1, true)->PlainText);
    open({ 1, 1 });
    clueText()->selectAll();
    EXPECT_EQ(shownClue(), QStringLiteral("Pet"));
    EXPECT_TRUE(editor.findChild<QToolButton *>(QStringLiteral("BoldBut"))->isChecked());
}

// The tabs list the directions in which a word starts at the opened word's first square, with the
// opened direction first. (5,2) across is a single letter and not a word, so it opens 3 Down and
// offers only Down. (3,3) is in BOX, whose first square (1,3) starts no down word.
TEST_F(EditDiTest, OpensOnTheWordAndNamesItInTabsAndCaption)
{
    const struct
    {
        QPoint cursor;
        bool across;
        QStringList tabs;
        QString caption;
    } cases[] = {
        { { 1, 1 }, true, { "Across", "Down" }, "Edit Clue: 1 Across" },
        { { 1, 2 }, false, { "Down", "Across" }, "Edit Clue: 1 Down" },
        { { 5, 2 }, true, { "Down" }, "Edit Clue: 3 Down" },
        { { 3, 3 }, true, { "Across" }, "Edit Clue: 4 Across" },
    };
    for (const auto &c : cases) {
        open(c.cursor, c.across);
        EXPECT_EQ(tabs(), c.tabs) << c.caption.toStdString();
        EXPECT_EQ(caption(), c.caption);
    }
}

// Without CluesByDirection the clues go by number, across before down at a shared number: 1A, 1D,
// 2D, 3D, 4A, then back to 1A. With it, all across clues come before all down ones: 1A, 4A, 1D,
// 2D, 3D. Both orders wrap at either end, and each case takes as many steps as it lists captions.
TEST_F(EditDiTest, StepsThroughEveryClueInEitherOrder)
{
    const struct
    {
        bool byDirection;
        bool forward;
        QStringList captions;
    } cases[] = {
        { false, true, { "1 Down", "2 Down", "3 Down", "4 Across", "1 Across", "1 Down" } },
        // Back from a down clue whose square also has an across clue.
        { false, false, { "4 Across", "3 Down", "2 Down", "1 Down", "1 Across" } },
        { true, true, { "4 Across", "1 Down", "2 Down", "3 Down", "1 Across", "4 Across" } },
        { true, false, { "3 Down", "2 Down", "1 Down", "4 Across", "1 Across" } },
    };
    for (const auto &c : cases) {
        settings.CluesByDirection = c.byDirection;
        open({ 1, 1 });
        QStringList seen;
        for (int i = 0; i < c.captions.size(); ++i) {
            c.forward ? editor.NextClue() : editor.PreviousClue();
            // Keeps only the number and direction by cutting the fixed "Edit Clue: " prefix from
            // the caption.
            seen << caption().mid(QStringLiteral("Edit Clue: ").size());
        }
        EXPECT_EQ(seen, c.captions) << c.byDirection << c.forward;
    }
}

// Each step stores the clue being left, with no OK pressed. After two steps both clues of (1,1)
// are stored, 2 Down is shown empty, and stepping back shows "Taxi" again.
TEST_F(EditDiTest, SteppingStoresTheClueLeft)
{
    open({ 1, 1 });
    type(QStringLiteral("Pet"));
    editor.NextClue(); // the down tab of the same square
    type(QStringLiteral("Taxi"));
    editor.NextClue();
    ASSERT_NE(clueAt(1, 1, true), nullptr);
    ASSERT_NE(clueAt(1, 1, false), nullptr);
    EXPECT_EQ(clueAt(1, 1, true)->Text, "Pet");
    EXPECT_EQ(clueAt(1, 1, false)->Text, "Taxi");
    EXPECT_EQ(shownClue(), QString());
    editor.PreviousClue();
    EXPECT_EQ(shownClue(), QStringLiteral("Taxi"));
}

// With one light, stepping either way, under either ordering setting, comes back to that same
// clue.
TEST_F(EditDiTest, StepsNowhereOnAGridWithOneClue)
{
    grid = gridFromRows({ "CAT", "###", "..." });
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    open({ 1, 1 });
    editor.NextClue();
    EXPECT_EQ(caption(), QStringLiteral("Edit Clue: 1 Across"));
    settings.CluesByDirection = true;
    editor.PreviousClue();
    EXPECT_EQ(caption(), QStringLiteral("Edit Clue: 1 Across"));
}

// Opening from inside DOG moves the grid cursor to CAT's square (1,1). Answer becomes the letters
// of the whole chain, and the light label splits them by the "3,3" format with a space.
TEST_F(EditDiTest, ASecondaryLightOpensTheFirst)
{
    linkCatToDog("Pet and hound");
    open({ 5, 2 }); // the one-letter across inside DOG opens DOG, linked from CAT
    EXPECT_EQ(caption(), QStringLiteral("Edit Clue: 1/3"));
    EXPECT_EQ(shownClue(), QStringLiteral("Pet and hound"));
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    EXPECT_EQ(editor.Direction, 1);
    EXPECT_EQ(editor.Answer, "CATDOG");
    EXPECT_EQ(child<QLabel>("TheLight")->text(), QStringLiteral("CAT DOG"));
}

// The format is set to "6", CATDOG's own length, so neither format nor explanation keeps the
// emptied clue. Only the link keeps it, and the chain still opens from DOG.
TEST_F(EditDiTest, AnEmptiedFirstLightKeepsItsChain)
{
    linkCatToDog("Pet and hound");
    grid->SquareAt(1, 1)->AcrossClue->Format = "6";
    open({ 1, 1 });
    clueText()->clear();
    ok();
    ASSERT_NE(clueAt(1, 1, true), nullptr);
    EXPECT_NE(clueAt(1, 1, true)->Link, nullptr);
    EXPECT_EQ(clueAt(1, 1, true)->Text, QByteArray());
    open({ 5, 2 });
    EXPECT_EQ(caption(), QStringLiteral("Edit Clue: 1/3"));
}

// The HTML has two paragraphs, a line break and a tab, all of which become single spaces in one
// block. Bold and italic survive, but colour, size and family give way to the clue font. The
// clipboard takes ownership of the mime data.
TEST_F(EditDiTest, PastedTextKeepsOnlyClueStylesOnOneLine)
{
    open({ 1, 1 });
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral(
        "<p><b>Big</b> <span style=\"color:#ff0000; font-size:30pt; font-family:Courier\">red"
        "</span></p><p><i>cat</i><br>dog\tbark</p>"));
    QApplication::clipboard()->setMimeData(data);
    editor.PasteIntoClue();
    EXPECT_EQ(shownClue(), QStringLiteral("Big red cat dog bark"));
    const QTextDocument &doc = *clueText()->document();
    EXPECT_EQ(doc.blockCount(), 1);
    // A fragment is a run with one character format, so "Big" and "cat" are separate fragments,
    // and only they may carry bold or italic.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment part = it.fragment();
        const QFont font = part.charFormat().font();
        EXPECT_EQ(font.family(), QStringLiteral("Arial")) << part.text().toStdString();
        EXPECT_EQ(font.pointSize(), 10) << part.text().toStdString();
        EXPECT_NE(part.charFormat().foreground().color(), QColor(Qt::red));
        EXPECT_EQ(font.bold(), part.text() == QStringLiteral("Big")) << part.text().toStdString();
        EXPECT_EQ(font.italic(), part.text() == QStringLiteral("cat")) << part.text().toStdString();
    }
}

// Return is swallowed by the clue box, so the clue stays on one line and keeps only "Pet".
TEST_F(EditDiTest, EnterMakesNoLineBreak)
{
    open({ 1, 1 });
    type(QStringLiteral("Pet"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(clueText(), &enter);
    EXPECT_EQ(shownClue(), QStringLiteral("Pet"));
}

// An accepted ShortcutOverride means the text box keeps the key. Left unaccepted, the key goes on
// to the editor's own shortcut, as Ctrl+A, Ctrl+K and Ctrl+Delete must.
TEST_F(EditDiTest, TheEditorsKeysWinOverTheTextBoxes)
{
    open({ 1, 1 });
    const struct
    {
        QKeyCombination key;
        bool forTheEditor;
    } cases[] = {
        { Qt::CTRL | Qt::Key_A, true }, // Find Anagrams, not select all
        { Qt::CTRL | Qt::Key_K, true }, // Link Clue
        { Qt::CTRL | Qt::Key_Delete, true }, // Delete Clue
        { Qt::CTRL | Qt::Key_Z, false }, // the box's own Undo
    };
    for (const auto &c : cases) {
        QKeyEvent override(QEvent::ShortcutOverride, c.key.key(), c.key.keyboardModifiers());
        QCoreApplication::sendEvent(clueText(), &override);
        EXPECT_EQ(override.isAccepted(), !c.forTheEditor) << c.key.toCombined();
    }
}

// The cursor is set between "a" and "b". Each insert lands at the cursor and leaves it after the
// inserted text, so the em dash, "act" and the ellipsis follow one another in that order.
TEST_F(EditDiTest, InsertsSymbolsAndFoundWordsAtTheSelection)
{
    open({ 1, 1 });
    type(QStringLiteral("ab"));
    clueText()->moveCursor(QTextCursor::Left);
    child<QAction>("Emdash1")->trigger();
    editor.InsertIntoClue(QStringLiteral("act"));
    child<QAction>("Ellipsis1")->trigger();
    EXPECT_EQ(shownClue(), QStringLiteral("a\u2014act\u2026b"));
}

// editingFinished is raised by hand so the editor takes up the new format as if the user had left
// the field. The anagram request then carries the answer split by "1,2", giving "C AT".
TEST_F(EditDiTest, TheAnagramButtonSearchesTheAnswer)
{
    QString searched;
    QObject::connect(&editor, &TEditDi::findAnagramsRequested, &editor,
                     [&](const QString &letters) { searched = letters; });
    open({ 1, 1 });
    child<QLineEdit>("FormatText")->setText(QStringLiteral("1,2"));
    child<QLineEdit>("FormatText")->editingFinished();
    child<QAction>("FindAnagrams1")->trigger();
    EXPECT_EQ(searched, QStringLiteral("C AT"));
}

// The puzzle's clue database offers the clues stored for the answer.
class EditDiDatabaseTest : public EditDiTest
{
protected:
    // ORBIT stands at (1,1) across and CAT at (1,3). The database holds one CAT clue and three
    // ORBIT clues, one with a backslash-marked explanation, in CR LF lines.
    EditDiDatabaseTest()
    {
        grid = gridFromRows({ "ORBIT", "#####", "CAT##" });
        grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
        writeWholeFile(home.file("CLUES.CDB"),
                       "CAT Pet\r\n"
                       "ORBIT Circle round (5)\r\n"
                       "ORBIT Path of a planet (5) \\(astronomy)\r\n"
                       "ORBIT Sphere of influence\r\n");
        database = std::make_shared<TClueDatabase>(home.file("CLUES.CDB"));
        grid->ClueDatabase = database;
    }

    // Delivers the meta-call events posted to the editor; every test here calls it after open()
    // and before reading the stored-clue list.
    void showStored() { QCoreApplication::sendPostedEvents(&editor, QEvent::MetaCall); }
    QComboBox *stored() const { return child<QComboBox>("DataItems"); }

    TempHome home;
    std::shared_ptr<TClueDatabase> database;
};

// Under every rule the list keeps the stored order and text, "(5)" included, and the count reads
// "3 clues in database". Rule 0 preselects the first clue and rule 1 the last; for rule 2 the test
// only checks that some item is preselected.
TEST_F(EditDiDatabaseTest, PreselectsByTheRule)
{
    for (int rule : { 0, 1, 2 }) {
        settings.DefDatabaseClue = std::uint8_t(rule);
        open({ 1, 1 });
        showStored();
        ASSERT_EQ(stored()->count(), 3);
        EXPECT_EQ(stored()->itemText(0), QStringLiteral("Circle round (5)"));
        EXPECT_EQ(child<QLabel>("DatNum")->text(), QStringLiteral("3 clues in database"));
        EXPECT_TRUE(child<QPushButton>("UseButton")->isEnabled());
        if (rule == 0)
            EXPECT_EQ(stored()->currentIndex(), 0);
        else if (rule == 1)
            EXPECT_EQ(stored()->currentIndex(), 2);
        else
            EXPECT_TRUE(stored()->currentIndex() >= 0 && stored()->currentIndex() < 3);
    }
}

// The second stored clue is split when used: "(5)" becomes the format "5", the backslash-marked
// part the explanation, and the rest the clue text. OK then stores text and explanation apart.
TEST_F(EditDiDatabaseTest, UsingAStoredClueFillsTextFormatAndExplanation)
{
    open({ 1, 1 });
    showStored();
    stored()->setCurrentIndex(1);
    child<QPushButton>("UseButton")->click();
    EXPECT_EQ(shownClue(), QStringLiteral("Path of a planet"));
    EXPECT_EQ(child<QLineEdit>("FormatText")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QComboBox>("CiteText")->currentText(), QStringLiteral("astronomy"));
    ok();
    ASSERT_NE(clueAt(1, 1, true), nullptr);
    EXPECT_EQ(clueAt(1, 1, true)->Text, "Path of a planet");
    EXPECT_EQ(clueAt(1, 1, true)->Explanation, "astronomy");
}

// One stored clue gives a singular count. No stored clues, or no database at all, give their own
// messages and disable both the list and the Use button.
TEST_F(EditDiDatabaseTest, SaysWhenThereIsNothingStored)
{
    const struct
    {
        QStringList rows;
        bool withDatabase;
        QString count;
        bool enabled;
    } cases[] = {
        { { "CAT" }, true, "1 clue in database", true },
        { { "DOG" }, true, "No clues in database", false },
        { { "CAT" }, false, "No valid database", false },
    };
    for (const auto &c : cases) {
        // Each case swaps in its own one-row grid, so open() at (1,1) looks up CAT or DOG in the
        // database.
        grid = gridFromRows(c.rows);
        grid->ClueDatabase = c.withDatabase ? database : nullptr;
        open({ 1, 1 });
        showStored();
        EXPECT_EQ(child<QLabel>("DatNum")->text(), c.count);
        EXPECT_EQ(child<QPushButton>("UseButton")->isEnabled(), c.enabled) << c.count.toStdString();
        EXPECT_EQ(stored()->isEnabled(), c.enabled);
    }
}

} // namespace
