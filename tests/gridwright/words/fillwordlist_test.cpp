/*
 * Tests the autofill word lists TAutoWordList, TOptWordList and TThemeWOrdList. Words come from
 * MemoryWordSource, and ScriptedRandom fixes where each scan starts. The tests cover the
 * first-letter index, score filtering, the random-start scan that wraps and hands out batches of
 * MaxCandidates, exclusion of words in use or in the grid, score floors, best-first order, theme
 * merging and bonuses, alphabet exclusion and letter counts. referenceSort is a plain selection
 * sort that states the score rule; ScoreSort is checked against it on random data.
 */
#include "filltestutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

// Turns a candidate set's record indexes into words, copying exactly list.Length characters from
// each.
std::vector<std::string> batch(const TAutoWordList &list, const CandidateSet &set)
{
    std::vector<std::string> words;
    for (int i = 0; i < set.Count; ++i)
        words.emplace_back(list.Word(set.Candidates[size_t(i)]), size_t(list.Length));
    return words;
}

// Three-letter words: the letter, then two of 'A'..'J' (all scores 10 + index).
MemoryWordSource threeLetterWords(const std::string &firsts, int perFirst)
{
    MemoryWordSource source;
    for (char f : firsts) {
        for (int i = 0; i < perFirst; ++i)
            source.add(std::string { f, char('A' + i / 10), char('A' + i % 10) }, 10 + i % 50);
    }
    return source;
}

// The score sort as the list rule gives it, for comparing with the fast one.
void referenceSort(std::vector<int> &items, int limit, const std::vector<int> &scores)
{
    // Fills the first limit places one at a time with the highest-scoring item left. Only a
    // strictly greater score replaces the best, so among ties the earliest position wins. When the
    // best left scores 0, the rest keep their order. Scores 0,5,0,9,5 in items 0..4 give
    // 3,1,4,0,2: the swap at place 2 moves item 2 to the end, and then only zeroes are left.
    for (int i = 0; i < std::min<int>(limit, int(items.size())); ++i) {
        int best = i;
        for (int j = i + 1; j < int(items.size()); ++j) {
            if (scores[size_t(items[size_t(j)])] > scores[size_t(items[size_t(best)])])
                best = j;
        }
        if (scores[size_t(items[size_t(best)])] == 0)
            return;
        std::swap(items[size_t(i)], items[size_t(best)]);
    }
}

TEST(FillWordList, IndexesRecordsByFirstLetter)
{
    MemoryWordSource source { { "BAT", 5 }, { "CAT", 7 }, { "COT", 1 }, { "DOG", 9 } };
    ScriptedRandom rnd;
    // The record indexes here are BAT 0, CAT 1, COT 2 and DOG 3.
    TAutoWordList list(3, source, 0, false, rnd);
    ASSERT_EQ(list.Count, 4);
    // FirstIndex[ch] is the first record whose first letter is ch or later. A letter with no words
    // points at the next one's start, and slot 256 holds Count. So FirstIndex['D'] -
    // FirstIndex['C'] = 2 words begin with C.
    EXPECT_EQ(list.FirstIndex[0], 0);
    EXPECT_EQ(list.FirstIndex['B'], 0);
    EXPECT_EQ(list.FirstIndex['C'], 1);
    EXPECT_EQ(list.FirstIndex['D'], 3);
    EXPECT_EQ(list.FirstIndex['E'], 4);
    EXPECT_EQ(list.FirstIndex[256], 4);
    // Find gives the record index, or -1 when the word is absent.
    EXPECT_EQ(list.Find("COT"), 2);
    EXPECT_EQ(list.Find("COW"), -1);
}

TEST(FillWordList, MinimumScoreDropsWords)
{
    MemoryWordSource source { { "BAT", 5 }, { "CAT", 70 }, { "COT", 50 } };
    ScriptedRandom rnd;
    TAutoWordList list(3, source, 50, false, rnd);
    ASSERT_EQ(list.Count, 2);
    EXPECT_EQ(list.Find("BAT"), -1);
}

