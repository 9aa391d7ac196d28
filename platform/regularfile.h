#pragma once

#include <QFile>

#include <cstdint>
#include <limits>
#include <optional>

#include <sys/types.h>

namespace platform {

// A file as the system knows it, whatever names lead to it.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity &) const = default;
};

// The file the name leads to now, through any links; none when there is no
// such file.
std::optional<FileIdentity> fileIdentity(const QString &name);

// The largest file a reader takes into memory whole (a puzzle, a template,
// the page headers, a list read at once): far beyond any real one.
constexpr qint64 MaxWholeFileBytes = qint64(256) << 20;
// The largest file a reader goes through piece by piece whose format counts
// in 32-bit offsets (word lists, clue databases, text to import).
constexpr qint64 MaxOffsetFileBytes = std::numeric_limits<std::int32_t>::max();

// Why a file of more than maxSize bytes is refused: "File too large (more
// than N bytes)". Writers that keep within a reader's bound say the same.
QString fileTooLargeMessage(qint64 maxSize);

// A file named by a user, opened only when it is a regular file of at most
// maxSize bytes. A FIFO would hold the open until some writer came, and a
// device (a link to /dev/zero, say) never ends; both are refused, and so is
// a folder. Type and size are checked on the opened file itself, so nothing
// can be swapped in between, and the open never waits.
// Takes ReadOnly and ReadWrite (which makes a missing file unless
// ExistingOnly is given); a refusal leaves open() false with the reason in
// errorString().
//
// The size a file reports is not always what it holds: files under /proc
// say 0 and some read without end. So no read goes past maxSize bytes from
// the start either: a read there fails, with the same reason the open
// gives a file that says it is larger, and tooLarge() becomes true.
class RegularFile : public QFile
{
public:
    explicit RegularFile(qint64 maxSize, QObject *parent = nullptr);
    RegularFile(const QString &name, qint64 maxSize, QObject *parent = nullptr);

    using QFile::open;
    bool open(OpenMode mode) override;
    QString fileName() const override;

    // Everything from the start of the file, or nothing when it cannot be
    // read or holds more than maxSize bytes; errorString() says which.
    std::optional<QByteArray> readWhole();
    // Whether a read met more than maxSize bytes. QFileDevice::error() does
    // not tell, so readers that go piece by piece ask this too.
    bool tooLarge() const { return m_tooLarge; }
    // Whether a read failed, or met more than maxSize bytes.
    bool readFailed() const { return error() != NoError || m_tooLarge; }
    // The file open here, whatever its name leads to by now.
    std::optional<FileIdentity> identity() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    // The name opened last: QFile forgets it once it holds the handle.
    QString m_name;
    qint64 m_maxSize;
    bool m_tooLarge = false;
};

// Whether two names lead to one file as the system sees it, whatever links,
// ".." or other names of its folders they go through. Names of no file are
// compared as absolute paths.
bool sameFile(const QString &first, const QString &second);

} // namespace platform
