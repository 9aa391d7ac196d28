#include "savefile.h"

#include "platform/error.h"
#include "platform/savecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QString backup = info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
    // A copy, not a rename: until the new file is in place the old one must
    // stay where it is. QFile::copy refuses an existing backup, which keeps
    // the older version.
    if (info.isFile() && !QFileInfo::exists(backup))
        QFile::copy(fileName, backup);
}
