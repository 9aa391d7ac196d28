/*
 * Tests the print-related dialogs (TThePrintDi, TPageSetupDi, TAbortPrintDi and TMainHeaderDi)
 * through named child widgets and their public methods. Modal dialogs are driven by execWith or by
 * a zero-delay timer queued before the modal call, so the checks run inside the dialog's own event
 * loop; each such check must end the dialog, or the modal call would not return. Message boxes and
 * notices are collected by ScopedMessageAnswers and ScopedNotices and then checked. Tests that
 * change the default QLocale set it back to the C locale when they finish.
 */
#include "testutil.h"

#include "gridwright/output/pageheaders.h"
#include "gridwright/output/ui/abortprintdi.h"
#include "gridwright/output/ui/mainheaderdi.h"
#include "gridwright/output/ui/pagesetupdi.h"
#include "gridwright/output/ui/theprintdi.h"
#include "platform/notice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/myrichedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

template<typename T> T *child(QObject &parent, const char *name)
{
    // A missing child records a failure naming it, yet null is still returned to the caller.
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs the dialog's modal loop; act runs inside it, then the dialog ends
// with the button it names.
template<typename Act> int execWith(QDialog &dialog, Act act)
{
    // The dialog is captured by reference and act by copy; the timer is tied to the dialog and
    // fires once exec has started its loop, so act has to accept, reject or click a button that
    // ends it.
    QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
    return dialog.exec();
}

// A step of the Print dialog: the box clicked, then what the boxes show.
struct PrintStep
{
    // Object name of the box to click; an empty string means no click.
    const char *click;
    // Each of these lists is checked in turn by checkNames.
    const char *expectChecked; // names, space separated
    const char *expectUnchecked;
    const char *expectEnabled;
    const char *expectDisabled;
    // Whether PrintBtn is enabled after the step.
    bool printEnabled;
};

// get is a member-function pointer, so one helper can check either isChecked or isEnabled against
// want.
void checkNames(QDialog &dialog, const char *names, bool (QCheckBox::*get)() const, bool want)
{
    // Empty parts are skipped, so "" checks nothing.
    for (const QString &name : QString::fromLatin1(names).split(' ', Qt::SkipEmptyParts)) {
        QCheckBox *box = dialog.findChild<QCheckBox *>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_EQ((box->*get)(), want) << name.toStdString();
    }
}

TEST(ThePrintDi, RulesOfTheBoxes)
{
    struct Case
    {
        const char *name;
        bool codeword;
        QList<PrintStep> steps;
    };
    // Every case starts from a new dialog, while the steps within a case add up; for example,
    // "answers follow the clues" unticks Clues, which disables WithAnswers, then ticks it again,
    // which enables it.
    const QList<Case> cases = {
        { "as it opens",
          false,
          { { "", "Headers Puzzle Clues", "Solution FillIn CodeGrid CodeSol",
              "EachPage WithAnswers", "NumSol", true } } },
        { "answers follow the clues",
          false,
          { { "Clues", "", "Clues", "", "WithAnswers", true },
            { "Clues", "Clues", "", "WithAnswers", "", true } } },
        { "numbered solution follows the solution",
          false,
          { { "Solution", "Solution", "", "NumSol", "", true },
            { "Solution", "", "Solution", "", "NumSol", true } } },
        { "headers on each page follow the headers",
          false,
          { { "Headers", "", "Headers", "", "EachPage", true },
            { "Headers", "Headers", "", "EachPage", "", true } } },
        { "fill-in words and clues exclude each other",
          false,
          { { "FillIn", "FillIn", "Clues", "", "WithAnswers", true },
            { "Clues", "Clues", "FillIn", "WithAnswers", "", true } } },
        { "fill-in words alone do not print",
          false,
          { { "Puzzle", "", "Puzzle", "", "", true },
            { "FillIn", "FillIn", "Clues Puzzle Solution", "", "", false } } },
        { "code grids alone do not print",
          true,
          { { "Puzzle", "", "Puzzle Clues", "", "", false },
            { "CodeGrid", "CodeGrid", "", "", "", false },
            { "CodeSol", "CodeSol", "", "", "", false },
            { "Solution", "Solution", "", "NumSol", "", true } } },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        TThePrintDi dialog;
        dialog.prepareFor(tc.codeword);
        for (const PrintStep &step : tc.steps) {
            SCOPED_TRACE(step.click);
            // An empty click name only checks the state.
            if (*step.click)
                child<QCheckBox>(dialog, step.click)->click();
            checkNames(dialog, step.expectChecked, &QCheckBox::isChecked, true);
            checkNames(dialog, step.expectUnchecked, &QCheckBox::isChecked, false);
            checkNames(dialog, step.expectEnabled, &QCheckBox::isEnabled, true);
            checkNames(dialog, step.expectDisabled, &QCheckBox::isEnabled, false);
            EXPECT_EQ(child<QPushButton>(dialog, "PrintBtn")->isEnabled(), step.printEnabled);
        }
    }
}

TEST(ThePrintDi, CodeGridBoxesOnlyForCodewordPuzzles)
{
    TThePrintDi dialog;
    auto *codeGrid = child<QCheckBox>(dialog, "CodeGrid");
    auto *codeSol = child<QCheckBox>(dialog, "CodeSol");
    auto *clues = child<QCheckBox>(dialog, "Clues");

    dialog.prepareFor(true);
    EXPECT_TRUE(codeGrid->isVisibleTo(&dialog));
    EXPECT_TRUE(codeSol->isVisibleTo(&dialog));
    // prepareFor(true) leaves Clues unticked, as the code grids stand in for clues.
    EXPECT_FALSE(clues->isChecked()); // a codeword puzzle never offers its clues ticked
    codeGrid->click();
    codeSol->click();

    // Preparing for a plain puzzle hides the code boxes and unticks them, so a stale CodeGrid
    // cannot reach the options.
    dialog.prepareFor(false);
    EXPECT_FALSE(codeGrid->isVisibleTo(&dialog));
    EXPECT_FALSE(codeGrid->isChecked());
    EXPECT_FALSE(codeSol->isChecked());
    EXPECT_FALSE(dialog.options().CodeGrid);
}

TEST(ThePrintDi, OptionsAreWhatTheBoxesShow)
{
    TThePrintDi dialog;
    dialog.prepareFor(false);
    // The order matters: NumSol is enabled only once Solution is ticked, and a click on a disabled
    // box does nothing.
    for (const char *name : { "Solution", "NumSol", "SeparatePages", "Dithered", "Centred" })
        child<QCheckBox>(dialog, name)->click();
    dialog.findChild<QSpinBox *>("CopyNum")->setValue(3);
    const TPrintOptions o = dialog.options();
    // Headers, Puzzle and Clues come from the defaults the dialog opens with.
    EXPECT_TRUE(o.Headers && o.Puzzle && o.Clues && o.Solution && o.NumSol && o.SeparatePages
                && o.Dithered && o.Centred);
    EXPECT_FALSE(o.EachPage || o.FillIn || o.WithAnswers || o.PrintToFile || o.CodeGrid);
    EXPECT_EQ(o.CopyNum, 3);
    dialog.findChild<QSpinBox *>("CopyNum")->setValue(5000);
    // A copy count over the limit is held at 1000.
    EXPECT_EQ(dialog.options().CopyNum, 1000);
}

TEST(ThePrintDi, PrinterSetupRunsTheMainWindowsSetup)
{
    TThePrintDi dialog;
    int runs = 0;
    // The callback stands in for the main window's printer setup; no printer is given.
    dialog.setPrinter(nullptr, [&runs] { ++runs; });
    child<QPushButton>(dialog, "SetupBtn")->click();
    EXPECT_EQ(runs, 1);
    // Without a printer there is nothing to collate on.
    EXPECT_FALSE(child<QCheckBox>(dialog, "Collate")->isEnabled());
}

TEST(TPageSetupDi, MarginsAreTakenInOrderAndRefusedWithTheirMessage)
{
    // English, so '.' is the decimal separator and "2,5" is refused.
    QLocale::setDefault(QLocale(QLocale::English));
    struct Case
    {
        // Entered in centimetres; margins come back in thousandths of a centimetre, so "2.5"
        // becomes 2500.
        QStringList texts; // top, bottom, left, right
        int refused; // the edit that keeps the dialog open, -1 for none
        TPageSetupDi::Margins margins;
    };
    // The limits are ±10 inclusive: 10 and -10 pass while 10.01 and -10.01 are refused; "1.0005"
    // yields 1000; and empty text is refused.
    const Case cases[] = {
        { { "2.5", "2.3", "2.4", "2.3" }, -1, { 2500, 2300, 2400, 2300 } },
        { { "10", "-10", "0", "1.0005" }, -1, { 10000, -10000, 0, 1000 } },
        { { "10.01", "2", "2", "2" }, 0, {} },
        { { "2", "2", "-10.01", "2" }, 2, {} },
        { { "2", "abc", "x", "2" }, 1, {} }, // the first bad one in order
        { { "2", "2", "2", "2,5" }, 3, {} },
        { { "2", "2", "2", "" }, 3, {} },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.texts.join(' ').toStdString());
        TPageSetupDi dialog;
        // Starting margins that no case uses, so a refused OK can be seen to leave them untouched.
        dialog.setMargins({ 1, 2, 3, 4 });
        platform::ScopedMessageAnswers answers;
        const int result = execWith(dialog, [&](QDialog &d) {
            const char *names[] = { "Edit1", "Edit2", "Edit3", "Edit4" };
            for (int i = 0; i < 4; ++i)
                child<QLineEdit>(d, names[i])->setText(tc.texts[i]);
            child<QPushButton>(d, "OKBtn")->click();
            if (tc.refused >= 0) {
                EXPECT_TRUE(d.isVisible());
                // A refused OK keeps the dialog open and moves focus to the first bad edit; the
                // test then rejects it to end the loop.
                EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, names[tc.refused]));
                d.reject();
            }
        });
        if (tc.refused < 0) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_TRUE(answers.requests().isEmpty());
            EXPECT_EQ(dialog.margins(), tc.margins);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dialog.GetMargin(i), tc.margins[std::size_t(i)]);
        } else {
            EXPECT_EQ(result, QDialog::Rejected);
            ASSERT_EQ(answers.requests().size(), 1);
            EXPECT_EQ(answers.requests()[0].text, "Margin values must be numbers less than 10cm");
            EXPECT_EQ(answers.requests()[0].caption, "Number error");
            EXPECT_EQ(answers.requests()[0].icon, QMessageBox::Critical);
            // Nothing was taken.
            EXPECT_EQ(dialog.margins(), (TPageSetupDi::Margins { 1, 2, 3, 4 }));
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(TPageSetupDi, ShowsTheMarginsInCentimetres)
{
    // German uses ',' as the decimal separator, so 2500 shows as "2,5"; whole values lose their
    // decimals, so -1000 shows as "-1".
    QLocale::setDefault(QLocale(QLocale::German));
    TPageSetupDi dialog;
    dialog.setMargins({ 2500, 2300, -1000, 0 });
    execWith(dialog, [](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "2,5");
        EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), "2,3");
        EXPECT_EQ(child<QLineEdit>(d, "Edit3")->text(), "-1");
        EXPECT_EQ(child<QLineEdit>(d, "Edit4")->text(), "0");
        d.reject();
    });
    QLocale::setDefault(QLocale::c());
}

