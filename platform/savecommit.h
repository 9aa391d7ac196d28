#pragma once

class QSaveFile;

namespace platform {

// Puts a QSaveFile's new contents in place of the old file. Qt's commit()
// renames the new file into place even when writing its buffered tail failed
// (a full disk, a file-size limit), which would leave a truncated file where
// the whole old one was; the tail is therefore written and checked first.
// On failure the old file stays as it was, the new one is discarded and the
// file's errorString() says why.
bool commitSaveFile(QSaveFile &file);

} // namespace platform
