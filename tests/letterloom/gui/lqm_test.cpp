/*
 * Tests the main puzzle window LQM through its slots and widgets, over a five-word list that the
 * fixture writes and loads before each test. File pickers, the colour dialog and the welcome
 * dialog are replaced by assignable hooks, and message boxes are answered by ScopedMessageAnswers,
 * so no test waits on a user. Generation goes through RunGeneration with a GeneratorSpec whose
 * work step places one word per pass and pumps events between words. From that per-word callback a
 * test can check the disabled window, click Stop or close the window mid-run. The fixture counts
 * programEnded signals and records each preview request.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/customwordlisteditor.h"
#include "letterloom/gui/databaseeditor.h"
#include "letterloom/gui/elidinglabel.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/pleasewait.h"
#include "letterloom/gui/preview.h"
#include "letterloom/gui/uiforms.h"
#include "letterloom/gui/welcome.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"
#include "tests/letterloom/core/picturefiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A main window over a loaded list of five words.
class MainWindowTest : public ListTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first; home and writeList used below come from it.
        ListTest::SetUp();
        // Points user-scope INI settings at the test's home folder, so whatever the window saves
        // stays there. ClosingDuringARunStopsItFirst reads Files/Words back from this location.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        // Five records, so the count label reads "5 words" and the 99 typed into MaxWordCount is
        // clamped down to 5.
        list.ListPath
            = writeList("L.DAT",
                        datBytes({ rec("CAT", "a pet"), rec("HORSE", "rides"), rec("DOG", "barks"),
                                   rec("EMU", "runs"), rec("OWL", "hoots") }));
        // The window is built before the list is loaded, yet LoadingFillsLabelsAndEnablesCreate
        // expects its labels to show this later load.
        window = std::make_unique<LQM>(list);
        // Replaced before any activation so no welcome dialog can open during a test; false stands
        // for a welcome left without a list.
        window->runWelcome = [] { return false; };
        // Assertion in SetUp: if the list fails to load, the test body is skipped.
        ASSERT_TRUE(list.LoadWordList());
        // ended counts program ends; tests that close or leave the welcome wait on it with
        // processEventsUntilEnded.
        QObject::connect(window.get(), &LQM::programEnded, [this] { ++ended; });
        // Each request records its flag: ShowPuzzle asks with false and ShowKey with true, as the
        // list-type test shows.
        QObject::connect(window.get(), &LQM::previewRequested,
                         [this](bool key) { previews << key; });
    }

    // A generator that places one word per step until the run tells it to end.
    GeneratorSpec placingGenerator(std::function<void(int)> eachWord = {})
    {
        // minimumWords 3 is below the five loaded words, so a run with this spec is allowed;
        // RefusedOrEmptyRunsLeaveNothingToShow raises it to 6 to force a refusal.
        GeneratorSpec spec;
        spec.minimumWords = 3;
        spec.tooFewMessage = QStringLiteral("Too few words.");
        spec.progressTitle = QStringLiteral("Creating Puzzle - Please Wait");
        spec.closingQuestion = QStringLiteral("Puzzle complete. Would you like to view it now?");
        // eachWord is captured by value, so the lambda stays usable after placingGenerator
        // returns; this is captured for the counters.
        spec.work = [this, eachWord](Letterloom1 &l, RunContext &run) {
            // Counts entries into the work step; a refused run must leave this unchanged.
            ++workCalls;
            // Records the size the run hands over, so tests can see what ArrayDim turned into; it
            // stays -1 while no work step has run.
            seenArrayDim = run.arrayDim;
            // A small non-empty grid, so that a run which places words leaves a puzzle array
            // behind.
            l.PuzzleArray = QList<QList<PuzzleCell>>(2, QList<PuzzleCell>(2));
            // shouldEnd is given the current count. The tests expect the loop to end at the
            // MaxWordCount limit (3 in the completed-run test), after Stop, or at once after a
            // close.
            while (!run.shouldEnd(l.PuzzleWordCount)) {
                // A negative index means no word was picked; the loop stops instead of indexing
                // WordPlaced with it.
                const int w = PickRandomWord(l, run, l.WordList.count());
                if (w < 0)
                    break;
                l.WordPlaced[w] = -1;
                ++l.PuzzleWordCount;
                // Feeds the please-wait dialog; with three words placed its Msg2 reads "Word Count
                // = 3".
                run.showWordCount(l.PuzzleWordCount);
                // The callback runs after the count is shown and before events are pumped, so a
                // Stop click or close it makes is seen by the next shouldEnd.
                if (eachWord)
                    eachWord(l.PuzzleWordCount);
                // Lets queued events such as a close or button click be handled between words, as
                // in a real run.
                run.pumpEvents();
            }
        };
        return spec;
    }

    // Runs queued events until the program has ended; a generous limit makes
    // a fault fail instead of hang.
    void processEventsUntilEnded()
    {
        // Ten seconds in milliseconds; the loop also stops as soon as one programEnded has
        // arrived.
        QDeadlineTimer limit(10000);
        while (ended == 0 && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Letterloom1 list;
    // Owned here, so the window is destroyed with the fixture after each test.
    std::unique_ptr<LQM> window;
    // Incremented by the programEnded connection made in SetUp.
    int ended = 0;
    int workCalls = 0;
    // -1 until a work step runs; 0 after a run for a type without a grid.
    int seenArrayDim = -1;
    // Preview requests in arrival order; false for the puzzle, true for the key.
    QList<bool> previews;
};

TEST_F(MainWindowTest, LoadingFillsLabelsAndEnablesCreate)
{
    // The label is the path prefixed by "File: "; after a cancelled open it reads just "File:".
    EXPECT_EQ(window->ui->FileLabel->text(), QStringLiteral("File: ") + list.ListPath);
    EXPECT_EQ(window->ui->CountLabel->text(), QStringLiteral("5 words"));
    EXPECT_EQ(window->ui->MaxWordCount->text(), QStringLiteral("5"));
    EXPECT_TRUE(window->ui->CreateCommand->isEnabled());
}

TEST_F(MainWindowTest, TypeOptionsSetTheControls)
{
    // A size set before the click shows that choosing Word Search overwrites it with 15.
    window->ui->ArrayDim->setText(QStringLiteral("30"));
    window->WSType_Click();
    EXPECT_EQ(window->ui->ArrayDim->text(), QStringLiteral("15"));
    EXPECT_EQ(window->ui->AllowOrphansCheck->text(), QStringLiteral("Allow Reverse Orientation"));
    EXPECT_TRUE(window->ui->AllowOrphansCheck->isChecked());
    EXPECT_FALSE(window->ui->BGFrame->isEnabled());
    EXPECT_EQ(window->selectedType(), PuzzleType::WordSearch);

    window->ui->AllowOrphansCheck->setChecked(false);
    // The list type leaves the grid size alone and enables Show at once, since a list needs no
    // creation.
    window->ListType_Click();
    EXPECT_FALSE(window->ui->CreateCommand->isEnabled());
    EXPECT_EQ(window->ui->CreateCommand->text(), QStringLiteral("Create List"));
    EXPECT_TRUE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_EQ(window->ui->ShowPuzzleCommand->text(), QStringLiteral("Show List"));
    EXPECT_FALSE(window->ui->WCFrame->isEnabled());
    EXPECT_EQ(window->ui->ArrayDim->text(), QStringLiteral("15")); // left unchanged

    window->QuizType_Click();
    EXPECT_EQ(window->ui->CreateCommand->text(), QStringLiteral("Create Quiz"));
    EXPECT_TRUE(window->ui->MaxWordCount->isEnabled());
    EXPECT_FALSE(window->ui->ArrayDim->isEnabled());
    EXPECT_FALSE(window->ui->AllowOrphansCheck->isEnabled());

    // Crossword sets 25 and the "Allow Orphans" caption, and re-enables the background frame that
    // Word Search disabled.
    window->CWType_Click();
    EXPECT_EQ(window->ui->ArrayDim->text(), QStringLiteral("25"));
    EXPECT_EQ(window->ui->AllowOrphansCheck->text(), QStringLiteral("Allow Orphans"));
    EXPECT_TRUE(window->ui->AllowOrphansCheck->isChecked());
    EXPECT_TRUE(window->ui->BGFrame->isEnabled());
    EXPECT_FALSE(window->ui->ShowPuzzleCommand->isEnabled());
}

TEST_F(MainWindowTest, MaxWordCountIsClampedWhenLeft)
{
    // 99 is clamped to the five loaded words, 0 is raised to 1, and 3 is in range and kept.
    for (const auto &[typed, expected] : { std::pair { "99", "5" }, { "0", "1" }, { "3", "3" } }) {
        window->ui->MaxWordCount->setText(QString::fromLatin1(typed));
        // Emitted by hand because no focus change happens in the test to end the edit.
        emit window->ui->MaxWordCount->editingFinished();
        EXPECT_EQ(window->ui->MaxWordCount->text(), QString::fromLatin1(expected)) << typed;
    }
}

TEST_F(MainWindowTest, CompletedRunEnablesShowAndAsksTheClosingQuestion)
{
    // Caps the run at three of the five words.
    window->ui->MaxWordCount->setText(QStringLiteral("3"));
    bool disabledDuringRun = false;
    bool dialogShown = false;
    QString progress;
    // One Yes answer, used by the closing question; on Yes the window asks for a puzzle preview.
    platform::ScopedMessageAnswers answers({ QMessageBox::Yes });
    // The callback samples the window while the run is live: menus and frames disabled,
    // please-wait dialog shown modally, progress text current.
    const auto outcome = window->RunGeneration(placingGenerator([&](int) {
        disabledDuringRun = !window->ui->FileMenu->isEnabled()
            && !window->ui->WordListMenu->isEnabled() && !window->ui->PuzFrame->isEnabled()
            && !window->ui->WCFrame->isEnabled();
        dialogShown = window->pleaseWait()->isVisible() && window->pleaseWait()->isModal();
        progress = window->pleaseWait()->ui->Msg2->text();
    }));
    EXPECT_EQ(outcome, LQM::RunOutcome::Completed);
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(progress, QStringLiteral("Word Count = 3"));
    EXPECT_EQ(list.PuzzleWordCount, 3);
    EXPECT_EQ(answers.texts(), QStringList({ "Puzzle complete. Would you like to view it now?" }));
    EXPECT_EQ(previews, QList<bool>({ false })); // Yes shows the puzzle
    EXPECT_TRUE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_TRUE(window->ui->ShowKeyCommand->isEnabled());
    EXPECT_TRUE(window->ui->FileMenu->isEnabled());
    EXPECT_TRUE(window->ui->PuzFrame->isEnabled());
    EXPECT_FALSE(window->pleaseWait()->isVisible());
    // Tag is expected to be empty again once the run returns.
    EXPECT_TRUE(window->Tag.isEmpty());
}

TEST_F(MainWindowTest, StopEndsTheRunWithWhatWasMade)
{
    // No declines the closing question if it is asked; the test checks only that no preview was
    // requested.
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    const auto outcome = window->RunGeneration(placingGenerator([&](int count) {
        // The Stop click lands after the second word, so the next shouldEnd ends the run with two
        // words placed and the outcome Stopped.
        if (count == 2)
            window->pleaseWait()->ui->CancelCommand->click();
    }));
    EXPECT_EQ(outcome, LQM::RunOutcome::Stopped);
    EXPECT_EQ(list.PuzzleWordCount, 2);
    EXPECT_TRUE(window->Tag.isEmpty());
    EXPECT_TRUE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(MainWindowTest, RefusedOrEmptyRunsLeaveNothingToShow)
{
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    // A first completed run gives the later empty run an earlier puzzle to withdraw.
    ASSERT_EQ(window->RunGeneration(placingGenerator()), LQM::RunOutcome::Completed);
    ASSERT_TRUE(window->ui->ShowKeyCommand->isEnabled());

    // Too few words: refused before anything changes.
    GeneratorSpec tooBig = placingGenerator();
    // Six needed against five loaded words, so the run is refused with tooFewMessage and workCalls
    // stays at 1.
    tooBig.minimumWords = 6;
    EXPECT_EQ(window->RunGeneration(tooBig), LQM::RunOutcome::Refused);
    EXPECT_EQ(answers.texts().last(), QStringLiteral("Too few words."));
    EXPECT_EQ(workCalls, 1);

    // A run that draws nothing withdraws the earlier puzzle.
    GeneratorSpec nothing = placingGenerator();
    // A work step that places nothing: the run still completes, but both Show commands go disabled
    // and a message says no puzzle could be made.
    nothing.work = [](Letterloom1 &, RunContext &) {};
    // Word Search is chosen for the empty run; the earlier runs used the window's initial type.
    window->WSType_Click();
    EXPECT_EQ(window->RunGeneration(nothing), LQM::RunOutcome::Completed);
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_TRUE(list.PuzzleArray.isEmpty());
    EXPECT_FALSE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_FALSE(window->ui->ShowKeyCommand->isEnabled());
    EXPECT_EQ(answers.texts().last(),
              QStringLiteral("No puzzle could be made from this word list."));
}

TEST_F(MainWindowTest, ArrayDimIsCheckedBeforeTheGeneratorRuns)
{
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    // Zero, 128, text, empty and a fraction are each refused with the same message before the work
    // step; the size 127 further down is accepted.
    for (const char *size : { "0", "128", "abc", "", "12.5" }) {
        SCOPED_TRACE(size);
        window->ui->ArrayDim->setText(QString::fromLatin1(size));
        EXPECT_EQ(window->RunGeneration(placingGenerator()), LQM::RunOutcome::Refused);
        EXPECT_EQ(answers.texts().last(), arrayDimError());
        // A refused run must not leave the window marked as generating.
        EXPECT_FALSE(window->isGenerating());
    }
    // None of the five refusals reached the work step.
    EXPECT_EQ(workCalls, 0);

    window->ui->ArrayDim->setText(QStringLiteral("127"));
    window->RunGeneration(placingGenerator());
    EXPECT_EQ(seenArrayDim, 127);

    // Types without a grid do not read the size.
    window->MatchType_Click();
    window->ui->ArrayDim->setText(QStringLiteral("abc"));
    EXPECT_EQ(window->RunGeneration(placingGenerator()), LQM::RunOutcome::Completed);
    EXPECT_EQ(seenArrayDim, 0);
}

TEST_F(MainWindowTest, FailingGeneratorIsReportedAndTheWindowRecovers)
{
    GeneratorSpec failing = placingGenerator();
    // The exception's message text is expected among the message-box texts.
    failing.work = [](Letterloom1 &, RunContext &) { throw std::runtime_error("out of cells"); };
    // No answers are queued; the test relies only on the texts the boxes showed.
    platform::ScopedMessageAnswers answers;
    window->RunGeneration(failing);
    EXPECT_TRUE(answers.texts().contains(QStringLiteral("out of cells")));
    EXPECT_TRUE(window->ui->FileMenu->isEnabled());
    EXPECT_FALSE(window->isGenerating());
}

TEST_F(MainWindowTest, ClosingDuringARunStopsItFirst)
{
    platform::ScopedMessageAnswers answers;
    // Shown so that close() acts on a visible window.
    window->show();
    int wordsAfterClose = -1;
    window->RunGeneration(placingGenerator([&](int count) {
        // The close comes on the first word; the next shouldEnd ends the run, so the count stays
        // at 1.
        if (count == 1)
            window->close();
        else if (wordsAfterClose < 0)
            wordsAfterClose = count;
    }));
    EXPECT_EQ(list.PuzzleWordCount, 1); // the close stopped the run at once
    // The program end is not signalled inside RunGeneration; it arrives only once queued events
    // are processed.
    EXPECT_EQ(ended, 0);
    processEventsUntilEnded();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window->isVisible());
    // After the end the list file is closed and the list path is saved under Files/Words in the
    // redirected settings.
    EXPECT_FALSE(list.ListFile.isOpen());
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Letloom"));
    EXPECT_EQ(settings.value("Files/Words").toString(), list.ListPath);
}

TEST_F(MainWindowTest, ColourDialogCancelKeepsTheColour)
{
    QList<QColor> offered;
    QColor answer;
    // Returns whatever the test set in answer; an invalid QColor stands for a cancelled dialog.
    window->chooseColor = [&](const QColor &current, QWidget *) {
        offered << current;
        return answer;
    };
    const QColor start = window->options().backgroundColor;
    // The option starts at (64, 64, 64), yet the dialog is first offered black, as the offered
    // list below expects.
    EXPECT_EQ(start, QColor(64, 64, 64));
    // Cancel leaves the colour as it was; after red is chosen the dialog is offered red, and a
    // later cancel keeps red.
    answer = QColor();
    window->SelectColorCommand_Click();
    EXPECT_EQ(window->options().backgroundColor, start);
    answer = QColor(Qt::red);
    window->SelectColorCommand_Click();
    EXPECT_EQ(window->options().backgroundColor, QColor(Qt::red));
    answer = QColor();
    window->SelectColorCommand_Click();
    EXPECT_EQ(window->options().backgroundColor, QColor(Qt::red));
    EXPECT_EQ(offered, QList<QColor>({ QColor(Qt::black), QColor(Qt::black), QColor(Qt::red) }));
}

TEST_F(MainWindowTest, SelectPictureLoadsOrClears)
{
    const QString png = home.file("tile.png");
    // An 8×6 picture, so the loaded tile's size can be checked exactly.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(png));

    QString chosen;
    window->choosePictureFile = [&](QWidget *) { return chosen; };
    const struct
    {
        QString file;
        QString label;
        bool hasPicture;
    } steps[] = {
        { png, QStringLiteral("Picture: ") + png, true },
        { QString(), QStringLiteral("Picture: none"), false }, // cancelled
    };
    for (const auto &s : steps) {
        chosen = s.file;
        window->SelPicCommand_Click();
        EXPECT_EQ(window->ui->PicLabel->text(), s.label);
        EXPECT_EQ(!window->TileBox.isNull(), s.hasPicture);
        EXPECT_EQ(window->options().backgroundPicture.size(),
                  s.hasPicture ? QSize(8, 6) : QSize(0, 0));
    }
}

// A file that is no regular file, reads without end, or holds no picture
// that can be read and held, says why it gives no picture, as the list
// readers do, and the picture chosen before stays.
TEST_F(MainWindowTest, APictureFileThatCannotBeReadSaysWhyAndKeepsThePicture)
{
    // A picture loaded first, so a failed choice can be seen to keep it.
    const QString png = home.file("tile.png");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(png));
    const QString fifo = home.file("fifo.bmp");
    const QString zero = home.file("zero.bmp");
    const QString endless = home.file("endless.bmp");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeZeroLink(zero));
    // Created only after both special files exist, and kept alive until the test ends.
    const FifoReleaser releaser({ fifo });
    // The endless file may not be creatable here; its case then gets an empty path and is skipped
    // in the loop.
    const bool hasEndless = makeEndlessLink(endless);

    struct Case
    {
        QString file;
        QString message;
    };
    std::vector<Case> cases = {
        { fifo, fifo + QStringLiteral(" cannot be opened: Not a regular file") },
        { zero, zero + QStringLiteral(" cannot be opened: Not a regular file") },
        { hasEndless ? endless : QString(),
          endless
              + QStringLiteral(" cannot be read: File too large (more than %L1 bytes)")
                    .arg(qint64(256) << 20) },
    };
    // The cut and damaged cases below are built from these bytes.
    const QByteArray noisy = noisyPng(64);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString reason;
    } pictures[] = {
        { "notes.bmp", "hello", QStringLiteral("Unsupported image format") },
        { "cut.png", noisy.first(300), QStringLiteral("Unable to read image data") },
        { "damaged.png", damagedPng(noisy), QStringLiteral("Unable to read image data") },
        { "7000.png", blackPng(7000, 7000),
          QStringLiteral("at 7000 \u00D7 7000 pixels it is too large") },
        { "30000.png", blackPng(30000, 30000, true),
          QStringLiteral("at 30000 \u00D7 30000 pixels it is too large") },
    };
    for (const auto &p : pictures) {
        // Written with the list helper, which saves any bytes under the given name in the home
        // folder.
        const QString path = writeList(QString::fromLatin1(p.name), p.bytes);
        cases.push_back(
            { path, path + QStringLiteral(" cannot be read as a picture: ") + p.reason });
    }
    QString chosen;
    window->choosePictureFile = [&](QWidget *) { return chosen; };
    // Every failure is tried twice: once with the 8×6 picture loaded and once with none, and each
    // time the label and tile must stay as they were.
    for (const QString &before : { png, QString() }) {
        chosen = before;
        window->SelPicCommand_Click();
        const QString label
            = QStringLiteral("Picture: ") + (before.isEmpty() ? QStringLiteral("none") : before);
        ASSERT_EQ(window->ui->PicLabel->text(), label);
        for (const auto &c : cases) {
            if (c.file.isEmpty())
                continue; // no endless file to read here
            SCOPED_TRACE(c.file.toStdString());
            chosen = c.file;
            // Scoped per case, so texts holds only the one message this choice produced.
            platform::ScopedMessageAnswers answers;
            window->SelPicCommand_Click();
            EXPECT_EQ(answers.texts(), QStringList({ c.message }));
            EXPECT_EQ(window->ui->PicLabel->text(), label);
            EXPECT_EQ(window->TileBox.size(), before.isEmpty() ? QSize(0, 0) : QSize(8, 6));
        }
    }
}

TEST_F(MainWindowTest, OpenWordList)
{
    QString chosen;
    window->chooseListFile = [&](QWidget *) { return chosen; };
    const QString other = writeList("OTHER.DAT", datBytes({ rec("ANT", "small") }));
    platform::ScopedMessageAnswers answers;

    // Word Search is chosen first; after the open the expected type is Crossword.
    window->WSType_Click();
    chosen = other;
    window->OpenMenu_Click();
    EXPECT_EQ(list.ListPath, other);
    EXPECT_EQ(list.WordCount, 1);
    EXPECT_EQ(window->selectedType(), PuzzleType::Crossword);
    EXPECT_TRUE(answers.requests().isEmpty());

    // Choosing a folder brings one message naming it, and the earlier list is no longer current.
    chosen = home.path(); // a folder: says so, no list stays open
    window->OpenMenu_Click();
    EXPECT_TRUE(list.ListPath.isEmpty());
    EXPECT_EQ(answers.requests().size(), 1);
    EXPECT_TRUE(answers.texts().first().contains(home.path()));

    chosen = QString(); // cancelled
    // The fixture's list is reloaded by hand, so the cancelled open can be seen to close it.
    list.ListPath = other;
    ASSERT_TRUE(list.LoadWordList());
    window->OpenMenu_Click();
    EXPECT_TRUE(list.ListPath.isEmpty());
    EXPECT_FALSE(list.ListFile.isOpen());
}

TEST_F(MainWindowTest, TheCountFollowsTheList)
{
    QString chosen;
    window->chooseListFile = [&](QWidget *) { return chosen; };
    platform::ScopedMessageAnswers answers;

    // Cancelled: the list was closed, so nothing of it is shown any more.
    window->OpenMenu_Click();
    EXPECT_EQ(window->ui->FileLabel->text(), QStringLiteral("File:"));
    EXPECT_EQ(window->ui->CountLabel->text(), QString());
    EXPECT_FALSE(window->ui->CreateCommand->isEnabled());
    EXPECT_FALSE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_TRUE(answers.requests().isEmpty());

    chosen = writeList("OTHER.DAT", datBytes({ rec("ANT", "small"), rec("BEE", "buzzes") }));
    window->OpenMenu_Click();
    // The count label follows the newly opened two-word list.
    EXPECT_EQ(window->ui->CountLabel->text(), QStringLiteral("2 words"));
    EXPECT_TRUE(window->ui->CreateCommand->isEnabled());
}

// The list type needs no creation: a list opened from the welcome dialog
// while it is chosen can be shown at once, and "Create List", which the
// loader enables, has nothing to make and enables both show commands.
TEST_F(MainWindowTest, TheListTypeShowsAListOpenedFromTheWelcomeDialog)
{
    window->ListType_Click();
    // A cancelled open leaves no list, so the welcome path below starts from nothing.
    window->chooseListFile = [](QWidget *) { return QString(); };
    window->OpenMenu_Click(); // cancelled: no list is open
    ASSERT_TRUE(list.ListPath.isEmpty());

    const QString other = writeList("OTHER.DAT", datBytes({ rec("ANT", "small") }));
    Welcome *welcome = window->welcome();
    // With Option2 checked, Command1 opens the file from the welcome's own chooseListFile.
    welcome->ui->Option2->setChecked(true);
    welcome->chooseListFile = [&](QWidget *) { return other; };
    platform::ScopedMessageAnswers answers;
    welcome->Command1_Click();
    ASSERT_EQ(list.ListPath, other);
    EXPECT_EQ(window->selectedType(), PuzzleType::List);
    EXPECT_TRUE(window->ui->ShowPuzzleCommand->isEnabled());
    // The key needs a created puzzle, so only Show Puzzle is enabled after the open.
    EXPECT_FALSE(window->ui->ShowKeyCommand->isEnabled());
    EXPECT_TRUE(window->ui->CreateCommand->isEnabled());

    // Create on the list type asks nothing and requests no preview; it only enables both Show
    // commands.
    window->ui->CreateCommand->click();
    EXPECT_TRUE(window->ui->ShowPuzzleCommand->isEnabled());
    EXPECT_TRUE(window->ui->ShowKeyCommand->isEnabled());
    EXPECT_TRUE(answers.requests().isEmpty());
    EXPECT_TRUE(previews.isEmpty());
    window->ui->ShowPuzzleCommand->click();
    window->ui->ShowKeyCommand->click();
    EXPECT_EQ(previews, QList<bool>({ false, true }));
}

// Loading the list again withdraws the generated puzzle, which indexed the
// words as they were: "Show Puzzle" and "Show Key" wait for the next
// Create, as after a refused run, and an open preview goes, as it would
// build an empty sheet; a preview of the list too, which showed the words
// as they were. The list type shows the list again at once.
TEST_F(MainWindowTest, ShowCommandsWaitForTheNextCreateWhenTheListIsLoadedAgain)
{
    // Numbers the transfer destinations, so every pass writes a fresh DEST file.
    int destinations = 0;
    const struct
    {
        const char *name;
        std::function<void()> load;
    } cases[] = {
        { "word-list editor left unchanged",
          [&] {
              // Entering and leaving the editor with no change still counts as a reload for the
              // expectations below.
              window->ui->EditMenu->trigger();
              window->databaseEditor()->ExitMenu_Click();
          } },
        { "word-list editor left after an edit",
          [&] {
              window->ui->EditMenu->trigger();
              DatabaseEditor *editor = window->databaseEditor();
              editor->ui->SearchString->setText(QStringLiteral("YAK"));
              editor->AddButton_Click();
              editor->ui->DefinitionBox->setPlainText(QStringLiteral("hairy"));
              editor->OKButton_Click();
              editor->ExitMenu_Click();
          } },
        { "transfer editor left with another list as the current one",
          [&] {
              window->ui->TransferMenu->trigger();
              CustomWordListEditor *transfer = window->wordTransfer();
              // The destination is created in the home folder, and after exit it is the current
              // list, as the assertion checks.
              const QString dest = home.file(QStringLiteral("DEST%1.DAT").arg(++destinations));
              transfer->chooseListFile = [dest](QWidget *) { return dest; };
              transfer->OpenDestinationMenu_Click();
              // Rows 0 to 2 are copied into the destination, so the new list has words to count.
              for (int row : { 0, 1, 2 }) {
                  transfer->ui->DatabaseListBox->setCurrentRow(row);
                  transfer->AddButton_Click();
              }
              transfer->ExitMenu_Click();
              EXPECT_EQ(list.ListPath, dest);
          } },
    };
    // Each case runs twice: with the crossword still chosen, and after switching to the list type,
    // which shows the list again at once.
    for (const bool listType : { false, true }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (listType ? ", list type" : ""));
            platform::ScopedMessageAnswers answers({ QMessageBox::No });
            // Crossword is chosen each pass, so the run has a grid type whatever the previous pass
            // left behind.
            window->CWType_Click();
            ASSERT_EQ(window->RunGeneration(placingGenerator()), LQM::RunOutcome::Completed);
            if (listType)
                window->ListType_Click();
            // The preview is opened before the reload so its closing can be checked.
            window->ShowPuzzleCommand_Click();
            ASSERT_TRUE(window->preview()->isVisible());
            c.load();
            EXPECT_EQ(list.PuzzleWordCount, 0);
            EXPECT_FALSE(window->preview()->isVisible());
            EXPECT_EQ(window->ui->ShowPuzzleCommand->isEnabled(), listType);
            EXPECT_FALSE(window->ui->ShowKeyCommand->isEnabled());
            EXPECT_TRUE(window->ui->CreateCommand->isEnabled());
        }
    }
}

TEST_F(MainWindowTest, OpeningSomethingElseThanAWordListSaysWhy)
{
    QString chosen;
    window->chooseListFile = [&](QWidget *) { return chosen; };
    const QByteArray text("cat\ndog\nemu\n");
    // The third argument marks the record deleted, as the cut list below uses it for GNU.
    const QByteArray deletedOnly = datBytes({ rec("ANT", "small", true) });
    // Cut short inside the definition of its last record, a deleted one.
    const QByteArray cut = datBytes({ rec("CAT", "a pet"), rec("DOG", "barks"), rec("EMU", "runs"),
                                      rec("OWL", "hoots"), rec("GNU", "horned", true) })
                               .chopped(3);
    // opens tells whether the file stays the current list despite its message; message is the
    // reason the single message box must contain.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool opens;
        const char *message;
    } cases[] = {
        { "text file", text, false, "is not a word record" },
        { "only deleted words", deletedOnly, true, "holds no words" },
        { "a list damaged at its end", cut, true, "ends in a damaged record" },
        // Said once: no word is left after the damaged record is left out.
        { "a few letters", QByteArray("hello"), true, "ends in a damaged record" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file named after it, such as "text file.DAT".
        chosen = writeList(QStringLiteral("%1.DAT").arg(c.name), c.bytes);
        platform::ScopedMessageAnswers answers;
        window->OpenMenu_Click();
        // Exactly one message per file, even for "hello", whose damaged end leaves no words.
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().first().contains(chosen));
        EXPECT_TRUE(answers.texts().first().contains(QLatin1String(c.message)))
            << answers.texts().first().toStdString();
        EXPECT_EQ(list.ListPath, c.opens ? chosen : QString());
        EXPECT_EQ(window->ui->CountLabel->text(),
                  c.opens ? QString::number(list.WordCount) + QStringLiteral(" words") : QString());
        // Opening must not rewrite the file: its bytes match what was written.
        EXPECT_EQ(readWholeFile(chosen), c.bytes);
    }
}

TEST_F(MainWindowTest, ALongPicturePathDoesNotWidenTheWindow)
{
    // A 200-character folder name makes the picture path far wider than the window.
    const QString folder = home.file(QString(200, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = folder + QStringLiteral("/tile.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png));
    window->choosePictureFile = [&](QWidget *) { return png; };
    // Size hints taken before the picture is chosen; the long label must leave their widths
    // unchanged.
    const QSize hint = window->sizeHint();
    const QSize minimum = window->minimumSizeHint();

    window->SelPicCommand_Click();
    EXPECT_EQ(window->ui->PicLabel->text(), QStringLiteral("Picture: ") + png);
    EXPECT_EQ(window->sizeHint().width(), hint.width());
    EXPECT_EQ(window->minimumSizeHint().width(), minimum.width());
    window->show();
    EXPECT_LT(window->width(), 900);
    // U+2026 is the ellipsis; its presence shows the label shortened the path instead of widening.
    EXPECT_TRUE(window->ui->PicLabel->shownText().contains(QChar(0x2026)));
}

TEST_F(MainWindowTest, WelcomeLeftWithoutAListEndsTheProgram)
{
    int welcomes = 0;
    bool answer = true;
    window->runWelcome = [&] {
        ++welcomes;
        return answer;
    };
    // With a list open, activation shows no welcome.
    window->Form_Activate(); // a list is open: no welcome
    EXPECT_EQ(welcomes, 0);

    // No list now; the welcome runs once, returns false, and the program end follows through the
    // event loop.
    list.ListPath.clear();
    answer = false;
    window->show();
    window->Form_Activate();
    EXPECT_EQ(welcomes, 1);
    processEventsUntilEnded();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window->isVisible());
}

// The Help item of a window's own menu bar.
QAction *helpItemOf(QWidget *window)
{
    // Searches every QAction under the widget and returns the first captioned "&Help", or null
    // when none has that caption.
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == QLatin1String("&Help"))
            return action;
    }
    return nullptr;
}

// Every help request opens the page of its title in the shipped manual, all
// in the one help window of the main window.
TEST_F(MainWindowTest, EveryHelpRequestOpensThePageOfItsTitle)
{
    // Each entry pairs a help request with the page title it must open.
    const struct
    {
        const char *request;
        std::function<void(LQM &)> ask;
        const char *title;
    } requests[] = {
        { "How to play", [](LQM &w) { w.ui->HowToPlayMenu->trigger(); }, "How To Use Letterloom" },
        { "Help topics", [](LQM &w) { w.ui->HelpTopicsMenu->trigger(); }, "Help Topics" },
        { "Technical support", [](LQM &w) { w.ui->TechSupportMenu->trigger(); },
          "Technical Support" },
        { "List editor", [](LQM &w) { helpItemOf(w.databaseEditor())->trigger(); },
          "Word List Editor" },
        { "Word transfer", [](LQM &w) { helpItemOf(w.wordTransfer())->trigger(); },
          "Word Transfer" },
    };
    // The requests run one after another on the same window, so a single help window after each
    // request, editors' Help items included, means every request reuses the one help window.
    for (const auto &r : requests) {
        SCOPED_TRACE(r.request);
        r.ask(*window);
        // findChildren searches the whole tree under the main window, not only its direct
        // children.
        const QList<HelpWindow *> helps = window->findChildren<HelpWindow *>();
        ASSERT_EQ(helps.size(), 1);
        EXPECT_TRUE(helps.first()->isVisible());
        EXPECT_EQ(helps.first()->pageTitle().toStdString(), r.title);
        // The help window keeps its own title whatever page it shows.
        EXPECT_EQ(helps.first()->windowTitle().toStdString(), "Letterloom Help");
    }
}

} // namespace
