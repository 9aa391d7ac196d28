// Prints every word of a word-list file with its score, WORD<TAB>SCORE, in
// file order (lengths ascending, bytes ascending within a length), in UTF-8.
//   wordlist-dump LIST.LST

#include "gridwright/words/wordlist.h"

#include "platform/codepage.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: wordlist-dump LIST.LST\n");
        return 2;
    }
    try {
        TWordList list(args[1]);
        const platform::CodePage &cp = list.codePage();
        WordListReader reader = list.OpenRead();
        for (int L = 1; L <= MaxWordLength; ++L) {
            reader.ReadWordLen(
                L, 0,
                [&](std::string_view line) { std::puts(cp.toQString(line).toUtf8().constData()); },
                WordShape::Tabbed, 0, 0);
        }
        if (list.IsDamaged() || !list.Info().HeaderRead) {
            std::fprintf(stderr, "%s is not a readable word list\n", qPrintable(args[1]));
            return 1;
        }
    } catch (const WordListError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
