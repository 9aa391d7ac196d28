#include "filltestutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace {

std::string shown(const char *word, int length)
{
    std::string s(word, size_t(length));
    std::replace(s.begin(), s.end(), EmptyLetter, '?');
    return s;
}

// Records every placement, and can stop or cancel after a number of them.
class TracingFill : public TAutoFill
{
public:
    using TAutoFill::TAutoFill;
    void PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth) override
    {
        if (Length > 0)
            trace.emplace_back(shown(Word, Length), Depth);
        TAutoFill::PlaceWord(Word, Length, Col, Row, Across, Depth);
        if (stopAfter > 0 && Length > 0 && ++placed == stopAfter)
            StopState = stopWith;
    }
    std::vector<std::pair<std::string, int>> trace;
    int stopAfter = 0;
    int stopWith = 1;
    int placed = 0;
};

class RecordingSink : public FillSink
{
public:
    void moveCursor(int col, int row) override { cursor = { col, row }; }
    void selectSquare(int col, int row) override { selected.insert({ col, row }); }
    std::pair<int, int> cursor { 0, 0 };
    std::set<std::pair<int, int>> selected;
};

std::string slotWord(const TAutoFill &fill, const FillSlot &slot)
{
    return fill.Grid().GetWord(slot.Col, slot.Row, slot.Across);
}

TEST(AutoFillSetup, StartSlotAndResultCodes)
{
    const std::string longRow(52, '.');
    struct Case
    {
        const char *name;
        std::string grid;
        int col, row;
        bool across;
        TFillResult result;
        int slotCount;
        std::pair<int, int> cursor; // where the fill moved the cursor
    } cases[] = {
        { "complete across word inside an incomplete down word",
          "ABC\n.#.\n.#.",
          1,
          1,
          true,
          frOK,
          1,
          { 0, 0 } },
        { "typing direction first", "...\n...\n...", 2, 2, false, frOK, 6, { 0, 0 } },
        { "nothing empty at the cursor", "AB\nCD", 1, 1, true, frNoSlot, 0, { 0, 0 } },
        { "cursor on a block", "#.\n..", 1, 1, true, frNoSlot, 0, { 0, 0 } },
        { "single squares only", ".#\n#.", 1, 1, true, frNoSlot, 0, { 0, 0 } },
        { "only an overlong word", longRow, 1, 1, true, frNothingToFill, 0, { 0, 0 } },
        { "overlong crossing",
          longRow + "\n." + std::string(51, '#'),
          1,
          2,
          true,
          frTooLong,
          0,
          { 1, 1 } },
        { "no words of a length", "....\n####", 1, 1, true, frNoFit, 0, { 0, 0 } },
        { "partly known slot without candidates", "QZ.\n###", 3, 1, true, frNoFit, 0, { 1, 1 } },
    };
    MemoryWordSource source { { "AXY", 50 }, { "AAA", 1 }, { "BBB", 2 }, { "CCC", 3 },
                              { "ABC", 4 },  { "ABA", 5 }, { "QAB", 6 }, { "AB", 7 } };
    for (const Case &c : cases) {
        ScriptedRandom rnd;
        RecordingSink sink;
        TAutoFill fill(gridFrom(c.grid, c.col, c.row, c.across), &source, 0, nullptr, rnd, &sink);
        fill.SetupSlots();
        EXPECT_EQ(int(fill.ResultCode), int(c.result)) << c.name;
        EXPECT_EQ(sink.cursor, c.cursor) << c.name;
        if (c.result == frOK) {
            EXPECT_EQ(fill.SlotCount(), c.slotCount) << c.name;
        }
    }
}

TEST(AutoFillSetup, RegionIsTheConnectedIncompleteWords)
{
    MemoryWordSource source { { "AXY", 50 }, { "CXY", 50 } };
    ScriptedRandom rnd;
    RecordingSink sink;
    TAutoFill fill(gridFrom("ABC\n.#.\n.#."), &source, 0, nullptr, rnd, &sink);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    ASSERT_EQ(fill.SlotCount(), 1);
    EXPECT_EQ(fill.SlotAt(0).Col, 1);
    EXPECT_FALSE(fill.SlotAt(0).Across);
    // Only the empty squares of the region show as selected.
    EXPECT_EQ(sink.selected, (std::set<std::pair<int, int>> { { 1, 2 }, { 1, 3 } }));
}

// A cancel that comes before or during the set-up ends it at once, with
// nothing selected, loaded or placed; a stop lets it finish, so that the
// search can keep its first word.
TEST(AutoFillSetup, CancelEndsTheSetUp)
{
    const struct
    {
        int stop;
        TFillResult result;
        int slotCount;
    } cases[] = { { 2, frNothingToFill, 0 }, { 1, frOK, 6 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stop);
        MemoryWordSource source { { "ABC", 50 }, { "CAB", 50 } };
        ScriptedRandom rnd;
        RecordingSink sink;
        TAutoFill fill(gridFrom("...\n...\n..."), &source, 0, nullptr, rnd, &sink);
        fill.StopState = c.stop;
        fill.SetupSlots();
        EXPECT_EQ(int(fill.ResultCode), int(c.result));
        EXPECT_EQ(fill.SlotCount(), c.slotCount);
        EXPECT_EQ(sink.selected.empty(), c.slotCount == 0);
        EXPECT_EQ(source.loads, c.slotCount == 0 ? 0 : 1);
    }
}

