/*
 * Finds the data the program ships (beside its executable, or where an environment variable
 * points) and the user's writable data folder, and creates the user folder on demand.
 * ensureUserCopy uses both lookups to seed the user folder with a shipped file the first time it
 * is asked for.
 */
#include "datadirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString sharedDataDir(const QString &app)
{
    // Lets tests and unusual installs point elsewhere, e.g. GRIDWRIGHT_SHARE_DIR.
    const QString env
        = qEnvironmentVariable(qPrintable(app.toUpper() + QLatin1String("_SHARE_DIR")));
    // An empty variable counts as unset.
    if (!env.isEmpty())
        return env;
    // For example, an executable in /opt/x/bin and app "gw" give /opt/x/share/gw once cleanPath
    // folds "bin/..".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String("/../share/")
                           + app);
}

QString userDataDir(const QString &app)
{
    QString root = qEnvironmentVariable("XDG_DATA_HOME");
    if (root.isEmpty())
        root = QDir::homePath() + QLatin1String("/.local/share");
    const QString dir = root + QLatin1Char('/') + app;
    if (!QDir().mkpath(dir))
        return QString();
    return dir;
}

QString ensureUserCopy(const QString &app, const QString &relativePath)
{
    const QString userDir = userDataDir(app);
    if (userDir.isEmpty())
        return QString();
    const QString target = userDir + QLatin1Char('/') + relativePath;
    // An existing user copy is kept as it stands, so the user's edits are never overwritten.
    if (QFileInfo::exists(target))
        return target;
    const QString source = sharedDataDir(app) + QLatin1Char('/') + relativePath;
    if (!QFileInfo(source).isFile())
        return QString();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copy under a temporary name, then rename, so a half-copied file is
    // never taken for the real one.
    const QString temp = target + QLatin1String(".part");
    // QFile::copy does not overwrite, so a leftover .part would make it fail.
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        return QString();
    QFile::setPermissions(
        temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        // Another process may have put the target there meanwhile, and that copy is then used.
        return QFileInfo::exists(target) ? target : QString();
    }
    return target;
}

QStringList filesWithExtension(const QString &dir, const QString &ext)
{
    QStringList result;
    // With the dot, "txt" matches "a.TXT" but not "atxt".
    const QString suffix = QLatin1Char('.') + ext;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (info.fileName().endsWith(suffix, Qt::CaseInsensitive))
            result << info.absoluteFilePath();
    }
    return result;
}

} // namespace platform
