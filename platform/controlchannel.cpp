#include "controlchannel.h"

#include "error.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVariant>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray OkAnswer = QByteArrayLiteral("OK");
const QByteArray ErrorPrefix = QByteArrayLiteral("ERROR: ");

// The request read so far is kept on the socket until it is whole.
const char *const RequestProperty = "controlRequest";
// Set once the connection's one request has been read, or refused.
const char *const RequestReadProperty = "controlRequestRead";
// How often requests that wait for the program to be ready ask again.
constexpr int ReadyRetryMilliseconds = 100;
// How long a client waits for the program to take its connection.
constexpr int ConnectSeconds = 5;

void answer(QLocalSocket *socket, const ControlAnswer &reply)
{
    socket->write(encodeControlAnswer(reply) + '\0');
    socket->flush();
    // The connection closes once the answer has gone.
    socket->disconnectFromServer();
}

} // namespace

QString controlSocketPath(const QString &service)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + service + QStringLiteral(".control");
}

QByteArray encodeControlAnswer(const ControlAnswer &reply)
{
    return reply.ok ? OkAnswer : ErrorPrefix + reply.error.toUtf8();
}

ControlAnswer decodeControlAnswer(const QByteArray &bytes)
{
    if (bytes == OkAnswer)
        return {};
    if (bytes.startsWith(ErrorPrefix))
        return ControlAnswer::failure(QString::fromUtf8(bytes.mid(ErrorPrefix.size())));
    return ControlAnswer::failure(QStringLiteral("Unexpected answer: ")
                                  + QString::fromUtf8(bytes.left(200)));
}

std::optional<uid_t> localPeerUser(qintptr socketDescriptor)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0
        || getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

ControlServer::ControlServer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(std::make_unique<QLocalServer>()),
      m_allowedUser(getuid())
{
    connect(m_server.get(), &QLocalServer::newConnection, this, &ControlServer::accept);
    m_retry.setInterval(ReadyRetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &ControlServer::scheduleRun);
}

ControlServer::~ControlServer() = default;

bool ControlServer::listen(const QString &service)
{
    const QString path = controlSocketPath(service);
    if (path.isEmpty())
        return false;
    {
        // A program that answers there keeps its channel.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(path);
}

QString ControlServer::socketPath() const
{
    return m_server->fullServerName();
}

void ControlServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { release(socket); });
        const std::optional<uid_t> peer = localPeerUser(socket->socketDescriptor());
        if (!peer || *peer != m_allowedUser) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Each connection kept holds a file handle; a flood of them must not
        // take the program's last ones.
        if (openConnections() >= MaxControlConnections) {
            answer(socket,
                   ControlAnswer::failure(
                       QStringLiteral("Too many requests are waiting; try again later")));
            continue;
        }
        m_connections.push_back(socket);
        socket->setReadBufferSize(MaxControlRequest + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A connection that never ends its request gives its place up.
        QTimer::singleShot(m_requestTimeout, socket, [this, socket] {
            if (socket->property(RequestReadProperty).toBool())
                return;
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            socket->setProperty(RequestReadProperty, true);
            answer(socket,
                   ControlAnswer::failure(QStringLiteral("The request did not end in time")));
        });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

int ControlServer::openConnections()
{
    std::erase_if(m_connections, [](const QPointer<QLocalSocket> &socket) {
        return !socket || socket->state() == QLocalSocket::UnconnectedState;
    });
    return int(m_connections.size());
}

void ControlServer::read(QLocalSocket *socket)
{
    QByteArray request = socket->property(RequestProperty).toByteArray();
    request += socket->read(MaxControlRequest + 1 - request.size());
    const qsizetype end = request.indexOf('\0');
    if (end < 0 && request.size() <= MaxControlRequest) {
        socket->setProperty(RequestProperty, request);
        return;
    }
    // One request to a connection: whatever follows is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->setProperty(RequestProperty, QVariant());
    socket->setProperty(RequestReadProperty, true);
    if (end < 0) {
        answer(socket,
               ControlAnswer::failure(
                   QStringLiteral("The request is longer than %1 bytes").arg(MaxControlRequest)));
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(request.left(end));
    if (utf8.hasError()) {
        answer(socket, ControlAnswer::failure(QStringLiteral("The request is not UTF-8 text")));
        return;
    }
    m_waiting.push_back({ socket, text });
    scheduleRun();
}

void ControlServer::release(QLocalSocket *socket)
{
    // The request that runs may still use its socket; it goes when the
    // request has ended.
    if (socket == m_runningSocket)
        return;
    // Nobody waits any more for the answer of a request not yet run.
    std::erase_if(m_waiting, [socket](const Waiting &waiting) { return waiting.socket == socket; });
    socket->deleteLater();
}

void ControlServer::scheduleRun()
{
    // Run from the event loop, never inside a signal of a socket or timer
    // that the handler's dialogs might delete.
    if (m_runScheduled)
        return;
    m_runScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_runScheduled = false;
            runWaiting();
        },
        Qt::QueuedConnection);
}

