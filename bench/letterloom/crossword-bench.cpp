// Runs the crossword generator on a .DAT word list without any window and
// prints what it placed, how densely and how fast, then the grid.
//
//   crossword-bench --list WORDS.DAT [--size N] [--words K] [--seed S]
//
// N is the grid size (25 by default), K the most words to place (all words
// of the list by default), S the seed of the word draws (1 by default), so
// runs can be repeated and compared.

#include "benchrun.h"
#include "letterloom/core/crossword.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto gen = std::make_shared<CrosswordGenerator>();
    BenchRun bench;
    bench.program = "crossword-bench";
    if (const int failed
        = bench.setUp(app, QStringLiteral("Times the crossword generator on a word list."), 25,
                      QStringLiteral("Seed of the word draws (default 1)."), crosswordSpec(gen)))
        return failed;
    Letterloom1 &list = bench.list;
    RunContext &run = bench.run;
    const int size = bench.size;

    QElapsedTimer timer;
    timer.start();
    const bool placed = gen->CreateCrossword(list, run);
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Density: the share of the used rectangle's cells that hold a letter.
    const GridExtent &e = gen->Extent;
    int letters = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            letters += list.PuzzleArray[x][y].Letter != QLatin1Char(' ');
    const int area = placed ? (e.MaxColumn - e.MinColumn + 1) * (e.MaxRow - e.MinRow + 1) : 0;
    std::printf("placed=%d of=%d density=%.3f seconds=%.6f\n", list.PuzzleWordCount,
                run.maxWordCount, area ? double(letters) / area : 0.0, seconds);
    for (int y = 0; y < size; ++y) {
        QString row;
        for (int x = 0; x < size; ++x) {
            const QChar letter = list.PuzzleArray[x][y].Letter;
            row += letter == QLatin1Char(' ') ? QLatin1Char('.') : letter;
        }
        std::printf("%s\n", row.toUtf8().constData());
    }
    return placed ? 0 : bench.fail(QStringLiteral("no word of the list fits a grid of this size"));
}
