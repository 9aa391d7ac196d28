/*
 * Tests the crossword generator through its public fields and static helpers, from the smallest
 * pieces up to whole runs. First come CheckMatch scoring one word against a line and its two
 * neighbours, centreLine and the two line orders. Then come single placements on empty or
 * hand-laid grids, clue numbering by CenterPuzzle, and full CreateCrossword runs driven by a
 * ScriptedRun. Each test builds its own word list, run and generator and calls startRun before any
 * hand-laying or single pass, so tests share no state. Helper functions read a word's recorded
 * fit, check a grid as a solver reads it, and read a placed word back out.
 */
#include "crosswordfixture.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using letterloom::CrosswordGenerator;
using letterloom::CrosswordSettings;
using letterloom::PuzzleCell;
using namespace crosswordtest;

namespace {

// The defaults of 1000 words and orphans allowed leave most runs bounded only by the grid; tests
// pass a small maxWords to exercise the limit.
CrosswordSettings settingsOf(int size, int maxWords = 1000, bool orphans = true)
{
    CrosswordSettings settings;
    settings.size = size;
    settings.maxWordCount = maxWords;
    settings.allowOrphans = orphans;
    return settings;
}

// One word's entries in the four Fit arrays, taken together. The defaulted == lets EXPECT_EQ
// compare a whole placement, and operator<< prints it when a check fails. across is an int so a
// test can flip it with 1 - across.
struct Placement
{
    int score;
    int column;
    int row;
    int across;
    bool operator==(const Placement &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Placement &p)
{
    return out << "score " << p.score << " at (" << p.column << ", " << p.row << ") "
               << (p.across ? "across" : "down");
}

Placement recorded(const CrosswordGenerator &gen, int W)
{
    // Reads entry W of each Fit array. The tests expect all zeros when no place was found.
    return { gen.FitScore[W], gen.FitColumn[W], gen.FitRow[W], gen.FitAcross[W] };
}

// The grid read as a solver reads it: every run of two or more letters along
// a row or column is exactly one placed word, starting where its index is
// recorded; every letter belongs to a word; each placed word stands once.
void expectSoundGrid(const CrosswordGenerator &gen, const CrosswordWords &words)
{
    const PuzzleGrid &grid = gen.PuzzleArray;
    const int N = grid.size();
    int starts = 0;
    // Rows are swept across, then columns down. The lambda maps position j on line l to a cell, so
    // one loop body serves both directions.
    for (bool across : { true, false }) {
        for (int l = 0; l < N; ++l) {
            for (int i = 0; i < N;) {
                const auto at = [&](int j) -> const PuzzleCell & {
                    return across ? grid.at(j, l) : grid.at(l, j);
                };
                if (at(i).Letter == ' ') {
                    // A blank cell must never be recorded as the start of a word in this
                    // direction.
                    EXPECT_EQ(across ? at(i).AcrossWord : at(i).DownWord, -1);
                    ++i;
                    continue;
                }
                // end walks to the first blank or the grid edge, so run is the whole maximal run
                // of letters starting at i.
                int end = i;
                std::string run;
                while (end < N && at(end).Letter != ' ')
                    run += at(end++).Letter;
                // Only the first cell of a run carries the word index; the later cells are checked
                // for -1 below.
                const int W = across ? at(i).AcrossWord : at(i).DownWord;
                if (run.size() >= 2) {
                    SCOPED_TRACE(testing::Message() << (across ? "row " : "column ") << l
                                                    << " from " << i << ": " << run);
                    ASSERT_GE(W, 0) << "letters touch outside a word";
                    // The run is upper-cased before comparing, so letters stored in lower case
                    // still match the word's capitals in gridWord.
                    EXPECT_EQ(platform::defaultCodePage().upper(run), gen.gridWord(W));
                    EXPECT_TRUE(words.WordPlaced[W]);
                    for (int j = i; j < end; ++j)
                        EXPECT_TRUE(across ? at(j).InAcrossWord : at(j).InDownWord);
                    // A word index on a later cell would make a second word seem to start inside
                    // the run.
                    for (int j = i + 1; j < end; ++j)
                        EXPECT_EQ(across ? at(j).AcrossWord : at(j).DownWord, -1);
                    ++starts;
                } else {
                    // A single letter belongs to a word in the other direction, so one of its two
                    // flags must be set; a letter in neither is stray.
                    EXPECT_TRUE(at(i).InAcrossWord || at(i).InDownWord);
                }
                i = end;
            }
        }
    }
    // The number of runs, PuzzleWordCount and the WordPlaced flags must all agree, so a word laid
    // twice or flagged without a grid entry fails here.
    EXPECT_EQ(starts, gen.PuzzleWordCount);
    EXPECT_EQ(std::count(words.WordPlaced.begin(), words.WordPlaced.end(), true),
              gen.PuzzleWordCount);
}

// The letters of placed word W read from its start cell.
std::string placedText(const CrosswordGenerator &gen, int W)
{
    const PuzzleGrid &grid = gen.PuzzleArray;
    // Scans in reading order for the cell that starts W in either direction, then reads
    // gridWord(W).size() cells from it in the stored case; it returns empty if W starts nowhere.
    for (int y = 0; y < grid.size(); ++y) {
        for (int x = 0; x < grid.size(); ++x) {
            const bool across = grid.at(x, y).AcrossWord == W;
            if (!across && grid.at(x, y).DownWord != W)
                continue;
            std::string text;
            for (int k = 0; k < int(gen.gridWord(W).size()); ++k)
                text += across ? grid.at(x + k, y).Letter : grid.at(x, y + k).Letter;
            return text;
        }
    }
    return {};
}

} // namespace

TEST(CrosswordCheckMatch, CountsCrossingsAndRefusesWhatCannotStand)
{
    // mask is the line the word would lie on, and side1 and side2 are the parallel lines on either
    // side. The result counts crossing letters, or is -1 when a letter differs or a side letter
    // touches a cell the word would newly fill.
    const struct
    {
        const char *word, *mask, *side1, *side2;
        int expected;
    } cases[] = {
        { "CAT", "   ", "   ", "   ", 0 }, // no crossing: a place, but scores nothing
        { "CAT", "C  ", "   ", "   ", 1 },
        { "CAT", " A ", "   ", "   ", 1 },
        { "CAT", "C T", "   ", "   ", 2 },
        { "CAT", "CAT", "XXX", "YYY", 3 }, // crossing letters may have neighbours
        { "CAT", "C  ", "X  ", "   ", 1 }, // a neighbour beside the crossing letter only
        { "CAT", "D  ", "   ", "   ", -1 }, // another letter in the way
        { "CAT", "  X", "   ", "   ", -1 },
        { "CAT", "C  ", " X ", "   ", -1 }, // a parallel letter beside an empty cell
        { "CAT", "   ", "   ", "  Y", -1 },
    };
    // The trace prints all four strings, so a failing row names itself.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " over '" << c.mask << "' between '" << c.side1
                                        << "' and '" << c.side2 << "'");
        EXPECT_EQ(CrosswordGenerator::CheckMatch(c.word, c.mask, c.side1, c.side2), c.expected);
    }
}

