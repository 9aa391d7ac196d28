// The puzzle's choice of word lists and the re-scoring of its words.

#include "gridwright/core/clue.h"
#include "gridwright/core/gridfixture.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/square.h"
#include "gridwright/words/listusage.h"
#include "gridwright/words/puzzlewordscores.h"
#include "gridwright/words/wordlistrewrite.h"
#include "gridwright/words/wordstringlist.h"
#include "listbuilder.h"
#include "listcontents.h"
#include "testutil.h"

#include "platform/settingsstore.h"

#include <gtest/gtest.h>

namespace {

// Lists named "L01" ... without objects: the choice moves names only.
TWordListEntries lists(int count, int first = 1)
{
    // Two-digit zero padding makes name order match number order, so L02 sorts before L10.
    TWordListEntries out;
    for (int i = first; i < first + count; ++i)
        out.append({ QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), nullptr });
    return out;
}

TWordListEntries named(const QStringList &names)
{
    TWordListEntries out;
    for (const QString &name : names)
        out.append({ name, nullptr });
    return out;
}

QStringList names(const TWordListEntries &entries)
{
    QStringList out;
    for (const auto &entry : entries)
        out << entry.first;
    return out;
}

// The ListUsageChoice call a case makes. None checks only the starting split.
enum class Op { None, Include, IncludeAll, Exclude, UseAll };

// all is every list on disk, and used is the puzzle's own choice in its order. rows index the
// Available table for Include and the Used table for Exclude. expectAllMoved is the return of
// Include or IncludeAll, and stays true for the other operations.
struct UsageCase
{
    const char *name;
    TWordListEntries all;
    TWordListEntries used;
    bool useAll;
    Op op;
    QList<int> rows;
    QStringList expectUsed;
    int expectAvailable;
    bool expectAllMoved;
};

class UsageTable : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(UsageTable, MovesListsWithinTheLimitAndKeepsOne)
{
    const UsageCase &c = GetParam();
    ListUsageChoice choice(c.all, c.used, c.useAll);
    // Starts true so that operations which return nothing pass against expectAllMoved.
    bool allMoved = true;
    switch (c.op) {
    case Op::None:
        break;
    case Op::Include:
        allMoved = choice.Include(c.rows);
        break;
    case Op::IncludeAll:
        allMoved = choice.IncludeAll();
        break;
    case Op::Exclude:
        choice.Exclude(c.rows);
        break;
    case Op::UseAll:
        choice.UseAll();
        break;
    }
    EXPECT_EQ(names(choice.Used()), c.expectUsed);
    EXPECT_EQ(choice.Available().size(), c.expectAvailable);
    EXPECT_EQ(allMoved, c.expectAllMoved);
    // Nothing is lost or doubled, and the lists left over stay in name order.
    QStringList every = names(choice.Used()) + names(choice.Available());
    every.sort(Qt::CaseInsensitive);
    QStringList expected = names(c.all);
    // A puzzle name not among the lists on disk is still expected. The choice keeps such names,
    // and removeDuplicates below drops exact repeats.
    for (const auto &entry : c.used) {
        if (!expected.contains(entry.first, Qt::CaseInsensitive))
            expected << entry.first;
    }
    expected.removeDuplicates();
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(every, expected);
    QStringList available = names(choice.Available());
    QStringList sorted = available;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(available, sorted);
    // The limit holds after every operation, whatever the starting used list or the rows.
    EXPECT_LE(choice.Used().size(), MaxPuzzleLists);
}

QStringList first(int count, int from = 1)
{
    return names(lists(count, from));
}

