/*
 * Drives the clue-properties dialog through its named child widgets and checks what it shows, what
 * it refuses and what reaches the puzzle. A fixture fills a 3x3 puzzle and print widths, hands
 * them to the dialog, and reads the edits back through Values() and Widths(). Values reach the
 * puzzle only when SetClueProperties or the EditClueProperties command stores them after OK. Tests
 * that drive a modal dialog queue a zero-delay timer first, so its lambda runs inside that
 * dialog's event loop and presses a button to end it. Font choices are injected by replacing
 * ChooseFont, so no real font dialog is needed except in the Greek round trip.
 */
#include "gridwright/clues/ui/clueedit.h"
#include "gridwright/clues/ui/cluepropdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/gridfixture.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "platform/codepage.h"
#include "platform/settingsstore.h"
#include "platform/ui/dialogplacement.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/myrichedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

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

class CluePropDiTest : public ::testing::Test
{
protected:
    // Every value differs from what a new grid might hold, so the display test can tell that each
    // field was really loaded from the puzzle.
    CluePropDiTest() : grid(3, 3, QString())
    {
        // Spacings are held in thousandths of the unit the dialog shows: 250 is shown as "0.25"
        // and 2000 as "2".
        grid.ClueFormat.NumberSpacing = 250;
        grid.ClueFormat.ClueSpacing = 2000;
        // Heading style is a bit set: 2 shows as Italic alone, and Bold plus Underlined store as 1
        // | 4.
        grid.ClueFormat.HeadingStyle = 2;
        grid.ClueNumbering = cnFirstLetter;
        grid.AcrossHeading = "Across";
        grid.DownHeading = "Down";
        grid.AcrossLetter = 'A';
        grid.DownLetter = 'D';
        grid.Alphabet = "ABC";
        grid.CodeTable = "CAB";
        widths.ClueWidth = 60;
        widths.ClueGutter = 10;
        widths.ColumnSpace = 4;
        // The dialog gets copies of the values here; the later tests check that the grid itself
        // stays unchanged until OK is stored.
        dialog.SetGrid(grid, widths);
    }

    QString text(const char *name) const { return child<QLineEdit>(dialog, name)->text(); }
    void setText(const char *name, const QString &value)
    {
        child<QLineEdit>(dialog, name)->setText(value);
    }
    QWidget *currentPage() const { return child<QTabWidget>(dialog, "Pages")->currentWidget(); }
    // OK, and the values stored in the puzzle as the command stores them.
    void pressOk()
    {
        child<QPushButton>(dialog, "OKBtn")->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // ASSERT inside a void helper only returns from the helper, so a refused OK skips the
        // store and the calling test goes on to fail on its own checks.
        SetClueProperties(grid, dialog.Values());
    }

    TGrid grid;
    TCluePrintWidths widths;
    TCluePropDi dialog;
};

TEST_F(CluePropDiTest, ShowsThePuzzleValues)
{
    EXPECT_EQ(text("NumClue"), QStringLiteral("0.25"));
    EXPECT_EQ(text("BetweenClue"), QStringLiteral("2"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "NumberFirstLetter")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "Bold")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "Italic")->isChecked());
    EXPECT_EQ(text("ATxt"), QStringLiteral("A"));
    EXPECT_EQ(text("DTxt"), QStringLiteral("D"));
    EXPECT_EQ(text("AlphabetTxt"), QStringLiteral("ABC"));
    EXPECT_EQ(child<QSpinBox>(dialog, "ClueWidth")->value(), 60);
    EXPECT_EQ(child<QSpinBox>(dialog, "GutterWidth")->value(), 10);
    EXPECT_EQ(child<QSpinBox>(dialog, "ColumnSpace")->value(), 4);
}

