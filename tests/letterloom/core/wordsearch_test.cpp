#include "generatorfixture.h"
#include "letterloom/core/gridletter.h"
#include "letterloom/core/wordsearch.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

struct WordSearchFixture : GeneratorFixture
{
    WordSearchGenerator gen;

    WordSearchFixture(const QStringList &entries, int N, int maxWords = 1000, bool reverse = true,
                      quint32 seed = 1)
        : GeneratorFixture(entries, N, maxWords, reverse, seed)
    {
    }

    void create() { gen.CreateWordSearch(list, run); }
    QChar at(int line, int position) const { return list.PuzzleArray[line][position].Letter; }
    // The letters of the cells given as (line, position), in order.
    QString read(std::initializer_list<std::pair<int, int>> cells) const
    {
        QString text;
        for (const auto &[line, position] : cells)
            text += at(line, position);
        return text;
    }
};

// The grid as a solver checks it against the key: every placed word reads
// back from its start in its direction (backwards only where reversal is
// allowed), the key marks exactly the cells of placed words, the filler
// fills exactly the others, and the counts agree.
void expectSoundWordSearch(WordSearchFixture &f)
{
    const int N = f.run.arrayDim;
    ASSERT_EQ(f.list.PuzzleArray.size(), N + 1);
    std::set<std::pair<int, int>> wordCells;
    std::set<int> words;
    for (const WordSearchPlacement &p : f.gen.placements) {
        SCOPED_TRACE(testing::Message() << "word " << p.word << " at (" << p.line << ", "
                                        << p.position << ") direction " << p.direction);
        ASSERT_TRUE(p.direction >= 0 && p.direction < WordSearchGenerator::DirectionCount);
        ASSERT_TRUE(WordSearchGenerator::hasRoom(N, p.line, p.position, p.direction, p.length));
        EXPECT_TRUE(f.run.allowOrphans || !p.reversed);
        EXPECT_TRUE(words.insert(p.word).second) << "placed twice";
        EXPECT_TRUE(f.list.WordPlaced.at(p.word));
        QString text;
        for (int k = 0; k < p.length; ++k) {
            const int line = p.line + k * WordSearchGenerator::lineStep(p.direction);
            const int position = p.position + k * WordSearchGenerator::positionStep(p.direction);
            text += f.at(line, position);
            wordCells.insert({ line, position });
        }
        if (p.reversed)
            std::reverse(text.begin(), text.end());
        EXPECT_EQ(gridLetters(text), gridLetters(f.list.Words.at(p.word))) << text.toStdString();
    }
    EXPECT_EQ(int(f.gen.placements.size()), f.list.PuzzleWordCount);
    EXPECT_EQ(f.list.WordCount - f.list.WordPlaced.first(f.list.WordCount).count(0),
              f.list.PuzzleWordCount);

    SeededRandom filler(7);
    const QStringList key = wordSearchRows(f.list.PuzzleArray, true, filler);
    const QStringList puzzle = wordSearchRows(f.list.PuzzleArray, false, filler);
    ASSERT_EQ(key.size(), N);
    ASSERT_EQ(puzzle.size(), N);
    for (int i = 0; i < N; ++i) {
        ASSERT_EQ(key[i].size(), N);
        ASSERT_EQ(puzzle[i].size(), N);
        for (int j = 0; j < N; ++j) {
            SCOPED_TRACE(testing::Message() << "cell (" << i << ", " << j << ")");
            const bool inWord = wordCells.count({ i, j }) > 0;
            EXPECT_EQ(key[i][j] != QLatin1Char('_'), inWord);
            EXPECT_EQ(f.at(i, j) != QLatin1Char(' '), inWord);
            if (inWord) {
                EXPECT_EQ(puzzle[i][j], capitalLetter(f.at(i, j)));
                EXPECT_EQ(key[i][j], puzzle[i][j]);
            } else {
                EXPECT_TRUE(puzzle[i][j] >= QLatin1Char('A') && puzzle[i][j] <= QLatin1Char('Z'));
            }
        }
    }
}

const QStringList Fruit = {
    "APPLE",   "BANANA", "CHERRY", "DATE",    "ELDER",  "FIG",   "GRAPE",    "HAZEL",  "IRIS",
    "JUNIPER", "KALE",   "LEMON",  "MANGO",   "NUTMEG", "OLIVE", "PEACH",    "QUINCE", "RADISH",
    "SPINACH", "TOMATO", "UGLI",   "VANILLA", "WALNUT", "YAM",   "ZUCCHINI", "ONION",  "CARROT",
    "PEPPER",  "GARLIC", "LEEK",   "BASIL",   "THYME",  "SAGE",  "MINT",     "DILL",   "CUMIN",
};

} // namespace

