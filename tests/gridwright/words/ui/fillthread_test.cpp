/*
 * Tests the background grid fill as a puzzle window (TCWWin) drives it. StartFill launches a
 * TFillThread, whose hand-overs the interface thread serves from the event loop, and the window's
 * FillState goes from flFilling to flFinished, where an interactive fill waits for Accept, Refill
 * or Cancel, or back to flIdle. The fixture builds the main window with two word lists in a
 * temporary home and a 3 by 3 puzzle with C in its top-left square. It replaces the "Grid filling"
 * dialog with a hook that notes and rejects it, and pumps events until a wanted state comes,
 * recording each state it sees. Tests cover the tool bar and menus, undo, refusals, cancels at
 * every step, thread priority, control channel requests and shutdown, then the free text and
 * timing helpers.
 */
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/history.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/output/outputkind.h"
#include "gridwright/words/fillthread.h"
#include "gridwright/words/finder.h"
#include "gridwright/words/ui/autofilldi.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/controlchannel.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include <poll.h>
#include <sched.h>

using platform::ScopedMessageAnswers;

namespace {

// A 3 by 3 grid with C in its corner has two fills from these words: the
// rows CAT, ORE, WED with the columns COW, ARE, TED, or the same words
// turned.
const ScoredWords SquareWords
    = { { "CAT", 50 }, { "ORE", 40 }, { "WED", 30 }, { "COW", 20 }, { "ARE", 60 }, { "TED", 40 } };
// Without TED nothing fits.
const ScoredWords NoFitWords
    = { { "CAT", 50 }, { "ORE", 40 }, { "WED", 30 }, { "COW", 20 }, { "ARE", 60 } };

// states and dialogs are cleared by the tests that compare them per case.
class FillThreadTest : public ::testing::Test
{
protected:
    TempHome home;
    // Restored in TearDown, so a change of directory made while a test runs does not reach the
    // next test.
    QString savedDir = QDir::currentPath();
    std::unique_ptr<TMain> main;
    // The window under test; makeMain and some tests point it at a newly created window.
    TCWWin *window = nullptr;
    // The distinct fill states seen since the last start(), beginning with the state right after
    // StartFill.
    QList<TFillState> states;
    QList<bool> dialogs; // the no-fit flag of every "Grid filling" dialog asked for

    void SetUp() override { makeMain(); }

    void makeMain()
    {
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        // Small enough for Qt to paint it without its thread pool, which
        // would only add noise to a ThreadSanitizer run.
        main->resize(320, 90);
        // The lists must exist before the puzzle, whose fills name them.
        setLists(SquareWords, NoFitWords);
        window = TCWWin::Create(3, 3);
        // SquareAt takes the column first, then the row, so this is the top-left square.
        window->Grid->SetSquareContent('C', *window->Grid->SquareAt(1, 1));
        // Closing the operation and clearing the history makes the C impossible to undo, so
        // history sizes below count only what a fill writes.
        window->Grid->History->SetEndOp(true);
        window->Grid->History->Entries.clear();
        window->Grid->FillBaseList = "Square";
        window->Grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        window->SetCellSize(30);
        window->Show();
        // Every later "Grid filling" dialog of this window is noted instead of shown.
        noteDialogs(window);
    }

    // The window's "Grid filling" dialogs are noted and cancelled.
    void noteDialogs(TCWWin *w)
    {
        w->execFillDialog = [this](QDialog &dialog) {
            dialogs << dialog.windowTitle().contains("No fit");
            // Rejecting at once keeps a modal loop from ever blocking a test.
            return int(QDialog::Rejected);
        };
    }

    void TearDown() override
    {
        // The main window and its puzzles, and any fill they run, go before the working directory
        // is put back.
        main.reset();
        QDir::setCurrent(savedDir);
    }

    void setLists(const ScoredWords &square, const ScoredWords &noFit)
    {
        main->WordLists.clear();
        for (const auto &[name, words] :
             { std::pair { QString("NoFit"), noFit }, std::pair { QString("Square"), square } }) {
            const QString path = home.file(name + ".LST");
            // An ASSERT in a void helper ends only this helper; the test goes on, with the failure
            // recorded.
            ASSERT_TRUE(writeWholeFile(path, buildWordListFile(words)));
            main->WordLists.push_back(std::make_unique<TWordList>(path));
        }
    }

    int listIndex(const char *name) const
    {
        // -1 when no list has that name, which StartFill then receives as the base index.
        for (size_t i = 0; i < main->WordLists.size(); ++i) {
            if (main->WordLists[i]->GetName() == name)
                return int(i);
        }
        return -1;
    }

    bool start(bool interactive, const char *list = "Square", TFillOptions options = {})
    {
        // -1 passes no theme list.
        const bool started = window->StartFill(options, interactive, listIndex(list), -1);
        // The trace starts with the state StartFill left, so a fill refused at once still shows
        // one entry.
        states = { window->FillState };
        return started;
    }

    // Runs the event loop until done() holds, noting every fill state seen;
    // false when it never does (a hang shows as a failure, not a stuck test).
    bool pumpUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(30000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            // Each pass processes events for at most 5 ms. The state is sampled after it and
            // recorded only when it changed, so a state that comes and goes within one pass is not
            // seen.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (states.isEmpty() || states.last() != window->FillState)
                states << window->FillState;
        }
        return true;
    }
    bool finished()
    {
        return pumpUntil([this] { return window->FillState == flFinished; });
    }
    bool ended()
    {
        // Idle, and the refill the fill asked for has come.
        const bool idle
            = pumpUntil([this] { return window->FillState == flIdle && !window->Fill; });
        // One more pass delivers events posted in the same turn as the fill's end.
        QCoreApplication::processEvents();
        return idle;
    }

