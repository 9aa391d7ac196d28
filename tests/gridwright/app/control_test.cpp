// The control channel end to end: Gridwright's main window serves it here,
// offscreen, and the gridwright-control program sends it requests.

#include "tests/gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"

#include "platform/controlchannel.h"
#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using platform::ScopedMessageAnswers;

namespace {

// Runs events until done, or gives up after a generous while so a broken
// channel fails the test instead of hanging it.
bool runUntil(const std::function<bool()> &done)
{
    QDeadlineTimer guard(30000);
    while (!done() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

struct ClientRun
{
    int status = -1;
    QString out;
    QString err;
};

class ControlTest : public ::testing::Test
{
protected:
    TempHome home;
    QTemporaryDir runtime;
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QString savedDir = QDir::currentPath();
    std::unique_ptr<TMain> main;

    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        platform::SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        main->WMAfterCreate();
        ASSERT_TRUE(main->StartControl("gridwright"));
    }

    void TearDown() override
    {
        main.reset();
        QDir::setCurrent(savedDir);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    QString writePuzzleFile(const QString &name)
    {
        TGrid grid(5, 4, QString());
        grid.SquareAt(2, 3)->Letter = 'P';
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(grid)));
        return path;
    }

    // Runs the client with the request while this program serves it.
    ClientRun send(const QString &request)
    {
        QProcess client;
        bool finished = false;
        QObject::connect(&client, &QProcess::finished, &client, [&] { finished = true; });
        client.start(QStringLiteral(WP_BINARY_DIR "/bin/gridwright-control"), { request });
        // A safety net only: a broken channel fails instead of hanging.
        QDeadlineTimer guard(60000);
        while (!finished && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_TRUE(finished) << request.toStdString();
        return { client.exitCode(), QString::fromUtf8(client.readAllStandardOutput()),
                 QString::fromUtf8(client.readAllStandardError()) };
    }

    QStringList openTitles() const
    {
        QStringList titles;
        for (const TCWWin *window : main->PuzzleWindows())
            titles << window->windowTitle();
        return titles;
    }
};

TEST_F(ControlTest, OpenExportAndQuit)
{
    const QString puzzle = writePuzzleFile("sunday.GW4");
    main->AddRecentFile(puzzle);
    QGuiApplication::clipboard()->clear();

    const ClientRun opened = send(QStringLiteral("[open(\"%1\")][EXPORT(0)]").arg(puzzle));
    EXPECT_EQ(opened.status, 0) << opened.err.toStdString();
    EXPECT_EQ(opened.out, "OK\n");
    EXPECT_EQ(openTitles(), QStringList { "sunday" });
    // Opened through the channel, it leaves the recent files.
    EXPECT_TRUE(main->RecentFiles.isEmpty());
    // The puzzle's picture is on the clipboard.
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // Quitting asks about a changed puzzle; Cancel keeps everything open.
    main->PuzzleWindows()[0]->Grid->Modified = true;
    {
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        const ClientRun refused = send("[QUIT()]");
        EXPECT_EQ(answers.texts(), QStringList { "Do you wish to save sunday?" });
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "Gridwright was not closed\n");
        EXPECT_TRUE(main->isVisible());
    }
    ScopedMessageAnswers answers({ QMessageBox::No });
    const ClientRun quit = send("[QUIT()][OPEN(\"never.GW4\")]");
    EXPECT_EQ(quit.status, 0) << quit.err.toStdString();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->RecentFiles, QStringList { puzzle });
}