TEST(WordSearchCheckFit, EveryLetterMeetsABlankOrItself)
{
    const struct
    {
        const char *word, *mask;
        bool fits;
    } cases[] = {
        { "CAT", "   ", true },  { "CAT", "C T", true },  { "CAT", "CAT", true },
        { "CAT", "CAR", false }, { "CAT", "X  ", false }, { "CAT", "  A", false },
        { "CAT", "  ", false }, // a mask cut short by the grid's edge
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WordSearchGenerator::CheckWSFit(c.word, c.mask), c.fits)
            << c.word << " over '" << c.mask << "'";
    }
    // Capitals of the list's code page on both sides: "Cat" over a "c", "été"
    // over an "É".
    EXPECT_TRUE(WordSearchGenerator::CheckWSFit(gridLetters("Cat"), gridLetters("c  ")));
    EXPECT_TRUE(WordSearchGenerator::CheckWSFit(gridLetters(QStringLiteral("été")),
                                                gridLetters(QStringLiteral("  É"))));
    EXPECT_FALSE(WordSearchGenerator::CheckWSFit(gridLetters(QStringLiteral("été")),
                                                 gridLetters(QStringLiteral("E  "))));
}

TEST(WordSearchRoom, EachDirectionNeedsItsOwnRoom)
{
    const struct
    {
        int line, position, direction, len;
        bool room;
    } cases[] = {
        // Downwards: the line must leave room below.
        { 0, 4, 0, 5, true },
        { 1, 0, 0, 5, false },
        // Up and to the right: room above and to the right.
        { 4, 0, 1, 5, true },
        { 3, 0, 1, 5, false },
        { 4, 1, 1, 5, false },
        // Left to right.
        { 4, 0, 2, 5, true },
        { 0, 1, 2, 5, false },
        // Down and to the right: only from the top left corner for N letters.
        { 0, 0, 3, 5, true },
        { 0, 1, 3, 5, false },
        { 1, 0, 3, 5, false },
        { 2, 2, 3, 3, true },
        // Longer than the grid: nowhere.
        { 0, 0, 0, 6, false },
        { 0, 0, 2, 6, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WordSearchGenerator::hasRoom(5, c.line, c.position, c.direction, c.len), c.room)
            << "(" << c.line << ", " << c.position << ") direction " << c.direction << " length "
            << c.len;
    }
}

TEST(WordSearchFit, DirectionAndReversalChangeOnEveryAttempt)
{
    // ABCD on 4 x 4 from (3, 0): downwards there is no room; the second
    // attempt goes up and to the right with the word reversed.
    WordSearchFixture f({ "ABCD", "OTHER", "WORDS", "HERE" }, 4);
    f.gen.startRun(f.list, f.run);
    f.gen.NextDirection = 0;
    f.random.script = { 0.8f, 0.0f, 0.8f, 0.0f };
    ASSERT_TRUE(f.gen.FitWordSearchWord(0));
    EXPECT_EQ(f.gen.NextDirection, 2);
    ASSERT_EQ(f.gen.placements.size(), 1u);
    EXPECT_EQ(f.gen.placements[0], (WordSearchPlacement { 0, 3, 0, 1, true, 4 }));
    EXPECT_EQ(f.read({ { 3, 0 }, { 2, 1 }, { 1, 2 }, { 0, 3 } }), "DCBA");

    // Without reversal the same attempts read forwards.
    WordSearchFixture g({ "ABCD", "OTHER", "WORDS", "HERE" }, 4, 1000, false);
    g.gen.startRun(g.list, g.run);
    g.random.script = { 0.8f, 0.0f, 0.8f, 0.0f };
    ASSERT_TRUE(g.gen.FitWordSearchWord(0));
    EXPECT_EQ(g.read({ { 3, 0 }, { 2, 1 }, { 1, 2 }, { 0, 3 } }), "ABCD");
}

TEST(WordSearchFit, WordsShareCellsOfTheSameLetterInAnyCase)
{
    // "Cat" across line 0, then "tOe" down from its "t"; the letters stay as
    // the list stores them where nothing overlaps.
    WordSearchFixture f({ "Cat", "tOe", "dog", "emu" }, 5, 1000, false);
    f.gen.startRun(f.list, f.run);
    f.gen.NextDirection = 2;
    f.random.script = { 0.0f, 0.0f };
    ASSERT_TRUE(f.gen.FitWordSearchWord(0));
    f.gen.NextDirection = 0;
    f.random.script = { 0.0f, 0.5f }; // (0, 2), downwards
    ASSERT_TRUE(f.gen.FitWordSearchWord(1));
    EXPECT_EQ(f.gen.placements[1], (WordSearchPlacement { 1, 0, 2, 0, false, 3 }));
    EXPECT_EQ(f.read({ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } }), "CatOe");

    // A cell with another letter refuses the word: every attempt starts at
    // (0, 1), which holds "a", and up and to the right has no room there.
    f.random.script.clear();
    for (int i = 0; i < WordSearchGenerator::Tries; ++i)
        f.random.script << 0.0f << 0.2f;
    EXPECT_FALSE(f.gen.FitWordSearchWord(2));
    EXPECT_FALSE(f.list.WordPlaced[2]);
    EXPECT_EQ(f.list.PuzzleWordCount, 2);
}

