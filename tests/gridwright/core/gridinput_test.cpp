/*
 * Tests for keyboard and mouse input on a grid. Each case builds a grid from rows of text with the
 * fixture helpers and sets the cursor and direction. It then feeds keys through KeyDown, text
 * through GridKeyPress, or mouse events through MouseDown, MouseMove, MouseUp and GridDblClick.
 * Afterwards it compares the cursor, square types, bars, selection or the notices caught by
 * platform::ScopedNotices. Mouse tests call SetCellSize first, so that pixel coordinates map to
 * squares.
 */
#include "gridfixture.h"

#include "gridwright/core/history.h"

#include "platform/notice.h"

#include <gtest/gtest.h>

namespace {

// A step of the typing and cursor table: a key (or typed text) at a cursor
// position and direction, then where the cursor ends and what the square it
// started on holds.
struct KeyCase
{
    const char *name;
    QStringList rows;
    QPoint cursor;
    bool across;
    int key; // 0: type text
    QString text;
    QPoint expectedCursor;
    char expectedStart; // '#' block, '_' void, '.' empty, else the letter
};

// A single character for a square in KeyCase::expectedStart's terms; a covered square falls
// through to the default and shows its Letter field.
char shown(const TSquare &s)
{
    switch (s.SquareType) {
    case sqBlock:
        return '#';
    case sqVoid:
        return '_';
    case sqClue:
        return '*';
    default:
        return s.Letter == EmptyLetter ? '.' : s.Letter;
    }
}

// Each case starts from a fresh grid, and expectedStart checks the square where the cursor
// started, not where it ended. For example, a lower-case letter is stored upper-cased and advances
// the cursor, except at the last column. Typing on a block or a clue square does nothing, while a
// void becomes a letter. Escape, other control characters and DEL are ignored. Return moves to the
// start of the next row, or the next column when going down, and wraps from the last one to (1,1).
TEST(GridInputTest, TypingAndCursorTable)
{
    const KeyCase cases[] = {
        { "letter upper-cased, cursor advances",
          { "...", "..." },
          { 1, 1 },
          true,
          0,
          "a",
          { 2, 1 },
          'A' },
        { "letter down", { "...", "..." }, { 1, 1 }, false, 0, "b", { 1, 2 }, 'B' },
        { "last column stays", { "...", "..." }, { 3, 1 }, true, 0, "c", { 3, 1 }, 'C' },
        { "void becomes letter", { "._.", "..." }, { 2, 1 }, true, 0, "d", { 3, 1 }, 'D' },
        { "typing on a block", { ".#.", "..." }, { 2, 1 }, true, 0, "e", { 2, 1 }, '#' },
        { "typing on a clue square", { ".*.", "..." }, { 2, 1 }, true, 0, "e", { 2, 1 }, '*' },
        { "escape", { "...", "..." }, { 1, 1 }, true, 0, QString(QChar(27)), { 1, 1 }, '.' },
        { "control character",
          { "...", "..." },
          { 1, 1 },
          true,
          0,
          QString(QChar(2)),
          { 1, 1 },
          '.' },
        { "DEL", { "...", "..." }, { 1, 1 }, true, 0, QString(QChar(127)), { 1, 1 }, '.' },
        { "backspace moves back",
          { "AB.", "..." },
          { 2, 1 },
          true,
          Qt::Key_Backspace,
          {},
          { 1, 1 },
          '.' },
        { "backspace at the edge",
          { "AB.", "..." },
          { 1, 1 },
          true,
          Qt::Key_Backspace,
          {},
          { 1, 1 },
          '.' },
        { "backspace on a block",
          { "A#.", "..." },
          { 2, 1 },
          true,
          Qt::Key_Backspace,
          {},
          { 1, 1 },
          '.' },
        { "enter across", { "...", "..." }, { 2, 1 }, true, Qt::Key_Return, {}, { 1, 2 }, '.' },
        { "enter across wraps",
          { "...", "..." },
          { 2, 2 },
          true,
          Qt::Key_Return,
          {},
          { 1, 1 },
          '.' },
        { "enter down", { "...", "..." }, { 2, 1 }, false, Qt::Key_Return, {}, { 3, 1 }, '.' },
        { "enter down wraps",
          { "...", "..." },
          { 3, 2 },
          false,
          Qt::Key_Return,
          {},
          { 1, 1 },
          '.' },
        { "space lays a block",
          { "...", "..." },
          { 1, 1 },
          true,
          Qt::Key_Space,
          {},
          { 2, 1 },
          '#' },
        { "delete clears", { "AB.", "..." }, { 2, 1 }, true, Qt::Key_Delete, {}, { 2, 1 }, '.' },
        { "right", { "...", "..." }, { 1, 1 }, true, Qt::Key_Right, {}, { 2, 1 }, '.' },
        { "left refused at the edge",
          { "...", "..." },
          { 1, 1 },
          true,
          Qt::Key_Left,
          {},
          { 1, 1 },
          '.' },
        { "down refused at the edge",
          { "...", "..." },
          { 1, 2 },
          true,
          Qt::Key_Down,
          {},
          { 1, 2 },
          '.' },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = gridFromRows(c.rows);
        grid->CursorPos = c.cursor;
        grid->Across = c.across;
        // A key of 0 marks a typed-text case.
        if (c.key)
            EXPECT_TRUE(grid->KeyDown(c.key, Qt::NoModifier));
        else
            grid->GridKeyPress(c.text);
        EXPECT_EQ(grid->CursorPos, c.expectedCursor);
        // For backspace this shows the square being erased; even the block at (2,1) becomes an
        // empty letter square.
        EXPECT_EQ(shown(*grid->SquareAt(c.cursor)), c.expectedStart);
    }
}

// Alt+Backspace is the Undo key: the window's Undo command takes it while
// there is something to undo, so the grid meets it when there is not, or
// just after an edit before the command has caught up.
TEST(GridInputTest, AltBackspaceUndoesAndNeverErases)
{
    auto grid = gridFromRows({ "AB.", "..." });
    // Emptying the history and clearing Modified gives a state with nothing to undo. Alt+Backspace
    // must still report the key as handled, yet change nothing.
    grid->History->Entries.clear();
    grid->Modified = false;
    grid->CursorPos = QPoint(2, 1);
    EXPECT_TRUE(grid->KeyDown(Qt::Key_Backspace, Qt::AltModifier));
    EXPECT_EQ(rowsOf(*grid), (QStringList { "AB.", "..." }));
    EXPECT_EQ(grid->CursorPos, QPoint(2, 1));
    EXPECT_FALSE(grid->Modified);

    // Typing over the 'B' at (2,1) makes one undoable edit. Alt+Backspace then restores 'B' and
    // leaves the history empty.
    grid->GridKeyPress("x");
    ASSERT_EQ(rowsOf(*grid), (QStringList { "AX.", "..." }));
    EXPECT_TRUE(grid->KeyDown(Qt::Key_Backspace, Qt::AltModifier));
    EXPECT_EQ(rowsOf(*grid), (QStringList { "AB.", "..." }));
    EXPECT_EQ(grid->History->Count(), 0);

    // Backspace alone, and with Ctrl, still erases and steps back.
    const Qt::KeyboardModifiers plainOrCtrl[] = { Qt::NoModifier, Qt::ControlModifier };
    for (const Qt::KeyboardModifiers modifiers : plainOrCtrl) {
        grid->CursorPos = QPoint(2, 1);
        // The 'B' is put back on each pass, so both modifiers erase the same letter.
        grid->SquareAt(2, 1)->Letter = 'B';
        EXPECT_TRUE(grid->KeyDown(Qt::Key_Backspace, modifiers));
        EXPECT_EQ(rowsOf(*grid), (QStringList { "A..", "..." }));
        EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    }
}

// A 7x2 grid with syNormal symmetry. Ctrl+Right goes from (1,1) to (5,1), past the block, and then
// to (7,1). Ctrl+Left returns to (5,1).
TEST(GridInputTest, ModifiedKeys)
{
    auto grid = gridFromRows({ "...#...", "......." });
    grid->SetSymmetry(syNormal);
    grid->KeyDown(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(grid->CursorPos, QPoint(5, 1));
    grid->KeyDown(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(grid->CursorPos, QPoint(7, 1));
    grid->KeyDown(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(grid->CursorPos, QPoint(5, 1));

    grid->KeyDown(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(grid->SquareAt(5, 1)->LeftBar);
    // The edge between columns 4 and 5 on row 1 mirrors to the edge between columns 3 and 4 on row
    // 2, which is the left bar of (4,2).
    EXPECT_TRUE(grid->SquareAt(4, 2)->LeftBar);
    EXPECT_EQ(grid->CursorPos, QPoint(5, 1));
    grid->KeyDown(Qt::Key_Up, Qt::AltModifier); // first row: no bar
    EXPECT_FALSE(grid->SquareAt(5, 1)->TopBar);

    grid->CursorPos = QPoint(2, 1);
    grid->KeyDown(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->SquareAt(2, 1)->SquareType, sqVoid);
    // (2,1) mirrors to (7 + 1 - 2, 2 + 1 - 1) = (6,2).
    EXPECT_EQ(grid->SquareAt(6, 2)->SquareType, sqVoid);

    grid->KeyDown(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(grid->SquareAt(2, 1)->SquareType, sqClue);
    EXPECT_EQ(grid->SquareAt(6, 2)->SquareType, sqClue);
    // Ctrl+Space turns the void pair into clue squares and moves the cursor on one square across.
    EXPECT_EQ(grid->CursorPos, QPoint(3, 1));

    grid->KeyDown(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(grid->Across);
    // F5 is not an input key, so KeyDown returns false.
    EXPECT_FALSE(grid->KeyDown(Qt::Key_F5, Qt::NoModifier));
}

// On a 3x3 grid with syNormal, the centre (2,2) is its own partner, so Space lays one block; (1,2)
// pairs with (3,2), so it lays two.
TEST(GridInputTest, SpaceOnTheCentreOfAnOddGridLaysOneBlock)
{
    for (QPoint pos : { QPoint(2, 2), QPoint(1, 2) }) {
        auto grid = gridFromRows({ "...", "...", "..." });
        grid->SetSymmetry(syNormal);
        grid->CursorPos = pos;
        grid->KeyDown(Qt::Key_Space, Qt::NoModifier);
        EXPECT_EQ(grid->BlockCount(), pos == QPoint(2, 2) ? 1 : 2);
    }
}

// While Busy, typing is ignored and KeyDown returns false. In PuzzleView a left click neither
// moves the cursor nor enters anything.
TEST(GridInputTest, NothingHappensWhileBusyOrInPuzzleView)
{
    auto grid = gridFromRows({ "...", "..." });
    grid->Busy = true;
    grid->GridKeyPress("a");
    EXPECT_FALSE(grid->KeyDown(Qt::Key_Space, Qt::NoModifier));
    grid->Busy = false;
    grid->PuzzleView = true;
    grid->MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 10);
    EXPECT_EQ(grid->CursorPos, QPoint(1, 1));
    EXPECT_EQ(grid->SquareAt(1, 1)->Letter, EmptyLetter);
}

struct ClickCase
{
    const char *name;
    bool noBlocks;
    // Pixels start at 0 and cells are 20 wide, so the column is x / 20 + 1; (42,30) is square
    // (3,2).
    QPoint pixel;
    // What changes: a left bar, a top bar or a block at the square, or nothing.
    char change; // 'L', 'T', '#', '-'
    QPoint square;
};

// With t = 3, a point less than 3 pixels from an inner edge selects a bar. So 42 and 38, each 2
// from the edge at 40, put a left bar on (3,2), while 43 lays a block. Near the outer edge a block
// is laid.
TEST(GridInputTest, DoubleClickThresholds)
{
    // Cells of 20 pixels, bars 4 wide: t = 3.
    const ClickCase cases[] = {
        { "2 px right of an inner vertical edge", false, { 42, 30 }, 'L', { 3, 2 } },
        { "2 px left of an inner vertical edge", false, { 38, 30 }, 'L', { 3, 2 } },
        { "3 px off the edge is the square", false, { 43, 30 }, '#', { 3, 2 } },
        { "near a horizontal edge", false, { 30, 21 }, 'T', { 2, 2 } },
        { "the middle of a square", false, { 30, 30 }, '#', { 2, 2 } },
        { "beside the outer edge", false, { 1, 30 }, '#', { 1, 2 } },
        { "barred: nearest edge vertical", true, { 41, 28 }, 'L', { 3, 2 } },
        { "barred: nearest edge horizontal", true, { 35, 39 }, 'T', { 2, 3 } },
        { "barred: outer edge does nothing", true, { 1, 30 }, '-', { 1, 2 } },
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = gridFromRows({ "....", "....", "...." });
        // With NoBlocks the nearest edge wins at any distance. At (41,28) the edge at x = 40 is 1
        // away, so the left bar goes on (3,2). At (35,39) the edge at y = 40 is 1 away, so the top
        // bar goes on (2,3). At (1,30) the nearest edge is the outer one, so nothing changes.
        grid->NoBlocks = c.noBlocks;
        grid->SetCellSize(20);
        grid->BarWidth = 4;
        grid->MouseDown(Qt::LeftButton, Qt::NoModifier, c.pixel.x(), c.pixel.y());
        grid->MouseUp();
        grid->GridDblClick();
        int bars = 0;
        // Counts every bar in the grid, so that each case can insist on exactly one bar or none.
        for (const auto &s : grid->Squares)
            bars += s->LeftBar + s->TopBar;
        const TSquare &s = *grid->SquareAt(c.square);
        switch (c.change) {
        case 'L':
            EXPECT_TRUE(s.LeftBar);
            EXPECT_EQ(bars, 1);
            break;
        case 'T':
            EXPECT_TRUE(s.TopBar);
            EXPECT_EQ(bars, 1);
            break;
        case '#':
            EXPECT_EQ(s.SquareType, sqBlock);
            EXPECT_EQ(bars, 0);
            break;
        default:
            EXPECT_EQ(bars, 0);
            EXPECT_EQ(grid->BlockCount(), 0);
        }
    }
}

// An Alt+double-click at (10,10), square (1,1), makes a clue square. A plain double-click at
// (30,30) turns the block at (2,2) back into a letter square.
TEST(GridInputTest, DoubleClickWithAltOrOnABlock)
{
    auto grid = gridFromRows({ "...", ".#.", "..." });
    grid->SetCellSize(20);
    grid->MouseDown(Qt::LeftButton, Qt::AltModifier, 10, 10);
    grid->GridDblClick();
    EXPECT_EQ(grid->SquareAt(1, 1)->SquareType, sqClue);
    grid->MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 30);
    grid->GridDblClick();
    EXPECT_EQ(grid->SquareAt(2, 2)->SquareType, sqLetter);
}

// Positions come in the order of grid.Squares, row-major, so expected lists are written row by
// row.
QList<QPoint> selected(const TGrid &grid)
{
    QList<QPoint> result;
    for (const auto &s : grid.Squares) {
        if (s->Selected)
            result << QPoint(s->Col, s->Row);
    }
    return result;
}

// A click at (5,5) sets the anchor at (1,1). A shift-click on square (3,3) selects the 9 squares
// between them. A shift-click on (2,2) shrinks this to 4, because each shift-click measures from
// the anchor and not from the last click. A plain click clears the selection. A Ctrl-click on
// (4,3) then selects it together with the cursor square (2,2).
TEST(GridInputTest, ShiftClickSelectsTheRectangleFromTheAnchor)
{
    auto grid = gridFromRows({ "....", "....", "...." });
    grid->SetCellSize(20);
    grid->MouseDown(Qt::LeftButton, Qt::NoModifier, 5, 5);
    grid->MouseUp();
    grid->MouseDown(Qt::LeftButton, Qt::ShiftModifier, 45, 45);
    grid->MouseUp();
    EXPECT_EQ(selected(*grid).size(), 9);
    grid->MouseDown(Qt::LeftButton, Qt::ShiftModifier, 25, 25);
    grid->MouseUp();
    EXPECT_EQ(selected(*grid), (QList<QPoint> { { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } }));
    // Along one row only.
    grid->MouseDown(Qt::LeftButton, Qt::ShiftModifier, 65, 5);
    // Checked before MouseUp, so the selection is already made when the button goes down.
    EXPECT_EQ(selected(*grid), (QList<QPoint> { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } }));
    grid->MouseUp();

    grid->MouseDown(Qt::LeftButton, Qt::NoModifier, 25, 25);
    EXPECT_TRUE(selected(*grid).isEmpty());
    grid->MouseUp();
    grid->MouseDown(Qt::LeftButton, Qt::ControlModifier, 65, 45);
    EXPECT_EQ(selected(*grid), (QList<QPoint> { { 2, 2 }, { 4, 3 } }));
    grid->MouseUp();

    grid->KeyDown(Qt::Key_Delete, Qt::NoModifier);
    grid->KeyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(selected(*grid).isEmpty());
}

// Dragging from (1,1) to square (3,2) selects 3 x 2 = 6 squares, and moving back to (2,1) shrinks
// this to 2. After MouseUp, moving the mouse selects nothing and leaves the cursor at (2,1), where
// the drag ended.
TEST(GridInputTest, DraggingSelects)
{
    auto grid = gridFromRows({ "....", "....", "...." });
    grid->SetCellSize(20);
    grid->MouseDown(Qt::LeftButton, Qt::NoModifier, 5, 5);
    grid->MouseMove(45, 25);
    EXPECT_EQ(selected(*grid).size(), 6);
    grid->MouseMove(25, 5);
    EXPECT_EQ(selected(*grid).size(), 2);
    grid->MouseUp();
    grid->MouseMove(65, 45);
    EXPECT_EQ(grid->CursorPos, QPoint(2, 1));
}

// ScopedNotices collects the notices raised while it exists. The first block expects none, and the
// last expects exactly one error. A second ContinueWord at (3,3) clears the flag that the first
// call set.
TEST(GridInputTest, ContinueWord)
{
    auto grid = gridFromRows({ "A#.", "B#.", "#.." });
    grid->CursorPos = QPoint(3, 1);
    {
        platform::ScopedNotices answers;
        grid->ContinueWord(true); // the across word at (3,1) has one letter
        // ...but the down word has three: it is continued from (3,3).
        EXPECT_TRUE(answers.notices().isEmpty());
    }
    EXPECT_TRUE(grid->SquareAt(3, 3)->Flags & sfAcrossContinues);
    grid->CursorPos = QPoint(3, 3);
    grid->ContinueWord(true);
    EXPECT_FALSE(grid->SquareAt(3, 3)->Flags & sfAcrossContinues);

    grid->CursorPos = QPoint(2, 3);
    platform::ScopedNotices answers;
    grid->ContinueWord(true);
    ASSERT_EQ(answers.texts(), QStringList { "You don't need to continue a one-letter word" });
    EXPECT_EQ(answers.notices().first().caption, QStringLiteral("Error"));
}

// Across from (2,3), DeleteWord clears X and Y, whose down words still have empty squares. It
// keeps W, which completes the down word COW, and moves the cursor to the word's start at (1,3).
TEST(GridInputTest, DeleteWordKeepsLettersOfCompleteCrossingWords)
{
    auto grid = gridFromRows({ "CAT", "O..", "WXY" });
    grid->CursorPos = QPoint(2, 3);
    grid->DeleteWord();
    EXPECT_EQ(grid->GetWord(QPoint(1, 3), true, false),
              QByteArray("W") + EmptyLetter + EmptyLetter);
    EXPECT_EQ(grid->CursorPos, QPoint(1, 3));
}

} // namespace
