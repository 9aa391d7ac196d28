/*
 * Tests the help system of the program. Each context opens a page whose title matches the manual,
 * and every link in the shipped manual resolves. Each parent window has one help window, reused
 * across requests. A missing manual is reported with a message. F1 opens the page of a dialog, and
 * its Help button does too. F1 on a highlighted menu item opens that item's page. The program's
 * actions carry the right contexts. Message boxes are captured by ScopedMessageAnswers, so an
 * empty request list means no error was shown.
 */
#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/clues/ui/cluepropdi.h"
#include "gridwright/clues/ui/cluesqdi.h"
#include "gridwright/clues/ui/databrowser.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/clues/ui/linkwordsdi.h"
#include "gridwright/clues/ui/prefdi.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/gridpropdialog.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/core/ui/infodi.h"
#include "gridwright/core/ui/newdialog.h"
#include "gridwright/core/ui/pastedi.h"
#include "gridwright/core/ui/propertybox.h"
#include "gridwright/core/ui/statdi.h"
#include "gridwright/core/ui/templatedi.h"
#include "gridwright/words/ui/autofilldi.h"
#include "gridwright/words/ui/listman.h"
#include "gridwright/words/ui/listmandialogs.h"
#include "gridwright/words/ui/listusagedi.h"
#include "gridwright/words/ui/puzwdscchangedi.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"
#include "testutil.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// The help window that parent's window shows, if any.
HelpWindow *helpOf(QWidget *parent)
{
    // Only direct children of the parent's top-level window are searched. That is where these
    // tests expect a help window to be attached.
    return parent->window()->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

// The file name of the page shown, or an empty string when the window has no help window.
QString shownPage(QWidget *parent)
{
    HelpWindow *help = helpOf(parent);
    return help ? QFileInfo(help->pagePath()).fileName() : QString();
}

// Each context's page, by the title the shipped manual gives it.
const struct
{
    // Several contexts share one page title, such as "Word lists", so the mapping runs many
    // contexts to one page.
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
    { HelpContext::RecentFiles, "Recent files" },
    { HelpContext::Pictures, "Pictures" },
    { HelpContext::Lookups, "Look-up files" },
    { HelpContext::OpenDatabase, "Clue databases" },
    { HelpContext::MergeDatabase, "Clue databases" },
    { HelpContext::DatabaseManager, "Clue databases" },
    { HelpContext::GridFilling, "Filling a grid" },
};

// Each context gets a fresh parent, so no help window carries over. No message may appear, the
// window must be visible, and the window title is "Gridwright Help - " plus the page title.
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
    // The manual folder must hold index.html, which the walk treats as the contents page.
    const QDir dir(helpDir());
    const QStringList pages = dir.entryList({ "*.html" }, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    // Group 1 is the file before '#', and group 2 the anchor after it. For href="mouse.html#drag"
    // the groups are "mouse.html" and "drag". For href="#top" they are "" and "top", which means
    // the current page.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QStringList reached { "index.html" };
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString text = QString::fromUtf8(readWholeFile(dir.filePath(page)));
        for (const auto &m : link.globalMatch(text)) {
            // An empty file part points back into the same page.
            const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
            SCOPED_TRACE(m.captured(0).toStdString());
            ASSERT_TRUE(pages.contains(target));
            if (!m.captured(2).isEmpty()) {
                const QString targetText = QString::fromUtf8(readWholeFile(dir.filePath(target)));
                // Anchors are matched only as name="..." attributes in the target page.
                EXPECT_TRUE(targetText.contains(QStringLiteral("name=\"%1\"").arg(m.captured(2))));
            }
            // Only links from index.html count as reached, so every page must be linked straight
            // from the contents.
            if (page == QLatin1String("index.html"))
                reached << target;
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString();
}

// A second request reuses the window that is already open and switches its page; no second
// HelpWindow is made.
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

// The share folder is pointed at an empty temporary home so no manual is found. It is unset at
// once so later tests see the real manual. The result is one message naming the missing page, and
// no window.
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

// The main window's Help menu items are found by action name, and each must open its page without
// a message.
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

// Contexts that belong to menu items or to the main window's Help menu,
// not to a window of their own.
const HelpContext MenuContexts[] = {
    HelpContext::Contents,      HelpContext::Keyboard, HelpContext::Mouse,
    HelpContext::RecentFiles,   HelpContext::Lookups,  HelpContext::OpenDatabase,
    HelpContext::MergeDatabase,
};

// Every dialog with a page: F1 anywhere in it opens the page beside it, so
// that it can be read while the dialog is open, and so does its Help button
// where it has one.
TEST(Help, EveryDialogWithAPageOpensItOnF1AndItsHelpButton)
{
    // Objects that some dialog constructors need, shared by all entries.
    const TMainSettings settings;
    TTemplateList templates;
    TDataBrowser browser;
    TGrid grid(3, 3, QString());
    // boxHelp takes the Help button of the dialog's button box. named finds a push button by
    // object name, since the dialogs name their Help buttons differently.
    const auto boxHelp = [](QDialog &d) -> QAbstractButton * {
        return d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help);
    };
    const auto named = [](const char *name) {
        return [name](QDialog &d) -> QAbstractButton * { return d.findChild<QPushButton *>(name); };
    };
    // make builds a fresh dialog each time, so the F1 check and the button check each start
    // without a help window.
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        HelpContext context;
        // Null for a dialog without a Help button.
        std::function<QAbstractButton *(QDialog &)> button;
    } dialogs[] = {
        { "New Crossword", [&] { return std::make_unique<TNewDialog>(templates, settings); },
          HelpContext::NewPuzzle, boxHelp },
        { "Save as Template", [] { return std::make_unique<TTemplateDi>(); },
          HelpContext::SaveTemplate, named("HelpBtn") },
        { "Square properties", [&] { return std::make_unique<TPropertyBox>(grid); },
          HelpContext::SquareProperties, nullptr },
        { "Picture", [] { return std::make_unique<TPasteDi>(); }, HelpContext::Pictures, nullptr },
        { "Grid Properties", [] { return std::make_unique<TGridPropDialog>(); },
          HelpContext::GridProperties, nullptr },
        { "Statistics", [] { return std::make_unique<TStatDi>(); }, HelpContext::Statistics,
          nullptr },
        { "Information", [] { return std::make_unique<TInfoDi>(); }, HelpContext::Information,
          nullptr },
        { "Preferences", [] { return std::make_unique<TPrefDi>(nullptr); },
          HelpContext::Preferences, named("HelpBtn") },
        { "Word List Manager", [] { return std::make_unique<TWordListDi>(nullptr); },
          HelpContext::WordListManager, named("Button2") },
        { "Change Scores", [] { return std::make_unique<TChangeScoreDi>(nullptr); },
          HelpContext::ListScores, named("HelpBtn") },
        { "Word List Usage",
          [] {
              return std::make_unique<TListUsageDi>(nullptr, TWordListEntries(), TWordListEntries(),
                                                    false, QString());
          },
          HelpContext::ListUsage, boxHelp },
        { "Change scores of words in puzzle",
          [] { return std::make_unique<TPuzWdScChangeDi>(nullptr, TWordListEntries(), QString()); },
          HelpContext::PuzzleWordScores, boxHelp },
        { "Grid filling", [] { return std::make_unique<TAutoFillDi>(); }, HelpContext::GridFilling,
          nullptr },
        { "Link Clues", [] { return std::make_unique<TLinkWordsDi>(); }, HelpContext::LinkClues,
          named("HelpBtn") },
        { "Edit Clue", [&] { return std::make_unique<TEditDi>(settings); }, HelpContext::ClueEditor,
          nullptr },
        { "Clue Square editor", [&] { return std::make_unique<TClueSqDi>(settings); },
          HelpContext::ClueSquareEditor, nullptr },
        { "Clue properties", [] { return std::make_unique<TCluePropDi>(); },
          HelpContext::ClueProperties, nullptr },
        { "Clue database manager", [] { return std::make_unique<TDataBrowser>(); },
          HelpContext::DatabaseManager, nullptr },
        { "Edit Database Clue", [&] { return std::make_unique<TDataEditor>(&browser); },
          HelpContext::DatabaseManager, nullptr },
    };
    // Starts with the menu contexts and adds each dialog's context. The check at the end then
    // shows that every context in ContextTitles is exercised here or by a menu item.
    std::set<HelpContext> covered(std::begin(MenuContexts), std::end(MenuContexts));
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.name);
        covered.insert(d.context);
        // The file the context should show, compared with the file name the help window reports.
        const QString page = helpPage(d.context);
        {
            const std::unique_ptr<QDialog> dialog = d.make();
            // The context attached to the dialog itself must match its entry.
            EXPECT_EQ(helpContextOf(dialog.get()), d.context);
            dialog->show();
            // The key goes to whatever has the focus, deep inside the dialog.
            QWidget *inside = dialog.get();
            // The first visible child that takes focus, in findChildren order. F1 is sent there,
            // so it has to reach the help handling from inside the dialog.
            for (QWidget *child : dialog->findChildren<QWidget *>()) {
                if (child->focusPolicy() != Qt::NoFocus && child->isVisible()) {
                    inside = child;
                    break;
                }
            }
            platform::ScopedMessageAnswers answers;
            QTest::keyClick(inside, Qt::Key_F1);
            EXPECT_TRUE(answers.requests().isEmpty());
            EXPECT_EQ(shownPage(dialog.get()), page);
        }
        if (d.button) {
            // A second dialog, so the button check does not find the window that F1 opened.
            const std::unique_ptr<QDialog> dialog = d.make();
            QAbstractButton *help = d.button(*dialog);
            ASSERT_NE(help, nullptr);
            help->click();
            EXPECT_EQ(shownPage(dialog.get()), page);
        }
    }
    // A context given to a new window is walked here too.
    for (const auto &c : ContextTitles)
        EXPECT_TRUE(covered.count(c.context)) << int(c.context);
}

