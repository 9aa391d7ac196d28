#include "composedsheet.h"
#include "sheetfixture.h"
#include "testutil.h"

#include <QMap>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Words in capitals and definitions in small letters, so a capital word in
// the printed text is an answer.
const QStringList Words = { "CASTLE", "STONE", "TOWER",  "MOAT",   "KEEP",   "GATE",
                            "WALL",   "ARROW", "KNIGHT", "BANNER", "SHIELD", "LANCE" };

// The words a sheet put on paper, as pdftotext reads them back.
QSet<QString> answersIn(const QString &text)
{
    QSet<QString> found;
    const QRegularExpression word(QStringLiteral("\\b[A-Z]{3,}\\b"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (Words.contains(w))
            found.insert(w);
    }
    return found;
}

void printToPdf(const PageComposer &doc, const QString &path)
{
    QPdfWriter writer(path);
    setUpDevice(writer, doc.page());
    printPages(writer, doc, 1, doc.pageCount(), 1);
}

// Generates a sheet of the type on a fixed seed, prints it into a PDF file
// with the installed fonts and reads the file back.
struct PrintedSheet
{
    GeneratorFixture f { Words, 12, 8, true, 4 };
    PageComposer doc;
    int pdfPages = -1;
    QString text;

    PrintedSheet(PuzzleType type, bool key, const TempHome &home)
    {
        for (int k = 0; k < Words.size(); ++k)
            f.list.Definitions[k]
                = QStringLiteral("item %1 is a %2 of the fort").arg(k).arg(Words[k].toLower());
        SheetRequest request;
        request.type = type;
        request.key = key;
        request.title = QStringLiteral("Fort");
        composeSheet(doc, f, request);
        const QString path = home.file(QStringLiteral("sheet.pdf"));
        printToPdf(doc, path);
        pdfPages = pdfPageCount(path);
        text = pdfText(path);
    }

    // The words the generator put into the puzzle.
    QSet<QString> chosen() const
    {
        QSet<QString> words;
        if (!f.list.PuzzleArray.isEmpty()) {
            for (int k = 0; k < Words.size(); ++k)
                if (f.list.WordPlaced[k])
                    words.insert(Words[k]);
        } else {
            for (int k = 0; k < f.list.PuzzleWordCount; ++k)
                words.insert(Words[f.list.DefinitionOrder[k]]);
        }
        return words;
    }
};

// The grid letters (and the key's "_") that pdftotext finds on a page (from
// 1) of a PDF file, each a word of its own.
struct GridLetters
{
    QMap<int, int> byLine; // counts by the top of the line, in hundredths of a point
    double lowest = 0; // the bottom of the lowest, in points
};

GridLetters gridLetters(const QString &path, int page)
{
    const QString number = QString::number(page);
    const QString boxes = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), { "-f", number, "-l", number, "-bbox", path, "-" }));
    GridLetters letters;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" yMax=\"([^\"]*)\">[A-Z_]</word>"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++letters.byLine[qRound(m.captured(1).toDouble() * 100)];
        letters.lowest = std::max(letters.lowest, m.captured(2).toDouble());
    }
    return letters;
}

} // namespace

TEST(SheetPdfTest, EachSheetPrintsItsWordsAndNoAnswerTheKeyAloneShows)
{
    const struct
    {
        PuzzleType type;
        bool key;
        bool showsAnswers; // the chosen words stand on the sheet
        bool showsBlanked; // each chosen word's definition, blanked
    } cases[] = {
        { PuzzleType::Crossword, false, false, true },
        { PuzzleType::Crossword, true, false, false }, // the answers are in the picture
        { PuzzleType::WordSearch, false, true, false },
        { PuzzleType::WordSearch, true, false, false },
        { PuzzleType::Match, false, true, true },
        { PuzzleType::Match, true, true, true },
        { PuzzleType::Quiz, false, false, true },
        { PuzzleType::Quiz, true, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << (c.key ? " key" : " puzzle"));
        TempHome home;
        PrintedSheet sheet(c.type, c.key, home);
        const QSet<QString> chosen = sheet.chosen();
        ASSERT_GE(chosen.size(), 3);
        EXPECT_EQ(sheet.pdfPages, sheet.doc.pageCount());
        EXPECT_TRUE(sheet.text.contains(QStringLiteral("Fort")));
        EXPECT_EQ(answersIn(sheet.text), c.showsAnswers ? chosen : QSet<QString>());
        for (int k = 0; k < Words.size(); ++k) {
            if (!chosen.contains(Words[k]))
                continue;
            const QString blanked = QStringLiteral("item %1 is a %2 of the fort")
                                        .arg(k)
                                        .arg(QString(Words[k].size(), QLatin1Char('_')));
            EXPECT_EQ(sheet.text.contains(blanked), c.showsBlanked) << blanked.toStdString();
            EXPECT_FALSE(sheet.text.contains(Words[k].toLower())) << Words[k].toStdString();
        }
    }
}