    // The grid's own letters row by row, '.' for an empty square.
    QString letters() const
    {
        QString text;
        // Three rows with '/' between them, so the starting grid reads "C../.../...".
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 3; ++c) {
                const char l = window->Grid->SquareAt(c, r)->Letter;
                text += l == EmptyLetter ? QChar('.') : QChar(l);
            }
            if (r < 3)
                text += '/';
        }
        return text;
    }
    // All nine squares in the grid's square order: '-' for no preview letter (0), '.' for an empty
    // preview, otherwise the preview letter.
    QString previews() const
    {
        QString text;
        for (const auto &s : window->Grid->Squares)
            text += s->PreviewLetter == 0         ? QChar('-')
                : s->PreviewLetter == EmptyLetter ? QChar('.')
                                                  : QChar(s->PreviewLetter);
        return text;
    }

    // A menu action of the puzzle window, by object name.
    QAction *item(const char *name) const { return window->findChild<QAction *>(name); }
    template<typename T> T *control(const char *name) const { return main->findChild<T *>(name); }
    // Tells whether the widget would be visible once main shows, so it works while main itself
    // stays hidden.
    bool shown(const char *name) const
    {
        return main->findChild<QWidget *>(name)->isVisibleTo(main.get());
    }
};

// The two fills of the 3 by 3 grid, written as letters() writes them.
const QStringList Fills = { "CAT/ORE/WED", "COW/ARE/TED" };
const QString Untouched = "C../.../...";

