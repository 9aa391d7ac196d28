// Runs the word-search generator on a .DAT word list without any window and
// prints how many words it hid and how fast, then the answer key's grid.
//
//   wordsearch-bench --list WORDS.DAT [--size N] [--words K] [--seed S]
//
// N is the grid size (15 by default), K the most words to place (all words
// of the list by default), S the seed of the random numbers (1 by default),
// so runs can be repeated and compared. Reverse orientation is allowed.

#include "benchrun.h"
#include "letterloom/core/wordsearch.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto gen = std::make_shared<WordSearchGenerator>();
    BenchRun bench;
    bench.program = "wordsearch-bench";
    if (const int failed = bench.setUp(
            app, QStringLiteral("Times the word-search generator on a word list."), 15,
            QStringLiteral("Seed of the random numbers (default 1)."), wordSearchSpec(gen)))
        return failed;
    Letterloom1 &list = bench.list;
    RunContext &run = bench.run;

    QElapsedTimer timer;
    timer.start();
    gen->CreateWordSearch(list, run);
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("placed=%d of=%d seconds=%.6f\n", list.PuzzleWordCount, run.maxWordCount, seconds);
    for (const QString &row : wordSearchRows(list.PuzzleArray, true, *bench.random))
        std::printf("%s\n", row.toUtf8().constData());
    return list.PuzzleWordCount > 0 ? 0
                                    : bench.fail(QStringLiteral("no word of the list was placed"));
}