TEST(TAbortPrintDi, CancelAndEscapeAskTheRunToStop)
{
    TAbortPrintDi dialog;
    dialog.setMessages("Printing PUZZLE.GW4", "on Office printer");
    EXPECT_EQ(dialog.nameText(), "Printing PUZZLE.GW4");
    EXPECT_EQ(dialog.printerText(), "on Office printer");
    int aborted = 0;
    // Counts how many times the dialog asks for the run to stop.
    QObject::connect(&dialog, &TAbortPrintDi::aborted, &dialog, [&aborted] { ++aborted; });
    dialog.show();
    child<QPushButton>(dialog, "CancelBtn")->click();
    // The dialog emits aborted for both Cancel and reject, yet it does not close.
    static_cast<QDialog &>(dialog).reject(); // what Escape does
    EXPECT_EQ(aborted, 2);
    // The window stays up until the run takes it down.
    EXPECT_TRUE(dialog.isVisible());
}

// Turns plain strings into the RTF a TMyRichEdit gives, the same form the dialog's own editors
// produce.
TPageHeaders plainHeaders(const char *left, const char *right, const char *main)
{
    TMyRichEdit edit;
    TPageHeaders h;
    edit.setPlainText(left);
    h.TopLeft = edit.GetRtf();
    edit.setPlainText(right);
    h.TopRight = edit.GetRtf();
    edit.setPlainText(main);
    h.Main = edit.GetRtf();
    return h;
}

