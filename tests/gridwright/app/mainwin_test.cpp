/*
 * Tests the program's main frame: first and later start-ups with their settings and spelling
 * question, how the frame and each puzzle window are sized against the grid, the screen and the
 * MDI area, word-list loading, command-line arguments, what shutdown saves, recent files, the
 * close question, and which menus, buttons and status text follow the active puzzle. Each test
 * builds its TMain through create(), which sets -E and swaps the first-run spelling dialog for a
 * counter and a scripted answer, and then usually calls start() to run the start-up with its own
 * arguments. ScriptedSaveWindow is a puzzle window whose Save succeeds, is cancelled or throws, so
 * the close path is checked without a file dialog. Settings are written before create() and read
 * back after main.reset(), through the same key path the frame uses.
 */
#include "tests/gridwright/core/puzzlefixture.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/windowfit.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/wordlist.h"

#include "platform/datadirs.h"
#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::ScopedMessageAnswers;
using platform::SettingsKey;

namespace {

// A puzzle window whose Save gives a scripted outcome.
class ScriptedSaveWindow : public TCWWin
{
public:
    // Saved makes FileSaveClick return true, Cancelled return false, and Fails throw.
    enum Outcome { Saved, Cancelled, Fails };
    ScriptedSaveWindow(int cols, int rows, Outcome outcome) : TCWWin(cols, rows), outcome(outcome)
    {
    }

    // The count goes up before the outcome is acted on, so a save that throws still shows as
    // tried.
    bool FileSaveClick() override
    {
        ++saves;
        if (outcome == Fails)
            throw std::runtime_error("Disk full");
        return outcome == Saved;
    }

    Outcome outcome;
    // Save attempts made, including those that threw.
    int saves = 0;
};

// Holds the TMain in a unique_ptr so each test chooses when the frame is destroyed; destroying it
// runs the shutdown that writes the settings several tests read back.
class MainWindowTest : public ::testing::Test
{
protected:
    TempHome home;
    // Taken when the fixture is built and put back in TearDown, so a folder change made by the
    // frame does not carry into the next test.
    QString savedDir = QDir::currentPath();
    std::unique_ptr<TMain> main;
    int spellingAsked = 0;
    TInstallDi::Choice spellingAnswer = TInstallDi::British;

    void TearDown() override
    {
        // Reset before the folder is restored, so the frame shuts down while the folder it worked
        // in is still current.
        main.reset();
        QDir::setCurrent(savedDir);
    }

    TMain &create()
    {
        // The new frame is built while any old one still exists; the looping tests therefore reset
        // main themselves before the next create().
        main = std::make_unique<TMain>();
        // A stray start-up continuation must not open the test's arguments.
        main->CommandLine = { "-E" };
        // Counts each first-run question and answers with spellingAnswer, which a test may set
        // after create() and before start().
        main->askSpelling = [this](QWidget *) {
            ++spellingAsked;
            return spellingAnswer;
        };
        return *main;
    }

    void start(const QStringList &args)
    {
        // Replaces the -E set in create(); WMAfterCreate is the start-up step that reads the
        // arguments, opens puzzles and asks the first-run question, as the tests below observe.
        main->CommandLine = args;
        main->WMAfterCreate();
    }

    ScriptedSaveWindow *addWindow(const QString &name, ScriptedSaveWindow::Outcome outcome)
    {
        // Added to the frame and shown as an opened puzzle would be, with a 5 by 5 grid and the
        // name as both title and file name, so close results and recent files can be checked
        // against it.
        auto *window = new ScriptedSaveWindow(5, 5, outcome);
        TCWWin::addToMainWindow(window);
        window->setWindowTitle(name);
        window->Grid->FileName = name;
        window->Show();
        return window;
    }

