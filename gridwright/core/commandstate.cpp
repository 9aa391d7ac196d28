/*
 * Works out which menu commands are enabled and shown, and the captions that change.
 * GridWindowState reads a grid into a TWindowState but does not set the fill, clipboard or
 * dictionary fields. CommandStates turns that snapshot into enabled and visible arrays indexed by
 * TCommand. CommandItemName maps each command to its menu item's name.
 */
#include "commandstate.h"

#include "history.h"

namespace {

// Names must stay in TCommand order. Being sized by CommandCount, any command without an entry
// gets a null pointer here.
constexpr const char *ItemNames[CommandCount] = {
    "Undo1",
    "Cut",
    "Copy",
    "Paste",
    "DeleteMenu",
    "Pasteimage1",
    "Insertimagefile1",
    "DoAcMen",
    "DoDownMen",
    "Squareproperties1",
    "Properties1",
    "SymMenu",
    "None2",
    "None1",
    "Dual1",
    "Leftright1",
    "Topbottom1",
    "Font1",
    "Viewpuzzle1",
    "Editview1",
    "Puzzleview1",
    "SolutionView1",
    "Flippattern1",
    "RemoveBlanks1",
    "ClearLetters1",
    "RemBlockMen",
    "FillBlocks1",
    "NewCodeMen",
    "AutoFindMenu",
    "a2",
    "AutoFillMenu",
    "FillGridMenu",
    "FindWord1",
    "Anagram1",
    "LexidorMen",
    "ListUsageMenu",
    "PuzWdScoreMen",
    "WordListManager1",
    "EditClueMenu",
    "ReviewCluesMenu",
    "LinkMenu",
    "ResortMen",
    "ClueFontMenu",
    "Databasemenu",
    "OpencreateDatabase1",
    "Mergedatabases1",
    "AddPuzCluesMenu",
    "Browseclues1",
    "StopMenu",
    "e1",
    "a1",
    "RefillMenu",
};

} // namespace

const char *CommandItemName(TCommand command)
{
    // Nothing checks the range; command must be below CommandCount.
    return ItemNames[size_t(command)];
}

TWindowState GridWindowState(const TGrid &grid)
{
    TWindowState s;
    // If both flags were set, the puzzle view would win over the solution view.
    s.View = grid.PuzzleView ? vmPuzzle : grid.SolutionView ? vmSolution : vmEdit;
    // The cursor square is dereferenced without a check, so the grid must always have one.
    const TSquare &cursor = *grid.CursorSquare();
    s.CursorType = cursor.SquareType;
    s.Across = grid.Across;
    // CursorPos counts from 1 like Col and Row, so x at or past Cols means the last column.
    s.CursorInLastColumn = grid.CursorPos.x() >= grid.Cols;
    s.CursorInLastRow = grid.CursorPos.y() >= grid.Rows;
    s.ContinuesAcross = cursor.HasContinuation(true);
    s.ContinuesDown = cursor.HasContinuation(false);
    s.HistoryEmpty = grid.History->Count() == 0;
    s.SquareGrid = grid.Cols == grid.Rows;
    s.Barred = grid.NoBlocks;
    s.Numbering = grid.Numbering;
    s.ClueNumbering = grid.ClueNumbering;
    return s;
}