TEST(FillWordList, UnknownFirstLetterFailsWithoutRandomDraw)
{
    MemoryWordSource source { { "BAT", 5 }, { "CAT", 7 } };
    ScriptedRandom rnd;
    TAutoWordList list(3, source, 0, false, rnd);
    CandidateSet set;
    // No record starts with Z, so the search gives up before drawing a start, leaving Continue at
    // -1.
    EXPECT_FALSE(list.FindCandidates(set, pat("Z??"), 0));
    EXPECT_TRUE(rnd.bounds.empty());
    EXPECT_EQ(set.Continue, -1);
}

TEST(FillWordList, ScanStartsAtRandomRecordAndWraps)
{
    MemoryWordSource source;
    for (char c = 'A'; c <= 'J'; ++c)
        source.add(std::string { c, 'X' }, 1);
    // The draw of 3 starts the scan at record 3, DX.
    ScriptedRandom rnd { 3 };
    TAutoWordList list(2, source, 0, false, rnd);
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("??"), 0));
    // The last record is never the start: the draw is over Count - 1.
    EXPECT_EQ(rnd.bounds, std::vector<int> { 9 });
    EXPECT_EQ(
        batch(list, set),
        (std::vector<std::string> { "DX", "EX", "FX", "GX", "HX", "IX", "JX", "AX", "BX", "CX" }));
    EXPECT_EQ(set.Start, 3);
    // After a full lap, Continue is back at Start, and asking for the next batch fails.
    EXPECT_EQ(set.Continue, 3); // wrapped back to the start
    EXPECT_FALSE(list.FindCandidates(set, pat("??"), 1));
}

TEST(FillWordList, InUseRecordsAreSkipped)
{
    MemoryWordSource source { { "AB", 1 }, { "AC", 1 }, { "BC", 1 }, { "CC", 1 } };
    ScriptedRandom rnd;
    TAutoWordList list(2, source, 0, false, rnd);
    // AC is in use and CC is in the grid; the test expects both left out.
    list.SetInUse(list.Find("AC"), true);
    list.MarkInGrid(list.Find("CC"));
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("??"), 0));
    EXPECT_EQ(batch(list, set), (std::vector<std::string> { "AB", "BC" }));
    // Freeing AC brings it back, but CC stays out because it is still in the grid.
    list.SetInUse(list.Find("AC"), false);
    CandidateSet again;
    ASSERT_TRUE(list.FindCandidates(again, pat("?C"), 0));
    EXPECT_EQ(batch(list, again), (std::vector<std::string> { "AC", "BC" }));
}

// A floor hides the words scoring below it from every query until a lower
// one is set; words in use stay in use whatever the floor.
TEST(FillWordList, FloorHidesLowerScores)
{
    MemoryWordSource source { { "CAB", 50 }, { "CAD", 30 }, { "CAT", 10 }, { "COT", 50 } };
    // Both kinds of list must meet the same expectations.
    for (const bool best : { false, true }) {
        ScriptedRandom rnd;
        std::unique_ptr<TAutoWordList> list;
        if (best)
            list = std::make_unique<TOptWordList>(3, source, 0, true, rnd);
        else
            list = std::make_unique<TAutoWordList>(3, source, 0, true, rnd);
        const int cot = list->Find("COT");
        list->SetInUse(cot, true);
        list->SetFloor(30);
        CandidateSet set;
        ASSERT_TRUE(list->FindCandidates(set, pat("CA?"), 0));
        EXPECT_EQ(batch(*list, set), (std::vector<std::string> { "CAB", "CAD" })) << best;
        EXPECT_FALSE(list->HasMatch(pat("?AT"))) << best;
        EXPECT_EQ(list->CountUpTo(pat("C??"), 10), 2) << best;
        list->SetFloor(0);
        EXPECT_TRUE(list->HasMatch(pat("?AT"))) << best;
        EXPECT_EQ(list->CountUpTo(pat("C??"), 10), 3) << best;
        EXPECT_FALSE(list->Available(cot)) << best;
    }
}

