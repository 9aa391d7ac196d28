#include "gridwright/words/listreplacement.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "gridwright/words/wordstringlist.h"
#include "listbuilder.h"
#include "listcontents.h"
#include "platform/abort.h"
#include "platform/regularfile.h"
#include "testutil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

std::string scored(std::string_view word, int score)
{
    return std::string(word) + char(score);
}

// Every word of a list with its score, read back through the list's reader.

ScoredWords toScoredWords(const WordScores &words)
{
    return ScoredWords(words.begin(), words.end());
}

// The rewrite progress of a test: records what it was shown and asks to stop
// at a chosen point.
class TestProgress : public RewriteProgress
{
public:
    // Stop at the first check made while length StopAtLength is worked on
    // (0: never; MaxWordLength + 1: at the check after the last length).
    int StopAtLength = 0;
    // Stop at the Nth check, counting every check.
    int StopAtCheck = 0;

    RewriteStart Start;
    RewriteCounts Counts;
    bool finished = false;
    bool failed = false;
    int checks = 0;

    void Started(const RewriteStart &s) override { Start = s; }
    void LengthStarted(int L) override { m_length = L; }
    void CountsChanged(const RewriteCounts &c) override { Counts = c; }
    bool StopRequested() override
    {
        ++checks;
        if (StopAtCheck && checks >= StopAtCheck)
            return true;
        return StopAtLength && m_length >= StopAtLength;
    }
    void Finished() override
    {
        finished = true;
        // A check after the end of the last length reports length 51.
    }
    void Failed() override { failed = true; }

    void afterLastLength() { m_length = MaxWordLength + 1; }

private:
    int m_length = 0;
};

class RewriteTest : public ::testing::Test
{
protected:
    TempHome home;

    QString makeList(const QString &name, const WordScores &words, qint32 charSet = 0)
    {
        const QString path = home.file(name + QStringLiteral(".LST"));
        EXPECT_TRUE(writeWholeFile(path, buildWordListFile(toScoredWords(words), "desc", charSet)));
        return path;
    }
    QString makeText(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, bytes));
        return path;
    }
    QStringList rewriteFiles() const
    {
        return QDir(home.path()).entryList({ QStringLiteral("*.$$M") }, QDir::Files);
    }
};

const WordScores Base
    = { { "CAT", 30 }, { "DOG", 40 }, { "OWL", 10 }, { "ACORN", 20 }, { "MAPLE", 60 } };

} // namespace

