/*
 * Tests of the anagram finder, each of which writes a scored word list to a file under a temporary
 * home, opens it as a TWordList and runs TAnagFinder::FindAnagrams on a text. The results come
 * back through Output, which is copied into plain vectors, and Partial, which holds the shorter
 * words that fit. They are checked against fixed cases and against referenceAnagrams, a direct
 * recursive definition run on random lists. Further tests cover the cap on results, the cap on
 * partial words, stopping a search from its progress callback, an unreadable list file, and taking
 * output blocks while a search runs. A separate test checks AnagramLines alone against a vector.
 */
#include "gridwright/words/anagfinder.h"
#include "gridwright/words/wordlist.h"
#include "listbuilder.h"
#include "testutil.h"

#include "platform/error.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Words = std::vector<std::string>;

// Copies each line by index into a vector of strings so that gtest can compare whole results and
// print them on failure.
Words lines(const AnagramLines &list)
{
    Words out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.emplace_back(list[i]);
    return out;
}

// The words of one and two letters from A to H: a few letters make very
// many sets of them.
Words shortWords()
{
    // There are 8 single letters and 8 x 8 pairs, 72 words in all, and no word appears twice.
    Words words;
    for (char a = 'A'; a <= 'H'; ++a) {
        words.push_back(std::string(1, a));
        for (char b = 'A'; b <= 'H'; ++b)
            words.push_back(std::string { a, b });
    }
    return words;
}

// Letters drawn from a few, so that random words and texts share many.
std::string randomLetters(std::mt19937 &rng, std::size_t length)
{
    // Drawing from six letters keeps the overlap between random words and texts high, so sets of
    // several words turn up often.
    const std::string alphabet = "AEIRST";
    std::string letters(length, 'A');
    for (char &ch : letters)
        ch = alphabet[rng() % alphabet.size()];
    return letters;
}

// Every word gets the same score, so a minimum score of 0 keeps them all.
ScoredWords scored(const Words &words, int score = 50)
{
    ScoredWords out;
    for (const std::string &w : words)
        out.emplace_back(w, score);
    return out;
}

class AnagFinderTest : public ::testing::Test
{
protected:
    TWordList &makeList(const ScoredWords &words)
    {
        // Naming the file by the number of lists so far gives each list its own file (L0.LST,
        // L1.LST, and so on) inside the temporary home.
        const QString path = home.file(QStringLiteral("L%1.LST").arg(lists.size()));
        writeWholeFile(path, buildWordListFile(words));
        // The lists are held by unique_ptr, so the reference returned stays valid as the vector
        // grows.
        lists.push_back(std::make_unique<TWordList>(path));
        return *lists.back();
    }

    TempHome home;
    std::vector<std::unique_ptr<TWordList>> lists;
};

using Counts = std::map<char, int>;

Counts letterCounts(std::string_view w)
{
    Counts c;
    for (char ch : w)
        ++c[ch];
    return c;
}

// This is true when w needs no more of any letter than the pool holds. For a LISTEN pool, SET
// fits; SETS does not, because it needs two S.
bool fitsIn(std::string_view w, const Counts &pool)
{
    for (const auto &[ch, n] : letterCounts(w)) {
        const auto at = pool.find(ch);
        if (at == pool.end() || at->second < n)
            return false;
    }
    return true;
}

int total(const Counts &pool)
{
    int n = 0;
    for (const auto &[ch, k] : pool)
        n += k;
    return n;
}

// Callers pass only words that fit the pool, so no count drops below zero.
Counts less(Counts pool, std::string_view w)
{
    for (char ch : w)
        --pool[ch];
    return pool;
}

// The combination written the plain way: every later word of the list that
// fits is tested at every depth.
void referenceCombine(const Words &chosen, const Counts &pool, int depth, const Words &list,
                      Words &out)
{
    // Each word in turn becomes the next word of the set, and only later words are tried after it,
    // so each set is produced once, in list order.
    for (size_t i = 0; i < list.size(); ++i) {
        const Counts rest = less(pool, list[i]);
        Words chosen2 = chosen;
        chosen2.push_back(list[i]);
        Words next;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (!fitsIn(list[j], rest))
                continue;
            // A word that uses up exactly the letters left completes a set. With a LISTEN pool and
            // LIST chosen, E and N remain, EN has 2 letters and the total left is 2, which gives
            // "LIST EN".
            if (int(list[j].size()) == total(rest)) {
                std::string line;
                for (const std::string &w : chosen2)
                    line += w + ' ';
                out.push_back(line + list[j]);
            } else {
                next.push_back(list[j]);
            }
        }
        // Words that fit but leave letters over are tried deeper only while depth allows another
        // word.
        if (!next.empty() && depth > 0)
            referenceCombine(chosen2, rest, depth - 1, next, out);
    }
}