    SettingsKey key() const { return SettingsKey(SettingsKeyPath); }
    QAction *action(const char *name) const { return main->findChild<QAction *>(name); }
    bool buttonShown(const char *name) const
    {
        // isVisibleTo asks whether the button would show if the frame were shown, so the check
        // holds before the frame is on the screen.
        return main->findChild<QToolButton *>(name)->isVisibleTo(main.get());
    }
};

TEST_F(MainWindowTest, FirstStartMakesTheUntitledPuzzleAndAsksForTheSpelling)
{
    create();
    // No arguments and no settings file: a first run.
    start({});
    const QList<TCWWin *> windows = main->PuzzleWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->windowTitle(), "Untitled");
    EXPECT_EQ(windows[0]->Grid->FileName, "Untitled");
    EXPECT_EQ(windows[0]->Grid->Cols, 15);
    EXPECT_EQ(windows[0]->Grid->Rows, 15);
    // The start-up puzzle takes number 1; later untitled puzzles count on, which makes the fourth
    // one Untitled4 in a later test.
    EXPECT_EQ(main->UntitledCount, 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(windows[0]->subWindow()->isMaximized());
    EXPECT_GE(main->width(), MinFitClientWidth);

    EXPECT_EQ(spellingAsked, 1);
    // Answering British writes both the use count and the spelling on this first run.
    EXPECT_EQ(key().readInteger("Use Count"), 1);
    EXPECT_EQ(key().readInteger("British English"), 1);
    EXPECT_TRUE(main->BritishEnglish);
}

TEST_F(MainWindowTest, SpellingAnswers)
{
    const struct
    {
        TInstallDi::Choice answer;
        int useCount;
        std::optional<int> british;
    } cases[] = {
        { TInstallDi::American, 1, 0 },
        { TInstallDi::British, 1, 1 },
        { TInstallDi::Cancelled, 0, 0 }, // nothing written: the default stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Removing the settings file makes each case a first run.
        QFile::remove(SettingsKey::fileForKey(SettingsKeyPath));
        create();
        spellingAnswer = c.answer;
        start({});
        // A cancelled answer leaves Use Count at 0 and British English at its default.
        EXPECT_EQ(key().readInteger("Use Count"), c.useCount);
        EXPECT_EQ(key().readInteger("British English"), c.british);
        // Destroyed here because the next create() builds its frame before replacing this one.
        main.reset();
    }
}

TEST_F(MainWindowTest, NoPuzzleSwitchSkipsPuzzleAndFirstRunQuestion)
{
    create();
    start({ "-e" });
    EXPECT_TRUE(main->PuzzleWindows().isEmpty());
    EXPECT_EQ(spellingAsked, 0);
    EXPECT_TRUE(main->isVisible());
    // With no puzzle open the puzzle controls hide, while Exit stays.
    EXPECT_FALSE(buttonShown("SaveButton"));
    EXPECT_FALSE(main->findChild<QMenu *>("WindowMenu1")->menuAction()->isVisible());
    EXPECT_FALSE(action("Close1")->isVisible());
    EXPECT_TRUE(action("Exit1")->isVisible());
    EXPECT_EQ(key().readInteger("Use Count"), 0);
}

// The first-run answer rescores the Default list of the list folder: the
// chosen spelling's words rise, the other's fall.
TEST_F(MainWindowTest, SpellingAnswerRescoresTheDefaultList)
{
    const struct
    {
        TInstallDi::Choice answer;
        std::vector<int> scores; // of the words stored at 2, 3, 19, 49 and 50
    } cases[] = {
        { TInstallDi::American, { 25, 50, 2, 3, 50 } },
        { TInstallDi::British, { 2, 3, 25, 50, 50 } },
        { TInstallDi::Cancelled, { 2, 3, 19, 49, 50 } },
    };
    // The starting scores are AX 2, COLOR 3, AXE 19, COLOUR 49 and CAT 50. American raises AX and
    // COLOR to 25 and 50 and lowers AXE and COLOUR to 2 and 3; British does the reverse; Cancelled
    // leaves all five; CAT stays at 50 in every case.
    const ScoredWords stored
        = { { "AX", 2 }, { "COLOR", 3 }, { "AXE", 19 }, { "COLOUR", 49 }, { "CAT", 50 } };
    // The Default list is written in the user data folder, where the frame looks for its lists on
    // a first run.
    const QString path = platform::userDataDir("gridwright") + "/Default.LST";
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        QFile::remove(SettingsKey::fileForKey(SettingsKeyPath));
        // Written again each case, since the previous case rescored it.
        ASSERT_TRUE(writeWholeFile(path, buildWordListFile(stored)));
        create();
        spellingAnswer = c.answer;
        start({});
        std::map<std::string, int> scores;
        WordListReader reader = main->FindWordList("Default")->OpenRead();
        // Lengths 1 to 6 cover every stored word, two to six letters; in the Scored shape the
        // callback gets the L letters followed by one score character, so w[L] is the score.
        for (int L = 1; L <= 6; ++L)
            reader.ReadWordLen(
                L, 0, [&](std::string_view w) { scores[std::string(w.substr(0, L))] = w[L]; },
                WordShape::Scored, 0, 0);
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(scores[stored[i].first], c.scores[i]) << stored[i].first;
        main.reset();
    }
}

// The Default list the build made comes into the list folder on the first
// run, and only then.
TEST_F(MainWindowTest, FirstRunCopiesTheShippedDefaultList)
{
    const QString shipped = platform::sharedDataDir("gridwright") + "/Default.LST";
    ASSERT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    const QString copy = platform::userDataDir("gridwright") + "/Default.LST";
    // Use Count 1 makes this a later start, which must not copy the shipped list.
    SettingsKey(SettingsKeyPath).writeInteger("Use Count", 1);
    create();
    EXPECT_FALSE(QFile::exists(copy));
    main.reset();
    // Without the settings file the next create() is a first run, and the copy is made during
    // construction, before any start().
    QFile::remove(SettingsKey::fileForKey(SettingsKeyPath));
    create();
    ASSERT_NE(main->FindWordList("Default"), nullptr);
    EXPECT_EQ(readWholeFile(copy), readWholeFile(shipped));
    // More than 100000 words shows the copy holds the shipped list, not an empty one.
    EXPECT_GT(main->FindWordList("Default")->WordCount(), 100000);
}

// On the first start the anagram finder has a list, the Default one, as the
// settings the program installs say; a list chosen before stays.
TEST_F(MainWindowTest, FirstRunSetsTheAnagramListToTheDefaultList)
{
    create();
    // The anagram dialog used below is reached through anagDi() once this call has run.
    main->createStartupForms();
    start({});
    EXPECT_EQ(spellingAsked, 1);
    EXPECT_EQ(main->AnagramList, "Default");
    EXPECT_EQ(key().readString("Anagram List"), "Default");
    {
        // Any message box the search raises is caught here and reported by the check below.
        platform::ScopedMessageAnswers answers;
        TAnagDi &anagrams = *main->anagDi();
        anagrams.findAnagramsOf(QStringLiteral("listen"));
        // Lets the search end before the boxes are checked.
        anagrams.waitForSearch();
        anagrams.hide();
        EXPECT_TRUE(answers.requests().isEmpty()) << answers.texts().join("\n").toStdString();
    }

    main.reset();
    QFile::remove(SettingsKey::fileForKey(SettingsKeyPath));
    // An Anagram List set before a first run is kept, not replaced by Default.
    key().writeString("Anagram List", "Mine");
    create();
    start({});
    EXPECT_EQ(main->AnagramList, "Mine");
    EXPECT_EQ(key().readString("Anagram List"), "Mine");
}

