/*
 * Tests TFinder, the search behind typed patterns, over TWordList files written to a temporary
 * home. The constructor turns typed text into Pattern, MinLength and HasStar. Matches checks one
 * word. GetFoundWords scans one length and replaces what the output held, while GetPatternMatches
 * appends matches over a range of lengths for patterns with '*'. referenceMatch states matching
 * plainly, and both the matcher and the fixed-length scan are compared with it on generated
 * patterns and words.
 */
#include "gridwright/words/finder.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"
#include "listbuilder.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using Words = std::vector<std::string>;

// Copies a TStrings into a vector so whole results can be compared at once.
Words items(const TStrings &list)
{
    Words out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

// The meaning of a pattern, written the plain way: a letter meets the same
// letter, EmptyLetter any one letter, '*' any run of letters.
bool referenceMatch(std::string_view pattern, std::string_view word)
{
    // A '*' either matches nothing, and is dropped, or takes one letter and stays. "A*B" against
    // "AXB" matches A, lets '*' take X, drops it and then matches B.
    if (pattern.empty())
        return word.empty();
    if (pattern[0] == '*')
        return referenceMatch(pattern.substr(1), word)
            || (!word.empty() && referenceMatch(pattern, word.substr(1)));
    return !word.empty() && (pattern[0] == EmptyLetter || pattern[0] == word[0])
        && referenceMatch(pattern.substr(1), word.substr(1));
}

class FinderTest : public ::testing::Test
{
protected:
    TWordList &makeList(const ScoredWords &words)
    {
        // Files are named by how many lists exist (L0.LST, L1.LST and so on), so each list has its
        // own. lists owns them, keeping the returned references valid.
        const QString path = home.file(QStringLiteral("L%1.LST").arg(lists.size()));
        writeWholeFile(path, buildWordListFile(words));
        lists.push_back(std::make_unique<TWordList>(path));
        return *lists.back();
    }

    // The first limit caps the number of matches and the second is the minimum score;
    // StopsAtMaxNumMatches and the fixed-length cases use them that way.
    Words found(TWordList &list, std::string_view pattern, FindLimits limits = { 2000, 0 })
    {
        TFinder finder(pattern, list);
        TMemWordStringList out;
        finder.GetFoundWords(out, limits);
        return items(out);
    }

    Words matches(TWordList &list, std::string_view pattern, int minLen, int maxLen,
                  FindLimits limits = { 2000, 0 })
    {
        TFinder finder(pattern, list);
        TMemWordStringList out;
        finder.GetPatternMatches(out, minLen, maxLen, limits);
        return items(out);
    }

    TempHome home;
    std::vector<std::unique_ptr<TWordList>> lists;
};

} // namespace

TEST_F(FinderTest, NormalisesTypedPatterns)
{
    TWordList &list = makeList({});
    struct Case
    {
        std::string typed;
        std::string pattern;
        int minLength;
        bool hasStar;
    };
    // Typed text past 50 letters is cut to 50.
    const std::string sixty(60, 'A');
    // '-', '?' and '.' become the empty-square letter, shown as \a. Apostrophes, spaces and
    // underscores are dropped, and lower case is raised, the accented byte included. MinLength
    // counts letters only, but is at least 1.
    const Case cases[] = {
        { "c-t", "C\aT", 3, false },
        { "C?T", "C\aT", 3, false },
        { "C.T", "C\aT", 3, false },
        { "O'NEAL", "ONEAL", 5, false },
        { "O NEAL", "ONEAL", 5, false },
        { "o_neal", "ONEAL", 5, false },
        { "\aat", "\aAT", 3, false }, // unknown letters taken from the grid stay
        { "\xE9t\xE9", "\xC9T\xC9", 3, false },
        { sixty, std::string(50, 'A'), 50, false },
        { "*", "*", 1, true },
        { "***", "***", 1, true },
        { "a*b", "A*B", 2, true },
        { " '_", "", 1, false },
    };
    for (const Case &c : cases) {
        TFinder finder(c.typed, list);
        EXPECT_EQ(finder.Pattern, c.pattern) << c.typed;
        EXPECT_EQ(finder.MinLength, c.minLength) << c.typed;
        EXPECT_EQ(finder.HasStar, c.hasStar) << c.typed;
    }
}

TEST_F(FinderTest, RunPatternsMatchTheWordsTheyDescribe)
{
    TWordList &list = makeList({});
    struct Case
    {
        const char *pattern;
        const char *word;
        bool fits;
    };
    const Case cases[] = {
        { "A*B", "AB", true },          { "A*B", "AXB", true },         { "A*B", "ABB", true },
        { "A*B", "AXYB", true },        { "A*B", "BAB", false },        { "A*B", "AXBX", false },
        { "*CC*C", "XCC", false },      { "*CC*C", "XCCXC", true },     { "*CC*C", "CCC", true },
        { "A*B*B", "AXB", false },      { "A*B*B", "ABXB", true },      { "A*B*B", "ABB", true },
        { "*?A", "A", false },          { "*?A", "BA", true },          { "?*A", "BA", true },
        { "*?A", "AB", false },         { "?*A", "AB", false },         { "*", "X", true },
        { "**A**", "A", true },         { "*ING", "ING", true },        { "*ING", "SINGS", false },
        { "*AB*CD*", "XABYCDZ", true }, { "*AB*CD*", "XCDYAB", false }, { "*A?A*", "BANANA", true },
        { "*A?A*", "BAAB", false },
    };
    for (const Case &c : cases) {
        TFinder finder(c.pattern, list);
        EXPECT_EQ(finder.Matches(c.word), c.fits) << c.pattern << " " << c.word;
    }
}

