/*
 * Tests the word-finding helpers on small word lists. The helpers filter candidate words by the
 * crossing patterns a slot meets, pick a display column count from a pattern, word the match
 * count, list pattern matches and save found words as text. The fixture writes each list file into
 * a temporary home and keeps the opened TWordList for the rest of the test. The table-driven tests
 * run every case in a loop and tag each failed expectation with its case name, pattern or count.
 */
#include "gridwright/words/findwords.h"
#include "gridwright/words/wordlist.h"
#include "listbuilder.h"
#include "testutil.h"

#include "platform/codepage.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

class FindWordsTest : public ::testing::Test
{
protected:
    // Names each file after the number of lists already made (L0.LST, L1.LST, ...), so several
    // lists in one test never share a path. The unique_ptr keeps each TWordList at a fixed
    // address, so the returned reference stays valid when the vector grows.
    TWordList &makeList(const ScoredWords &words)
    {
        const QString path = home.file(QStringLiteral("L%1.LST").arg(lists.size()));
        writeWholeFile(path, buildWordListFile(words));
        lists.push_back(std::make_unique<TWordList>(path));
        return *lists.back();
    }

    TempHome home;
    std::vector<std::unique_ptr<TWordList>> lists;
};

// Gives every word the same score, 50 by default, so only the letters decide which crossings allow
// a word.
ScoredWords scored(const Words &words, int score = 50)
{
    ScoredWords out;
    for (const std::string &w : words)
        out.emplace_back(w, score);
    return out;
}

} // namespace

TEST_F(FindWordsTest, CrossingFilterKeepsWordsEveryCrossingAllowsAndSelectsTheBest)
{
    // Crossing words: "\aO\a" meets COB, HOB, HOP, ROB and ROD (C 1, H 2,
    // R 2); "\aOB" meets COB, HOB and ROB; "A\a" meets AN and AT (T 1).
    TWordList &list = makeList(scored({ "COB", "HOB", "HOP", "ROB", "ROD", "AN", "AT", "OX" }));
    // Candidates for a three-letter slot. Crossing i is read against the candidate's letter at
    // index i: B, A and T for BAT.
    const Words matches = { "BAT", "CAT", "HAT", "RAT" };
    // A one-byte string of EmptyLetter that marks an unfilled square inside a crossing pattern.
    const std::string u(1, EmptyLetter);
    // Each crossing pairs the crossing word's pattern with the 1-based position where it meets the
    // slot, and an empty pattern means no crossing. selected is the index, among the kept words,
    // of the best one, or -1 when none is kept.
    struct Case
    {
        const char *name;
        CrossingPatterns crossings;
        int maxNum;
        Words words;
        int selected;
    };
    // Worked case: the pattern with O in the middle allows C once (COB), H twice (HOB, HOP) and R
    // twice (ROB, ROD). BAT is dropped, CAT weighs 1 and HAT and RAT weigh 2, so the first of the
    // tie, HAT at index 1, is selected. That pattern has 5 matches, so with MaxNum 5 it is skipped
    // and with MaxNum 6 it is used.
    const Case cases[] = {
        { "no crossing words", { { "", 0 }, { "", 0 }, { "", 0 } }, 2000, matches, 0 },
        { "complete crossings are not used",
          { { "COB", 1 }, { "", 0 }, { "AT", 2 } },
          2000,
          matches,
          0 },
        { "a letter no crossing word has is dropped",
          { { u + "OB", 1 }, { "", 0 }, { "", 0 } },
          2000,
          { "CAT", "HAT", "RAT" },
          0 },
        { "the first of the highest weights is selected",
          { { u + "O" + u, 1 }, { "", 0 }, { "", 0 } },
          2000,
          { "CAT", "HAT", "RAT" },
          1 },
        { "weights add up over crossings",
          { { u + "O" + u, 1 }, { "", 0 }, { "A" + u, 2 } },
          2000,
          { "CAT", "HAT", "RAT" },
          1 },
        { "a crossing without words drops every word",
          { { u + "XQ", 1 }, { "", 0 }, { "", 0 } },
          2000,
          {},
          -1 },
        { "a later crossing without the letter drops every word",
          { { u + "O" + u, 1 }, { "", 0 }, { "O" + u, 2 } },
          2000,
          {},
          -1 },
        { "a crossing with MaxNum matches is not used",
          { { u + "O" + u, 1 }, { "", 0 }, { "", 0 } },
          5,
          matches,
          0 },
        { "below MaxNum it is used",
          { { u + "O" + u, 1 }, { "", 0 }, { "", 0 } },
          6,
          { "CAT", "HAT", "RAT" },
          1 },
        { "a position outside the crossing is not used",
          { { u + "OB", 4 }, { "", 0 }, { "", 0 } },
          2000,
          matches,
          0 },
    };
    for (const Case &c : cases) {
        // The options pair is MaxNum followed by the minimum find score. A zero minimum lets every
        // listed word count.
        const CrossingFilterResult r
            = filterByCrossings(matches, c.crossings, &list, { c.maxNum, 0 });
        EXPECT_EQ(r.Words, c.words) << c.name;
        EXPECT_EQ(r.Selected, c.selected) << c.name;
    }
}

