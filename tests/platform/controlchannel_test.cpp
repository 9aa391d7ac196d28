// The control channel on a private runtime folder: framing of requests and
// answers, one request at a time, and who may connect.

#include "platform/controlchannel.h"
#include "platform/error.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using platform::ControlAnswer;
using platform::ControlServer;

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

// A client that sends bytes and collects everything until the server closes.
struct Client
{
    QLocalSocket socket;
    QByteArray received;
    bool closed = false;

    Client(const QString &path, const QByteArray &bytes)
    {
        QObject::connect(&socket, &QLocalSocket::readyRead, &socket,
                         [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QLocalSocket::disconnected, &socket, [this] { closed = true; });
        socket.connectToServer(path);
        socket.write(bytes);
        socket.flush();
    }
    bool waitClosed()
    {
        return runUntil(
            [this] { return closed || socket.state() == QLocalSocket::UnconnectedState; });
    }
};

sockaddr_un socketAddress(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    return address;
}

// A socket file such as a program that ended leaves behind.
bool writeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(QFile::encodeName(path));
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

class ControlChannelTest : public ::testing::Test
{
protected:
    QTemporaryDir runtime;
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QStringList requests;
    ControlAnswer reply;
    std::unique_ptr<ControlServer> server;

    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        server = std::make_unique<ControlServer>([this](const QString &request) {
            requests << request;
            return reply;
        });
        ASSERT_TRUE(server->listen("prog"));
    }

