/*
 * Opens only regular files no larger than a set bound and keeps reads within that bound. open
 * makes the system call itself, checks type and size on the handle it got, and only then hands
 * that handle to QFile. readData fails from the first read that crosses the bound on, with a
 * file-too-large message. Free functions tell whether names refer to the same file by device and
 * inode.
 */
#include "regularfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

RegularFile::RegularFile(qint64 maxSize, QObject *parent) : QFile(parent), m_maxSize(maxSize) { }

RegularFile::RegularFile(const QString &name, qint64 maxSize, QObject *parent)
    : QFile(name, parent), m_maxSize(maxSize)
{
}

QString RegularFile::fileName() const
{
    const QString name = QFile::fileName();
    // Falls back to the name kept by open when QFile's own name is empty.
    return name.isEmpty() ? m_name : name;
}

bool RegularFile::open(OpenMode mode)
{
    // An already open file goes straight to QFile, without the checks below.
    if (isOpen())
        return QFile::open(mode);
    Q_ASSERT_X(!(mode & (Append | Truncate | NewOnly)), "RegularFile::open",
               "only for reading, or reading and writing in place");
    const bool write = mode & WriteOnly;
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (write ? O_RDWR : O_RDONLY);
    // A file is created only when writing without ExistingOnly.
    if (write && !(mode & ExistingOnly))
        flags |= O_CREAT;
    // Kept so fileName can still give the name once QFile holds only a handle.
    m_name = fileName();
    const QByteArray path = QFile::encodeName(m_name);
    int fd = -1;
    // Retried while a signal interrupts the call.
    do
        fd = ::open(path.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setErrorString(systemMessage(errno));
        return false;
    }
    struct stat info
    {
    };
    QString refusal;
    // Type and size are checked on the handle opened, so they belong to the file actually read.
    if (fstat(fd, &info) != 0)
        refusal = systemMessage(errno);
    else if (S_ISDIR(info.st_mode))
        refusal = systemMessage(EISDIR);
    else if (!S_ISREG(info.st_mode))
        refusal = QStringLiteral("Not a regular file");
    else if (info.st_size > m_maxSize)
        refusal = fileTooLargeMessage(m_maxSize);
    // A regular file reads the same either way; blocking reads are what
    // QFile expects.
    if (refusal.isEmpty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = systemMessage(errno);
    if (!refusal.isEmpty()) {
        ::close(fd);
        setErrorString(refusal);
        return false;
    }
    // ExistingOnly is dropped because the handle is already open.
    if (!QFile::open(fd, mode & ~ExistingOnly, AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // A fresh open clears an earlier crossing of the bound.
    m_tooLarge = false;
    return true;
}

QString fileTooLargeMessage(qint64 maxSize)
{
    return QStringLiteral("%1 (more than %L2 bytes)").arg(systemMessage(EFBIG)).arg(maxSize);
}

qint64 RegularFile::readData(char *data, qint64 maxSize)
{
    if (m_tooLarge)
        return -1;
    // The handle's own offset, once writes still held back have moved it:
    // QIODevice may have read ahead of pos().
    if (isWritable() && !flush())
        return -1;
    const off_t at = ::lseek(handle(), 0, SEEK_CUR);
    if (at < 0) {
        setErrorString(systemMessage(errno));
        return -1;
    }
    // A read that would cross the bound is made whole all the same (some
    // files take only reads of the sizes they expect); what it finds past
    // the bound is not handed on.
    const qint64 read = QFileDevice::readData(data, maxSize);
    // With a bound of 1000 and the offset at 900, a 200-byte read exceeds the 100 left and fails.
    if (read <= m_maxSize - qint64(at))
        return read;
    // Latched, so every later read fails too until the file is opened again.
    m_tooLarge = true;
    setErrorString(fileTooLargeMessage(m_maxSize));
    return -1;
}

std::optional<QByteArray> RegularFile::readWhole()
{
    if (!seek(0))
        return std::nullopt;
    QByteArray bytes = readAll();
    if (readFailed())
        return std::nullopt;
    return bytes;
}

std::optional<FileIdentity> RegularFile::identity() const
{
    struct stat info
    {
    };
    if (!isOpen() || fstat(handle(), &info) != 0)
        return std::nullopt;
    return FileIdentity { info.st_dev, info.st_ino };
}

std::optional<FileIdentity> fileIdentity(const QString &name)
{
    struct stat info
    {
    };
    if (name.isEmpty() || ::stat(QFile::encodeName(name).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity { info.st_dev, info.st_ino };
}

bool sameFile(const QString &first, const QString &second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    if (::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // When either name cannot be stat'ed, the cleaned absolute paths are compared instead.
    return QDir::cleanPath(QFileInfo(first).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(second).absoluteFilePath());
}

} // namespace platform