TEST(WordSearchFit, WordsThatCannotStandAreLeftOut)
{
    const struct
    {
        const char *what;
        const char *word;
        bool placed;
    } cases[] = {
        { "longer than the grid", "ELEPHANT", false },
        { "a blank inside", "ICE CAP", false },
        { "as long as the grid", "OTTERS", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WordSearchFixture f({ c.word, "A", "B", "C" }, 6);
        f.gen.startRun(f.list, f.run);
        EXPECT_EQ(f.gen.FitWordSearchWord(0), c.placed);
        EXPECT_EQ(f.list.PuzzleWordCount, c.placed ? 1 : 0);
        expectSoundWordSearch(f);
    }
}

TEST(WordSearchRun, OnlyPlacedWordsCount)
{
    // The first draw is the one word that cannot stand: it does not count,
    // and the others still go in.
    WordSearchFixture f({ "HIPPOPOTAMUS", "CAT", "DOG", "EMU", "OWL" }, 6);
    f.random.script = { 0.0f };
    f.create();
    EXPECT_FALSE(f.list.WordPlaced[0]);
    EXPECT_EQ(f.list.PuzzleWordCount, 4);
    expectSoundWordSearch(f);
}

TEST(WordSearchRun, MaximumIsCheckedAfterEachWordOfTheRandomRound)
{
    // The first word stands before any check, so a maximum of 1 still gets a
    // second word from the first draw of the random round.
    WordSearchFixture one(Fruit, 15, 1);
    one.create();
    EXPECT_EQ(one.list.PuzzleWordCount, 2);
    expectSoundWordSearch(one);

    WordSearchFixture five(Fruit, 15, 5);
    five.create();
    EXPECT_EQ(five.list.PuzzleWordCount, 5);
    expectSoundWordSearch(five);
}

TEST(WordSearchRun, OrderedRoundTriesEveryWordWithADefinitionOnce)
{
    // Every word fits an empty 9 x 9 grid easily, so all with a definition
    // stand; FIG= has none and is placed only when the random round draws it.
    QStringList words = { "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL", "FIG=" };
    for (quint32 seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        WordSearchFixture f(words, 9, 1000, true, seed);
        f.create();
        for (int W = 0; W < 7; ++W)
            EXPECT_TRUE(f.list.WordPlaced[W]) << f.list.Words[W].toStdString();
        EXPECT_EQ(f.list.PuzzleWordCount, 7 + (f.list.WordPlaced[7] ? 1 : 0));
        expectSoundWordSearch(f);
    }
}

TEST(WordSearchRun, StopEndsTheRunWithWhatStands)
{
    WordSearchFixture f(Fruit, 15);
    f.stopAfterPlacements = 3;
    f.create();
    // A progress line after every word tried, placed or not.
    EXPECT_EQ(f.progress.size(), 3);
    EXPECT_LE(f.list.PuzzleWordCount, 4);
    expectSoundWordSearch(f);
}

TEST(WordSearchRun, SeededRunsAreSoundAndReproducible)
{
    for (int N : { 5, 8, 15 }) {
        for (bool reverse : { false, true }) {
            for (quint32 seed = 1; seed <= 10; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "N " << N << " seed " << seed << (reverse ? " reverse" : ""));
                WordSearchFixture f(Fruit, N, 1000, reverse, seed);
                f.create();
                EXPECT_GE(f.list.PuzzleWordCount, 1);
                expectSoundWordSearch(f);

                WordSearchFixture again(Fruit, N, 1000, reverse, seed);
                again.create();
                EXPECT_EQ(again.gen.placements, f.gen.placements);
            }
        }
    }
}

TEST(WordSearchRows, FillerIsDrawnAnewAndKeyIsFixed)
{
    WordSearchFixture f({ "ABC", "DEF", "GHI", "JKL" }, 4, 1000, false);
    f.gen.startRun(f.list, f.run);
    f.gen.NextDirection = 2;
    f.random.script = { 0.0f, 0.0f };
    ASSERT_TRUE(f.gen.FitWordSearchWord(0));

    SeededRandom random(3);
    EXPECT_EQ(wordSearchRows(f.list.PuzzleArray, true, random),
              (QStringList { "ABC_", "____", "____", "____" }));
    // Scripted draws give the filler letters in reading order; 0.999 is Z.
    random.script = { 0.0f, 0.5f, 0.999f };
    const QStringList puzzle = wordSearchRows(f.list.PuzzleArray, false, random);
    EXPECT_EQ(puzzle.first(), "ABCA");
    EXPECT_EQ(puzzle.at(1).left(2), "NZ");
}
