/*
 * These tests drive PickRandomWord through a RunContext whose random source replays scripted
 * numbers and whose event pump only counts calls. Each case can then check which word came back,
 * how many numbers were drawn, and that every draw pumped events once. fillList builds the word
 * arrays as a loaded list holds them, and a length-ordered WordList. The other tests check that
 * the system random source stays in [0, 1), and that RunContext ends a run at its maximum or on a
 * stop request.
 */
#include "letterloom/core/generationrun.h"
#include "letterloom/core/letterloom1.h"

#include <gtest/gtest.h>

namespace {

// Hands out the scripted numbers in turn, then repeats the last one.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> values) : m_values(std::move(values)) { }
    float next() override
    {
        ++draws;
        // Only the last value is kept, so a picker that draws past the script keeps getting it.
        // That is how the 51-draw cases reach their count with one scripted value.
        if (m_values.size() > 1)
            return m_values.takeFirst();
        return m_values.first();
    }
    int draws = 0;

private:
    QList<float> m_values;
};

// A list as the loader leaves it, with words in the length-ordering list.
void fillList(Letterloom1 &list, const QStringList &words)
{
    list.WordCount = int(words.size());
    list.Words = words;
    // The spare element past the last word is why WordUsed and WordPlaced are sized words + 1.
    list.Words << QString();
    list.WordUsed = QList<std::int16_t>(words.size() + 1, 0);
    list.WordPlaced = QList<std::int16_t>(words.size() + 1, 0);
    QList<SortedBox::Entry> entries;
    for (int i = 0; i < words.size(); ++i)
        entries.append({ Letterloom1::lengthKey(words[i]), i });
    list.WordList.assign(entries);
}

TEST(PickRandomWord, ScriptedDraws)
{
    // Length order: ELEPHANT(1), HORSE(3), CAT(0), DOG(2), A(4).
    const QStringList words = { "CAT", "ELEPHANT", "DOG", "HORSE", "A" };
    struct Case
    {
        const char *name;
        int range;
        QList<float> draws;
        QList<int> used; // indexes marked used before the draw
        QList<int> placed; // indexes placed before the draw
        int expected;
        int expectedDraws;
    };
    // The cases fit a position of draw × min(range, list size), rounded down, in length order. For
    // example, 0.7 × min(99, 5) = 3.5 gives position 3, which is DOG (index 2).
    const QList<Case> cases = {
        { "first draw of the longest", 2, { 0.1f }, {}, {}, 1, 1 },
        { "range scales the number", 4, { 0.5f }, {}, {}, 0, 1 },
        { "range limited to the list", 99, { 0.7f }, {}, {}, 2, 1 },
        { "used word drawn again", 3, { 0.0f, 0.4f }, { 1 }, {}, 3, 2 },
        { "one-letter word only after 50 tries", 5, { 0.9f }, {}, {}, 4, 51 },
        { "all drawn before: the 51st draw", 2, { 0.6f }, { 1, 3 }, {}, 3, 51 },
        { "placed word never returned", 2, { 0.0f }, {}, { 1 }, 3, 51 },
        { "placed words skipped after the tries", 4, { 0.0f }, { 1 }, { 1, 3 }, 0, 51 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        fillList(list, words);
        for (int i : c.used)
            list.WordUsed[i] = -1;
        for (int i : c.placed)
            list.WordPlaced[i] = -1;
        ScriptedRandom random(c.draws);
        int pumped = 0;
        RunContext run;
        run.random = &random;
        run.processEvents = [&pumped] { ++pumped; };
        EXPECT_EQ(PickRandomWord(list, run, c.range), c.expected);
        EXPECT_EQ(random.draws, c.expectedDraws);
        // Each draw pumps events exactly once, so both counters must agree.
        EXPECT_EQ(pumped, c.expectedDraws);
        // Whatever word is returned is left marked as used.
        EXPECT_NE(list.WordUsed[c.expected], 0);
    }
}

TEST(PickRandomWord, NothingToDrawEndsAtOnce)
{
    ScriptedRandom random({ 0.0f });
    RunContext run;
    run.random = &random;

    Letterloom1 empty;
    fillList(empty, {});
    EXPECT_EQ(PickRandomWord(empty, run, 5), -1);

    Letterloom1 allPlaced;
    fillList(allPlaced, { "CAT", "DOG", "EMU" });
    allPlaced.WordPlaced.fill(-1);
    EXPECT_EQ(PickRandomWord(allPlaced, run, 3), -1);
    EXPECT_EQ(PickRandomWord(allPlaced, run, 0), -1);
    // None of the three calls drew a number, not even the one with range 0.
    EXPECT_EQ(random.draws, 0);
}

TEST(PickRandomWord, SystemSourceStaysInRange)
{
    auto random = makeSystemRandom();
    for (int i = 0; i < 1000; ++i) {
        const float r = random->next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(RunContext, EndsAtMaximumOrOnStop)
{
    bool stop = false;
    QString progress;
    RunContext run;
    run.maxWordCount = 3;
    run.stopRequested = [&stop] { return stop; };
    run.setProgress = [&progress](const QString &t) { progress = t; };
    EXPECT_FALSE(run.shouldEnd(2));
    EXPECT_TRUE(run.shouldEnd(3));
    stop = true;
    // A stop request ends the run whatever the count, even at 0.
    EXPECT_TRUE(run.shouldEnd(0));
    run.showWordCount(7);
    EXPECT_EQ(progress, QStringLiteral("Word Count = 7"));
}

} // namespace