TEST(FillWordList, BatchCutAt95ContinuesWithLastCandidate)
{
    // 200 words, MAA through MTJ, all starting with M.
    MemoryWordSource source = threeLetterWords("M", 200);
    ScriptedRandom rnd { 0 };
    TAutoWordList list(3, source, 0, false, rnd);
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("M??"), 0));
    ASSERT_EQ(set.Count, MaxCandidates);
    const int last = set.Candidates[MaxCandidates - 1];
    // The last candidate becomes the continue point and heads the next batch, so each batch after
    // the first brings 94 new words. Batch 0 holds 95 and batch 1 reaches 189; batch 2 is the
    // continue word plus the last 11, 12 in all, and batch 3 fails.
    EXPECT_EQ(set.Continue, last);
    ASSERT_TRUE(list.FindCandidates(set, pat("M??"), 1));
    EXPECT_EQ(set.Candidates[0], last);
    ASSERT_TRUE(list.FindCandidates(set, pat("M??"), 2));
    EXPECT_EQ(set.Count, 200 - 2 * 94);
    EXPECT_FALSE(list.FindCandidates(set, pat("M??"), 3));
}

TEST(FillWordList, ReuseReturnsTheFirstBatchUnchanged)
{
    MemoryWordSource source = threeLetterWords("AB", 30);
    ScriptedRandom rnd;
    TAutoWordList list(3, source, 0, false, rnd);
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("A??"), 0));
    const auto first = batch(list, set);
    // The first candidate is put in use, and the same pattern is asked again at batch 0. The test
    // expects the same batch and no new draw, so the earlier result is handed back.
    list.SetInUse(set.Candidates[0], true);
    const size_t draws = rnd.bounds.size();
    ASSERT_TRUE(list.FindCandidates(set, pat("A??"), 0));
    EXPECT_EQ(batch(list, set), first);
    EXPECT_EQ(rnd.bounds.size(), draws);
}

TEST(FillWordList, LaterBatchIsNotReusedForTheSamePattern)
{
    // After a continuation the query starts afresh, so the first batch's
    // words are offered again.
    for (bool best : { false, true }) {
        // 150 words is more than one batch, so batch 1 has fresh words.
        MemoryWordSource source = threeLetterWords("K", 150);
        ScriptedRandom rnd;
        std::unique_ptr<TAutoWordList> list;
        if (best)
            list = std::make_unique<TOptWordList>(3, source, 0, true, rnd);
        else
            list = std::make_unique<TAutoWordList>(3, source, 0, false, rnd);
        CandidateSet set;
        ASSERT_TRUE(list->FindCandidates(set, pat("K??"), 0));
        const auto first = batch(*list, set);
        ASSERT_TRUE(list->FindCandidates(set, pat("K??"), 1));
        ASSERT_NE(batch(*list, set), first);
        ASSERT_TRUE(list->FindCandidates(set, pat("K??"), 0));
        EXPECT_EQ(batch(*list, set), first) << (best ? "best first" : "scan order");
    }
}

TEST(FillWordList, SortedBatchIsBestFirstAndZeroScoresStay)
{
    // The zero-score words AA and AC come after the scored ones, in list order.
    MemoryWordSource source { { "AA", 0 }, { "AB", 5 }, { "AC", 0 }, { "AD", 9 }, { "AE", 5 } };
    ScriptedRandom rnd;
    TAutoWordList list(2, source, 0, true, rnd);
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("A?"), 0));
    EXPECT_EQ(batch(list, set), (std::vector<std::string> { "AD", "AB", "AE", "AA", "AC" }));
}

