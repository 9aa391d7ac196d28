#include "help.h"

#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"

#include <QFileInfo>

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
