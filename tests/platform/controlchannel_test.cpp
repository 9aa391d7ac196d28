// The control channel on a private runtime folder: framing of requests and
// answers, one request at a time, and who may connect.

#include "platform/controlchannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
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