TEST_F(MainWindowTest, LaterStartsUseTheDefaultSizeAndAskNothing)
{
    SettingsKey settings(SettingsKeyPath);
    // Use Count 1 skips the question; Def X and Def Y give the columns and rows of the start-up
    // puzzle, 40 by 12 here.
    settings.writeInteger("Use Count", 1);
    settings.writeInteger("Def X", 40);
    settings.writeInteger("Def Y", 12);
    create();
    start({});
    EXPECT_EQ(spellingAsked, 0);
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    EXPECT_EQ(main->PuzzleWindows()[0]->Grid->Cols, 40);
    EXPECT_EQ(main->PuzzleWindows()[0]->Grid->Rows, 12);
}

TEST_F(MainWindowTest, SavedWindowSizeIsKeptOnTheScreen)
{
    SettingsKey settings(SettingsKeyPath);
    // A width far past any screen and a negative height; the frame must bring both within the
    // screen's available area.
    settings.writeInteger("Window Width", 100000);
    settings.writeInteger("Window Height", -20);
    create();
    const QSize screen = main->screen()->availableGeometry().size();
    EXPECT_LE(main->width(), screen.width());
    EXPECT_GT(main->height(), 0);
    EXPECT_LE(main->height(), screen.height());
}

// The size saved at the last exit is the frame's only until a first puzzle
// fits it to its grid: a start without a puzzle keeps it.
TEST_F(MainWindowTest, StartUpKeepsTheSavedWindowSizeOnlyWithoutAPuzzle)
{
    SettingsKey settings(SettingsKeyPath);
    settings.writeInteger("Use Count", 1);
    settings.writeInteger("Window Width", 700);
    settings.writeInteger("Window Height", 520);
    create();
    // With -E no puzzle opens, so nothing fits the frame to a grid and the saved 700 by 520 stays.
    start({ "-E" });
    EXPECT_EQ(main->size(), QSize(700, 520));
}

// First start: the default 410 by 440 frame over a 15 by 15 grid gave
// scroll bars and hid menus behind the menu bar's overflow arrow.
TEST_F(MainWindowTest, TheFirstPuzzleOfARunFitsTheFrameToItsGrid)
{
    // 410 by 440 is smaller than a 15 by 15 grid needs and 900 by 800 larger; in both cases the
    // frame ends at the fitted size.
    for (const QSize saved : { QSize(410, 440), QSize(900, 800) }) {
        SCOPED_TRACE(saved.width());
        SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        settings.writeInteger("Window Width", saved.width());
        settings.writeInteger("Window Height", saved.height());
        create();
        start({});
        // Lets the maximised sub-window take its size before sizes are read.
        QCoreApplication::processEvents();
        ASSERT_EQ(main->PuzzleWindows().size(), 1);
        const TCWWin *window = main->PuzzleWindows()[0];
        ASSERT_TRUE(window->subWindow()->isMaximized());
        // The whole grid shows, and every menu.
        EXPECT_GE(window->width(), window->fittedSize().width());
        EXPECT_GE(window->height(), window->fittedSize().height());
        EXPECT_GE(main->width(), std::max(MinFitClientWidth, main->menuBarWidth()));
        // Not more: the frame is as high as the grid and its margins need.
        EXPECT_LE(window->height(), window->fittedSize().height() + 1);
        main.reset();
    }
}

// A grid of one short row fitted the frame lower than its menus, tool bar
// and status bar let it be. The window system then grew the frame as it
// first showed it and placed it again by its inside, so the title bar of
// a puzzle named on the command line lay above the top of the screen.
TEST_F(MainWindowTest, TheFirstPuzzleOfARunNeverFitsTheFrameBelowItsLeastSize)
{
    // A 3 by 1 and a 15 by 2 grid, both lower than the frame's menus and bars need.
    for (const QSize grid : { QSize(3, 1), QSize(15, 2) }) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(grid.width()).arg(grid.height()).toStdString());
        create();
        auto *window
            = new ScriptedSaveWindow(grid.width(), grid.height(), ScriptedSaveWindow::Saved);
        TCWWin::addToMainWindow(window);
        // As at start-up: fitted while the frame is still hidden.
        ASSERT_FALSE(main->isVisible());
        window->FitMainWindow();
        // The least size is the larger of the size hint and any set minimum, taken side by side by
        // expandedTo.
        const QSize least = main->minimumSizeHint().expandedTo(main->minimumSize());
        EXPECT_GE(main->width(), least.width());
        EXPECT_GE(main->height(), least.height());
        main.reset();
    }
}