TEST_F(CluePropDiTest, TheAlphabetIsUpperCaseAsItIsTyped)
{
    auto *alphabet = child<QLineEdit>(dialog, "AlphabetTxt");
    alphabet->setCursorPosition(1);
    QTest::keyClicks(alphabet, QStringLiteral("x"));
    // QTest::keyClicks cannot type a non-ASCII character, so a key event carrying the text is sent
    // directly to prove the upper-casing covers accented letters too.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(alphabet, &accented);
    EXPECT_EQ(alphabet->text(), QString::fromUtf8("AX\u00c9BC"));
    EXPECT_EQ(alphabet->cursorPosition(), 3);
}

TEST_F(CluePropDiTest, OkGivesTheEditedValues)
{
    // "0.5" must come back as 500 and "0" as 0, the thousandths scale traced in the fixture.
    setText("NumClue", QStringLiteral("0.5"));
    setText("BetweenClue", QStringLiteral("0"));
    child<QCheckBox>(dialog, "Bold")->setChecked(true);
    child<QCheckBox>(dialog, "Underlined")->setChecked(true);
    child<QCheckBox>(dialog, "Italic")->setChecked(false);
    child<QRadioButton>(dialog, "NumberPosition")->setChecked(true);
    setText("ATxt", QStringLiteral("H"));
    setText("DTxt", QStringLiteral("V"));
    setText("AlphabetTxt", QStringLiteral("xyz"));
    child<QSpinBox>(dialog, "ClueWidth")->setValue(80);
    child<QSpinBox>(dialog, "GutterWidth")->setValue(15);

    // Captures any message box instead of showing it; an empty list afterwards proves OK raised no
    // warning.
    platform::ScopedMessageAnswers answers;
    child<QPushButton>(dialog, "OKBtn")->click();
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const TCluePropRec props = dialog.Values();
    EXPECT_EQ(props.ClueFormat.NumberSpacing, 500);
    EXPECT_EQ(props.ClueFormat.ClueSpacing, 0);
    EXPECT_EQ(props.ClueFormat.HeadingStyle, 1 | 4);
    EXPECT_EQ(props.ClueNumbering, cnPosition);
    EXPECT_EQ(props.AcrossLetter, 'H');
    EXPECT_EQ(props.DownLetter, 'V');
    EXPECT_EQ(props.Alphabet, "XYZ");
    EXPECT_EQ(dialog.Widths().ClueWidth, 80);
    EXPECT_EQ(dialog.Widths().ClueGutter, 15);
    // Nothing reaches the puzzle before the command stores it.
    EXPECT_FALSE(grid.Modified);
    EXPECT_EQ(grid.ClueNumbering, cnFirstLetter);
}

// One row per refused input: the field values to enter, the single expected message, and the tab
// page and widget the dialog must move to.
struct RefusalCase
{
    const char *name;
    const char *numClue;
    const char *betweenClue;
    const char *acrossLetter;
    const char *downLetter;
    int clueWidth;
    int gutter;
    const char *message;
    const char *page;
    const char *field;
};

