/*
 * Checks that the word-start flags kept up to date edit by edit always equal the rule recomputed
 * from scratch, then covers clue numbering, reading words through bars, continuations and links,
 * writing words as one undo step, and Autofind. Autofind is driven through a fake grid host that a
 * fixture installs for each test and removes afterwards. The host records the request the grid
 * builds and answers it with a preset word.
 */
#include "gridfixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/gridhost.h"
#include "gridwright/core/history.h"

#include "platform/notice.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray word(const TGrid &grid, int c, int r, bool across, bool links = false)
{
    return grid.GetWord(QPoint(c, r), across, links);
}

// Compares every square's flags with expectedWordStarts, the rule worked out from the grid alone.
// An ASSERT here returns only from this helper, so callers must check HasFatalFailure themselves.
void expectStartsFollowTheRule(const TGrid &grid)
{
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c) {
            SCOPED_TRACE(QStringLiteral("square %1,%2").arg(c).arg(r).toStdString());
            ASSERT_EQ(grid.SquareAt(c, r)->WordStarts, expectedWordStarts(grid, c, r));
        }
    }
}

// Each case makes 3000 random edits on an empty grid and checks the whole grid after every one.
// This catches an incremental update that forgets a neighbour, as on the tiny 2x2 grid or at the
// edges of the 21x21 one.
TEST(WordStarts, IncrementalUpdatesMatchAFullRecomputeAfterRandomEdits)
{
    struct Case
    {
        int cols, rows;
        unsigned seed;
    };
    const Case cases[] = { { 15, 15, 1 }, { 2, 2, 2 }, { 3, 7, 3 }, { 9, 4, 4 }, { 21, 21, 5 } };
    for (const Case &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.cols << "x" << tc.rows << " seed " << tc.seed);
        TGrid grid(tc.cols, tc.rows, QString());
        grid.SetMetrics(20);
        std::mt19937 random(tc.seed);
        for (int step = 0; step < 3000; ++step) {
            // Column and row are drawn 1-based, as SquareAt takes them.
            TSquare &s = *grid.SquareAt(int(random() % unsigned(tc.cols)) + 1,
                                        int(random() % unsigned(tc.rows)) + 1);
            switch (random() % 7) {
            case 0:
                grid.MakeBlock(s);
                break;
            case 1:
                grid.MakeVoid(s);
                break;
            case 2:
                grid.MakeClueSquare(s);
                break;
            case 3:
                grid.ClearSquare(s);
                break;
            case 4:
                grid.SetSquareContent('A' + char(random() % 26), s);
                break;
            case 5:
                // A left bar is toggled only where a square lies to the left. Likewise, a top bar
                // is toggled only below the first row.
                if (s.Col > 1)
                    grid.ToggleLeftBar(s);
                break;
            case 6:
                if (s.Row > 1)
                    grid.ToggleTopBar(s);
                break;
            }
            expectStartsFollowTheRule(grid);
            // Stops the whole test at the first mismatch instead of reporting the same broken
            // state for every remaining step.
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(WordStarts, CentreBlockOfThreeByThree)
{
    auto grid = gridFromRows({ "...", ".#.", "..." });
    // Indexed [row][col]. (1,1) starts both words, (3,1) only down and (1,3) only across. The edge
    // squares beside the block start nothing, being one-letter pieces or inside a longer run.
    const std::uint8_t expected[3][3] = {
        { wsAcross | wsDown, 0, wsDown },
        { 0, 0, 0 },
        { wsAcross, 0, 0 },
    };
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid->SquareAt(c, r)->WordStarts, expected[r - 1][c - 1]) << c << "," << r;
    }
}

TEST(WordStarts, ABlockStartsTheNextWordOnlyWhenTwoOpenSquaresFollow)
{
    struct Case
    {
        const char *row;
        int blockCol;
        bool nextStarts;
    };
    // The square after the block starts across only when it and the square after it are open
    // letter squares.
    const Case cases[] = {
        { ".....", 2, true }, // (3) and (4) open
        { "...#.", 2, false }, // (4) blocked: (3) is a one-letter piece
        { "..._.", 2, false }, // a void ends words as well
        { ".....", 4, false }, // second-last column: nothing set
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.row);
        auto grid = gridFromRows({ tc.row, "....." });
        grid->MakeBlock(*grid->SquareAt(tc.blockCol, 1));
        EXPECT_EQ(grid->SquareAt(tc.blockCol + 1, 1)->StartsAcross(), tc.nextStarts);
        expectStartsFollowTheRule(*grid);
    }
}