TEST(CrosswordLineOrder, CentreLineAndTheTwoOrders)
{
    const struct
    {
        // The expected centre for each grid size N, used as a table.
        int N, centre;
    } centres[]
        = { { 25, 13 }, { 15, 9 }, { 17, 9 }, { 20, 10 }, { 19, 11 }, { 21, 11 }, { 23, 13 } };
    for (const auto &c : centres)
        EXPECT_EQ(CrosswordGenerator::centreLine(c.N), c.centre) << "N = " << c.N;

    // Both orders are collected for positions 1 to 15 on a 15-line grid. Both start at
    // centreLine(15) = 9 and alternate outward. A goes to the higher line first and reaches 16 at
    // position 14. B repeats 9, then goes lower first and stays within 2 to 15.
    std::vector<int> a, b;
    for (int p = 1; p <= 15; ++p) {
        a.push_back(CrosswordGenerator::lineOrderA(15, p));
        b.push_back(CrosswordGenerator::lineOrderB(15, p));
    }
    // Line 16 is the empty entry past the grid; line 1 is never visited.
    EXPECT_EQ(a, (std::vector<int> { 9, 10, 8, 11, 7, 12, 6, 13, 5, 14, 4, 15, 3, 16, 2 }));
    EXPECT_EQ(b, (std::vector<int> { 9, 9, 8, 10, 7, 11, 6, 12, 5, 13, 4, 14, 3, 15, 2 }));
}