TEST_F(FillThreadTest, InteractiveFillWaitsForAcceptAndCommitsOneOperation)
{
    // Started interactively, the fill shows Stop, Cancel and the priority slider, and marks the
    // grid busy while the timer runs.
    ASSERT_TRUE(start(true));
    EXPECT_EQ(control<QPushButton>("Button1")->text(), "&Stop");
    EXPECT_TRUE(shown("Button1") && shown("Button2") && shown("FillPriority"));
    EXPECT_FALSE(shown("Button3") || shown("AutoFindButton"));
    EXPECT_EQ(control<QLabel>("Label1")->text(), "Fill Priority");
    EXPECT_EQ(control<QSlider>("FillPriority")->value(), FillPriorityNormal);
    EXPECT_TRUE(window->Grid->Busy);
    EXPECT_TRUE(window->FillTimer->isActive());

    ASSERT_TRUE(finished());
    // Only the screen shows the fill so far: the puzzle's letters wait.
    EXPECT_EQ(letters(), Untouched);
    // The C square has no preview, so previews() might read "-ATOREWED"; putting in the slashes
    // gives "-AT/ORE/WED" and then "CAT/ORE/WED".
    EXPECT_TRUE(Fills.contains(previews().replace(3, 0, "/").replace(7, 0, "/").replace('-', 'C')))
        << previews().toStdString();
    EXPECT_EQ(control<QPushButton>("Button1")->text(), "Acce&pt");
    EXPECT_TRUE(shown("Button1") && shown("Button2") && shown("Button3") && shown("Label1"));
    EXPECT_FALSE(shown("FillPriority") || shown("AutoFindButton"));
    // Eight letters of CAT ORE WED or COW ARE TED: 40+60+30 scored words.
    EXPECT_EQ(window->FillCaption, "Mean score: 40.00");
    // Both fills use all six words: 50+40+30+20+60+40 = 240 over 6 words gives 40.00.
    EXPECT_EQ(control<QLabel>("Label1")->text(), "Mean score: 40.00");
    EXPECT_EQ(main->StatusPanel1->text(), "Fill completed");
    EXPECT_FALSE(window->FillTimer->isActive());
    EXPECT_TRUE(item("RefillMenu")->isEnabled());

    // Once finished, the Stop command acts as Accept and commits the letters.
    window->FillCommand(FillCmdStop);
    ASSERT_TRUE(ended());
    // An accepted interactive fill passes through exactly these three states.
    EXPECT_EQ(states, QList<TFillState>({ flFilling, flFinished, flIdle }));
    EXPECT_TRUE(Fills.contains(letters())) << letters().toStdString();
    EXPECT_FALSE(shown("Button1") || shown("Button2") || shown("Button3") || shown("Label1"));
    EXPECT_TRUE(shown("AutoFindButton"));
    EXPECT_FALSE(window->Grid->Busy);
    EXPECT_TRUE(main->StatusPanel1->text().isEmpty());
    // The tentative letters are cleared once they are committed.
    EXPECT_EQ(previews(), QString(9, '-'));
    EXPECT_TRUE(window->Grid->Modified);

    // One Undo empties exactly the squares the fill wrote.
    window->Undo1Click();
    EXPECT_EQ(letters(), Untouched);
    // The fill's letters were the only history entries, so one Undo leaves none.
    EXPECT_TRUE(window->Grid->History->Entries.empty());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(FillThreadTest, StateTable)
{
    // StopWhileFilling keeps what has been placed so far; CancelWhileFilling drops it.
    enum Step { None, StopWhileFilling, CancelWhileFilling };
    const struct
    {
        const char *name;
        bool interactive;
        const char *list;
        Step early; // given before the search can place its second word
        int decision; // command once finished, 0 for none
        QList<TFillState> states;
        int filledSquares; // squares holding a fill letter at the end
        QList<bool> dialogs;
    } cases[] = {
        { "accept", true, "Square", None, FillCmdStop, { flFilling, flFinished, flIdle }, 8, {} },
        { "stop, then accept",
          true,
          "Square",
          StopWhileFilling,
          FillCmdStop,
          { flFilling, flFinished, flIdle },
          2,
          {} },
        { "cancel while filling",
          true,
          "Square",
          CancelWhileFilling,
          0,
          { flFilling, flIdle },
          0,
          {} },
        { "cancel once finished",
          true,
          "Square",
          None,
          FillCmdCancel,
          { flFilling, flFinished, flIdle },
          0,
          {} },
        { "refill",
          true,
          "Square",
          None,
          FillCmdRefill,
          { flFilling, flFinished, flIdle },
          0,
          { false } },
        { "no fit", true, "NoFit", None, 0, { flFilling, flIdle }, 0, { true } },
        { "autofill", false, "Square", None, 0, { flFilling, flIdle }, 8, {} },
        { "autofill stopped", false, "Square", StopWhileFilling, 0, { flFilling, flIdle }, 2, {} },
        { "autofill cancelled",
          false,
          "Square",
          CancelWhileFilling,
          0,
          { flFilling, flIdle },
          0,
          {} },
        { "autofill without a fit", false, "NoFit", None, 0, { flFilling, flIdle }, 0, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the puzzle with only its C, an empty history and no caption.
        dialogs.clear();
        window->Grid->History->Entries.clear();
        // Square 0 holds the C and is kept.
        for (int i = 1; i < 9; ++i)
            window->Grid->Squares[size_t(i)]->Letter = EmptyLetter;
        window->FillCaption.clear();

        ASSERT_TRUE(start(c.interactive, c.list));
        // The thread waits for its first hand-over until the loop runs, so
        // this reaches it before the search has placed anything.
        if (c.early == StopWhileFilling)
            window->FillCommand(FillCmdStop);
        else if (c.early == CancelWhileFilling)
            window->FillCommand(FillCmdCancel);
        // A decision is given only once the fill has finished and shown its caption.
        if (c.decision != 0) {
            ASSERT_TRUE(finished());
            EXPECT_FALSE(window->FillCaption.isEmpty());
            window->FillCommand(c.decision);
        }
        ASSERT_TRUE(ended());
        EXPECT_EQ(states, c.states);
        const QString l = letters();
        // Of the eight squares around the C, those without '.' hold fill letters.
        EXPECT_EQ(8 - l.count('.'), c.filledSquares) << l.toStdString();
        // Each committed fill letter adds one history entry.
        EXPECT_EQ(window->Grid->History->Entries.size(), size_t(c.filledSquares));
        if (c.filledSquares == 8) {
            EXPECT_TRUE(Fills.contains(l)) << l.toStdString();
        }
        if (!c.interactive) {
            EXPECT_TRUE(window->FillCaption.isEmpty());
        }
        EXPECT_EQ(dialogs, c.dialogs);
        // Whatever the path, the fill leaves no tentative letters, no busy grid, no running timer
        // and the idle tool bar and menus.
        EXPECT_EQ(previews(), QString(9, '-'));
        EXPECT_FALSE(window->Grid->Busy);
        EXPECT_FALSE(window->FillTimer->isActive());
        EXPECT_TRUE(shown("AutoFindButton"));
        EXPECT_FALSE(shown("Button1"));
        EXPECT_TRUE(item("AutoFillMenu")->isEnabled());
        EXPECT_FALSE(item("StopMenu")->isEnabled());
    }
}

// The keys of the Fill menu, typed in the grid once a fill has finished,
// reach the fill although the tool bar's buttons show the same letters.
TEST_F(FillThreadTest, FillMenuKeysDecideAFinishedFill)
{
    // The window must be shown and active for the keys to reach the grid control.
    main->show();
    QApplication::setActiveWindow(main.get());
    const struct
    {
        const char *name;
        QKeyCombination key;
        bool filled;
        QList<bool> dialogs;
    } cases[] = {
        { "accept", Qt::ALT | Qt::Key_P, true, {} },
        { "refill", Qt::ALT | Qt::Key_R, false, { false } },
        { "cancel", QKeyCombination(Qt::Key_Escape), false, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        ASSERT_TRUE(start(true));
        ASSERT_TRUE(finished());
        // Alt+P is Accept, Alt+R Refill and Escape Cancel.
        QTest::keyClick(window->GridControl, c.key.key(), c.key.keyboardModifiers());
        ASSERT_TRUE(ended());
        EXPECT_EQ(states, QList<TFillState>({ flFilling, flFinished, flIdle }));
        EXPECT_EQ(Fills.contains(letters()), c.filled) << letters().toStdString();
        EXPECT_EQ(dialogs, c.dialogs);
        // Undo puts the grid back for the next case; when nothing was committed it leaves the grid
        // as it is.
        window->Undo1Click();
        EXPECT_EQ(letters(), Untouched);
    }
}

TEST_F(FillThreadTest, AcceptAtEveryMomentNeverHangs)
{
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        for (int i = 1; i < 9; ++i)
            window->Grid->Squares[size_t(i)]->Letter = EmptyLetter;
        // Even runs are interactive, odd runs autofills.
        ASSERT_TRUE(start(run % 2 == 0));
        // Accept (or Stop) again and again: before the result, at the
        // moment it shows and after.
        QDeadlineTimer deadline(30000);
        while (window->FillState != flIdle || window->Fill) {
            ASSERT_FALSE(deadline.hasExpired());
            // Stop is sent on both sides of each event pass, so it lands before a hand-over is
            // served, between hand-overs and after the result shows.
            window->FillCommand(FillCmdStop);
            QCoreApplication::processEvents();
            window->FillCommand(FillCmdStop);
        }
        // However the stops fell, the grid is not left busy.
        EXPECT_FALSE(window->Grid->Busy);
    }
}

// Run under ThreadSanitizer (WP_TSAN) this shows that the fill shares
// nothing unguarded with the interface thread.
TEST_F(FillThreadTest, FillsAlongsideRepaintsAndASearchOnTheSameList)
{
    // Every 4-letter word over five letters: many fills, and work enough
    // for the threads to meet.
    ScoredWords words;
    const std::string abc = "ABCDE";
    // 5^4 = 625 words with scores from 10 to 59, taken from the sum of the letter codes mod 50.
    for (char a : abc)
        for (char b : abc)
            for (char c : abc)
                for (char d : abc)
                    words.push_back({ std::string { a, b, c, d }, 10 + (a + b + c + d) % 50 });
    setLists(words, NoFitWords);
    // Its own 4 by 4 window, with an alphabet limited to the five letters the words use.
    TCWWin *w = TCWWin::Create(4, 4);
    w->Grid->Alphabet = "ABCDE";
    w->SetCellSize(20);
    w->Show();
    noteDialogs(w);
    // The same TWordList the fill reads, searched at the same time from the interface thread.
    TWordList &list = *main->WordLists[size_t(listIndex("Square"))];
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        for (const auto &square : w->Grid->Squares)
            square->Letter = EmptyLetter;
        TFillOptions options;
        // The runs cycle through the four optimisations; only the last run asks for a pangram, and
        // even runs are interactive.
        options.Optimisation = TFillOptimisation(run % 4);
        options.Pangram = run == 5;
        ASSERT_TRUE(w->StartFill(options, run % 2 == 0, listIndex("Square"), -1));
        QDeadlineTimer deadline(60000);
        while (w->FillState != flIdle || w->Fill) {
            ASSERT_FALSE(deadline.hasExpired());
            // Forces a synchronous paint of the grid while the fill moves letters.
            w->GridControl->repaint();
            TFinder finder("A??E", list);
            TMemWordStringList found;
            finder.GetFoundWords(found, { 2000, 0 });
            EXPECT_EQ(found.Count(), 25);
            QCoreApplication::processEvents();
            // Interactive runs are accepted as soon as they finish, so every run commits.
            if (w->FillState == flFinished)
                w->FillCommand(FillCmdStop);
        }
        int filled = 0;
        for (const auto &square : w->Grid->Squares)
            filled += square->Letter != EmptyLetter;
        // Any four letters of ABCDE make a word, so every run fills all 16 squares.
        EXPECT_EQ(filled, 16);
    }
    EXPECT_TRUE(dialogs.isEmpty());
}

// Blocks until the fill thread has posted its next hand-over, without
// serving it.
bool waitForHandOver(TFillThread &fill)
{
    // Waits up to 30 s for the hand-over descriptor to become readable. Nothing is read from it,
    // so the event loop still serves the hand-over itself.
    pollfd fd { fill.handOverEvents(), POLLIN, 0 };
    return ::poll(&fd, 1, 30000) == 1;
}

TEST_F(FillThreadTest, CancelAsAnAutofillEndsLeavesTheGridUnchanged)
{
    // One slot, C??, drawn once: when the search has ended.
    window = TCWWin::Create(3, 1);
    window->Grid->SetSquareContent('C', *window->Grid->SquareAt(1, 1));
    window->Grid->History->SetEndOp(true);
    window->Grid->History->Entries.clear();
    window->Grid->FillBaseList = "Square";
    window->Show();
    ASSERT_TRUE(start(false));
    // The last square shows a preview letter once the search has placed its word.
    const auto drawn = [this] { return window->Grid->SquareAt(3, 1)->PreviewLetter > EmptyLetter; };
    QDeadlineTimer deadline(30000);
    while (!drawn()) {
        ASSERT_FALSE(deadline.hasExpired());
        // Fill must still exist: the autofill is waiting to commit, not done.
        ASSERT_TRUE(window->Fill);
        QCoreApplication::processEvents();
    }
    // The search is over and its commit waits for the interface: Cancel now.
    ASSERT_TRUE(waitForHandOver(*window->Fill));
    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
    // Cancel at the commit leaves both squares empty and adds no history.
    EXPECT_EQ(window->Grid->SquareAt(2, 1)->Letter, EmptyLetter);
    EXPECT_EQ(window->Grid->SquareAt(3, 1)->Letter, EmptyLetter);
    EXPECT_TRUE(window->Grid->History->Entries.empty());
    EXPECT_FALSE(window->Grid->Busy);
}

TEST_F(FillThreadTest, CancelAtEveryStepOfAFailingFillOpensNoDialog)
{
    // The interface serves the fill's hand-overs one at a time and cancels
    // while the next one waits, from the first to the last.
    for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        dialogs.clear();
        ASSERT_TRUE(start(true, "NoFit"));
        int served = 0;
        // One hand-over per event pass: each wait blocks until the thread has posted, and
        // processEvents serves it.
        while (window->Fill && served < step) {
            ASSERT_TRUE(waitForHandOver(*window->Fill));
            QCoreApplication::processEvents();
            ++served;
        }
        // The fill ended before this step: all earlier steps were covered, and the no-fit dialog
        // of this last run is not checked.
        if (!window->Fill) {
            ASSERT_TRUE(ended());
            break;
        }
        ASSERT_TRUE(waitForHandOver(*window->Fill));
        window->FillCommand(FillCmdCancel);
        ASSERT_TRUE(ended());
        // A cancel at any point of the failing fill opens no no-fit dialog and writes nothing.
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_EQ(letters(), Untouched);
        EXPECT_FALSE(window->Grid->Busy);
    }
}

