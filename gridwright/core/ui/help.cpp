#include "help.h"

#include "helpwindow.h"
#include "platform/datadirs.h"
#include "platform/ui/messagebox.h"

#include <QFileInfo>

QString helpDir()
{
    return platform::sharedDataDir(QStringLiteral("gridwright")) + QStringLiteral("/help");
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
    const QString path = helpDir() + QLatin1Char('/') + helpPage(context);
    if (!QFileInfo::exists(path)) {
        platform::errorMessage(parent, QStringLiteral("Cannot show the help page %1.").arg(path));
        return;
    }
    QWidget *owner = parent ? parent->window() : nullptr;
    HelpWindow *help
        = owner ? owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new HelpWindow(owner);
        if (!owner)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->showPage(path);
}