void ControlServer::runWaiting()
{
    // A request that comes while one runs waits here for it to end.
    if (m_running)
        return;
    const QPointer<ControlServer> alive(this);
    while (!m_waiting.empty()) {
        if (m_ready && !m_ready()) {
            if (!m_retry.isActive())
                m_retry.start();
            return;
        }
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!next.socket)
            continue;
        m_running = true;
        m_runningSocket = next.socket;
        ControlAnswer reply;
        try {
            reply = m_handler(next.request);
        } catch (const std::exception &e) {
            reply = ControlAnswer::failure(QString::fromUtf8(e.what()));
        }
        if (!alive)
            return;
        m_running = false;
        m_runningSocket = nullptr;
        if (!next.socket)
            continue;
        if (next.socket->state() == QLocalSocket::ConnectedState)
            answer(next.socket, reply);
        else
            release(next.socket);
    }
    m_retry.stop();
}

namespace {

// Closes a file descriptor when it goes.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// On a plain socket rather than a QLocalSocket: a busy program answers and
// closes before it reads the request, and a QLocalSocket whose write then
// fails closes and throws away the answer that had come.
ControlAnswer sendControlRequest(const QString &service, const QString &request)
{
    const QString path = controlSocketPath(service);
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        throw Error(QStringLiteral("No %1 program is running for this user (no socket name: %2)")
                        .arg(service, path));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const Descriptor socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) };
    if (socket.fd < 0)
        throw Error(QStringLiteral("No socket for the request: ") + systemError(errno));
    // A busy program's queue of new connections may be full; the wait for a
    // place in it is bounded.
    timeval limit { ConnectSeconds, 0 };
    ::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int connected;
    do
        connected
            = ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0 && errno == EAGAIN)
        throw Error(QStringLiteral("%1 did not take the connection within %2 seconds; try again "
                                   "later")
                        .arg(service)
                        .arg(ConnectSeconds));
    if (connected != 0)
        throw Error(QStringLiteral("No %1 program is running for this user (%2: %3)")
                        .arg(service, path, systemError(errno)));
    // The program may show a dialog before it reads or answers, so there is
    // no limit on the waits from here on.
    limit = {};
    ::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

    const QByteArray bytes = request.toUtf8() + '\0';
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(socket.fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                 MSG_NOSIGNAL);
        if (n >= 0) {
            sent += n;
        } else if (errno == EPIPE || errno == ECONNRESET) {
            // The program closed the connection: its answer may be there.
            break;
        } else if (errno != EINTR) {
            throw Error(QStringLiteral("The request could not be sent: ") + systemError(errno));
        }
    }

    QByteArray reply;
    char buffer[4096];
    while (!reply.contains('\0')) {
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n > 0)
            reply.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    const qsizetype end = reply.indexOf('\0');
    if (end < 0)
        throw Error(QStringLiteral("%1 closed the connection without an answer").arg(service));
    return decodeControlAnswer(reply.left(end));
}

} // namespace platform
