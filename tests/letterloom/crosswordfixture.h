/*
 * SeededRandom and CrosswordFixture supply test doubles for the crossword generator. SeededRandom
 * hands out scripted draws first, then draws from a seeded QRandomGenerator. CrosswordFixture
 * fills a Letterloom1 list from the entries and wires a RunContext to that random source. The
 * run's callbacks record progress text and can ask for a stop. create and start pass the list and
 * run to the generator, and lay writes a word into the grid by hand.
 */
#pragma once

#include "letterloom/core/crossword.h"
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
        // generateDouble returns a value below 1, but narrowing to float can round it up to 1.0f;
        // mapping that to 0 keeps every draw in [0, 1).
        return r < 1.0f ? r : 0.0f;
    }

private:
    QRandomGenerator m_generator;
};

// A loaded list, a run over it and the generator. Each entry is a word with
// a clue, or "WORD=" for a word without one.
struct CrosswordFixture
{
    Letterloom1 list;
    SeededRandom random;
    RunContext run;
    CrosswordGenerator gen;
    QStringList progress;
    int stopAfterPlacements = -1;

    CrosswordFixture(const QStringList &entries, int N, int maxWords = 1000, bool orphans = true,
                     quint32 seed = 1)
        : random(seed)
    {
        QList<SortedBox::Entry> lengthEntries;
        for (const QString &entry : entries) {
            // The text before '=' is the word, so "OTTER=" gives OTTER, and the presence of '='
            // leaves its definition empty.
            const QString word = entry.section(QLatin1Char('='), 0, 0);
            // The index is taken before the word is appended, so each length key points at its own
            // word.
            lengthEntries.append({ Letterloom1::lengthKey(word), int(list.Words.size()) });
            list.Words << word;
            list.Definitions << (entry.contains(QLatin1Char('=')) ? QString()
                                                                  : QStringLiteral("a clue"));
        }
        list.WordCount = int(entries.size());
        // An empty entry follows the last word; WordUsed and WordPlaced are sized entries + 1 to
        // cover it.
        list.Words << QString();
        list.Definitions << QString();
        list.WordUsed = QList<std::int16_t>(entries.size() + 1, 0);
        list.WordPlaced = QList<std::int16_t>(entries.size() + 1, 0);
        list.WordList.assign(lengthEntries);

        run.random = &random;
        run.arrayDim = N;
        run.maxWordCount = maxWords;
        run.allowOrphans = orphans;
        run.processEvents = [] {};
        run.setProgress = [this](const QString &text) { progress << text; };
        run.stopRequested
            = [this] { return stopAfterPlacements >= 0 && placements() >= stopAfterPlacements; };
    }

    bool create() { return gen.CreateCrossword(list, run); }
    void start() { gen.startRun(list, run); }
    PuzzleCell &at(int x, int y) { return list.PuzzleArray[x][y]; }
    int placements() const { return int(progress.filter(QStringLiteral("Word Count = ")).size()); }

    // Lays word W into the grid the way a placement does, for hand-made grids.
    void lay(int W, int x, int y, bool across)
    {
        const QString word = list.Words.at(W);
        (across ? at(x, y).AcrossWord : at(x, y).DownWord) = std::int16_t(W);
        for (int k = 0; k < word.size(); ++k) {
            PuzzleCell &c = across ? at(x + k, y) : at(x, y + k);
            c.Letter = word.at(k);
            (across ? c.InAcrossWord : c.InDownWord) = -1;
        }
    }
};
