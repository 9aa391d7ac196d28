// The control channel end to end: Gridwright's main window serves it here,
// offscreen, and the gridwright-control program sends it requests.

#include "tests/gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/template.h"

#include "platform/controlchannel.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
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
    ASSERT_TRUE(QDir::setCurrent(home.path()));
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
          "[EXPORT(9)][OPEN(\"x\")]",
          {},
          1,
          "[EXPORT(9)]: the item to copy must be a number from 0 to 8\n",
          {} },
        { "a word that is no command", "[PRINT]", {}, 1, "[PRINT] is not a command\n", {} },
        // The answer must not tell of a copy or a print that was not made.
        { "a command for a puzzle without one",
          QStringLiteral("[PRINT()][OPEN(\"%1\")]").arg(puzzle),
          {},
          1,
          "No puzzle is open\n",
          {} },
        // A request that does not parse is refused with what was read, in
        // the answer only, as the user has nothing to do about it.
        { "a missing bracket ends the request with an error",
          QStringLiteral("[OPEN(\"%1\")][CLOSE()").arg(puzzle),
          {},
          1,
          "\"[CLOSE()\": the command has no closing \"]\"\n",
          { "p" } },
        { "an open without its bracket opens nothing",
          QStringLiteral("[OPEN(\"%1\")").arg(puzzle),
          {},
          1,
          QStringLiteral("\"[OPEN(\"%1\")\": the command has no closing \"]\"\n").arg(puzzle),
          {} },
        { "no command at all",
          "]",
          {},
          1,
          "\"]\" holds no command: a command stands in square brackets at the start of a line, "
          "as in [CLOSE()]\n",
          {} },
        // Not the file before the quote inside the name; and, as every
        // request that does not parse, answered with no box to click first.
        { "a name that does not parse",
          "[OPEN(\"p\"q.GW4\")]",
          {},
          1,
          "Couldn't open [OPEN(\"p\"q.GW4\")]: the file name ends at its second quote, where "
          "\")]\" must follow (a name cannot hold a quote)\n",
          {} },
        { "a blank before the closing bracket",
          QStringLiteral("[OPEN(\"%1\") ]").arg(puzzle),
          {},
          1,
          QStringLiteral("Couldn't open [OPEN(\"%1\") ]: the file name's closing quote must be "
                         "followed by \")]\", not by \") ]\"\n")
              .arg(puzzle),
          {} },
        // "]" ends the command, so the name is cut short there.
        { "a name that holds a bracket",
          QStringLiteral("[OPEN(\"%1\")][CLOSE()]").arg(home.file("a]b.GW4")),
          {},
          1,
          QStringLiteral("Couldn't open [OPEN(\"%1]: the file name has no closing quote (a \"]\" "
                         "ends the command, so a name cannot hold one)\n")
              .arg(home.file("a")),
          {} },
        { "an open with no name after one that opened",
          QStringLiteral("[OPEN(\"%1\")][OPEN(\"\")]").arg(puzzle),
          {},
          1,
          "Couldn't open [OPEN(\"\")]: no file name was given\n",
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

// Without a puzzle the commands for one do nothing and say so, whichever
// it is; a puzzle opened first is there for them.
TEST_F(ControlTest, CommandsForAPuzzleSayWhenNoneIsOpen)
{
    QStringList commands = { "[CLOSE()]", "[PRINT()]", "[EXPORT()]", "[close()]" };
    for (int item = 0; item < 9; ++item)
        commands << QStringLiteral("[EXPORT(%1)]").arg(item);
    const QString marker = QStringLiteral("left alone");
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        QGuiApplication::clipboard()->setText(marker);
        ScopedMessageAnswers answers;
        const ClientRun run = send(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "No puzzle is open\n");
        EXPECT_TRUE(answers.requests().isEmpty());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), marker);
    }

    const QString puzzle = writePuzzleFile("p.GW4");
    const ClientRun copied = send(QStringLiteral("[OPEN(\"%1\")][EXPORT(0)]").arg(puzzle));
    EXPECT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    ScopedMessageAnswers answers;
    const ClientRun closed = send("[CLOSE()]");
    EXPECT_EQ(closed.status, 0) << closed.err.toStdString();
    EXPECT_TRUE(runUntil([&] { return main->PuzzleWindows().isEmpty(); }));
    EXPECT_EQ(send("[CLOSE()]").err, "No puzzle is open\n");
}