// Without a list the candidates come back unchanged with the first one selected. With a list but
// no candidates, nothing is kept and the selection is -1.
TEST_F(FindWordsTest, CrossingFilterWithoutListOrMatches)
{
    const std::string u(1, EmptyLetter);
    const CrossingPatterns crossings = { { u + "OB", 1 }, { "", 0 } };
    const CrossingFilterResult noList = filterByCrossings({ "AB", "CD" }, crossings, nullptr, {});
    EXPECT_EQ(noList.Words, (Words { "AB", "CD" }));
    EXPECT_EQ(noList.Selected, 0);

    TWordList &list = makeList(scored({ "COB" }));
    const CrossingFilterResult none = filterByCrossings({}, crossings, &list, {});
    EXPECT_TRUE(none.Words.empty());
    EXPECT_EQ(none.Selected, -1);
}

TEST_F(FindWordsTest, CrossingSearchLeavesOutWordsBelowTheFindScore)
{
    // HOB's score of 3 is below the minimum find score of 5 used below.
    TWordList &list = makeList({ { "COB", 50 }, { "HOB", 3 } });
    const std::string u(1, EmptyLetter);
    // Only COB remains as a crossing match, so H is not allowed and HAT is dropped.
    const CrossingFilterResult r
        = filterByCrossings({ "CAT", "HAT" }, { { u + "OB", 1 } }, &list, { 2000, 5 });
    EXPECT_EQ(r.Words, (Words { "CAT" }));
}

// The cases show the steps. Patterns of 1 to 5 characters get five columns, 6 to 9 get four, 10 to
// 13 get three and 14 to 20 get two. Anything longer, or any pattern with '*', gets one.
TEST_F(FindWordsTest, ColumnsFollowThePatternLength)
{
    const struct
    {
        std::string pattern;
        int columns;
    } cases[] = {
        { "A", 5 },
        { "ABC", 5 },
        { "A?C?E", 5 },
        { "ABCDEF", 4 },
        { std::string(9, '?'), 4 },
        { std::string(10, '?'), 3 },
        { std::string(13, '?'), 3 },
        { std::string(14, '?'), 2 },
        { std::string(15, '?'), 2 },
        { std::string(20, '?'), 2 },
        { std::string(21, '?'), 1 },
        { "*", 1 },
        { "A*", 1 },
        { "AB*CD", 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(findWordColumns(c.pattern), c.columns) << c.pattern;
}

// Zero gives its own wording, and only a count of exactly one takes the singular.
TEST_F(FindWordsTest, CountTexts)
{
    const struct
    {
        int count;
        const char *text;
    } cases[] = {
        { 0, "No Matches Found" },
        { 1, "1 Match Found" },
        { 2, "2 Matches Found" },
        { 2000, "2000 Matches Found" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchCountText(c.count), QString::fromLatin1(c.text)) << c.count;
}

// Results come out in byte order, so ABC comes before ABCD and AX. The length range limits only
// patterns with '*'. The lowercase "a?" still matches AX and AZ, and its length range of 3 to 4 is
// ignored.
TEST_F(FindWordsTest, MatchesAreListedAlphabeticallyWithinTheLengthRange)
{
    TWordList &list = makeList(scored({ "AZ", "ABC", "ABCD", "BA", "AX" }));
    const struct
    {
        const char *pattern;
        int minLen;
        int maxLen;
        Words words;
    } cases[] = {
        { "A*", 2, 4, { "ABC", "ABCD", "AX", "AZ" } },
        { "A*", 3, 4, { "ABC", "ABCD" } },
        { "A*", 1, 2, { "AX", "AZ" } },
        { "a?", 3, 4, { "AX", "AZ" } }, // without a run the lengths do not count
        { "?A", 1, 50, { "BA" } },
        { "Q*", 1, 50, {} },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(findWordMatches(list, c.pattern, c.minLen, c.maxLen, { 2000, 0 }), c.words)
            << c.pattern << " " << c.minLen << ".." << c.maxLen;
    }
}

// Each word is written as one line ending in "\n". The code-page byte 0xC9 comes out as the two
// UTF-8 bytes in the expected text, while ASCII letters stay as they are.
TEST_F(FindWordsTest, SavedWordsAreUtf8Lines)
{
    const QString path = home.file(QStringLiteral("found.txt"));
    saveWordsAsText(path, { "CAF\xC9", "TEA" }, platform::defaultCodePage());
    EXPECT_EQ(readWholeFile(path), QByteArray("CAF\xC3\x89\nTEA\n"));
}

// The failure is reported as platform::Error, and no file is left behind at the target path.
TEST_F(FindWordsTest, SavingIntoAMissingFolderFailsAndLeavesNothing)
{
    const QString path = home.file(QStringLiteral("missing/found.txt"));
    EXPECT_THROW(saveWordsAsText(path, { "TEA" }, platform::defaultCodePage()), platform::Error);
    EXPECT_FALSE(QFile::exists(path));
}
