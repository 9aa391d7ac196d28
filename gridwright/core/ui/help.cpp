/*
 * Connects windows and menu items to pages of the manual. setHelpContext stores a HelpContext as a
 * dynamic property and installs an application-wide event filter once. On the help key that filter
 * reads the property from the highlighted menu item or from the focused widget's window and calls
 * showHelpContext. That function maps the context to a page file, checks that it exists, and shows
 * it in a help window owned by the target's top-level window, reusing one that is already there.
 */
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

// F1 anywhere in a window with a page opens it, and F1 on a highlighted
// menu item with a page of its own opens that one beside the window the
// menu belongs to. One filter for the whole program, so that a window only
// has to name its page.
class HelpKey : public QObject
{
public:
    using QObject::QObject;

    static void install()
    {
        // The QPointer lets a destroyed filter be recreated; without a QApplication nothing is
        // installed.
        static QPointer<HelpKey> filter;
        if (!filter && qApp) {
            filter = new HelpKey(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event except the help key passes on untouched.
        if (event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::HelpContents))
            return false;
        if (auto *menu = qobject_cast<QMenu *>(watched))
            return menuHelp(menu);
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *window = widget ? widget->window() : nullptr;
        const std::optional<HelpContext> context = window ? helpContextOf(window) : std::nullopt;
        // Without a page the key goes on to the widget as usual.
        if (!context)
            return false;
        showHelpContext(window, *context);
        return true;
    }

private:
    static bool menuHelp(QMenu *menu)
    {
        const QAction *item = menu->activeAction();
        const std::optional<HelpContext> context = item ? helpContextOf(item) : std::nullopt;
        if (!context)
            return false;
        QWidget *owner = menu;
        // Climbs through parent menus to the widget the menu belongs to.
        while (qobject_cast<QMenu *>(owner) && owner->parentWidget())
            owner = owner->parentWidget();
        // Closes every open popup, one per pass, until none is active.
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
        // Contents, and any value not listed, fall through to index.html.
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
    case HelpContext::GridFilling:
        return QStringLiteral("filling.html");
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
    // A missing page reports its full path instead of opening an empty window.
    if (!QFileInfo::exists(path)) {
        platform::errorMessage(parent, QStringLiteral("Cannot show the help page %1.").arg(path));
        return;
    }
    // One help window per top-level window: an existing direct child is reused.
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
        // An ownerless window deletes itself when closed; a new one is made the next time.
        if (!owner)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->showPage(page);
}

void setHelpContext(QWidget *window, HelpContext context)
{
    // Installing here means the filter exists as soon as any window or item names a page.
    HelpKey::install();
    window->setProperty(HelpContextProperty, int(context));
}

void setHelpContext(QAction *item, HelpContext context)
{
    HelpKey::install();
    item->setProperty(HelpContextProperty, int(context));
}

std::optional<HelpContext> helpContextOf(const QObject *target)
{
    const QVariant context = target->property(HelpContextProperty);
    if (!context.isValid())
        return std::nullopt;
    return HelpContext(context.toInt());
}

void showHelp(QWidget *widget)
{
    QWidget *window = widget->window();
    // A window without a page gets the contents page.
    showHelpContext(window, helpContextOf(window).value_or(HelpContext::Contents));
}