// The cases expect at most fifteen used lists. In PuzzleFileRepeats, "l01" repeats L01 in another
// case and is dropped, then L16 and L17 are cut, leaving L16 to L20 available.
// IncludeStopsAtTheLimit starts at fourteen, so only row 0 (L15) fits and false is returned.
// IncludeKeepsTheOrderOfTheRows moves rows 0 and 3 once each in table order.
// ExcludingEveryListKeepsTheFirst keeps L03, the first in the puzzle's order.
INSTANTIATE_TEST_SUITE_P(ListUsage, UsageTable,
                         ::testing::Values(UsageCase { "UseAllOfTwentyTakesTheFirstFifteen",
                                                       lists(20),
                                                       {},
                                                       true,
                                                       Op::None,
                                                       {},
                                                       first(15),
                                                       5,
                                                       true },
                                           UsageCase { "OwnListsLeaveTheRestAvailable",
                                                       lists(5),
                                                       named({ "L04", "L02" }),
                                                       false,
                                                       Op::None,
                                                       {},
                                                       { "L04", "L02" },
                                                       3,
                                                       true },
                                           UsageCase { "PuzzleFileRepeatsAndExcessAreDropped",
                                                       lists(20),
                                                       lists(17) + named({ "l01" }),
                                                       false,
                                                       Op::None,
                                                       {},
                                                       first(15),
                                                       5,
                                                       true },
                                           UsageCase { "IncludeKeepsTheOrderOfTheRows",
                                                       lists(5),
                                                       named({ "L05" }),
                                                       false,
                                                       Op::Include,
                                                       { 3, 0, 3 },
                                                       { "L05", "L01", "L04" },
                                                       2,
                                                       true },
                                           UsageCase { "IncludeStopsAtTheLimit",
                                                       lists(17),
                                                       lists(14),
                                                       false,
                                                       Op::Include,
                                                       { 0, 1, 2 },
                                                       first(15),
                                                       2,
                                                       false },
                                           UsageCase { "IncludeAllStopsAtTheLimit",
                                                       lists(17),
                                                       lists(14),
                                                       false,
                                                       Op::IncludeAll,
                                                       {},
                                                       first(15),
                                                       2,
                                                       false },
                                           UsageCase { "IncludeAllBelowTheLimit",
                                                       lists(4),
                                                       named({ "L02" }),
                                                       false,
                                                       Op::IncludeAll,
                                                       {},
                                                       { "L02", "L01", "L03", "L04" },
                                                       0,
                                                       true },
                                           UsageCase { "ExcludeGoesBackInNameOrder",
                                                       lists(4),
                                                       named({ "L03", "L01", "L04" }),
                                                       false,
                                                       Op::Exclude,
                                                       { 0, 2 },
                                                       { "L01" },
                                                       3,
                                                       true },
                                           UsageCase { "ExcludingEveryListKeepsTheFirst",
                                                       lists(4),
                                                       named({ "L03", "L01" }),
                                                       false,
                                                       Op::Exclude,
                                                       { 0, 1 },
                                                       { "L03" },
                                                       3,
                                                       true },
                                           UsageCase { "RowsOutOfRangeAreIgnored",
                                                       lists(3),
                                                       named({ "L01" }),
                                                       false,
                                                       Op::Exclude,
                                                       { -1, 5 },
                                                       { "L01" },
                                                       2,
                                                       true },
                                           UsageCase { "UseAllPutsBackTheChosenOrder",
                                                       lists(16),
                                                       named({ "L16", "L02" }),
                                                       false,
                                                       Op::UseAll,
                                                       {},
                                                       first(15),
                                                       1,
                                                       true }),
                         [](const auto &info) { return std::string(info.param.name); });

// Exclusion is refused while one list is used. Inclusion is refused once all three are used,
// because nothing is left available.
TEST(ListUsageChoice, ExclusionIsRefusedOnlyForTheLastList)
{
    ListUsageChoice one(lists(3), named({ "L02" }), false);
    EXPECT_FALSE(one.CanExclude());
    EXPECT_TRUE(one.CanInclude());
    ListUsageChoice all(lists(3), {}, true);
    EXPECT_TRUE(all.CanExclude());
    EXPECT_FALSE(all.CanInclude());
}

// Writes the defaults and checks the raw record. The settings are then read back through
// readMainSettings, the same reader used at start-up, from a freshly opened key.
TEST(ListUsageDefaults, ReadBackByTheStartUpReader)
{
    TempHome home;
    ListUsageSettings usage;
    usage.MinAnagScore = 7;
    usage.MaxAnags = 3;
    usage.MaxNum = 16380;
    usage.MinFindScore = 99;
    {
        platform::SettingsKey key(SettingsKeyPath);
        WriteListUsageDefaults(key, usage, QStringLiteral("Themes"), true);
        // The record is four little-endian int32 in the order of the fields.
        const QByteArray expected("\x07\0\0\0\x03\0\0\0\xFC\x3F\0\0\x63\0\0\0", 16);
        EXPECT_EQ(key.readBinary(QStringLiteral("List Usage")).value_or(QByteArray()), expected);
    }
    platform::SettingsKey key(SettingsKeyPath);
    TMainSettings settings;
    readMainSettings(key, settings, home.path());
    EXPECT_EQ(settings.ListUsage.MinAnagScore, 7);
    EXPECT_EQ(settings.ListUsage.MaxAnags, 3);
    EXPECT_EQ(settings.ListUsage.MaxNum, 16380);
    EXPECT_EQ(settings.ListUsage.MinFindScore, 99);
    EXPECT_EQ(settings.AnagramList, QStringLiteral("Themes"));
    EXPECT_TRUE(settings.CheckIntersects);
}