// Single-word anagrams in list order, then the sets, from the plain
// definition over the words of the list in the order the finder reads them.
Words referenceAnagrams(const ScoredWords &list, const std::string &word, int maxWords,
                        Words &partial)
{
    // The words are sorted longest first and then alphabetically, and repeated words are dropped,
    // to give the order in which the finder reports them.
    ScoredWords sorted = list;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.first.size() != b.first.size() ? a.first.size() > b.first.size()
                                                : a.first < b.first;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const auto &a, const auto &b) { return a.first == b.first; }),
                 sorted.end());
    const Counts pool = letterCounts(word);
    Words out;
    partial.clear();
    for (const auto &[w, score] : sorted) {
        if (!fitsIn(w, pool))
            continue;
        // A fitting word as long as the text is a one-word anagram, unless it is the text itself.
        if (w.size() == word.size()) {
            if (w != word)
                out.push_back(w);
        } else {
            partial.push_back(w);
        }
    }
    // The top level picks the first word and its inner loop picks the last, so a depth of maxWords
    // - 2 allows sets of exactly up to maxWords words; a maxWords of 2 gives pairs only.
    if (maxWords > 1)
        referenceCombine({}, pool, maxWords - 2, partial, out);
    return out;
}

} // namespace

TEST_F(AnagFinderTest, FindsSingleAndMultiWordAnagrams)
{
    TWordList &list
        = makeList(scored({ "LISTEN", "SILENT", "ENLIST", "TINSEL", "LISTENS", "LIST", "SILT",
                            "NEST",   "EN",     "NIL",    "SET",    "TEN",     "IS",   "IT",
                            "ZOO",    "ABCD",   "ABC",    "DEF",    "AB",      "CD",   "EF" }));
    // These words fit LISTEN but are shorter, listed longest first and then alphabetically;
    // LISTENS needs a second S, and ZOO needs letters that LISTEN lacks.
    const Words listenPartial = { "LIST", "NEST", "SILT", "NIL", "SET", "TEN", "EN", "IS", "IT" };
    const struct
    {
        const char *name;
        const char *text;
        int maxAnags;
        Words output;
        Words partial;
    } cases[] = {
        { "the word itself is left out",
          "LISTEN",
          1,
          { "ENLIST", "SILENT", "TINSEL" },
          listenPartial },
        { "lower case, blanks and apostrophes",
          "lis t'en",
          1,
          { "ENLIST", "SILENT", "TINSEL" },
          listenPartial },
        { "pairs once, longer word first",
          "LISTEN",
          2,
          { "ENLIST", "SILENT", "TINSEL", "LIST EN", "SILT EN", "NIL SET" },
          listenPartial },
        { "three words",
          "ABCDEF",
          3,
          { "ABCD EF", "ABC DEF", "AB CD EF" },
          { "ABCD", "ABC", "DEF", "AB", "CD", "EF" } },
        { "two words at most",
          "ABCDEF",
          2,
          { "ABCD EF", "ABC DEF" },
          { "ABCD", "ABC", "DEF", "AB", "CD", "EF" } },
        { "below the range counts as one word",
          "ABCDEF",
          0,
          {},
          { "ABCD", "ABC", "DEF", "AB", "CD", "EF" } },
        { "above the range counts as ten",
          "ABCDEF",
          99,
          { "ABCD EF", "ABC DEF", "AB CD EF" },
          { "ABCD", "ABC", "DEF", "AB", "CD", "EF" } },
        { "nothing to search", " '_", 5, {}, {} },
    };
    for (const auto &c : cases) {
        // The third argument is the minimum score, so 0 keeps every word of the list.
        TAnagFinder finder(list, c.maxAnags, 0);
        EXPECT_EQ(finder.FindAnagrams(c.text), TAnagFinder::Outcome::Complete) << c.name;
        EXPECT_EQ(lines(finder.Output()), c.output) << c.name;
        EXPECT_EQ(finder.Partial(), c.partial) << c.name;
    }
}