// The frame's own size is known only once it is on the screen. A first
// puzzle too large for the screen, named on the command line, was fitted
// before then as if the frame had none, and its status bar lay below the
// foot of the screen.
TEST_F(MainWindowTest, AFirstPuzzleLargerThanTheScreenKeepsTheWholeFrameOnIt)
{
    SettingsKey(SettingsKeyPath).writeInteger("Use Count", 1);
    const QString path = home.file("large.GW4");
    // A 100 by 100 grid, meant to be larger than the screen.
    ASSERT_TRUE(writeWholeFile(path, writePuzzle(TGrid(100, 100, QString()))));
    create();
    start({ path });
    QCoreApplication::processEvents();
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    const QRect available = main->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so the whole frame, not only its inside,
    // must lie in the available area.
    EXPECT_TRUE(available.contains(main->frameGeometry()))
        << main->frameGeometry().width() << " x " << main->frameGeometry().height() << " on "
        << available.width() << " x " << available.height();
    // Still as large as the screen allows.
    EXPECT_EQ(main->frameGeometry().width(), available.width());
    EXPECT_EQ(main->frameGeometry().height(), available.height());
}

// A puzzle shown maximised, the first of a run or one opened beside a
// maximised one, comes back at the size that shows its grid when it is
// restored, not at the area's own size for a new window (about 100 by 80).
TEST_F(MainWindowTest, AMaximisedPuzzleRestoresToTheSizeOfItsGrid)
{
    create();
    start({});
    QCoreApplication::processEvents();
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    // Restores the sub-window, expects the size that shows its grid, bounded to the viewport, and
    // maximises it again so the frame is left as it was.
    const auto restoresToItsGrid = [this](TCWWin *window) {
        QMdiSubWindow *sub = window->subWindow();
        ASSERT_TRUE(sub->isMaximized());
        sub->showNormal();
        QCoreApplication::processEvents();
        const QSize area = main->mdiArea()->viewport()->size();
        // boundedTo takes the smaller value on each side, so a grid larger than the area is cut to
        // the area.
        EXPECT_EQ(sub->size(), window->fittedSubWindowSize().boundedTo(area));
        EXPECT_TRUE(QRect(QPoint(), area).contains(sub->geometry()));
        sub->showMaximized();
    };
    restoresToItsGrid(main->PuzzleWindows()[0]);

    // Opened while the first puzzle is maximised, so it comes maximised as well.
    auto *beside = new ScriptedSaveWindow(7, 7, ScriptedSaveWindow::Saved);
    beside->SetCellSize(30);
    TCWWin::addToMainWindow(beside);
    beside->FitMainWindow();
    beside->Show();
    QCoreApplication::processEvents();
    restoresToItsGrid(beside);
}

// A puzzle opened beside a window that is not maximised is not maximised
// either; it comes at the size that shows its grid, as far as the frame
// has room.
TEST_F(MainWindowTest, APuzzleBesideOthersShowsItsWholeGrid)
{
    create();
    start({ "-E" });
    // Resized after start so the area has a known size; the first window is then restored, so the
    // next ones open beside a window that is not maximised.
    main->resize(900, 700);
    QCoreApplication::processEvents();
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    first->subWindow()->showNormal();
    const QRect area(QPoint(), main->mdiArea()->viewport()->size());
    // At cell size 30 a 15 by 15 grid fits the area; at 200 it needs about 3000 pixels each way,
    // so the window fills the area exactly.
    for (const int cellSize : { 30, 200 }) {
        SCOPED_TRACE(cellSize);
        auto *window = new ScriptedSaveWindow(15, 15, ScriptedSaveWindow::Saved);
        window->SetCellSize(cellSize);
        TCWWin::addToMainWindow(window);
        window->FitMainWindow();
        window->Show();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = window->subWindow();
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(area.contains(sub->geometry()));
        if (cellSize == 30)
            EXPECT_EQ(window->size(), window->fittedSize());
        else
            EXPECT_EQ(sub->size(), area.size()) << "as large as the frame allows";
    }
}

// A new puzzle opened while the puzzle worked in is maximised comes
// maximised too, whichever window was opened last.
TEST_F(MainWindowTest, ANewPuzzleBesideAMaximisedOneIsMaximisedToo)
{
    create();
    start({});
    main->show();
    // Changed, so that the start-up puzzle stays.
    main->PuzzleWindows()[0]->Grid->Modified = true;
    // Two new puzzles from template 0, 15 by 15 each.
    for (int i = 0; i < 2; ++i)
        main->newFromTemplate(0, 15, 15, false);
    QCoreApplication::processEvents();
    QList<TCWWin *> windows = main->PuzzleWindows();
    ASSERT_EQ(windows.size(), 3);
    // Back to the first: it is shown maximised, the last one opened is not.
    main->mdiArea()->setActiveSubWindow(windows[0]->subWindow());
    QCoreApplication::processEvents();
    ASSERT_TRUE(windows[0]->subWindow()->isMaximized());
    ASSERT_FALSE(windows[2]->subWindow()->isMaximized());

    main->newFromTemplate(0, 15, 15, false);
    QCoreApplication::processEvents();
    windows = main->PuzzleWindows();
    ASSERT_EQ(windows.size(), 4);
    QMdiSubWindow *sub = windows[3]->subWindow();
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), main->mdiArea()->viewport()->size());
    // UntitledCount gave 1 to the start-up puzzle and 2 to 4 to the three new ones.
    EXPECT_EQ(main->windowTitle(), "Gridwright - [Untitled4]");
}

