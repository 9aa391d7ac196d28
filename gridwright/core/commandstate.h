#pragma once

#include "cwtypes.h"
#include "grid.h"

#include <QString>

#include <array>

// The puzzle window's commands whose state follows the window's state.
enum class TCommand {
    Undo,
    CutWord,
    CopyWord,
    PasteWord,
    DeleteWord,
    PasteImage,
    InsertImage,
    ContinueAcross,
    ContinueDown,
    SquareProperties,
    GridProperties,
    SymmetryMenu,
    SymmetryNone,
    SymmetryNormal,
    SymmetryDual,
    SymmetryLeftRight,
    SymmetryTopBottom,
    GridFont,
    ViewMenu,
    ViewEdit,
    ViewPuzzle,
    ViewSolution,
    FlipPattern,
    RemoveBlanks,
    ClearLetters,
    RemoveAllBlocks,
    FillBlocks,
    NewCode,
    AutoFind,
    AutoFindPrefix,
    AutoFill,
    FillGrid,
    FindWord,
    Anagram,
    Lexidor,
    ListUsage,
    PuzzleWordScores,
    WordListManager,
    EditClue,
    ReviewClues,
    LinkClues,
    ResortClues,
    ClueProperties,
    DatabaseMenu,
    OpenDatabase,
    MergeDatabases,
    AddPuzzleClues,
    DatabaseManager,
    FillStop,
    FillCancel,
    FillAccept,
    FillRefill,
};
constexpr int CommandCount = int(TCommand::FillRefill) + 1;

// The name of the command's item in the puzzle window's form.
const char *CommandItemName(TCommand command);

// What the commands' states depend on.
struct TWindowState
{
    TGridView View = vmEdit;
    TFillState Fill = flIdle;
    TSquareType CursorType = sqLetter;
    bool Across = true;
    bool CursorInLastColumn = false;
    bool CursorInLastRow = false;
    // The continuation flags of the cursor square.
    bool ContinuesAcross = false;
    bool ContinuesDown = false;
    bool HistoryEmpty = true;
    bool ClipboardHasText = false;
    bool ClipboardHasPicture = false;
    bool SquareGrid = true; // as many columns as rows
    bool Barred = false; // the puzzle allows no blocks
    TNumbering Numbering = nmNormal;
    TClueNumbering ClueNumbering = cnNormal;
    bool DictionaryLoaded = false;
};

// The state of the window's grid; the clipboard, the fill and the
// dictionary are the window's to add.
TWindowState GridWindowState(const TGrid &grid);

struct TCommandStates
{
    std::array<bool, CommandCount> Enabled {};
    std::array<bool, CommandCount> Visible {};
    QString ContinueAcrossCaption;
    QString ContinueDownCaption;
    QString RemoveAllBlocksCaption;

    bool enabled(TCommand c) const { return Enabled[size_t(c)]; }
    bool visible(TCommand c) const { return Visible[size_t(c)]; }
};

// Which commands are offered in a state: editing commands only in the edit
// view, nothing that changes the grid while a fill runs or waits.
TCommandStates CommandStates(const TWindowState &state);
