/*
 * Checks which commands CommandStates enables and shows, and which captions it gives, for a
 * TWindowState, and how GridWindowState reads that state from a grid. Each table case starts from
 * the editing() state, changes a few fields, and compares the result against the exact set of
 * commands expected to be enabled among those watched. The command tables only ever see a
 * TWindowState; only StateOfAGrid builds a real grid through the shared fixture.
 */
#include "gridfixture.h"

#include "gridwright/core/commandstate.h"
#include "gridwright/core/history.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using C = TCommand;

// A finished puzzle being edited, with something to undo and text and a
// picture on the clipboard.
TWindowState editing()
{
    // The fields not set here keep TWindowState's defaults, which the cases treat as the edit
    // view, typing across, no fill running and the cursor not on a block.
    TWindowState s;
    s.HistoryEmpty = false;
    s.ClipboardHasText = true;
    s.ClipboardHasPicture = true;
    return s;
}

// Each row lists every watched command it expects enabled, and checks that all the other watched
// commands are disabled.
TEST(CommandStates, EnabledCommandsFollowTheState)
{
    // The commands each row looks at; those not listed as enabled must be
    // disabled.
    const C watched[] = { C::Undo,           C::CutWord,        C::CopyWord,
                          C::PasteWord,      C::DeleteWord,     C::PasteImage,
                          C::InsertImage,    C::ContinueDown,   C::SquareProperties,
                          C::GridProperties, C::SymmetryNormal, C::ViewEdit,
                          C::FlipPattern,    C::ClearLetters,   C::RemoveAllBlocks,
                          C::AutoFind,       C::AutoFill,       C::FindWord,
                          C::Anagram,        C::EditClue,       C::LinkClues,
                          C::OpenDatabase,   C::AddPuzzleClues, C::FillStop,
                          C::FillRefill };
    // Enabled in the puzzle and solution views too, but never while a fill runs.
    const std::set<C> grid = { C::GridProperties, C::SymmetryNormal, C::ViewEdit,
                               C::FlipPattern,    C::ClearLetters,   C::RemoveAllBlocks };
    // The only commands enabled in every case, including while filling.
    const std::set<C> always = { C::FindWord, C::Anagram, C::OpenDatabase };
    // Need no fill running, but work in any view.
    const std::set<C> idleOnly
        = { C::AutoFind, C::AutoFill, C::EditClue, C::LinkClues, C::AddPuzzleClues };
    const auto join = [](std::initializer_list<std::set<C>> sets) {
        std::set<C> all;
        for (const auto &s : sets)
            all.insert(s.begin(), s.end());
        return all;
    };
    // Need the edit view, and some of them also need a word under the cursor, a history or a
    // clipboard.
    const std::set<C> edit
        = { C::Undo,       C::CutWord,     C::CopyWord,     C::PasteWord,       C::DeleteWord,
            C::PasteImage, C::InsertImage, C::ContinueDown, C::SquareProperties };

    // name labels the case in SCOPED_TRACE, change turns the editing state into the case's state,
    // and enabled is the exact set of watched commands expected on.
    const struct
    {
        const char *name;
        std::function<void(TWindowState &)> change;
        std::set<C> enabled;
    } cases[] = {
        { "editing", [](TWindowState &) {}, join({ edit, grid, always, idleOnly }) },
        // The grid's commands say why they refuse outside the edit view.
        { "puzzle view", [](TWindowState &s) { s.View = vmPuzzle; },
          join({ grid, always, idleOnly }) },
        { "solution view", [](TWindowState &s) { s.View = vmSolution; },
          join({ grid, always, idleOnly }) },
        { "filling", [](TWindowState &s) { s.Fill = flFilling; },
          join({ always, { C::FillStop } }) },
        { "fill waiting for a decision", [](TWindowState &s) { s.Fill = flFinished; },
          join({ always, { C::FillStop, C::FillRefill } }) },
        { "puzzle view while filling",
          [](TWindowState &s) {
              // With both changes, the fill decides: the grid and idle commands go off just as in
              // plain filling.
              s.View = vmPuzzle;
              s.Fill = flFilling;
          },
          join({ always, { C::FillStop } }) },
        { "cursor on a block: no word to copy", [](TWindowState &s) { s.CursorType = sqBlock; },
          join({ { C::Undo, C::PasteImage, C::InsertImage, C::SquareProperties },
                 grid,
                 always,
                 idleOnly }) },
        { "nothing to undo, nothing on the clipboard",
          [](TWindowState &s) {
              // Undo, PasteWord and PasteImage drop; InsertImage stays, so it does not depend on
              // the clipboard.
              s.HistoryEmpty = true;
              s.ClipboardHasText = false;
              s.ClipboardHasPicture = false;
          },
          join({ { C::CutWord, C::CopyWord, C::DeleteWord, C::InsertImage, C::ContinueDown,
                   C::SquareProperties },
                 grid,
                 always,
                 idleOnly }) },
    };
    // Each case starts again from editing(), so no change leaks into the next case; commands
    // outside watched are not checked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWindowState state = editing();
        c.change(state);
        const TCommandStates states = CommandStates(state);
        for (const C command : watched) {
            // A command counts as expected when it appears in the case's set, once at most since
            // it is a std::set.
            EXPECT_EQ(states.enabled(command), c.enabled.count(command) == 1)
                << CommandItemName(command);
        }
    }
}