TEST_F(MainWindowTest, WordListsComeFromTheListFolder)
{
    const QString lists = home.file("lists");
    QDir().mkpath(lists);
    TWordList::CreateEmptyList(lists + "/Default.LST", "Default words", 0);
    TWordList::CreateEmptyList(lists + "/Themes.lst", "Theme words", 0);
    // Only the .LST and .lst files are lists; notes.txt is passed over, leaving two.
    writeWholeFile(lists + "/notes.txt", "not a list");
    SettingsKey settings(SettingsKeyPath);
    settings.writeString("List Dir", lists);
    settings.writeString("Settings File", home.file("SETTINGS.BIN"));
    settings.writeString("Template Dir", home.path());
    settings.writeString("Def Template", "Default");
    settings.writeString("No Clue text", "No Clue");
    create();
    ASSERT_EQ(main->WordLists.size(), 2u);
    EXPECT_EQ(main->WordLists[0]->GetName(), "Default");
    // Names match whatever their case: "themes" finds Themes.
    EXPECT_EQ(main->FindWordList("themes"), main->WordLists[1].get());
    EXPECT_EQ(main->FindWordList("Other"), nullptr);
}

// Each puzzle named on the command line took the frame's title, as it
// then was, for the frame's own: the last one showed as "Gridwright -
// [first] - [second]".
TEST_F(MainWindowTest, TheFrameIsTitledWithTheLastPuzzleOfTheCommandLine)
{
    // Use Count 1 keeps the first-run question out of the start.
    SettingsKey(SettingsKeyPath).writeInteger("Use Count", 1);
    QStringList paths;
    for (const char *name : { "first", "second", "third" }) {
        paths << home.file(QStringLiteral("%1.GW4").arg(QLatin1String(name)));
        ASSERT_TRUE(writeWholeFile(paths.last(), writePuzzle(TGrid(5, 5, QString()))));
    }
    for (const qsizetype count : { 2, 3 }) {
        SCOPED_TRACE(count);
        create();
        start(paths.first(count));
        QCoreApplication::processEvents();
        ASSERT_EQ(main->PuzzleWindows().size(), count);
        // completeBaseName drops the .GW4, so the title names the last file, such as "third".
        const QString last = QFileInfo(paths[count - 1]).completeBaseName();
        EXPECT_EQ(main->windowTitle().toStdString(),
                  QStringLiteral("Gridwright - [%1]").arg(last).toStdString());
        // The last one in front, shown maximised.
        ASSERT_EQ(main->ActivePuzzle(), main->PuzzleWindows().last());
        EXPECT_TRUE(main->ActivePuzzle()->subWindow()->isMaximized());
        main.reset();
    }
}

TEST_F(MainWindowTest, FileThatCannotBeOpenedStopsTheArguments)
{
    SettingsKey(SettingsKeyPath).writeInteger("Use Count", 1);
    create();
    ScopedMessageAnswers answers;
    // first.GW4 is not in the current folder; its failure ends the arguments, so second.GW4 is
    // never tried and only one box shows.
    start({ "first.GW4", "second.GW4" });
    // With the reason the file system gave.
    EXPECT_EQ(answers.texts(),
              QStringList { "Couldn't open first.GW4: No such file or directory" });
    EXPECT_EQ(answers.requests().value(0).caption, "Error");
    // Nothing was opened, so the start-up puzzle is made.
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    EXPECT_EQ(main->PuzzleWindows()[0]->windowTitle(), "Untitled");
}