// What each operation does to the words and scores of a list.
TEST_F(RewriteTest, RewriteSemantics)
{
    struct Case
    {
        const char *name;
        WordScores other; // the list OTHER (merge, removal)
        WordScores second; // the list SECOND (merge)
        std::function<RewriteCounts(TWordList &list, TWordList &other, TWordList &second)> run;
        WordScores expected;
        int added, duplicates, removed;
    };
    auto stringsOf = [](std::initializer_list<std::string> items) {
        auto list = std::make_shared<TScoredWordStringList>();
        list->Sorted = true;
        for (const std::string &s : items)
            list->Add(s);
        return list;
    };
    const Case cases[] = {
        { "merge keeping scores, delta +10: new words arrive raised, capped at 100",
          { { "CAT", 80 }, { "EMU", 95 }, { "ANT", 50 } },
          {},
          [](TWordList &l, TWordList &o, TWordList &) {
              return MergeLists(l, { &o }, 10, true, false);
          },
          { { "ANT", 60 },
            { "CAT", 30 },
            { "DOG", 40 },
            { "EMU", 100 },
            { "OWL", 10 },
            { "ACORN", 20 },
            { "MAPLE", 60 } },
          2,
          1,
          0 },
        { "merge taking the incoming scores, delta -50 clamps at 0",
          { { "CAT", 80 }, { "OWL", 20 } },
          {},
          [](TWordList &l, TWordList &o, TWordList &) {
              return MergeLists(l, { &o }, -50, false, false);
          },
          { { "CAT", 30 }, { "DOG", 40 }, { "OWL", 0 }, { "ACORN", 20 }, { "MAPLE", 60 } },
          0,
          2,
          0 },
        { "of two lists holding a word the first wins",
          { { "EMU", 70 }, { "YAK", 5 } },
          { { "EMU", 20 }, { "YAK", 90 }, { "ZEBRA", 33 } },
          [](TWordList &l, TWordList &o, TWordList &s) {
              return MergeLists(l, { &o, &s }, 0, false, false);
          },
          { { "CAT", 30 },
            { "DOG", 40 },
            { "EMU", 70 },
            { "OWL", 10 },
            { "YAK", 5 },
            { "ACORN", 20 },
            { "MAPLE", 60 },
            { "ZEBRA", 33 } },
          3,
          0,
          0 },
        { "adjust only: no word is added, words the list has change",
          { { "CAT", 90 }, { "EMU", 70 }, { "ACORN", 1 } },
          {},
          [](TWordList &l, TWordList &o, TWordList &) {
              return MergeLists(l, { &o }, 0, false, true);
          },
          { { "CAT", 90 }, { "DOG", 40 }, { "OWL", 10 }, { "ACORN", 1 }, { "MAPLE", 60 } },
          0,
          2,
          0 },
        { "removing every word of a length makes the length absent",
          { { "CAT", 1 }, { "DOG", 1 }, { "OWL", 1 }, { "APE", 1 }, { "MAPLE", 1 } },
          {},
          [](TWordList &l, TWordList &o, TWordList &) { return RemoveListWords(l, o); },
          { { "ACORN", 20 } },
          0,
          0,
          4 },
        { "manager edits: added words take their scores, absent removals are ignored",
          {},
          {},
          [&](TWordList &l, TWordList &, TWordList &) {
              auto added = stringsOf({ scored("DOG", 99), scored("BEE", 7), scored("ASPEN", 50) });
              auto removed = stringsOf({ scored("OWL", 0), scored("YAK", 0), scored("MAPLE", 0) });
              return UpdateWords(l, *added, *removed, false);
          },
          { { "BEE", 7 }, { "CAT", 30 }, { "DOG", 99 }, { "ACORN", 20 }, { "ASPEN", 50 } },
          2,
          1,
          2 },
        { "puzzle words set to a score; words the list lacks are not added",
          {},
          {},
          [&](TWordList &l, TWordList &, TWordList &) {
              auto words = stringsOf({ "CAT", "GNU", "MAPLE" });
              return ScorePuzzleWords(l, *words, true, 77, 0);
          },
          { { "CAT", 77 }, { "DOG", 40 }, { "OWL", 10 }, { "ACORN", 20 }, { "MAPLE", 77 } },
          0,
          2,
          0 },
        { "puzzle words changed by a delta, clamped",
          {},
          {},
          [&](TWordList &l, TWordList &, TWordList &) {
              auto words = stringsOf({ "OWL", "MAPLE" });
              return ScorePuzzleWords(l, *words, false, 0, 50);
          },
          { { "CAT", 30 }, { "DOG", 40 }, { "OWL", 60 }, { "ACORN", 20 }, { "MAPLE", 100 } },
          0,
          2,
          0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWordList list(makeList(QStringLiteral("LIST"), Base));
        TWordList other(makeList(QStringLiteral("OTHER"), c.other));
        TWordList second(makeList(QStringLiteral("SECOND"), c.second));
        const RewriteCounts counts = c.run(list, other, second);
        EXPECT_EQ(listContents(list), c.expected);
        EXPECT_EQ(list.WordCount(), int(c.expected.size()));
        EXPECT_EQ(counts.AddedCount, c.added);
        EXPECT_EQ(counts.DuplicateCount, c.duplicates);
        EXPECT_EQ(counts.RemovedCount, c.removed);
        EXPECT_EQ(list.Description(), "desc");
        // The object describes the new file, which reads back the same.
        TWordList reread(list.FileName);
        EXPECT_EQ(reread.WordCount(), list.WordCount());
        for (int L = 1; L <= MaxWordLength; ++L)
            EXPECT_EQ(reread.HasLength(L), list.HasLength(L)) << L;
        EXPECT_TRUE(rewriteFiles().isEmpty());
    }
}

TEST_F(RewriteTest, RemovingEveryWordOfALengthDropsItsFlagAndIndex)
{
    TWordList list(makeList(QStringLiteral("LIST"), Base));
    TWordList other(makeList(QStringLiteral("OTHER"), { { "ACORN", 0 }, { "MAPLE", 0 } }));
    RemoveListWords(list, other);
    EXPECT_FALSE(list.HasLength(5));
    EXPECT_TRUE(list.HasLength(3));
    EXPECT_EQ(list.WordCount(), 3);
    // The file itself: one block, one flag, one index.
    const QByteArray bytes = readWholeFile(list.FileName);
    const int infoPos = list.Info().InfoPos;
    EXPECT_EQ(bytes.size(), infoPos + 256 + 4 + 50 + 116);
    EXPECT_EQ(bytes[infoPos + 256 + 4 + 4], 0); // flag of length 5
    EXPECT_EQ(bytes[infoPos + 256 + 4 + 2], 1); // flag of length 3
}

// A length the rewrite does not touch is copied as it was; a length it adds
// to is encoded again, and the file equals one built from the result.
TEST_F(RewriteTest, UnchangedLengthsAreCopiedByteForByte)
{
    WordScores words = Base;
    words["STOAT"] = 15;
    words["ACORNS"] = 5;
    words["2ND"] = 50;
    words["\xC9T\xC9"] = 90;
    TWordList list(makeList(QStringLiteral("LIST"), words));
    auto block = [](TWordList &l, int L) {
        WordListReader reader = l.OpenRead();
        const auto block = reader.GetWordBlock(L);
        return std::string(block.data(), size_t(block.size()));
    };
    const std::string before3 = block(list, 3);
    const std::string before6 = block(list, 6);
    TWordList other(makeList(QStringLiteral("OTHER"), { { "ALDER", 70 }, { "ZEBRA", 1 } }));
    MergeLists(list, { &other }, 0, true, false);
    EXPECT_EQ(block(list, 3), before3);
    EXPECT_EQ(block(list, 6), before6);
    words["ALDER"] = 70;
    words["ZEBRA"] = 1;
    const QByteArray expected = buildWordListFile(toScoredWords(words), "desc");
    EXPECT_EQ(readWholeFile(list.FileName), expected);
}

TEST_F(RewriteTest, MergingAListThatSharesNoLengthAddsItsBlocks)
{
    TWordList list(makeList(QStringLiteral("LIST"), { { "CAT", 1 }, { "DOG", 2 } }));
    TWordList other(
        makeList(QStringLiteral("OTHER"), { { "GO", 3 }, { "EAGLE", 4 }, { "EMU", 60 } }));
    const RewriteCounts counts = MergeLists(list, { &other }, 0, false, false);
    EXPECT_EQ(counts.AddedCount, 3);
    EXPECT_EQ(
        readWholeFile(list.FileName),
        buildWordListFile(
            { { "CAT", 1 }, { "DOG", 2 }, { "GO", 3 }, { "EAGLE", 4 }, { "EMU", 60 } }, "desc"));
}

// Many words of one length cross the 256-word batches of the encoder.
TEST_F(RewriteTest, LongBlocksEncodeAcrossBatches)
{
    WordScores words;
    WordScores incoming;
    for (int i = 0; i < 1000; ++i) {
        const std::string w
            = { char('A' + i % 26), char('A' + i / 26 % 26), char('A' + i / 676), 'Q' };
        (i % 3 ? words : incoming)[w] = i % 101;
    }
    TWordList list(makeList(QStringLiteral("LIST"), words));
    TWordList other(makeList(QStringLiteral("OTHER"), incoming));
    MergeLists(list, { &other }, 0, true, false);
    words.insert(incoming.begin(), incoming.end());
    EXPECT_EQ(readWholeFile(list.FileName), buildWordListFile(toScoredWords(words), "desc"));
}

// Cancel at any point, and a failure while writing or renaming, leave the
// list's file and its object as they were, and no new file behind.
TEST_F(RewriteTest, CancelAndFailuresLeaveTheListUnchanged)
{
    WordScores big = Base;
    for (int i = 0; i < 600; ++i)
        big[std::string { char('A' + i % 26), char('A' + i / 26 % 26), 'X', 'Y' }] = 5;
    struct Case
    {
        const char *name;
        WordScores words;
        std::function<void(TestProgress &)> setUp;
        ListReplacement::Fault fault;
        bool cancelled;
    };
    const Case cases[] = {
        { "cancel at the first check", Base, [](TestProgress &p) { p.StopAtCheck = 1; },
          ListReplacement::Fault::None, true },
        { "cancel inside a block of more than 256 words", big,
          [](TestProgress &p) { p.StopAtCheck = 7; }, ListReplacement::Fault::None, true },
        // No length reaches 256 words: the checks between lengths and the one
        // before the list is replaced still see it.
        { "cancel during the last length of a small list", Base,
          [](TestProgress &p) { p.StopAtLength = MaxWordLength; }, ListReplacement::Fault::None,
          true },
        { "failure while writing", big, {}, ListReplacement::Fault::Write, false },
        { "failure of the rename", Base, {}, ListReplacement::Fault::Rename, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeList(QStringLiteral("LIST"), c.words);
        TWordList list(path);
        TWordList other(makeList(QStringLiteral("OTHER"), { { "ZEBRA", 9 }, { "ANT", 9 } }));
        const QByteArray before = readWholeFile(path);
        TestProgress progress;
        if (c.setUp)
            c.setUp(progress);
        ListReplacement::SetFaultForTesting(c.fault);
        if (c.cancelled)
            EXPECT_THROW(MergeLists(list, { &other }, 0, false, false, &progress),
                         platform::SilentAbort);
        else
            EXPECT_THROW(MergeLists(list, { &other }, 0, false, false, &progress), WordListError);
        ListReplacement::SetFaultForTesting(ListReplacement::Fault::None);
        EXPECT_EQ(readWholeFile(path), before);
        EXPECT_TRUE(rewriteFiles().isEmpty()) << rewriteFiles().join(' ').toStdString();
        EXPECT_TRUE(progress.failed);
        EXPECT_FALSE(progress.finished);
        EXPECT_EQ(list.WordCount(), int(c.words.size()));
        EXPECT_EQ(listContents(list), c.words);
    }
}

TEST_F(RewriteTest, InPlaceScoreChangesFailingLeaveTheFileUnchanged)
{
    const std::function<void(TWordList &)> changes[] = {
        [](TWordList &l) { ChangeScores(l, true, 5, 0); },
        [](TWordList &l) { SetSpellingScores(l, true); },
    };
    for (const auto &change : changes) {
        for (auto fault : { ListReplacement::Fault::Write, ListReplacement::Fault::Rename }) {
            const QString path
                = makeList(QStringLiteral("LIST"), { { "CAT", 3 }, { "ACORN", 20 } });
            TWordList list(path);
            const QByteArray before = readWholeFile(path);
            ListReplacement::SetFaultForTesting(fault);
            EXPECT_THROW(change(list), WordListError);
            ListReplacement::SetFaultForTesting(ListReplacement::Fault::None);
            EXPECT_EQ(readWholeFile(path), before);
            EXPECT_TRUE(rewriteFiles().isEmpty());
        }
    }
}

TEST_F(RewriteTest, CancelDuringTheFirstPassOverATextFile)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "word" + QByteArray::number(i) + "\n";
    const QString path = makeList(QStringLiteral("LIST"), Base);
    TWordList list(path);
    const QByteArray before = readWholeFile(path);
    TestProgress progress;
    progress.StopAtCheck = 1;
    EXPECT_THROW(AddTextFile(list, makeText(QStringLiteral("w.txt"), text), false, 50, 0, 0, false,
                             &progress),
                 platform::SilentAbort);
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_TRUE(rewriteFiles().isEmpty());
}

TEST_F(RewriteTest, DamagedOrUnreadableListsAreNotRewritten)
{
    const QString path = makeList(QStringLiteral("LIST"), Base);
    QByteArray bytes = readWholeFile(path);
    bytes[12] = 9; // the first entry of length 3 no longer starts a word
    writeWholeFile(path, bytes);
    TWordList list(path);
    TWordList other(makeList(QStringLiteral("OTHER"), { { "EMU", 5 } }));
    EXPECT_THROW(MergeLists(list, { &other }, 0, false, false), WordListError);
    EXPECT_THROW(ChangeScores(list, true, 5, 0), WordListError);
    EXPECT_EQ(readWholeFile(path), bytes);

    // A damaged source list fails the merge instead of adding nothing.
    TWordList good(makeList(QStringLiteral("GOOD"), Base));
    const QByteArray goodBefore = readWholeFile(good.FileName);
    EXPECT_THROW(MergeLists(good, { &list }, 0, false, false), WordListError);
    EXPECT_EQ(readWholeFile(good.FileName), goodBefore);
    EXPECT_TRUE(rewriteFiles().isEmpty());
}

TEST_F(RewriteTest, TheCounterLabelsEachOperationUses)
{
    TWordList list(makeList(QStringLiteral("LIST"), Base));
    TWordList other(makeList(QStringLiteral("OTHER"), { { "EMU", 5 } }));
    TWordList third(makeList(QStringLiteral("THIRD"), { { "GNU", 5 } }));
    TScoredWordStringList none;
    TestProgress p;
    MergeLists(list, { &other }, 0, false, false, &p);
    EXPECT_EQ(p.Start.Source, "OTHER");
    EXPECT_EQ(p.Start.Counters, AddedCounter | DuplicateCounter);
    MergeLists(list, { &other, &third }, 0, false, false, &p);
    EXPECT_EQ(p.Start.Source, "2 Word Lists");
    RemoveListWords(list, other, &p);
    EXPECT_EQ(p.Start.Caption, "Removing From:");
    EXPECT_EQ(p.Start.Counters, RemovedCounter);
    ScorePuzzleWords(list, none, true, 5, 0, &p);
    EXPECT_EQ(p.Start.Source, "Puzzle's words");
    EXPECT_TRUE(p.Start.CloseWhenDone);
    UpdateWords(list, none, none, true, &p);
    EXPECT_EQ(p.Start.Caption, "Updating list...");
    EXPECT_TRUE(p.Start.Quiet);
    EXPECT_TRUE(p.Start.CloseWhenDone);
}

// The manager's edits run without a window below 25,000 words.
TEST_F(RewriteTest, QuietUpdatesShowAWindowFromTwentyFiveThousandWords)
{
    for (int count : { QuietUpdateLimit - 1, QuietUpdateLimit }) {
        WordScores words;
        for (int i = 0; i < count; ++i) {
            std::string w(5, 'A');
            for (int j = 0, n = i; j < 5; ++j, n /= 26)
                w[size_t(4 - j)] = char('A' + n % 26);
            words[w] = 1;
        }
        TWordList list(makeList(QStringLiteral("BIG"), words));
        ASSERT_EQ(list.WordCount(), count);
        TScoredWordStringList added;
        added.Add(scored("NEWT", 4));
        TestProgress p;
        UpdateWords(list, added, TScoredWordStringList(), true, &p);
        EXPECT_EQ(p.Start.Quiet, count < QuietUpdateLimit) << count;
        EXPECT_TRUE(p.Start.CloseWhenDone);
        EXPECT_EQ(list.WordCount(), count + 1);
    }
}

TEST_F(RewriteTest, ScoreChangesInPlace)
{
    struct Case
    {
        const char *name;
        std::function<void(TWordList &)> run;
        std::vector<std::pair<int, int>> scores; // stored -> expected
    };
    const Case cases[] = {
        { "by -30",
          [](TWordList &l) { ChangeScores(l, true, -30, 0); },
          { { 10, 0 }, { 50, 20 }, { 100, 70 } } },
        { "by +30",
          [](TWordList &l) { ChangeScores(l, true, 30, 0); },
          { { 10, 40 }, { 80, 100 } } },
        { "25 becomes 40",
          [](TWordList &l) { ChangeScores(l, false, 40, 25); },
          { { 25, 40 }, { 24, 24 }, { 26, 26 }, { 0, 0 } } },
        { "every score becomes 7",
          [](TWordList &l) { ChangeScores(l, false, 7, -1); },
          { { 25, 7 }, { 0, 7 }, { 100, 7 } } },
        { "American spelling",
          [](TWordList &l) { SetSpellingScores(l, true); },
          { { 2, 25 }, { 3, 50 }, { 19, 2 }, { 49, 3 }, { 50, 50 }, { 25, 25 }, { 10, 10 } } },
        { "British spelling",
          [](TWordList &l) { SetSpellingScores(l, false); },
          { { 2, 2 }, { 3, 3 }, { 19, 25 }, { 49, 50 }, { 50, 50 }, { 25, 25 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WordScores words;
        WordScores expected;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            // Words of several lengths and letters, so every block is walked.
            const std::string w = std::string(i + 1, char('A' + i)) + "Z";
            words[w] = c.scores[i].first;
            expected[w] = c.scores[i].second;
        }
        const QString path = makeList(QStringLiteral("LIST"), words);
        TWordList list(path);
        c.run(list);
        EXPECT_EQ(listContents(list), expected);
        // Only score bytes changed: the same file as one built with the new
        // scores.
        EXPECT_EQ(readWholeFile(path), buildWordListFile(toScoredWords(expected), "desc"));
        EXPECT_TRUE(rewriteFiles().isEmpty());
    }
}

// The spelling question comes back whenever the settings are lost, so its
// answer may be given again, or changed, on a list rescored before. Each word
// takes the score of its spelling class, which the list as built records.
TEST_F(RewriteTest, SpellingChoiceMadeAgainGivesTheListOfOneChoice)
{
    const WordScores built = { { "COLOR", 3 },      { "FAVORITE", 2 }, { "COLOUR", 49 },
                               { "FAVOURITE", 19 }, { "CAT", 50 },     { "ZEBU", 10 } };
    const WordScores american = { { "COLOR", 50 },    { "FAVORITE", 25 }, { "COLOUR", 3 },
                                  { "FAVOURITE", 2 }, { "CAT", 50 },      { "ZEBU", 10 } };
    const WordScores british = { { "COLOR", 3 },      { "FAVORITE", 2 }, { "COLOUR", 50 },
                                 { "FAVOURITE", 25 }, { "CAT", 50 },     { "ZEBU", 10 } };
    WordScores shippedWords = built;
    shippedWords["HONOR"] = 3;
    const QString shipped = makeList(QStringLiteral("SHIPPED"), shippedWords);
    struct Case
    {
        const char *name;
        std::vector<bool> answers; // true: American
        WordScores expected;
    };
    const Case cases[] = {
        { "American once", { true }, american },
        { "American twice", { true, true }, american },
        { "British once", { false }, british },
        { "British twice", { false, false }, british },
        { "American, then British", { true, false }, british },
        { "British, then American", { false, true }, american },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WordScores words = built;
        words["HONOR"] = 40; // a score the user gave a word of a class stays
        const QString path = makeList(QStringLiteral("Default"), words);
        TWordList list(path);
        for (const bool answer : c.answers)
            SetSpellingScores(list, answer, shipped);
        WordScores expected = c.expected;
        expected["HONOR"] = 40;
        EXPECT_EQ(listContents(list), expected);
    }
    // The list as built, named as the list itself, tells nothing new: the
    // list's own scores decide, as without a built list; and so they do for
    // a word the built list lacks.
    const QString path = makeList(QStringLiteral("Default"), built);
    TWordList list(path);
    SetSpellingScores(list, true, path);
    EXPECT_EQ(listContents(list), american);
    const QString own = makeList(QStringLiteral("Own"), { { "COLOR", 3 }, { "TIRE", 2 } });
    TWordList ownList(own);
    SetSpellingScores(ownList, true, shipped);
    EXPECT_EQ(listContents(ownList), (WordScores { { "COLOR", 50 }, { "TIRE", 25 } }));
}

TEST_F(RewriteTest, ExportWritesEveryWordAsUtf8ByLength)
{
    TWordList list(
        makeList(QStringLiteral("LIST"),
                 { { "OWL", 1 }, { "ACORN", 2 }, { "CAT", 3 }, { "\xC9T\xC9", 4 }, { "GO", 5 } }));
    const QString out = home.file(QStringLiteral("out.txt"));
    writeWholeFile(out, "old content that is longer than the export\n");
    ExportText(list, out);
    EXPECT_EQ(readWholeFile(out), QByteArray("GO\nCAT\nOWL\n\xC3\x89T\xC3\x89\nACORN\n"));
}

// An export named as the list itself, by any path, would put the text in the
// list's place: it is refused and the list stays.
TEST_F(RewriteTest, ExportIntoTheListsOwnFileIsRefused)
{
    const QString path = makeList(QStringLiteral("LIST"), Base);
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("sub")));
    const QByteArray before = readWholeFile(path);
    TWordList list(path);
    for (const QString &target : { path, home.file(QStringLiteral("sub/../LIST.LST")) }) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_THROW(ExportText(list, target), WordListError);
        EXPECT_EQ(readWholeFile(path), before);
    }
    EXPECT_EQ(listContents(list), Base);
}