TEST(WordStarts, ABarSplitsARun)
{
    auto grid = gridFromRows({ "......", "......" });
    // A left bar on column 4 splits the six-square run into columns 1-3 and 4-6. Reading from
    // column 2 or column 6 therefore gives three empty letters each.
    grid->ToggleLeftBar(*grid->SquareAt(4, 1));
    EXPECT_TRUE(grid->SquareAt(1, 1)->StartsAcross());
    EXPECT_TRUE(grid->SquareAt(4, 1)->StartsAcross());
    EXPECT_EQ(word(*grid, 2, 1, true), QByteArray(3, EmptyLetter));
    EXPECT_EQ(word(*grid, 6, 1, true), QByteArray(3, EmptyLetter));

    // A bar before the last square leaves a one-letter piece with no start.
    grid->ToggleLeftBar(*grid->SquareAt(6, 2));
    EXPECT_FALSE(grid->SquareAt(6, 2)->StartsAcross());
    EXPECT_TRUE(grid->SquareAt(1, 2)->StartsAcross());
    expectStartsFollowTheRule(*grid);

    // Toggling the same bar again removes it, so the run joins up and reads six letters from any
    // square in it.
    grid->ToggleLeftBar(*grid->SquareAt(4, 1));
    EXPECT_FALSE(grid->SquareAt(4, 1)->StartsAcross());
    EXPECT_EQ(word(*grid, 6, 1, true).size(), 6);
}

TEST(WordStarts, NonLetterSquaresClearArrowsThatNoLongerLeadToAWord)
{
    auto grid = gridFromRows({ "*....", ".....", "....." });
    auto &clue = static_cast<TClueSquare &>(*grid->SquareAt(1, 1));
    // Each arrow is one bit of ArrowSet, at the index of its direction.
    clue.ArrowSet = (1 << atRight) | (1 << atDown) | (1 << atDownRight);
    grid->MakeBlock(*grid->SquareAt(2, 1)); // offset (+1, 0): Right
    EXPECT_EQ(clue.ArrowSet, (1 << atDown) | (1 << atDownRight));
    grid->MakeBlock(*grid->SquareAt(2, 3)); // offset (+1, +2): Left Up, not ours
    EXPECT_EQ(clue.ArrowSet, (1 << atDown) | (1 << atDownRight));
    grid->MakeBlock(*grid->SquareAt(1, 2)); // the clue is at (0, -1): Down led into it
    EXPECT_EQ(clue.ArrowSet, 1 << atDownRight);
}

TEST(Numbering, NoNumberStartsAreCountedOnlyByNumberedSquare)
{
    auto grid = gridFromRows({ "..#..", ".....", "..#.." });
    // Squares is in row order, so index = (row - 1) * 5 + (col - 1). The seven starts are (1,1),
    // (2,1), (4,1), (5,1), (1,2), (1,3) and (4,3).
    QList<int> starts;
    for (int i = 0; i < int(grid->Squares.size()); ++i) {
        if (grid->Squares[i]->WordStarts)
            starts << i;
    }
    ASSERT_EQ(starts, QList<int>({ 0, 1, 3, 4, 5, 10, 13 }));
    EXPECT_EQ(grid->ClueNumberText(starts[4]), "5");
    EXPECT_EQ(grid->NumberedSquare(5), grid->Squares[starts[4]].get());

    // Marking the second start NoNumber drops it from the shown numbers, so index 5 now reads "4".
    // NumberedSquare(5) still finds that square, because it counts every start. The test also
    // expects index 14, which has no start, to read "6", the number of the start before it.
    // NumberedSquare gives null past the seventh start and for 0.
    grid->Squares[starts[1]]->NoNumber = true;
    EXPECT_EQ(grid->ClueNumberText(starts[4]), "4");
    EXPECT_EQ(grid->NumberedSquare(5), grid->Squares[starts[4]].get());
    EXPECT_EQ(grid->ClueNumberText(14), "6");
    EXPECT_EQ(grid->NumberedSquare(8), nullptr);
    EXPECT_EQ(grid->NumberedSquare(0), nullptr);
}

TEST(Numbering, CountsByDirectionAndBlocks)
{
    auto grid = gridFromRows({ "...*", ".#..", "...." });
    EXPECT_EQ(grid->ClueCount(true), 3); // rows 1, 3 and (3,2)
    EXPECT_EQ(grid->ClueCount(false), 3); // columns 1, 3, 4 from (4,2)
    EXPECT_EQ(grid->BlockCount(), 2); // the block and the clue square
    grid->SquareAt(1, 3)->NoNumber = true;
    EXPECT_EQ(grid->ClueCount(true), 2);
    EXPECT_EQ(grid->ClueCount(false), 3);
}