class CluePropDiRefusalTest : public CluePropDiTest,
                              public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(CluePropDiRefusalTest, OneMessageThePageShownAndTheDialogStaysOpen)
{
    const RefusalCase &c = GetParam();
    setText("NumClue", QString::fromLatin1(c.numClue));
    setText("BetweenClue", QString::fromLatin1(c.betweenClue));
    setText("ATxt", QString::fromLatin1(c.acrossLetter));
    setText("DTxt", QString::fromLatin1(c.downLetter));
    child<QSpinBox>(dialog, "ClueWidth")->setValue(c.clueWidth);
    child<QSpinBox>(dialog, "GutterWidth")->setValue(c.gutter);
    // Starts on the first page so a move to another page is the dialog's own doing.
    child<QTabWidget>(dialog, "Pages")->setCurrentIndex(0);

    platform::ScopedMessageAnswers answers;
    // CheckValues is called directly instead of pressing OK, so the dialog is not closed even if a
    // check wrongly passes, and result() still tells.
    dialog.CheckValues();
    EXPECT_EQ(answers.texts(), QStringList { QString::fromLatin1(c.message) }) << c.name;
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(currentPage()->objectName(), QString::fromLatin1(c.page)) << c.name;
    // The named field must lie on the page now shown, so the user sees the value that was refused.
    EXPECT_TRUE(currentPage()->isAncestorOf(child<QWidget>(dialog, c.field))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CluePropDiRefusalTest,
    ::testing::Values(
        RefusalCase { "both spacings bad", "abc", "2.1", "A", "D", 50, 5,
                      "Spacing values must be numbers less than 2cm", "FormatPage", "NumClue" },
        RefusalCase { "same letters", "0", "0", "A", "A", 50, 5,
                      "The single letters for Across and Down must be one letter long "
                      "and different",
                      "LanguagePage", "ATxt" },
        RefusalCase { "empty down letter", "0", "0", "A", "", 50, 5,
                      "The single letters for Across and Down must be one letter long "
                      "and different",
                      "LanguagePage", "ATxt" },
        RefusalCase { "no room for answers", "0", "0", "A", "D", 80, 16,
                      "You must leave some space for the answers!", "PrintoutPage", "ClueWidth" }));

TEST_F(CluePropDiTest, ALetterTheCharacterSetCannotHoldIsRefused)
{
    // A CJK ideograph cannot be held by the puzzle's single-byte clue character set, so exactly
    // one message is expected.
    setText("ATxt", QString(QChar(0x4E00)));
    platform::ScopedMessageAnswers answers;
    dialog.CheckValues();
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(CluePropDiTest, AConfirmedFontIsThePuzzlesOnOkAndModifiesIt)
{
    // A chooser that returns an empty optional stands for a cancelled font dialog; no clue font
    // choice must then be recorded in Values().
    dialog.ChooseFont
        = [](QWidget *, const TClueFontChoice &) { return std::optional<TClueFontChoice>(); };
    dialog.ChangeFont();
    EXPECT_FALSE(dialog.Values().ClueFont);

    dialog.ChooseFont = [](QWidget *, const TClueFontChoice &current) {
        TClueFontChoice chosen = current;
        chosen.Font.setFamily(QStringLiteral("Serif"));
        chosen.Font.setPointSize(11);
        chosen.Color = QColor(Qt::red);
        return std::optional<TClueFontChoice>(chosen);
    };
    dialog.ChangeFont();
    // The confirmed font is held in the dialog only; the grid's font and modified flag change only
    // once pressOk stores the values.
    EXPECT_FALSE(grid.Modified);
    EXPECT_NE(grid.ClueFont.family(), QStringLiteral("Serif"));
    pressOk();
    EXPECT_TRUE(grid.Modified);
    EXPECT_EQ(grid.ClueFont.family(), QStringLiteral("Serif"));
    EXPECT_EQ(grid.ClueFont.pointSize(), 11);
    // Red is stored with its red component in the lowest byte, so Qt::red reads back as 0x0000FF.
    EXPECT_EQ(grid.ClueFontColor, 0x0000FFu);
}

// A puzzle written in Greek: its clue font's character set is chosen in the
// font dialog, its clues are then kept as Greek text, and they read back
// the same from the saved file.
TEST_F(CluePropDiTest, GreekClueTextSurvivesSaveAndReopen)
{
    grid.ClueFont = QFont(QStringLiteral("Arial"), 10);
    // Recomputes the stored character set from the new font, which must start at 0 so the later
    // 161 can only come from the dialog.
    grid.FontNamesChange();
    ASSERT_EQ(grid.ClueFontCharSet, 0);
    // Button1 opens a real modal font dialog; this lambda runs inside that dialog's event loop and
    // picks the script there.
    QTimer::singleShot(0, qApp, [] {
        QWidget *fonts = QApplication::activeModalWidget();
        // An ASSERT inside the lambda only returns from the lambda; the test itself carries on.
        ASSERT_TRUE(fonts);
        auto *script = fonts->findChild<QComboBox *>(QStringLiteral("CharSetBox"));
        if (!script) {
            ADD_FAILURE() << "the font dialog offers no script";
            // Rejecting the font dialog ends its modal loop, so a missing script box fails the
            // test instead of leaving it waiting.
            qobject_cast<QDialog *>(fonts)->reject();
            return;
        }
        script->setCurrentIndex(script->findText(QStringLiteral("Greek")));
        fonts->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    child<QPushButton>(dialog, "Button1")->click();
    pressOk();
    EXPECT_EQ(grid.ClueFontCharSet, 161);

    const QString greek = QString::fromUtf8("Πόλη της Αττικής");
    TMyRichEdit edit;
    TClue empty;
    // An empty clue is loaded first so the editor starts from this puzzle's clue settings before
    // the Greek text is typed in.
    LoadClueText(empty, edit, grid);
    edit.insertPlainText(greek);
    TClue &clue = setPlainClue(grid, 1, 1, true, "");
    StoreClueText(clue, edit, grid);
    EXPECT_TRUE(clue.PlainText);
    // Sixteen letters become sixteen bytes: the plain clue is kept in the chosen single-byte set,
    // one byte per letter, not in UTF-8.
    EXPECT_EQ(clue.Text, QByteArray("\xd0\xfc\xeb\xe7 \xf4\xe7\xf2 \xc1\xf4\xf4\xe9\xea\xde\xf2"));

    // A write and read round trip; the set number must survive it so the same bytes decode back to
    // the Greek letters.
    auto reopened = readPuzzle(writePuzzle(grid));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->ClueFontCharSet, 161);
    TMyRichEdit shown;
    LoadClueText(*reopened->SquareAt(1, 1)->AcrossClue, shown, *reopened);
    EXPECT_EQ(shown.toPlainText(), greek);
}

// A new character set takes the puzzle's texts along letter for letter; one
// that has no place for some of them is refused, naming them, and changes
// nothing.
TEST_F(CluePropDiTest, ANewCharacterSetKeepsTheLettersOrIsRefused)
{
    // Each case offers a new set for the same puzzle; taken says whether the change goes through,
    // and message holds the letters the refusal must name.
    const struct
    {
        const char *name;
        std::int32_t charSet;
        bool taken;
        QString message; // the letters named
    } cases[] = {
        { "East European holds them", 238, true, {} },
        { "Greek lacks them", 161, false, QString::fromUtf8("Ü é ü ç") },
        // A control character shows as nothing: the user is told its code.
        { "Cyrillic lacks them, a control character among them", 204, false,
          QString::fromUtf8("Ü U+0081 é ü ç") },
        { "the same set", 0, true, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own puzzle and dialog, so one case's accepted set cannot leak into
        // the next.
        TGrid puzzle(3, 3, QString());
        puzzle.AcrossHeading = "Across";
        puzzle.DownHeading = "\xdc"
                             "ber";
        puzzle.AcrossLetter = 'A';
        puzzle.DownLetter = 'D';
        puzzle.Title = "Note\x81";
        setPlainClue(puzzle, 1, 1, true, "Caf\xe9 M\xfcller").Explanation = "Fran\xe7"
                                                                            "ais";
        // A formatted clue marked as not plain text; its bytes are kept so the test can check that
        // no conversion touches them.
        TClue &rich = setPlainClue(puzzle, 1, 1, false, "{\\f0 Caf\\'e9\\par}");
        rich.PlainText = false;
        const QByteArray richBefore = rich.Text;
        // Cleared after setup so the later check sees only what the dialog itself did.
        puzzle.Modified = false;
        TCluePropDi properties;
        properties.SetGrid(puzzle, widths);
        properties.ChooseFont = [&c](QWidget *, const TClueFontChoice &current) {
            TClueFontChoice chosen = current;
            chosen.Font.setPointSize(12);
            chosen.CharSet = c.charSet;
            return std::optional<TClueFontChoice>(chosen);
        };
        platform::ScopedMessageAnswers answers;
        properties.ChangeFont();
        // Nothing reaches the puzzle before OK.
        EXPECT_FALSE(puzzle.Modified);
        EXPECT_EQ(puzzle.ClueFontCharSet, 0);
        child<QPushButton>(properties, "OKBtn")->click();
        ASSERT_EQ(properties.result(), QDialog::Accepted);
        SetClueProperties(puzzle, properties.Values());
        // Whatever set the puzzle ends with, decoding its bytes must give the same letters:
        // re-encoded when the set is taken, untouched under set 0 when refused.
        const platform::CodePage page(platform::CodePage::fromCharSet(puzzle.ClueFontCharSet));
        const TClue &plain = *puzzle.SquareAt(1, 1)->AcrossClue;
        EXPECT_EQ(page.toQString(plain.Text), QString::fromUtf8("Café Müller"));
        EXPECT_EQ(page.toQString(plain.Explanation), QString::fromUtf8("Français"));
        EXPECT_EQ(page.toQString(puzzle.DownHeading), QString::fromUtf8("Über"));
        // Formatted text names its own character set.
        EXPECT_EQ(puzzle.SquareAt(1, 1)->DownClue->Text, richBefore);
        if (c.taken) {
            EXPECT_TRUE(answers.texts().isEmpty());
            EXPECT_EQ(puzzle.ClueFontCharSet, c.charSet);
            EXPECT_EQ(puzzle.ClueFont.pointSize(), 12);
        } else {
            ASSERT_EQ(answers.texts().size(), 1);
            EXPECT_TRUE(answers.texts().first().contains(c.message))
                << answers.texts().first().toStdString();
            // A refused set changes neither the set nor the rest of the chosen font, so the point
            // size 12 is dropped too.
            EXPECT_EQ(puzzle.ClueFontCharSet, 0);
            EXPECT_NE(puzzle.ClueFont.pointSize(), 12);
            // The title's byte stays as it was, so a refusal converts nothing at all.
            EXPECT_EQ(puzzle.Title, "Note\x81");
        }
    }

    // What is typed in the dialog counts too: it is stored in the new set.
    setText("AcText", QString::fromUtf8("Ζ"));
    dialog.ChooseFont = [](QWidget *, const TClueFontChoice &current) {
        TClueFontChoice chosen = current;
        chosen.CharSet = 238;
        return std::optional<TClueFontChoice>(chosen);
    };
    platform::ScopedMessageAnswers answers;
    dialog.ChangeFont();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().contains(QString::fromUtf8("Ζ")));
    // The grid keeps set 0 because nothing was stored; ChangeFont alone never writes to it.
    EXPECT_EQ(grid.ClueFontCharSet, 0);
}

// Answers the dialog the command opens once the event loop runs.
void answerDialog(const char *button)
{
    // A zero-delay timer fires only once control reaches an event loop, here the modal loop of the
    // dialog the command opens, so the button is pressed while that dialog is active.
    QTimer::singleShot(0, qApp, [button] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        child<QPushButton>(*modal, button)->click();
    });
}

TEST(EditClueProperties, CancelLeavesThePuzzleAlone)
{
    TGrid grid(3, 3, QString());
    grid.AcrossLetter = 'A';
    grid.DownLetter = 'D';
    TCluePrintWidths widths;
    bool save = false;
    answerDialog("CancelBtn");
    // The command reports false when cancelled and leaves the modified flag clear.
    EXPECT_FALSE(EditClueProperties(grid, widths, save));
    EXPECT_FALSE(grid.Modified);
}

// A codeword puzzle whose alphabet holds grid letters beyond A to Z: a new
// character set for the clue font is the puzzle's only on OK, and takes the
// clue texts along but not the alphabet, which is in the grid's code page.
TEST(EditClueProperties, ANewClueCharSetIsTakenOnOkAndLeavesTheAlphabetAlone)
{
    // Twenty-six letters followed by three bytes beyond A to Z, read through the grid's code page,
    // which the dialog must show as Æ, Ø and Å.
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xc6\xd8\xc5";
    const struct
    {
        const char *button;
        bool stored;
    } runs[] = { { "CancelBtn", false }, { "OKBtn", true } };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.button);
        TGrid grid(3, 3, QString());
        grid.Numbering = nmByLetter;
        grid.AcrossLetter = 'A';
        grid.DownLetter = 'D';
        grid.DownHeading = "\xd8st";
        grid.Alphabet = alphabet;
        // A fresh code table is made from the alphabet and kept, to prove that changing the clue
        // set leaves it alone.
        grid.NewCode();
        const QByteArray codeTable = grid.CodeTable;
        setPlainClue(grid, 1, 1, true, "\xd8resund");
        grid.Modified = false;
        QString shownAlphabet;
        // Runs inside the command's modal loop: it records the alphabet as shown, injects a
        // chooser that picks set 186, presses Button1 to apply it and then the run's button.
        QTimer::singleShot(0, qApp, [&] {
            auto *properties = qobject_cast<TCluePropDi *>(QApplication::activeModalWidget());
            ASSERT_TRUE(properties);
            shownAlphabet = child<QLineEdit>(*properties, "AlphabetTxt")->text();
            properties->ChooseFont = [](QWidget *, const TClueFontChoice &current) {
                TClueFontChoice chosen = current;
                chosen.CharSet = 186; // Baltic
                return std::optional<TClueFontChoice>(chosen);
            };
            child<QPushButton>(*properties, "Button1")->click();
            child<QPushButton>(*properties, run.button)->click();
        });
        TCluePrintWidths widths;
        bool save = false;
        platform::ScopedMessageAnswers answers;
        EXPECT_EQ(EditClueProperties(grid, widths, save), run.stored);
        // No message: the new set is able to hold the clue and heading letters, so the change is
        // accepted without warning.
        EXPECT_TRUE(answers.texts().isEmpty());
        EXPECT_EQ(shownAlphabet, QString::fromUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"));
        // The alphabet and code table keep their bytes on both Cancel and OK, since they belong to
        // the grid's code page, not the clue font's.
        EXPECT_EQ(grid.Alphabet, alphabet);
        EXPECT_EQ(grid.CodeTable, codeTable);
        EXPECT_EQ(grid.Modified, run.stored);
        // Ø is a8 in the Baltic set.
        const QByteArray oresund = run.stored ? "\xa8resund" : "\xd8resund";
        EXPECT_EQ(grid.ClueFontCharSet, run.stored ? 186 : 0);
        EXPECT_EQ(grid.SquareAt(1, 1)->AcrossClue->Text, oresund);
        // The heading shares the clue's first byte, so it is checked against the same expected
        // re-encoding.
        EXPECT_EQ(grid.DownHeading, oresund.left(1) + "st");
    }
}

TEST(EditClueProperties, OkWithoutChangesStoresAndMarksModified)
{
    TGrid grid(3, 3, QString());
    grid.AcrossLetter = 'A';
    grid.DownLetter = 'D';
    grid.ClueFormat.NumberSpacing = 300;
    grid.Alphabet = "ABC";
    grid.CodeTable = "CAB";
    TCluePrintWidths widths;
    widths.ClueWidth = 70;
    // Passed in as true; the OK with nothing ticked must hand it back as false.
    bool save = true;
    answerDialog("OKBtn");
    EXPECT_TRUE(EditClueProperties(grid, widths, save));
    // OK stores and sets the modified flag even though no value was changed.
    EXPECT_TRUE(grid.Modified);
    EXPECT_EQ(grid.ClueFormat.NumberSpacing, 300);
    EXPECT_EQ(grid.CodeTable, "CAB");
    EXPECT_EQ(widths.ClueWidth, 70);
    EXPECT_FALSE(save);
}

// Opened from a small puzzle window low on the screen, the dialog is placed
// on the size it shows with, so its whole frame, OK and Cancel included,
// stays on the screen wherever along the foot the window is.
TEST(EditClueProperties, OpensWhollyOnTheScreenBelowASmallLowWindow)
{
    // Turns on the placement rule under test before any dialog is opened.
    platform::keepDialogsOnScreen();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize ownerSize(240, 160);
    // The owner window's bottom edge sits on the bottom of the available area.
    const int top = available.bottom() + 1 - ownerSize.height();
    const struct
    {
        const char *name;
        int left; // of the puzzle window's frame
    } places[] = {
        { "at the left", available.left() },
        { "in the middle", available.center().x() - ownerSize.width() / 2 },
        { "at the right", available.right() + 1 - ownerSize.width() },
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        QWidget owner;
        owner.resize(ownerSize);
        owner.move(place.left, top);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        TGrid grid(3, 3, QString());
        TCluePrintWidths widths;
        bool save = false;
        QRect frame;
        QTimer::singleShot(0, qApp, [&frame] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            // What the dialog's layouts still have to do for its showing.
            QCoreApplication::sendPostedEvents();
            frame = modal->frameGeometry();
            child<QPushButton>(*modal, "CancelBtn")->click();
        });
        // The owner is passed so the dialog is placed relative to it; the frame recorded in the
        // lambda must lie wholly inside the available area.
        EditClueProperties(grid, widths, save, &owner);
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
}

// The puzzle window's command, made with no main window: it shows the
// percentages of the settings it was handed, keeps the new ones there, and
// writes them through the key it was handed only with "Save as default".
TEST(EditCluePropertiesCommand, ReadsAndWritesTheSettingsItWasHanded)
{
    // Keeps the settings key written here out of the real user's settings.
    TempHome home;
    TGrid grid(3, 3, QString());
    grid.AcrossLetter = 'A';
    grid.DownLetter = 'D';
    TMainSettings settings;
    settings.ClueWidth = 40;
    settings.ClueGutter = 8;
    settings.ColumnSpace = 3;
    int opened = 0;
    // Counts how often the command asks for the settings key; it must ask only when "Save as
    // default" is ticked.
    const SettingsKeyOpener openKey = [&opened] {
        ++opened;
        return std::make_unique<platform::SettingsKey>(SettingsKeyPath);
    };
    const struct
    {
        bool saveAsDefault;
        int shownWidth;
        int newWidth;
        int keysOpened;
    } runs[] = { { false, 40, 45, 0 }, { true, 45, 47, 1 } };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.saveAsDefault);
        int shownWidth = 0, shownGutter = 0, shownSpace = 0;
        QTimer::singleShot(0, qApp, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            shownWidth = child<QSpinBox>(*modal, "ClueWidth")->value();
            shownGutter = child<QSpinBox>(*modal, "GutterWidth")->value();
            shownSpace = child<QSpinBox>(*modal, "ColumnSpace")->value();
            child<QSpinBox>(*modal, "ClueWidth")->setValue(run.newWidth);
            child<QCheckBox>(*modal, "SaveAsDefault")->setChecked(run.saveAsDefault);
            child<QPushButton>(*modal, "OKBtn")->click();
        });
        EditCluePropertiesCommand(grid, settings, openKey, nullptr);
        EXPECT_EQ(shownWidth, run.shownWidth);
        EXPECT_EQ(shownGutter, 8);
        EXPECT_EQ(shownSpace, 3);
        EXPECT_EQ(settings.ClueWidth, run.newWidth);
        EXPECT_EQ(opened, run.keysOpened);
    }
    // Only the second run wrote the key, so it holds that run's width 47 with the unchanged gutter
    // and column space.
    const platform::SettingsKey key(SettingsKeyPath);
    EXPECT_EQ(key.readInteger(QStringLiteral("Clue Width")), 47);
    EXPECT_EQ(key.readInteger(QStringLiteral("Clue Gutter")), 8);
    EXPECT_EQ(key.readInteger(QStringLiteral("Column Space")), 3);
}

} // namespace
