#pragma once

#include <optional>

class QAction;
class QObject;
class QString;
class QWidget;

// The pages of the program's manual that its windows and dialogs open.
enum class HelpContext {
    Contents = 0,
    Keyboard = 17,
    Mouse = 18,
    NewPuzzle = 19,
    RecentFiles = 20,
    ClueEditor = 28,
    LinkClues = 29,
    DatabaseManager = 41,
    ListUsage = 44,
    MergeDatabase = 46,
    OpenDatabase = 47,
    WordListManager = 100,
    ListScores = 105,
    SaveTemplate = 111,
    ClueSquareEditor = 112,
    ClueProperties = 113,
    Information = 114,
    Statistics = 115,
    SquareProperties = 116,
    GridProperties = 118,
    Preferences = 120,
    Pictures = 121,
    Lookups = 127,
    PuzzleWordScores = 128,
    // Pages that no context number leads to.
    GridFilling = 1000,
};

// The manual: HTML pages shipped in the shared data folder.
QString helpDir();
// The file name of context's page in the manual's folder.
QString helpPage(HelpContext context);
// Shows context's page in the help window of parent's window, making the
// window when there is none yet; it lives as long as that window, so help
// asked for from a modal dialog can be read and used beside it.
void showHelpContext(QWidget *parent, HelpContext context);
// Gives window (a dialog or another top-level window) its page: F1 anywhere
// in it opens the page, and so does its Help button through showHelp. A
// window's page is given here and nowhere else, so that no window with a
// page can miss its F1.
void setHelpContext(QWidget *window, HelpContext context);
// F1 opens context's page while the menu item is highlighted.
void setHelpContext(QAction *item, HelpContext context);
// The page of a window or a menu item, when it has one.
std::optional<HelpContext> helpContextOf(const QObject *target);
// What a Help button does: opens the page of widget's window.
void showHelp(QWidget *widget);
