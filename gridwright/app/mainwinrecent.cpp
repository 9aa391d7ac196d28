// The recent files at the foot of the File menu and files dropped on the
// main window: two more ways to open a puzzle.

#include "cwwin.h"
#include "gridwright/core/recentfiles.h"
#include "gridwright/core/ui/help.h"
#include "mainwin.h"
#include "ui_mainwin.h"

#include "platform/ui/commandboundary.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The first dropped item when it is a local file; the others are ignored.
QString firstDroppedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

} // namespace

void TMain::connectRecentFiles()
{
    for (QAction *item : { ui->N6, ui->N17, ui->N18, ui->N19, ui->N20 }) {
        connect(item, &QAction::triggered, this,
                [this, item] { ReopenFile(item->property("Tag").toInt()); });
        setHelpContext(item, HelpContext::RecentFiles);
    }
    setAcceptDrops(true);
}

void TMain::AddRecentFile(const QString &fileName)
{
    addRecentName(RecentFiles, fileName);
    UpdateRecentMenu();
}

void TMain::RemoveRecentFile(const QString &fileName)
{
    removeRecentName(RecentFiles, fileName);
    UpdateRecentMenu();
}

void TMain::UpdateRecentMenu()
{
    QAction *const items[] = { ui->N6, ui->N17, ui->N18, ui->N19, ui->N20 };
    ui->RecentBar->setVisible(!RecentFiles.isEmpty());
    const QString current = QDir::currentPath();
    for (int k = 0; k < MaxRecentFiles; ++k) {
        QAction *item = items[k];
        const bool shown = k < RecentFiles.size();
        if (shown)
            item->setText(recentMenuCaption(k, RecentFiles.at(k), current));
        item->setVisible(shown);
    }
}

void TMain::ReopenFile(int tag)
{
    if (tag < 0 || tag >= RecentFiles.size())
        return;
    // Taken by name: the list may change while the file opens (a message
    // box runs the event loop), so the position could name another file.
    const QString fileName = RecentFiles.at(tag);
    TCWWin *window = nullptr;
    bool read = false;
    const bool opened
        = platform::runCommand(this, [&] { read = OpenFile(fileName, false, false, window); });
    // A file that failed to open stays listed.
    if (!opened)
        return;
    if (read && InfoOnOpen && window)
        window->ShowInformation();
    RemoveRecentFile(fileName);
}

void TMain::WMDropFiles(const QString &fileName)
{
    platform::runCommand(this, [&] {
        TCWWin *window = nullptr;
        OpenFile(fileName, false, false, window);
    });
}

void TMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent *event)
{
    const QString fileName = firstDroppedFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so that a message about the file
    // does not keep the program the file came from waiting.
    QMetaObject::invokeMethod(
        this, [this, fileName] { WMDropFiles(fileName); }, Qt::QueuedConnection);
}
