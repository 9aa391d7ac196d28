// The recent files of the File menu and files dropped on the main window,
// on hand-made puzzles in a temporary home folder.

#include "tests/gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"

#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using platform::ScopedMessageAnswers;

namespace {

// Each test gets a fresh main window whose settings hold a "Use Count" of 1, plus a "puzzles"
// folder inside a temporary home; the current folder moves into that home for the test and is put
// back in TearDown.
class RecentFilesTest : public ::testing::Test
{
protected:
    TempHome home;
    QString savedDir = QDir::currentPath();
    // This member reads home while it is being built, so home must stay declared above it: members
    // are initialised in declaration order.
    QString puzzles = home.file("puzzles");
    std::unique_ptr<TMain> main;

    void SetUp() override
    {
        QDir().mkpath(puzzles);
        platform::SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        main->WMAfterCreate();
        // The menu shows files of the current folder by their base name.
        QDir::setCurrent(home.path());
    }

    void TearDown() override
    {
        // The window goes first, while the temporary home still exists; home is destroyed only
        // with the fixture object, after TearDown.
        main.reset();
        QDir::setCurrent(savedDir);
    }

    QString writePuzzleFile(const QString &path, char letter = 'P')
    {
        // A 5 by 4 grid with one letter at square (2, 3), so a test can tell which file it opened
        // by reading that square back, as with 'Y' and 'L' below.
        TGrid grid(5, 4, QString());
        grid.SquareAt(2, 3)->Letter = letter;
        // This creates any missing parent folders, which the nested path built in
        // LongDroppedNamesOpenWhole needs.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(grid)));
        return path;
    }

    // What the recent-file items of the File menu show, hidden ones left out.
    QStringList recentItems() const
    {
        QStringList shown;
        // Each of these object names must exist in the main window, since the found action is used
        // without a null check.
        for (const char *name : { "N6", "N17", "N18", "N19", "N20" }) {
            const QAction *item = main->findChild<QAction *>(name);
            if (item->isVisible())
                shown << item->text();
        }
        return shown;
    }
    // The tests expect it hidden while the list is empty and shown once files are listed.
    bool recentBarShown() const { return main->findChild<QAction *>("RecentBar")->isVisible(); }

    QStringList openTitles() const
    {
        QStringList titles;
        for (const TCWWin *window : main->PuzzleWindows())
            titles << window->windowTitle();
        return titles;
    }

    void closeAll()
    {
        for (TCWWin *window : main->PuzzleWindows())
            window->subWindow()->close();
        // Runs the deletions that the closes posted, so PuzzleWindows no longer lists those
        // windows when the next step looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Drags data over the main window; whether the window would take it.
    bool dragEnter(const QMimeData &data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // A new event starts out accepted, so it is ignored first; isAccepted then reports only
        // what the main window's handler chose.
        enter.ignore();
        QCoreApplication::sendEvent(main.get(), &enter);
        return enter.isAccepted();
    }

    // Drops urls on the main window, as a drag that it takes.
    void drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        // The drop is only sent after the enter is taken, as a real drag would do it.
        ASSERT_TRUE(dragEnter(data));
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QCoreApplication::sendEvent(main.get(), &event);
        EXPECT_TRUE(event.isAccepted());
        // The file opens once the drop has ended.
        QCoreApplication::processEvents();
    }
};

TEST_F(RecentFilesTest, ClosedPuzzlesFillTheMenuLatestFirst)
{
    EXPECT_TRUE(recentItems().isEmpty());
    EXPECT_FALSE(recentBarShown());
    for (const char *name : { "a.GW4", "Tom & Jerry.GW4" }) {
        TCWWin *window = nullptr;
        main->OpenFile(writePuzzleFile(home.file(name)), false, false, window);
        window->subWindow()->close();
    }
    EXPECT_TRUE(recentBarShown());
    // The latest closed file comes first, numbered by an "&N " prefix, shown without its .GW4
    // extension, and its "&" is doubled so it shows as a plain ampersand.
    EXPECT_EQ(recentItems(), (QStringList { "&1 Tom && Jerry", "&2 a" }));
}

TEST_F(RecentFilesTest, ReopenOpensTheFileAndTakesItOffTheList)
{
    const QString x = writePuzzleFile(home.file("x.GW4"));
    const QString y = writePuzzleFile(home.file("y.GW4"), 'Y');
    const QString gone = home.file("gone.GW4");
    // Each added file goes to the front, so after gone, y, x the list reads x, y, gone.
    for (const QString &name : { gone, y, x })
        main->AddRecentFile(name);
    ASSERT_EQ(recentItems(), (QStringList { "&1 x", "&2 y", "&3 gone" }));

    // N17 is the second item, here y; once y is opened and taken off, the list closes up and N17
    // holds gone.
    main->findChild<QAction *>("N17")->trigger();
    EXPECT_EQ(openTitles(), QStringList { "y" });
    EXPECT_EQ(main->PuzzleWindows().value(0)->Grid->SquareAt(2, 3)->Letter, 'Y');
    EXPECT_EQ(main->RecentFiles, (QStringList { x, gone }));
    EXPECT_EQ(recentItems(), (QStringList { "&1 x", "&2 gone" }));

    // A file that cannot be opened says so and stays listed.
    ScopedMessageAnswers answers({ QMessageBox::Ok });
    // The second trigger now reopens gone, which was never written to disk.
    main->findChild<QAction *>("N17")->trigger();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].contains("gone.GW4")) << answers.texts()[0].toStdString();
    EXPECT_EQ(openTitles(), QStringList { "y" });
    EXPECT_EQ(main->RecentFiles, (QStringList { x, gone }));
}

