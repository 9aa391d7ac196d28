// Writes a puzzle file for print-bench whose one clue is a long plain text:
//   long-clue-puzzle CHARACTERS OUT.GW4
// The grid is the single word CAT; its clue is "w1 w2 w3 ..." cut to
// CHARACTERS characters, so a printout can be checked word by word.

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: long-clue-puzzle CHARACTERS OUT.GW4\n");
        return 2;
    }
    bool ok = false;
    const qsizetype length = QByteArray(argv[1]).toLongLong(&ok);
    if (!ok || length < 1) {
        std::fprintf(stderr, "long-clue-puzzle: CHARACTERS must be a positive number\n");
        return 2;
    }
    TGrid grid(3, 1, QString());
    const char *word = "CAT";
    for (int c = 1; c <= 3; ++c)
        grid.SetSquareContent(word[c - 1], *grid.SquareAt(c, 1));
    QByteArray text;
    text.reserve(length + 16);
    for (int i = 1; text.size() < length; ++i)
        text += 'w' + QByteArray::number(i) + ' ';
    text.truncate(length);
    auto clue = std::make_unique<TClue>();
    clue->PlainText = true;
    clue->Text = text;
    grid.SquareAt(1, 1)->AcrossClue = std::move(clue);

    QByteArray bytes;
    TStreamWriter out(bytes);
    WritePuzzleHeader(out);
    grid.WriteToStream(out, {});
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "long-clue-puzzle: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