// Old per-length files: entries replace the end of the previous word; bytes
// below 65 stand for the characters from 192 up.
TEST_F(RewriteTest, ConvertsOldPerLengthFiles)
{
    const QString list = home.file(QStringLiteral("NEW.LST"));
    TWordList::CreateEmptyList(list, "new", 0);
    // Length 3: CAT, COT (2 letters replaced), COE (last letter 0xC5 = 'E'
    // with bit 7), then CÉE: a three-byte entry whose middle byte 9 is É.
    makeText(QStringLiteral("OLD.X3"),
             QByteArray("CA\xD4"
                        "O\xD4"
                        "\xC5"
                        "C\x09\xC5",
                        9));
    // Length 4, lower-case extension: ABLE then ABLY.
    makeText(QStringLiteral("OLD.x4"),
             QByteArray("ABL\xC5"
                        "\xD9",
                        5));
    // Length 5 empty: no words; the other lengths have no file.
    makeText(QStringLiteral("OLD.X5"), QByteArray());
    TWordList newList(list);
    TestProgress p;
    const RewriteCounts counts = ConvertOld(newList, home.file(QStringLiteral("OLD.X7")), 30, &p);
    EXPECT_EQ(p.Start.Source, "OLD");
    EXPECT_EQ(counts.AddedCount, 6);
    EXPECT_EQ(listContents(newList),
              (WordScores { { "CAT", 30 },
                            { "COT", 30 },
                            { "COE", 30 },
                            { "C\xC9"
                              "E",
                              30 },
                            { "ABLE", 30 },
                            { "ABLY", 30 } }));
    EXPECT_FALSE(newList.HasLength(5));
}

