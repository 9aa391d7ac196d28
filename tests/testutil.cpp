/*
 * Shared helpers for the tests. They choose a display-less platform and test fonts, give a
 * temporary XDG home, and read and write whole files. They also lower the file-size limit and make
 * FIFOs and endless-file links. A background thread releases readers stuck on FIFOs, a filter
 * counts deferred deletions of local sockets, and a minimal TrueType font can be built in memory
 * and registered with Qt. Most helpers are scoped objects that change process-wide state in their
 * constructor and put it back in their destructor. The tests must not let two of the same kind
 * overlap in ways that would restore values out of order.
 */
#include "testutil.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocalSocket>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Must run before the application object is built, since that is when Qt reads these variables. A
// value already in the environment is kept.
void setUpTestPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", WP_TEST_FONTS_CONF);
}

// The old values are saved before being overwritten so the destructor can put them back.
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

// An unreadable file and an empty one both give an empty array.
QByteArray readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// True only when the file opened and every byte was written. Any old content is truncated first.
bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

FileSizeLimit::FileSizeLimit(rlim_t limit)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lowered = m_old;
    lowered.rlim_cur = limit;
    // Only the soft limit is lowered, and the hard limit is left as it was.
    setrlimit(RLIMIT_FSIZE, &lowered);
}

