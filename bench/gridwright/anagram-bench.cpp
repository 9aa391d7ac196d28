// Times anagram searches on a word-list file, one search per text as the
// anagram window makes it:
//   anagram-bench LIST.LST [--max-words N] [--min-score S] [--quiet] TEXT...
// prints TEXT<TAB>SINGLE<TAB>MULTI<TAB>PARTIAL<TAB>SECONDS for each text and,
// unless --quiet, the anagrams found one a line after it (single words
// first). N is the most words in a multi-word anagram (2 by default, 1 for
// single words only); S the lowest score of a word used (0 by default).

#include "benchlist.h"

#include "gridwright/words/anagfinder.h"
#include "gridwright/words/wordlist.h"

#include "platform/codepage.h"
#include "platform/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("LIST.LST"), QStringLiteral("the word list"));
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("texts to search"),
                                 QStringLiteral("TEXT..."));
    const QCommandLineOption maxWords(QStringLiteral("max-words"),
                                      QStringLiteral("most words in an anagram"),
                                      QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption minScore(QStringLiteral("min-score"),
                                      QStringLiteral("lowest score of a word"), QStringLiteral("S"),
                                      QStringLiteral("0"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("counts only"));
    parser.addOptions({ maxWords, minScore, quiet });
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2)
        parser.showHelp(2);

    try {
        TWordList list(args[0]);
        checkReadableList(list);
        const platform::CodePage &cp = list.codePage();
        for (const QString &text : args.mid(1)) {
            bool ok = true;
            const std::string bytes = cp.fromQString(text, &ok);
            if (!ok)
                throw WordListError(qPrintable(
                    text + QStringLiteral(" has a character outside the list's character set")));
            TAnagFinder finder(list, parser.value(maxWords).toInt(),
                               parser.value(minScore).toInt());
            QElapsedTimer timer;
            timer.start();
            const TAnagFinder::Outcome outcome = finder.FindAnagrams(bytes);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            checkReadableList(list);
            const AnagramLines &output = finder.Output();
            long long single = 0;
            for (std::size_t i = 0; i < output.size(); ++i)
                single += output[i].find(' ') == std::string_view::npos;
            const char *note = outcome == TAnagFinder::Outcome::TooManyPartialWords
                ? "\t(too many partial words: no multi-word anagrams)"
                : outcome == TAnagFinder::Outcome::TooManyAnagrams
                ? "\t(stopped at the most anagrams a search lists)"
                : "";
            std::printf("%s\t%lld\t%lld\t%zu\t%.3f%s\n", qPrintable(text), single,
                        static_cast<long long>(output.size()) - static_cast<long long>(single),
                        finder.Partial().size(), seconds, note);
            if (!parser.isSet(quiet)) {
                for (std::size_t i = 0; i < output.size(); ++i)
                    std::puts(cp.toQString(output[i]).toUtf8().constData());
            }
        }
    } catch (const WordListError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