// A default template that does not open is named with the reason, as any
// other file that does not open; the program goes on without a puzzle.
TEST_F(MainWindowTest, DefaultTemplateThatCannotBeOpenedSaysWhy)
{
    const QString templates = home.file("templates");
    ASSERT_TRUE(QDir().mkpath(templates));
    const auto templateFile
        = [&](const QString &name) { return QDir(templates).filePath(name + ".CTM"); };
    {
        // Sparse: it takes no room on the disk.
        QFile huge(templateFile("Huge"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 300 MiB, 314572800 bytes, is past the 256 MiB bound in the expected text; %L1 prints
        // that bound with the locale's digit grouping.
        ASSERT_TRUE(huge.resize(qint64(300) << 20));
    }
    QByteArray cut = writePuzzle(TGrid(15, 15, QString()));
    // Dropping the last 30 bytes cuts the puzzle short.
    cut.chop(30);
    ASSERT_TRUE(writeWholeFile(templateFile("Cut"), cut));
    ASSERT_TRUE(writeWholeFile(templateFile("Gone"), writePuzzle(TGrid(15, 15, QString()))));
    const QString prefix = "Could not open default template: ";
    const struct
    {
        const char *name;
        QStringList boxes;
    } cases[] = {
        { "Huge",
          { prefix + "Huge: "
            + QStringLiteral("File too large (more than %L1 bytes)").arg(qint64(256) << 20) } },
        // The reading says what is wrong first, in a box that names the file.
        { "Cut",
          { QDir::toNativeSeparators(templateFile("Cut")) + ": File is corrupted",
            prefix + "Cut: File is corrupted" } },
        // Deleted after the templates were listed.
        { "Gone", { prefix + "Gone: No such file or directory" } },
        { "Missing",
          { prefix + "Missing: No such template in " + QDir::toNativeSeparators(templates) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every key is written again in each case, with Def Template naming that case's template.
        SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        settings.writeString("List Dir", home.file("lists"));
        settings.writeString("Settings File", home.file("SETTINGS.BIN"));
        settings.writeString("Template Dir", templates);
        settings.writeString("Def Template", c.name);
        settings.writeString("No Clue text", "No Clue");
        create();
        // Gone is removed after create() has listed the templates but before start() opens it.
        if (QString(c.name) == "Gone") {
            ASSERT_TRUE(QFile::remove(templateFile("Gone")));
        }
        ScopedMessageAnswers answers;
        start({});
        EXPECT_EQ(answers.texts(), c.boxes);
        // The last box, whatever boxes came before it, carries the Open Error caption.
        EXPECT_EQ(answers.requests().value(answers.requests().size() - 1).caption, "Open Error");
        EXPECT_TRUE(main->PuzzleWindows().isEmpty());
        EXPECT_FALSE(buttonShown("SaveButton"));
        main.reset();
    }
}

TEST_F(MainWindowTest, SettingsFolderThatCannotBeMadeEndsTheStart)
{
    // The settings root is a file, so no folder can be made under it.
    const QString blocker = home.file("blocker");
    ASSERT_TRUE(writeWholeFile(blocker, "x"));
    // The settings root points at a file, so no folder can be made under it.
    qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
    {
        ScopedMessageAnswers answers;
        create();
        EXPECT_TRUE(main->SettingsFailed);
        EXPECT_EQ(answers.texts(), QStringList { "Gridwright has not been installed correctly" });
        EXPECT_EQ(answers.requests().value(0).icon, QMessageBox::Critical);
        main.reset();
        // Shut-down tries nothing either, so no second message.
        EXPECT_EQ(answers.texts().size(), 1);
    }
    // The blocking file is left with its content unchanged.
    EXPECT_EQ(readWholeFile(blocker), "x");
}

TEST_F(MainWindowTest, ShutDownKeepsSizeFolderAndRecentFiles)
{
    create();
    start({ "-E" });
    main->resize(520, 470);
    main->AddRecentFile("/p/one.GW4");
    main->AddRecentFile("/p/two.GW4");
    const QString current = QDir::currentPath();
    // Destroying the frame runs the shutdown that writes the keys read below.
    main.reset();
    EXPECT_EQ(key().readInteger("Window Width"), 520);
    EXPECT_EQ(key().readInteger("Window Height"), 470);
    EXPECT_EQ(key().readString("Puzzle Dir"), current);
    EXPECT_EQ(key().readInteger("Recent Files"), 2);
    // File_0 holds the newest entry: two.GW4 was added last.
    EXPECT_EQ(key().readString("File_0"), "/p/two.GW4");
}

TEST_F(MainWindowTest, RecentFilesKeepFiveWithoutDuplicates)
{
    create();
    // Six added but only five kept, newest first, so 1.GW4 drops off.
    for (int n = 1; n <= 6; ++n)
        main->AddRecentFile(QStringLiteral("/p/%1.GW4").arg(n));
    EXPECT_EQ(main->RecentFiles,
              (QStringList { "/p/6.GW4", "/p/5.GW4", "/p/4.GW4", "/p/3.GW4", "/p/2.GW4" }));
    // A path that differs only in case counts as the same file: it moves to the front with its new
    // spelling and its old place goes.
    main->AddRecentFile("/P/4.gw4");
    EXPECT_EQ(main->RecentFiles,
              (QStringList { "/P/4.gw4", "/p/6.GW4", "/p/5.GW4", "/p/3.GW4", "/p/2.GW4" }));
}

TEST_F(MainWindowTest, CloseQuestion)
{
    using O = ScriptedSaveWindow::Outcome;
    const auto Yes = QMessageBox::Yes, No = QMessageBox::No, Cancel = QMessageBox::Cancel;
    const struct
    {
        const char *label;
        const char *name;
        bool modified;
        TFillState fill;
        // Buttons given in order to the boxes the close shows: a failed save shows a second box
        // answered with Ok, and a running or finished fill shows one box answered with Ok that
        // stops the close.
        QList<QMessageBox::StandardButton> answers;
        O save;
        bool closes;
        int saves;
        // Whether the closed file's name went into the recent files; untitled names and refused
        // closes add nothing.
        bool inRecent;
    } cases[] = {
        { "unchanged", "/p/a.GW4", false, flIdle, {}, O::Saved, true, 0, true },
        { "cancel", "/p/a.GW4", true, flIdle, { Cancel }, O::Saved, false, 0, false },
        { "no", "/p/a.GW4", true, flIdle, { No }, O::Saved, true, 0, true },
        { "yes, saved", "/p/a.GW4", true, flIdle, { Yes }, O::Saved, true, 1, true },
        { "yes, save cancelled",
          "Untitled2",
          true,
          flIdle,
          { Yes },
          O::Cancelled,
          false,
          1,
          false },
        { "yes, save failed",
          "/p/a.GW4",
          true,
          flIdle,
          { Yes, QMessageBox::Ok },
          O::Fails,
          false,
          1,
          false },
        { "untitled", "Untitled", true, flIdle, { No }, O::Saved, true, 0, false },
        { "filling", "/p/a.GW4", true, flFilling, { QMessageBox::Ok }, O::Saved, false, 0, false },
        { "fill finished",
          "/p/a.GW4",
          false,
          flFinished,
          { QMessageBox::Ok },
          O::Saved,
          false,
          0,
          false },
    };
    create();
    start({ "-E" });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        main->RecentFiles.clear();
        ScriptedSaveWindow *window = addWindow(c.name, c.save);
        window->Grid->Modified = c.modified;
        window->FillState = c.fill;
        // The count check below proves no more and no fewer boxes came than answers were given.
        ScopedMessageAnswers answers(c.answers);
        // close() returns false when the close event was ignored.
        const bool closed = window->subWindow()->close();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(answers.requests().size(), c.answers.size());
        EXPECT_EQ(main->RecentFiles.contains(QString::fromLatin1(c.name)), c.inRecent);
        // A window that refused is unblocked and closed, so each case starts with no puzzle open.
        if (!closed) {
            EXPECT_EQ(window->saves, c.saves);
            EXPECT_EQ(window->Grid->Modified, c.modified);
            window->FillState = flIdle;
            window->Grid->Modified = false;
            window->subWindow()->close();
        }
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(main->PuzzleWindows().isEmpty());
}

TEST_F(MainWindowTest, CloseQuestionTexts)
{
    create();
    start({ "-E" });
    ScriptedSaveWindow *window = addWindow("/p/sunday.GW4", ScriptedSaveWindow::Saved);
    // The window title, not the file name, names the puzzle in the question.
    window->setWindowTitle("sunday");
    window->Grid->Modified = true;
    ScopedMessageAnswers answers({ QMessageBox::Cancel });
    window->subWindow()->close();
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text, "Do you wish to save sunday?");
    EXPECT_EQ(answers.requests()[0].caption, "Crossword has changed");

    window->FillState = flFilling;
    window->subWindow()->close();
    ASSERT_EQ(answers.requests().size(), 2);
    EXPECT_EQ(answers.requests()[1].text,
              "You are in the middle of filling a grid.\r\nStop the fill before quitting.");
    EXPECT_EQ(answers.requests()[1].caption, "Close Crossword");
    // Reset so that closing the frame later asks nothing.
    window->FillState = flIdle;
    window->Grid->Modified = false;
}

TEST_F(MainWindowTest, ClosingTheFrameAsksEveryPuzzleAndStopsAtARefusal)
{
    create();
    start({ "-E" });
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    ScriptedSaveWindow *second = addWindow("/p/2.GW4", ScriptedSaveWindow::Saved);
    second->Grid->Modified = true;
    {
        // The frame asks each puzzle in turn: the unchanged first agrees without a box, and Cancel
        // at the changed second stops the frame from closing.
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        EXPECT_FALSE(main->close());
        EXPECT_EQ(answers.requests().size(), 1);
    }
    EXPECT_EQ(main->PuzzleWindows(), (QList<TCWWin *> { first, second }));
    // The first agreed to close, but is open still: no recently closed file.
    EXPECT_TRUE(main->RecentFiles.isEmpty());
    {
        ScopedMessageAnswers answers({ QMessageBox::No });
        EXPECT_TRUE(main->close());
        EXPECT_EQ(answers.requests().size(), 1);
    }
    // Recent files are newest first, so 1.GW4 closed before 2.GW4.
    EXPECT_EQ(main->RecentFiles, (QStringList { "/p/2.GW4", "/p/1.GW4" }));
}

TEST_F(MainWindowTest, PuzzleControlsFollowTheLastWindow)
{
    create();
    start({ "-E" });
    const auto shown = [this] { return buttonShown("SaveButton"); };
    ASSERT_FALSE(shown());
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(action("Statistics1")->isVisible());
    ScriptedSaveWindow *second = addWindow("/p/2.GW4", ScriptedSaveWindow::Saved);
    // Closing one of two keeps the puzzle controls.
    second->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown());
    first->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(action("Statistics1")->isVisible());
    EXPECT_TRUE(action("Exit1")->isVisible());
}

TEST_F(MainWindowTest, PuzzleMenusTakeThePlaceOfTheWordsMenu)
{
    create();
    start({ "-E" });
    const auto titles = [this] {
        QStringList t;
        for (QAction *a : main->menuBar()->actions()) {
            if (a->isVisible())
                t << a->text();
        }
        return t;
    };
    // Without a puzzle the Window menu is hidden with the other puzzle commands.
    EXPECT_EQ(titles(), (QStringList { "&File", "&Words", "&Options", "&Help" }));
    ScriptedSaveWindow *window = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    // The frame's &Words menu gives way to the puzzle's Wor&ds, told apart by the ampersand; Edit,
    // Grid, Clue and Window come in with the puzzle.
    EXPECT_EQ(titles(),
              (QStringList { "&File", "Ed&it", "&Grid", "Wor&ds", "&Clue", "&Options", "&Window",
                             "&Help" }));
    window->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), (QStringList { "&File", "&Words", "&Options", "&Help" }));
}

