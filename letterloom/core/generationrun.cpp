/*
 * Supplies the random sources behind RandomSource, the RunContext helpers for progress and ending,
 * the random draw of words, and the width check for grids. PickRandomWord draws positions in
 * WordList, which maps them to indexes into Words. It marks each drawn index in WordUsed and
 * rejects indexes that WordPlaced marks.
 */
#include "generationrun.h"

#include "letterloom1.h"

#include <QRandomGenerator>

namespace {

class GeneratorRandom : public RandomSource
{
public:
    // The generator is held by value, so each source advances its own state.
    explicit GeneratorRandom(QRandomGenerator generator) : m_generator(generator) { }
    float next() override
    {
        // generateDouble() may round up to 1.0f when narrowed; keep it below.
        const float r = float(m_generator.generateDouble());
        return r < 1.0f ? r : 0.0f;
    }

private:
    QRandomGenerator m_generator;
};

} // namespace

std::unique_ptr<RandomSource> makeSystemRandom()
{
    return std::make_unique<GeneratorRandom>(QRandomGenerator::securelySeeded());
}

std::unique_ptr<RandomSource> makeSeededRandom(quint32 seed)
{
    return std::make_unique<GeneratorRandom>(QRandomGenerator(seed));
}

void RunContext::showWordCount(int puzzleWordCount) const
{
    if (setProgress)
        setProgress(QStringLiteral("Word Count = ") + QString::number(puzzleWordCount));
}

bool RunContext::shouldEnd(int puzzleWordCount) const
{
    // With no stopRequested set, only reaching maxWordCount ends the run.
    return puzzleWordCount >= maxWordCount || (stopRequested && stopRequested());
}

int PickRandomWord(Letterloom1 &list, const RunContext &run, int range)
{
    range = qMin(range, list.WordList.count());
    if (range <= 0 || !run.random)
        return -1;

    // A range whose words are all placed would make the draw loop for ever.
    bool anyFree = false;
    for (int k = 0; k < range && !anyFree; ++k)
        anyFree = !list.WordPlaced.value(list.WordList.itemData(k));
    if (!anyFree)
        return -1;

    int tries = 0;
    for (;;) {
        const float r = run.random->next();
        // With range 10 and r 0.99, k is int(9.9) = 9; qBound keeps a scripted number outside [0,
        // 1) inside the range.
        int k = qBound(0, int(float(range) * r), range - 1);
        int index = list.WordList.itemData(k);
        ++tries;
        // The anyFree check above ensures this forward, wrapping walk finds an unplaced word.
        if (tries > 50 && list.WordPlaced.value(index)) {
            // Past the tries a draw takes what it gets; a placed word gives
            // way to the next free one, so the draw always ends.
            while (list.WordPlaced.value(index)) {
                k = (k + 1) % range;
                index = list.WordList.itemData(k);
            }
        }
        bool again = list.WordUsed.value(index) != 0;
        // The index is marked used even when this draw is rejected, so later draws count it as
        // drawn before.
        list.WordUsed[index] = -1;
        if (list.Words.value(index).size() < 2)
            again = true;
        // Pumped once per draw, so a long run of rejected draws still lets the window handle
        // events.
        run.pumpEvents();
        if (list.WordPlaced.value(index))
            again = true;
        else if (tries > 50)
            again = false;
        if (!again)
            return index;
    }
}

int shortestGridWord(const Letterloom1 &list, bool withDefinition)
{
    int shortest = 0;
    // Both bounds are checked, so a Words list shorter than WordCount is never read past its end.
    for (int W = 0; W < list.WordCount && W < list.Words.size(); ++W) {
        const QString word = trimSpaces(list.Words.at(W));
        if (word.isEmpty() || word.contains(QLatin1Char(' '))
            || (withDefinition && trimSpaces(list.Definitions.value(W)).isEmpty()))
            continue;
        // shortest stays 0 until a word qualifies; for the words "CAT" and "HORSE" it ends as 3.
        if (shortest == 0 || word.size() < shortest)
            shortest = int(word.size());
    }
    return shortest;
}

QString gridTooSmallMessage(int arrayDim, int shortestWord)
{
    const QString cells
        = arrayDim == 1 ? QStringLiteral("1 cell") : QStringLiteral("%1 cells").arg(arrayDim);
    return QStringLiteral("The grid is too small for any word of this list: it has %1 across, "
                          "and the shortest word has %2 letters. Make it at least %2 cells "
                          "across.")
        .arg(cells)
        .arg(shortestWord);
}