TEST(FillWordList, FastScoreSortMatchesTheRule)
{
    std::mt19937 gen(7);
    // Counts and limits sit on both sides of the 95-word batch, alongside small and large ones.
    for (int count : { 1, 5, 95, 128, 129, 300, 2000 }) {
        for (int limit : { 1, 50, 95, 96, 5000 }) {
            for (std::uint32_t range : { 6u, 301u, 2000u }) { // many ties and zeroes, or few
                std::vector<int> scores(static_cast<size_t>(count));
                for (int &s : scores)
                    s = int(gen() % range);
                std::vector<int> items(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i)
                    items[size_t(i)] = (i * 7919) % count;
                std::vector<int> expected = items;
                referenceSort(expected, limit, scores);
                // Must give the very same order as the reference, ties and the unsorted tail
                // included.
                ScoreSort(items.data(), count, limit, scores);
                EXPECT_EQ(items, expected) << count << " items, limit " << limit;
            }
        }
    }
}

TEST(FillWordList, BestFirstWindowsCoverAllMatchesOnce)
{
    MemoryWordSource source = threeLetterWords("P", 230);
    // A start draw of 17, which best-first order should not affect.
    ScriptedRandom rnd { 17 };
    TOptWordList list(3, source, 0, true, rnd);
    CandidateSet set;
    std::vector<std::string> all;
    // Keeps asking for batches until FindCandidates fails.
    for (int batchNo = 0; list.FindCandidates(set, pat("P??"), batchNo); ++batchNo) {
        const auto b = batch(list, set);
        all.insert(all.end(), b.begin(), b.end());
        for (size_t i = 1; i < b.size(); ++i)
            EXPECT_GE(source.score(b[i - 1]), source.score(b[i]));
    }
    // 230 words, each seen once: best-first windows share no word, unlike the scan's batches.
    // Start is -1 after the last one.
    EXPECT_EQ(all.size(), 230u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 230u);
    EXPECT_EQ(set.Start, -1);
}

TEST(FillWordList, BestFirstWindowNeverTakesStaleOrderEntries)
{
    // A large query leaves high-scoring records in the working array; a
    // later query with exactly one full window must hand out only matches.
    MemoryWordSource source = threeLetterWords("R", 95);
    // The 200 S words score 100, above every R word (10 to 59), so the S query leaves them in the
    // working array.
    for (int i = 0; i < 200; ++i)
        source.add(std::string { 'S', char('A' + i / 20), char('A' + i % 20) }, 100);
    ScriptedRandom rnd;
    TOptWordList list(3, source, 0, true, rnd);
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("S??"), 0));
    CandidateSet other;
    ASSERT_TRUE(list.FindCandidates(other, pat("R??"), 0));
    // 95 R words, exactly one full batch.
    ASSERT_EQ(other.Count, 95);
    for (const std::string &w : batch(list, other))
        EXPECT_EQ(w[0], 'R') << w;
    EXPECT_EQ(other.Start, -1);
}

TEST(FillWordList, ThemeWordsMergeOnceWithRaisedScore)
{
    MemoryWordSource base { { "ANT", 10 }, { "BEE", 20 }, { "COW", 30 }, { "YAK", 40 } };
    MemoryWordSource theme { { "BEE", 7 }, { "CAT", 3 } };
    ScriptedRandom rnd;
    TThemeWOrdList list(3, base, theme, 0, rnd);
    // BEE is in both lists but counts once: 4 base words plus 2 theme words, less 1, makes 5.
    ASSERT_EQ(list.Count, 5);
    const int bee = list.Find("BEE");
    ASSERT_GE(bee, 0);
    EXPECT_TRUE(list.IsTheme(bee));
    // The theme score (7) replaces the base score (20) before the bonus is added.
    EXPECT_EQ(list.Score(bee), 7 + ThemeScoreBonus);
    EXPECT_EQ(list.Score(list.Find("CAT")), 3 + ThemeScoreBonus);
    EXPECT_FALSE(list.IsTheme(list.Find("COW")));
    EXPECT_GE(list.Find("YAK"), 0); // base words after the last theme word stay

    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("???"), 0));
    // Theme words come first, then the base words by falling score.
    EXPECT_EQ(batch(list, set), (std::vector<std::string> { "BEE", "CAT", "YAK", "COW", "ANT" }));

    std::int64_t themeScore = 0;
    list.SetInUse(list.Find("CAT"), true);
    // CAT is in use, so 4 words match, and themeScore sums only BEE, the theme word left.
    EXPECT_EQ(list.CountMatches(pat("???"), themeScore), 4);
    EXPECT_EQ(themeScore, 7 + ThemeScoreBonus);
}