TEST_F(AnagFinderTest, MaxWordsStaysWithinItsRange)
{
    TWordList &list = makeList({});
    const struct
    {
        int given;
        int kept;
    } cases[] = { { -3, 1 }, { 0, 1 }, { 1, 1 }, { 5, 5 }, { 10, 10 }, { 11, 10 } };
    for (const auto &c : cases)
        EXPECT_EQ(TAnagFinder(list, c.given, 0).MaxWords, c.kept) << c.given;
}

TEST_F(AnagFinderTest, WordsBelowTheMinimumScoreAreLeftOut)
{
    // With a minimum of 5, SILENT and LIST (score 4) drop out, so LIST EN can no longer form and
    // only ENLIST and the partial word EN remain.
    TWordList &list = makeList({ { "SILENT", 4 }, { "ENLIST", 5 }, { "LIST", 4 }, { "EN", 5 } });
    TAnagFinder finder(list, 2, 5);
    finder.FindAnagrams("LISTEN");
    EXPECT_EQ(lines(finder.Output()), (Words { "ENLIST" }));
    EXPECT_EQ(finder.Partial(), (Words { "EN" }));
}

TEST_F(AnagFinderTest, LongInputsAndLongLines)
{
    const std::string a30(30, 'A'), b31(31, 'B'), c5(5, 'C');
    const std::string a50(50, 'A'), a10(10, 'A');
    TWordList &list = makeList(scored({ a30, b31, c5, a50, a10 }));
    // More than fifty letters: no word is as long, and partial words start
    // at fifty letters.
    TAnagFinder sixty(list, 2, 0);
    // Of sixty A, the words a50, a30 and a10 fit. The only pair is a50 and a10, because a set
    // never uses the same list word twice.
    sixty.FindAnagrams(std::string(60, 'A'));
    EXPECT_EQ(sixty.Partial(), (Words { a50, a30, a10 }));
    EXPECT_EQ(lines(sixty.Output()), (Words { a50 + " " + a10 }));
    // Sets are listed whole, however long their first words.
    TAnagFinder whole(list, 3, 0);
    // The 66 letters split as b31, a30 and c5, listed with the longest word first.
    whole.FindAnagrams(a30 + b31 + c5);
    EXPECT_EQ(lines(whole.Output()), (Words { b31 + " " + a30 + " " + c5 }));
}

TEST_F(AnagFinderTest, AgreesWithThePlainDefinitionOnRandomLists)
{
    // A fixed seed makes every run draw the same lists and texts.
    std::mt19937 rng(2801);
    for (int round = 0; round < 40; ++round) {
        ScoredWords words;
        // Each list has 20 to 79 words of 1 to 6 letters, the text has 4 to 11 letters, and
        // maxWords runs from 1 to 4; repeats among the random words are possible and the reference
        // drops them.
        const int count = 20 + int(rng() % 60);
        for (int k = 0; k < count; ++k)
            words.emplace_back(randomLetters(rng, 1 + rng() % 6), 50);
        const std::string text = randomLetters(rng, 4 + rng() % 8);
        const int maxWords = 1 + int(rng() % 4);
        TWordList &list = makeList(words);
        TAnagFinder finder(list, maxWords, 0);
        ASSERT_EQ(finder.FindAnagrams(text), TAnagFinder::Outcome::Complete);
        Words partial;
        const Words expected = referenceAnagrams(words, text, maxWords, partial);
        EXPECT_EQ(finder.Partial(), partial) << "round " << round;
        EXPECT_EQ(lines(finder.Output()), expected) << "round " << round << " " << text;
    }
}

