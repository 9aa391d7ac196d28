#pragma once

class QString;
class QWidget;

// The pages of the program's manual that its windows and dialogs open.
enum class HelpContext {
    Contents = 0,
    Keyboard = 17,
    Mouse = 18,
    NewPuzzle = 19,
    ClueEditor = 28,
    LinkClues = 29,
    ListUsage = 44,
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
    PuzzleWordScores = 128,
};

// The manual: HTML pages shipped in the shared data folder.
QString helpDir();
// The file name of context's page in the manual's folder.
QString helpPage(HelpContext context);
// Shows context's page in the help window of parent's window, making the
// window when there is none yet; it lives as long as that window, so help
// asked for from a modal dialog can be read and used beside it.
void showHelpContext(QWidget *parent, HelpContext context);
