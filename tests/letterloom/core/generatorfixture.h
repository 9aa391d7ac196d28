#pragma once

#include "letterloom/core/generationrun.h"
#include "letterloom/core/letterloom1.h"

#include <QRandomGenerator>
#include <QStringList>

// Hands out the scripted numbers first, then numbers of a seeded generator.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(quint32 seed) : m_generator(seed) { }
    QList<float> script;
    float next() override
    {
        if (!script.isEmpty())
            return script.takeFirst();
        const float r = float(m_generator.generateDouble());
        return r < 1.0f ? r : 0.0f;
    }

private:
    QRandomGenerator m_generator;
};

// Fills list as the loader would from entries: each is a word with the clue
// "a clue", "WORD=clue" for a clue of its own, or "WORD=" for a word without
// one.
inline void fillGeneratorList(Letterloom1 &list, const QStringList &entries)
{
    QList<SortedBox::Entry> lengthEntries;
    for (const QString &entry : entries) {
        const QString word = entry.section(QLatin1Char('='), 0, 0);
        lengthEntries.append({ Letterloom1::lengthKey(word), int(list.Words.size()) });
        list.Words << word;
        list.Definitions << (entry.contains(QLatin1Char('=')) ? entry.section(QLatin1Char('='), 1)
                                                              : QStringLiteral("a clue"));
    }
    list.WordCount = int(entries.size());
    list.Words << QString();
    list.Definitions << QString();
    list.WordUsed = QList<std::int16_t>(entries.size() + 1, 0);
    list.WordPlaced = QList<std::int16_t>(entries.size() + 1, 0);
    list.WordList.assign(lengthEntries);
}

// A loaded list and a run over it that records its progress texts and can
// be stopped after a number of them.
struct GeneratorFixture
{
    Letterloom1 list;
    SeededRandom random;
    RunContext run;
    QStringList progress;
    int stopAfterPlacements = -1;

    GeneratorFixture(const QStringList &entries, int N, int maxWords, bool allow, quint32 seed)
        : random(seed)
    {
        fillGeneratorList(list, entries);
        run.random = &random;
        run.arrayDim = N;
        run.maxWordCount = maxWords;
        run.allowOrphans = allow;
        run.processEvents = [] {};
        run.setProgress = [this](const QString &text) { progress << text; };
        run.stopRequested
            = [this] { return stopAfterPlacements >= 0 && placements() >= stopAfterPlacements; };
    }

    int placements() const { return int(progress.filter(QStringLiteral("Word Count = ")).size()); }
};