// The scheduling policy of the one thread named after the fill's class.
int fillThreadPolicy()
{
    // Linux lists each thread of the process under /proc/self/task, and its comm file holds the
    // thread name.
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int policy = -1;
    for (const QString &task : tasks) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "TFillThread") {
            // -2 means more than one thread carries the name; -1 that none does.
            if (policy != -1)
                return -2;
            // The task directory name is the thread id that sched_getscheduler takes.
            policy = sched_getscheduler(task.toInt());
        }
    }
    return policy;
}

TEST_F(FillThreadTest, BackToNormalPriorityRunsTheFillAsAnOrdinaryThread)
{
    ASSERT_TRUE(start(true));
    // Waiting for a hand-over makes sure the thread is running and has its name.
    ASSERT_TRUE(waitForHandOver(*window->Fill));
    ASSERT_EQ(fillThreadPolicy(), SCHED_OTHER);
    auto *priority = control<QSlider>("FillPriority");
    // The slider goes to its lowest position and back, so the fill's priority must end up normal
    // again.
    priority->setValue(0);
    priority->setValue(FillPriorityNormal);
    EXPECT_EQ(window->Fill->Priority(), FillPriorityNormal);
    EXPECT_EQ(fillThreadPolicy(), SCHED_OTHER);
    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
}

