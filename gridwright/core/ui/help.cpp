#include "help.h"

#include "platform/datadirs.h"
#include "platform/ui/messagebox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void showHelpContext(QWidget *parent, int context)
{
    const QString page
        = context == 0 ? QStringLiteral("index.html") : QStringLiteral("topic%1.html").arg(context);
    const QString path
        = platform::sharedDataDir(QStringLiteral("gridwright")) + QStringLiteral("/help/") + page;
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::errorMessage(parent, QStringLiteral("Cannot show the help page %1.").arg(path));
}
