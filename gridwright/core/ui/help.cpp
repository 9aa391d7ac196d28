#include "help.h"

#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

const char HelpContextProperty[] = "helpContext";

// F1 on a highlighted menu item opens the item's page beside the window
// the menu belongs to, as F1 does in a dialog.
class MenuHelpKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        const QAction *item = menu ? menu->activeAction() : nullptr;
        const std::optional<HelpContext> context = item ? helpContextOf(item) : std::nullopt;
        if (!context)
            return false;
        QWidget *owner = menu;
        while (qobject_cast<QMenu *>(owner) && owner->parentWidget())
            owner = owner->parentWidget();
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        showHelpContext(owner, *context);
        return true;
    }
};

} // namespace

QString helpDir()
{
    return HelpWindow::manualDir(QStringLiteral("gridwright"));
}

QString helpPage(HelpContext context)
{
    switch (context) {
    case HelpContext::Contents:
        break;
    case HelpContext::Keyboard:
        return QStringLiteral("keyboard.html");
    case HelpContext::Mouse:
        return QStringLiteral("mouse.html");
    case HelpContext::NewPuzzle:
        return QStringLiteral("newpuzzle.html");
    case HelpContext::RecentFiles:
        return QStringLiteral("recentfiles.html");
    case HelpContext::DatabaseManager:
    case HelpContext::MergeDatabase:
    case HelpContext::OpenDatabase:
        return QStringLiteral("cluedatabase.html");
    case HelpContext::Pictures:
        return QStringLiteral("pictures.html");
    case HelpContext::Lookups:
        return QStringLiteral("lookups.html");
    case HelpContext::ClueEditor:
        return QStringLiteral("clueeditor.html");
    case HelpContext::LinkClues:
        return QStringLiteral("linkclues.html");
    case HelpContext::SaveTemplate:
        return QStringLiteral("templates.html");
    case HelpContext::Information:
    case HelpContext::Statistics:
    case HelpContext::GridProperties:
        return QStringLiteral("puzzleproperties.html");
    case HelpContext::ClueSquareEditor:
        return QStringLiteral("cluesquares.html");
    case HelpContext::ClueProperties:
        return QStringLiteral("clueproperties.html");
    case HelpContext::Preferences:
        return QStringLiteral("preferences.html");
    case HelpContext::SquareProperties:
        return QStringLiteral("editing.html");
    case HelpContext::ListUsage:
    case HelpContext::PuzzleWordScores:
    case HelpContext::WordListManager:
    case HelpContext::ListScores:
        return QStringLiteral("wordlists.html");
    }
    return QStringLiteral("index.html");
}

void showHelpContext(QWidget *parent, HelpContext context)
{
    const QString page = helpPage(context);
    const QString path = helpDir() + QLatin1Char('/') + page;
    if (!QFileInfo::exists(path)) {
        platform::errorMessage(parent, QStringLiteral("Cannot show the help page %1.").arg(path));
        return;
    }
    QWidget *owner = parent ? parent->window() : nullptr;
    HelpWindow *help
        = owner ? owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new HelpWindow({ .app = QStringLiteral("gridwright"),
                                .title = QStringLiteral("Gridwright Help"),
                                .size = QSize(640, 560),
                                .navigation = true,
                                .titleShowsPage = true },
                              owner);
        if (!owner)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->showPage(page);
}

void addHelpKey(QWidget *widget, HelpContext context)
{
    auto *help = new QAction(widget);
    help->setShortcut(QKeySequence::HelpContents);
    QObject::connect(help, &QAction::triggered, widget,
                     [widget, context] { showHelpContext(widget, context); });
    widget->addAction(help);
}

void setHelpContext(QAction *item, HelpContext context)
{
    static QPointer<MenuHelpKey> filter;
    if (!filter && qApp) {
        filter = new MenuHelpKey(qApp);
        qApp->installEventFilter(filter);
    }
    item->setProperty(HelpContextProperty, int(context));
}

std::optional<HelpContext> helpContextOf(const QAction *item)
{
    const QVariant context = item->property(HelpContextProperty);
    if (!context.isValid())
        return std::nullopt;
    return HelpContext(context.toInt());
}
