/*
 * Unit tests for the grid model. Each test builds its own TGrid, changes squares directly or
 * through the grid's setters, converters and history, and then checks the resulting fields.
 * Squares are addressed by 1-based column and row throughout. A RecordingObserver can be attached
 * through grid.Observer to log squareChanged and cursorMoved notifications in call order.
 * Table-driven tests loop over arrays of cases and use SCOPED_TRACE, so a failure names the case
 * that broke.
 */
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/history.h"

#include <gtest/gtest.h>

namespace {

// Logs, in call order, the position of each square reported as changed and each cursor position
// reported, so a test can compare the exact sequence of notifications with an expected list.
struct RecordingObserver : TGridObserver
{
    QList<QPoint> changed;
    QList<QPoint> cursor;
    // Stores QPoint(Col, Row), the same 1-based order that SquareAt takes.
    void squareChanged(TSquare &square) override { changed << QPoint(square.Col, square.Row); }
    void cursorMoved(QPoint pos) override { cursor << pos; }
};

// In a fresh 15x15 grid the squares are stored row-major with 1-based coordinates. With no blocks
// or bars, only squares in column 1 start an across word and only squares in row 1 start a down
// word. The corner square (1,1) carries both flags.
TEST(GridModel, NewGridHasWordStartsOnlyAtLeftAndTopEdges)
{
    TGrid grid(15, 15, QStringLiteral("Untitled1"));
    ASSERT_EQ(grid.Squares.size(), 225u);
    for (std::size_t i = 0; i < grid.Squares.size(); ++i) {
        const TSquare &sq = *grid.Squares[i];
        SCOPED_TRACE(i);
        // Index 17, for example, gives column 17 % 15 + 1 = 3 and row 17 / 15 + 1 = 2.
        EXPECT_EQ(sq.Col, int(i % 15) + 1);
        EXPECT_EQ(sq.Row, int(i / 15) + 1);
        // SquareAt must return the very object stored in Squares, not a copy.
        EXPECT_EQ(grid.SquareAt(sq.Col, sq.Row), &sq);
        EXPECT_EQ(sq.StartsAcross(), sq.Col == 1);
        EXPECT_EQ(sq.StartsDown(), sq.Row == 1);
    }
    EXPECT_EQ(grid.SquareAt(1, 1)->WordStarts, wsAcross | wsDown);
}

TEST(GridModel, NonSquareGridIndexesRowMajor)
{
    TGrid grid(4, 3, QString());
    // (col - 1) + (row - 1) * Cols
    EXPECT_EQ(grid.SquareAt(4, 1), grid.Squares[3].get());
    // (1,2) is 0 + 1 * 4 = 4, the first square of the second row.
    EXPECT_EQ(grid.SquareAt(1, 2), grid.Squares[4].get());
    // (4,3) is 3 + 2 * 4 = 11, the last of the 12 squares.
    EXPECT_EQ(grid.SquareAt(4, 3), grid.Squares[11].get());
}

// Pins the initial value of each grid setting and of a sample square, so a change to any
// constructor default fails here.
TEST(GridModel, Defaults)
{
    TGrid grid(5, 7, QStringLiteral("Untitled3"));
    EXPECT_EQ(grid.FileName, QStringLiteral("Untitled3"));
    EXPECT_EQ(grid.Cols, 5);
    EXPECT_EQ(grid.Rows, 7);
    EXPECT_EQ(grid.CellSize, 0);
    EXPECT_EQ(grid.CursorPos, QPoint(1, 1));
    EXPECT_TRUE(grid.Across);
    EXPECT_EQ(grid.FillInText, QByteArray("%u letter word(s)"));
    EXPECT_EQ(grid.RtfFontIndex, -1);
    EXPECT_TRUE(grid.DrawingOnScreen);
    EXPECT_EQ(grid.YScale, 1);
    EXPECT_EQ(grid.PuzzleSquareSize, 700);
    EXPECT_EQ(grid.SolutionSquareSize, 700);
    EXPECT_EQ(grid.Zoom, 100);
    EXPECT_EQ(grid.BlockColor, 0u);
    EXPECT_EQ(grid.ClueSquareColor, clNone);
    EXPECT_FALSE(grid.ClueSquareColored);
    EXPECT_EQ(grid.LetterSize, 75);
    EXPECT_EQ(grid.LineWidthRatio, 4);
    EXPECT_EQ(grid.BarWidthRatio, 20);
    EXPECT_EQ(grid.NumberSize, 24);
    EXPECT_EQ(grid.Symmetry, syNone);
    EXPECT_EQ(grid.Numbering, nmNormal);
    EXPECT_EQ(grid.ClueNumbering, cnNormal);
    EXPECT_FALSE(grid.Modified);
    EXPECT_EQ(grid.ClueDatabase, nullptr);
    EXPECT_EQ(grid.ArrowCount, 0);
    // The seed is only range-checked, to 0..0xFFFFFF, rather than compared with a fixed value.
    EXPECT_GE(grid.ClueOrderSeed, 0);
    EXPECT_LE(grid.ClueOrderSeed, 0xFFFFFF);
    // The history points back to the grid that owns it.
    EXPECT_EQ(grid.History->Grid, &grid);
    EXPECT_EQ(grid.History->Capacity, 50);
    EXPECT_TRUE(grid.History->Recording);

    const TSquare &sq = *grid.SquareAt(3, 4);
    EXPECT_EQ(sq.Letter, EmptyLetter);
    EXPECT_EQ(sq.SquareType, sqLetter);
    EXPECT_EQ(sq.BackgroundColor, clNone);
    EXPECT_EQ(sq.TextColor, clDefault);
    EXPECT_EQ(sq.BlockColor, clDefault);
    EXPECT_EQ(sq.Flags, 0);
    EXPECT_EQ(sq.PreviewLetter, 0);
}

// Fixes the integer values of selected enumerators, which the test name calls stored values;
// renumbering one of these enums fails here. It also checks that ArrowTypeNames is indexed by
// arrow type.
TEST(GridModel, StoredEnumerationValues)
{
    EXPECT_EQ(int(sqCovered), 4);
    EXPECT_EQ(int(syTopBottom), 4);
    EXPECT_EQ(int(nmNone), 3);
    EXPECT_EQ(int(cnRandom), 3);
    EXPECT_EQ(int(vmSolution), 2);
    EXPECT_EQ(int(lsRoman), 2);
    EXPECT_EQ(int(btClueBlock), 1);
    EXPECT_EQ(int(atLeftDown), 12);
    EXPECT_STREQ(ArrowTypeNames[atRightDown], "Right Down");
}

// CheckedSquareAt returns null for any position outside 1..Cols and 1..Rows, including zero,
// negative and INT_MAX columns. Otherwise it returns the square whose own Col and Row match the
// request.
TEST(GridModel, CheckedAccessorRejectsPositionsOutsideTheGrid)
{
    TGrid grid(4, 3, QString());
    const struct
    {
        int col, row;
        bool inside;
    } cases[] = {
        { 1, 1, true },  { 4, 3, true },    { 0, 1, false }, { 1, 0, false },       { 5, 1, false },
        { 1, 4, false }, { -1, -1, false }, { 4, 4, false }, { INT_MAX, 1, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        TSquare *sq = grid.CheckedSquareAt(c.col, c.row);
        EXPECT_EQ(sq != nullptr, c.inside);
        if (sq) {
            EXPECT_EQ(sq->Col, c.col);
            EXPECT_EQ(sq->Row, c.row);
        }
    }
}

// Each setter is tried on one square type. A colour is stored only where the table says it
// applies, and sfOwnFormat is set exactly then. A background colour is refused on a block but
// accepted on a void. A text colour is accepted only on letter and clue squares, and a block
// colour only on blocks. Bold and italic are accepted on a block and a void.
TEST(SquareSetters, EachIsSubjectToTheSquareType)
{
    enum Setter { Background, Text, Block, Bold, Italic };
    const struct
    {
        TSquareType type;
        Setter setter;
        bool applies;
    } cases[] = {
        { sqLetter, Background, true }, { sqBlock, Background, false },
        { sqVoid, Background, true },   { sqLetter, Text, true },
        { sqBlock, Text, false },       { sqVoid, Text, false },
        { sqClue, Text, true },         { sqLetter, Block, false },
        { sqBlock, Block, true },       { sqVoid, Block, false },
        { sqBlock, Bold, true },        { sqVoid, Italic, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " setter " << c.setter);
        // A fresh grid for each case, so flags left by one case cannot leak into the next.
        TGrid grid(2, 2, QString());
        TSquare &sq = *grid.SquareAt(1, 1);
        sq.SquareType = c.type;
        const TColor colour = 0x123456;
        switch (c.setter) {
        case Background:
            sq.SetBackgroundColor(colour);
            EXPECT_EQ(sq.BackgroundColor == colour, c.applies);
            break;
        case Text:
            sq.SetTextColor(colour);
            EXPECT_EQ(sq.TextColor == colour, c.applies);
            break;
        case Block:
            sq.SetBlockColor(colour);
            EXPECT_EQ(sq.BlockColor == colour, c.applies);
            break;
        case Bold:
            sq.SetBold(true);
            EXPECT_TRUE(sq.Bold);
            break;
        case Italic:
            sq.SetItalic(true);
            EXPECT_TRUE(sq.Italic);
            break;
        }
        // The Bold and Italic rows have applies set to true, so this also checks that those
        // setters set sfOwnFormat.
        EXPECT_EQ(bool(sq.Flags & sfOwnFormat), c.applies);
    }
}

// A letter square is blocked only on a side that has a bar. Blocks and clue squares count as open
// but block both directions. Void and covered squares are neither open nor passable.
TEST(SquareAccessors, OpenAndBlocked)
{
    const struct
    {
        TSquareType type;
        bool leftBar, topBar;
        bool open, blockedLeft, blockedAbove;
    } cases[] = {
        { sqLetter, false, false, true, false, false },
        { sqLetter, true, false, true, true, false },
        { sqLetter, false, true, true, false, true },
        { sqBlock, false, false, true, true, true },
        { sqClue, false, false, true, true, true },
        { sqVoid, false, false, false, true, true },
        { sqCovered, false, false, false, true, true },
    };
    // One square is reused for every case, because each field the three accessors read is reset on
    // every pass.
    TGrid grid(1, 1, QString());
    TSquare &sq = *grid.SquareAt(1, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        sq.SquareType = c.type;
        sq.LeftBar = c.leftBar;
        sq.TopBar = c.topBar;
        EXPECT_EQ(sq.IsOpen(), c.open);
        EXPECT_EQ(sq.BlockedLeft(), c.blockedLeft);
        EXPECT_EQ(sq.BlockedAbove(), c.blockedAbove);
    }
}

// Selecting a covered square is refused. Selecting a square that is already selected sends no
// second notification. So the observer sees (3,1) only twice, once for the select and once for the
// deselect, and never sees (2,1).
TEST(SquareSelection, ChangesNotifyOnceAndCoveredSquaresStayUnselected)
{
    TGrid grid(3, 1, QString());
    RecordingObserver observer;
    grid.Observer = &observer;
    TSquare &covered = *grid.SquareAt(2, 1);
    covered.SquareType = sqCovered;
    covered.SetSelected(true);
    EXPECT_FALSE(covered.Selected);

    TSquare &sq = *grid.SquareAt(3, 1);
    sq.SetSelected(true);
    sq.SetSelected(true);
    EXPECT_TRUE(sq.Selected);
    sq.SetSelected(false);
    EXPECT_EQ(observer.changed, (QList<QPoint> { { 3, 1 }, { 3, 1 } }));
}

// Building a TClueSquare adds one arrow to the grid's count, and destroying it takes the arrow
// away again. Continuations count one per direction turned on, and only when the state really
// changes.
TEST(ArrowCount, FollowsClueSquaresAndContinuations)
{
    TGrid grid(3, 3, QString());
    {
        // Built on its own rather than through ConvertToClueSquare, so it lives only in this block
        // and its destructor has to give the arrow back.
        TClueSquare temporary(&grid, 2, 2, 0);
        EXPECT_EQ(grid.ArrowCount, 1);
        EXPECT_EQ(temporary.SquareType, sqClue);
        EXPECT_EQ(temporary.AClueLines, QByteArrayList { "Clue" });
    }
    EXPECT_EQ(grid.ArrowCount, 0);

    TSquare &sq = *grid.SquareAt(1, 2);
    sq.SetContinuation(true, true);
    EXPECT_TRUE(sq.HasContinuation(true));
    EXPECT_FALSE(sq.HasContinuation(false));
    EXPECT_TRUE(sq.NoNumber);
    sq.SetContinuation(true, true); // no change of state, no change of count
    EXPECT_EQ(grid.ArrowCount, 1);
    sq.SetContinuation(false, true);
    EXPECT_EQ(grid.ArrowCount, 2);
    // Turning the across continuation off clears NoNumber even though the down continuation is
    // still set.
    sq.SetContinuation(true, false);
    EXPECT_EQ(grid.ArrowCount, 1);
    EXPECT_FALSE(sq.NoNumber);
}

// Converting keeps continuation arrows and adds or removes only the clue square's own arrow. The
// count goes 1 with the continuation, 2 as a clue square, back to 1 after converting back, and 0
// once the continuation is cleared.
TEST(ArrowCount, ConversionsKeepTheCountOfExistingArrows)
{
    TGrid grid(3, 3, QString());
    grid.SquareAt(2, 2)->SetContinuation(false, true);
    ASSERT_EQ(grid.ArrowCount, 1);
    TClueSquare *clueSquare = grid.ConvertToClueSquare(grid.SquareAt(2, 2));
    EXPECT_TRUE(clueSquare->HasContinuation(false));
    EXPECT_EQ(grid.ArrowCount, 2); // the continuation plus the clue square
    TSquare *plain = grid.ConvertToSquare(clueSquare);
    EXPECT_TRUE(plain->HasContinuation(false));
    EXPECT_EQ(grid.ArrowCount, 1);
    plain->SetContinuation(false, false);
    EXPECT_EQ(grid.ArrowCount, 0);
}

// ConvertToClueSquare puts a new square at the same position. The letter, the letter-visible flag
// and the background colour carry over, while the across clue and its flag are dropped. Converting
// back gives a plain TSquare with the letter and the colour kept.
TEST(Conversion, ClueSquareDropsTheCluesOfTheOldSquare)
{
    TGrid grid(5, 5, QString());
    TSquare *sq = grid.SquareAt(2, 3);
    sq->AcrossClue = std::make_unique<TClue>();
    sq->AcrossClue->Text = "Capital of France";
    sq->Flags |= sfAcrossClue | sfLetterVisible;
    sq->Letter = 'P';
    sq->SetBackgroundColor(0x00FF00);
    sq->LeftBar = true;
    sq->SetStartsAcross(true);

    TClueSquare *clueSquare = grid.ConvertToClueSquare(sq);
    EXPECT_EQ(grid.SquareAt(2, 3), clueSquare);
    EXPECT_EQ(clueSquare->SquareType, sqClue);
    EXPECT_EQ(clueSquare->AcrossClue, nullptr);
    EXPECT_FALSE(clueSquare->Flags & sfAcrossClue);
    EXPECT_TRUE(clueSquare->Flags & sfLetterVisible);
    EXPECT_EQ(clueSquare->Letter, 'P');
    EXPECT_EQ(clueSquare->BackgroundColor, 0x00FF00u);
    // Bars and word starts belong to the position, and the caller updates
    // them; they are not copied.
    EXPECT_FALSE(clueSquare->LeftBar);
    EXPECT_EQ(clueSquare->WordStarts, 0);
    EXPECT_EQ(clueSquare->Col, 2);
    EXPECT_EQ(clueSquare->Row, 3);
    EXPECT_EQ(grid.ArrowCount, 1);

    // A right arrow is chosen before converting back, and the count must still fall to 0.
    clueSquare->ArrowSet = 1 << atRight;
    TSquare *plain = grid.ConvertToSquare(clueSquare);
    // The returned object is really a TSquare, not a clue square that has only been retyped.
    EXPECT_EQ(dynamic_cast<TClueSquare *>(plain), nullptr);
    EXPECT_EQ(plain->SquareType, sqLetter);
    EXPECT_EQ(plain->Letter, 'P');
    EXPECT_EQ(plain->BackgroundColor, 0x00FF00u);
    EXPECT_EQ(grid.ArrowCount, 0);
}

// CopyAttributes between a clue square and a square of any other type, in either direction, leaves
// each square's own type alone.
TEST(Conversion, CopyingBetweenAClueSquareAndAnyOtherNeverChangesTheType)
{
    const TSquareType types[] = { sqLetter, sqBlock, sqVoid, sqCovered };
    for (TSquareType other : types) {
        SCOPED_TRACE(int(other));
        TGrid grid(2, 1, QString());
        TClueSquare *clueSquare = grid.ConvertToClueSquare(grid.SquareAt(1, 1));
        TSquare &sq = *grid.SquareAt(2, 1);
        sq.SquareType = other;
        sq.CopyAttributes(*clueSquare);
        EXPECT_EQ(sq.SquareType, other);
        clueSquare->CopyAttributes(sq);
        EXPECT_EQ(clueSquare->SquareType, sqClue);
    }
}

// Between two ordinary squares, CopyAttributes copies the type, the letter and BlankInPuzzle, but
// not the block colour, the top bar or the selection.
TEST(Conversion, CopyAttributesCopiesTypeBetweenOrdinarySquares)
{
    TGrid grid(2, 1, QString());
    TSquare &source = *grid.SquareAt(1, 1);
    TSquare &target = *grid.SquareAt(2, 1);
    source.SquareType = sqBlock;
    source.SetBlockColor(0x0000FF);
    source.Letter = 'Q';
    source.BlankInPuzzle = true;
    source.TopBar = true;
    source.SetSelected(true);
    target.CopyAttributes(source);
    EXPECT_EQ(target.SquareType, sqBlock);
    EXPECT_EQ(target.Letter, 'Q');
    EXPECT_TRUE(target.BlankInPuzzle);
    // The setters ran while the target was still a letter square.
    EXPECT_EQ(target.BlockColor, clDefault);
    EXPECT_FALSE(target.TopBar);
    EXPECT_FALSE(target.Selected);
}

// The source's across clue must not reach the target, and the target's own down clue must survive.
TEST(Conversion, CopyAttributesKeepsTheTargetsOwnClueFlags)
{
    TGrid grid(2, 1, QString());
    TSquare &source = *grid.SquareAt(1, 1);
    TSquare &target = *grid.SquareAt(2, 1);
    source.AcrossClue = std::make_unique<TClue>();
    source.Flags |= sfAcrossClue;
    target.DownClue = std::make_unique<TClue>();
    target.Flags |= sfDownClue;
    target.CopyAttributes(source);
    // The flags still say exactly which clues the target holds.
    EXPECT_FALSE(target.Flags & sfAcrossClue);
    EXPECT_EQ(target.AcrossClue, nullptr);
    EXPECT_TRUE(target.Flags & sfDownClue);
    EXPECT_NE(target.DownClue, nullptr);
}

// A real colour sets ClueSquareColored and clNone clears it, so the flag always follows the
// colour.
TEST(GridOperations, ClueSquareColourKeepsItsFlag)
{
    TGrid grid(1, 1, QString());
    grid.SetClueSquareColor(0xC0C0C0);
    EXPECT_TRUE(grid.ClueSquareColored);
    grid.SetClueSquareColor(clNone);
    EXPECT_FALSE(grid.ClueSquareColored);
}

// ToggleDirection flips Across, marks the open history operation as ended and reports the
// unchanged cursor position to the observer exactly once.
TEST(GridOperations, ToggleDirectionClosesTheOperation)
{
    TGrid grid(3, 3, QString());
    RecordingObserver observer;
    grid.Observer = &observer;
    // An hcEmpty entry opens an operation that the toggle is then expected to close.
    grid.History->AddEntry(1, 1, hcEmpty);
    ASSERT_FALSE(grid.History->GetEndOp());
    grid.ToggleDirection();
    EXPECT_FALSE(grid.Across);
    EXPECT_TRUE(grid.History->GetEndOp());
    EXPECT_EQ(observer.cursor, QList<QPoint> { QPoint(1, 1) });
    grid.ToggleDirection();
    EXPECT_TRUE(grid.Across);
}

// Clearing every square empties the letter square's letter and across clue and the empty square's
// down clue, along with their clue flags. The block keeps its letter. Only the one real letter
// change is recorded, and its entry holds the old letter 'A'.
TEST(GridOperations, ClearLetterAndCluesRecordsOnlyLetters)
{
    TGrid grid(3, 1, QString());
    TSquare &letter = *grid.SquareAt(1, 1);
    letter.Letter = 'A';
    letter.AcrossClue = std::make_unique<TClue>();
    letter.Flags |= sfAcrossClue;
    TSquare &empty = *grid.SquareAt(2, 1);
    empty.DownClue = std::make_unique<TClue>();
    empty.Flags |= sfDownClue;
    TSquare &block = *grid.SquareAt(3, 1);
    block.SquareType = sqBlock;
    block.Letter = 'B';

    // Applies the TGrid member to each square of the grid.
    grid.ForEachSquare(&TGrid::ClearLetterAndClues);

    EXPECT_EQ(letter.Letter, EmptyLetter);
    EXPECT_EQ(letter.AcrossClue, nullptr);
    EXPECT_EQ(letter.Flags & (sfAcrossClue | sfDownClue), 0);
    EXPECT_EQ(empty.DownClue, nullptr);
    EXPECT_EQ(empty.Flags & (sfAcrossClue | sfDownClue), 0);
    EXPECT_EQ(block.Letter, 'B'); // a block keeps its hidden letter
    ASSERT_EQ(grid.History->Count(), 1);
    EXPECT_EQ(grid.History->Entries[0].Code, 'A');
    EXPECT_TRUE(grid.Modified);
}

// Only the two selected squares are cleared; (1,2) keeps its 'Z'.
TEST(GridOperations, ForEachSelectedVisitsOnlySelectedSquares)
{
    TGrid grid(3, 2, QString());
    grid.SquareAt(2, 1)->Letter = 'X';
    grid.SquareAt(3, 2)->Letter = 'Y';
    grid.SquareAt(1, 2)->Letter = 'Z';
    grid.SquareAt(2, 1)->SetSelected(true);
    grid.SquareAt(3, 2)->SetSelected(true);
    grid.ForEachSelected(&TGrid::ClearLetterAndClues);
    EXPECT_EQ(grid.SquareAt(2, 1)->Letter, EmptyLetter);
    EXPECT_EQ(grid.SquareAt(3, 2)->Letter, EmptyLetter);
    EXPECT_EQ(grid.SquareAt(1, 2)->Letter, 'Z');
}

// After 3050 entries the capacity has grown from 50 to exactly 3050. The 3051st entry drops the
// 100 oldest at once, leaving 3050 - 100 + 1 = 2951 entries with entry 100 first. Once Recording
// is off, AddEntry stores nothing.
TEST(History, GrowsInStepsThenDropsTheOldest)
{
    TGrid grid(1, 1, QString());
    THistList &history = *grid.History;
    for (int i = 0; i < 3050; ++i)
        history.AddEntry(i % 200 + 1, 1, 'A');
    EXPECT_EQ(history.Capacity, 3050);
    history.AddEntry(255, 255, 'Z');
    ASSERT_EQ(history.Count(), 2951);
    EXPECT_EQ(history.Entries.front().Col, 100 % 200 + 1); // entry 100 is now the oldest
    EXPECT_EQ(history.Entries.back().Col, 255);

    history.Recording = false;
    history.AddEntry(1, 1, 'B');
    EXPECT_EQ(history.Count(), 2951);
}

} // namespace