// The reverse of plainHeaders: it reads RTF back as its plain text.
QString plainOf(const QByteArray &rtf)
{
    TMyRichEdit edit;
    edit.SetRtf(rtf);
    return edit.toPlainText();
}

TEST(TMainHeaderDi, CancelPutsTheHeadersBackAndOkKeepsThemForTheRun)
{
    TempHome home;
    const QString file = home.file("SETTINGS.BIN");
    TMainHeaderDi dialog;
    dialog.FormCreate(file); // no file yet: empty headers, no message
    dialog.setHeaders(plainHeaders("left", "right", "main"));
    const TPageHeaders before = dialog.headers();

    // Queued before EditHeaders, whose modal loop runs it; the edit is made and then discarded by
    // reject.
    QTimer::singleShot(0, &dialog, [&dialog] {
        child<TMyRichEdit>(dialog, "MyRichEdit3")->setPlainText("changed");
        dialog.reject();
    });
    dialog.EditHeaders(file);
    // Cancel restores the headers exactly as they were before the dialog opened.
    EXPECT_EQ(dialog.headers(), before);

    QTimer::singleShot(0, &dialog, [&dialog] {
        // DefCheck starts unticked on each opening.
        EXPECT_FALSE(child<QCheckBox>(dialog, "DefCheck")->isChecked());
        child<TMyRichEdit>(dialog, "MyRichEdit3")->setPlainText("kept");
        child<QPushButton>(dialog, "OKBtn")->click();
    });
    dialog.EditHeaders(file);
    EXPECT_EQ(plainOf(dialog.headers().Main), "kept");
    EXPECT_FALSE(QFile::exists(file)); // only "Save as default" writes
}

