#include "savefile.h"

#include "platform/error.h"
#include "platform/regularfile.h"
#include "platform/savecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

QString fileExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

void writeFileInPlace(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !platform::writeWhole(file, bytes) || !platform::commitSaveFile(file))
        throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

void makeBackup(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    const QString backup = info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
    const QFileInfo existing(backup);
    // An existing backup keeps the older version. Anything else of that
    // name is no backup, and copying onto it would fail or do harm.
    if (existing.isFile())
        return;
    const auto notMade = [&](const QString &reason) {
        return EBackupNotMade(QStringLiteral("Cannot make the backup \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(backup), reason));
    };
    if (existing.exists())
        throw notMade(existing.isDir() ? QStringLiteral("Is a directory")
                                       : QStringLiteral("Not a regular file"));
    // A copy, not a rename: until the new file is in place the old one must
    // stay where it is. Written as a save is, so that a copy that does not
    // fit (a full disk) leaves no part of itself and tells why.
    platform::RegularFile old(fileName, platform::MaxWholeFileBytes);
    std::optional<QByteArray> bytes;
    if (old.open(QIODevice::ReadOnly))
        bytes = old.readWhole();
    if (!bytes)
        throw notMade(old.errorString());
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !platform::writeWhole(copy, *bytes) || !platform::commitSaveFile(copy))
        throw notMade(copy.errorString());
    // As the old file was: a backup of a private puzzle stays private. The
    // copy is whole whether or not this takes.
    QFile::setPermissions(backup, info.permissions());
}