TEST(CrosswordFirstWord, GoesNearTheCentreOfAnEmptyGrid)
{
    const struct
    {
        int N;
        const char *word;
        Placement expected;
    } cases[] = {
        { 25, "MAPLE", { 1, 12, 9, 0 } }, // down column 12, rows 9 to 13
        { 15, "MAPLE", { 1, 4, 7, 1 } }, // across row 7, columns 4 to 8
        { 20, "MAPLE", { 1, 9, 6, 0 } },  { 5, "MAPLE", { 1, 2, 0, 0 } }, // as long as the grid
        { 15, "ORANGE", { 1, 3, 7, 1 } }, // distances 2.5 and 0.5 round to the even 2 and 0
        { 4, "MAPLE", { 0, 0, 0, 0 } }, // longer than the grid: no place
    };
    // Each case gets a fresh one-word list. Position, not the word, picks the direction: for
    // example, MAPLE on 15 goes across row 7, columns 4 to 8, with its middle letter on column 6,
    // while on 25 it goes down. For ORANGE, 6 letters on 15, both ends lie half a cell off centre
    // and the rounding picks columns 3 to 8.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " on " << c.N << " x " << c.N);
        CrosswordWords words = makeWords({ c.word });
        ScriptedRun run(words);
        CrosswordGenerator gen(words, run, settingsOf(c.N));
        gen.startRun();
        gen.FitWordAnywhere(0);
        EXPECT_EQ(recorded(gen, 0), c.expected);
    }
}

TEST(CrosswordFirstWord, ARunPlacesOnlyAWordThatFits)
{
    // The draws offer a word too long for the grid, one with a blank inside
    // and one without a clue before one that can stand.
    CrosswordWords words = makeWords({ "ELEPHANTS", "ICE CAP", "OTTER=", "MOLE", "BAT", "CAT" });
    ScriptedRun run(words);
    // The script fixes the first draws as indexes 0 to 3, so the three refused words come up
    // before MOLE. A maximum of 1 keeps the check to whether MOLE alone stands.
    run.script = { 0, 1, 2, 3 };
    CrosswordGenerator gen(words, run, settingsOf(6, 1));
    EXPECT_TRUE(gen.CreateCrossword());
    EXPECT_EQ(gen.PuzzleWordCount, 1);
    EXPECT_TRUE(words.WordPlaced[3]);
    for (int W : { 0, 1, 2 })
        EXPECT_FALSE(words.WordPlaced[W]) << words.Words[W];
    expectSoundGrid(gen, words);

    // When no word of the list fits, the run says so and the grid stays empty.
    CrosswordWords tooLong = makeWords({ "ELEPHANTS", "GIRAFFES", "ICE CAP", "OTTERS=" });
    ScriptedRun run2(tooLong);
    CrosswordGenerator gen2(tooLong, run2, settingsOf(6));
    EXPECT_FALSE(gen2.CreateCrossword());
    EXPECT_EQ(gen2.PuzzleWordCount, 0);
    EXPECT_TRUE(gen2.Extent.isEmpty());
}