// F1 in a window without a page of its own opens nothing.
TEST(Help, F1InAWindowWithoutAPageDoesNothing)
{
    // Only a child action carries a context; the dialog itself has none, so F1 in the field must
    // open nothing.
    QDialog plain;
    setHelpContext(new QAction(&plain), HelpContext::RecentFiles); // the key is watched
    auto *field = new QLineEdit(&plain);
    plain.show();
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(helpOf(&plain), nullptr);
}

// Menu items with a page of their own open it on F1 while they are
// highlighted, beside the window the menu belongs to.
TEST(Help, F1OnAMenuItemOpensItsPage)
{
    // The menu's parent, beside which the page is expected to open.
    QWidget owner;
    QMenu menu(&owner);
    QAction *plain = menu.addAction(QStringLiteral("Plain"));
    QAction *recent = menu.addAction(QStringLiteral("&1 sunday"));
    setHelpContext(recent, HelpContext::RecentFiles);
    menu.popup(QPoint(0, 0));
    // The key press goes straight to the open menu, which handles keys for its active item.
    const auto pressF1 = [&] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&menu, &f1);
    };
    // An item with no context opens nothing.
    menu.setActiveAction(plain);
    pressF1();
    EXPECT_EQ(helpOf(&owner), nullptr);
    menu.setActiveAction(recent);
    platform::ScopedMessageAnswers answers;
    pressF1();
    EXPECT_TRUE(answers.requests().isEmpty());
    EXPECT_EQ(shownPage(&owner), QStringLiteral("recentfiles.html"));
    // Opening the page also closes the menu.
    EXPECT_FALSE(menu.isVisible());
}

