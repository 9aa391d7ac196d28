/*
 * Keeps recent-file lists, newest first and compared without case, and shortens file names for
 * numbered menu entries.
 */
#include "recentfiles.h"

#include "mainsettings.h"

#include <QFileInfo>

void addRecentName(QStringList &list, const QString &fileName)
{
    // Removing the name first moves a reopened file to the front instead of listing it twice.
    removeRecentName(list, fileName);
    list.prepend(fileName);
    while (list.size() > MaxRecentFiles)
        list.removeLast();
}

bool removeRecentName(QStringList &list, const QString &fileName)
{
    return list.removeIf([&](const QString &name) {
        return name.compare(fileName, Qt::CaseInsensitive) == 0;
    }) > 0;
}

QString ShortMenuName(const QString &fileName, const QString &currentDir)
{
    const QFileInfo file(fileName);
    const QString baseName = file.completeBaseName();
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // For "/a/b/x.puz", dirPart is "/a/b/" and dir becomes "/a/b"; a name with no '/' gives an
    // empty dirPart.
    const QString dirPart = fileName.left(slash + 1); // with its trailing '/'
    QString dir = dirPart;
    if (dir.size() > 1)
        dir.chop(1);
    if (dir.compare(currentDir, Qt::CaseInsensitive) == 0)
        return baseName;
    if (dirPart.size() <= 15)
        return dirPart + baseName;
    // The folder is cut after its last '/' within the first 15 characters,
    // unless that leaves two characters or fewer.
    QString head = dirPart.left(15);
    // For "/home/user/docs/puzzles/x.puz", head "/home/user/docs" is cut to "/home/user/", giving
    // "/home/user/.../x".
    for (qsizetype i = 14; i >= 2; --i) {
        if (head.at(i) == QLatin1Char('/')) {
            head.truncate(i + 1);
            break;
        }
    }
    // Dropping a trailing high surrogate keeps the cut from splitting a character in two.
    if (head.back().isHighSurrogate())
        head.chop(1);
    return head + QStringLiteral(".../") + baseName;
}

QString recentMenuCaption(int index, const QString &fileName, const QString &currentDir)
{
    QString name = ShortMenuName(fileName, currentDir);
    // Doubling '&' keeps the menu from taking it as a shortcut; only the leading "&1" marks the
    // digit.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + name;
}