// Only the item for the other direction shows: typing across shows only ContinueDown, typing down
// only ContinueAcross.
TEST(CommandStates, ContinueItemsAndCaptions)
{
    const struct
    {
        const char *name;
        std::function<void(TWindowState &)> change;
        bool acrossShown, downShown;
        const char *acrossCaption, *downCaption;
    } cases[] = {
        { "typing across", [](TWindowState &) {}, false, true, "Continue word &across",
          "Continue word &down" },
        { "typing down", [](TWindowState &s) { s.Across = false; }, true, false,
          "Continue word &across", "Continue word &down" },
        { "across in the last row", [](TWindowState &s) { s.CursorInLastRow = true; }, false, false,
          "Continue word &across", "Continue word &down" },
        { "down in the last column",
          [](TWindowState &s) {
              s.Across = false;
              s.CursorInLastColumn = true;
          },
          false, false, "Continue word &across", "Continue word &down" },
        { "on a block", [](TWindowState &s) { s.CursorType = sqBlock; }, false, false,
          "Continue word &across", "Continue word &down" },
        { "across where the word already turns down",
          [](TWindowState &s) { s.ContinuesDown = true; }, false, true, "Continue word &across",
          "Don't continue word &down" },
        { "down where the word already turns across",
          [](TWindowState &s) {
              s.Across = false;
              s.ContinuesAcross = true;
          },
          true, false, "Don't continue word &across", "Continue word &down" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWindowState state = editing();
        c.change(state);
        const TCommandStates states = CommandStates(state);
        EXPECT_EQ(states.visible(C::ContinueAcross), c.acrossShown);
        EXPECT_EQ(states.visible(C::ContinueDown), c.downShown);
        EXPECT_EQ(states.ContinueAcrossCaption, c.acrossCaption);
        EXPECT_EQ(states.ContinueDownCaption, c.downCaption);
    }
}

// The first half checks the plain editing state; the second changes five fields together, so it
// shows the combined effect and not which field drives which item.
TEST(CommandStates, ItemsShownByThePuzzle)
{
    TWindowState state = editing();
    TCommandStates states = CommandStates(state);
    EXPECT_FALSE(states.visible(C::NewCode));
    EXPECT_FALSE(states.visible(C::ResortClues));
    EXPECT_FALSE(states.visible(C::Lexidor));
    EXPECT_TRUE(states.enabled(C::SymmetryDual));
    EXPECT_EQ(states.RemoveAllBlocksCaption, "Re&move all blocks");

    state.Numbering = nmByLetter;
    state.ClueNumbering = cnRandom;
    state.DictionaryLoaded = true;
    state.SquareGrid = false;
    state.Barred = true;
    states = CommandStates(state);
    EXPECT_TRUE(states.visible(C::NewCode));
    EXPECT_TRUE(states.visible(C::ResortClues));
    EXPECT_TRUE(states.visible(C::Lexidor));
    EXPECT_TRUE(states.enabled(C::Lexidor));
    EXPECT_FALSE(states.enabled(C::SymmetryDual));
    EXPECT_EQ(states.RemoveAllBlocksCaption, "Re&move all bars");
}

TEST(CommandStates, StateOfAGrid)
{
    // Rows are read top to bottom, with '#' as a block; the history is cleared so that
    // HistoryEmpty starts true.
    auto grid = gridFromRows({ "A..", "#..", "..." });
    grid->History->Entries.clear();
    // CursorPos(1, 2) lands on the '#' of the second row, so positions are column first and count
    // from 1.
    grid->CursorPos = QPoint(1, 2);
    grid->Across = false;
    TWindowState s = GridWindowState(*grid);
    EXPECT_EQ(s.CursorType, sqBlock);
    EXPECT_FALSE(s.Across);
    EXPECT_TRUE(s.HistoryEmpty);
    EXPECT_TRUE(s.SquareGrid);
    EXPECT_FALSE(s.CursorInLastColumn);
    EXPECT_FALSE(s.CursorInLastRow);

    // Setting a square's content adds to the cleared history, so HistoryEmpty turns false.
    grid->SetSquareContent(EmptyLetter, *grid->SquareAt(1, 1));
    // (3, 3) is the bottom-right square of this 3 by 3 grid, so it is in both the last column and
    // the last row.
    grid->CursorPos = QPoint(3, 3);
    grid->SetView(vmSolution);
    s = GridWindowState(*grid);
    EXPECT_FALSE(s.HistoryEmpty);
    EXPECT_TRUE(s.CursorInLastColumn && s.CursorInLastRow);
    EXPECT_EQ(s.View, vmSolution);
}

} // namespace