// The program's items that have pages of their own.
TEST(Help, MenuItemsOfThePuzzleWindowAndTheClueEditorHaveTheirPages)
{
    // The recent-file items N6 and N17 to N20 all share the recent files page.
    TempHome home;
    TMain main;
    for (const char *name : { "N6", "N17", "N18", "N19", "N20" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(helpContextOf(main.findChild<QAction *>(name)), HelpContext::RecentFiles);
    }
    struct Puzzle : TCWWin
    {
        Puzzle() : TCWWin(3, 3) { }
    } puzzle;
    const struct
    {
        const char *name;
        HelpContext context;
    } databaseItems[] = {
        { "OpencreateDatabase1", HelpContext::OpenDatabase },
        { "Mergedatabases1", HelpContext::MergeDatabase },
        { "AddPuzCluesMenu", HelpContext::OpenDatabase },
        { "Browseclues1", HelpContext::DatabaseManager },
    };
    // Two database items share the OpenDatabase page: opening a database and adding the puzzle's
    // clues.
    for (const auto &item : databaseItems) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(helpContextOf(puzzle.findChild<QAction *>(item.name)), item.context);
    }
    const TMainSettings settings;
    TEditDi editor(settings);
    // The new lookup item is expected to come first in the indicator menu, carrying the Lookups
    // context.
    editor.AddLookupItem(home.file(QStringLiteral("greek.txt")), QStringLiteral("&Greek"));
    EXPECT_EQ(helpContextOf(editor.IndicatorMenu()->actions().first()), HelpContext::Lookups);
}

} // namespace