// The cell table is built run by run; its slots must be the words the grid
// reads, bars included, on random grids.
TEST(AutoFillSetup, SlotsAreTheGridsWords)
{
    std::mt19937 gen(20261214);
    auto pick = [&](int n) { return int(gen() % std::uint32_t(n)); };
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        FillGrid g(2 + pick(6), 2 + pick(6));
        for (size_t i = 0; i < g.Letters.size(); ++i) {
            g.Open[i] = pick(100) >= 15;
            g.LeftBar[i] = pick(100) < 15;
            g.TopBar[i] = pick(100) < 15;
            g.Letters[i] = pick(100) < 20 ? 'A' : EmptyLetter;
        }
        g.CursorCol = 1 + pick(g.Cols);
        g.CursorRow = 1 + pick(g.Rows);
        // Every word of A's and empty squares has candidates.
        MemoryWordSource source;
        for (int L = 2; L <= 7; ++L)
            source.add(std::string(size_t(L), 'A'), 50);
        ScriptedRandom rnd;
        TAutoFill fill(g, &source, 0, nullptr, rnd);
        fill.SetupSlots();
        if (fill.ResultCode != frOK)
            continue;
        for (int i = 0; i < fill.SlotCount(); ++i) {
            const FillSlot &slot = fill.SlotAt(i);
            const std::string word = g.GetWord(slot.Col, slot.Row, slot.Across);
            SCOPED_TRACE("round " + std::to_string(round) + "\n" + g.toText());
            EXPECT_TRUE(g.StartsWord(slot.Col, slot.Row, slot.Across));
            EXPECT_EQ(slot.Length, int(word.size()));
            const bool allEmpty = std::count(word.begin(), word.end(), EmptyLetter) == slot.Length;
            if (allEmpty) {
                EXPECT_EQ(slot.Priority, 65 - slot.Length);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(AutoFillSetup, PrioritiesOrderTheSlots)
{
    MemoryWordSource source;
    for (int i = 0; i < 14; ++i)
        source.add(std::string("QU") + char('A' + i) + "ZZ", 50);
    for (const char *w : { "QU", "QA", "QI" })
        source.add(w, 50);
    for (const char *w : { "AB", "CD", "EF" })
        source.add(w, 50);
    source.add("ABC", 50);
    ScriptedRandom rnd;
    TAutoFill fill(gridFrom("Q....\n.#..."), &source, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    struct Expected
    {
        int col, row;
        bool across;
        int priority;
    } expected[] = {
        { 1, 1, false, 3 }, // "Q?" with three candidates: most constrained
        { 1, 1, true, 14 }, // "Q????" with fourteen
        { 3, 1, false, 63 }, // empty two-letter slots: 65 - length
        { 3, 2, true, 62 },  { 4, 1, false, 63 }, { 5, 1, false, 63 },
    };
    ASSERT_EQ(fill.SlotCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const FillSlot &s = fill.SlotAt(i);
        EXPECT_EQ(s.Col, expected[i].col) << i;
        EXPECT_EQ(s.Row, expected[i].row) << i;
        EXPECT_EQ(s.Across, expected[i].across) << i;
        EXPECT_EQ(s.Priority, expected[i].priority) << i;
    }

    MemoryWordSource fifty { { std::string(50, 'A'), 1 } };
    TAutoFill longFill(gridFrom(std::string(50, '.')), &fifty, 0, nullptr, rnd);
    longFill.SetupSlots();
    ASSERT_EQ(longFill.ResultCode, frOK);
    EXPECT_EQ(longFill.SlotAt(0).Priority, 15);
}

TEST(AutoFillRating, CombinesCrossingCounts)
{
    struct Case
    {
        int n, sum, tight, threshold, rating;
    } cases[] = {
        { 0, 0, 0, 5, 100 }, // no crossing word
        { 1, 6, 0, 5, 5 }, // one or two crossings: the threshold
        { 2, 2, 2, 1, 1 },   { 3, 6, 1, 5, 5 },    { 3, 3, 3, 5, 3 }, // never below Sum
        { 4, 12, 2, 5, 10 }, { 5, 15, 3, 5, -2 }, // 3,3,3,50,50: deferred
        { 5, 30, 0, 5, 12 }, { 5, 5, 2, 5, 1 }, // exactly 0 becomes 1
        { 6, 5, 0, 5, 1 },   { 7, 100, 3, 1, -3 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TAutoFill::CombineRating(c.n, c.sum, c.tight, c.threshold), c.rating)
            << c.n << " crossings, sum " << c.sum << ", tight " << c.tight;
}

TEST(AutoFillRating, RatesAgainstTheCrossings)
{
    // Row 2 is the rated slot; columns 1 and 3 cross it, column 2 does not.
    MemoryWordSource source { { "ABC", 50 }, { "AY", 50 }, { "AQ", 50 }, { "ZZ", 50 } };
    ScriptedRandom rnd;
    TAutoFill fill(gridFrom(".#.\n...", 1, 2), &source, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    const FillPattern empty = pat("???");
    struct Case
    {
        const char *word;
        int threshold;
        int rating;
        int failPos;
    } cases[] = {
        { "YBQ", 5, 5, -1 }, // two crossings with candidates: the threshold
        { "YBQ", 1, 1, -1 },
        { "XBQ", 5, 0, 1 }, // "?X" has no candidate
        { "YBX", 5, 0, 3 },
    };
    for (const Case &c : cases) {
        fill.FailPos = -1;
        EXPECT_EQ(fill.RateWord(empty, 3, c.word, 1, 2, true, 0, c.threshold), c.rating) << c.word;
        EXPECT_EQ(fill.FailPos, c.failPos) << c.word;
    }
    // A word whose new letters cross nothing rates 100.
    MemoryWordSource loose { { "ABC", 50 } };
    TAutoFill lone(gridFrom("...\n###"), &loose, 0, nullptr, rnd);
    lone.SetupSlots();
    ASSERT_EQ(lone.ResultCode, frOK);
    EXPECT_EQ(lone.RateWord(empty, 3, "ABC", 1, 1, true, 0, 5), 100);
}

TEST(AutoFillSearch, WeakCandidateIsDeferred)
{
    // "ZXYW" leaves one word for each crossing and waits at the end of the
    // batch; "ZKLM" leaves many and goes first.
    MemoryWordSource source { { "ZXYW", 90 }, { "ZKLM", 80 }, { "ZNOP", 70 }, { "QABC", 10 },
                              { "XAA", 10 },  { "YBB", 10 },  { "WCC", 10 } };
    for (char c = 'A'; c <= 'Z'; ++c) {
        source.add(std::string { 'K', 'A', c }, 20);
        source.add(std::string { 'L', 'B', c }, 20);
        source.add(std::string { 'M', 'C', c }, 20);
    }
    for (int i = 0; i < 10; ++i)
        source.add(std::string { 'Z', 'Q', char('A' + i) }, 20);
    ScriptedRandom rnd;
    TracingFill fill(gridFrom("Z...\nQABC\n...."), &source, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    ASSERT_EQ(slotWord(fill, fill.SlotAt(0)), "Z\a\a\a");
    fill.Search(0);
    ASSERT_FALSE(fill.trace.empty());
    EXPECT_EQ(fill.trace.front(), std::make_pair(std::string("ZKLM"), 0));
}

TEST(AutoFillSearch, SkipsCandidatesWithTheLetterThatFailed)
{
    // "AXA" fails on its crossing at position 2, so "BXB" is never rated:
    // only the slot's batch, "AXA" and "CYC" query anything.
    // Jumping back to conflicts asks for every slot's words afresh, so
    // only the ratings are counted there.
    MemoryWordSource source { { "AXA", 90 }, { "BXB", 80 }, { "CYC", 70 }, { "QY", 50 } };
    for (const bool backjump : { false, true }) {
        ScriptedRandom rnd;
        TracingFill fill(gridFrom("#.#\n...", 1, 2), &source, 0, nullptr, rnd);
        fill.UseScoreTiers = false; // the whole list, step by step
        fill.Backjump = backjump;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        EXPECT_TRUE(fill.Search(0));
        EXPECT_EQ(fill.Grid().toText(), "#Q#\nCYC\n");
        EXPECT_EQ(fill.Ratings(), 3) << backjump; // AXA, CYC, QY
        if (!backjump) {
            EXPECT_EQ(rnd.bounds.size(), 3u);
        }
    }
}

TEST(AutoFillSearch, BackjumpsOverSlotsThatCannotHelp)
{
    // The down slot in column 3 runs dry for the first top word; the down
    // slot in column 1, which does not cross it, gives up at once instead of
    // trying "PBB", and the top word changes.
    MemoryWordSource source { { "PYQ", 90 }, { "RYS", 80 }, { "PAA", 90 },
                              { "PBB", 80 }, { "QAZ", 50 }, { "QBZ", 40 },
                              { "RAM", 50 }, { "SAD", 50 }, { "DOG", 50 } };
    ScriptedRandom rnd;
    TracingFill fixture(gridFrom(".Y.##\n.#.##\n.#...", 1, 1), &source, 0, nullptr, rnd);
    fixture.UseScoreTiers = false; // the whole list, step by step
    fixture.SetupSlots();
    ASSERT_EQ(fixture.ResultCode, frOK);
    EXPECT_TRUE(fixture.Search(0));
    using Step = std::pair<std::string, int>;
    const std::vector<Step> start(
        fixture.trace.begin(), fixture.trace.begin() + std::min<size_t>(4, fixture.trace.size()));
    EXPECT_EQ(start,
              (std::vector<Step> { { "PYQ", 0 }, { "PAA", 1 }, { "P??", 1 }, { "RYS", 0 } }));
    for (const Step &s : fixture.trace)
        EXPECT_NE(s.first, "PBB");
    EXPECT_EQ(fixture.Grid().toText(), "RYS##\nA#A##\nM#DOG\n");
}

TEST(AutoFillSearch, StrongSearchLooksBeyondTheCrossings)
{
    // "PYQ" leaves "Q??" in column 3 only words ending in Z, and no word of
    // row 3 starts with Z: the strong search never places it.
    MemoryWordSource source { { "PYQ", 90 }, { "RYS", 80 }, { "PAA", 90 },
                              { "PBB", 80 }, { "QAZ", 50 }, { "QBZ", 40 },
                              { "RAM", 50 }, { "SAD", 50 }, { "DOG", 50 } };
    ScriptedRandom rnd;
    TracingFill fill(gridFrom(".Y.##\n.#.##\n.#...", 1, 1), &source, 0, nullptr, rnd);
    fill.Strong = true;
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    EXPECT_TRUE(fill.Search(0));
    ASSERT_FALSE(fill.trace.empty());
    EXPECT_EQ(fill.trace.front(), std::make_pair(std::string("RYS"), 0));
    for (const auto &step : fill.trace)
        EXPECT_NE(step.first, "PYQ");
    EXPECT_EQ(fill.Grid().toText(), "RYS##\nA#A##\nM#DOG\n");
}

TEST(AutoFillSearch, NoBackjumpFromTheFirstSlot)
{
    // The first slot's own exhaustion ends the search with the grid restored.
    MemoryWordSource source { { "AB", 50 }, { "CD", 50 } };
    ScriptedRandom rnd;
    TracingFill fill(gridFrom("..\n..", 1, 1), &source, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    EXPECT_FALSE(fill.Search(0));
    EXPECT_EQ(fill.Grid().toText(), "..\n..\n");
    EXPECT_EQ(fill.BackjumpTarget, 0);
}

TEST(AutoFillSearch, WordInTheGridIsNotPlacedAgain)
{
    ScriptedRandom rnd;
    MemoryWordSource both { { "CAT", 90 }, { "DOG", 10 } };
    TAutoFill fill(gridFrom("CAT\n###\n...", 1, 3), &both, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    EXPECT_TRUE(fill.Search(0));
    EXPECT_EQ(fill.Grid().toText(), "CAT\n###\nDOG\n");

    MemoryWordSource only { { "CAT", 90 } };
    TAutoFill none(gridFrom("CAT\n###\n...", 1, 3), &only, 0, nullptr, rnd);
    none.SetupSlots();
    ASSERT_EQ(none.ResultCode, frOK);
    EXPECT_FALSE(none.Search(0));
}

TEST(AutoFillSearch, StopKeepsThePlacedWordsAndCountsThem)
{
    MemoryWordSource source { { "AB", 60 }, { "CD", 40 }, { "AC", 20 }, { "BD", 10 } };
    ScriptedRandom rnd;
    TracingFill fill(gridFrom("..\n..", 1, 1), &source, 0, nullptr, rnd);
    fill.UseScoreTiers = false; // the whole list, step by step
    fill.stopAfter = 2;
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    EXPECT_FALSE(fill.Search(0));
    ASSERT_EQ(fill.trace.size(), 2u);
    int themes = 0, words = 0;
    const int sum = fill.SumScores(themes, words);
    EXPECT_EQ(words, 2);
    EXPECT_EQ(sum, source.score(fill.trace[0].first) + source.score(fill.trace[1].first));
    for (const auto &[word, depth] : fill.trace) {
        const FillSlot &slot = fill.SlotAt(depth);
        EXPECT_EQ(slotWord(fill, slot), word);
    }
}

TEST(AutoFillSearch, CancelRestoresEverySlot)
{
    MemoryWordSource source { { "AB", 60 }, { "CD", 40 }, { "AC", 20 }, { "BD", 10 } };
    for (int after : { 1, 2, 3 }) {
        ScriptedRandom rnd;
        TracingFill fill(gridFrom("..\n..", 1, 1), &source, 0, nullptr, rnd);
        fill.stopAfter = after;
        fill.stopWith = 2;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        EXPECT_FALSE(fill.Search(0));
        EXPECT_EQ(fill.Grid().toText(), "..\n..\n") << after;
        int themes = 0, words = 0;
        fill.SumScores(themes, words);
        EXPECT_EQ(words, 0) << after;
    }
}

TEST(AutoFillPangram, FillsWithEveryLetterOfTheAlphabet)
{
    MemoryWordSource source { { "AB", 50 }, { "CA", 90 }, { "AC", 50 },
                              { "BA", 90 }, { "CD", 10 }, { "BD", 10 } };
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SeededFillRandom rnd(seed);
        FillGrid g = gridFrom("..\n..");
        g.Alphabet = "ABCD";
        TAutoFill fill(g, &source, 0, nullptr, rnd);
        fill.Pangram = true;
        fill.Optimisation = foStrong;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        ASSERT_TRUE(fill.Search(0)) << seed;
        EXPECT_TRUE(fill.PangramComplete());
        const std::string text = fill.Grid().toText();
        EXPECT_TRUE(text == "AB\nCD\n" || text == "AC\nBD\n") << text;
    }
}

TEST(AutoFillPangram, MissingLetterFailsUnlessInTheGrid)
{
    MemoryWordSource source { { "AB", 50 }, { "BA", 50 }, { "AA", 50 } };
    struct Case
    {
        const char *grid;
        TFillResult result;
    } cases[] = {
        { "..#\n..#\n###", frNoPangram },
        { "..#\n..#\n##Z", frOK },
    };
    for (const Case &c : cases) {
        ScriptedRandom rnd;
        FillGrid g = gridFrom(c.grid, 2, 1);
        g.Alphabet = "ABZ";
        TAutoFill fill(g, &source, 0, nullptr, rnd);
        fill.Pangram = true;
        fill.Optimisation = foStrong;
        fill.SetupSlots();
        EXPECT_EQ(int(fill.ResultCode), int(c.result)) << c.grid;
    }
}

TEST(AutoFillRestarts, LubySequence)
{
    const std::int64_t expected[] = { 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1 };
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(TAutoFill::Luby(i), expected[i - 1]) << i;
    EXPECT_EQ(TAutoFill::Luby(63), 32);
}

// An open square grid and a list of random words over a few letters, with
// the rows and columns of one random fill among them: a search that has to
// backtrack a good deal.
struct HardSquare
{
    FillGrid grid;
    MemoryWordSource words;
};

HardSquare hardSquare(int size, int extraWords, std::uint32_t seed, bool plantFill = true)
{
    std::mt19937 gen(seed);
    auto letter = [&] { return char('A' + gen() % 5); };
    HardSquare h;
    std::string text;
    for (int r = 0; r < size; ++r)
        text += std::string(size_t(size), '.') + "\n";
    h.grid = gridFrom(text);
    for (int i = 0; i < extraWords; ++i) {
        std::string w;
        for (int k = 0; k < size; ++k)
            w += letter();
        h.words.add(w, int(gen() % 101));
    }
    if (plantFill) {
        std::vector<std::string> rows(static_cast<size_t>(size));
        for (std::string &row : rows) {
            for (int k = 0; k < size; ++k)
                row += letter();
            h.words.add(row, 50);
        }
        for (int c = 0; c < size; ++c) {
            std::string col;
            for (const std::string &row : rows)
                col += row[size_t(c)];
            h.words.add(col, 50);
        }
    }
    return h;
}

// Stops the search at its first placement after the first restart.
class StopAfterRestart : public TAutoFill
{
public:
    using TAutoFill::TAutoFill;
    void PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth) override
    {
        TAutoFill::PlaceWord(Word, Length, Col, Row, Across, Depth);
        if (Length == 0)
            return;
        const std::string w = shown(Word, Length);
        if (stopAt >= 0) {
            ++afterStop;
            return;
        }
        if (Restarts() > 0) {
            stopAt = int(placements);
            StopState = 1;
        } else if (w.find('?') == std::string::npos) {
            deepest = std::max(deepest, Depth);
        }
        ++placements;
    }
    int deepest = -1; // the deepest depth a word was placed at before the stop
    int stopAt = -1;
    int placements = 0;
    int afterStop = 0;
};

TEST(AutoFillRestarts, ReproducibleForASeed)
{
    int restarted = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        HardSquare h = hardSquare(4, 150, seed);
        std::vector<std::pair<std::string, int>> traces[2];
        std::string grids[2];
        int restarts[2] = {};
        for (int run = 0; run < 2; ++run) {
            SeededFillRandom rnd(seed);
            TracingFill fill(h.grid, &h.words, 0, nullptr, rnd);
            fill.RestartUnit = 1;
            fill.SetupSlots();
            ASSERT_EQ(fill.ResultCode, frOK);
            fill.Search(0);
            traces[run] = fill.trace;
            grids[run] = fill.Grid().toText();
            restarts[run] = fill.Restarts();
        }
        EXPECT_EQ(traces[0], traces[1]) << seed;
        EXPECT_EQ(grids[0], grids[1]) << seed;
        EXPECT_EQ(restarts[0], restarts[1]) << seed;
        restarted += restarts[0] > 0;
    }
    EXPECT_GT(restarted, 0);
}

TEST(AutoFillRestarts, StopAfterARestartKeepsTheDeepestPartialFill)
{
    int checked = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        HardSquare h = hardSquare(5, 300, seed, false);
        SeededFillRandom rnd(seed);
        StopAfterRestart fill(h.grid, &h.words, 0, nullptr, rnd);
        fill.RestartUnit = 1;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        const bool filled = fill.Search(0);
        if (filled || fill.stopAt < 0)
            continue; // no restart before the end
        ++checked;
        // The words of the deepest run stand in the grid, each a list word
        // marked as placed, and nothing else was tried after the stop: only
        // the region was redrawn.
        int themes = 0, words = 0;
        fill.SumScores(themes, words);
        EXPECT_EQ(words, fill.deepest + 1) << seed;
        EXPECT_LE(fill.afterStop, fill.SlotCount()) << seed;
        for (int i = 0; i < fill.SlotCount(); ++i) {
            const std::string w = slotWord(fill, fill.SlotAt(i));
            if (w.find(EmptyLetter) == std::string::npos) {
                EXPECT_TRUE(h.words.contains(w)) << w << " seed " << seed;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(AutoFillRestarts, ExhaustedSearchIsNoFitNotATimeOut)
{
    // Three rows of four: every across word has an odd number of B, every
    // down word an even number, so the grid's B would be both odd and even
    // in count. No fill exists, yet every crossing keeps candidates for long.
    MemoryWordSource source;
    for (int n = 0; n < 81; ++n) {
        std::string across, down;
        for (int k = 0, v = n; k < 4; ++k, v /= 3)
            across += char('A' + v % 3);
        down = across.substr(0, 3);
        if (std::count(across.begin(), across.end(), 'B') % 2 == 1)
            source.add(across, 50);
        if (n < 27 && std::count(down.begin(), down.end(), 'B') % 2 == 0)
            source.add(down, 50);
    }
    const FillGrid grid = gridFrom("....\n....\n....");
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SeededFillRandom rnd(seed);
        TAutoFill fill(grid, &source, 0, nullptr, rnd);
        fill.RestartUnit = 1;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        EXPECT_FALSE(fill.Search(0)) << seed;
        EXPECT_GT(fill.Restarts(), 0) << seed;
        EXPECT_EQ(fill.StopState.load(), 0) << seed;
        EXPECT_EQ(fill.Grid().toText(), grid.toText()) << seed;
        int themes = 0, words = 0;
        fill.SumScores(themes, words);
        EXPECT_EQ(words, 0) << seed;
    }
}

// One fill exists (BBB and ACA down the sides, CB down the middle, BCC and
// BBA across), but the quicker search, jumping over slots that do not cross
// an exhausted one, passed over it for several seeds: the complete search
// must find it.
TEST(AutoFillBackjump, NoFitOnlyAfterTheCompleteSearch)
{
    MemoryWordSource words;
    for (const char *w : { "AA", "AB", "AC", "BA", "BB", "BC", "CA", "CB", "CC", "ACA", "ACB",
                           "BBA", "BBB", "BCC" })
        words.add(w, 50);
    for (const int restartUnit : { 0, DefaultRestartUnit }) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SeededFillRandom rnd { seed };
            TAutoFill fill(gridFrom(".#.\n...\n.B.", 1, 1), &words, 0, nullptr, rnd);
            fill.RestartUnit = restartUnit;
            fill.SetupSlots();
            ASSERT_EQ(fill.ResultCode, frOK);
            EXPECT_TRUE(fill.Search(0)) << "seed " << seed << " restart unit " << restartUnit;
            EXPECT_FALSE(fill.Backjump) << "the quicker search stays the first choice";
        }
    }
}

// Random small grids over three letters: jumping back over slots must never
// skip a fill, so the search fails exactly when no fill exists, whatever the
// optimisation, with the look beyond the crossings on or off, for the
// complete search alone and for the quicker one it confirms.
TEST(AutoFillBackjump, FailsOnlyWhenNoFillExists)
{
    for (const bool completeFirst : { true, false }) {
        std::mt19937 gen(20261214);
        auto pick = [&](int n) { return int(gen() % std::uint32_t(n)); };
        int filled = 0, noFit = 0;
        for (int round = 0; round < 300; ++round) {
            const SmallFillCase c = smallFillCase(gen);
            const FillGrid &start = c.start;
            const MemoryWordSource &words = c.words;
            const int minScore = c.minScore;
            const std::set<std::string> complete = completeWords(start);
            const TFillOptimisation opts[] = { foWeak, foStrong, foNone };
            SeededFillRandom rnd { std::uint32_t(round) };
            MemoryWordSource source = words;
            TAutoFill fill(start, &source, minScore, nullptr, rnd);
            fill.Optimisation = opts[pick(3)];
            fill.Strong = pick(2);
            fill.RestartUnit = pick(2) ? 0 : 1;
            fill.Backjump = completeFirst;
            fill.SetupSlots();
            if (fill.ResultCode != frOK)
                continue;
            const bool exists = fillExists(fill, words, minScore, complete);
            const bool result = fill.Search(0);
            const std::string where = "round " + std::to_string(round) + " complete first "
                + std::to_string(completeFirst) + "\n" + start.toText();
            EXPECT_EQ(result, exists) << where;
            (result ? filled : noFit) += 1;
            if (!result) {
                EXPECT_EQ(fill.Grid().Letters, start.Letters) << where;
            }
        }
        EXPECT_GT(filled, 20);
        EXPECT_GT(noFit, 20);
    }
}

// Random small grids: whatever the search does, a success uses only list
// words at or above the minimum score, none twice and none already in the
// grid, keeps the given letters; a failure leaves grid and lists as they were.
TEST(AutoFillProperty, RandomSmallGrids)
{
    std::mt19937 gen(20240611);
    auto pick = [&](int n) { return int(gen() % std::uint32_t(n)); };
    const std::string letters = "ABCDEF";
    int successes = 0, failures = 0;
    for (int round = 0; round < 400; ++round) {
        const int cols = 2 + pick(4), rows = 2 + pick(4);
        FillGrid solution(cols, rows);
        for (size_t i = 0; i < solution.Letters.size(); ++i) {
            solution.Open[i] = pick(100) >= 15;
            solution.Letters[i] = letters[size_t(pick(int(letters.size())))];
        }
        // Lists: the solution's words and random others, random scores.
        MemoryWordSource base, theme;
        const int minScore = pick(30);
        auto addWord = [&](const std::string &w) {
            if (pick(5) == 0)
                theme.add(w, pick(101));
            else
                base.add(w, pick(101));
        };
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                for (bool a : { true, false }) {
                    if (solution.StartsWord(c, r, a))
                        addWord(solution.GetWord(c, r, a));
                }
            }
        }
        for (int extra = pick(40); extra > 0; --extra) {
            std::string w(size_t(2 + pick(std::max(cols, rows) - 1)), ' ');
            for (char &ch : w)
                ch = letters[size_t(pick(int(letters.size())))];
            addWord(w);
        }
        FillGrid start = solution;
        for (size_t i = 0; i < start.Letters.size(); ++i) {
            if (pick(100) < 70)
                start.Letters[i] = EmptyLetter;
        }
        start.CursorCol = 1 + pick(cols);
        start.CursorRow = 1 + pick(rows);
        start.Across = pick(2);
        const std::set<std::string> complete = completeWords(start);

        const TFillOptimisation opts[] = { foWeak, foStrong, foNone, foThemeWords };
        const TFillOptimisation opt = opts[pick(4)];
        SeededFillRandom rnd { std::uint32_t(round) };
        TAutoFill fill(start, &base, minScore, &theme, rnd);
        fill.Optimisation = opt;
        // Every other round restarts after each backtrack or two.
        if (round % 2)
            fill.RestartUnit = 1;
        fill.WeakThemeOnly = opt == foThemeWords && pick(2);
        fill.SetupSlots();
        if (fill.ResultCode != frOK)
            continue;
        const bool filled = fill.Search(0);
        const FillGrid &end = fill.Grid();
        const std::string where = "round " + std::to_string(round) + "\n" + start.toText();
        if (filled) {
            ++successes;
            std::set<std::string> used;
            for (int i = 0; i < fill.SlotCount(); ++i) {
                const std::string w = slotWord(fill, fill.SlotAt(i));
                const bool inBase = base.contains(w) && base.score(w) >= minScore;
                const bool inTheme
                    = opt == foThemeWords && theme.contains(w) && theme.score(w) >= minScore;
                EXPECT_TRUE(inBase || inTheme) << w << " " << where;
                EXPECT_TRUE(used.insert(w).second) << w << " twice " << where;
                EXPECT_EQ(complete.count(w), 0u) << w << " already in the grid " << where;
            }
            for (size_t i = 0; i < start.Letters.size(); ++i) {
                if (start.Letters[i] != EmptyLetter) {
                    EXPECT_EQ(end.Letters[i], start.Letters[i]) << where;
                }
            }
        } else {
            ++failures;
            EXPECT_EQ(end.Letters, start.Letters) << where;
            int themes = 0, words = 0;
            fill.SumScores(themes, words);
            EXPECT_EQ(words, 0) << where;
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(successes, 0);
    EXPECT_GT(failures, 0);
}

} // namespace

namespace {

// The lowest list score among the words a fill placed.
int lowestPlacedScore(const TAutoFill &fill, const MemoryWordSource &words)
{
    int lowest = 255;
    for (int i = 0; i < fill.SlotCount(); ++i)
        lowest = std::min(lowest, words.score(slotWord(fill, fill.SlotAt(i))));
    return lowest;
}

} // namespace

// The tiers of a list: the first holds at least a third of the words loaded,
// each further one adds at least a twentieth to the words above it, and the
// last is every word. Fills that rate words their own way have none.
TEST(AutoFillTiers, TiersOfTheListsScores)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<int, int>> scores; // score, how many words
        TFillOptimisation opt;
        bool pangram;
        std::vector<int> tiers;
    };
    const Case cases[] = {
        { "three scores", { { 50, 3 }, { 40, 3 }, { 10, 3 } }, foWeak, false, { 50, 40, 0 } },
        { "strong alike", { { 50, 3 }, { 40, 3 }, { 10, 3 } }, foStrong, false, { 50, 40, 0 } },
        { "a few best words join the next tier",
          { { 90, 1 }, { 50, 9 }, { 10, 20 } },
          foWeak,
          false,
          { 50, 0 } },
        { "a score that adds little is no tier of its own",
          { { 50, 50 }, { 45, 1 }, { 40, 49 }, { 10, 50 } },
          foWeak,
          false,
          { 50, 40, 0 } },
        { "one score", { { 50, 9 } }, foWeak, false, { 0 } },
        { "list order", { { 50, 3 }, { 40, 3 }, { 10, 3 } }, foNone, false, {} },
        { "theme words", { { 50, 3 }, { 40, 3 }, { 10, 3 } }, foThemeWords, false, {} },
        { "pangram", { { 50, 3 }, { 40, 3 }, { 10, 3 } }, foStrong, true, {} },
    };
    for (const Case &c : cases) {
        MemoryWordSource words;
        int n = 0;
        for (const auto &[score, count] : c.scores) {
            for (int i = 0; i < count; ++i, ++n)
                words.add(std::string { char('A' + n / 26), char('A' + n % 26), 'Z' }, score);
        }
        MemoryWordSource theme;
        SeededFillRandom rnd { 1 };
        TAutoFill fill(gridFrom("...", 1, 1), &words, 0, &theme, rnd);
        fill.Optimisation = c.opt;
        fill.Pangram = c.pangram;
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, c.pangram ? frNoPangram : frOK) << c.what;
        EXPECT_EQ(fill.ScoreTiers(), c.tiers) << c.what;
    }
}

// Random small regions: the fill comes from the highest tier whose words
// alone can fill the region (the exhaustive search says which), and it
// fills exactly when some fill exists. The search used to rate a
// low-scored word that keeps its crossings open above a high-scored one
// that fills as well, and so placed it.
TEST(AutoFillTiers, FillsFromTheHighestTierThatCan)
{
    std::mt19937 gen(20250305);
    int tiered = 0, belowTop = 0;
    for (int round = 0; round < 300; ++round) {
        SmallFillCase c = smallFillCase(gen);
        SeededFillRandom rnd { std::uint32_t(round) };
        TAutoFill fill(c.start, &c.words, c.minScore, nullptr, rnd);
        fill.Optimisation = round % 2 ? foStrong : foWeak;
        fill.SetupSlots();
        if (fill.ResultCode != frOK)
            continue;
        const std::vector<int> tiers = fill.ScoreTiers();
        ASSERT_GE(tiers.size(), 1u);
        const std::set<std::string> complete = completeWords(c.start);
        int best = -1;
        for (const int floor : tiers) {
            if (fillExists(fill, c.words, std::max(floor, c.minScore), complete)) {
                best = floor;
                break;
            }
        }
        const std::string where = "round " + std::to_string(round) + "\n" + c.start.toText();
        const bool filled = fill.Search(0);
        EXPECT_EQ(filled, best >= 0) << where;
        if (!filled || tiers.size() < 2)
            continue;
        ++tiered;
        belowTop += best < tiers.front();
        EXPECT_GE(lowestPlacedScore(fill, c.words), best) << where;
    }
    EXPECT_GT(tiered, 30);
    EXPECT_GT(belowTop, 10);
}

// A stop given before the search has placed anything keeps its first word,
// whichever tier places it: here only the last tier has a fill.
TEST(AutoFillTiers, StopKeepsTheFirstWord)
{
    MemoryWordSource words { { "CAT", 50 }, { "ORE", 40 }, { "WED", 30 },
                             { "COW", 20 }, { "ARE", 60 }, { "TED", 40 } };
    SeededFillRandom rnd { 1 };
    TracingFill fill(gridFrom("C..\n...\n...", 1, 1), &words, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    ASSERT_EQ(fill.ScoreTiers(), (std::vector<int> { 50, 40, 30, 0 }));
    fill.StopState = 1;
    EXPECT_FALSE(fill.Search(0));
    ASSERT_EQ(fill.trace.size(), 1u);
    int themes = 0, placed = 0;
    fill.SumScores(themes, placed);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(fill.trace[0].first.substr(0, 1), "C");
}