TEST(SheetPdfTest, TheVocabularyListPrintsEveryWordAndDefinition)
{
    TempHome home;
    PrintedSheet sheet(PuzzleType::List, false, home);
    EXPECT_EQ(sheet.pdfPages, 1);
    EXPECT_EQ(answersIn(sheet.text).size(), Words.size());
    for (int k = 0; k < Words.size(); ++k)
        EXPECT_TRUE(sheet.text.contains(
            QStringLiteral("item %1 is a %2 of the fort").arg(k).arg(Words[k].toLower())));
}

TEST(SheetPdfTest, EveryWordSearchRowPrintsWholeOnOneLine)
{
    // With the installed fonts the default Courier New 16 holds about 24
    // letters to a line; wider grids print in smaller letters.
    for (const int N : { 15, 25, 127 }) {
        SCOPED_TRACE(N);
        Letterloom1 list;
        fillGeneratorList(list, { "CASTLE", "STONE", "TOWER", "MOAT" });
        list.PuzzleArray = QList<QList<PuzzleCell>>(N + 1, QList<PuzzleCell>(N + 1));
        SheetRequest request;
        request.type = PuzzleType::WordSearch;
        SeededRandom random(1);
        PageComposer doc;
        RefreshPuzzle(doc, request, list, random);
        TempHome home;
        const QString path = home.file(QStringLiteral("search.pdf"));
        printToPdf(doc, path);
        EXPECT_EQ(pdfPageCount(path), 1);

        const GridLetters letters = gridLetters(path, 1);
        ASSERT_EQ(letters.byLine.size(), N);
        for (const int count : letters.byLine)
            EXPECT_EQ(count, N);
    }
}

// Printed on landscape paper with the installed fonts: a grid of one row
// more than the page holds in the sheet's font, as that font measures,
// still prints whole on the first page above the bottom margin, on the
// puzzle and on the key.
TEST(SheetPdfTest, ALandscapeWordSearchGridPrintsWholeOnItsFirstPage)
{
    const struct
    {
        int width;
        int height;
        int size;
    } cases[] = { { 16838, 11906, 16 }, { 15840, 12240, 26 } };
    for (const auto &c : cases) {
        SheetRequest request;
        request.type = PuzzleType::WordSearch;
        request.fonts.WSFont.size = c.size;
        const double line
            = std::lround(FontMeasure().lineHeight(fixedPitchWhenMissing(request.fonts.WSFont)));
        // Below the empty line that opens the sheet.
        const int N = int((c.height - 2 * TwipsPerInch - line) / line) + 1;
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.size << " points, N=" << N);
        Letterloom1 list;
        fillGeneratorList(list, { "CASTLE", "STONE", "TOWER", "MOAT" });
        list.PuzzleArray = QList<QList<PuzzleCell>>(N + 1, QList<PuzzleCell>(N + 1));
        list.WordPlaced[0] = -1;
        for (const bool key : { false, true }) {
            SCOPED_TRACE(key ? "key" : "puzzle");
            request.key = key;
            PageGeometry page;
            page.width = c.width;
            page.height = c.height;
            PageComposer doc(nullptr, page);
            SeededRandom random(1);
            RefreshPuzzle(doc, request, list, random);
            TempHome home;
            const QString path = home.file(QStringLiteral("search.pdf"));
            printToPdf(doc, path);
            const GridLetters letters = gridLetters(path, 1);
            EXPECT_EQ(letters.byLine.size(), N);
            for (const int count : letters.byLine)
                EXPECT_EQ(count, N);
            // Half a point for the rounding of the font's measures.
            EXPECT_LE(letters.lowest, (c.height - TwipsPerInch) / double(TwipsPerPoint) + 0.5);
            for (int p = 2; p <= pdfPageCount(path); ++p)
                EXPECT_TRUE(gridLetters(path, p).byLine.isEmpty()) << "page " << p;
        }
    }
}