// An old file of one length that is not a file of its size (a FIFO, a
// device, one larger than any real list or one that reads without end) is
// refused at once with its name and the reason, and no list is made of the
// other lengths without it.
TEST_F(RewriteTest, RefusesOldFilesThatAreNotFilesOfTheirSize)
{
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> make;
        QString message; // %1: the file
        bool everywhere = true; // else only where the system has such a file
    };
    const QString tooLarge = platform::fileTooLargeMessage(platform::MaxWholeFileBytes);
    const Case cases[] = {
        { "FIFO", makeFifo, QStringLiteral("Cannot open file \"%1\": Not a regular file") },
        { "link to /dev/zero", makeZeroLink,
          QStringLiteral("Cannot open file \"%1\": Not a regular file") },
        { "larger than any list",
          [](const QString &path) {
              QFile file(path);
              return file.open(QIODevice::WriteOnly)
                  && file.resize(platform::MaxWholeFileBytes + 1);
          },
          QStringLiteral("Cannot open file \"%1\": ") + tooLarge },
        { "says it is empty and reads without end", makeEndlessLink,
          QStringLiteral("Cannot read file \"%1\": ") + tooLarge, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = home.file(QStringLiteral("NEW.LST"));
        TWordList::CreateEmptyList(list, "new", 0);
        const QByteArray before = readWholeFile(list);
        makeText(QStringLiteral("OLD.X3"), QByteArray("CA\xD4", 3));
        const QString old = home.file(QStringLiteral("OLD.X5"));
        if (!c.make(old)) {
            EXPECT_FALSE(c.everywhere) << "cannot make the file";
            continue;
        }
        // A reader that waits on the FIFO gets an empty file in the end and
        // fails below instead of hanging.
        FifoReleaser releaser({ old });
        TWordList newList(list);
        try {
            ConvertOld(newList, home.file(QStringLiteral("OLD.X7")), 30);
            ADD_FAILURE() << "accepted";
        } catch (const WordListError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.message.arg(old));
        }
        EXPECT_EQ(readWholeFile(list), before);
        EXPECT_TRUE(rewriteFiles().isEmpty());
        QFile::remove(old);
    }
}

TEST_F(RewriteTest, RefusesOldFilesWithImpossibleEntries)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "first entry shorter than the word", QByteArray("C\xC1") },
        { "entry longer than the word",
          QByteArray("CA\xD4"
                     "CATS\xD3") },
        { "last entry never ends",
          QByteArray("CA\xD4"
                     "O") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = home.file(QStringLiteral("NEW.LST"));
        TWordList::CreateEmptyList(list, "new", 0);
        const QByteArray before = readWholeFile(list);
        const QString old = makeText(QStringLiteral("BAD.X3"), c.bytes);
        TWordList newList(list);
        try {
            ConvertOld(newList, old, 30);
            ADD_FAILURE() << "accepted";
        } catch (const WordListError &e) {
            EXPECT_NE(std::string(e.what()).find("BAD.X3"), std::string::npos) << e.what();
        }
        EXPECT_EQ(readWholeFile(list), before);
        EXPECT_TRUE(rewriteFiles().isEmpty());
    }
}
