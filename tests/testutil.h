#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/resource.h>

// Called before the application is made. The tests draw on the offscreen
// platform and see only the fonts that scripts/setup.sh installs (through
// tests/fonts.conf), so that text measures the same on every machine, as
// do the programs the tests start. A platform or a fontconfig file that
// the caller names is kept.
void setUpTestPlatform();

// A temporary folder that also serves as the settings and data roots
// ($XDG_CONFIG_HOME, $XDG_DATA_HOME) while it lives, so no test touches the
// user's real files.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
};

QByteArray readWholeFile(const QString &path);
bool writeWholeFile(const QString &path, const QByteArray &bytes);

// While it lives, writes fail once a file would grow past the limit, as on a
// full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Names a reader must refuse instead of reading: a FIFO, which holds
// whoever opens it for reading until a writer comes, and a link to
// /dev/zero, which reads without end.
bool makeFifo(const QString &path);
bool makeZeroLink(const QString &path);
// A link to a regular file that says it is empty and reads on and on (a
// process's page map, hundreds of gigabytes of zeros); false where the
// system has none to read.
bool makeEndlessLink(const QString &path);

// While it lives, a reader stuck opening one of the FIFOs is let go now and
// then (by opening the other end, so the reader sees an empty file): a
// reader that waits on a FIFO fails its test instead of hanging it.
class FifoReleaser
{
public:
    explicit FifoReleaser(QStringList fifos);
    ~FifoReleaser();
    FifoReleaser(const FifoReleaser &) = delete;
    FifoReleaser &operator=(const FifoReleaser &) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// While it lives, counts the local sockets whose deferred deletion comes
// (deleteLater), in this thread: a control channel's socket must outlive the
// request that it carries, whatever the event loops of its dialogs do.
class LocalSocketDeletions : public QObject
{
public:
    LocalSocketDeletions();
    ~LocalSocketDeletions() override;

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_count = 0;
};

// While it lives, a TrueType font made for a test is one of the
// application's fonts. Every printable character of Latin-1 advances 600
// units of its 1000-unit em, but "i", which advances iAdvance; an em dash
// and a bullet advance 1000 and 300, as such signs do in many monospaced
// fonts, so that fontconfig, and so Qt, never call it of fixed pitch. Its
// glyphs are empty: only advances are measured.
class MadeFont
{
public:
    MadeFont(const QString &family, int iAdvance);
    ~MadeFont();
    MadeFont(const MadeFont &) = delete;
    MadeFont &operator=(const MadeFont &) = delete;

    bool installed() const { return m_id >= 0; }

private:
    int m_id = -1;
};

// Ends the test program when what it guards has not ended within the limit,
// saying what that was: work that never ends fails the suite instead of
// holding it up.
class Watchdog
{
public:
    Watchdog(std::chrono::seconds limit, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};