// A file that cannot be read is named with the reason, in the box and in
// the answer alike. A file that is no puzzle or a damaged one has its
// reason shown in a box of its own first, so the second box leaves it out;
// the answer carries it.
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
    // A name without an extension is tried with ".GW4" added.
    const QString plain = home.file("status");
    ASSERT_TRUE(writeWholeFile(plain, "Name: gridwright\n"));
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
          "Couldn't open " + folder + ": Is a directory",
          {} },
        { QStringLiteral("[OPEN(\"%1\")]").arg(zero),
          "Couldn't open " + zero + ": Not a regular file",
          {} },
        { QStringLiteral("[OPEN(\"%1\")]").arg(loop),
          "Couldn't open " + loop + ": Too many levels of symbolic links",
          {} },
        { QStringLiteral("[OPEN(\"%1\")]").arg(huge),
          "Couldn't open " + huge + ": " + tooLarge,
          {} },
        { QStringLiteral("[OPEN(\"%1\")]").arg(plain),
          "Couldn't open " + plain + ": " + plain + ".GW4: No such file or directory",
          {} },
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

// An empty puzzle file is made from the default template: when that is
// the file at fault, it is the one named, in the answer and in the boxes,
// whether the channel or the File menu asked; the empty puzzle is not.
TEST_F(ControlTest, AnEmptyPuzzleBlamesTheDefaultTemplateWhenThatIsAtFault)
{
    const QString empty = home.file("empty.GW4");
    ASSERT_TRUE(writeWholeFile(empty, QByteArray()));
    const TTemplate *found = main->Templates.find(main->DefTemplate);
    ASSERT_NE(found, nullptr);
    const QString templateFile = found->FileName;
    const QString shownTemplate = QDir::toNativeSeparators(templateFile);
    const QByteArray whole = readWholeFile(templateFile);
    ASSERT_FALSE(whole.isEmpty());
    const struct
    {
        const char *label;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        { "cut short", whole.left(whole.size() - 30), "File is corrupted" },
        { "header only", whole.left(14), "File is corrupted" },
        { "empty", QByteArray(), "File is corrupted" },
        { "not a puzzle", "Dear Sir,", "Not a valid Gridwright file" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(writeWholeFile(templateFile, c.bytes));
        const QString blamed = shownTemplate + ": " + c.reason;
        {
            ScopedMessageAnswers answers;
            const ClientRun run = send(QStringLiteral("[OPEN(\"%1\")]").arg(empty));
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Couldn't open " + empty + ": " + blamed + "\n");
            EXPECT_EQ(answers.texts(), QStringList({ blamed, "Couldn't open " + empty }));
        }
        {
            ScopedMessageAnswers answers;
            platform::runCommand(main.get(), [&] { main->openPuzzle(empty); });
            EXPECT_EQ(answers.texts(), QStringList { blamed });
        }
        EXPECT_TRUE(openTitles().isEmpty());
    }

    // A template that cannot be read at all was named already.
    ASSERT_TRUE(QFile::remove(templateFile));
    ScopedMessageAnswers answers;
    const ClientRun run = send(QStringLiteral("[OPEN(\"%1\")]").arg(empty));
    EXPECT_EQ(
        run.err,
        QStringLiteral("Couldn't open %1: Cannot open file \"%2\". No such file or directory\n")
            .arg(empty, shownTemplate));

    // With the template whole again, the empty puzzle opens.
    ASSERT_TRUE(writeWholeFile(templateFile, whole));
    EXPECT_EQ(send(QStringLiteral("[OPEN(\"%1\")]").arg(empty)).status, 0);
    EXPECT_EQ(openTitles(), QStringList { "empty" });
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

// The client of a request that waits at a dialog is killed there, as a
// client run under a time limit is. Gridwright goes on: the request ends as
// the user answers the dialog, and the channel serves the next one.
TEST_F(ControlTest, AClientKilledWhileItsRequestWaitsAtADialog)
{
    // The Print dialog among them.
    main->createStartupForms();
    const QString puzzle = writePuzzleFile("p.GW4");
    const QByteArray original = readWholeFile(puzzle);
    auto *server = main->findChild<platform::ControlServer *>();
    ASSERT_NE(server, nullptr);
    using B = QMessageBox;
    enum Outcome {
        KeptModified, // the window stays, its changes unsaved
        ClosedUnsaved, // the window has gone, the file as it was
        ClosedSaved, // the window has gone, its changes in the file
        Quit, // the main window has closed
        QuitSaved,
        Kept, // nothing changed
    };
    const struct
    {
        const char *label;
        QString request;
        QList<B::StandardButton> answers; // none: a dialog of its own, rejected
        bool changedOnDisk;
        Outcome outcome;
    } cases[] = {
        { "close, Cancel", "[CLOSE()]", { B::Cancel }, false, KeptModified },
        { "close, No", "[CLOSE()]", { B::No }, false, ClosedUnsaved },
        { "close, Yes", "[CLOSE()]", { B::Yes }, false, ClosedSaved },
        { "close, Yes, overwrite", "[CLOSE()]", { B::Yes, B::Yes }, true, ClosedSaved },
        { "close, Yes, do not overwrite", "[CLOSE()]", { B::Yes, B::Cancel }, true, KeptModified },
        { "quit, Cancel", "[QUIT()]", { B::Cancel }, false, KeptModified },
        { "quit, No", "[QUIT()]", { B::No }, false, Quit },
        { "quit, Yes", "[QUIT()]", { B::Yes }, false, QuitSaved },
        { "quit, Yes, overwrite", "[QUIT()]", { B::Yes, B::Yes }, true, QuitSaved },
        { "open, a file that is not there",
          QStringLiteral("[OPEN(\"%1\")]").arg(home.file("missing.GW4")),
          { B::Ok },
          false,
          Kept },
        { "print", "[PRINT()]", {}, false, Kept },
        { "export", "[EXPORT()]", {}, false, Kept },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        for (TCWWin *window : main->PuzzleWindows()) {
            window->Grid->Modified = false;
            window->subWindow()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(writeWholeFile(puzzle, original));
        main->show();
        TCWWin *opened = nullptr;
        main->OpenFile(puzzle, false, false, opened);
        const QPointer<TCWWin> window(opened);
        ASSERT_TRUE(window);
        window->Grid->SquareAt(1, 1)->Letter = 'Q';
        window->Grid->Modified = true;
        QByteArray onDisk = original;
        if (c.changedOnDisk) {
            onDisk = writePuzzle(TGrid(3, 3, QString()));
            ASSERT_TRUE(writeWholeFile(puzzle, onDisk));
        }

        QProcess client;
        // Kills the client and lets events run, as the dialog's own loop does,
        // until the channel has seen it go.
        bool killed = false;
        const auto killClient = [&] {
            if (killed)
                return;
            killed = true;
            client.kill();
            QEventLoop dialogLoop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &dialogLoop, [&] {
                if (client.state() == QProcess::NotRunning && server->openConnections() == 0)
                    QTimer::singleShot(50, &dialogLoop, &QEventLoop::quit);
            });
            poll.start(10);
            const LocalSocketDeletions deletions;
            dialogLoop.exec();
            // The connection stays, unanswered, until the request has ended.
            EXPECT_EQ(deletions.count(), 0);
        };
        QList<B::StandardButton> answers = c.answers;
        QStringList asked;
        const platform::MessageHandler previous
            = platform::setMessageHandler([&](const platform::MessageRequest &request) {
                  asked << request.text;
                  killClient();
                  return answers.isEmpty() ? B::Ok : answers.takeFirst();
              });
        // The dialogs of PRINT and EXPORT.
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, main.get(), [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                killClient();
                dialog->reject();
            }
        });
        if (c.answers.isEmpty())
            dialogs.start(20);
        client.start(QStringLiteral(WP_BINARY_DIR "/bin/gridwright-control"), { c.request });
        EXPECT_TRUE(runUntil([&] { return killed && client.state() == QProcess::NotRunning; }));
        dialogs.stop();
        // The request has ended, and its answer had nobody to go to.
        EXPECT_TRUE(runUntil([&] { return server->openConnections() == 0; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessageHandler(previous);
        EXPECT_EQ(asked.size(), c.answers.size()) << asked.join(" | ").toStdString();
        EXPECT_TRUE(answers.isEmpty());

        const bool quit = c.outcome == Quit || c.outcome == QuitSaved;
        EXPECT_EQ(main->isVisible(), !quit);
        // The puzzles that agreed to close go with the main window.
        const bool closed = c.outcome == ClosedSaved || c.outcome == ClosedUnsaved;
        EXPECT_EQ(bool(window), !closed);
        const bool saved = c.outcome == ClosedSaved || c.outcome == QuitSaved;
        const QByteArray now = readWholeFile(puzzle);
        if (saved) {
            EXPECT_TRUE(now != original && now != onDisk);
        } else {
            EXPECT_EQ(now, onDisk);
        }
        if (window) {
            EXPECT_EQ(window->Grid->Modified, !saved);
        }

        // The channel still serves.
        const ClientRun next = send("[EXPORT(0)]");
        if (main->PuzzleWindows().isEmpty()) {
            EXPECT_EQ(next.err, "No puzzle is open\n");
        } else {
            EXPECT_EQ(next.status, 0) << next.err.toStdString();
        }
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