// "Show information on Open" holds for a reopened puzzle as well.
TEST_F(RecentFilesTest, ReopenShowsTheInformationWhenAsked)
{
    TGrid grid(5, 4, QString());
    grid.Title = "Shown";
    ASSERT_TRUE(writeWholeFile(home.file("info.GW4"), writePuzzle(grid)));
    for (const bool infoOnOpen : { false, true }) {
        SCOPED_TRACE(infoOnOpen);
        main->InfoOnOpen = infoOnOpen;
        main->AddRecentFile(home.file("info.GW4"));
        QStringList titles;
        // The hook records the title shown in the information dialog and rejects it at once, so
        // the dialog never waits for input.
        TCWWin::execPuzzleDialog = [&](QDialog &dialog) {
            titles << dialog.findChild<QLineEdit *>("Title")->text();
            return int(QDialog::Rejected);
        };
        main->ReopenFile(0);
        // Cleared so that later code runs the real dialog again.
        TCWWin::execPuzzleDialog = nullptr;
        EXPECT_EQ(titles, infoOnOpen ? QStringList { "Shown" } : QStringList());
        // Reopening takes the file off the list each round, so AddRecentFile puts it back for the
        // next round.
        EXPECT_TRUE(main->RecentFiles.isEmpty());
        closeAll();
    }
}

TEST_F(RecentFilesTest, OpeningAListedPuzzleTakesItOffTheList)
{
    const QString x = writePuzzleFile(home.file("x.GW4"));
    main->AddRecentFile(home.file("other.GW4"));
    // Listed upper-cased; opening x still removes it, so the match ignores letter case.
    main->AddRecentFile(x.toUpper());
    main->openPuzzle(x);
    EXPECT_EQ(main->RecentFiles, QStringList { home.file("other.GW4") });
    EXPECT_EQ(recentItems(), QStringList { "&1 other" });
}

TEST_F(RecentFilesTest, DroppingThreeFilesOpensOnlyTheFirst)
{
    const QString a = writePuzzleFile(home.file("a.GW4"));
    const QString b = writePuzzleFile(home.file("b.GW4"));
    // Listed beforehand so the test can check that the drop does not change the list.
    main->AddRecentFile(a);
    drop({ QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
           QUrl::fromLocalFile(home.file("c.GW4")) });
    EXPECT_EQ(openTitles(), QStringList { "a" });
    // Dropping leaves the recent files alone.
    EXPECT_EQ(main->RecentFiles, QStringList { a });
}

TEST_F(RecentFilesTest, LongDroppedNamesOpenWhole)
{
    QString path = home.path();
    // Adds 40-character folders until the path is at least 300 characters long, which puts the
    // full file name above 255 characters.
    while (path.size() < 300)
        path += "/" + QString(40, 'd');
    const QString name = writePuzzleFile(path + "/long.GW4", 'L');
    ASSERT_GT(name.size(), 255);
    drop({ QUrl::fromLocalFile(name) });
    ASSERT_EQ(openTitles(), QStringList { "long" });
    // The grid keeps the whole path, not a shortened one.
    EXPECT_EQ(main->PuzzleWindows()[0]->Grid->FileName, name);
}

TEST_F(RecentFilesTest, FailedAndForeignDrops)
{
    {
        ScopedMessageAnswers answers({ QMessageBox::Ok });
        // A missing file is still taken as a drop and then reports one message naming it.
        drop({ QUrl::fromLocalFile(home.file("missing.GW4")) });
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].contains("missing.GW4"));
    }
    {
        ASSERT_TRUE(writeWholeFile(home.file("notes.txt"), "x"));
        ScopedMessageAnswers answers({ QMessageBox::Ok });
        drop({ QUrl::fromLocalFile(home.file("notes.txt")) });
        // A local file that is not a puzzle is taken as a drop but answered with this single
        // message.
        EXPECT_EQ(answers.texts(), QStringList { "File not a crossword file" });
    }
    // Something that is not a local file is not taken.
    QMimeData web;
    web.setUrls({ QUrl("https://example.com/a.GW4") });
    // A remote URL is refused at drag enter, so no drop follows and no window opens.
    EXPECT_FALSE(dragEnter(web));
    EXPECT_TRUE(openTitles().isEmpty());
}

} // namespace
