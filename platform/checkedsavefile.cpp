/*
 * Writes gather in m_pending and, once a piece of 64 KiB has built up, go through writeWhole to
 * the underlying file. That file is a QSaveFile when links are followed, or a QTemporaryFile
 * beside the name when they are replaced. open() makes that file, writeData() buffers into it, and
 * commit() writes the rest and puts the file in place, in that order. fail() records the first
 * error, after which writes and commit return false.
 */
#include "checkedsavefile.h"

#include "savecommit.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace platform {

namespace {

// Small writes (a PDF is made of many) are gathered into pieces this large.
constexpr qsizetype PieceSize = 64 * 1024;

// encodeName gives the bytes the file system uses, so the rename acts on the same names Qt opened.
std::filesystem::path nativePath(const QString &fileName)
{
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

} // namespace

CheckedSaveFile::CheckedSaveFile(const QString &fileName, Links links,
                                 QFileDevice::Permissions permissions)
    : m_fileName(fileName), m_links(links), m_permissions(permissions)
{
}

CheckedSaveFile::~CheckedSaveFile() = default;

bool CheckedSaveFile::open(OpenMode mode)
{
    // Reading, appending and reopening an open device are refused; only a fresh write from the
    // start is taken.
    if (isOpen() || !(mode & WriteOnly) || (mode & ReadOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("The file can only be written from its start."));
        return false;
    }
    // Clears what an earlier, failed use left, so the device can be opened again.
    m_error = QFileDevice::NoError;
    m_pending.clear();
    if (m_links == Links::Follow) {
        auto file = std::make_unique<QSaveFile>(m_fileName);
        // Unbuffered, so each piece goes to the file at once and the file's own result for it is
        // seen.
        if (!file->open(WriteOnly | Unbuffered))
            return fail(file->error(), file->errorString());
        m_file = std::move(file);
    } else {
        // Made anew beside the name, never through it, and closed to others
        // until it has its permissions.
        const QFileInfo info(m_fileName);
        // QTemporaryFile fills in the XXXXXX; the same folder keeps the later rename within one
        // file system.
        auto file = std::make_unique<QTemporaryFile>(info.absolutePath() + QLatin1Char('/')
                                                     + info.fileName() + QLatin1String(".XXXXXX"));
        if (!file->open())
            return fail(file->error(), file->errorString());
        // The permissions are set before any byte is written.
        if (!file->setPermissions(m_permissions))
            return fail(QFileDevice::PermissionsError, file->errorString());
        m_file = std::move(file);
    }
    // Only reached when the underlying file is ready; every failure above leaves this device
    // closed.
    return QIODevice::open(WriteOnly);
}

qint64 CheckedSaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 CheckedSaveFile::writeData(const char *data, qint64 size)
{
    if (m_error != QFileDevice::NoError || !m_file)
        return -1;
    m_pending.append(data, size);
    // For example, 1000-byte writes gather until the 66th makes 66000 bytes, at least 65536, and
    // all of them are written.
    if (m_pending.size() >= PieceSize && !writePending())
        return -1;
    // The whole size is reported even when the bytes are only buffered; a later failure shows in
    // commit().
    return size;
}

bool CheckedSaveFile::writePending()
{
    if (m_error != QFileDevice::NoError)
        return false;
    if (!writeWhole(*m_file, m_pending))
        return fail(m_file->error(), m_file->errorString());
    m_pending.clear();
    return true;
}

bool CheckedSaveFile::commit()
{
    if (!isOpen() || !m_file)
        return false;
    // Closed first so that nothing more is written, then the remainder goes out.
    QIODevice::close();
    const bool written = writePending();
    // Moved out so the underlying file is destroyed on every return; uncommitted, it is then
    // thrown away.
    const std::unique_ptr<QFileDevice> file = std::move(m_file);
    if (!written)
        return false;
    if (m_links == Links::Follow) {
        auto &saveFile = static_cast<QSaveFile &>(*file);
        return commitSaveFile(saveFile) || fail(saveFile.error(), saveFile.errorString());
    }
    auto &temporary = static_cast<QTemporaryFile &>(*file);
    // EINVAL means the file cannot be synced at all, which is not counted as a failure.
    if (::fsync(temporary.handle()) != 0 && errno != EINVAL)
        return fail(QFileDevice::WriteError, qt_error_string(errno));
    // rename() replaces whatever has the name, a link included, and never
    // follows it.
    std::error_code error;
    std::filesystem::rename(nativePath(temporary.fileName()), nativePath(m_fileName), error);
    if (error)
        return fail(QFileDevice::RenameError, QString::fromLocal8Bit(error.message()));
    // The temporary object must not remove the file, which now has the final name.
    temporary.setAutoRemove(false);
    return true;
}

bool CheckedSaveFile::fail(QFileDevice::FileError error, const QString &reason)
{
    // NoError from the underlying file still counts as WriteError, so error() is never NoError
    // after a failure.
    m_error = error == QFileDevice::NoError ? QFileDevice::WriteError : error;
    setErrorString(reason);
    return false;
}

} // namespace platform