TEST(Numbering, NewCodeIsAPermutationOfTheAlphabet)
{
    TGrid grid(3, 3, QString());
    grid.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    grid.NewCode();
    // Sorting the code table must give back the alphabet exactly, so every letter appears once.
    QByteArray sorted = grid.CodeTable;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, grid.Alphabet);

    // With an alphabet of 300 letters, the code table holds no more than 255 entries.
    grid.Alphabet = QByteArray(300, 'A');
    grid.NewCode();
    EXPECT_EQ(grid.CodeTable.size(), 255);
}

TEST(GetWord, ReadsTheRunThroughAPosition)
{
    auto grid = gridFromRows({ "AB#CD", "E.FGH" });
    EXPECT_EQ(word(*grid, 2, 1, true), "AB");
    EXPECT_EQ(grid->WordStart(QPoint(2, 1), true), QPoint(1, 1));
    EXPECT_EQ(word(*grid, 4, 2, true), QByteArray("E") + EmptyLetter + "FGH");
    EXPECT_EQ(word(*grid, 2, 2, false), QByteArray("B") + EmptyLetter);
    // A non-letter square reads the word after it.
    EXPECT_EQ(grid->WordStart(QPoint(3, 1), true), QPoint(4, 1));
    EXPECT_EQ(word(*grid, 3, 1, true), "CD");
}

TEST(GetWord, ANonLetterSquareInTheLastColumnReadsNothing)
{
    // Column 3 of row 1 is a block with no square after it, so there is no word to read. The block
    // made at (2,2) likewise leaves no down word below it.
    auto grid = gridFromRows({ "AB#", "CDE" });
    EXPECT_EQ(word(*grid, 3, 1, true), QByteArray());
    grid->MakeBlock(*grid->SquareAt(2, 2));
    EXPECT_EQ(word(*grid, 2, 2, false), QByteArray());
}

TEST(GetWord, FollowsContinuationsAndLinks)
{
    auto grid = gridFromRows({ "ABC#", "##D#", "##E#", "FGH#" });
    // The continuation on (3,1) turns the across word down column 3. With links followed it reads
    // A B C, then D E H down to the foot.
    grid->SquareAt(3, 1)->SetContinuation(false, true); // across word turns down
    EXPECT_EQ(word(*grid, 1, 1, true, false), "ABC");
    EXPECT_EQ(word(*grid, 1, 1, true, true), "ABCDEH");

    // The across word at row 4 links on to the down word of column 3.
    auto clue = std::make_unique<TClue>();
    clue->Link = std::make_unique<TLink>();
    clue->Link->NextCol = 3;
    clue->Link->NextRow = 1;
    // NextAcross 0 names the down word starting at (3,1), which is C D E H. Appending it to F G H
    // gives "FGHCDEH".
    clue->Link->NextAcross = 0;
    grid->SquareAt(1, 4)->AcrossClue = std::move(clue);
    EXPECT_EQ(word(*grid, 2, 4, true, true), "FGHCDEH");
}

TEST(GetWord, LinkChainsThatLoopOrLeaveTheGridEnd)
{
    auto grid = gridFromRows({ "AB", "CD" });
    auto link = [&](int c, int r, bool across, int nextCol, int nextRow, bool nextAcross) {
        auto clue = std::make_unique<TClue>();
        clue->Link = std::make_unique<TLink>();
        clue->Link->NextCol = nextCol;
        clue->Link->NextRow = nextRow;
        clue->Link->NextAcross = nextAcross;
        (across ? grid->SquareAt(c, r)->AcrossClue : grid->SquareAt(c, r)->DownClue)
            = std::move(clue);
    };
    // The two links point at each other. Reading stops when the chain returns to a part already
    // read, rather than looping forever.
    link(1, 1, true, 1, 2, true);
    link(1, 2, true, 1, 1, true); // back to the first part
    EXPECT_EQ(word(*grid, 1, 1, true, true), "ABCD");

    grid->SelectWord(true, true);
    int selected = 0;
    for (const auto &s : grid->Squares)
        selected += s->Selected;
    EXPECT_EQ(selected, 4);

    // A link to a square outside the grid is ignored, and the word still reads the two parts.
    link(1, 2, true, 40, 7, false); // damaged: outside the grid
    EXPECT_EQ(word(*grid, 1, 1, true, true), "ABCD");
}