TEST_F(FillThreadTest, FileCommandsSeenDuringAFillComeBackWhenItEnds)
{
    // The frame has started, with a puzzle open.
    QCoreApplication::processEvents();
    // The puzzle's commands are enabled as for an open puzzle, which the check of all held
    // commands below expects.
    main->ShowPuzzleControls(true);
    // Save to Statistics; Export and the copies would clear the letters
    // waiting for Accept.
    QList<QAction *> held;
    for (const char *name :
         { "Save1", "Saveas1", "Saveastemplate1", "Close1", "Export1", "Print1", "Printersetup1",
           "Pagesetup1", "Headers1", "Information1", "Statistics1" })
        held << main->findChild<QAction *>(name);
    held << main->findChild<QMenu *>("Copytoclipboard1")->menuAction();
    QList<QAction *> kept;
    for (const char *name : { "New1", "Open1", "Exit1" })
        kept << main->findChild<QAction *>(name);
    // The enabled ones, by name.
    const auto enabled = [](const QList<QAction *> &actions) {
        QStringList names;
        for (const QAction *action : actions) {
            if (action->isEnabled())
                names << action->text().remove('&');
        }
        return names.join(", ").toStdString();
    };
    const std::string all = enabled(held);
    ASSERT_EQ(all,
              "Save, Save as..., Save as template..., Close, Export..., Print..., Printer "
              "setup..., Page setup..., Headers..., Information..., Statistics..., Copy to "
              "Clipboard");
    ASSERT_TRUE(start(true));
    // The File menu opened during the fill, running and waiting for Accept.
    emit main->findChild<QMenu *>("FileMenu")->aboutToShow();
    EXPECT_EQ(enabled(held), "");
    // New, Open and Exit do not touch the filling puzzle and stay available.
    EXPECT_EQ(enabled(kept), "New..., Open..., Exit");
    ASSERT_TRUE(finished());
    emit main->findChild<QMenu *>("FileMenu")->aboutToShow();
    EXPECT_EQ(enabled(held), "");
    window->FillCommand(FillCmdStop);
    ASSERT_TRUE(ended());
    // Ctrl+S works again without the menu being opened first.
    EXPECT_EQ(enabled(held), all);
}

// Requests from other programs for the File menu's commands are held back
// by the menu's own rule while the active puzzle fills: Export and the
// copies would clear the letters waiting for Accept. Each says why and
// changes nothing.
TEST_F(FillThreadTest, ControlRequestsForFileCommandsWaitForTheFill)
{
    // A dialog a request opened by mistake goes again, so that the mistake
    // fails here instead of waiting for a click.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // Every 50 ms any modal dialog is closed, so a wrongly opened one cannot block the test.
    closer.start(50);
    const char *const requests[] = { "[EXPORT()]", "[EXPORT(0)]", "[EXPORT(5)]", "[PRINT()]" };
    const auto requestsAreRefused = [&] {
        // The tentative letters before the requests, which none of them may change.
        const QString shown = previews();
        for (const char *request : requests) {
            SCOPED_TRACE(request);
            // Cleared each time so that any copy made by a request would show below.
            QGuiApplication::clipboard()->clear();
            ScopedMessageAnswers answers;
            // The macro runs as a control channel request would, and reports ok or an error text.
            const platform::ControlAnswer answer = main->controlExecuteMacro(request);
            EXPECT_FALSE(answer.ok);
            EXPECT_EQ(answer.error.toStdString(),
                      "The puzzle is being filled: stop the fill, or accept or cancel it, first");
            EXPECT_TRUE(answers.requests().isEmpty());
            EXPECT_EQ(previews(), shown);
            const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
            EXPECT_TRUE(!copied || copied->formats().isEmpty());
        }
    };
    ASSERT_TRUE(start(true));
    {
        SCOPED_TRACE("filling");
        requestsAreRefused();
    }
    ASSERT_TRUE(finished());
    {
        SCOPED_TRACE("waiting for Accept");
        requestsAreRefused();
    }
    EXPECT_EQ(window->FillState, flFinished);
    window->FillCommand(FillCmdStop);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(Fills.contains(letters())) << letters().toStdString();
    // The fill over, they run again.
    EXPECT_TRUE(main->controlExecuteMacro("[EXPORT(5)]").ok);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(copied && !copied->formats().isEmpty());
}

