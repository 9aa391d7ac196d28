// Makes one Letterloom sheet from a .DAT word list without any window:
// generates the puzzle, lays out the sheet and prints it into a PDF file,
// and prints how long each step took.
//
//   sheet-bench --list WORDS.DAT --type crossword|wordsearch|matching|quiz|vocabulary
//               [--key] [--seed S] [--size N] [--words K] [--title T] --out FILE.pdf
//
// --key prints the answer key instead of the puzzle. S seeds the word draws
// and the word search's filler letters (1 by default), so runs can be
// repeated. N is the grid size (25 for a crossword, 15 for a word search),
// K the most words (all by default). The sheets print in the fonts of
// Letterloom's settings file, as the preview does.

#include "benchrun.h"
#include "letterloom/core/crossword.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/matchquiz.h"
#include "letterloom/core/sheets.h"
#include "letterloom/core/wordsearch.h"
#include "platform/checkedsavefile.h"
#include "platform/error.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

namespace {

// The crossword picture's resolution, as the program prints it.
constexpr int PictureDotsPerInch = 300;

const QList<std::pair<QString, PuzzleType>> Types = {
    { QStringLiteral("crossword"), PuzzleType::Crossword },
    { QStringLiteral("wordsearch"), PuzzleType::WordSearch },
    { QStringLiteral("matching"), PuzzleType::Match },
    { QStringLiteral("quiz"), PuzzleType::Quiz },
    { QStringLiteral("vocabulary"), PuzzleType::List },
};

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a window system; none is shown, so none need be running.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchRun bench;
    bench.program = "sheet-bench";
    bench.extraOptions = {
        { QStringLiteral("type"),
          QStringLiteral("crossword, wordsearch, matching, quiz or vocabulary."),
          QStringLiteral("type") },
        { QStringLiteral("key"), QStringLiteral("Print the answer key.") },
        { QStringLiteral("title"), QStringLiteral("The title at the top of each page."),
          QStringLiteral("text") },
        { QStringLiteral("out"), QStringLiteral("The PDF file to write."), QStringLiteral("file") },
    };
    if (const int failed = bench.parse(app, QStringLiteral("Makes and prints one sheet."), 25,
                                       QStringLiteral("Seed of the random numbers (default 1).")))
        return failed;

    const QString typeName = bench.parser.value(QStringLiteral("type"));
    const auto type = std::find_if(Types.begin(), Types.end(),
                                   [&](const auto &t) { return t.first == typeName; });
    if (type == Types.end())
        return bench.fail(QStringLiteral("--type must be one of crossword, wordsearch, matching, "
                                         "quiz, vocabulary"));
    const QString out = bench.parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        return bench.fail(QStringLiteral("--out is required"));
    if (type->second == PuzzleType::WordSearch && !bench.parser.isSet(QStringLiteral("size")))
        bench.size = 15;

    auto crossword = std::make_shared<CrosswordGenerator>();
    GeneratorSpec spec; // the vocabulary list is printed as it stands
    spec.minimumWords = 0;
    switch (type->second) {
    case PuzzleType::Crossword:
        spec = crosswordSpec(crossword);
        break;
    case PuzzleType::WordSearch:
        spec = wordSearchSpec(std::make_shared<WordSearchGenerator>());
        break;
    case PuzzleType::Match:
        spec = matchSpec();
        break;
    case PuzzleType::Quiz:
        spec = quizSpec();
        break;
    case PuzzleType::List:
        break;
    }
    if (const int failed = bench.ready(spec))
        return failed;
    Letterloom1 &list = bench.list;

    QElapsedTimer timer;
    timer.start();
    list.ClearWordFlags();
    if (spec.work)
        spec.work(list, bench.run);
    const double generated = timer.nsecsElapsed() / 1e9;

    timer.restart();
    SheetRequest request;
    request.type = type->second;
    request.key = bench.parser.isSet(QStringLiteral("key"));
    request.title = bench.parser.value(QStringLiteral("title"));
    request.fonts = GetDefaultFonts();
    if (request.type == PuzzleType::Crossword) {
        request.picture = crosswordImage(list.PuzzleArray, crossword->Extent, request.key,
                                         PuzzleOptions(), PictureDotsPerInch);
        request.pictureBoxes = crosswordBoxes(list.PuzzleArray, crossword->Extent);
    }
    PageComposer doc;
    RefreshPuzzle(doc, request, list, *bench.random);
    const double composed = timer.nsecsElapsed() / 1e9;

    timer.restart();
    platform::CheckedSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        return bench.fail(QStringLiteral("%1 cannot be written: %2").arg(out, file.errorString()));
    try {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Letterloom sheet-bench"));
        setUpDevice(writer, doc.page());
        printPages(writer, doc, 1, doc.pageCount(), 1);
    } catch (const platform::Error &error) {
        return bench.fail(error.message());
    }
    if (!file.commit())
        return bench.fail(QStringLiteral("%1 cannot be written: %2").arg(out, file.errorString()));
    const double printed = timer.nsecsElapsed() / 1e9;

    std::printf("type=%s key=%d words=%d pages=%d generate=%.6f compose=%.6f print=%.6f\n",
                qPrintable(type->first), int(request.key),
                request.type == PuzzleType::List ? list.WordList.count() : list.PuzzleWordCount,
                doc.pageCount(), generated, composed, printed);
    return 0;
}
