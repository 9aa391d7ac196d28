#include "savecommit.h"

#include <QSaveFile>

namespace platform {

bool commitSaveFile(QSaveFile &file)
{
    // A failed flush keeps its error for the message; the unfinished copy is
    // removed when the QSaveFile goes.
    return file.flush() && file.commit();
}

} // namespace platform