TEST(PutWord, WritesOneUndoOperationOfChangedSquares)
{
    auto grid = gridFromRows({ "AB...#." });
    THistList &history = *grid->History;
    const int before = history.Count();
    grid->CursorPos = QPoint(3, 1);
    // The cursor is inside the five-square run before the block. Writing starts at the run's first
    // square, and the sixth letter is dropped at the block. Only four squares change, since A is
    // already there, so four history entries are added.
    grid->PutWord(true, "AXYZQQ", false);
    EXPECT_EQ(word(*grid, 1, 1, true), "AXYZQ"); // stops at the block
    EXPECT_EQ(history.Count() - before, 4); // A was already there
    // GetEndOp marks the last entry as the end of one operation, so a single Undo reverts all four
    // squares.
    EXPECT_TRUE(history.GetEndOp());

    grid->CursorPos = QPoint(5, 1);
    grid->Undo();
    EXPECT_EQ(word(*grid, 1, 1, true), QByteArray("AB") + QByteArray(3, EmptyLetter));
    // Undo moves the cursor to (2,1), the first square it restored.
    EXPECT_EQ(grid->CursorPos, QPoint(2, 1));
}

TEST(PutWord, GoesOnPastABar)
{
    auto grid = gridFromRows({ "......" });
    // The bar before column 3 does not stop writing. The word from column 4 reads the part after
    // the bar, columns 3 to 6.
    grid->ToggleLeftBar(*grid->SquareAt(3, 1));
    grid->PutWord(true, "ABCDEF", false);
    EXPECT_EQ(word(*grid, 4, 1, true), "CDEF");
}

// Answers the word dialogs as a test wants and keeps what Autofind asked.
struct FakeHost : TGridHost
{
    // Returned by AutofindAlternatives.
    bool alternatives = false;
    // Returned by ChooseWord; it is the word the grid then writes.
    QByteArray answer;
    TAutoFindRequest request;
    QString findWordsPattern;
    int findWordsLength = 0;
    int chooseCalls = 0;

    bool AutofindAlternatives() const override { return alternatives; }
    bool CheckIntersects() const override { return true; }
    void ShowFindWords(TGrid &, int maxLength, const QString &pattern) override
    {
        findWordsLength = maxLength;
        findWordsPattern = pattern;
    }
    QByteArray ChooseWord(TGrid &grid, const TAutoFindRequest &r) override
    {
        ++chooseCalls;
        request = r;
        // Checks that the slot is selected while the host is asked, and the test further down
        // checks it is unselected afterwards.
        EXPECT_TRUE(grid.Selecting); // the slot is shown selected meanwhile
        return answer;
    }
};

struct AutoFindTest : testing::Test
{
    FakeHost host;
    // Members start in declaration order, so host already exists when it is installed. The
    // destructor puts the earlier host back.
    TGridHost *previous = setGridHost(&host);
    ~AutoFindTest() override { setGridHost(previous); }
};

TEST_F(AutoFindTest, BuildsThePatternAndCrossings)
{
    auto grid = gridFromRows({ "A.C", ".#.", "X.." });
    grid->DefaultList = "Second";
    grid->PuzzleLists = { { "First", nullptr }, { "Second", nullptr } };
    host.answer = "ABC";
    grid->CursorPos = QPoint(2, 1);
    grid->AutoFind(true, false);
    ASSERT_EQ(host.chooseCalls, 1);
    EXPECT_EQ(host.request.Pattern, QByteArray("A") + EmptyLetter + "C");
    // DefaultList "Second" is the second entry of PuzzleLists, which gives index 1.
    EXPECT_EQ(host.request.ListIndex, 1);
    EXPECT_TRUE(host.request.CheckIntersects);
    // There is one crossing per square of the slot. Column 1 crosses the down word "A?X". Column 2
    // has only a one-letter piece above the block, so it is given empty with 0.
    ASSERT_EQ(host.request.Crossings.size(), 3);
    EXPECT_EQ(host.request.Crossings[0], qMakePair(QByteArray("A") + EmptyLetter + "X", 1));
    EXPECT_EQ(host.request.Crossings[1], qMakePair(QByteArray(), 0));
    EXPECT_EQ(host.request.Crossings[2].second, 1);
    EXPECT_EQ(word(*grid, 1, 1, true), "ABC");
    EXPECT_FALSE(grid->Selecting);
    EXPECT_FALSE(grid->SquareAt(1, 1)->Selected);
}