// The program that sends the requests is usually the one the user is
// working in, so Gridwright's frame is not the active window: the requests
// still reach the puzzle the frame shows in front.
TEST_F(ControlTest, RequestsReachThePuzzleWhileAnotherWindowIsActive)
{
    const QString puzzle = writePuzzleFile("sunday.GW4");
    ASSERT_EQ(send(QStringLiteral("[OPEN(\"%1\")]").arg(puzzle)).status, 0);
    main->show();
    QApplication::setActiveWindow(main.get());
    // Another program takes the focus: none of our windows is active, and
    // the puzzles' area deactivates its window, as it does on X11.
    QApplication::setActiveWindow(nullptr);
    main->findChild<QMdiArea *>()->setActiveSubWindow(nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(main->isActiveWindow());

    QGuiApplication::clipboard()->clear();
    const ClientRun copied = send("[EXPORT(0)]");
    EXPECT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(main->ActivePuzzle(), main->PuzzleWindows().value(0));

    ScopedMessageAnswers answers({ QMessageBox::No });
    main->PuzzleWindows()[0]->Grid->Modified = true;
    EXPECT_EQ(send("[CLOSE()]").status, 0);
    EXPECT_EQ(answers.texts(), QStringList { "Do you wish to save sunday?" });
    EXPECT_TRUE(runUntil([&] { return main->PuzzleWindows().isEmpty(); }));
}

TEST_F(ControlTest, FailuresEndTheRequestWithAnError)
{
    const QString puzzle = writePuzzleFile("p.GW4");
    const QString missing = home.file("missing.GW4");
    // Opening a FIFO would hold the program until some writer came.
    const QString fifo = home.file("fifo.GW4");
    ASSERT_TRUE(makeFifo(fifo));
    const FifoReleaser releaser({ fifo });
    const struct
    {
        const char *label;
        QString request;
        QList<QMessageBox::StandardButton> answers;
        int status;
        QString err;
        QStringList titles;
    } cases[] = {
        { "a failed open stops the request",
          QStringLiteral("[OPEN(\"%1\")][OPEN(\"%2\")]").arg(missing, puzzle),
          { QMessageBox::Ok },
          1,
          "Couldn't open " + missing + ": No such file or directory\n",
          {} },
        { "a FIFO is refused at once",
          QStringLiteral("[OPEN(\"%1\")][OPEN(\"%2\")]").arg(fifo, puzzle),
          { QMessageBox::Ok },
          1,
          "Couldn't open " + fifo + ": Not a regular file\n",
          {} },
        { "code grids are for codeword puzzles",
          QStringLiteral("[OPEN(\"%1\")][EXPORT(3)][CLOSE()]").arg(puzzle),
          {},
          1,
          "The puzzle is not a codeword puzzle, so it has no code grid to copy\n",
          { "p" } },
        { "an item number out of range",
          "[CLOSE()][EXPORT(9)][OPEN(\"x\")]",
          {},
          1,
          "[EXPORT(9)]: the item to copy must be a number from 0 to 8\n",
          {} },
        { "a word that is no command", "[PRINT]", {}, 1, "[PRINT] is not a command\n", {} },
        { "commands for a puzzle do nothing without one",
          "[CLOSE()][EXPORT(0)][PRINT()][EXPORT()]",
          {},
          0,
          "",
          {} },
        { "a missing bracket ends the request silently",
          QStringLiteral("[OPEN(\"%1\")][CLOSE()").arg(puzzle),
          {},
          0,
          "",
          { "p" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScopedMessageAnswers answers(c.answers);
        const ClientRun run = send(c.request);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(answers.requests().size(), c.answers.size());
        EXPECT_EQ(openTitles(), c.titles);
        for (TCWWin *window : main->PuzzleWindows())
            window->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A file that cannot be read is named with the reason, in the box and in
// the answer alike; so is a name the request could not carry whole. A file
// that is no puzzle or a damaged one has its reason shown in a box of its
// own first, so the second box leaves it out; the answer carries it.
TEST_F(ControlTest, FailedOpensSayWhy)
{
    const QString notes = home.file("notes.txt");
    ASSERT_TRUE(writeWholeFile(notes, "a note"));
    const QString notAPuzzle = home.file("letter.GW4");
    ASSERT_TRUE(writeWholeFile(notAPuzzle, "Dear Sir,"));
    const QString damaged = writePuzzleFile("cols101.GW4");
    {
        QByteArray bytes = readWholeFile(damaged);
        bytes.chop(30);
        ASSERT_TRUE(writeWholeFile(damaged, bytes));
    }
    const QString folder = home.file("folder.GW4");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString zero = home.file("zero.GW4");
    ASSERT_TRUE(makeZeroLink(zero));
    const QString loop = home.file("loop.GW4");
    ASSERT_TRUE(QFile::link(loop, loop));
    // Sparse: it takes no room on the disk.
    const QString huge = home.file("huge.GW4");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(300) << 20));
    }
    const QString bracketed = writePuzzleFile("a]b.GW4");
    const QString tooLarge
        = QStringLiteral("File too large (more than %L1 bytes)").arg(qint64(256) << 20);
    const struct
    {
        QString request;
        QString error;
        QStringList boxes; // when they are not the error alone
    } cases[] = {
        { QStringLiteral("[OPEN(\"%1\")]").arg(notes),
          "Couldn't open " + notes + ": File not a crossword file",
          { "File not a crossword file", "Couldn't open " + notes } },
        { QStringLiteral("[OPEN(\"%1\")]").arg(notAPuzzle),
          "Couldn't open " + notAPuzzle + ": Not a valid Gridwright file",
          { "Not a valid Gridwright file", "Couldn't open " + notAPuzzle } },
        { QStringLiteral("[OPEN(\"%1\")]").arg(damaged),
          "Couldn't open " + damaged + ": File is corrupted",
          { "File is corrupted", "Couldn't open " + damaged } },
        { QStringLiteral("[OPEN(\"%1\")]").arg(folder),
          "Couldn't open " + folder + ": Is a directory" },
        { QStringLiteral("[OPEN(\"%1\")]").arg(zero),
          "Couldn't open " + zero + ": Not a regular file" },
        { QStringLiteral("[OPEN(\"%1\")]").arg(loop),
          "Couldn't open " + loop + ": Too many levels of symbolic links" },
        { QStringLiteral("[OPEN(\"%1\")]").arg(huge), "Couldn't open " + huge + ": " + tooLarge },
        // "]" ends the command, so the name is cut short there.
        { QStringLiteral("[OPEN(\"%1\")][CLOSE()]").arg(bracketed),
          QStringLiteral("Couldn't open [OPEN(\"%1]: the file name has no closing quote (a \"]\" "
                         "ends the command, so a name cannot hold one)")
              .arg(home.file("a")) },
        { "[OPEN(\"\")]", "Couldn't open [OPEN(\"\")]: no file name was given" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        ScopedMessageAnswers answers;
        const ClientRun run = send(c.request);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.toStdString(), (c.error + "\n").toStdString());
        EXPECT_EQ(answers.texts(), c.boxes.isEmpty() ? QStringList { c.error } : c.boxes);
        EXPECT_EQ(answers.requests().value(answers.requests().size() - 1).caption, "Error");
        EXPECT_TRUE(openTitles().isEmpty());
    }
}

// A request that comes while a puzzle window shows a dialog waits until the
// dialog has closed: it arrives through the dialog's own event loop, and
// closing the window there would free the dialog under its exec().
TEST_F(ControlTest, RequestsWaitWhileADialogIsOpen)
{
    const QString puzzle = writePuzzleFile("p.GW4");
    const QString other = writePuzzleFile("q.GW4");
    auto *server = main->findChild<platform::ControlServer *>();
    ASSERT_NE(server, nullptr);
    const struct
    {
        QString request;
        QStringList titles; // open once the request has run
        bool mainShown;
    } cases[] = {
        { "[CLOSE()]", {}, true },
        { QStringLiteral("[OPEN(\"%1\")]").arg(other), { "p", "q" }, true },
        // The puzzles agreed to close; they go with the main window.
        { "[QUIT()]", { "p" }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        for (TCWWin *window : main->PuzzleWindows())
            window->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TCWWin *opened = nullptr;
        main->OpenFile(puzzle, false, false, opened);
        const QPointer<TCWWin> window(opened);

        QProcess client;
        client.start(QStringLiteral(WP_BINARY_DIR "/bin/gridwright-control"), { c.request });
        bool checked = false;
        // Runs inside the Export dialog's exec().
        QTimer::singleShot(0, main.get(), [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(runUntil([&] { return server->waitingRequests() == 1; }));
            // Events went on meanwhile; the request has not run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window);
            EXPECT_EQ(client.state(), QProcess::Running);
            checked = true;
            dialog->reject();
        });
        window->Export1Click();
        EXPECT_TRUE(checked);

        // Answered once the dialog has gone.
        EXPECT_TRUE(runUntil([&] { return client.state() == QProcess::NotRunning; }));
        EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), "OK\n");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openTitles(), c.titles);
        EXPECT_EQ(main->isVisible(), c.mainShown);
    }
}

