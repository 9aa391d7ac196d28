// Writes a puzzle file for print-bench whose one clue is a long text:
//   long-clue-puzzle CHARACTERS OUT.GW4 [--size PT] [--clue-font PT]
// The grid is the single word CAT; its clue is "w1 w2 w3 ..." cut to
// CHARACTERS characters, so a printout can be checked word by word. With
// --size the clue is formatted text, all of it in PT points; --clue-font
// sets the puzzle's clue font size (10 points by default).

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
                 "usage: long-clue-puzzle CHARACTERS OUT.GW4 [--size PT] [--clue-font PT]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    int richSize = 0;
    int clueFont = 10;
    for (int i = 3; i < argc; ++i) {
        const QByteArray a = argv[i];
        int *value = a == "--size" ? &richSize : a == "--clue-font" ? &clueFont : nullptr;
        bool number = false;
        if (!value || i + 1 >= argc || (*value = QByteArray(argv[++i]).toInt(&number), !number)
            || *value < 1 || *value > 1638)
            return usage();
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
    auto clue = std::make_unique<TClue>();
    clue->PlainText = richSize == 0;
    // A formatted clue is stored without the font table that opens it.
    clue->Text = richSize == 0
        ? text
        : "{\\pard\\f0\\fs" + QByteArray::number(richSize * 2) + ' ' + text + "\\par}";
    grid.SquareAt(1, 1)->AcrossClue = std::move(clue);

    return writeBenchPuzzle(grid, argv[2], "long-clue-puzzle") ? 0 : 1;
}
