#pragma once

#include "letterloom/core/crossword.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace crosswordtest {

using letterloom::CrosswordWords;
using letterloom::PuzzleGrid;

// Each word gets a definition unless it is given as "WORD=" (no clue).
inline CrosswordWords makeWords(const std::vector<std::string> &entries)
{
    CrosswordWords words;
    for (const std::string &entry : entries) {
        const size_t eq = entry.find('=');
        words.Words.push_back(entry.substr(0, eq));
        words.Definitions.push_back(eq == std::string::npos ? "a clue" : entry.substr(eq + 1));
    }
    for (int i = 0; i < int(words.Words.size()); ++i)
        words.lengthOrder.push_back(i);
    std::stable_sort(words.lengthOrder.begin(), words.lengthOrder.end(),
                     [&](int a, int b) { return words.Words[a].size() > words.Words[b].size(); });
    words.WordUsed.assign(words.Words.size() + 1, false);
    words.WordPlaced.assign(words.Words.size() + 1, false);
    return words;
}

// Answers the draws from a script first, then from a seeded generator the
// way a run draws: among the first range entries of the length order,
// avoiding drawn and one-letter words for a while and placed words always.
class ScriptedRun : public letterloom::GenerationContext
{
public:
    ScriptedRun(CrosswordWords &words, quint32 seed = 1) : m_words(words), m_random(seed) { }

    std::deque<int> script;
    int stopAfterPlacements = -1;
    QStringList progress;
    int pumps = 0;

    int PickRandomWord(int range) override
    {
        if (!script.empty()) {
            const int W = script.front();
            script.pop_front();
            m_words.WordUsed[W] = true;
            return W;
        }
        range = std::min(range, int(m_words.lengthOrder.size()));
        if (range <= 0)
            return -1;
        for (int tries = 1;; ++tries) {
            const int index = m_words.lengthOrder[m_random.bounded(range)];
            const bool again = m_words.WordUsed[index] || m_words.Words[index].size() < 2;
            m_words.WordUsed[index] = true;
            if (!m_words.WordPlaced[index] && (!again || tries > 50))
                return index;
            if (tries > 1000)
                return -1;
        }
    }
    bool stopRequested() override
    {
        return stopAfterPlacements >= 0 && placements() >= stopAfterPlacements;
    }
    void setProgress(const QString &text) override { progress << text; }
    void processEvents() override { ++pumps; }

    int placements() const { return int(progress.filter(QStringLiteral("Word Count = ")).size()); }

private:
    CrosswordWords &m_words;
    QRandomGenerator m_random;
};

// Lays a word into a grid the way a placement does, for hand-made fixtures.
inline void layWord(PuzzleGrid &grid, int W, const std::string &word, int x, int y, bool across)
{
    (across ? grid.at(x, y).AcrossWord : grid.at(x, y).DownWord) = W;
    for (int k = 0; k < int(word.size()); ++k) {
        letterloom::PuzzleCell &cell = across ? grid.at(x + k, y) : grid.at(x, y + k);
        cell.Letter = word[k];
        (across ? cell.InAcrossWord : cell.InDownWord) = true;
    }
}

} // namespace crosswordtest
