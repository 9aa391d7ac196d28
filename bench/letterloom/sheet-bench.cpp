// Makes one Letterloom sheet from a .DAT word list without any window:
// generates the puzzle, lays out the sheet and prints it into a PDF file,
// and prints how long each step took.
//
//   sheet-bench --list WORDS.DAT --type crossword|wordsearch|matching|quiz|vocabulary
//               [--key] [--seed S] [--size N] [--words K] [--title T | --title-length C]
//               [--paper letter|a4|a5] [--landscape] [--margins L,R,T,B] [--layout]
//               --out FILE.pdf
//
// --key prints the answer key instead of the puzzle. S seeds the word draws
// and the word search's filler letters (1 by default), so runs can be
// repeated. N is the grid size (25 for a crossword, 15 for a word search),
// K the most words (all by default). The sheets print in the fonts of
// Letterloom's settings file, as the preview does. --title-length gives a
// title of C characters, words of the sample list's kind, as a user might
// paste. The paper is US Letter with one-inch margins unless --paper,
// --landscape and --margins (inches) say otherwise. --layout prints a line
// for each page: the top of its first printed line and its first and last
// lines, and how far its ink reaches, as drawn at 288 dots per inch, past
// the side margins; then the pages whose ink reaches past them.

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
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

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

struct Paper
{
    QString name;
    int width;
    int height;
};

const QList<Paper> Papers = {
    { QStringLiteral("letter"), 12240, 15840 },
    { QStringLiteral("a4"), 11906, 16838 },
    { QStringLiteral("a5"), 8391, 11906 },
};

// A title of length characters: words as a list's title has them, over and
// over.
QString titleOfLength(int length)
{
    const QString words = QStringLiteral("Vocabulary of the Medieval Castle and its Defenders, "
                                         "with the jousting knights' equipment, Week 12. ");
    QString title;
    while (title.size() < length)
        title += words;
    return title.left(length).trimmed();
}

// How far, in points, the ink of a page reaches left of its left margin and
// right of its right margin (negative: it stays inside), as drawn at 288
// dots per inch. A page with no ink gives nothing.
std::optional<std::pair<double, double>> inkPastMargins(const PageComposer &doc, int index)
{
    constexpr double DotsPerInch = 288;
    const PageGeometry &page = doc.page();
    const double scale = DotsPerInch / TwipsPerInch;
    QImage image(int(std::ceil(page.width * scale)), int(std::ceil(page.height * scale)),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        doc.paintPage(painter, index);
    }
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] < 255) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    const double pointsPerDot = 72.0 / DotsPerInch;
    return std::pair { page.marginLeft / 20.0 - left * pointsPerDot,
                       right * pointsPerDot - (page.width - page.marginRight) / 20.0 };
}

// For each page: the top of its first printed line in points, its first and
// last lines, and how far its ink reaches past the side margins.
void printLayout(const PageComposer &doc)
{
    int past = 0;
    double furthest = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        double top = -1;
        QString first;
        QString last;
        for (const PageItem &item : doc.pages().at(p).items) {
            if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            if (first.isEmpty()) {
                first = item.text;
                top = item.rect.top() / TwipsPerPoint;
            }
            last = item.text;
        }
        const auto ink = inkPastMargins(doc, p);
        const double reach = ink ? std::max(ink->first, ink->second) : 0;
        // Less than a dot is the edge of a letter that meets the margin.
        if (reach >= 0.25) {
            ++past;
            furthest = std::max(furthest, reach);
        }
        std::printf("page=%d top=%.2f left=%.2f right=%.2f first=\"%s\" last=\"%s\"\n", p + 1, top,
                    ink ? ink->first : 0.0, ink ? ink->second : 0.0, qPrintable(first.left(40)),
                    qPrintable(last.left(40)));
    }
    std::printf("ink-past-margins=%d of=%d furthest=%.2f\n", past, doc.pageCount(), furthest);
}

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
        { QStringLiteral("title-length"),
          QStringLiteral("A title of so many characters, made of words."),
          QStringLiteral("characters") },
        { QStringLiteral("paper"), QStringLiteral("letter (the default), a4 or a5."),
          QStringLiteral("paper"), QStringLiteral("letter") },
        { QStringLiteral("landscape"), QStringLiteral("The paper on its side.") },
        { QStringLiteral("margins"),
          QStringLiteral("Left, right, top and bottom margins in inches (default 1,1,1,1)."),
          QStringLiteral("l,r,t,b"), QStringLiteral("1,1,1,1") },
        { QStringLiteral("layout"),
          QStringLiteral("Print each page's first and last lines and how far its ink reaches "
                         "past the margins.") },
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
    const QString paperName = bench.parser.value(QStringLiteral("paper")).toLower();
    const auto paper = std::find_if(Papers.begin(), Papers.end(),
                                    [&](const Paper &p) { return p.name == paperName; });
    if (paper == Papers.end())
        return bench.fail(QStringLiteral("--paper must be one of letter, a4, a5"));
    PageGeometry page;
    page.width = paper->width;
    page.height = paper->height;
    if (bench.parser.isSet(QStringLiteral("landscape")))
        std::swap(page.width, page.height);
    const QStringList margins
        = bench.parser.value(QStringLiteral("margins")).split(QLatin1Char(','));
    QList<int> marginTwips;
    for (const QString &margin : margins) {
        bool ok = false;
        const double inches = margin.toDouble(&ok);
        if (!ok || !(inches >= 0 && inches < 100))
            break;
        marginTwips << int(std::lround(inches * TwipsPerInch));
    }
    if (marginTwips.size() != 4 || margins.size() != 4)
        return bench.fail(QStringLiteral("--margins must be four numbers of inches: l,r,t,b"));
    page.marginLeft = marginTwips[0];
    page.marginRight = marginTwips[1];
    page.marginTop = marginTwips[2];
    page.marginBottom = marginTwips[3];
    if (const QString problem = marginsProblem(page); !problem.isEmpty())
        return bench.fail(problem);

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
    if (bench.parser.isSet(QStringLiteral("title-length")))
        request.title = titleOfLength(
            std::max(0, bench.parser.value(QStringLiteral("title-length")).toInt()));
    request.fonts = GetDefaultFonts();
    if (request.type == PuzzleType::Crossword) {
        request.picture = crosswordImage(list.PuzzleArray, crossword->Extent, request.key,
                                         PuzzleOptions(), PictureDotsPerInch);
        request.pictureBoxes = crosswordBoxes(list.PuzzleArray, crossword->Extent);
    }
    PageComposer doc(nullptr, page);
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
    if (bench.parser.isSet(QStringLiteral("layout")))
        printLayout(doc);
    return 0;
}
