// Runs the word-search generator on a .DAT word list without any window and
// prints how many words it hid and how fast, then the answer key's grid.
//
//   wordsearch-bench --list WORDS.DAT [--size N] [--words K] [--seed S]
//
// N is the grid size (15 by default), K the most words to place (all words
// of the list by default), S the seed of the random numbers (1 by default),
// so runs can be repeated and compared. Reverse orientation is allowed.

#include "letterloom/core/letterloom1.h"
#include "letterloom/core/puzzleoptions.h"
#include "letterloom/core/wordsearch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "wordsearch-bench: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the word-search generator on a word list."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("list"), QStringLiteral("The .DAT word list."), QStringLiteral("file") },
        { QStringLiteral("size"), QStringLiteral("Cells across and down (default 15)."),
          QStringLiteral("n"), QStringLiteral("15") },
        { QStringLiteral("words"), QStringLiteral("Most words to place (default: all)."),
          QStringLiteral("k") },
        { QStringLiteral("seed"), QStringLiteral("Seed of the random numbers (default 1)."),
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

    auto gen = std::make_shared<WordSearchGenerator>();
    const GeneratorSpec spec = wordSearchSpec(gen);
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
    gen->CreateWordSearch(list, run);
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("placed=%d of=%d seconds=%.6f\n", list.PuzzleWordCount, run.maxWordCount, seconds);
    for (const QString &row : wordSearchRows(list.PuzzleArray, true, *random))
        std::printf("%s\n", row.toUtf8().constData());
    return list.PuzzleWordCount > 0 ? 0 : fail(QStringLiteral("no word of the list was placed"));
}
