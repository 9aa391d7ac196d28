#include "generatorfixture.h"
#include "letterloom/core/crossword.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/matchquiz.h"
#include "letterloom/core/sheets.h"
#include "letterloom/core/wordsearch.h"
#include "sheetfixture.h"
#include "testutil.h"

#include <QMap>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>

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
        CrosswordGenerator crossword;
        WordSearchGenerator wordSearch;
        SheetRequest request;
        request.type = type;
        request.key = key;
        request.title = QStringLiteral("Fort");
        switch (type) {
        case PuzzleType::Crossword:
            crossword.CreateCrossword(f.list, f.run);
            request.picture
                = crosswordImage(f.list.PuzzleArray, crossword.Extent, key, PuzzleOptions(), 100);
            break;
        case PuzzleType::WordSearch:
            wordSearch.CreateWordSearch(f.list, f.run);
            break;
        case PuzzleType::Match:
            SetUpMatch(f.list, f.run);
            break;
        case PuzzleType::Quiz:
            SetUpQuiz(f.list, f.run);
            break;
        case PuzzleType::List:
            break;
        }
        RefreshPuzzle(doc, request, f.list, f.random);
        const QString path = home.file(QStringLiteral("sheet.pdf"));
        {
            QPdfWriter writer(path);
            setUpDevice(writer, doc.page());
            printPages(writer, doc, 1, doc.pageCount(), 1);
        }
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
        {
            QPdfWriter writer(path);
            setUpDevice(writer, doc.page());
            printPages(writer, doc, 1, doc.pageCount(), 1);
        }
        EXPECT_EQ(pdfPageCount(path), 1);

        // Each letter is a word of its own: count them line by line.
        const QString boxes
            = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), { "-bbox", path, "-" }));
        QMap<int, int> lettersAt; // by the top of the line, in hundredths of a point
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([A-Z])</word>"));
        for (auto it = word.globalMatch(boxes); it.hasNext();)
            ++lettersAt[qRound(it.next().captured(1).toDouble() * 100)];
        ASSERT_EQ(lettersAt.size(), N);
        for (const int count : lettersAt)
            EXPECT_EQ(count, N);
    }
}