// A copy to the clipboard clears the selection, as the control channel may
// still ask for one while a fill waits; the accepted letters show all the
// same, not the empty squares of the tentative fill.
TEST_F(FillThreadTest, LettersAcceptedAfterACopyShow)
{
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(finished());
    // Copies the solution while the fill waits for Accept.
    window->DoClipboardCopy(OutputKind::Solution);
    window->FillCommand(FillCmdStop);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(Fills.contains(letters())) << letters().toStdString();
    EXPECT_EQ(previews(), QString(9, '-'));
}

TEST_F(FillThreadTest, AFillCannotStartTwiceAndBlocksEditing)
{
    ASSERT_TRUE(start(true));
    // A second start is refused outright, and the menu command adds no message.
    EXPECT_FALSE(window->StartFill({}, true, listIndex("Square"), -1));
    {
        ScopedMessageAnswers answers;
        window->AutoFillMenuClick();
        EXPECT_TRUE(answers.requests().isEmpty());
    }
    // Undo and word insertion leave the grid alone while it fills.
    window->Grid->History->AddEntry(1, 1, hcEmpty);
    window->Grid->History->SetEndOp(true);
    window->Undo1Click();
    window->Grid->Undo();
    // Neither the window's Undo nor the grid's own Undo takes the C away while the fill runs.
    EXPECT_EQ(window->Grid->SquareAt(1, 1)->Letter, 'C');
    window->Grid->PutWord(false, "CAT", true);
    // The word is not written either.
    EXPECT_EQ(window->Grid->SquareAt(1, 2)->Letter, EmptyLetter);
    EXPECT_FALSE(item("Undo1")->isEnabled());
    EXPECT_FALSE(item("FillBlocks1")->isEnabled());

    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
    // Undo comes back once the fill has ended.
    EXPECT_TRUE(item("Undo1")->isEnabled());
}

TEST_F(FillThreadTest, TheToolBarFollowsTheActiveWindow)
{
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(finished());
    // Showing another puzzle makes it the active window, and the tool bar shows its idle state.
    TCWWin *other = TCWWin::Create(3, 3);
    other->Show();
    EXPECT_FALSE(shown("Button1") || shown("Label1"));
    EXPECT_TRUE(shown("AutoFindButton"));

    window->Show();
    // The finished fill's Accept button, caption and status come back with its window.
    EXPECT_EQ(control<QPushButton>("Button1")->text(), "Acce&pt");
    EXPECT_TRUE(shown("Button3"));
    EXPECT_FALSE(shown("AutoFindButton"));
    EXPECT_EQ(control<QLabel>("Label1")->text(), window->FillCaption);
    EXPECT_EQ(main->StatusPanel1->text(), "Fill completed");

    // The fill of a window in the background ends without touching the
    // tool bar of the active one.
    other->Show();
    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(shown("AutoFindButton"));
    EXPECT_FALSE(shown("Button1"));
}

TEST_F(FillThreadTest, ClosingWhileFillingIsRefused)
{
    ASSERT_TRUE(start(true));
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(window->subWindow()->close());
        EXPECT_FALSE(main->close());
        // The puzzle window and the main window each refuse with one message while the fill runs.
        EXPECT_EQ(answers.requests().size(), 2);
    }
    ASSERT_TRUE(finished());
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(window->subWindow()->close());
        // A fill waiting for a decision still holds its window open.
        EXPECT_EQ(answers.requests().size(), 1);
    }
    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
}

TEST_F(FillThreadTest, TheProgramEndingStopsAFillAndWaitsForIt)
{
    // Whatever the moment: at once, while filling, or waiting for a decision,
    // the windows go without a thread left behind.
    for (int when = 0; when < 3; ++when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(start(true));
        // when 0 tears down at once, 1 after one event pass, 2 once the fill has finished.
        if (when == 1)
            QCoreApplication::processEvents();
        if (when == 2) {
            ASSERT_TRUE(finished());
        }
        // Destroying the main window must stop the fill and wait for its thread.
        main.reset();
        // A new main window and puzzle for the next moment and for TearDown.
        makeMain();
    }
}

TEST_F(FillThreadTest, UnreadableListStopsTheFillWithAMessage)
{
    // The fixture's puzzle names Square, whose file is now gone.
    QFile::remove(home.file("Square.LST"));
    ScopedMessageAnswers answers;
    // With the saved settings the menu command starts at once, with no dialog, and the list read
    // fails.
    window->AutoFillMenuClick();
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].caption, "Fill Error");
    EXPECT_EQ(window->FillState, flIdle);
    EXPECT_FALSE(window->FillTimer->isActive());
    EXPECT_FALSE(window->Grid->Busy);
    EXPECT_TRUE(shown("AutoFindButton"));
}

