#pragma once

// What the Letterloom generator benchmarks share: the command line
// (--list, --size, --words, --seed), the list loaded without any window and
// the run context of a seeded run.

#include "letterloom/core/generationrun.h"
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/puzzleoptions.h"
#include "platform/notice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

struct BenchRun
{
    const char *program = "";
    Letterloom1 list;
    std::unique_ptr<RandomSource> random;
    RunContext run;
    int size = 0;

    int fail(const QString &message) const
    {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
        return 1;
    }

    // Reads the command line and the list and readies the run; 0, or the exit
    // code after the reason was printed.
    int setUp(const QCoreApplication &app, const QString &description, int defaultSize,
              const QString &seedHelp, const GeneratorSpec &spec)
    {
        if (const int failed = parse(app, description, defaultSize, seedHelp))
            return failed;
        return ready(spec);
    }

    // The command line (with extraOptions besides the shared ones) and the
    // list; 0, or the exit code after the reason was printed.
    int parse(const QCoreApplication &app, const QString &description, int defaultSize,
              const QString &seedHelp)
    {
        const QString sizeText = QString::number(defaultSize);
        parser.setApplicationDescription(description);
        parser.addHelpOption();
        parser.addOptions({
            { QStringLiteral("list"), QStringLiteral("The .DAT word list."),
              QStringLiteral("file") },
            { QStringLiteral("size"),
              QStringLiteral("Cells across and down (default %1).").arg(sizeText),
              QStringLiteral("n"), sizeText },
            { QStringLiteral("words"), QStringLiteral("Most words to place (default: all)."),
              QStringLiteral("k") },
            { QStringLiteral("seed"), seedHelp, QStringLiteral("s"), QStringLiteral("1") },
        });
        parser.addOptions(extraOptions);
        parser.process(app);
        if (!parser.isSet(QStringLiteral("list")))
            return fail(QStringLiteral("--list is required"));

        list.ListPath = parser.value(QStringLiteral("list"));
        // Loading a missing list would create it empty.
        if (!QFileInfo::exists(list.ListPath))
            return fail(QStringLiteral("%1 does not exist").arg(list.ListPath));
        // What the program would tell its user about the list (that it ends
        // in a damaged record, left out) goes to the terminal.
        platform::setNoticeSink([this](const platform::Notice &notice) {
            std::fprintf(stderr, "%s: %s\n", program, qPrintable(notice.text));
        });
        QString error;
        if (!list.LoadWordList(&error))
            return fail(error);
        const std::optional<int> dim = parseArrayDim(parser.value(QStringLiteral("size")));
        if (!dim)
            return fail(arrayDimError());
        size = *dim;
        bool ok = true;
        seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--seed must be a whole number"));
        return 0;
    }

    // Readies a seeded run of the generator over the list.
    int ready(const GeneratorSpec &spec)
    {
        const QString words = parser.isSet(QStringLiteral("words"))
            ? parser.value(QStringLiteral("words"))
            : QString::number(list.WordCount);
        if (list.WordCount < spec.minimumWords)
            return fail(spec.tooFewMessage);

        random = makeSeededRandom(seed);
        run.random = random.get();
        run.arrayDim = size;
        run.maxWordCount = int(leadingNumber(validateMaxWordCount(words, list.WordCount)));
        run.allowOrphans = true;
        return 0;
    }

    QCommandLineParser parser;
    QList<QCommandLineOption> extraOptions;
    quint32 seed = 1;
};
