// File > Print of a puzzle window: the Print dialog, print to file as PDF,
// and the cases where nothing is printed.

#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/output/printout.h"
#include "gridwright/output/ui/abortprintdi.h"
#include "gridwright/output/ui/printertarget.h"
#include "gridwright/output/ui/theprintdi.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gets a PDF's text by running pdftotext with "-" as the output, so the text goes to standard
// output. It waits up to 60 seconds and returns only what the tool wrote there, which is empty if
// it wrote nothing.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start("pdftotext", { pdf, "-" });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each test gets a fresh main window in a temporary home, plus a 3 x 3 puzzle window with one clue
// and an Across heading. The global hooks askPrintFileName and printerInstalled are swapped for
// test versions.
class PrintCommandTest : public ::testing::Test
{
protected:
    TempHome home;
    std::unique_ptr<TMain> main;
    QPointer<TCWWin> window;
    QString proposed;
    QString answer;
    int fileAsked = 0;
    // The hooks as they were before the test, put back in TearDown so that later tests see them
    // unchanged.
    decltype(askPrintFileName) savedAsk = askPrintFileName;
    decltype(printerInstalled) savedInstalled = printerInstalled;

    void SetUp() override
    {
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        main->createStartupForms();
        window = TCWWin::Create(3, 3);
        fillFromRows(*window->Grid, { "CAT", "A#O", "BEE" });
        setPlainClue(*window->Grid, 1, 1, true, "Feline");
        window->Grid->AcrossHeading = "Across";
        window->Grid->FileName = home.file("Sea.GW4");
        window->setWindowTitle("Sea.GW4");
        // Stands in for the save-file dialog: it counts each call, records the name offered and
        // returns answer. An empty answer acts as a cancelled dialog, as the "save dialog
        // cancelled" case uses.
        askPrintFileName = [this](QWidget *, const QString &name) {
            ++fileAsked;
            proposed = name;
            return answer;
        };
        // With no printer installed, only print to file can go ahead; the "no printer" case relies
        // on this.
        printerInstalled = [] { return false; };
    }
    void TearDown() override
    {
        askPrintFileName = savedAsk;
        printerInstalled = savedInstalled;
        // window is a QPointer, so this deletes null if the window is already gone.
        delete window.data();
        main.reset();
    }

