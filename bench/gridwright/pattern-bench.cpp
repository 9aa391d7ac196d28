// Times pattern searches on a word-list file, one search per pattern as the
// find-word dialog makes it (the finder is made, the list opened and read):
//   pattern-bench LIST.LST [--min-len N] [--max-len M] [--max-num K]
//                 [--min-score S] [--print] PATTERN...
// prints PATTERN<TAB>MATCHES<TAB>MICROSECONDS for each pattern and, with
// --print, the matching words one a line after it. Patterns with a run ('*')
// search lengths N to M (default 1 to 50); others their own length. MaxNum
// and MinFindScore default to the settings' defaults.

#include "benchlist.h"

#include "gridwright/words/finder.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("LIST.LST"), QStringLiteral("the word list"));
    parser.addPositionalArgument(QStringLiteral("PATTERN"), QStringLiteral("patterns"),
                                 QStringLiteral("PATTERN..."));
    const QCommandLineOption minLen(QStringLiteral("min-len"), QStringLiteral("shortest length"),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption maxLen(QStringLiteral("max-len"), QStringLiteral("longest length"),
                                    QStringLiteral("M"), QStringLiteral("50"));
    const FindLimits defaults;
    const QCommandLineOption maxNum(QStringLiteral("max-num"), QStringLiteral("most matches"),
                                    QStringLiteral("K"), QString::number(defaults.MaxNum));
    const QCommandLineOption minScore(QStringLiteral("min-score"), QStringLiteral("lowest score"),
                                      QStringLiteral("S"), QString::number(defaults.MinFindScore));
    const QCommandLineOption print(QStringLiteral("print"), QStringLiteral("print the matches"));
    parser.addOptions({ minLen, maxLen, maxNum, minScore, print });
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2)
        parser.showHelp(2);

    const FindLimits limits { parser.value(maxNum).toInt(), parser.value(minScore).toInt() };
    try {
        TWordList list(args[0]);
        checkReadableList(list);
        const platform::CodePage &cp = list.codePage();
        for (const QString &pattern : args.mid(1)) {
            TMemWordStringList matches;
            QElapsedTimer timer;
            timer.start();
            bool ok = true;
            const std::string bytes = cp.fromQString(pattern, &ok);
            if (!ok)
                throw WordListError(qPrintable(
                    pattern + QStringLiteral(" has a character outside the list's character set")));
            TFinder finder(bytes, list);
            if (finder.HasStar)
                finder.GetPatternMatches(matches, parser.value(minLen).toInt(),
                                         parser.value(maxLen).toInt(), limits);
            else
                finder.GetFoundWords(matches, limits);
            const qint64 micros = timer.nsecsElapsed() / 1000;
            checkReadableList(list);
            std::printf("%s\t%d\t%lld\n", qPrintable(pattern), matches.Count(),
                        static_cast<long long>(micros));
            if (parser.isSet(print)) {
                for (int i = 0; i < matches.Count(); ++i)
                    std::puts(cp.toQString(matches.Get(i)).toUtf8().constData());
            }
        }
    } catch (const WordListError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
