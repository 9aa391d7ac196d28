// Runs the crossword generator on a .DAT word list without any window and
// prints what it placed, how densely and how fast, then the grid.
//
//   crossword-bench --list WORDS.DAT [--size N] [--words K] [--seed S]
//
// N is the grid size (25 by default), K the most words to place (all words
// of the list by default), S the seed of the word draws (1 by default), so
// runs can be repeated and compared.

#include "letterloom/core/crossword.h"
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/puzzleoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "crossword-bench: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the crossword generator on a word list."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("list"), QStringLiteral("The .DAT word list."), QStringLiteral("file") },
        { QStringLiteral("size"), QStringLiteral("Cells across and down (default 25)."),
          QStringLiteral("n"), QStringLiteral("25") },
        { QStringLiteral("words"), QStringLiteral("Most words to place (default: all)."),
          QStringLiteral("k") },
        { QStringLiteral("seed"), QStringLiteral("Seed of the word draws (default 1)."),
          QStringLiteral("s"), QStringLiteral("1") },
    });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("list")))
        return fail(QStringLiteral("--list is required"));

    Letterloom1 list;
    list.ListPath = parser.value(QStringLiteral("list"));
    // Loading a missing list would create it empty.
    if (!QFileInfo::exists(list.ListPath))
        return fail(QStringLiteral("%1 does not exist").arg(list.ListPath));
    QString error;
    if (!list.LoadWordList(&error))
        return fail(error);
    const std::optional<int> size = parseArrayDim(parser.value(QStringLiteral("size")));
    if (!size)
        return fail(arrayDimError());
    bool ok = true;
    const quint32 seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed must be a whole number"));
    const QString words = parser.isSet(QStringLiteral("words"))
        ? parser.value(QStringLiteral("words"))
        : QString::number(list.WordCount);

    auto gen = std::make_shared<CrosswordGenerator>();
    const GeneratorSpec spec = crosswordSpec(gen);
    if (list.WordCount < spec.minimumWords)
        return fail(spec.tooFewMessage);

    const std::unique_ptr<RandomSource> random = makeSeededRandom(seed);
    RunContext run;
    run.random = random.get();
    run.arrayDim = *size;
    run.maxWordCount = int(leadingNumber(validateMaxWordCount(words, list.WordCount)));
    run.allowOrphans = true;

    QElapsedTimer timer;
    timer.start();
    const bool placed = gen->CreateCrossword(list, run);
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Density: the share of the used rectangle's cells that hold a letter.
    const GridExtent &e = gen->Extent;
    int letters = 0;
    for (int x = 0; x < *size; ++x)
        for (int y = 0; y < *size; ++y)
            letters += list.PuzzleArray[x][y].Letter != QLatin1Char(' ');
    const int area = placed ? (e.MaxColumn - e.MinColumn + 1) * (e.MaxRow - e.MinRow + 1) : 0;
    std::printf("placed=%d of=%d density=%.3f seconds=%.6f\n", list.PuzzleWordCount,
                run.maxWordCount, area ? double(letters) / area : 0.0, seconds);
    for (int y = 0; y < *size; ++y) {
        QString row;
        for (int x = 0; x < *size; ++x) {
            const QChar letter = list.PuzzleArray[x][y].Letter;
            row += letter == QLatin1Char(' ') ? QLatin1Char('.') : letter;
        }
        std::printf("%s\n", row.toUtf8().constData());
    }
    return placed ? 0 : fail(QStringLiteral("no word of the list fits a grid of this size"));
}