// Restored in the reverse order of the constructor: the limit first, then the signal handler.
FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool makeFifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A link to /dev/zero gives a file whose reads never end.
bool makeZeroLink(const QString &path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

bool makeEndlessLink(const QString &path)
{
    // "self" is whoever reads it, so the link stays good for any reader.
    const QString pageMap = QStringLiteral("/proc/self/pagemap");
    QFile probe(pageMap);
    // The link is made only if the file reports size 0 and still yields a full megabyte, so a
    // false result lets a test skip on systems where that does not hold.
    if (QFileInfo(pageMap).size() != 0 || !probe.open(QIODevice::ReadOnly)
        || probe.read(1 << 20).size() != 1 << 20)
        return false;
    return QFile::link(pageMap, path);
}

// Owned through a unique_ptr so the thread can keep a stable pointer to it. The destructor joins
// the thread before this state is freed.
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
    // wait_for returns false on each 5-second timeout while done is unset, so the FIFOs are opened
    // again every 5 seconds until the destructor runs.
    m_state->releaser = std::thread([state = m_state.get()] {
        std::unique_lock<std::mutex> locked(state->lock);
        // A safety net only: a reader that refuses the FIFO never waits.
        while (!state->wake.wait_for(locked, std::chrono::seconds(5),
                                     [state] { return state->done; })) {
            // Opening a FIFO for writing lets a reader blocked in opening it go on. Closing it
            // straight away then gives that reader end of file.
            for (const QString &fifo : std::as_const(state->fifos)) {
                // Fails at once unless a reader has the FIFO open.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
}

// done is set under the lock so the thread cannot miss the wake-up between checking the flag and
// waiting.
FifoReleaser::~FifoReleaser()
{
    {
        std::lock_guard<std::mutex> locked(m_state->lock);
        m_state->done = true;
    }
    m_state->wake.notify_all();
    m_state->releaser.join();
}

// A filter on the application sees events sent to every object, so each socket's DeferredDelete
// passes through it.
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
    // Returning false lets the deletion go ahead; the filter only counts.
    return false;
}

namespace {

// A table of a font file, big-endian, padded to four bytes.
struct FontTable
{
    QByteArray tag;
    QByteArray bytes;
};

// QDataStream writes big-endian by default. The fold expression writes each value in turn at its
// own width, for example 8 bytes for a qint64.
template<class... Values> QByteArray bigEndian(Values... values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    (out << ... << values);
    return bytes;
}

// Adds the data as big-endian 32-bit words. A short last word is padded with zeros, so 6 bytes
// count as two words.
quint32 tableChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 4)
        sum += qFromBigEndian<quint32>(bytes.mid(i, 4).leftJustified(4, '\0').constData());
    return sum;
}

QByteArray fontFile(const QString &family, int iAdvance)
{
    // Glyph 0 is the missing sign, then the characters in code order.
    QList<std::pair<char32_t, quint16>> characters; // character, advance
    // 0x20 to 0x7e gives 95 characters and 0xa0 to 0xff gives 96. With the two added below that
    // makes 193 characters and 194 glyphs.
    for (char32_t c = 0x20; c <= 0xff; ++c)
        if (c < 0x7f || c >= 0xa0)
            characters.append({ c, c == U'i' ? quint16(iAdvance) : quint16(600) });
    characters.append({ U'\u2014', 1000 });
    characters.append({ U'\u2022', 300 });
    const quint16 glyphs = quint16(characters.size() + 1);

    // Glyph 0 takes the first metric, so character i maps to glyph i + 1, matching the cmap
    // groups.
    QByteArray hmtx = bigEndian(quint16(600), qint16(0));
    QByteArray cmapGroups;
    quint32 groups = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        hmtx += bigEndian(characters[i].second, qint16(0));
        const quint32 c = characters[i].first;
        cmapGroups += bigEndian(c, c, quint32(i + 1));
        ++groups;
    }
    // The subtable length counts 16 header bytes plus 12 per group: 16 + 12 × 193 = 2332.
    const QByteArray cmap
        = bigEndian(quint16(0), quint16(1), quint16(3), quint16(10), quint32(12), quint16(12),
                    quint16(0), quint32(16 + 12 * groups), quint32(0), groups)
        + cmapGroups;

    // Each record below gives its string's UTF-16 length and its offset within nameStrings. Name 6
    // drops spaces, so "My Font" becomes "MyFont".
    QList<std::pair<quint16, QString>> names = { { 1, family },
                                                 { 2, QStringLiteral("Regular") },
                                                 { 4, family },
                                                 { 6, QString(family).remove(QLatin1Char(' ')) } };
    QByteArray nameRecords;
    QByteArray nameStrings;
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            utf16 += bigEndian(quint16(c.unicode()));
        nameRecords += bigEndian(quint16(3), quint16(1), quint16(0x409), id, quint16(utf16.size()),
                                 quint16(nameStrings.size()));
        nameStrings += utf16;
    }
    // The strings start after a 6-byte header and 12 bytes per record: 6 + 12 × 4 = 54.
    const QByteArray name
        = bigEndian(quint16(0), quint16(names.size()), quint16(6 + 12 * names.size())) + nameRecords
        + nameStrings;

    // The glyph data is empty and every loca entry is zero, so no glyph has an outline. Only the
    // advances in hmtx give the text its widths.
    const QList<FontTable> tables = {
        { "cmap", cmap },
        { "glyf", QByteArray() },
        { "head",
          bigEndian(quint32(0x00010000), quint32(0x00010000), quint32(0), quint32(0x5F0F3CF5),
                    quint16(3), quint16(1000), qint64(0), qint64(0), qint16(0), qint16(-200),
                    qint16(1000), qint16(800), quint16(0), quint16(8), qint16(2), qint16(0),
                    qint16(0)) },
        { "hhea",
          bigEndian(quint32(0x00010000), qint16(800), qint16(-200), qint16(0), quint16(1000),
                    qint16(0), qint16(0), qint16(1000), qint16(1), qint16(0), qint16(0), qint64(0),
                    qint16(0), glyphs) },
        { "hmtx", hmtx },
        { "loca", QByteArray(2 * (glyphs + 1), '\0') },
        { "maxp",
          bigEndian(quint32(0x00010000), glyphs, quint16(0), quint16(0), quint16(0), quint16(0),
                    quint16(2), quint16(0), quint16(0), quint16(0), quint16(0), quint16(0),
                    quint16(0), quint16(0), quint16(0)) },
        { "name", name },
        { "post",
          bigEndian(quint32(0x00030000), qint32(0), qint16(-100), qint16(50), quint32(0),
                    quint32(0), quint32(0), quint32(0), quint32(0)) },
    };
    const quint16 count = quint16(tables.size()); // 9: a search range of 8 tables
    QByteArray font = bigEndian(quint32(0x00010000), count, quint16(8 * 16), quint16(3),
                                quint16(count * 16 - 8 * 16));
    // Table data starts after the 12-byte header and one 16-byte entry per table: 12 + 16 × 9 =
    // 156.
    quint32 offset = quint32(12 + 16 * count);
    QByteArray data;
    for (const FontTable &table : tables) {
        font += table.tag
            + bigEndian(tableChecksum(table.bytes), offset + quint32(data.size()),
                        quint32(table.bytes.size()));
        data += table.bytes;
        // Each table is padded to four bytes, so a table that leaves 10 bytes of data gets (4 − 2)
        // % 4 = 2 zero bytes, and the next offset stays aligned.
        data += QByteArray((4 - data.size() % 4) % 4, '\0');
    }
    return font + data;
}

} // namespace

// m_id is negative when Qt rejects the data. The destructor then removes nothing.
MadeFont::MadeFont(const QString &family, int iAdvance)
    : m_id(QFontDatabase::addApplicationFontFromData(fontFile(family, iAdvance)))
{
}

MadeFont::~MadeFont()
{
    if (m_id >= 0)
        QFontDatabase::removeApplicationFont(m_id);
}

Watchdog::Watchdog(std::chrono::seconds limit, std::string what)
    : m_thread([this, limit, what = std::move(what)] {
          std::unique_lock lock(m_mutex);
          // The thread ends quietly once the destructor sets m_done. Reaching the limit first ends
          // the whole process.
          if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
              std::fprintf(stderr, "%s: not ended after %d s\n", what.c_str(), int(limit.count()));
              // _Exit skips destructors and handlers, so a hung test cannot block the shutdown as
              // well.
              std::_Exit(1);
          }
      })
{
}

// Setting m_done under the lock before notifying means the thread sees it whether it is waiting
// yet or not. The join makes sure the thread is gone before the members it uses are destroyed.
Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
    m_thread.join();
}