TEST_F(AutoFindTest, TurnsToTheOtherDirectionForAOneLetterSlot)
{
    // At (2,2) the across slot is one letter long, so Autofind uses the three-square down slot
    // instead. In the second grid neither direction has a word, and the host is never asked.
    auto grid = gridFromRows({ "#.#", "#.#", "#.#" });
    grid->CursorPos = QPoint(2, 2);
    grid->AutoFind(true, false);
    ASSERT_EQ(host.chooseCalls, 1);
    EXPECT_EQ(host.request.Pattern, QByteArray(3, EmptyLetter));

    auto single = gridFromRows({ "#.#", "###" });
    single->CursorPos = QPoint(2, 1);
    single->AutoFind(true, false);
    EXPECT_EQ(host.chooseCalls, 1);
}

TEST_F(AutoFindTest, AlternativesFreeLettersWithoutCompleteCrossings)
{
    // With alternatives, a letter is kept only when its crossing word is complete. B's crossing is
    // one letter, so B becomes empty in the pattern.
    auto grid = gridFromRows({ "AB", "C#" });
    host.alternatives = true;
    grid->AutoFind(true, false);
    // A's crossing "AC" is complete; B's crossing is one letter long.
    EXPECT_EQ(host.request.Pattern, QByteArray("A") + EmptyLetter);

    host.alternatives = false;
    grid->AutoFind(true, false);
    EXPECT_EQ(host.request.Pattern, "AB");
}

TEST_F(AutoFindTest, PrefixSearchOpensFindWordsWithTheKnownPrefix)
{
    struct Case
    {
        const char *row;
        const char *pattern;
    };
    // The pattern keeps the letters up to the last known one, with '?' for each gap, and ends in
    // '*'. An all-empty slot gives just "*". The length passed on is always the slot's full length
    // of 6.
    const Case cases[] = { { "AB.C..", "AB?C*" }, { "......", "*" } };
    for (const Case &tc : cases) {
        auto grid = gridFromRows({ tc.row });
        grid->AutoFind(true, true);
        EXPECT_EQ(host.findWordsPattern, QString::fromLatin1(tc.pattern));
        EXPECT_EQ(host.findWordsLength, 6);
    }
    EXPECT_EQ(host.chooseCalls, 0);

    // A complete slot has nothing to complete: the ordinary choice runs.
    auto full = gridFromRows({ "ABCD" });
    full->AutoFind(true, true);
    EXPECT_EQ(host.chooseCalls, 1);
}

TEST_F(AutoFindTest, RefusesSlotsLongerThanFiftyLetters)
{
    // Fifty letters is the most Autofind accepts. At 51 the host is not asked, and the one notice
    // explains why.
    for (int length : { 50, 51 }) {
        SCOPED_TRACE(length);
        platform::ScopedNotices answers;
        TGrid grid(length, 1, QString());
        host.chooseCalls = 0;
        grid.AutoFind(true, false);
        EXPECT_EQ(host.chooseCalls, length == 50 ? 1 : 0);
        EXPECT_EQ(answers.texts(),
                  length == 50 ? QStringList() : QStringList { "Word is too long for Autofind" });
    }
}

TEST_F(AutoFindTest, IsRefusedOutsideTheEditView)
{
    platform::ScopedNotices answers;
    auto grid = gridFromRows({ "...", "..." });
    // In puzzle view Autofind is refused with a notice captioned "Puzzle edit".
    grid->PuzzleView = true;
    grid->AutoFind(true, false);
    EXPECT_EQ(host.chooseCalls, 0);
    ASSERT_EQ(answers.notices().size(), 1);
    EXPECT_EQ(answers.notices().first().caption, "Puzzle edit");
}

TEST_F(AutoFindTest, UseAllListsTakesTheFirstFifteenOfTheProgram)
{
    struct Lists : FakeHost
    {
        TWordListEntries WordLists() const override
        {
            TWordListEntries lists;
            for (int i = 0; i < 20; ++i)
                lists.append({ QString::number(i), nullptr });
            return lists;
        }
    } lists;
    // This host replaces the fixture's for this test alone, and the fixture's destructor restores
    // the earlier one. Of the twenty lists it offers, only the first fifteen, "0" to "14", reach
    // the request.
    setGridHost(&lists);
    auto grid = gridFromRows({ "..." });
    grid->UseAllLists = true;
    grid->AutoFind(true, false);
    ASSERT_EQ(lists.request.WordLists.size(), 15);
    EXPECT_EQ(lists.request.WordLists.last().first, "14");
}

} // namespace
