#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void setUpTestPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", WP_TEST_FONTS_CONF);
}

TempHome::TempHome() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
}

TempHome::~TempHome()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QByteArray readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

FileSizeLimit::FileSizeLimit(rlim_t limit)
{
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lowered = m_old;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool makeFifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeZeroLink(const QString &path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

bool makeEndlessLink(const QString &path)
{
    // "self" is whoever reads it, so the link stays good for any reader.
    const QString pageMap = QStringLiteral("/proc/self/pagemap");
    QFile probe(pageMap);
    if (QFileInfo(pageMap).size() != 0 || !probe.open(QIODevice::ReadOnly)
        || probe.read(1 << 20).size() != 1 << 20)
        return false;
    return QFile::link(pageMap, path);
}

struct FifoReleaser::State
{
    QStringList fifos;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::thread releaser;
};

FifoReleaser::FifoReleaser(QStringList fifos) : m_state(std::make_unique<State>())
{
    m_state->fifos = std::move(fifos);
    m_state->releaser = std::thread([state = m_state.get()] {
        std::unique_lock<std::mutex> locked(state->lock);
        // A safety net only: a reader that refuses the FIFO never waits.
        while (!state->wake.wait_for(locked, std::chrono::seconds(5),
                                     [state] { return state->done; })) {
            for (const QString &fifo : std::as_const(state->fifos)) {
                // Fails at once unless a reader has the FIFO open.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
}

FifoReleaser::~FifoReleaser()
{
    {
        std::lock_guard<std::mutex> locked(m_state->lock);
        m_state->done = true;
    }
    m_state->wake.notify_all();
    m_state->releaser.join();
}

LocalSocketDeletions::LocalSocketDeletions()
{
    QCoreApplication::instance()->installEventFilter(this);
}

LocalSocketDeletions::~LocalSocketDeletions()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool LocalSocketDeletions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DeferredDelete && qobject_cast<QLocalSocket *>(watched))
        ++m_count;
    return false;
}