// Each case is a hand-laid grid and a word tried by one pass; each runs as
// given and transposed, so both passes meet every case.
TEST(CrosswordPasses, RefuseExtendingAWordOrLyingBesideAParallelOne)
{
    // One hand-placed word: its start cell and direction.
    struct Laid
    {
        std::string word;
        int x, y;
        bool across;
    };
    const struct
    {
        const char *what;
        std::vector<Laid> grid;
        const char *word;
        bool across;
        Placement expected;
    } cases[] = {
        { "would extend CAT into CATTO",
          { { "CAT", 1, 4, true }, { "BOX", 5, 3, false } },
          "TO",
          true,
          { 0, 0, 0, 0 } },
        { "crosses the O of BOX one cell after CAT",
          { { "CAT", 1, 4, true }, { "BOX", 5, 3, false } },
          "ZO",
          true,
          { 0, 0, 0, 0 } },
        { "would run on from the O of BOX",
          { { "BOX", 3, 3, false }, { "PIE", 6, 3, false } },
          "ZZI",
          true,
          { 0, 0, 0, 0 } },
        { "Z beside the T of CAT",
          { { "CAT", 1, 2, true }, { "BOX", 5, 2, false } },
          "ZZO",
          true,
          { 0, 0, 0, 0 } },
        { "clear of CAT",
          { { "CAT", 1, 2, true }, { "BOX", 5, 2, false } },
          "ZO",
          true,
          { 1, 4, 3, 1 } },
        { "would overlap a word along the line",
          { { "CAT", 1, 2, true } },
          "AT",
          true,
          { 0, 0, 0, 0 } },
        { "crosses a word end to end", { { "CAT", 1, 2, true } }, "TEN", false, { 1, 3, 2, 0 } },
        { "the first of two places in line order",
          { { "BAD", 1, 1, true }, { "CAR", 3, 6, true } },
          "AN",
          false,
          { 1, 4, 6, 0 } },
    };
    // For example, in the first case CAT fills row 4, columns 1 to 3, and BOX holds an O at (5,
    // 4). TO across that O would put its T at (4, 4), right after CAT's T, so no place may be
    // recorded.
    for (const auto &c : cases) {
        for (bool transposed : { false, true }) {
            SCOPED_TRACE(testing::Message()
                         << c.word << ": " << c.what << (transposed ? " (transposed)" : ""));
            std::vector<std::string> list;
            for (const Laid &laid : c.grid)
                list.push_back(laid.word);
            list.push_back(c.word);
            CrosswordWords words = makeWords(list);
            ScriptedRun run(words);
            CrosswordGenerator gen(words, run, settingsOf(9));
            gen.startRun();
            for (int i = 0; i < int(c.grid.size()); ++i) {
                const Laid &laid = c.grid[i];
                // When transposed, x and y swap and the direction flips, mirroring the grid across
                // its diagonal.
                layWord(gen.PuzzleArray, i, laid.word, transposed ? laid.y : laid.x,
                        transposed ? laid.x : laid.y, laid.across != transposed);
            }
            gen.RefreshLines();
            // The tried word is appended last, so its index equals the number of laid words.
            const int W = int(c.grid.size());
            const bool across = c.across != transposed;
            // On the mirrored grid an across case runs as DownPass and a down case as AcrossPass.
            across ? gen.AcrossPass(W) : gen.DownPass(W);
            Placement expected = c.expected;
            // A found place mirrors the same way: "clear of CAT" at {1, 4, 3, across} becomes {1,
            // 3, 4, down}. The all-zero no-place result needs no change.
            if (transposed && expected.score > 0) {
                std::swap(expected.column, expected.row);
                expected.across = 1 - expected.across;
            }
            EXPECT_EQ(recorded(gen, W), expected);
        }
    }
}