TEST_F(FillThreadTest, AutofillRefusals)
{
    // Each case changes a fresh puzzle's saved fill choices and expects one message with its text
    // and caption.
    const struct
    {
        const char *name;
        std::function<void(TGrid &)> setUp;
        QString text;
        QString caption;
    } cases[] = {
        { "cursor on a block",
          [](TGrid &g) {
              g.MakeBlock(*g.SquareAt(2, 2));
              g.CursorPos = { 2, 2 };
          },
          "You can't fill words starting from a block or void", "AutoFill" },
        { "missing base list", [](TGrid &g) { g.FillBaseList = "Nowhere"; },
          "Could not find word list: Nowhere", "Fill Error" },
        { "missing theme list",
          [](TGrid &g) {
              g.FillSettings.Optimisation = foThemeWords;
              g.FillThemeList = "Gone";
          },
          "Could not find word list: Gone", "Fill Error" },
        { "no base list named yet", [](TGrid &g) { g.FillBaseList.clear(); },
          "This puzzle names no fill word list yet: choose one with Fill Grid", "Fill Error" },
        { "theme words without a theme list named",
          [](TGrid &g) {
              g.FillSettings.Optimisation = foThemeWords;
              g.FillThemeList.clear();
          },
          "This puzzle names no theme word list yet: choose one with Fill Grid", "Fill Error" },
        { "pangram with a short alphabet",
          [](TGrid &g) {
              g.FillSettings.Pangrammatic = 1;
              g.Alphabet = "ABCD";
          },
          "The Alphabet selected in Clue Properties doesn't\r\ncontain enough letters to do a "
          "pangrammatic fill",
          "Fill Grid" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case with a base list and a full alphabet, so only setUp can cause
        // the refusal.
        TCWWin *w = TCWWin::Create(3, 3);
        w->Grid->FillBaseList = "Square";
        w->Grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        c.setUp(*w->Grid);
        ScopedMessageAnswers answers;
        w->AutoFillMenuClick();
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests()[0].text, c.text);
        EXPECT_EQ(answers.requests()[0].caption, c.caption);
        // No fill starts, and the timer stays off.
        EXPECT_EQ(w->FillState, flIdle);
        EXPECT_FALSE(w->FillTimer->isActive());
    }
    ScopedMessageAnswers answers;
    // Naming the same list as base and theme is refused by StartFill itself.
    EXPECT_FALSE(window->StartFill({}, true, listIndex("Square"), listIndex("Square")));
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text,
              "You cannot use a theme list with itself as base word list");
}

TEST_F(FillThreadTest, SavedSettingsFillWithoutADialog)
{
    window->Grid->FillSettings.MinScore = 45;
    // Only CAT and ARE score 45 or more: nothing fits, the grid stays.
    ASSERT_TRUE((window->AutoFillMenuClick(), window->Fill != nullptr));
    ASSERT_TRUE(ended());
    EXPECT_EQ(letters(), Untouched);
    EXPECT_TRUE(window->Grid->History->Entries.empty());

    // With the minimum back at 0, the same command fills.
    window->Grid->FillSettings.MinScore = 0;
    window->AutoFillMenuClick();
    ASSERT_TRUE(ended());
    EXPECT_TRUE(Fills.contains(letters()));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(FillThreadTest, DialogFillSavedAsDefaultIsWhatAutofillUsesNext)
{
    // The puzzle names the failing list and is unmodified, so the checks below see only what the
    // dialog stores.
    window->Grid->FillBaseList = "NoFit";
    window->Grid->Modified = false;
    // The dialog picks Square, ticks Save as default and fills.
    window->execFillDialog = [this](QDialog &dialog) {
        dialogs << dialog.windowTitle().contains("No fit");
        dialog.findChild<QListWidget *>("TheLIsts")->setCurrentRow(listIndex("Square"));
        dialog.findChild<QCheckBox *>("SaveCheck")->setChecked(true);
        static_cast<TAutoFillDi &>(dialog).OKBtnClick();
        return dialog.result();
    };
    window->DoFillGrid();
    EXPECT_EQ(window->FillState, flFilling);
    // The dialog's choice is stored in the puzzle without marking it modified.
    EXPECT_EQ(window->Grid->FillBaseList, "Square");
    EXPECT_FALSE(window->Grid->Modified);
    ASSERT_TRUE(finished());
    // The fill is cancelled, so only the stored choice remains.
    window->FillCommand(FillCmdCancel);
    ASSERT_TRUE(ended());
    EXPECT_EQ(letters(), Untouched);

    // Autofill now uses Square without asking.
    window->AutoFillMenuClick();
    ASSERT_TRUE(ended());
    EXPECT_TRUE(Fills.contains(letters()));
    // Only the first dialog was shown, and not as a no-fit dialog.
    EXPECT_EQ(dialogs, QList<bool>({ false }));
}

// After a fill that found no fit the dialog comes back saying so in full,
// with the minimum score that was typed for it.
TEST_F(FillThreadTest, NoFitDialogSaysSoAndKeepsTheMinimumScoreTyped)
{
    QStringList shownMessages;
    QList<int> minimumScores;
    window->execFillDialog = [&](QDialog &dialog) {
        auto *noFit = dialog.findChild<QLabel *>("NoFitLabel");
        // The dialog is shown briefly so that the label's visibility and width mean something.
        dialog.show();
        shownMessages << (noFit && noFit->isVisible() ? noFit->text() : QString());
        if (noFit && noFit->isVisible()) {
            // The message is fully visible: the label is at least as wide as its text needs.
            EXPECT_GE(noFit->width(), noFit->sizeHint().width());
        }
        auto *minScore = dialog.findChild<QSpinBox *>("MinScore");
        minimumScores << minScore->value();
        dialog.hide();
        // The second dialog, the one after the failed fill, is rejected, which ends the test's run
        // of fills.
        if (minimumScores.size() > 1)
            return int(QDialog::Rejected);
        // The first dialog picks the failing list, types a minimum of 15 and fills.
        dialog.findChild<QListWidget *>("TheLIsts")->setCurrentRow(listIndex("NoFit"));
        minScore->setValue(15);
        static_cast<TAutoFillDi &>(dialog).OKBtnClick();
        return dialog.result();
    };
    window->DoFillGrid();
    // Runs the event loop until the no-fit dialog has come back.
    ASSERT_TRUE(pumpUntil([&] { return minimumScores.size() == 2; }));
    EXPECT_EQ(shownMessages, QStringList({ QString(), "No fit found. Try again?" }));
    // The no-fit dialog starts from the 15 that was typed, not from the puzzle's saved minimum.
    EXPECT_EQ(minimumScores, QList<int>({ 0, 15 }));
    // The puzzle's saved choice is left alone.
    EXPECT_EQ(window->Grid->FillSettings.MinScore, 0);
}

TEST_F(FillThreadTest, TheDialogStartsOnlyFromALetterSquareInTheEditView)
{
    window->Grid->MakeBlock(*window->Grid->SquareAt(3, 3));
    window->Grid->CursorPos = { 3, 3 };
    {
        ScopedMessageAnswers answers;
        window->DoFillGrid();
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests()[0].text, "You can't fill words starting from a block or void");
        // The dialog's refusal uses the caption "Fill", unlike the autofill refusal with
        // "AutoFill".
        EXPECT_EQ(answers.requests()[0].caption, "Fill");
    }
    window->Grid->CursorPos = { 1, 1 };
    // In the puzzle view the edit lock refuses before the dialog.
    window->Grid->PuzzleView = true;
    {
        ScopedMessageAnswers answers;
        window->DoFillGrid();
        EXPECT_EQ(answers.requests().size(), 1); // the edit lock's own message
    }
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(window->FillState, flIdle);
}