    // Runs Print with the dialog's boxes set as given, then Print or Cancel.
    void print(bool toFile, bool accept, const std::function<void()> &during = {})
    {
        TThePrintDi *dialog = main->thePrintDi();
        // The timer is queued before Print1Click, so it fires inside the event loop that runs the
        // Print dialog and sets the boxes there.
        QTimer::singleShot(0, dialog, [this, dialog, toFile, accept, during] {
            dialog->findChild<QCheckBox *>("PrintToFile")->setChecked(toFile);
            dialog->findChild<QCheckBox *>("Puzzle")->setChecked(true);
            dialog->findChild<QCheckBox *>("Clues")->setChecked(true);
            dialog->findChild<QCheckBox *>("Headers")->setChecked(false);
            if (during)
                QTimer::singleShot(0, main->abortPrintDi(), during);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        window->Print1Click();
    }
};

TEST_F(PrintCommandTest, PrintToFileWritesAPdf)
{
    // The answer has no extension, yet the file expected is Sea.pdf.
    answer = home.file("Sea");
    platform::ScopedMessageAnswers answers;
    print(true, true);
    EXPECT_EQ(fileAsked, 1);
    EXPECT_EQ(QFileInfo(proposed).fileName(), "Sea.pdf");
    ASSERT_TRUE(QFile::exists(home.file("Sea.pdf")));
    const QString text = pdfText(home.file("Sea.pdf"));
    EXPECT_TRUE(text.contains("Feline")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Across"));
    // No message box was asked for. Afterwards the abort dialog is hidden, no printout is current
    // and the grid control's updates are back on.
    EXPECT_TRUE(answers.requests().isEmpty());
    EXPECT_FALSE(main->abortPrintDi()->isVisible());
    EXPECT_EQ(main->currentPrintout().get(), nullptr);
    EXPECT_TRUE(window->GridControl->updatesEnabled());
}

TEST_F(PrintCommandTest, NothingPrinted)
{
    const QString old = home.file("Sea.pdf");
    ASSERT_TRUE(writeWholeFile(old, "old"));
    // messages is the number of message boxes each case expects. filling puts the window in
    // flFilling for the run.
    struct Case
    {
        const char *name;
        bool toFile, accept, cancelInRun, filling;
        int messages;
    };
    const Case cases[] = {
        { "dialog cancelled", true, false, false, false, 0 },
        { "save dialog cancelled", true, true, false, false, 0 },
        { "cancelled while printing", true, true, true, false, 0 },
        { "no printer", false, true, false, false, 1 },
        { "filling", true, true, false, true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only "save dialog cancelled" answers the file dialog with an empty name. Every other
        // case names the old PDF, so any write would replace its "old" contents.
        answer = QString::fromLatin1(c.name) == QLatin1String("save dialog cancelled") ? QString()
                                                                                       : old;
        window->FillState = c.filling ? flFilling : flIdle;
        platform::ScopedMessageAnswers answers;
        print(c.toFile, c.accept,
              c.cancelInRun ? std::function<void()>([this] { main->abortPrintDi()->DoAbort(); })
                            : std::function<void()>());
        // In every case the old file keeps its contents and stays the only file matching *.pdf*,
        // so no partial file is left beside it.
        EXPECT_EQ(readWholeFile(old), QByteArray("old"));
        EXPECT_EQ(answers.requests().size(), c.messages);
        EXPECT_EQ(QDir(home.path()).entryList({ "*.pdf*" }, QDir::Files).size(), 1);
        EXPECT_FALSE(main->abortPrintDi()->isVisible());
    }
    // The last case leaves the window filling, so it is set idle before TearDown.
    window->FillState = flIdle;
}

// One puzzle prints at a time: while it prints, Print in another puzzle
// window says so and prints nothing.
TEST_F(PrintCommandTest, AnotherPuzzleWaitsForTheRunningPrint)
{
    answer = home.file("Sea");
    QPointer<TCWWin> other = TCWWin::Create(3, 3);
    platform::ScopedMessageAnswers answers;
    const TPrintout *running = nullptr;
    // The window prepares before the run starts; the run lets events
    // through between its parts.
    QObject waiting;
    // Polls for the run: until main reports a current printout, it requeues itself on waiting, a
    // plain QObject used only as the timer's context. Once the run has begun, it presses Print in
    // the other window.
    std::function<void()> whilePrinting = [&] {
        running = main->currentPrintout().get();
        if (!running) {
            QTimer::singleShot(0, &waiting, whilePrinting);
            return;
        }
        other->Print1Click();
    };
    print(true, true, whilePrinting);
    EXPECT_NE(running, nullptr);
    // Exactly one message, and fileAsked stays 1, so the second Print neither asked for a file nor
    // wrote one.
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text,
              QStringLiteral("Another puzzle is printing. Try again when it has finished."));
    EXPECT_EQ(fileAsked, 1);
    EXPECT_TRUE(QFile::exists(home.file("Sea.pdf")));
    EXPECT_EQ(main->currentPrintout().get(), nullptr);
    delete other.data();
}

// A disk that fills while the PDF is written: the older file stays whole
// and the failure is shown.
TEST_F(PrintCommandTest, FullDiskKeepsTheOlderFile)
{
    const QString old = home.file("Sea.pdf");
    ASSERT_TRUE(writeWholeFile(old, "old"));
    answer = old;
    platform::ScopedMessageAnswers answers;
    {
        // The block scopes full to this one print, so the limit of 200 applies only while the PDF
        // is written.
        FileSizeLimit full(200);
        print(true, true);
    }
    EXPECT_EQ(readWholeFile(old), QByteArray("old"));
    EXPECT_EQ(answers.requests().size(), 1);
    // In the system's words.
    EXPECT_TRUE(answers.texts().value(0).endsWith("\r\nFile too large"))
        << answers.texts().value(0).toStdString();
    // Still one file matching *.pdf*, so the failed write leaves nothing beside the old PDF.
    EXPECT_EQ(QDir(home.path()).entryList({ "*.pdf*" }, QDir::Files).size(), 1);
}

} // namespace
