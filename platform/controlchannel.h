#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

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
// The most connections kept at once, sending or waiting for their answer;
// one more is answered at once that the program is busy.
constexpr int MaxControlConnections = 8;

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
// show a dialog) waits for it, and so do requests while the program says it
// is not ready (a dialog is open, say): requests arrive through the event
// loop of any dialog, and running one there could take the dialog's window
// away under it. Requests run from the event loop, never inside a signal of
// their socket, since a handler's dialog runs events that may end the
// connection. A client that goes away while its request runs does not stop
// it; its answer is dropped. A waiting request whose client has gone (or
// has shut its side for sending) is dropped unrun. Connections from another
// user are closed unread, as are requests longer than MaxControlRequest
// (with an answer). At most MaxControlConnections are kept; the rest are
// answered at once, and a connection that has not sent its whole request
// in time is closed.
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
    // Requests wait while ready() is false; it is asked again every little
    // while, since nothing tells when the last of the program's dialogs and
    // menus has gone.
    void setReadyCheck(std::function<bool()> ready) { m_ready = std::move(ready); }
    // How long a connection may take to send its request, in milliseconds.
    void setRequestTimeout(int milliseconds) { m_requestTimeout = milliseconds; }
    // Requests read and waiting for the one that runs.
    int waitingRequests() const { return int(m_waiting.size()); }
    // Connections kept: sending their request or waiting for its answer.
    int openConnections();

private:
    struct Waiting
    {
        QPointer<QLocalSocket> socket;
        QString request;
    };

    void accept();
    void read(QLocalSocket *socket);
    void release(QLocalSocket *socket);
    void scheduleRun();
    void runWaiting();

    Handler m_handler;
    std::function<bool()> m_ready;
    std::unique_ptr<QLocalServer> m_server;
    uid_t m_allowedUser;
    std::deque<QPointer<QLocalSocket>> m_connections;
    std::deque<Waiting> m_waiting;
    bool m_running = false;
    // The socket of the request that runs: it is kept, also once its client
    // has gone, until the request has ended.
    QLocalSocket *m_runningSocket = nullptr;
    bool m_runScheduled = false;
    int m_requestTimeout = 10000;
    QTimer m_retry;
};

// Sends one request to program service's channel and waits for the answer,
// also one that came before the program closed the connection (a busy
// program answers at once, unread). Throws platform::Error when no program
// serves the channel or the connection breaks before an answer.
ControlAnswer sendControlRequest(const QString &service, const QString &request);

} // namespace platform