    void TearDown() override
    {
        server.reset();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    QString path() const { return runtime.filePath("prog.control"); }
};

TEST_F(ControlChannelTest, ListensInTheRuntimeFolder)
{
    EXPECT_EQ(platform::controlSocketPath("prog"), path());
    EXPECT_EQ(server->socketPath(), path());
}

TEST_F(ControlChannelTest, RequestsAndAnswers)
{
    const QByteArray longest(platform::MaxControlRequest, '[');
    // A request or an answer as it goes over the channel, ended by a NUL.
    const auto ended = [](const QByteArray &text) { return text + '\0'; };
    const struct
    {
        const char *label;
        QByteArray sent;
        ControlAnswer reply;
        QStringList handled;
        QByteArray answer;
    } cases[] = {
        { "a request", ended("[CLOSE()]"), {}, { "[CLOSE()]" }, ended("OK") },
        { "an error answer",
          ended("[X]"),
          ControlAnswer::failure("Bad X"),
          { "[X]" },
          ended("ERROR: Bad X") },
        { "lines and UTF-8",
          ended("[OPEN(\"/p/caf\xc3\xa9.GW4\")]\r\n[PRINT()]"),
          {},
          { QString::fromUtf8("[OPEN(\"/p/caf\xc3\xa9.GW4\")]\r\n[PRINT()]") },
          ended("OK") },
        { "what follows the end is not read",
          ended(ended("[A]") + "[B]"),
          {},
          { "[A]" },
          ended("OK") },
        { "the longest request",
          ended(longest),
          {},
          { QString::fromLatin1(longest) },
          ended("OK") },
        { "one byte more",
          longest + "[",
          {},
          {},
          ended("ERROR: The request is longer than 65536 bytes") },
        { "not UTF-8",
          ended("[OPEN(\"\xff\")]"),
          {},
          {},
          ended("ERROR: The request is not UTF-8 text") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        requests.clear();
        reply = c.reply;
        Client client(path(), c.sent);
        ASSERT_TRUE(client.waitClosed());
        EXPECT_EQ(requests, c.handled);
        EXPECT_EQ(client.received, c.answer);
    }
}

TEST_F(ControlChannelTest, ARequestSentInPiecesIsRunOnce)
{
    Client client(path(), "[CLO");
    runUntil([&] { return client.socket.bytesToWrite() == 0; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.isEmpty());
    client.socket.write(QByteArray("SE()]\0", 6));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(requests, QStringList { "[CLOSE()]" });
}

TEST_F(ControlChannelTest, AClientGoneBeforeTheEndRunsNothing)
{
    {
        Client client(path(), "[QUIT()]");
        runUntil([&] { return client.socket.bytesToWrite() == 0; });
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.isEmpty());
    // The server goes on taking requests.
    Client next(path(), QByteArray("[A]\0", 4));
    ASSERT_TRUE(next.waitClosed());
    EXPECT_EQ(requests, QStringList { "[A]" });
}

TEST_F(ControlChannelTest, ARequestThatComesWhileOneRunsWaitsForIt)
{
    QStringList log;
    std::unique_ptr<Client> second;
    server = std::make_unique<ControlServer>([&](const QString &request) {
        log << "start " + request;
        if (request == "[1]") {
            // The first shows a dialog, say: events run meanwhile and the
            // second request arrives.
            second = std::make_unique<Client>(path(), QByteArray("[2]\0", 4));
            EXPECT_TRUE(runUntil([&] { return server->waitingRequests() == 1; }));
        }
        log << "end " + request;
        return ControlAnswer();
    });
    ASSERT_TRUE(server->listen("prog"));
    Client first(path(), QByteArray("[1]\0", 4));
    ASSERT_TRUE(first.waitClosed());
    ASSERT_TRUE(second && second->waitClosed());
    EXPECT_EQ(log, (QStringList { "start [1]", "end [1]", "start [2]", "end [2]" }));
    EXPECT_EQ(first.received, QByteArray("OK\0", 3));
    EXPECT_EQ(second->received, QByteArray("OK\0", 3));
}

// A handler that shows a modal box runs a nested event loop, in which the
// client may give up and go. The request still ends as the handler decides,
// its answer is dropped, and the server goes on serving.
TEST_F(ControlChannelTest, AClientThatGoesAwayWhileItsRequestRunsLeavesTheServerWhole)
{
    QStringList log;
    std::unique_ptr<Client> client;
    server = std::make_unique<ControlServer>([&](const QString &request) {
        log << "start " + request;
        if (request == "[1]") {
            QEventLoop box;
            QTimer::singleShot(0, &box, [&] { client.reset(); });
            // Until the server has seen the client go, and a while more for
            // what it has put off to the loop.
            QTimer seen;
            QObject::connect(&seen, &QTimer::timeout, &box, [&] {
                if (server->openConnections() == 0)
                    QTimer::singleShot(50, &box, &QEventLoop::quit);
            });
            seen.start(10);
            const LocalSocketDeletions deletions;
            box.exec();
            // The connection stays, unanswered, until the request has ended.
            EXPECT_EQ(deletions.count(), 0);
        }
        log << "end " + request;
        return ControlAnswer();
    });
    ASSERT_TRUE(server->listen("prog"));
    // Taken first, then sent, as a client program does: the request is read
    // when its socket says so.
    client = std::make_unique<Client>(path(), QByteArray());
    ASSERT_TRUE(runUntil([&] { return server->openConnections() == 1; }));
    client->socket.write(QByteArray("[1]\0", 4));
    client->socket.flush();
    ASSERT_TRUE(runUntil([&] { return log.size() == 2; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(server->openConnections(), 0);

    Client next(path(), QByteArray("[2]\0", 4));
    ASSERT_TRUE(next.waitClosed());
    EXPECT_EQ(log, (QStringList { "start [1]", "end [1]", "start [2]", "end [2]" }));
    EXPECT_EQ(next.received, QByteArray("OK\0", 3));
}

// A request waiting for the program to be ready is dropped when its client
// goes: it holds no connection open for nobody.
TEST_F(ControlChannelTest, AWaitingRequestWhoseClientGoesIsDropped)
{
    bool ready = false;
    server->setReadyCheck([&] { return ready; });
    {
        Client gone(path(), QByteArray("[A]\0", 4));
        ASSERT_TRUE(runUntil([&] { return server->waitingRequests() == 1; }));
    }
    ASSERT_TRUE(runUntil([&] { return server->waitingRequests() == 0; }));
    Client kept(path(), QByteArray("[B]\0", 4));
    ASSERT_TRUE(runUntil([&] { return server->waitingRequests() == 1; }));
    ready = true;
    ASSERT_TRUE(kept.waitClosed());
    EXPECT_EQ(requests, QStringList { "[B]" });
    EXPECT_EQ(kept.received, QByteArray("OK\0", 3));
}

TEST_F(ControlChannelTest, RequestsWaitUntilTheProgramIsReady)
{
    bool ready = false;
    int asked = 0;
    server->setReadyCheck([&] {
        ++asked;
        return ready;
    });
    Client first(path(), QByteArray("[A]\0", 4));
    Client second(path(), QByteArray("[B]\0", 4));
    ASSERT_TRUE(runUntil([&] { return server->waitingRequests() == 2; }));
    // Asked again now and then, the program stays busy for a while.
    ASSERT_TRUE(runUntil([&] { return asked >= 3; }));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_FALSE(first.closed || second.closed);

    ready = true;
    ASSERT_TRUE(first.waitClosed());
    ASSERT_TRUE(second.waitClosed());
    EXPECT_EQ(requests, (QStringList { "[A]", "[B]" }));
    EXPECT_EQ(first.received, QByteArray("OK\0", 3));
    EXPECT_EQ(second.received, QByteArray("OK\0", 3));
}

TEST_F(ControlChannelTest, AConnectionThatNeverEndsItsRequestIsClosed)
{
    server->setRequestTimeout(50);
    Client client(path(), "[QUIT()]");
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.received, QByteArray("ERROR: The request did not end in time") + '\0');
    EXPECT_TRUE(requests.isEmpty());
}

// Some hundreds of connections of every bad kind at once: idle, half
// closed, oversized, sent and closed before the answer. The server keeps a
// few, refuses the rest at once, and serves again when they have gone.
TEST_F(ControlChannelTest, AFloodOfConnectionsIsBounded)
{
    // Busy, so that nothing is answered while the flood comes.
    bool ready = false;
    server->setReadyCheck([&] { return ready; });
    server->setRequestTimeout(200);
    const QByteArray name = QFile::encodeName(path());
    const sockaddr_un address = socketAddress(name);
    const QByteArray oversized(platform::MaxControlRequest + 1, '[');
    std::vector<int> kept;
    int mostOpen = 0;
    for (int i = 0; i < 400; ++i) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The backlog fills while the server takes no connections.
        const auto connected = [&] {
            return ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        };
        QDeadlineTimer guard(30000);
        while (!connected() && errno == EAGAIN && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(guard.hasExpired()) << i;
        switch (i % 4) {
        case 0: // idle
            break;
        case 1:
            ::shutdown(fd, SHUT_WR);
            break;
        case 2:
            (void)!::write(fd, oversized.constData(), size_t(oversized.size()));
            break;
        case 3:
            (void)!::write(fd, "[S]", 4);
            ::close(fd);
            fd = -1;
            break;
        }
        if (fd >= 0)
            kept.push_back(fd);
        if (i % 8 == 0)
            QCoreApplication::processEvents();
        mostOpen = std::max(mostOpen, server->openConnections());
    }
    EXPECT_EQ(mostOpen, platform::MaxControlConnections);
    // Refused at once, with an answer.
    int refused = 0;
    for (const int fd : kept) {
        char answer[100] = {};
        if (::read(fd, answer, sizeof answer - 1) > 0
            && QByteArray(answer) == "ERROR: Too many requests are waiting; try again later")
            ++refused;
    }
    EXPECT_GT(refused, 200);
    for (const int fd : kept)
        ::close(fd);

    ready = true;
    ASSERT_TRUE(runUntil([&] { return server->openConnections() == 0; }));
    requests.clear();
    Client after(path(), QByteArray("[A]\0", 4));
    ASSERT_TRUE(after.waitClosed());
    EXPECT_EQ(after.received, QByteArray("OK\0", 3));
    EXPECT_EQ(requests, QStringList { "[A]" });
    EXPECT_TRUE(QFileInfo::exists(path()));
}

// The clients of a busy program get its answer, also when it comes, and the
// connection closes, before they have finished sending their request. The
// server runs in a thread of its own, as in another program, since the
// client blocks while it waits.
TEST(ControlChannelBusy, RefusedClientsReadTheBusyAnswer)
{
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QThread thread;
    thread.start();
    QObject inThread;
    inThread.moveToThread(&thread);
    ControlServer *server = nullptr;
    bool listening = false;
    QMetaObject::invokeMethod(
        &inThread,
        [&] {
            server = new ControlServer([](const QString &) { return ControlAnswer(); });
            // Never ready, so the connections kept stay.
            server->setReadyCheck([] { return false; });
            listening = server->listen("prog");
        },
        Qt::BlockingQueuedConnection);
    const auto openConnections = [&] {
        int open = 0;
        QMetaObject::invokeMethod(
            &inThread, [&] { open = server->openConnections(); }, Qt::BlockingQueuedConnection);
        return open;
    };
    const sockaddr_un address = socketAddress(QFile::encodeName(runtime.filePath("prog.control")));
    std::vector<int> held;
    for (int i = 0; listening && i < platform::MaxControlConnections; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        held.push_back(fd);
    }
    QDeadlineTimer guard(30000);
    while (listening && openConnections() < platform::MaxControlConnections && !guard.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(listening);
    ASSERT_EQ(openConnections(), platform::MaxControlConnections);

    const QString busy = "Too many requests are waiting; try again later";
    const auto refused = [&] {
        try {
            const ControlAnswer answer = platform::sendControlRequest("prog", "[CLOSE()]");
            return !answer.ok && answer.error == busy;
        } catch (const platform::Error &) {
            return false;
        }
    };
    // One after another, then a flood of them at once.
    int answered = 0;
    for (int i = 0; i < 10; ++i)
        answered += refused();
    EXPECT_EQ(answered, 10);
    std::atomic<int> floodAnswered = 0;
    std::vector<std::thread> flood;
    for (int i = 0; i < 40; ++i)
        flood.emplace_back([&] { floodAnswered += refused(); });
    for (std::thread &client : flood)
        client.join();
    EXPECT_EQ(floodAnswered, 40);

    for (const int fd : held)
        ::close(fd);
    QMetaObject::invokeMethod(
        &inThread, [&] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(ControlChannelTest, AnotherUserIsRefusedUnread)
{
    server->setAllowedUser(getuid() + 1);
    Client client(path(), QByteArray("[QUIT()]\0", 9));
    ASSERT_TRUE(client.waitClosed());
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(client.received.isEmpty());
}

TEST_F(ControlChannelTest, PeerUserOfAConnection)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(platform::localPeerUser(pair[0]), getuid());
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(platform::localPeerUser(-1).has_value());
}

TEST_F(ControlChannelTest, OnlyTheUserCanReachTheSocket)
{
    const QFileInfo info(path());
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.ownerId(), getuid());
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(info.permissions() & others);

    if (geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    // A child turned into another user tries to connect.
    const QByteArray name = QFile::encodeName(path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(name);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            const char request[] = "[QUIT()]";
            (void)!write(fd, request, sizeof request);
            _exit(0);
        }
        _exit(errno == EACCES ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(ControlChannelTest, ALiveChannelIsNotTakenAStaleOneIs)
{
    ControlServer other([](const QString &) { return ControlAnswer(); });
    EXPECT_FALSE(other.listen("prog"));
    // Still served by the first.
    Client client(path(), QByteArray("[A]\0", 4));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(requests, QStringList { "[A]" });

    // A socket file left by a program that ended is replaced.
    server.reset();
    ASSERT_TRUE(writeStaleSocket(path()));
    ControlServer next([this](const QString &request) {
        requests << "next " + request;
        return ControlAnswer();
    });
    EXPECT_TRUE(next.listen("prog"));
    Client again(path(), QByteArray("[B]\0", 4));
    ASSERT_TRUE(again.waitClosed());
    EXPECT_EQ(requests.last(), "next [B]");
}

} // namespace
