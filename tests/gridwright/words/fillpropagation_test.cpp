#include "filltestutil.h"

#include "gridwright/words/fillpropagation.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// What a finished fill must be: every slot a list word at or above the
// minimum score, none twice, none complete elsewhere in the grid, the given
// letters kept, each word marked as placed.
void expectValidFill(const TAutoFill &fill, const FillGrid &start, const MemoryWordSource &words,
                     int minScore, const std::string &where)
{
    const std::set<std::string> complete = completeWords(start);
    std::set<std::string> used;
    for (int i = 0; i < fill.SlotCount(); ++i) {
        const FillSlot &slot = fill.SlotAt(i);
        const std::string w = fill.Grid().GetWord(slot.Col, slot.Row, slot.Across);
        EXPECT_TRUE(words.contains(w) && words.score(w) >= minScore) << w << " " << where;
        EXPECT_TRUE(used.insert(w).second) << w << " twice " << where;
        EXPECT_EQ(complete.count(w), 0u) << w << " already in the grid " << where;
    }
    for (size_t i = 0; i < start.Letters.size(); ++i) {
        if (start.Letters[i] != EmptyLetter) {
            EXPECT_EQ(fill.Grid().Letters[i], start.Letters[i]) << where;
        }
    }
    int themes = 0, placed = 0;
    fill.SumScores(themes, placed);
    EXPECT_EQ(placed, fill.SlotCount()) << where;
}

void expectUntouched(const TAutoFill &fill, const FillGrid &start, const std::string &where)
{
    EXPECT_EQ(fill.Grid().Letters, start.Letters) << where;
    int themes = 0, placed = 0;
    fill.SumScores(themes, placed);
    EXPECT_EQ(placed, 0) << where;
}

// Random small regions, each set up by `configure` and filled by `solve`
// (true when it filled): the answer must be the exhaustive search's, a fill
// a valid one, a failure must leave the region as it was.
struct OracleCounts
{
    int filled = 0;
    int noFit = 0;
};

template<typename Configure, typename Solve>
OracleCounts checkAgainstExhaustiveSearch(std::uint32_t seed, Configure configure, Solve solve)
{
    OracleCounts counts;
    std::mt19937 gen(seed);
    for (int round = 0; round < 300; ++round) {
        SmallFillCase c = smallFillCase(gen);
        SeededFillRandom rnd { std::uint32_t(round) };
        TAutoFill fill(c.start, &c.words, c.minScore, nullptr, rnd);
        configure(fill, round);
        fill.SetupSlots();
        if (fill.ResultCode != frOK)
            continue;
        const bool exists = fillExists(fill, c.words, c.minScore, completeWords(c.start));
        const std::string where = "round " + std::to_string(round) + "\n" + c.start.toText();
        const bool result = solve(fill, c.start, where);
        EXPECT_EQ(result, exists) << where;
        if (result) {
            ++counts.filled;
            expectValidFill(fill, c.start, c.words, c.minScore, where);
        } else {
            ++counts.noFit;
            expectUntouched(fill, c.start, where);
        }
    }
    return counts;
}

// A run without a limit fills exactly when a fill exists, and a run cut
// short undoes everything, so that the next run, with a longer limit, comes
// to the same answer.
TEST(FillPropagation, FillsExactlyWhenAFillExists)
{
    int restarted = 0, calls = 0;
    const OracleCounts counts = checkAgainstExhaustiveSearch(
        20261215,
        [](TAutoFill &fill, int round) {
            fill.Optimisation = round % 3 == 0 ? foNone : round % 3 == 1 ? foWeak : foStrong;
        },
        [&](TAutoFill &fill, const FillGrid &start, const std::string &where) {
            FillPropagation engine(fill);
            EXPECT_TRUE(engine.usable()) << where;
            // Every other region runs with growing limits, the rest without.
            const bool limited = calls++ % 2 == 0;
            FillPropagation::Outcome outcome = FillPropagation::Restart;
            for (std::int64_t limit = 1; outcome == FillPropagation::Restart; limit *= 2) {
                outcome = engine.run(limited ? limit : 0);
                if (outcome == FillPropagation::Restart) {
                    ++restarted;
                    expectUntouched(fill, start, where);
                }
            }
            EXPECT_NE(outcome, FillPropagation::Stopped) << where;
            return outcome == FillPropagation::Filled;
        });
    EXPECT_GT(counts.filled, 20);
    EXPECT_GT(counts.noFit, 20);
    EXPECT_GT(restarted, 0);
}

// Two by two with AB and BA: rows AB over BA make the columns AB and BA
// again, and so does every other choice. Each crossing has a word for every
// letter, so only the rule that a word goes in once rules the grid out.
TEST(FillPropagation, NoWordTwice)
{
    MemoryWordSource words { { "AB", 50 }, { "BA", 50 } };
    const FillGrid start = gridFrom("..\n..");
    SeededFillRandom rnd { 1 };
    TAutoFill fill(start, &words, 0, nullptr, rnd);
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    FillPropagation engine(fill);
    EXPECT_EQ(engine.run(0), FillPropagation::Exhausted);
    expectUntouched(fill, start, "");

    // With CA and AC too, rows AB over CA give the columns AC and BA.
    words.add("CA", 50);
    words.add("AC", 50);
    SeededFillRandom rnd2 { 1 };
    TAutoFill fill2(start, &words, 0, nullptr, rnd2);
    fill2.SetupSlots();
    FillPropagation engine2(fill2);
    EXPECT_EQ(engine2.run(0), FillPropagation::Filled);
    expectValidFill(fill2, start, words, 0, "");
}

