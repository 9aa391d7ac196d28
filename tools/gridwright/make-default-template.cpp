// Makes the Default template that ships with Gridwright: an empty 15 by 15
// puzzle with the program's default settings, written by the program's own
// puzzle writer.
//   make-default-template OUT.CTM

#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "gridwright/core/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    // Fonts need the application object, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: make-default-template OUT.CTM\n");
        return 2;
    }

    TGrid grid(15, 15, QString());
    grid.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    grid.NewCode();
    // Autofill on a new puzzle uses the word list that ships with the program.
    grid.FillBaseList = "Default";
    grid.GridFont = QFont(QStringLiteral("Arial"), 12);
    grid.ClueFont = QFont(QStringLiteral("Arial"), 10);
    // The clue lists' headings and direction letters, and what a later part
    // of a linked clue reads ("See 12 Across"); without them Clue
    // properties refuses OK and the lists go unheaded.
    grid.AcrossHeading = "Across";
    grid.DownHeading = "Down";
    grid.AcrossLetter = 'A';
    grid.DownLetter = 'D';
    grid.LinkedClueText = "See";

    QByteArray bytes;
    TStreamWriter out(bytes);
    WritePuzzleHeader(out);
    grid.WriteToStream(out, TPuzzleFileContext());

    try {
        QDir().mkpath(QFileInfo(args[0]).absolutePath());
        writeFileInPlace(args[0], bytes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