TEST(CrosswordNumbering, ReadingOrderWithOneNumberPerStartSquare)
{
    CrosswordWords words = makeWords({ "CAT", "COW", "TEN", "WREN" });
    ScriptedRun run(words);
    CrosswordGenerator gen(words, run, settingsOf(9));
    gen.startRun();
    // C A T        row 2, columns 3..5
    // O   E
    // W R E N      row 4 ... (TEN down from the T, COW down from the C)
    layWord(gen.PuzzleArray, 0, "CAT", 3, 2, true);
    layWord(gen.PuzzleArray, 1, "COW", 3, 2, false);
    layWord(gen.PuzzleArray, 2, "TEN", 5, 2, false);
    layWord(gen.PuzzleArray, 3, "WREN", 3, 4, true);
    // CenterPuzzle numbers the start cells and records Extent. The extents checked below equal the
    // laid cells, so the words stay where they were laid.
    gen.CenterPuzzle();

    // ClueNumber is a string, and empty on cells that start no word.
    const auto number = [&](int x, int y) { return gen.PuzzleArray.at(x, y).ClueNumber; };
    EXPECT_EQ(number(3, 2), "1"); // CAT and COW share one number
    EXPECT_EQ(number(5, 2), "2");
    EXPECT_EQ(number(3, 4), "3");
    EXPECT_EQ(number(4, 2), "");
    EXPECT_EQ(number(6, 4), "");
    EXPECT_EQ(gen.Extent.MinColumn, 3);
    EXPECT_EQ(gen.Extent.MaxColumn, 6);
    EXPECT_EQ(gen.Extent.MinRow, 2);
    EXPECT_EQ(gen.Extent.MaxRow, 4);
}

TEST(CrosswordRun, RoundsPlaceCrossingWordsAndOrphansOnlyWhenAllowed)
{
    // FIG shares no letter with the others.
    for (bool orphans : { false, true }) {
        SCOPED_TRACE(orphans ? "orphans allowed" : "no orphans");
        CrosswordWords words = makeWords({ "CASTLE", "STONE", "TOWER", "FIG" });
        ScriptedRun run(words);
        // The first draw is CASTLE; STONE and TOWER can then cross it.
        run.script = { 0 };
        CrosswordGenerator gen(words, run, settingsOf(15, 1000, orphans));
        ASSERT_TRUE(gen.CreateCrossword());
        EXPECT_TRUE(words.WordPlaced[1] && words.WordPlaced[2]);
        EXPECT_EQ(bool(words.WordPlaced[3]), orphans);
        expectSoundGrid(gen, words);
        if (orphans) {
            // Apart from the others: nothing before, after or alongside it.
            const PuzzleGrid &grid = gen.PuzzleArray;
            int x = -1, y = -1;
            for (int j = 0; j < 15 && x < 0; ++j)
                for (int i = 0; i < 15; ++i)
                    if (grid.at(i, j).AcrossWord == 3 || grid.at(i, j).DownWord == 3) {
                        x = i;
                        y = j;
                        break;
                    }
            ASSERT_GE(x, 0);
            const bool across = grid.at(x, y).AcrossWord == 3;
            // k from -1 to 3 covers the cell before FIG, its three letters and the cell after.
            // side covers its own line and the two parallel lines. FIG's own cells and cells off
            // the grid are skipped.
            for (int k = -1; k <= 3; ++k)
                for (int side = -1; side <= 1; ++side) {
                    const int cx = across ? x + k : x + side;
                    const int cy = across ? y + side : y + k;
                    const bool inWord = side == 0 && k >= 0 && k < 3;
                    if (inWord || cx < 0 || cy < 0 || cx >= 15 || cy >= 15)
                        continue;
                    EXPECT_EQ(grid.at(cx, cy).Letter, ' ') << "next to FIG at " << cx << "," << cy;
                }
        }
        // The last progress text is "Centering Puzzle", and one placement reported a count of 1.
        EXPECT_EQ(run.progress.back(), "Centering Puzzle");
        EXPECT_TRUE(run.progress.contains(QStringLiteral("Word Count = 1")));
    }
}