TEST(TMainHeaderDi, SaveAsDefaultWritesExactlyThreeHeaders)
{
    TempHome home;
    const QString file = home.file("SETTINGS.BIN");
    TMainHeaderDi dialog;
    dialog.FormCreate(file);
    QTimer::singleShot(0, &dialog, [&dialog] {
        child<TMyRichEdit>(dialog, "MyRichEdit1")->setPlainText("Puzzle %T");
        child<TMyRichEdit>(dialog, "MyRichEdit2")->setPlainText("%D/%M/%Y");
        child<QCheckBox>(dialog, "DefCheck")->setChecked(true);
        child<QPushButton>(dialog, "OKBtn")->click();
    });
    dialog.EditHeaders(file);
    // The file read back must equal the headers the dialog now holds.
    const TPageHeaders saved = ReadPageHeaders(file);
    EXPECT_EQ(saved, dialog.headers());
    EXPECT_EQ(plainOf(saved.TopLeft), "Puzzle %T");
    EXPECT_EQ(plainOf(saved.TopRight), "%D/%M/%Y");
    // The first little-endian 32-bit value in the file is the header count, 3.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(readWholeFile(file).constData()), 3);

    // The next start loads them.
    TMainHeaderDi next;
    next.FormCreate(file);
    EXPECT_EQ(next.headers(), saved);
}

TEST(TMainHeaderDi, ADamagedFileIsReportedAndLeavesEmptyHeaders)
{
    TempHome home;
    const QString file = home.file("SETTINGS.BIN");
    // Bytes that FormCreate cannot load as headers.
    ASSERT_TRUE(writeWholeFile(file, QByteArray::fromHex("03000000ffffff7f")));
    platform::ScopedNotices notices;
    TMainHeaderDi dialog;
    dialog.FormCreate(file);
    // Exactly one notice reports the damage, and the headers stay empty.
    EXPECT_EQ(notices.notices().size(), 1);
    EXPECT_EQ(plainOf(dialog.headers().TopLeft), "");
}

TEST(TMainHeaderDi, CodesAndStylesGoToTheEditorLastEntered)
{
    TempHome home;
    TMainHeaderDi dialog;
    dialog.FormCreate(home.file("SETTINGS.BIN"));
    execWith(dialog, [](QDialog &d) {
        auto &dialog = static_cast<TMainHeaderDi &>(d);
        auto *second = child<TMyRichEdit>(d, "MyRichEdit2");
        // The first editor is current before any other has been entered.
        EXPECT_EQ(dialog.currentEditor(), child<TMyRichEdit>(d, "MyRichEdit1"));
        second->setFocus();
        QApplication::processEvents();
        dialog.SetBar(second); // focus does not move without a window system
        EXPECT_EQ(dialog.currentEditor(), second);

        // The code items, in order, insert "%" and their letter.
        const QList<QAction *> items = dialog.insertMenu()->actions();
        ASSERT_EQ(items.size(), 14);
        EXPECT_EQ(items[0]->text(), "&Title (%T)");
        EXPECT_EQ(items[13]->text(), "Pa&ge Number (%G)");
        items[0]->trigger();
        items[13]->trigger();
        // Both codes go into the current editor at its cursor, one after the other.
        EXPECT_EQ(second->toPlainText(), "%T%G");
        // Each item has an access key of its own.
        QSet<QChar> keys;
        for (const QAction *item : items) {
            const qsizetype at = item->text().indexOf('&');
            ASSERT_GE(at, 0) << item->text().toStdString();
            // The letter after '&' is compared in upper case, so two keys that differ only in case
            // would clash.
            EXPECT_TRUE(!keys.contains(item->text().at(at + 1).toUpper()))
                << item->text().toStdString();
            keys.insert(item->text().at(at + 1).toUpper());
        }

        // Ctrl+B works the bold button, which makes the selection bold.
        second->selectAll();
        QAction *bold = nullptr;
        // The Ctrl+B shortcut is found among the dialog's own actions.
        for (QAction *a : d.actions()) {
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_B))
                bold = a;
        }
        ASSERT_NE(bold, nullptr);
        bold->trigger();
        EXPECT_TRUE(child<QToolButton>(d, "BoldButton")->isChecked());
        EXPECT_EQ(second->textCursor().charFormat().fontWeight(), QFont::Bold);

        // Entering a button leaves the tool bar disabled.
        dialog.Disable();
        EXPECT_FALSE(child<QWidget>(d, "SpeedBar")->isEnabled());
        d.reject();
    });
}

} // namespace