TEST_F(FillThreadTest, TheTimerCountsAndShowsTheActiveWindowsTime)
{
    // Each TimePassed adds one second and shows the total on the first status panel.
    window->FillSeconds = 58;
    window->TimePassed();
    EXPECT_EQ(main->StatusPanel0->text(), "0 : 59");
    window->TimePassed();
    // 60 seconds become one minute with zero seconds.
    EXPECT_EQ(main->StatusPanel0->text(), "1 : 00");
    EXPECT_EQ(window->FillSeconds, 60);
}

TEST(FillPreview, TentativeLettersShowOnTheScreenOnly)
{
    TGrid grid(1, 1, QString());
    grid.SetCellSize(40);
    TSquare &square = *grid.SquareAt(1, 1);
    square.SetSelected(true);
    // Draws the one square into an image, on screen or not, with the given preview letter.
    const auto draw = [&](bool screen, char preview) {
        grid.DrawingOnScreen = screen;
        square.PreviewLetter = preview;
        QImage image(41, 41, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(grid.GridFont);
        square.Draw(40, grid.LetterHeight(painter), painter);
        return image;
    };
    // On screen, a preview letter changes what is drawn.
    EXPECT_NE(draw(true, 'W'), draw(true, EmptyLetter));
    // A print or a picture taken during a fill: the square's own letter.
    EXPECT_EQ(draw(false, 'W'), draw(false, EmptyLetter));
}

TEST(FillTexts, TimeText)
{
    const struct
    {
        int seconds;
        const char *text;
    } cases[] = {
        { 0, "0 : 00" }, { 59, "0 : 59" }, { 60, "1 : 00" }, { 187, "3 : 07" }, { 6000, "100 : 00" }
    };
    // Minutes are not wrapped into hours: 187 s is 3 : 07 and 6000 s is 100 : 00.
    for (const auto &c : cases)
        EXPECT_EQ(fillTimeText(c.seconds), c.text) << c.seconds;
}

TEST(FillTexts, ResultCaptionAndStatus)
{
    const struct
    {
        TFillOptimisation optimisation;
        bool pangram;
        int sum, words, themes, slotCount;
        const char *caption;
        const char *status;
    } cases[] = {
        { foThemeWords, false, 830, 20, 7, 20, "Theme Words: 7/20",
          "Fill completed.  Mean Score: 41.50" },
        { foWeak, false, 830, 20, 0, 20, "Mean score: 41.50", "Fill completed" },
        { foStrong, true, 830, 20, 0, 20, "", "Fill completed" },
        { foThemeWords, true, 830, 20, 7, 20, "Theme Words: 7/20", "Fill completed" },
        // A stopped fill: the mean of the words it placed.
        { foNone, false, 90, 2, 0, 20, "Mean score: 45.00", "Fill completed" },
        { foWeak, false, 0, 0, 0, 20, "Mean score: 0.00", "Fill completed" },
    };
    for (const auto &c : cases) {
        const TFillResultTexts t
            = fillResultTexts(c.optimisation, c.pangram, c.sum, c.words, c.themes, c.slotCount);
        EXPECT_EQ(t.Caption, c.caption);
        EXPECT_EQ(t.Status, c.status);
    }
}

TEST(FillTexts, PositionsBelowNormalGiveTimeAway)
{
    // The lower the slider position, the more time the fill sleeps; positions 3 and 4 sleep not at
    // all.
    EXPECT_GT(fillSleepPercent(0), fillSleepPercent(1));
    EXPECT_GT(fillSleepPercent(1), fillSleepPercent(2));
    EXPECT_GT(fillSleepPercent(2), 0);
    EXPECT_EQ(fillSleepPercent(3), 0);
    EXPECT_EQ(fillSleepPercent(4), 0);
}

} // namespace
