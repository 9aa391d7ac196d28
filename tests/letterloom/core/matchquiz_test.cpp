#include "generatorfixture.h"
#include "letterloom/core/matchquiz.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Words with clues of their own, the first withoutClue of them without one.
QStringList numberedWords(int count, int withoutClue = 0)
{
    QStringList words;
    for (int i = 0; i < count; ++i) {
        const QString word
            = QStringLiteral("WORD") + QString(QChar(u'A' + i % 26)) + QString::number(i);
        words << word + QLatin1Char('=')
                + (i < withoutClue ? QString() : QStringLiteral("clue %1").arg(i));
    }
    return words;
}

// The rows as the sheets read them: distinct words, each with a definition
// that no other row shows (in any letter case), and on a match every word
// row naming the definition row of that word.
void expectSoundRows(const Letterloom1 &list, bool match)
{
    const int count = list.PuzzleWordCount;
    ASSERT_LE(count, list.WordCount);
    std::set<int> words;
    std::set<QString> definitions;
    for (int k = 0; k < count; ++k) {
        const int W = list.DefinitionOrder.at(k);
        ASSERT_TRUE(W >= 0 && W < list.WordCount) << "row " << k;
        EXPECT_TRUE(words.insert(W).second) << "word " << W << " chosen twice";
        EXPECT_FALSE(list.Words.at(W).isEmpty());
        EXPECT_FALSE(list.Definitions.at(W).isEmpty());
        EXPECT_TRUE(definitions.insert(list.Definitions.at(W).toCaseFolded()).second)
            << "definition of word " << W << " shown twice";
    }
    if (!match)
        return;
    // A word standing twice would have two numbers, and the key would mark
    // one of them wrong.
    std::set<QString> shown;
    for (int k = 0; k < count; ++k) {
        const QString word = list.Words.at(list.WordOrder.at(k)).trimmed().toUpper();
        EXPECT_TRUE(shown.insert(word).second) << "word " << word.toStdString() << " shown twice";
    }
    std::set<int> answers;
    for (int k = 0; k < count; ++k) {
        const int answer = list.AnswerNumber.at(k);
        ASSERT_TRUE(answer >= 1 && answer <= count) << "row " << k;
        EXPECT_TRUE(answers.insert(answer).second);
        EXPECT_EQ(list.DefinitionOrder.at(answer - 1), list.WordOrder.at(k)) << "row " << k;
    }
}

} // namespace

TEST(MatchShuffle, EachWordGoesToTheFirstFreeRowFromItsRandomOne)
{
    const struct
    {
        const char *what;
        QList<std::int16_t> chosen;
        QList<float> draws;
        QList<std::int16_t> wordOrder, answerNumber;
    } cases[] = {
        { "slots 2, 3, 1", { 7, 2, 9 }, { 0.5f, 0.9f, 0.0f }, { 9, 7, 2 }, { 3, 1, 2 } },
        // Every draw hits row 1: each word probes on to the next free row.
        { "all on row 1", { 7, 2, 9 }, { 0.0f, 0.0f, 0.0f }, { 7, 2, 9 }, { 1, 2, 3 } },
        // Row 2 taken: the probe wraps round to row 1.
        { "wrapping", { 4, 5 }, { 0.99f, 0.99f }, { 5, 4 }, { 2, 1 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Letterloom1 list;
        list.WordCount = 10;
        list.PuzzleWordCount = int(c.chosen.size());
        list.DefinitionOrder = c.chosen;
        SeededRandom random(1);
        random.script = c.draws;
        shuffleWords(list, random);
        EXPECT_EQ(list.WordOrder.first(c.chosen.size()), c.wordOrder);
        EXPECT_EQ(list.AnswerNumber.first(c.chosen.size()), c.answerNumber);
    }
}

TEST(MatchAndQuiz, ChooseWordsWithDefinitionsUpToTheMaximum)
{
    const struct
    {
        const char *what;
        int words, withoutClue, maxWords, rows;
    } cases[] = {
        { "four of ten without a definition", 10, 4, 1000, 6 },
        { "maximum 5 of 20", 20, 0, 5, 5 },
        { "the whole list", 12, 0, 12, 12 },
        { "only one word has a definition", 5, 4, 1000, 1 },
    };
    for (const auto &c : cases) {
        for (bool match : { true, false }) {
            for (quint32 seed = 1; seed <= 5; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << c.what << (match ? " match" : " quiz") << " seed " << seed);
                GeneratorFixture f(numberedWords(c.words, c.withoutClue), 0, c.maxWords, false,
                                   seed);
                match ? SetUpMatch(f.list, f.run) : SetUpQuiz(f.list, f.run);
                EXPECT_EQ(f.list.PuzzleWordCount, c.rows);
                EXPECT_EQ(f.progress.size(), c.rows); // "Word Count = n" for each row
                expectSoundRows(f.list, match);
            }
        }
    }
}

TEST(MatchAndQuiz, DrawsThatRepeatAWordAddNoRow)
{
    // Every draw is the longest word: past its tries the draw hands it back
    // although it was taken, and the ordered round fills up with the others.
    GeneratorFixture f({ "LONGEST=a long word", "CAT=a pet", "DOG=barks", "EMU=runs" }, 0, 1000,
                       false, 1);
    f.random.script = QList<float>(4 * 51, 0.0f);
    SetUpMatch(f.list, f.run);
    EXPECT_EQ(f.list.PuzzleWordCount, 4);
    EXPECT_EQ(f.list.DefinitionOrder.first(4), (QList<std::int16_t> { 0, 1, 2, 3 }));
    expectSoundRows(f.list, true);
}

TEST(MatchAndQuiz, AWordWhoseDefinitionWasChosenIsLeftOut)
{
    // Six words, three lines: a puzzle showing "large" twice would have two
    // right answers for it.
    const QStringList words { "BIG=large",  "HUGE=Large",         "GREAT=large",
                              "TINY=small", "VAST=great in size", "IMMENSE=great in size" };
    for (const bool match : { true, false }) {
        for (quint32 seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << (match ? "match" : "quiz") << " seed " << seed);
            GeneratorFixture f(words, 0, 1000, false, seed);
            match ? SetUpMatch(f.list, f.run) : SetUpQuiz(f.list, f.run);
            EXPECT_EQ(f.list.PuzzleWordCount, 3);
            expectSoundRows(f.list, match);
        }
    }
}