// The words at or above the preferred score go first, and what a crossing
// keeps is counted in them: ABQ leaves the down slot three words below it,
// CBQ one at it, so CBQ goes first. Without a preferred score ABQ leaves more.
TEST(FillPropagation, PreferredWordsGoFirst)
{
    MemoryWordSource words { { "ABQ", 50 }, { "CBQ", 50 }, { "AX", 10 },
                             { "AY", 10 },  { "AZ", 10 },  { "CW", 50 } };
    const FillGrid start = gridFrom("...\n.##");
    for (const int preferred : { 0, 50 }) {
        SeededFillRandom rnd { 1 };
        TAutoFill fill(start, &words, 0, nullptr, rnd);
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        FillPropagation engine(fill);
        engine.prefer(preferred);
        EXPECT_EQ(engine.run(0), FillPropagation::Filled);
        EXPECT_EQ(fill.Grid().toText().substr(0, 3), preferred ? "CBQ" : "ABQ") << preferred;
    }
}

// A stop during a run keeps the words placed (or the deeper set of an
// earlier run); a cancel leaves the region as it was.
class StopAtPlacement : public TAutoFill
{
public:
    using TAutoFill::TAutoFill;
    void PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth) override
    {
        TAutoFill::PlaceWord(Word, Length, Col, Row, Across, Depth);
        if (Length > 0 && std::string(Word, size_t(Length)).find(EmptyLetter) == std::string::npos
            && ++placements == stopAt)
            StopState = stopWith;
    }
    int placements = 0;
    int stopAt = 0;
    int stopWith = 1;
};

TEST(FillPropagation, StopKeepsWordsAndCancelUndoesThem)
{
    // A 4 by 4 square whose only fill is planted among random words.
    std::mt19937 gen(7);
    MemoryWordSource words;
    std::vector<std::string> rows(4);
    for (std::string &row : rows) {
        for (int k = 0; k < 4; ++k)
            row += char('A' + gen() % 5);
        words.add(row, 50);
    }
    for (int col = 0; col < 4; ++col) {
        std::string down;
        for (const std::string &row : rows)
            down += row[size_t(col)];
        words.add(down, 50);
    }
    for (int i = 0; i < 200; ++i) {
        std::string w;
        for (int k = 0; k < 4; ++k)
            w += char('A' + gen() % 5);
        words.add(w, 50);
    }
    const FillGrid start = gridFrom("....\n....\n....\n....");
    struct Case
    {
        int stopWith;
        int stopAt;
    };
    for (const Case &k : { Case { 1, 1 }, Case { 1, 3 }, Case { 2, 1 }, Case { 2, 3 } }) {
        const std::string where
            = "stop " + std::to_string(k.stopWith) + " at " + std::to_string(k.stopAt);
        SeededFillRandom rnd { 3 };
        StopAtPlacement fill(start, &words, 0, nullptr, rnd);
        fill.SetupSlots();
        ASSERT_EQ(fill.ResultCode, frOK);
        FillPropagation engine(fill);
        fill.stopAt = k.stopAt;
        fill.stopWith = k.stopWith;
        EXPECT_EQ(engine.run(0), FillPropagation::Stopped) << where;
        if (k.stopWith == 2) {
            expectUntouched(fill, start, where);
            continue;
        }
        // The words in the grid are list words, each marked as placed.
        int themes = 0, placed = 0;
        fill.SumScores(themes, placed);
        EXPECT_GE(placed, 1) << where;
        int complete = 0;
        for (int i = 0; i < fill.SlotCount(); ++i) {
            const FillSlot &slot = fill.SlotAt(i);
            const std::string w = fill.Grid().GetWord(slot.Col, slot.Row, slot.Across);
            if (w.find(EmptyLetter) == std::string::npos) {
                EXPECT_TRUE(words.contains(w)) << w << " " << where;
                ++complete;
            }
        }
        EXPECT_GE(complete, placed) << where;
    }
}

// More letters than a square's letter set holds: the fill searches as it
// did before, and still fills.
TEST(FillPropagation, TooManyLettersLeavesTheEarlierSearch)
{
    MemoryWordSource words;
    // Two-letter words over 70 different bytes, and a fill of a 2 by 2.
    for (int i = 0; i < 70; ++i)
        words.add(std::string { char(0x80 + i), char(0x80 + (i + 1) % 70) }, 50);
    for (const char *w : { "AB", "CD", "AC", "BD" })
        words.add(w, 50);
    const FillGrid start = gridFrom("..\n..");
    SeededFillRandom rnd { 1 };
    TAutoFill fill(start, &words, 0, nullptr, rnd);
    fill.RestartUnit = 1;
    fill.SetupSlots();
    ASSERT_EQ(fill.ResultCode, frOK);
    {
        FillPropagation engine(fill);
        EXPECT_FALSE(engine.usable());
    }
    EXPECT_TRUE(fill.Search(0));
    expectValidFill(fill, start, words, 0, "");
}

// The whole search, first run and propagating runs, restarting after a
// failure or two: a fill exactly when one exists.
TEST(FillPropagation, SearchWithRestartsFillsExactlyWhenAFillExists)
{
    int restarted = 0;
    const OracleCounts counts = checkAgainstExhaustiveSearch(
        20261216,
        [](TAutoFill &fill, int) {
            fill.RestartUnit = 1;
            fill.PropagationUnit = 1;
        },
        [&](TAutoFill &fill, const FillGrid &, const std::string &) {
            const bool filled = fill.Search(0);
            restarted += fill.Restarts() > 0;
            return filled;
        });
    EXPECT_GT(counts.filled, 20);
    EXPECT_GT(counts.noFit, 20);
    EXPECT_GT(restarted, 20);
}

} // namespace