// Every mix of letters, unknowns and runs, checked against the plain
// definition on all short words of a small alphabet.
TEST_F(FinderTest, MatcherAgreesWithTheDefinitionOnEveryShortPattern)
{
    TWordList &list = makeList({});
    std::mt19937 random(12345);
    // Random patterns of up to 8 symbols are tried against all 254 words of A and B up to 7
    // letters.
    const char symbols[] = { 'A', 'B', '?', '*' };
    std::vector<std::string> words; // every word of A and B up to 7 letters
    for (int len = 1; len <= 7; ++len) {
        for (int bits = 0; bits < (1 << len); ++bits) {
            std::string w;
            for (int i = 0; i < len; ++i)
                w += (bits >> i) & 1 ? 'B' : 'A';
            words.push_back(w);
        }
    }
    int mismatches = 0;
    // Gives up after 5 mismatches to keep the failure output short.
    for (int n = 0; n < 400 && mismatches < 5; ++n) {
        std::string typed;
        const int len = 1 + int(random() % 8);
        for (int i = 0; i < len; ++i)
            typed += symbols[random() % 4];
        TFinder finder(typed, list);
        for (const std::string &word : words) {
            // Compared with finder.Pattern, the normalised form, where '?' is already the
            // empty-square letter.
            if (finder.Matches(word) != referenceMatch(finder.Pattern, word)) {
                ADD_FAILURE() << typed << " " << word;
                ++mismatches;
            }
        }
    }
}

