// Imports a plain-text word list into a word-list file through the same
// rewrite the program uses, and times it:
//   wordlist-import [--score N] [--into EXISTING.LST] TEXT LIST.LST
// Without --into, LIST.LST is made new; with it, LIST.LST starts as a copy of
// EXISTING.LST (which stays as it is) and the text's words are merged in, or,
// when EXISTING.LST is LIST.LST, the list itself takes them. A failed import
// leaves LIST.LST as it was.
// Prints the words read, the words stored (new, and already in the list),
// the lines skipped, the encoding the text was read in and the time taken.

#include "textlistimport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Imports a text word list into a .LST list"));
    const QCommandLineOption scoreOption(QStringLiteral("score"),
                                         QStringLiteral("score of the imported words (0-100)"),
                                         QStringLiteral("N"), QStringLiteral("50"));
    const QCommandLineOption intoOption(QStringLiteral("into"),
                                        QStringLiteral("merge into a copy of this list"),
                                        QStringLiteral("EXISTING.LST"));
    parser.addOptions({ scoreOption, intoOption });
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("text file, one word a line"));
    parser.addPositionalArgument(QStringLiteral("LIST.LST"), QStringLiteral("the list to write"));
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int score = parser.value(scoreOption).toInt(&ok);
    if (args.size() != 2 || !ok || score < 0 || score > 100)
        parser.showHelp(2);
    const QString text = args[0];
    const QString listPath = args[1];

    try {
        QElapsedTimer timer;
        timer.start();
        const TextListImport result
            = importTextList(text, listPath, parser.value(intoOption), score);
        const qint64 ms = timer.elapsed();
        const RewriteCounts &counts = result.Counts;
        std::printf("text:            %s\n", qPrintable(text));
        std::printf("list:            %s (%d words before, %d after, %lld bytes)\n",
                    qPrintable(listPath), result.WordsBefore, result.WordsAfter,
                    QFileInfo(listPath).size());
        std::printf("words read:      %d\n", counts.ReadCount);
        std::printf("words stored:    %d new, %d already in the list\n", counts.AddedCount,
                    counts.DuplicateCount);
        std::printf("lines skipped:   %d\n", counts.SkippedCount);
        std::printf("read as:         %s\n", qPrintable(counts.ReadAs));
        std::printf("time:            %lld ms\n", ms);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
