#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The control channel through which another program of the same user drives
// a running program: a local socket in the user's runtime folder, named after
// the program and "control". A client sends one request, UTF-8 text ended by
// a NUL byte, and reads one answer ended the same way: "OK", or "ERROR: "
// and what went wrong.

// The longest request taken, in bytes.
constexpr qsizetype MaxControlRequest = 64 * 1024;

// The socket of program service's channel; empty when the user has no
// runtime folder.
QString controlSocketPath(const QString &service);

struct ControlAnswer
{
    bool ok = true;
    QString error;

    static ControlAnswer failure(const QString &error) { return { false, error }; }
};

QByteArray encodeControlAnswer(const ControlAnswer &answer);
ControlAnswer decodeControlAnswer(const QByteArray &bytes);

// The user at the other end of a connected local socket, when it can be told.
std::optional<uid_t> localPeerUser(qintptr socketDescriptor);

// Takes requests and runs them one at a time through the handler, on the
// thread it lives in; a request that comes while another runs (a handler may
// show a dialog) waits for it. Connections from another user are closed
// unread, as are requests longer than MaxControlRequest (with an answer).
class ControlServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ControlAnswer(const QString &request)>;

    explicit ControlServer(Handler handler, QObject *parent = nullptr);
    ~ControlServer() override;

    // Listens at controlSocketPath(service), reachable by this user only.
    // False when the socket cannot be made, or when another program serves
    // it already (a socket left by one that ended is replaced).
    bool listen(const QString &service);
    QString socketPath() const;

    // Whose connections are taken: this process's user unless told.
    void setAllowedUser(uid_t user) { m_allowedUser = user; }
    // Requests read and waiting for the one that runs.
    int waitingRequests() const { return int(m_waiting.size()); }

private:
    struct Waiting
    {
        QPointer<QLocalSocket> socket;
        QString request;
    };

    void accept();
    void read(QLocalSocket *socket);
    void runWaiting();

    Handler m_handler;
    std::unique_ptr<QLocalServer> m_server;
    uid_t m_allowedUser;
    std::deque<Waiting> m_waiting;
    bool m_running = false;
};

// Sends one request to program service's channel and waits for the answer.
// Throws platform::Error when no program serves the channel or the
// connection breaks before an answer.
ControlAnswer sendControlRequest(const QString &service, const QString &request);

} // namespace platform
