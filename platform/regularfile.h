#pragma once

#include <QFile>

#include <cstdint>
#include <limits>

namespace platform {

// The largest file a reader takes into memory whole (a puzzle, a template,
// the page headers, a list read at once): far beyond any real one.
constexpr qint64 MaxWholeFileBytes = qint64(256) << 20;
// The largest file a reader goes through piece by piece whose format counts
// in 32-bit offsets (word lists, clue databases, text to import).
constexpr qint64 MaxOffsetFileBytes = std::numeric_limits<std::int32_t>::max();

// A file named by a user, opened only when it is a regular file of at most
// maxSize bytes. A FIFO would hold the open until some writer came, and a
// device (a link to /dev/zero, say) never ends; both are refused, and so is
// a folder. Type and size are checked on the opened file itself, so nothing
// can be swapped in between, and the open never waits.
// Takes ReadOnly and ReadWrite (which makes a missing file unless
// ExistingOnly is given); a refusal leaves open() false with the reason in
// errorString().
class RegularFile : public QFile
{
public:
    explicit RegularFile(qint64 maxSize, QObject *parent = nullptr);
    RegularFile(const QString &name, qint64 maxSize, QObject *parent = nullptr);

    using QFile::open;
    bool open(OpenMode mode) override;
    QString fileName() const override;

private:
    // The name opened last: QFile forgets it once it holds the handle.
    QString m_name;
    qint64 m_maxSize;
};

// Whether two names lead to one file as the system sees it, whatever links,
// ".." or other names of its folders they go through. Names of no file are
// compared as absolute paths.
bool sameFile(const QString &first, const QString &second);

} // namespace platform
