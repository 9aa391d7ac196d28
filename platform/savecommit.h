#pragma once

#include <QByteArrayView>

class QFileDevice;
class QSaveFile;

namespace platform {

// Puts a QSaveFile's new contents in place of the old file. Qt's commit()
// renames the new file into place even when writing its buffered tail failed
// (a full disk, a file-size limit), which would leave a truncated file where
// the whole old one was; the tail is therefore written and checked first.
// On failure the old file stays as it was, the new one is discarded and the
// file's errorString() says why.
bool commitSaveFile(QSaveFile &file);

// Writes all of data to file and flushes it. A disk that fills up on the way
// first takes a write in part, which Qt does not count as a failure and
// which sets no reason; the rest is therefore tried again, so that a failure
// is seen and errorString() gives the system's reason ("No space left on
// device"). A QSaveFile written this way should be opened Unbuffered.
bool writeWhole(QFileDevice &file, QByteArrayView data);

} // namespace platform
