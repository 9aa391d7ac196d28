#include "savecommit.h"

#include <QSaveFile>

namespace platform {

namespace {

// A flush the disk takes in part is tried again for the rest, for as long as
// each try writes something.
bool flushWhole(QFileDevice &file)
{
    for (;;) {
        const qint64 pending = file.bytesToWrite();
        if (file.flush())
            return true;
        if (file.bytesToWrite() >= pending)
            return false;
    }
}

} // namespace

bool commitSaveFile(QSaveFile &file)
{
    // A failed flush keeps its error for the message, the system's reason
    // once the rest is tried again; the unfinished copy is removed when the
    // QSaveFile goes.
    return flushWhole(file) && file.commit();
}

bool writeWhole(QFileDevice &file, QByteArrayView data)
{
    // Nothing left in Qt's buffer, so that the write below does not flush it
    // on its own, where a short write would end as a failure without reason.
    if (!flushWhole(file))
        return false;
    while (!data.isEmpty()) {
        const qint64 written = file.write(data.data(), data.size());
        if (written <= 0)
            return false;
        data = data.sliced(written);
    }
    return flushWhole(file);
}

} // namespace platform
