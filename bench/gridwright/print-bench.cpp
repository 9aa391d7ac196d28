// Prints a puzzle file into a PDF file without any window, the way File >
// Print with "Print to file" does, and says how long it took:
//   print-bench PUZZLE.GW4 --out FILE.pdf [--parts LIST] [--copies N]
//               [--header TEXT] [--each-page] [--separate] [--centred]
//               [--no-scale] [--paper A4|Letter] [--text-window CHARS]
//               [--clue-width PERCENT]
// LIST is a comma-separated choice of puzzle, codegrid, solution, numbered,
// codesol, clues, answers and fillin (default: puzzle,clues). The header is
// the main page header, with its header codes. A text longer than CHARS
// is laid out CHARS at a time (default: by its measure). PERCENT is the
// clue column's share of the width with answers (default 50). Prints one line
// "pages=P copies=C seconds=T", so other tools can check the file.

#include "benchpuzzle.h"

#include "gridwright/output/pdftarget.h"
#include "gridwright/output/printout.h"
#include "gridwright/output/richlayout.h"
#include "platform/error.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

#include <chrono>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: print-bench PUZZLE.GW4 --out FILE.pdf [--parts LIST] [--copies N]\n"
                 "       [--header TEXT] [--each-page] [--separate] [--centred] [--no-scale]\n"
                 "       [--paper A4|Letter] [--text-window CHARS] [--clue-width PERCENT]\n"
                 "LIST: puzzle,codegrid,solution,numbered,codesol,clues,answers,fillin\n");
    return 2;
}

class BenchHost : public TPrintHost
{
public:
    explicit BenchHost(bool scale) : m_scale(scale) { }
    bool AskScaleGrid() override { return m_scale; }

private:
    bool m_scale;
};

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString puzzle, out, header;
    QString parts = QStringLiteral("puzzle,clues");
    QString paper = QStringLiteral("A4");
    TPrintOptions options;
    options.Headers = false;
    bool scale = true;
    int clueWidth = 50;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (a == "--parts" && i + 1 < args.size())
            parts = args[++i];
        else if (a == "--copies" && i + 1 < args.size())
            options.CopyNum = std::max(args[++i].toInt(), 1);
        else if (a == "--header" && i + 1 < args.size())
            header = args[++i];
        else if (a == "--paper" && i + 1 < args.size())
            paper = args[++i];
        else if (a == "--text-window" && i + 1 < args.size())
            SetTextWindowLength(args[++i].toInt());
        else if (a == "--clue-width" && i + 1 < args.size())
            clueWidth = args[++i].toInt();
        else if (a == "--each-page")
            options.EachPage = true;
        else if (a == "--separate")
            options.SeparatePages = true;
        else if (a == "--centred")
            options.Centred = true;
        else if (a == "--no-scale")
            scale = false;
        else if (!a.startsWith("--") && puzzle.isEmpty())
            puzzle = a;
        else
            return usage();
    }
    if (puzzle.isEmpty() || out.isEmpty() || (paper != "A4" && paper != "Letter") || clueWidth < 1
        || clueWidth > 100)
        return usage();
    options.Puzzle = options.Clues = false;
    for (const QString &part : parts.split(',', Qt::SkipEmptyParts)) {
        if (part == "puzzle")
            options.Puzzle = true;
        else if (part == "codegrid")
            options.CodeGrid = true;
        else if (part == "solution")
            options.Solution = true;
        else if (part == "numbered")
            options.Solution = options.NumSol = true;
        else if (part == "codesol")
            options.CodeSol = true;
        else if (part == "clues")
            options.Clues = true;
        else if (part == "answers")
            options.Clues = options.WithAnswers = true;
        else if (part == "fillin")
            options.FillIn = true;
        else
            return usage();
    }

    QString error;
    std::unique_ptr<TGrid> grid = readBenchPuzzle(puzzle, error);
    if (!grid) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(puzzle), qPrintable(error));
        return 1;
    }
    TPrintSettings settings;
    settings.DocumentName = QFileInfo(puzzle).fileName();
    settings.ClueWidth = clueWidth;
    if (!header.isEmpty()) {
        options.Headers = true;
        settings.Headers.Main = header.toUtf8();
    }
    const QPageLayout layout(QPageSize(paper == "A4" ? QPageSize::A4 : QPageSize::Letter),
                             QPageLayout::Portrait, QMarginsF());
    try {
        BenchHost host(scale);
        TPdfPrintTarget target(out, layout);
        TPrintout printout(target, host, options, settings);
        const auto start = std::chrono::steady_clock::now();
        printout.Execute(*grid);
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("pages=%d copies=%d seconds=%.6f\n", target.PageNumber(), options.CopyNum,
                    seconds);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