// A search stops at its most results with the first of them, in the order
// a whole search lists them; one that finds exactly as many is complete.
TEST_F(AnagFinderTest, StopsAtTheMostResults)
{
    std::mt19937 rng(3407);
    int stopped = 0;
    for (int round = 0; round < 40; ++round) {
        ScoredWords words;
        for (int k = 0; k < 60; ++k)
            words.emplace_back(randomLetters(rng, 1 + rng() % 5), 50);
        const std::string text = randomLetters(rng, 6 + rng() % 6);
        Words partial;
        const Words all = referenceAnagrams(words, text, 4, partial);
        if (all.empty())
            continue;
        TWordList &list = makeList(words);
        // The bounds are one, half, one short of all and exactly all. The half and one-short
        // bounds become 0 and are skipped when only one result exists.
        for (const int bound : { 1, int(all.size()) / 2, int(all.size()) - 1, int(all.size()) }) {
            if (bound < 1)
                continue;
            TAnagFinder finder(list, 4, 0, bound);
            const bool stops = bound < int(all.size());
            EXPECT_EQ(finder.FindAnagrams(text),
                      stops ? TAnagFinder::Outcome::TooManyAnagrams
                            : TAnagFinder::Outcome::Complete)
                << text << " at most " << bound;
            // A stopped search must keep the first results of a whole search, in the same order.
            EXPECT_EQ(lines(finder.Output()), Words(all.begin(), all.begin() + bound))
                << text << " at most " << bound;
            stopped += stops;
        }
    }
    // This ensures that the stopping path actually ran in many rounds and was not mostly skipped
    // by empty results.
    EXPECT_GT(stopped, 20);
}