TEST_F(FinderTest, FixedLengthScanListsFittingWordsInFileOrder)
{
    TWordList &list = makeList({ { "BAT", 10 },
                                 { "BAY", 10 },
                                 { "BOA", 10 },
                                 { "BOB", 10 },
                                 { "CAT", 3 },
                                 { "COT", 50 },
                                 { "2ND", 50 },
                                 { "\xC9T\xC9", 50 },
                                 { "BATS", 40 },
                                 { "AT", 40 } });
    struct Case
    {
        const char *pattern;
        int minScore;
        Words expected;
    };
    const Case cases[] = {
        { "?A?", 0, { "BAT", "BAY", "CAT" } },
        { "?A?", 5, { "BAT", "BAY" } }, // CAT fits but scores too low
        { "B??", 0, { "BAT", "BAY", "BOA", "BOB" } },
        { "???", 0, { "2ND", "BAT", "BAY", "BOA", "BOB", "CAT", "COT", "\xC9T\xC9" } },
        { "??T", 0, { "BAT", "CAT", "COT" } },
        { "2??", 0, { "2ND" } },
        { "\xE9??", 0, { "\xC9T\xC9" } },
        { "BOB", 0, { "BOB" } },
        { "BOX", 0, {} },
        { "?????", 0, {} },
        { "'", 0, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(found(list, c.pattern, { 2000, c.minScore }), c.expected) << c.pattern;
}

// The scan skips entries that share the failing letter with the last
// rejected word; it must still find exactly the words that fit.
TEST_F(FinderTest, FixedLengthScanAgreesWithTheDefinition)
{
    ScoredWords words;
    std::mt19937 random(777);
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (int k = 0; k < 5; ++k)
            w += char('A' + random() % 4);
        words.push_back({ w, int(random() % 101) });
    }
    TWordList &list = makeList(words);
    Words all;
    // all holds every five-letter word in file order, so the expected list keeps the order the
    // scan gives.
    list.OpenRead().ReadWordLen(
        5, 0, [&](std::string_view w) { all.emplace_back(w); }, WordShape::Word, 0, 0);
    for (int n = 0; n < 200; ++n) {
        std::string typed;
        for (int k = 0; k < 5; ++k)
            typed += "ABCD???"[random() % 7];
        Words expected;
        for (const std::string &w : all) {
            if (referenceMatch(TFinder(typed, list).Pattern, w))
                expected.push_back(w);
        }
        ASSERT_EQ(found(list, typed), expected) << typed;
    }
}

TEST_F(FinderTest, FoundWordsReplaceWhatTheListHeld)
{
    TWordList &list = makeList({ { "CAT", 50 } });
    TFinder finder("C?T", list);
    TMemWordStringList out;
    // OLD must be gone afterwards, since the found words replace the list.
    out.Add("OLD");
    finder.GetFoundWords(out, {});
    EXPECT_EQ(items(out), (Words { "CAT" }));
}

TEST_F(FinderTest, RunSearchCoversTheLengthRangeWithoutClearing)
{
    TWordList &list = makeList({ { "AB", 50 },
                                 { "AXB", 50 },
                                 { "ABB", 50 },
                                 { "AXYB", 50 },
                                 { "BAB", 50 },
                                 { "AXBX", 50 },
                                 { "AXYZB", 50 },
                                 { "A", 50 },
                                 { "LOW", 1 } });
    // AXYZB is too long for 4, and BAB and AXBX don't match. Results come by length and then in
    // file order.
    EXPECT_EQ(matches(list, "A*B", 2, 4), (Words { "AB", "ABB", "AXB", "AXYB" }));
    EXPECT_EQ(matches(list, "A*B", 1, 60), (Words { "AB", "ABB", "AXB", "AXYB", "AXYZB" }));
    // Only 3-letter words of score 5 or more; LOW falls below the score.
    EXPECT_EQ(matches(list, "*", 3, 3, { 2000, 5 }), (Words { "ABB", "AXB", "BAB" }));
    // Every word but LOW, 8 in all.
    EXPECT_EQ(matches(list, "***", 1, 50, { 2000, 5 }).size(), 8u);
    EXPECT_EQ(matches(list, "", 1, 50), Words {});

    TFinder finder("*X*", list);
    TMemWordStringList out;
    out.Add("KEPT");
    finder.GetPatternMatches(out, 1, 50, {});
    // KEPT stays because matches are appended. MatchCount counts only the 4 new ones.
    EXPECT_EQ(items(out), (Words { "KEPT", "AXB", "AXBX", "AXYB", "AXYZB" }));
    EXPECT_EQ(finder.MatchCount, 4);
}

TEST_F(FinderTest, StopsAtMaxNumMatches)
{
    ScoredWords words;
    // 256 three-letter and 256 four-letter words.
    for (char a = 'A'; a <= 'P'; ++a)
        for (char b = 'A'; b <= 'P'; ++b) {
            words.push_back({ std::string { a, b, 'S' }, 50 }); // 256 of length 3
            words.push_back({ std::string { a, b, 'E', 'S' }, 50 }); // 256 of length 4
        }
    TWordList &list = makeList(words);
    const Words fixed = found(list, "??S", { 200, 0 });
    ASSERT_EQ(fixed.size(), 200u);
    // Sixteen words per first letter: 200 = 12 * 16 + 8, so the 13th letter M with the 8th letter
    // H.
    EXPECT_EQ(fixed.back(), "MHS"); // the 200th in file order

    // A run pattern counts the matches of all lengths together.
    TFinder finder("*S", list);
    TMemWordStringList out;
    // Shorter lengths come first, so indexes 0 to 255 are the three-letter words and 256 is the
    // first four-letter one.
    finder.GetPatternMatches(out, 1, 50, { 300, 0 });
    EXPECT_EQ(out.Count(), 300);
    EXPECT_EQ(out.Get(255), "PPS");
    EXPECT_EQ(out.Get(256), "AAES");
}

TEST_F(FinderTest, RunPatternStartingWithALetterReadsOnlyThatBucket)
{
    // The bucket of B is damaged: a search that reads it finds the damage.
    QByteArray bytes = buildWordListFile({ { "AXB", 50 }, { "BXB", 50 }, { "CXB", 50 } });
    bytes[12 + 5] = char(9); // BXB's shared prefix beyond the word length
    const QString path = home.file(QStringLiteral("DAMAGED.LST"));
    writeWholeFile(path, bytes);
    TWordList list(path);

    // Patterns starting with a letter read only that bucket, so A* and C*B miss the damage. *B
    // reads every bucket, finds the damage, reports nothing and marks the list damaged.
    EXPECT_EQ(matches(list, "A*", 1, 50), (Words { "AXB" }));
    EXPECT_EQ(matches(list, "C*B", 1, 50), (Words { "CXB" }));
    EXPECT_FALSE(list.IsDamaged());
    EXPECT_EQ(matches(list, "*B", 1, 50), Words {});
    EXPECT_TRUE(list.IsDamaged());
}

TEST_F(FinderTest, FindersWithRunsMayOverlap)
{
    ScoredWords words;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            words.push_back({ std::string { a, 'X', b }, 50 });
    TWordList &list = makeList(words);
    // Run once in sequence first, to get the counts the threads must match.
    TFinder first("A*", list);
    TFinder second("*Z", list);
    TMemWordStringList a, z;
    first.GetPatternMatches(a, 1, 50, {});
    second.GetPatternMatches(z, 1, 50, {});
    EXPECT_EQ(a.Count(), 26);
    EXPECT_EQ(z.Count(), 26);

    // Four finders share one list on four threads, 50 runs each; any run with the wrong count is
    // tallied atomically.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    const std::pair<const char *, int> searches[]
        = { { "A*", 26 }, { "*Z", 26 }, { "*X*", 676 }, { "?X?", 676 } };
    for (const auto &[pattern, expected] : searches) {
        threads.emplace_back([&, pattern, expected] {
            TFinder finder(pattern, list);
            for (int i = 0; i < 50; ++i) {
                TMemWordStringList out;
                if (finder.HasStar)
                    finder.GetPatternMatches(out, 1, 50, {});
                else
                    finder.GetFoundWords(out, {});
                if (out.Count() != expected)
                    ++wrong;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}