TEST_F(MainWindowTest, PuzzleDeletedOutrightLeavesTheMenuBarWhole)
{
    create();
    start({ "-E" });
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    ScriptedSaveWindow *second = addWindow("/p/2.GW4", ScriptedSaveWindow::Saved);
    // Deleted without closing, as at tear-down: its merged menus go with it
    // before the frame hears of it.
    QMdiSubWindow *frame = second->subWindow();
    // The puzzle is deleted before the sub-window that holds it.
    delete second;
    delete frame;
    QCoreApplication::processEvents();
    // Activating the other puzzle merges its menus again; exactly one visible Grid menu shows the
    // deleted puzzle left no stray or missing entry.
    main->mdiArea()->setActiveSubWindow(first->subWindow());
    QCoreApplication::processEvents();
    int grids = 0;
    for (QAction *a : main->menuBar()->actions())
        grids += a->isVisible() && a->text() == "&Grid";
    EXPECT_EQ(grids, 1);
}

TEST_F(MainWindowTest, QuarterTurnSymmetryOnlyForSquareGrids)
{
    create();
    start({ "-E" });
    TCWWin *wide = TCWWin::Create(15, 10);
    TCWWin *square = TCWWin::Create(12, 12);
    EXPECT_FALSE(wide->findChild<QAction *>("Dual1")->isEnabled());
    EXPECT_TRUE(square->findChild<QAction *>("Dual1")->isEnabled());
    EXPECT_EQ(wide->Grid->Cols, 15);
    EXPECT_EQ(wide->Grid->Rows, 10);
}