TCommandStates CommandStates(const TWindowState &s)
{
    TCommandStates out;
    // Every command starts visible. An Enabled entry not set below keeps whatever TCommandStates
    // starts it with.
    out.Visible.fill(true);
    const auto set = [&](TCommand c, bool enabled) { out.Enabled[size_t(c)] = enabled; };
    const auto show = [&](TCommand c, bool visible) { out.Visible[size_t(c)] = visible; };
    // For example, a finished fill is not idle, so editing is false and Undo is off.
    const bool idle = s.Fill == flIdle;
    const bool editing = idle && s.View == vmEdit;
    const bool onLetter = s.CursorType == sqLetter;

    // Edit menu: only while the edit view shows and no fill runs.
    set(TCommand::Undo, editing && !s.HistoryEmpty);
    for (TCommand c : { TCommand::CopyWord, TCommand::CutWord, TCommand::DeleteWord })
        set(c, editing && onLetter);
    set(TCommand::PasteWord, editing && onLetter && s.ClipboardHasText);
    set(TCommand::PasteImage, editing && s.ClipboardHasPicture);
    set(TCommand::InsertImage, editing);
    set(TCommand::SquareProperties, editing);
    // Continuing a word turns it from the typing direction into the other.
    show(TCommand::ContinueDown, onLetter && s.Across && !s.CursorInLastRow);
    // Each continue command is offered only on a letter while typing in the other direction, away
    // from the last column or row; it is enabled only if also shown while editing.
    show(TCommand::ContinueAcross, onLetter && !s.Across && !s.CursorInLastColumn);
    set(TCommand::ContinueDown, editing && out.visible(TCommand::ContinueDown));
    set(TCommand::ContinueAcross, editing && out.visible(TCommand::ContinueAcross));
    // Typing down on a word that already continues across gives the "Don't" caption, since the
    // command would undo that link.
    out.ContinueAcrossCaption = s.ContinuesAcross && !s.Across
        ? QStringLiteral("Don't continue word &across")
        : QStringLiteral("Continue word &across");
    out.ContinueDownCaption = s.ContinuesDown && s.Across
        ? QStringLiteral("Don't continue word &down")
        : QStringLiteral("Continue word &down");

    // Grid menu: off while filling; its grid-changing commands say why they
    // refuse outside the edit view.
    for (TCommand c : { TCommand::GridProperties, TCommand::SymmetryMenu, TCommand::SymmetryNone,
                        TCommand::SymmetryNormal, TCommand::SymmetryLeftRight,
                        TCommand::SymmetryTopBottom, TCommand::GridFont, TCommand::ViewMenu,
                        TCommand::ViewEdit, TCommand::ViewPuzzle, TCommand::ViewSolution,
                        TCommand::FlipPattern, TCommand::RemoveBlanks, TCommand::ClearLetters,
                        TCommand::RemoveAllBlocks, TCommand::FillBlocks, TCommand::NewCode })
        set(c, idle);
    // A quarter turn only ever fits a square grid.
    set(TCommand::SymmetryDual, idle && s.SquareGrid);
    // NewCode is hidden unless numbering is by letter, though idle still enables it.
    show(TCommand::NewCode, s.Numbering == nmByLetter);
    out.RemoveAllBlocksCaption
        = s.Barred ? QStringLiteral("Re&move all bars") : QStringLiteral("Re&move all blocks");

    // Words and Clue menus: what reads the grid stays; what writes it or its
    // clues waits for the fill.
    for (TCommand c : { TCommand::AutoFind, TCommand::AutoFindPrefix, TCommand::AutoFill,
                        TCommand::FillGrid, TCommand::ListUsage, TCommand::PuzzleWordScores,
                        TCommand::EditClue, TCommand::ReviewClues, TCommand::LinkClues,
                        TCommand::ResortClues, TCommand::ClueProperties, TCommand::AddPuzzleClues })
        set(c, idle);
    // These stay enabled during a fill and in every view.
    for (TCommand c :
         { TCommand::FindWord, TCommand::Anagram, TCommand::WordListManager, TCommand::DatabaseMenu,
           TCommand::OpenDatabase, TCommand::MergeDatabases, TCommand::DatabaseManager })
        set(c, true);
    set(TCommand::Lexidor, s.DictionaryLoaded);
    // Lexidor is shown and enabled only while a dictionary is loaded.
    show(TCommand::Lexidor, s.DictionaryLoaded);
    show(TCommand::ResortClues, s.ClueNumbering == cnRandom);

    // The fill's own keys.
    for (TCommand c : { TCommand::FillStop, TCommand::FillCancel, TCommand::FillAccept })
        set(c, !idle);
    set(TCommand::FillRefill, s.Fill == flFinished);
    return out;
}