TEST_F(AnagFinderTest, TooManyPartialWordsStopsBeforeCombining)
{
    // Every word of five letters in alphabetical order fits the alphabet;
    // there are more of them than a search keeps.
    ScoredWords words = scored({ "ZYXWVUTSRQPONMLKJIHGFEDCBA" });
    std::string w = "ABCDE";
    // Each call fills one position with a letter above the one before, so every strictly
    // increasing five-letter string from A to Z is produced, C(26,5) = 65780 of them.
    std::function<void(int, char)> make = [&](int at, char from) {
        if (at == 5) {
            words.emplace_back(w, 50);
            return;
        }
        for (char ch = from; ch <= 'Z'; ++ch) {
            w[size_t(at)] = ch;
            make(at + 1, char(ch + 1));
        }
    };
    make(0, 'A');
    ASSERT_GT(words.size(), size_t(MaxPartialWords));
    TWordList &list = makeList(words);
    TAnagFinder finder(list, 2, 0);
    EXPECT_EQ(finder.FindAnagrams("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              TAnagFinder::Outcome::TooManyPartialWords);
    // The one-word anagram is still reported, even though combining never starts.
    EXPECT_EQ(lines(finder.Output()), (Words { "ZYXWVUTSRQPONMLKJIHGFEDCBA" }));
    EXPECT_EQ(finder.Partial().size(), size_t(MaxPartialWords));
    // No combining step ran once the partial words passed the cap.
    EXPECT_EQ(finder.Steps(), 0);
}

TEST_F(AnagFinderTest, AStopRequestEndsALongSearchAtItsNextStep)
{
    // Sixteen letters from one- and two-letter words, up to ten words a set:
    // far too many sets to finish here.
    TWordList &list = makeList(scored(shortWords()));
    const struct
    {
        const char *name;
        // Stop at the progress report this one says.
        std::function<bool(const AnagramProgress &, int calls)> stopAt;
    } cases[] = {
        { "while reading the list", [](const AnagramProgress &, int) { return true; } },
        { "after the first word tried",
          [](const AnagramProgress &p, int) { return p.Combined == 1; } },
        { "deep in the first word's sets",
          [](const AnagramProgress &p, int calls) { return p.Combined == 0 && calls > 5; } },
    };
    for (const auto &c : cases) {
        TAnagFinder finder(list, 10, 0);
        int calls = 0;
        int callsAfterStop = 0;
        bool stopped = false;
        long long stepsAtStop = -1;
        size_t foundAtStop = 0;
        // After AbortSearch, any further report is counted; the count must stay 0.
        finder.OnProgress = [&](const AnagramProgress &p) {
            ++calls;
            if (stopped) {
                ++callsAfterStop;
            } else if (c.stopAt(p, calls)) {
                stopped = true;
                finder.AbortSearch();
                // The steps and results recorded at the stop must match those after FindAnagrams
                // returns, which shows that no further step ran.
                stepsAtStop = finder.Steps();
                foundAtStop = finder.Output().size();
            }
        };
        EXPECT_EQ(finder.FindAnagrams("AABBCCDDEEFFGGHH"), TAnagFinder::Outcome::Aborted) << c.name;
        EXPECT_TRUE(stopped) << c.name;
        EXPECT_EQ(finder.Steps(), stepsAtStop) << c.name;
        EXPECT_EQ(finder.Output().size(), foundAtStop) << c.name;
        EXPECT_EQ(callsAfterStop, 0) << c.name;
    }
}

TEST_F(AnagFinderTest, AFinderAskedToStopBeforeItsSearchDoesNothing)
{
    TWordList &list = makeList(scored({ "SILENT", "LIST", "EN" }));
    TAnagFinder finder(list, 2, 0);
    // An abort requested before the search makes FindAnagrams return Aborted without reading any
    // words.
    finder.AbortSearch();
    EXPECT_EQ(finder.FindAnagrams("LISTEN"), TAnagFinder::Outcome::Aborted);
    EXPECT_TRUE(finder.Output().empty());
    EXPECT_TRUE(finder.Partial().empty());
}

TEST_F(AnagFinderTest, AnUnreadableListIsReported)
{
    TWordList &list = makeList(scored({ "SILENT" }));
    // The file is removed after the list is opened, so the failure shows only when the search
    // reads the words.
    ASSERT_TRUE(QFile::remove(list.FileName));
    TAnagFinder finder(list, 2, 0);
    try {
        finder.FindAnagrams("LISTEN");
        FAIL() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Could not open word files"));
    }
}

// The list of lines against a plain vector under random appends, moves and
// hand-overs, with lines longer than a block and empty ones among them.
TEST(AnagramLinesTest, KeepsEveryLineInOrder)
{
    std::mt19937 rng(4471);
    auto randomLine = [&] {
        const int kind = int(rng() % 20000);
        // About 1 in 20000 lines is over 300000 letters, 499 in 20000 are empty, and the rest have
        // 0 to 79 letters.
        const size_t length = kind == 0 ? 300000 + rng() % 1000 : kind < 500 ? 0 : rng() % 80;
        std::string line(length, 'A');
        for (char &ch : line)
            ch = char('A' + rng() % 26);
        return line;
    };
    AnagramLines list;
    Words expected;
    for (int round = 0; round < 100; ++round) {
        switch (rng() % 3) {
        case 0: {
            for (int k = int(rng() % 5000); k > 0; --k) {
                expected.push_back(randomLine());
                list.append(expected.back());
            }
            break;
        }
        case 1: {
            // Lines gathered apart, as a search hands them over.
            AnagramLines more;
            // A coin flip chooses between a small batch and a large one, so hand-overs both fill
            // blocks and leave them partly full.
            for (int k = int(rng() % (rng() % 2 ? 20 : 20000)); k > 0; --k) {
                expected.push_back(randomLine());
                more.append(expected.back());
            }
            list.append(std::move(more));
            // Appending a moved list must leave it empty.
            EXPECT_TRUE(more.empty());
            break;
        }
        case 2: {
            // Taking out the full blocks and then the remainder, and appending them back in that
            // order, must restore the same sequence of lines.
            AnagramLines full = list.takeFullBlocks();
            AnagramLines rest = std::exchange(list, {});
            list.append(std::move(full));
            list.append(std::move(rest));
            break;
        }
        }
        ASSERT_EQ(list.size(), expected.size()) << "round " << round;
    }
    EXPECT_EQ(lines(list), expected);
    list.clear();
    EXPECT_TRUE(list.empty());
}

// What a search hands over as it goes, taken in whole blocks or all at
// once, adds up to what it finds when nobody takes anything.
TEST_F(AnagFinderTest, OutputTakenDuringTheSearchAddsUpToTheWhole)
{
    TWordList &list = makeList(scored(shortWords()));
    const std::string text = "AABBCCDDEEFG";
    TAnagFinder whole(list, 6, 0);
    ASSERT_EQ(whole.FindAnagrams(text), TAnagFinder::Outcome::Complete);

    TAnagFinder finder(list, 6, 0);
    AnagramLines taken;
    int calls = 0;
    finder.OnProgress = [&](const AnagramProgress &) {
        // Every third report takes all the output, and the others take only full blocks, so both
        // ways of taking are interleaved in one search.
        taken.append(++calls % 3 == 0 ? finder.takeOutput() : finder.takeFullOutputBlocks());
    };
    ASSERT_EQ(finder.FindAnagrams(text), TAnagFinder::Outcome::Complete);
    // This takes whatever the search still holds after its last report.
    taken.append(finder.takeOutput());
    EXPECT_TRUE(finder.Output().empty());
    ASSERT_GT(whole.Output().size(), 10000u); // more than a block of lines
    EXPECT_EQ(lines(taken), lines(whole.Output()));
}