TEST(CrosswordRun, MaximumIsCheckedAfterEachDraw)
{
    // The first word stands before any check, so a maximum of 1 still gets a
    // second word when the first draw of the random round crosses it.
    CrosswordWords words = makeWords({ "CASTLE", "STONE", "TOWER", "TEN", "NET" });
    ScriptedRun run(words);
    run.script = { 0, 1 };
    // The first draw CASTLE stands before any maximum check, and STONE is drawn next and crosses
    // it, so a maximum of 1 ends with two words.
    CrosswordGenerator gen(words, run, settingsOf(15, 1));
    ASSERT_TRUE(gen.CreateCrossword());
    EXPECT_EQ(gen.PuzzleWordCount, 2);
    expectSoundGrid(gen, words);

    CrosswordWords more = makeWords({ "CASTLE", "STONE", "TOWER", "TEN", "NET" });
    ScriptedRun run2(more);
    // With a maximum of 3 the count must stop exactly at 3, although more words could cross.
    CrosswordGenerator gen2(more, run2, settingsOf(15, 3));
    ASSERT_TRUE(gen2.CreateCrossword());
    EXPECT_EQ(gen2.PuzzleWordCount, 3);
}

TEST(CrosswordRun, StopEndsTheRunWithWhatStands)
{
    CrosswordWords words = makeWords({ "CASTLE", "STONE", "TOWER", "TEN", "NET", "SENT", "LANE" });
    ScriptedRun run(words);
    // Stopping is requested once two placements have been reported, so the run ends with two words
    // and still returns true.
    run.stopAfterPlacements = 2;
    CrosswordGenerator gen(words, run, settingsOf(15));
    ASSERT_TRUE(gen.CreateCrossword());
    EXPECT_EQ(gen.PuzzleWordCount, 2);
    expectSoundGrid(gen, words);
}

TEST(CrosswordRun, LettersKeepTheirCaseAndCompareAsCapitals)
{
    // é and É (bytes E9 and C9) cross; ß has no one-byte capital and stays
    // one cell.
    CrosswordWords words = makeWords({ "caf\xe9", "\xc9T\xc9",
                                       "stra\xdf"
                                       "e",
                                       "x\xdfx" });
    ScriptedRun run(words);
    run.script = { 0, 1, 2, 3 };
    // With no orphans, ÉTÉ and straße can stand only by crossing. expectSoundGrid compares
    // upper-cased runs, so é in café may cross É.
    CrosswordGenerator gen(words, run, settingsOf(11, 1000, false));
    ASSERT_TRUE(gen.CreateCrossword());
    EXPECT_TRUE(words.WordPlaced[1]);
    EXPECT_TRUE(words.WordPlaced[2]);
    expectSoundGrid(gen, words);
    // The grid keeps the stored case where no other word crosses.
    EXPECT_EQ(placedText(gen, 0).substr(0, 3), "caf");
    // The T of ÉTÉ sits at index 1, between the two É.
    EXPECT_EQ(placedText(gen, 1)[1], 'T');
}

TEST(CrosswordRun, SeededRunsKeepEveryWordReadableAndApart)
{
    const std::vector<std::string> list = {
        "APPLE",   "BANANA", "CHERRY", "DATE",    "ELDER",  "FIG",   "GRAPE",    "HAZEL",  "IRIS",
        "JUNIPER", "KALE",   "LEMON",  "MANGO",   "NUTMEG", "OLIVE", "PEACH",    "QUINCE", "RADISH",
        "SPINACH", "TOMATO", "UGLI",   "VANILLA", "WALNUT", "YAM",   "ZUCCHINI", "ONION",  "CARROT",
        "PEPPER",  "GARLIC", "LEEK",   "BASIL",   "THYME",  "SAGE",  "MINT",     "DILL",   "CUMIN",
    };
    // 4 grid sizes × 2 orphan settings × 12 seeds make 96 runs. Each must place at least two words
    // and pass every check of expectSoundGrid.
    for (int N : { 7, 11, 15, 25 }) {
        for (bool orphans : { false, true }) {
            for (quint32 seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "N " << N << " seed " << seed << (orphans ? " orphans" : ""));
                CrosswordWords words = makeWords(list);
                ScriptedRun run(words, seed);
                CrosswordGenerator gen(words, run, settingsOf(N, 1000, orphans));
                ASSERT_TRUE(gen.CreateCrossword());
                EXPECT_GE(gen.PuzzleWordCount, 2);
                expectSoundGrid(gen, words);
            }
        }
    }
}