// The channel opens before the start-up has shown the frame and asked the
// first-start question, and the start-up runs events in between (after an
// error box, say). A QUIT run there was answered OK while the program went
// on, and the puzzles it had agreed to close later closed without asking to
// save them.
TEST_F(ControlTest, RequestsWaitForTheStartUpToEnd)
{
    main.reset();
    platform::SettingsKey(SettingsKeyPath).writeInteger("Use Count", 0);
    main = std::make_unique<TMain>();
    ASSERT_TRUE(main->StartControl("gridwright"));
    auto *server = main->findChild<platform::ControlServer *>();
    ASSERT_NE(server, nullptr);

    QProcess client;
    QStringList messages;
    // The request comes in while the start-up tells that the file named
    // on the command line could not be opened.
    const platform::MessageHandler previous
        = platform::setMessageHandler([&](const platform::MessageRequest &request) {
              messages << request.text;
              client.start(QStringLiteral(WP_BINARY_DIR "/bin/gridwright-control"), { "[QUIT()]" });
              EXPECT_TRUE(runUntil([&] {
                  return server->waitingRequests() == 1 || client.state() == QProcess::NotRunning;
              }));
              return QMessageBox::Ok;
          });
    int asked = 0;
    main->askSpelling = [&](QWidget *) {
        ++asked;
        EXPECT_EQ(client.state(), QProcess::Running);
        return TInstallDi::British;
    };
    main->CommandLine = { home.file("missing.GW4") };
    main->WMAfterCreate();
    platform::setMessageHandler(previous);
    EXPECT_EQ(messages,
              QStringList { "Couldn't open " + home.file("missing.GW4")
                            + ": No such file or directory" });
    EXPECT_EQ(asked, 1);

    // Run once the start-up has ended.
    EXPECT_TRUE(runUntil([&] { return client.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), "OK\n");
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ControlTest, TheClientSaysWhenNoGridwrightRuns)
{
    main.reset();
    const ClientRun run = send("[QUIT()]");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("No gridwright program is running")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
}

} // namespace