TEST(MatchAndQuiz, AMatchShowsEachWordOnce)
{
    // The same word in three records, in any letter case, each with its own
    // meaning: the match takes one of them; the quiz may ask for each
    // meaning, as every row there has one right answer.
    const QStringList words { "TOMATO=a red fruit",
                              "tomato=a salad vegetable",
                              "Tomato=grows on a vine",
                              "CAT=a pet",
                              "DOG=barks",
                              "EMU=runs" };
    const struct
    {
        const char *what;
        bool match;
        int maxWords, rows;
    } cases[] = {
        { "match of all", true, 6, 4 },
        { "match of three", true, 3, 3 },
        { "quiz of all", false, 6, 6 },
    };
    for (const auto &c : cases) {
        for (quint32 seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << c.what << " seed " << seed);
            GeneratorFixture f(words, 0, c.maxWords, false, seed);
            c.match ? SetUpMatch(f.list, f.run) : SetUpQuiz(f.list, f.run);
            EXPECT_EQ(f.list.PuzzleWordCount, c.rows);
            expectSoundRows(f.list, c.match);
        }
    }

    // Only one distinct word: one row, and the run ends.
    GeneratorFixture same({ "TOMATO=a", "Tomato=b", "tomato=c", "TOMATO=d" }, 0, 4, false, 1);
    SetUpMatch(same.list, same.run);
    EXPECT_EQ(same.list.PuzzleWordCount, 1);
    expectSoundRows(same.list, true);
}

TEST(MatchAndQuiz, QuizKeepsTheOrderChosenAndStopEndsEarly)
{
    GeneratorFixture quiz(numberedWords(8), 0, 1000, false, 4);
    quiz.list.WordOrder = { 5, 5 };
    SetUpQuiz(quiz.list, quiz.run);
    // No shuffle ran: the match's arrays are as they were.
    EXPECT_EQ(quiz.list.WordOrder, (QList<std::int16_t> { 5, 5 }));
    expectSoundRows(quiz.list, false);

    GeneratorFixture stopped(numberedWords(20), 0, 1000, false, 4);
    stopped.stopAfterPlacements = 3;
    SetUpMatch(stopped.list, stopped.run);
    EXPECT_EQ(stopped.list.PuzzleWordCount, 3);
    expectSoundRows(stopped.list, true);
}

TEST(MatchAndQuiz, SeededRunsAreReproducible)
{
    for (quint32 seed = 1; seed <= 5; ++seed) {
        GeneratorFixture a(numberedWords(30, 3), 0, 12, false, seed);
        GeneratorFixture b(numberedWords(30, 3), 0, 12, false, seed);
        SetUpMatch(a.list, a.run);
        SetUpMatch(b.list, b.run);
        EXPECT_EQ(a.list.DefinitionOrder, b.list.DefinitionOrder) << seed;
        EXPECT_EQ(a.list.WordOrder, b.list.WordOrder) << seed;
        EXPECT_EQ(a.list.AnswerNumber, b.list.AnswerNumber) << seed;
    }
}
