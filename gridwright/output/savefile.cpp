/*
 * Writes the bytes through QSaveFile, so the old file stays whole until commit, and turns any
 * failed step into platform::Error.
 */
#include "savefile.h"

#include <platform/error.h>

#include <QDir>
#include <QSaveFile>

void saveFileInPlace(const QString &path, const QByteArray &bytes, const QString &caption)
{
    QSaveFile file(path);
    // A short write also counts as failure, and no commit is attempted after one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()),
                              caption);
    }
}