TEST_F(MainWindowTest, ChangeDirectionActsOnTheActivePuzzle)
{
    create();
    start({ "-E" });
    ScriptedSaveWindow *window = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    ASSERT_EQ(main->ActivePuzzle(), window);
    // The tool button acts on ActivePuzzle, checked just above.
    main->findChild<QToolButton *>("ChangeDirecButton")->click();
    EXPECT_FALSE(window->Grid->Across);
}

TEST_F(MainWindowTest, UndoButtonUndoesTheActivePuzzleUnlessItFills)
{
    create();
    start({ "-E" });
    ScriptedSaveWindow *window = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    TGrid &grid = *window->Grid;
    // Typed at the cursor so there is one step to undo.
    grid.SetSquareContent('A', *grid.CursorSquare());
    const TSquare *typed = grid.CursorSquare();
    QToolButton *undo = main->findChild<QToolButton *>("UndoButton");

    // While filling, the button leaves the grid alone.
    window->FillState = flFilling;
    undo->click();
    EXPECT_EQ(typed->Letter, 'A');

    window->FillState = flIdle;
    undo->click();
    EXPECT_EQ(typed->Letter, EmptyLetter);
}

TEST_F(MainWindowTest, FillButtonsGoingLeaveTheFilledPuzzleInFront)
{
    create();
    start({ "-E" });
    main->activateWindow();
    QCoreApplication::processEvents();
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    ScriptedSaveWindow *second = addWindow("/p/2.GW4", ScriptedSaveWindow::Saved);
    ASSERT_EQ(main->ActivePuzzle(), second);
    // Accept, then Refill, clicked with the fill finished in the second.
    for (const char *name : { "Button1", "Button3" }) {
        SCOPED_TRACE(name);
        // The buttons show only for a finished fill: one takes focus, SetFillToolbar(flIdle) hides
        // it, and focus must fall back into the active puzzle, not the other.
        main->SetFillToolbar(flFinished);
        auto *button = main->findChild<QPushButton *>(name);
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        main->SetFillToolbar(flIdle);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->ActivePuzzle(), second);
        EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget()));
        EXPECT_FALSE(first->isAncestorOf(QApplication::focusWidget()));
    }
}

TEST_F(MainWindowTest, StatusBarShowsTheActivePuzzlesCursorOrNothing)
{
    create();
    start({ "-E" });
    const auto position = [this] { return main->StatusPanel0->text(); };
    EXPECT_EQ(position(), QString());
    ScriptedSaveWindow *first = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
    // QPoint(3, 4) shows as "3 : 4".
    first->Grid->MoveCursor(QPoint(3, 4));
    EXPECT_EQ(position(), "3 : 4");
    ScriptedSaveWindow *second = addWindow("/p/2.GW4", ScriptedSaveWindow::Saved);
    // A new window's cursor starts at 1 : 1 and becomes the one shown.
    EXPECT_EQ(position(), "1 : 1");
    // A puzzle behind the active one moves its cursor unseen.
    first->Grid->MoveCursor(QPoint(5, 5));
    EXPECT_EQ(position(), "1 : 1");
    main->mdiArea()->setActiveSubWindow(first->subWindow());
    EXPECT_EQ(position(), "5 : 5");
    second->subWindow()->close();
    first->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(position(), QString());
}

TEST_F(MainWindowTest, CascadeKeepsEachWindowAtTheSizeItFits)
{
    create();
    start({ "-E" });
    main->resize(900, 700);
    QCoreApplication::processEvents();
    const QSize area = main->mdiArea()->viewport()->size();
    QList<TCWWin *> windows;
    // Two that fit, and one larger than the frame.
    for (const int cellSize : { 40, 60, 200 }) {
        ScriptedSaveWindow *window = addWindow("/p/1.GW4", ScriptedSaveWindow::Saved);
        window->SetCellSize(cellSize);
        windows << window;
    }
    // Maximize1 lays the windows out in a cascade, as the checks below show: none stays maximised
    // and each takes its own corner.
    main->findChild<QAction *>("Maximize1")->trigger();
    QCoreApplication::processEvents();
    QList<QPoint> corners;
    for (TCWWin *window : std::as_const(windows)) {
        QMdiSubWindow *sub = window->subWindow();
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(QRect(QPoint(), area).contains(sub->geometry()));
        EXPECT_FALSE(corners.contains(sub->pos()));
        corners << sub->pos();
    }
    EXPECT_EQ(windows[0]->size(), windows[0]->fittedSize());
    EXPECT_EQ(windows[1]->size(), windows[1]->fittedSize());
    // The window too large for the frame is cut to end at the area's bottom-right pixel, width - 1
    // and height - 1.
    EXPECT_EQ(windows[2]->subWindow()->geometry().bottomRight(),
              QPoint(area.width() - 1, area.height() - 1));
    // The last window added stays active.
    EXPECT_EQ(main->ActivePuzzle(), windows[2]);
}

} // namespace
