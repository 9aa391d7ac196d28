// Writes a puzzle file for print-bench whose one clue is a long text:
//   long-clue-puzzle CHARACTERS OUT.GW4 [--size PT] [--clue-font PT]
//                    [--sizes PT,PT...] [--word K PT] [--paragraph CONTROLS]
//                    [--no-blanks] [--letters] [--paragraphs] [--rtf CLUE]
// The grid is the single word CAT; its clue is "w1 w2 w3 ..." cut to
// CHARACTERS characters, so a printout can be checked word by word. With
// --size the clue is formatted text, all of it in PT points; --clue-font
// sets the puzzle's clue font size (10 points by default). The other options
// make the clue formatted text too: --sizes sets its words in the sizes
// given, one after another; --word sets its K-th word in PT points;
// --paragraph puts paragraph controls (such as \li720) in front of it;
// --no-blanks runs its words together; --letters writes the words' numbers
// in letters, a for 0 to j for 9 (w1 is wb), so that nothing in a clue
// without blanks offers a line break; --paragraphs ends a paragraph after
// each word, so that the paragraph controls count once a word. --rtf makes
// the clue CLUE instead, formatted text as a puzzle keeps it (such as
// {\pard\f0\fs20 text\par}); CHARACTERS is then not used.

#include "benchpuzzle.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: long-clue-puzzle CHARACTERS OUT.GW4 [--size PT] [--clue-font PT]\n"
                 "       [--sizes PT,PT...] [--word K PT] [--paragraph CONTROLS] [--no-blanks]\n"
                 "       [--letters] [--paragraphs] [--rtf CLUE]\n");
    return 2;
}

bool readSize(const QByteArray &text, int &size)
{
    bool number = false;
    size = text.toInt(&number);
    return number && size >= 1 && size <= 1638;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    QList<int> sizes;
    int clueFont = 10;
    int bigWord = 0;
    int bigSize = 0;
    QByteArray paragraph;
    bool blanks = true;
    bool letters = false;
    bool paragraphs = false;
    QByteArray rtf;
    for (int i = 3; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool more = i + 1 < argc;
        if ((a == "--size" || a == "--clue-font") && more) {
            int size = 0;
            if (!readSize(argv[++i], size))
                return usage();
            if (a == "--size")
                sizes = { size };
            else
                clueFont = size;
        } else if (a == "--sizes" && more) {
            sizes.clear();
            for (const QByteArray &s : QByteArray(argv[++i]).split(',')) {
                int size = 0;
                if (!readSize(s, size))
                    return usage();
                sizes << size;
            }
        } else if (a == "--word" && i + 2 < argc) {
            bool number = false;
            bigWord = QByteArray(argv[++i]).toInt(&number);
            if (!number || bigWord < 1 || !readSize(argv[++i], bigSize))
                return usage();
        } else if (a == "--paragraph" && more) {
            paragraph = argv[++i];
        } else if (a == "--no-blanks") {
            blanks = false;
        } else if (a == "--paragraphs") {
            paragraphs = true;
        } else if (a == "--letters") {
            letters = true;
        } else if (a == "--rtf" && more) {
            rtf = argv[++i];
        } else {
            return usage();
        }
    }
    bool ok = false;
    const qsizetype length = QByteArray(argv[1]).toLongLong(&ok);
    if (!ok || length < 1) {
        std::fprintf(stderr, "long-clue-puzzle: CHARACTERS must be a positive number\n");
        return 2;
    }
    TGrid grid(3, 1, QString());
    grid.ClueFont.setPointSize(clueFont);
    const char *word = "CAT";
    for (int c = 1; c <= 3; ++c)
        grid.SetSquareContent(word[c - 1], *grid.SquareAt(c, 1));
    QByteArray text;
    text.reserve(length + 16);
    for (int i = 1; text.size() < length; ++i)
        text += 'w' + QByteArray::number(i) + ' ';
    text.truncate(length);
    if (letters) {
        for (char &c : text) {
            if (c >= '0' && c <= '9')
                c = char('a' + (c - '0'));
        }
    }
    const bool formatted
        = !sizes.isEmpty() || bigWord > 0 || !paragraph.isEmpty() || !blanks || paragraphs;
    const QByteArray between = paragraphs ? "\\par " : " ";
    auto clue = std::make_unique<TClue>();
    clue->PlainText = !formatted && rtf.isEmpty();
    if (!rtf.isEmpty()) {
        clue->Text = rtf;
    } else if (!formatted) {
        clue->Text = text;
    } else if (sizes.size() <= 1 && bigWord == 0 && blanks) {
        // A formatted clue is stored without the font table that opens it.
        const int size = sizes.isEmpty() ? clueFont : sizes.front();
        clue->Text = "{\\pard\\f0" + paragraph + "\\fs" + QByteArray::number(size * 2) + ' '
            + QByteArray(text).replace(" ", between) + "\\par}";
    } else {
        // Each word in a group of its own size.
        const QList<QByteArray> words = text.split(' ');
        QByteArray rtf = "{\\pard\\f0" + paragraph + ' ';
        for (int k = 0; k < words.size(); ++k) {
            const int size = k + 1 == bigWord ? bigSize
                : sizes.isEmpty()             ? clueFont
                                              : sizes[k % sizes.size()];
            rtf += "{\\fs" + QByteArray::number(size * 2) + ' ' + words[k] + '}';
            if (blanks && k + 1 < words.size())
                rtf += between;
        }
        clue->Text = rtf + "\\par}";
    }
    grid.SquareAt(1, 1)->AcrossClue = std::move(clue);

    return writeBenchPuzzle(grid, argv[2], "long-clue-puzzle") ? 0 : 1;
}