// CAT, BEE, CAB and TEE are complete; the middle row and column are not.
std::unique_ptr<TGrid> scoringGrid()
{
    // '#' squares are blocks. The '.' square is unfilled and leaves the middle row and the middle
    // column incomplete.
    return gridFromRows({ "CAT#", "A.E#", "BEE#", "####" });
}

std::vector<std::string> words(std::initializer_list<const char *> list)
{
    return { list.begin(), list.end() };
}

// CompletePuzzleWords returns only complete words, sorted by bytes. The words with the unfilled
// square in the middle are left out.
TEST(PuzzleWords, CompleteWordsOnceInByteOrder)
{
    auto grid = scoringGrid();
    EXPECT_EQ(CompletePuzzleWords(*grid), words({ "BEE", "CAB", "CAT", "TEE" }));

    // A word met twice is handed over once.
    auto twice = gridFromRows({ "CAT#", "A#O#", "TOT#", "####" });
    EXPECT_EQ(CompletePuzzleWords(*twice), words({ "CAT", "TOT" }));
}

TEST(PuzzleWords, LinkedCluesGiveTheWholeChainOnce)
{
    auto grid = scoringGrid();
    // Gives the across or down clue of a square a fresh link, first creating the clue if the
    // square has none.
    auto linkClue = [&](int col, int row, bool across) -> TLink & {
        TSquare &s = *grid->SquareAt(col, row);
        auto &clue = across ? s.AcrossClue : s.DownClue;
        if (!clue)
            clue = std::make_unique<TClue>();
        clue->Link = std::make_unique<TLink>();
        return *clue->Link;
    };
    // Links the across word at column 1, row 1 (CAT) to the across word at row 3 (BEE). The chain
    // is then handed over as one word, CATBEE, in place of its two parts.
    TLink &head = linkClue(1, 1, true);
    head.NextCol = 1;
    head.NextRow = 3;
    head.NextAcross = 1;
    TLink &tail = linkClue(1, 3, true);
    tail.PrevCol = 1;
    tail.PrevRow = 1;
    tail.PrevAcross = 1;
    EXPECT_EQ(CompletePuzzleWords(*grid), words({ "CAB", "CATBEE", "TEE" }));
}

class PuzzleWordScores : public ::testing::Test
{
protected:
    TempHome home;

    std::unique_ptr<TWordList> makeList(const WordScores &contents)
    {
        // Each call rewrites the same Words.LST, so every case starts from the same contents.
        const QString path = home.file(QStringLiteral("Words.LST"));
        EXPECT_TRUE(writeWholeFile(
            path, buildWordListFile(ScoredWords(contents.begin(), contents.end()), "d")));
        return std::make_unique<TWordList>(path);
    }
};

TEST_F(PuzzleWordScores, OnlyThePuzzleWordsTheListHoldsChange)
{
    struct Case
    {
        const char *name;
        bool setTo;
        int toScore;
        int byDelta;
        WordScores expected;
    };
    // Of these words only CAT and TEE are complete puzzle words. CAP, BEES and DOG show that other
    // list words keep their scores.
    const WordScores before
        = { { "CAT", 40 }, { "TEE", 0 }, { "CAP", 40 }, { "BEES", 30 }, { "DOG", 100 } };
    // With setTo false, toScore is not applied and byDelta is added. Results stay within 0 to 100
    // per the cases: CAT goes from 40+70 to 100 and TEE from 0-1 to 0. With setTo true, both
    // puzzle words take toScore.
    const Case cases[] = {
        { "ByMinusOne",
          false,
          50,
          -1,
          { { "CAT", 39 }, { "TEE", 0 }, { "CAP", 40 }, { "BEES", 30 }, { "DOG", 100 } } },
        { "ByPlusSeventy",
          false,
          50,
          70,
          { { "CAT", 100 }, { "TEE", 70 }, { "CAP", 40 }, { "BEES", 30 }, { "DOG", 100 } } },
        { "ToZero",
          true,
          0,
          -1,
          { { "CAT", 0 }, { "TEE", 0 }, { "CAP", 40 }, { "BEES", 30 }, { "DOG", 100 } } },
    };
    auto grid = scoringGrid();
    TWordStringList puzzleWords;
    // GetAllWords gathers the grid's words. The result is the same for every case, so it is read
    // once.
    GetAllWords(*grid, puzzleWords);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto list = makeList(before);
        ScorePuzzleWords(*list, puzzleWords, c.setTo, c.toScore, c.byDelta);
        // BEE and CAB are not in the list and are not added.
        EXPECT_EQ(listContents(*list), c.expected);
        // The count staying at 5 confirms that BEE and CAB were not added.
        EXPECT_EQ(list->WordCount(), 5);
    }
}

} // namespace
