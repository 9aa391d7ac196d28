#pragma once

// Writing the files users keep.

#include "platform/error.h"

#include <QByteArray>
#include <QString>

// Writes bytes to a new file beside fileName and renames it into place, so
// a failure leaves the old file whole. Throws with the file system's message.
void writeFileInPlace(const QString &fileName, const QByteArray &bytes);

// A backup that could not be made, and why.
class EBackupNotMade : public platform::Error
{
public:
    using platform::Error::Error;
};

// Copies the file to the same name with the extension ".BAK", unless that
// backup exists already (it keeps the older version) or there is no file.
// Throws EBackupNotMade with the reason when the copy cannot be made (no
// room for it, something other than a file under the backup's name); the
// file itself is left alone then.
void makeBackup(const QString &fileName);

// The extension as the file name ends: from the last dot of the name without
// its folder, dot included; empty when the name has no dot.
QString fileExtension(const QString &fileName);