namespace {

struct PrintedWord
{
    QString text;
    QRectF box; // in points
};

// The words pdftotext finds on a page (from 1) of a PDF file.
QList<PrintedWord> printedWords(const QString &path, int page)
{
    const QString number = QString::number(page);
    const QString boxes = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), { "-f", number, "-l", number, "-bbox", path, "-" }));
    QList<PrintedWord> words;
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" "
                       "xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({ m.captured(5),
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())) });
    }
    return words;
}

} // namespace

// The title, printed with the installed fonts, stays between the side
// margins, broken into lines or in smaller letters where a word alone is
// too wide, and starts below the paper's top edge: in the top margin where
// it fits there, else below it, with the sheet's text below the title.
TEST(SheetPdfTest, TheTitleStaysBetweenTheMarginsAndAboveTheSheet)
{
    const PageGeometry a5 { 8391, 11906 };
    const PageGeometry letter;
    const struct
    {
        const char *what;
        PuzzleType type;
        int wsSize;
        PageGeometry page;
        QString title;
        bool belowTheMargin;
    } cases[] = {
        { "72 points on A5", PuzzleType::WordSearch, 72, a5, QStringLiteral("Space Words"), true },
        { "one long word at 72 points on A5", PuzzleType::WordSearch, 72, a5,
          QStringLiteral("Supercalifragilisticexpialidocious"), false },
        { "60 characters on Letter", PuzzleType::List, 16, letter,
          QStringLiteral("Vocabulary of the Medieval Castle and its Defenders, Week 12"), false },
        { "60 characters in a word search on Letter", PuzzleType::WordSearch, 16, letter,
          QStringLiteral("Vocabulary of the Medieval Castle and its Defenders, Week 12"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Letterloom1 list;
        fillGeneratorList(list, { "CASTLE", "STONE", "TOWER", "MOAT" });
        list.PuzzleArray = QList<QList<PuzzleCell>>(4, QList<PuzzleCell>(4));
        SheetRequest request;
        request.type = c.type;
        request.key = true;
        request.title = c.title;
        request.fonts.WSFont.size = c.wsSize;
        PageComposer doc(nullptr, c.page);
        SeededRandom random(1);
        RefreshPuzzle(doc, request, list, random);
        TempHome home;
        const QString path = home.file(QStringLiteral("title.pdf"));
        printToPdf(doc, path);

        const QStringList titleWords = c.title.split(QLatin1Char(' '));
        QStringList found;
        double titleBottom = 0;
        double sheetTop = 1e9;
        // Half a point for the rounding of the font's measures.
        const double left = c.page.marginLeft / 20.0 - 0.5;
        const double right = (c.page.width - c.page.marginRight) / 20.0 + 0.5;
        for (const PrintedWord &word : printedWords(path, 1)) {
            if (!titleWords.contains(word.text)) {
                sheetTop = std::min(sheetTop, word.box.top());
                continue;
            }
            SCOPED_TRACE(word.text.toStdString());
            found << word.text;
            EXPECT_GE(word.box.left(), left);
            EXPECT_LE(word.box.right(), right);
            EXPECT_GT(word.box.top(), 0);
            if (c.belowTheMargin) {
                EXPECT_GE(word.box.top(), c.page.marginTop / 20.0 - 0.5);
            }
            titleBottom = std::max(titleBottom, word.box.bottom());
        }
        EXPECT_EQ(found, titleWords);
        EXPECT_LE(titleBottom, sheetTop);
    }
}