TEST(FillWordList, BonusesNeverMakeABaseWordATheme)
{
    MemoryWordSource base { { "ZZZ", 100 } };
    MemoryWordSource theme { { "QQQ", 0 } };
    ScriptedRandom rnd;
    TThemeWOrdList list(3, base, theme, 0, rnd);
    std::array<int, 256> bonus {};
    bonus['Z'] = 2;
    // Each Z would earn 2.
    list.AddLetterBonuses(bonus);
    const int zzz = list.Find("ZZZ");
    list.SetInUse(zzz, true);
    int themes = 0, words = 0;
    // The test expects 100 and no themes: the letter bonus neither adds to this sum nor makes ZZZ
    // a theme word.
    EXPECT_EQ(list.SumUsedScores(themes, words), 100);
    EXPECT_EQ(themes, 0);
    EXPECT_EQ(words, 1);
    std::int64_t themeScore = -1;
    list.SetInUse(zzz, false);
    EXPECT_EQ(list.CountMatches(pat("ZZ?"), themeScore), 1);
    EXPECT_EQ(themeScore, 0);
}

TEST(FillWordList, AlphabetExcludesWordsAndSparesGridWords)
{
    MemoryWordSource source { { "ABC", 10 }, { "AXC", 10 }, { "CAB", 10 }, { "XAB", 10 } };
    ScriptedRandom rnd;
    TOptWordList list(3, source, 0, true, rnd);
    const int cab = list.Find("CAB");
    list.MarkInGrid(cab);
    std::array<int, 256> bonus {};
    bonus['A'] = 1;
    bonus['B'] = 2;
    // Words with a letter outside ABC are excluded. ABC gains 1 + 2 + 0, so 13. CAB is in the grid
    // and keeps its 10.
    list.ApplyAlphabet(bonus, "ABC");
    EXPECT_EQ(list.Score(list.Find("ABC")), 13);
    EXPECT_EQ(list.Score(cab), 10);
    EXPECT_TRUE(list.Excluded(list.Find("AXC")));
    EXPECT_TRUE(list.Excluded(list.Find("XAB")));
    CandidateSet set;
    ASSERT_TRUE(list.FindCandidates(set, pat("???"), 0));
    // CAB is left out of the candidates because it is in the grid, so only ABC is offered.
    EXPECT_EQ(batch(list, set), std::vector<std::string> { "ABC" });

    // Scores are zeroed except for the in-grid CAB. Adding the bonuses again then gives ABC 0 + 1
    // + 2 = 3.
    list.ClearScores();
    EXPECT_EQ(list.Score(list.Find("ABC")), 0);
    EXPECT_EQ(list.Score(cab), 10);
    list.AddLetterBonuses(bonus);
    EXPECT_EQ(list.Score(list.Find("ABC")), 3);
    EXPECT_EQ(list.Score(cab), 10);
}

TEST(FillWordList, CountsLetters)
{
    MemoryWordSource source { { "ABA", 1 }, { "BBC", 1 } };
    ScriptedRandom rnd;
    TAutoWordList list(3, source, 0, false, rnd);
    std::array<int, 256> counts {};
    // Every letter of every record is counted: ABA gives A 2 and B 1, BBC gives B 2 and C 1.
    list.CountLetters(counts);
    EXPECT_EQ(counts['A'], 2);
    EXPECT_EQ(counts['B'], 3);
    EXPECT_EQ(counts['C'], 1);
}

} // namespace
