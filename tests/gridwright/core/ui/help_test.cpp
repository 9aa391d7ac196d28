#include "gridwright/app/mainwin.h"
#include "gridwright/clues/ui/cluepropdi.h"
#include "gridwright/clues/ui/cluesqdi.h"
#include "gridwright/clues/ui/linkwordsdi.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/gridpropdialog.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/core/ui/infodi.h"
#include "gridwright/core/ui/newdialog.h"
#include "gridwright/core/ui/statdi.h"
#include "gridwright/core/ui/templatedi.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"
#include "testutil.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The help window that parent's window shows, if any.
HelpWindow *helpOf(QWidget *parent)
{
    return parent->window()->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

QString shownPage(QWidget *parent)
{
    HelpWindow *help = helpOf(parent);
    return help ? QFileInfo(help->pagePath()).fileName() : QString();
}

// Each context's page, by the title the shipped manual gives it.
const struct
{
    HelpContext context;
    const char *title;
} ContextTitles[] = {
    { HelpContext::Contents, "Contents" },
    { HelpContext::Keyboard, "Keyboard" },
    { HelpContext::Mouse, "Mouse" },
    { HelpContext::NewPuzzle, "New Crossword" },
    { HelpContext::ClueEditor, "Edit Clue" },
    { HelpContext::LinkClues, "Link Clues" },
    { HelpContext::ListUsage, "Word lists" },
    { HelpContext::WordListManager, "Word lists" },
    { HelpContext::ListScores, "Word lists" },
    { HelpContext::SaveTemplate, "Templates" },
    { HelpContext::ClueSquareEditor, "Clue Square editor" },
    { HelpContext::ClueProperties, "Clue properties" },
    { HelpContext::Information, "Grid properties, statistics and information" },
    { HelpContext::Statistics, "Grid properties, statistics and information" },
    { HelpContext::SquareProperties, "Editing a grid" },
    { HelpContext::GridProperties, "Grid properties, statistics and information" },
    { HelpContext::Preferences, "Preferences" },
    { HelpContext::PuzzleWordScores, "Word lists" },
};

TEST(Help, EveryContextOpensThePageOfItsTitle)
{
    for (const auto &c : ContextTitles) {
        SCOPED_TRACE(int(c.context));
        QWidget parent;
        platform::ScopedMessageAnswers answers;
        showHelpContext(&parent, c.context);
        EXPECT_TRUE(answers.requests().isEmpty());
        HelpWindow *help = helpOf(&parent);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->pageTitle().toStdString(), c.title);
        EXPECT_EQ(help->windowTitle().toStdString(), std::string("Gridwright Help - ") + c.title);
    }
}

// Every link of every page leads to a page of the manual, and to an anchor
// that page has; every page can be reached from the contents.
TEST(Help, LinksLeadToPagesAndAnchorsThatExist)
{
    const QDir dir(helpDir());
    const QStringList pages = dir.entryList({ "*.html" }, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QStringList reached { "index.html" };
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString text = QString::fromUtf8(readWholeFile(dir.filePath(page)));
        for (const auto &m : link.globalMatch(text)) {
            const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
            SCOPED_TRACE(m.captured(0).toStdString());
            ASSERT_TRUE(pages.contains(target));
            if (!m.captured(2).isEmpty()) {
                const QString targetText = QString::fromUtf8(readWholeFile(dir.filePath(target)));
                EXPECT_TRUE(targetText.contains(QStringLiteral("name=\"%1\"").arg(m.captured(2))));
            }
            if (page == QLatin1String("index.html"))
                reached << target;
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString();
}

TEST(Help, OneWindowPerParentFollowsTheRequests)
{
    QWidget parent;
    showHelpContext(&parent, HelpContext::Keyboard);
    HelpWindow *first = helpOf(&parent);
    showHelpContext(&parent, HelpContext::Mouse);
    EXPECT_EQ(helpOf(&parent), first);
    EXPECT_EQ(shownPage(&parent), QStringLiteral("mouse.html"));
    EXPECT_EQ(parent.findChildren<HelpWindow *>().size(), 1);
}

TEST(Help, AMissingManualIsReported)
{
    TempHome home;
    qputenv("GRIDWRIGHT_SHARE_DIR", home.path().toUtf8());
    QWidget parent;
    platform::ScopedMessageAnswers answers;
    showHelpContext(&parent, HelpContext::Keyboard);
    qunsetenv("GRIDWRIGHT_SHARE_DIR");
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().contains("keyboard.html"));
    EXPECT_EQ(helpOf(&parent), nullptr);
}

TEST(Help, MainWindowHelpItemsOpenTheirPages)
{
    TempHome home;
    TMain main;
    const struct
    {
        const char *action;
        const char *page;
    } items[] = {
        { "ContentstF11", "index.html" },
        { "Keyboard1", "keyboard.html" },
        { "Mouse1", "mouse.html" },
    };
    for (const auto &item : items) {
        SCOPED_TRACE(item.action);
        platform::ScopedMessageAnswers answers;
        main.findChild<QAction *>(item.action)->trigger();
        EXPECT_TRUE(answers.requests().isEmpty());
        EXPECT_EQ(shownPage(&main), QLatin1String(item.page));
    }
}

TEST(Help, DialogHelpButtonsOpenTheirPages)
{
    TTemplateList templates;
    const TMainSettings settings;
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QPushButton *(QDialog &)> button;
        const char *page;
    } dialogs[] = {
        { "New Crossword", [&] { return std::make_unique<TNewDialog>(templates, settings); },
          [](QDialog &d) {
              return d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help);
          },
          "newpuzzle.html" },
        { "Save as Template", [] { return std::make_unique<TTemplateDi>(); },
          [](QDialog &d) { return d.findChild<QPushButton *>("HelpBtn"); }, "templates.html" },
        { "Link Clues", [] { return std::make_unique<TLinkWordsDi>(); },
          [](QDialog &d) { return d.findChild<QPushButton *>("HelpBtn"); }, "linkclues.html" },
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> dialog = d.make();
        QPushButton *help = d.button(*dialog);
        ASSERT_NE(help, nullptr);
        platform::ScopedMessageAnswers answers;
        help->click();
        EXPECT_TRUE(answers.requests().isEmpty());
        // Beside the dialog, so that it can be read while the dialog is open.
        EXPECT_EQ(shownPage(dialog.get()), QLatin1String(d.page));
    }
}

// Dialogs without a Help button open their page on F1.
TEST(Help, DialogF1OpensTheirPages)
{
    const TMainSettings settings;
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        const char *page;
    } dialogs[] = {
        { "Clue Square editor", [&] { return std::make_unique<TClueSqDi>(settings); },
          "cluesquares.html" },
        { "Clue properties", [] { return std::make_unique<TCluePropDi>(); },
          "clueproperties.html" },
        { "Grid Properties", [] { return std::make_unique<TGridPropDialog>(); },
          "puzzleproperties.html" },
        { "Statistics", [] { return std::make_unique<TStatDi>(); }, "puzzleproperties.html" },
        { "Information", [] { return std::make_unique<TInfoDi>(); }, "puzzleproperties.html" },
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> dialog = d.make();
        QAction *help = nullptr;
        for (QAction *action : dialog->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::HelpContents))
                help = action;
        }
        ASSERT_NE(help, nullptr);
        platform::ScopedMessageAnswers answers;
        help->trigger();
        EXPECT_TRUE(answers.requests().isEmpty());
        EXPECT_EQ(shownPage(dialog.get()), QLatin1String(d.page));
    }
}

} // namespace
