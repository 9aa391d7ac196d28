#pragma once

#include "letterloom/core/crossword.h"
#include "letterloom/core/letterloom1.h"

#include "generatorfixture.h"

// A loaded list, a run over it and the generator.
struct CrosswordFixture : GeneratorFixture
{
    CrosswordGenerator gen;

    CrosswordFixture(const QStringList &entries, int N, int maxWords = 1000, bool orphans = true,
                     quint32 seed = 1)
        : GeneratorFixture(entries, N, maxWords, orphans, seed)
    {
    }

    bool create() { return gen.CreateCrossword(list, run); }
    void start() { gen.startRun(list, run); }
    PuzzleCell &at(int x, int y) { return list.PuzzleArray[x][y]; }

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
