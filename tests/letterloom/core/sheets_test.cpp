#include "generatorfixture.h"
#include "letterloom/core/crossword.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/matchquiz.h"
#include "letterloom/core/sheets.h"
#include "letterloom/core/wordsearch.h"
#include "sheetfixture.h"
#include "testutil.h"

#include "platform/fontpitch.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Fills list with words whose definitions are "about WORD, the WORD" (so
// every definition holds its answer twice), in this record order.
void fillList(Letterloom1 &list, const QStringList &words)
{
    fillGeneratorList(list, words);
    for (int k = 0; k < words.size(); ++k)
        list.Definitions[k] = QStringLiteral("about %1, the %2").arg(words[k], words[k].toLower());
}

PageComposer sheetDoc()
{
    PageComposer doc(gridMeasure());
    doc.setFont({ QStringLiteral("Arial"), 12 });
    return doc;
}

SheetRequest request(PuzzleType type, bool key)
{
    SheetRequest r;
    r.type = type;
    r.key = key;
    r.title = QStringLiteral("My Title");
    return r;
}

// An empty grid of the size a generator allocates for N (0..N both ways).
QList<QList<PuzzleCell>> emptyGrid(int N)
{
    return QList<QList<PuzzleCell>>(N + 1, QList<PuzzleCell>(N + 1));
}

// Cell (x, y) of the grid starts across word W with the clue number.
void startAcross(Letterloom1 &list, int x, int y, int W, const QString &number)
{
    list.PuzzleArray[x][y].AcrossWord = std::int16_t(W);
    list.PuzzleArray[x][y].ClueNumber = number;
}

// Fills list with the words W0, W1, ... each with the clue "a clue".
void fillNumberedWords(Letterloom1 &list, int count)
{
    QStringList words;
    for (int k = 0; k < count; ++k)
        words << QStringLiteral("W%1").arg(k);
    fillGeneratorList(list, words);
}

// A white crossword picture of 300 dots to the inch: 6 inches square.
QImage sixInchPicture()
{
    QImage picture(1800, 1800, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(11811);
    return picture;
}

const QStringList Words = { "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL", "ARROW" };

// The papers a printer offers, in either orientation.
PageGeometry paper(int width, int height)
{
    PageGeometry page;
    page.width = width;
    page.height = height;
    return page;
}

// Fills list with 24 words and a grid whose first column starts an across
// and a down word in each of its 12 cells, numbered 1 to 12.
void fillTwelveClues(Letterloom1 &list)
{
    fillNumberedWords(list, 24);
    list.PuzzleArray = emptyGrid(12);
    for (int k = 0; k < 12; ++k) {
        list.PuzzleArray[0][k].AcrossWord = std::int16_t(k);
        list.PuzzleArray[0][k].DownWord = std::int16_t(12 + k);
        list.PuzzleArray[0][k].ClueNumber = QString::number(k + 1);
    }
}

const PageGeometry LetterPortrait = paper(12240, 15840);
const PageGeometry LetterLandscape = paper(15840, 12240);
const PageGeometry A4Portrait = paper(11906, 16838);
const PageGeometry A4Landscape = paper(16838, 11906);

// The reference device of sheetfixture.h with lines of a font that leaves
// more room between them: lineTwips twips a point where it has 20.
class LeadedMeasure : public GridMeasure
{
public:
    explicit LeadedMeasure(double lineTwips) : m_lineTwips(lineTwips) { }
    double lineHeight(const SheetFont &font) const override { return font.size * m_lineTwips; }

private:
    double m_lineTwips;
};

} // namespace

TEST(SheetsTest, BlankWordHidesEveryOccurrence)
{
    const struct
    {
        QString word;
        QString definition;
        QString expected;
    } cases[] = {
        { "CAT", "A cat is a small cat.", "A ___ is a small ___." },
        { "cat", "CATCAT", "______" },
        { "aa", "aaa", "__a" },
        { "dog", "no match here", "no match here" },
        { "", "an empty word changes nothing", "an empty word changes nothing" },
        { "   ", "blanks only", "blanks only" },
        { " ox ", "an ox", "an __" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.definition.toStdString());
        EXPECT_EQ(blankWord(c.word, c.definition), c.expected);
    }
}

TEST(SheetsTest, FontsComeFromTheSettingsAndBadValuesKeepTheirDefaults)
{
    const struct
    {
        QMap<QString, QString> values; // "Section/Key" -> text
        SheetFont normal;
        SheetFont ws;
    } cases[] = {
        { {}, { "Arial", 12 }, { "Courier New", 16 } },
        { { { "Normal Font/Name", "Times" },
            { "Normal Font/Size", "14" },
            { "Normal Font/Bold", "True" },
            { "Normal Font/Italic", "true" },
            { "Normal Font/Underline", "-1" },
            { "WS Font/Size", "20.5" } },
          { "Times", 14, true, true, true },
          { "Courier New", 20 } },
        { { { "Normal Font/Name", "" },
            { "Normal Font/Size", "big" },
            { "Normal Font/Bold", "yes" },
            { "WS Font/Size", "0" },
            { "WS Font/Italic", "0" } },
          { "Arial", 12 },
          { "Courier New", 16 } },
        { { { "Normal Font/Size", "100000" }, { "WS Font/Size", "-3" } },
          { "Arial", 12 },
          { "Courier New", 16 } },
    };
    for (const auto &c : cases) {
        TempHome home;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                               QStringLiteral("Letterloom"));
            for (auto it = c.values.begin(); it != c.values.end(); ++it)
                settings.setValue(it.key(), it.value());
        }
        const SheetFonts fonts = GetDefaultFonts();
        EXPECT_EQ(fonts.NormalFont, c.normal) << fonts.NormalFont.name.toStdString();
        EXPECT_EQ(fonts.WSFont, c.ws) << fonts.WSFont.size;
    }
}

TEST(SheetsTest, FontsAndHeaderFollowTheSheetType)
{
    SheetFonts fonts;
    fonts.NormalFont = { "Arial", 12, false, true, false };
    fonts.WSFont = { "Courier New", 16, false, false, true };
    const struct
    {
        PuzzleType type;
        SheetFont font;
        int spacing;
        QString header;
    } cases[] = {
        { PuzzleType::WordSearch, fonts.WSFont, 0, "|My Title" },
        { PuzzleType::Crossword, fonts.NormalFont, 50, "My Title" },
        { PuzzleType::Match, fonts.NormalFont, 50, "My Title" },
        { PuzzleType::Quiz, fonts.NormalFont, 50, "My Title" },
        { PuzzleType::List, fonts.NormalFont, 50, "My Title" },
    };
    for (const auto &c : cases) {
        Letterloom1 list;
        SeededRandom random(1);
        PageComposer doc = sheetDoc();
        SheetRequest r = request(c.type, false);
        r.fonts = fonts;
        SetFonts(doc, c.type, fonts);
        EXPECT_EQ(doc.font(), c.font);
        EXPECT_EQ(doc.spaceBefore(), c.spacing);
        EXPECT_EQ(doc.spaceAfter(), c.spacing);
        SheetFont header = c.font;
        header.size += 4;
        header.bold = true;
        EXPECT_EQ(doc.headerFont(), header);
        RefreshPuzzle(doc, r, list, random);
        EXPECT_EQ(doc.header(), c.header);
    }
}

TEST(SheetsTest, WordSearchPrintsTheGridAndListsFivePlacedWordsAsFourAndOne)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(3);
    list.PuzzleArray[0][0].Letter = QLatin1Char('k');
    list.PuzzleArray[1][2].Letter = QLatin1Char('E');
    // Placed: CASTLE 0, STONE 1, MOAT 3, GATE 5, ARROW 7.
    for (int k : { 0, 1, 3, 5, 7 })
        list.WordPlaced[k] = -1;

    SeededRandom random(7);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::WordSearch, false), list, random);
    const QStringList lines = doc.pageLines(0);
    ASSERT_EQ(lines.size(), 1 + 3 + 1 + 5);
    EXPECT_EQ(lines.at(0), QStringLiteral("My Title"));
    const QRegularExpression row(QStringLiteral("^( [A-Z]){3}$"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(row.match(lines.at(i)).hasMatch()) << lines.at(i).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral(" K")));
    EXPECT_EQ(lines.at(2).mid(4, 2), QStringLiteral(" E"));
    // Shortest to longest, as the length-ordering list read backwards.
    EXPECT_EQ(lines.at(4), QStringLiteral("     "));
    EXPECT_EQ(lines.mid(5), (QStringList { "GATE", "MOAT", "ARROW", "STONE", "CASTLE" }));
    // The grid lines are centred; the word list is a table of four columns.
    EXPECT_EQ(doc.pages().at(0).items.at(1).align, Qt::AlignHCenter);
    const int W = 13 * 160; // "W" in Courier New 16 on the reference device
    EXPECT_EQ(doc.pages().at(0).items.at(4).rect.left(), 1440 + 40);
    EXPECT_EQ(doc.pages().at(0).items.at(7).rect.left(), 1440 + 3 * W + 40);
    EXPECT_EQ(doc.pages().at(0).items.at(8).rect.left(), 1440 + 40);

    PageComposer key = sheetDoc();
    RefreshPuzzle(key, request(PuzzleType::WordSearch, true), list, random);
    EXPECT_EQ(key.pageLines(0), (QStringList { "My Title", " K _ _", " _ _ E", " _ _ _" }));
}

TEST(SheetsTest, WordSearchOfAFixedSeedRunShowsItsWordsWhereTheyWerePlaced)
{
    GeneratorFixture f(Words, 10, 100, true, 3);
    WordSearchGenerator gen;
    gen.CreateWordSearch(f.list, f.run);
    ASSERT_GT(f.list.PuzzleWordCount, 3);

    SeededRandom fillers(11);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::WordSearch, false), f.list, fillers);
    PageComposer key = sheetDoc();
    RefreshPuzzle(key, request(PuzzleType::WordSearch, true), f.list, fillers);
    const QStringList lines = doc.pageLines(0);
    const QStringList keyLines = key.pageLines(0);
    ASSERT_EQ(keyLines.size(), 1 + 10);
    // Every hidden letter stands on both sheets in its place.
    for (const WordSearchPlacement &p : gen.placements) {
        QString word = f.list.Words[p.word];
        if (p.reversed)
            std::reverse(word.begin(), word.end());
        for (int k = 0; k < p.length; ++k) {
            const int line = 1 + p.line + k * WordSearchGenerator::lineStep(p.direction);
            const int pos
                = 2 * (p.position + k * WordSearchGenerator::positionStep(p.direction)) + 1;
            EXPECT_EQ(lines.at(line).at(pos), word.at(k));
            EXPECT_EQ(keyLines.at(line).at(pos), word.at(k));
        }
    }
    // The list names each placed word once; the key lists none.
    const QStringList listed = lines.mid(12);
    EXPECT_EQ(listed.size(), f.list.PuzzleWordCount);
    for (const WordSearchPlacement &p : gen.placements)
        EXPECT_EQ(listed.count(f.list.Words[p.word]), 1);
    for (const QString &line : keyLines.mid(1))
        EXPECT_EQ(line.size(), 20);
}

TEST(SheetsTest, WordSearchUsesTheSizeItWasMadeWith)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(2);
    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::WordSearch, true), list, random);
    EXPECT_EQ(doc.pageLines(0), (QStringList { "My Title", " _ _", " _ _" }));
}

TEST(SheetsTest, CrosswordClueListsNumberAndBlankTheDefinitions)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(3);
    auto &a = list.PuzzleArray;
    a[0][0].AcrossWord = 0; // (x 0, y 0)
    a[0][0].DownWord = 2;
    a[0][0].ClueNumber = QStringLiteral("1");
    a[2][0].DownWord = 3; // across -1, down only
    a[2][0].ClueNumber = QStringLiteral("12");
    a[1][1].AcrossWord = 4;
    a[1][1].ClueNumber = QStringLiteral("1234567");
    a[0][2].AcrossWord = 99; // an index outside the list
    a[0][2].ClueNumber = QStringLiteral("3");

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::Crossword, false), list, random);
    EXPECT_EQ(doc.pageLines(0),
              (QStringList {
                  "My Title",
                  "Across Clues:",
                  "     1.     about ______, the ______",
                  "     1234567. about ____, the ____",
                  "     3.     ",
                  "Down Clues:",
                  "     1.     about _____, the _____",
                  "     12.    about ____, the ____",
              }));
}

TEST(SheetsTest, CrosswordPictureStandsCentredAnInchBelowTheMarginAndTheCluesFollow)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(2);
    list.PuzzleArray[0][0].AcrossWord = 1;
    list.PuzzleArray[0][0].ClueNumber = QStringLiteral("1");
    SheetRequest r = request(PuzzleType::Crossword, false);
    r.picture = sixInchPicture();

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, r, list, random);
    const QList<PageItem> &items = doc.pages().at(0).items;
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.at(0).kind, PageItem::Kind::Picture);
    EXPECT_EQ(items.at(0).rect, QRectF(1800, 2880, 8640, 8640));
    EXPECT_EQ(items.at(1).rect.top(), 2880 + 8640 + 1440 + 50);

    // The key is the picture alone.
    r.key = true;
    RefreshPuzzle(doc, r, list, random);
    ASSERT_EQ(doc.pages().at(0).items.size(), 1);
    EXPECT_EQ(doc.pageCount(), 1);
}

TEST(SheetsTest, CrosswordCluesFillEveryPageDownToTheBottomMargin)
{
    // Thirty across clues below the six-inch picture, on Letter and on A4.
    Letterloom1 list;
    fillNumberedWords(list, 30);
    list.PuzzleArray = emptyGrid(30);
    QStringList clues;
    for (int k = 0; k < 30; ++k) {
        const QString number = QString::number(k + 1);
        list.PuzzleArray[0][k].AcrossWord = std::int16_t(k);
        list.PuzzleArray[0][k].ClueNumber = number;
        clues << QStringLiteral("     ") + number + QLatin1Char('.')
                + QString(6 - number.size(), QLatin1Char(' ')) + QStringLiteral("a clue");
    }
    SheetRequest r = request(PuzzleType::Crossword, false);
    r.picture = sixInchPicture();

    for (const int height : { 15840, 16838 }) {
        SCOPED_TRACE(height);
        PageGeometry page;
        page.height = height;
        PageComposer doc = sheetDoc();
        doc.setPage(page);
        SeededRandom random(1);
        RefreshPuzzle(doc, r, list, random);
        QStringList printed;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QList<PageItem> &items = doc.pages().at(p).items;
            for (const PageItem &item : items)
                if (item.kind == PageItem::Kind::Text && item.text.endsWith("a clue"))
                    printed << item.text;
            if (p + 1 == doc.pageCount())
                break;
            // No further line of 240 twips, with 50 after the last and 50
            // before the next, fits above the bottom margin.
            ASSERT_FALSE(items.isEmpty());
            EXPECT_GT(items.last().rect.bottom() + 50 + 50 + 240, height - 1440);
        }
        EXPECT_EQ(printed, clues);
    }
}

// The picture stays whole between the margins, as large as the paper lets
// it be up to its own six inches: smaller on a landscape page, where it
// went past the bottom margin, and on a narrow one. The clues follow an inch
// below it, or on the next page.
TEST(SheetsTest, CrosswordPictureStaysWholeBetweenTheMarginsOnEveryPaper)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(2);
    startAcross(list, 0, 0, 1, QStringLiteral("1"));
    SheetRequest r = request(PuzzleType::Crossword, false);
    r.picture = sixInchPicture();
    // Two cells of 4200 twips, corner to corner.
    r.pictureBoxes = { QRect(0, 0, 4200, 4200), QRect(4200, 4200, 4200, 4200) };

    const struct
    {
        const char *name;
        PageGeometry page;
        QRectF picture;
    } cases[] = {
        { "Letter portrait", LetterPortrait, QRectF(1800, 2880, 8640, 8640) },
        { "A4 portrait", A4Portrait, QRectF(1633, 2880, 8640, 8640) },
        // 12240 - 1440 - 2880 twips from the picture's top to the margin.
        { "Letter landscape", LetterLandscape, QRectF(3960, 2880, 7920, 7920) },
        { "A4 landscape", A4Landscape, QRectF(4626, 2880, 7586, 7586) },
        // The bottom margin where the picture ends, and a twip above it.
        { "portrait, picture to the margin", paper(12240, 12960), QRectF(1800, 2880, 8640, 8640) },
        { "portrait, a twip short", paper(12240, 12959), QRectF(1800, 2880, 8639, 8639) },
        // A5: 8391 - 2 * 1440 twips between the side margins.
        { "A5 portrait", paper(8391, 11906), QRectF(1440, 2880, 5511, 5511) },
    };
    for (const auto &c : cases) {
        for (const bool key : { false, true }) {
            SCOPED_TRACE(testing::Message() << c.name << (key ? " key" : " puzzle"));
            r.key = key;
            PageComposer doc = sheetDoc();
            doc.setPage(c.page);
            SeededRandom random(1);
            RefreshPuzzle(doc, r, list, random);
            const QList<PageItem> &items = doc.pages().at(0).items;
            ASSERT_FALSE(items.isEmpty());
            const PageItem &picture = items.at(0);
            ASSERT_EQ(picture.kind, PageItem::Kind::Picture);
            EXPECT_EQ(picture.rect, c.picture);
            const QRectF printable(1440, 1440, c.page.width - 2 * 1440, c.page.height - 2 * 1440);
            EXPECT_TRUE(printable.contains(picture.rect));
            // The boxes drawn over it shrink with it and still meet.
            ASSERT_EQ(picture.outlines.size(), 2);
            EXPECT_EQ(picture.outlines.at(0).topLeft(), picture.rect.topLeft());
            EXPECT_EQ(picture.outlines.at(0).bottomRight(), picture.outlines.at(1).topLeft());
            EXPECT_NEAR(picture.outlines.at(1).right() - picture.rect.left(),
                        picture.rect.width() * 8400 / 8640, 1);
            if (key) {
                EXPECT_EQ(doc.pageCount(), 1);
                continue;
            }
            // The clues an inch below the picture, or at the top of the next
            // page.
            int page = -1;
            QRectF heading;
            for (int p = 0; p < doc.pageCount() && page < 0; ++p) {
                for (const PageItem &item : doc.pages().at(p).items) {
                    if (item.text == QStringLiteral("Across Clues:")) {
                        page = p;
                        heading = item.rect;
                        break;
                    }
                }
            }
            ASSERT_GE(page, 0);
            EXPECT_TRUE(printable.contains(heading));
            if (page == 0) {
                EXPECT_EQ(heading.top(), picture.rect.bottom() + 1440 + 50);
            } else {
                EXPECT_EQ(heading.top(), 1440 + 50);
            }
        }
    }
}

TEST(SheetsTest, CrosswordOfAFixedSeedRunListsEveryPlacedWordsClue)
{
    GeneratorFixture f(Words, 15, 100, true, 5);
    CrosswordGenerator gen;
    ASSERT_TRUE(gen.CreateCrossword(f.list, f.run));
    for (int k = 0; k < Words.size(); ++k)
        f.list.Definitions[k] = QStringLiteral("clue %1 %2").arg(k).arg(Words[k]);

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::Crossword, false), f.list, random);
    const QString text = doc.documentText();
    int starts = 0;
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            const PuzzleCell &cell = f.list.PuzzleArray[x][y];
            for (int word : { cell.AcrossWord, cell.DownWord }) {
                if (word < 0)
                    continue;
                ++starts;
                const QString line = QStringLiteral("     %1.").arg(cell.ClueNumber)
                    + QString(6 - cell.ClueNumber.size(), QLatin1Char(' '))
                    + QStringLiteral("clue %1 ").arg(word)
                    + QString(Words[word].size(), QLatin1Char('_'));
                EXPECT_TRUE(text.contains(line)) << line.toStdString();
            }
        }
    }
    EXPECT_EQ(starts, f.list.PuzzleWordCount);
    for (const QString &word : Words)
        EXPECT_FALSE(text.contains(word)) << word.toStdString();
}

TEST(SheetsTest, MatchNumbersTheDefinitionsAndTheKeyGivesTheAnswers)
{
    Letterloom1 list;
    QStringList words;
    for (int k = 0; k < 10; ++k)
        words << QStringLiteral("WORD%1").arg(QChar('A' + k));
    fillList(list, words);
    list.PuzzleWordCount = 10;
    for (int k = 0; k < 10; ++k) {
        list.DefinitionOrder << std::int16_t(k);
        list.WordOrder << std::int16_t(9 - k);
        list.AnswerNumber << std::int16_t(10 - k);
    }

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::Match, false), list, random);
    const QStringList lines = doc.pageLines(0);
    EXPECT_EQ(
        lines.mid(0, 5),
        (QStringList { "My Title", "Write the number of the word's definition next to the word.",
                       " ", "Words", "Definitions" }));
    EXPECT_EQ(lines.mid(5, 3), (QStringList { "______", "WORDJ", "1.    about _____, the _____" }));
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList { "______", "WORDA", "10.   about _____, the _____" }));
    EXPECT_FALSE(doc.documentText().contains(QStringLiteral("WORDA,")));

    // The columns: 8 "_" wide, 15 "X" wide and the rest of the page.
    const QList<PageItem> &items = doc.pages().at(0).items;
    EXPECT_EQ(items.at(4).rect.left(), 1440 + 40);
    EXPECT_EQ(items.at(5).rect.left(), 1440 + 960 + 40);
    EXPECT_EQ(items.at(6).rect.left(), 1440 + 960 + 1800 + 40);
    EXPECT_EQ(items.at(6).rect.right(), 12240 - 1440 - 40);

    PageComposer key = sheetDoc();
    RefreshPuzzle(key, request(PuzzleType::Match, true), list, random);
    const QStringList keyLines = key.pageLines(0);
    EXPECT_EQ(
        keyLines.mid(2, 5),
        (QStringList { "Words", "Definitions", "10", "WORDJ", "1.    about _____, the _____" }));
}

TEST(SheetsTest, QuizLeavesALineForEachWordAndTheKeyFillsIt)
{
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleWordCount = 3;
    list.DefinitionOrder = { 4, 0, 6, 0, 0, 0, 0, 0, 0 };

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::Quiz, false), list, random);
    EXPECT_EQ(
        doc.pageLines(0),
        (QStringList { "My Title", "Write the word on the line.", "Word", "Definition",
                       "_____________", "about ____, the ____", "_____________",
                       "about ______, the ______", "_____________", "about ____, the ____" }));
    PageComposer key = sheetDoc();
    RefreshPuzzle(key, request(PuzzleType::Quiz, true), list, random);
    EXPECT_EQ(
        key.pageLines(0).mid(3, 4),
        (QStringList { "KEEP", "about ____, the ____", "CASTLE", "about ______, the ______" }));
}

TEST(SheetsTest, ListPrintsEveryRecordAndAnEmptyRowForADeletedOne)
{
    Letterloom1 list;
    fillGeneratorList(list, { "ONE", "TWO", "THREE" });
    list.Words[1].clear(); // deleted: the loader leaves it empty
    list.Definitions[1].clear();
    list.Definitions[0] = QStringLiteral("first; with a semicolon");

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::List, false), list, random);
    EXPECT_EQ(doc.pageLines(0),
              (QStringList { "My Title", "Word", "Definition", "ONE", "first; with a semicolon",
                             "THREE", "a clue" }));
    // Rows of 340 twips: header, ONE, the empty row, then THREE.
    const QList<PageItem> &items = doc.pages().at(0).items;
    EXPECT_EQ(items.at(4).rect.top(), 1440 + 3 * 340 + 50);
}

TEST(SheetsTest, LongListBreaksBetweenRowsWithTheHeaderOnlyOnTheFirstPage)
{
    Letterloom1 list;
    fillNumberedWords(list, 60);

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::List, false), list, random);
    // 340-twip rows: the header and 37 words on the first page.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageLines(0).mid(1, 2), (QStringList { "Word", "Definition" }));
    EXPECT_EQ(doc.pageLines(0).mid(doc.pageLines(0).size() - 2), (QStringList { "W36", "a clue" }));
    EXPECT_EQ(doc.pageLines(1).mid(0, 2), (QStringList { "My Title", "W37" }));
    EXPECT_EQ(doc.pageLines(1).count(QStringLiteral("Word")), 0);
}

TEST(SheetsTest, MatchAndQuizOfAFixedSeedRunShowEachChosenWordOnce)
{
    for (const bool match : { true, false }) {
        SCOPED_TRACE(match ? "match" : "quiz");
        GeneratorFixture f(Words, 0, 5, true, 9);
        for (int k = 0; k < Words.size(); ++k)
            f.list.Definitions[k] = QStringLiteral("means %1").arg(Words[k]);
        if (match)
            SetUpMatch(f.list, f.run);
        else
            SetUpQuiz(f.list, f.run);
        ASSERT_EQ(f.list.PuzzleWordCount, 5);

        SeededRandom random(1);
        const PuzzleType type = match ? PuzzleType::Match : PuzzleType::Quiz;
        PageComposer puzzle = sheetDoc();
        RefreshPuzzle(puzzle, request(type, false), f.list, random);
        PageComposer key = sheetDoc();
        RefreshPuzzle(key, request(type, true), f.list, random);
        const QStringList puzzleLines = puzzle.pageLines(0);
        const QStringList keyLines = key.pageLines(0);
        for (int k = 0; k < 5; ++k) {
            const QString word = Words[f.list.DefinitionOrder[k]];
            const QString blanked
                = QStringLiteral("means ") + QString(word.size(), QLatin1Char('_'));
            EXPECT_EQ(keyLines.count(word), 1) << word.toStdString();
            // The match puzzle shows its words; the quiz keeps them for the key.
            EXPECT_EQ(puzzleLines.count(word), match ? 1 : 0) << word.toStdString();
            EXPECT_TRUE(puzzle.documentText().contains(blanked));
        }
    }
}

TEST(SheetsTest, ALineBreakInADefinitionPrintsAsABlank)
{
    // The list as stored: the breaks stay in the file, the sheets print them
    // as blanks.
    Letterloom1 list;
    fillList(list, Words);
    list.Definitions[2] = QStringLiteral("A line that turns\nsharply left and right");
    list.Definitions[3] = QStringLiteral("a ditch\r\nfull of water\rround a\u2029castle");
    list.PuzzleArray = emptyGrid(3);
    startAcross(list, 0, 0, 2, QStringLiteral("6"));
    startAcross(list, 0, 1, 3, QStringLiteral("7"));
    list.PuzzleWordCount = 2;
    list.DefinitionOrder = { 2, 3 };
    list.WordOrder = { 3, 2 };
    list.AnswerNumber = { 2, 1 };

    const struct
    {
        PuzzleType type;
        bool key;
    } cases[] = {
        { PuzzleType::Crossword, false }, { PuzzleType::List, false },  { PuzzleType::Quiz, false },
        { PuzzleType::Quiz, true },       { PuzzleType::Match, false }, { PuzzleType::Match, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << (c.key ? " key" : " puzzle"));
        SeededRandom random(1);
        PageComposer doc = sheetDoc();
        RefreshPuzzle(doc, request(c.type, c.key), list, random);
        const QString text = doc.documentText();
        EXPECT_TRUE(text.contains(QStringLiteral("A line that turns sharply left and right")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("a ditch full of water round a castle")))
            << text.toStdString();
        // Each line of text is drawn in its own line's place: a break inside
        // one would print over the line below.
        for (const PageItem &item : doc.pages().at(0).items) {
            EXPECT_FALSE(
                item.text.contains(QRegularExpression(QStringLiteral("[\r\n\u2028\u2029]"))))
                << item.text.toStdString();
        }
    }
}

TEST(SheetsTest, AWrappedClueContinuesUnderItsText)
{
    // 78 characters of 120 twips to a line; the clue text starts after the
    // 12 characters of "     1.     ", 1440 twips in.
    Letterloom1 list;
    fillList(list, Words);
    const QString first = QString(60, QLatin1Char('a'));
    const QString second = QString(50, QLatin1Char('b'));
    const QString third = QString(50, QLatin1Char('c'));
    list.Definitions[0] = first + QLatin1Char(' ') + second + QLatin1Char(' ') + third;
    list.Definitions[1] = QStringLiteral("short");
    list.PuzzleArray = emptyGrid(3);
    startAcross(list, 0, 0, 0, QStringLiteral("1"));
    startAcross(list, 0, 2, 1, QStringLiteral("12"));

    SeededRandom random(1);
    PageComposer doc = sheetDoc();
    RefreshPuzzle(doc, request(PuzzleType::Crossword, false), list, random);
    EXPECT_EQ(doc.pageLines(0),
              (QStringList { "My Title", "Across Clues:", QStringLiteral("     1.     ") + first,
                             second, third, "     12.    short", "Down Clues:" }));
    const QList<PageItem> &items = doc.pages().at(0).items;
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.at(1).rect.left(), 1440);
    EXPECT_EQ(items.at(2).rect.left(), 1440 + 1440);
    EXPECT_EQ(items.at(3).rect.left(), 1440 + 1440);
    EXPECT_EQ(items.at(3).rect.right(), 12240 - 1440);
    EXPECT_EQ(items.at(2).rect.top(), items.at(1).rect.top() + 240);
    EXPECT_EQ(items.at(4).rect.left(), 1440);
}

// The definitions' column of the match holds 54 characters of 120 twips to
// a line; the definition starts after the 6 characters of "1.    ", 720
// twips in, and goes on there on the puzzle and on the key.
TEST(SheetsTest, AWrappedMatchDefinitionContinuesUnderItsText)
{
    Letterloom1 list;
    fillList(list, Words);
    const QString first = QString(40, QLatin1Char('a'));
    const QString second = QString(40, QLatin1Char('b'));
    const QString third = QString(30, QLatin1Char('c'));
    list.Definitions[0] = first + QLatin1Char(' ') + second + QLatin1Char(' ') + third;
    list.PuzzleWordCount = 2;
    list.DefinitionOrder = { 0, 1 };
    list.WordOrder = { 1, 0 };
    list.AnswerNumber = { 2, 1 };
    const int column = 1440 + 960 + 1800 + 40;
    for (const bool key : { false, true }) {
        SCOPED_TRACE(key ? "key" : "puzzle");
        SeededRandom random(1);
        PageComposer doc = sheetDoc();
        RefreshPuzzle(doc, request(PuzzleType::Match, key), list, random);
        const QList<PageItem> &items = doc.pages().at(0).items;
        const qsizetype at = items.size() - 8; // the two rows: 3 + 2 + 3 lines
        ASSERT_GE(at, 0);
        EXPECT_EQ(items.at(at + 1).text, QStringLiteral("STONE"));
        const QStringList lines = { QStringLiteral("1.    ") + first, second, third };
        for (int i = 0; i < 3; ++i) {
            const PageItem &line = items.at(at + 2 + i);
            EXPECT_EQ(line.text, lines.at(i));
            EXPECT_EQ(line.rect.left(), column + (i == 0 ? 0 : 720)) << i;
            EXPECT_EQ(line.rect.right(), 12240 - 1440 - 40) << i;
            EXPECT_EQ(line.rect.top(), items.at(at).rect.top() + i * 408) << i;
        }
        EXPECT_EQ(items.at(at + 7).text, QStringLiteral("2.    about _____, the _____"));
        EXPECT_EQ(items.at(at + 7).rect.left(), column);
    }
}

// Measured with the installed fonts on US Letter: whatever the word-search
// font, every listed word prints whole on one line between the margins,
// and the grid in a monospaced font, where the fourth column went past
// the paper's edge and a font that is not installed left the grid to a
// proportional stand-in.
TEST(SheetsTest, TheWordsToFindFitBetweenTheMarginsInAnyWordSearchFont)
{
    const QStringList animals
        = { "ANT",      "OWL",      "APE",       "LION",      "ZEBRA",       "TIGER",
            "OTTER",    "MONKEY",   "ZIGZAG",    "DONKEY",    "GIRAFFE",     "PENGUIN",
            "ELEPHANT", "KANGAROO", "ORANGUTAN", "CROCODILE", "GRASSHOPPER", "CATERPILLAR" };
    const FontMeasure measure;
    const struct
    {
        SheetFont font;
        bool installed;
    } cases[] = {
        { { QStringLiteral("DejaVu Sans Mono"), 20 }, true },
        { { QStringLiteral("Comic Sans MS"), 20 }, false },
        { { QStringLiteral("Courier New"), 16 }, false },
        { { QStringLiteral("DejaVu Sans Mono"), 72, true }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.font.name.toStdString() << " " << c.font.size);
        Letterloom1 list;
        fillList(list, animals);
        list.PuzzleArray = emptyGrid(15);
        for (int k = 0; k < animals.size(); ++k)
            list.WordPlaced[k] = -1;
        SheetRequest r = request(PuzzleType::WordSearch, false);
        r.fonts.WSFont = c.font;
        SeededRandom random(1);
        PageComposer doc;
        RefreshPuzzle(doc, r, list, random);
        QList<PageItem> items;
        for (const ComposedPage &page : doc.pages())
            items << page.items;
        ASSERT_GT(items.size(), 15);
        EXPECT_TRUE(platform::isMonospaced(twipsFont(items.at(0).font)))
            << QFontInfo(twipsFont(items.at(0).font)).family().toStdString();
        if (c.installed) {
            EXPECT_EQ(items.at(0).font.name, c.font.name);
        }
        QSet<QString> listed;
        for (const PageItem &item : items.mid(15)) {
            if (item.text.trimmed().isEmpty())
                continue;
            listed << item.text;
            EXPECT_GE(item.rect.left(), 1440) << item.text.toStdString();
            EXPECT_LE(item.rect.left() + measure.width(item.font, item.text), 12240 - 1440)
                << item.text.toStdString();
        }
        EXPECT_EQ(listed, QSet<QString>(animals.begin(), animals.end()));
    }
}

// A word-search font that is not installed keeps its stand-in where the
// stand-in's letters line up, though fontconfig does not call it of fixed
// pitch, and gives way to the system's fixed-pitch font where they do not.
TEST(SheetsTest, AMissingWordSearchFontKeepsAStandInWhoseLettersLineUp)
{
    const struct
    {
        const char *standIn;
        int iAdvance;
        bool kept;
    } cases[] = {
        { "Made Letters Mono", 600, true },
        { "Made Narrow I", 500, false },
    };
    const QString missing = QStringLiteral("Typewriter Not Installed");
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standIn);
        const QString standIn = QString::fromLatin1(c.standIn);
        const MadeFont made(standIn, c.iAdvance);
        ASSERT_TRUE(made.installed());
        QFont::insertSubstitution(missing, standIn);
        const SheetFont font { missing, 16 };
        ASSERT_EQ(QFontInfo(twipsFont(font)).family(), standIn);
        const SheetFont printed = fixedPitchWhenMissing(font);
        if (c.kept) {
            EXPECT_EQ(printed, font) << printed.name.toStdString();
        } else {
            EXPECT_EQ(printed.name,
                      QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
            EXPECT_TRUE(platform::isMonospaced(twipsFont(printed)));
        }
        QFont::removeSubstitutions(missing);
    }
}

TEST(SheetsTest, EveryWordSearchRowPrintsOnOneLineAtEverySize)
{
    // Courier New 16 on the reference device: 160 twips a character, so a
    // row of N letters (2N characters) fits the 9360 twips up to N = 29;
    // past that the letters get smaller, to 468 / N points.
    for (const int N : { 15, 29, 30, 50, 127 }) {
        SCOPED_TRACE(N);
        Letterloom1 list;
        fillList(list, Words);
        list.PuzzleArray = emptyGrid(N);
        list.PuzzleArray[N - 1][N - 1].Letter = QLatin1Char('z');
        list.WordPlaced[0] = -1;
        const int size = std::min(16, 468 / N);
        for (const bool key : { false, true }) {
            SCOPED_TRACE(key ? "key" : "puzzle");
            SeededRandom random(1);
            PageComposer doc = sheetDoc();
            SheetRequest r = request(PuzzleType::WordSearch, key);
            RefreshPuzzle(doc, r, list, random);
            ASSERT_EQ(doc.pageCount(), 1);
            const QList<PageItem> &items = doc.pages().at(0).items;
            ASSERT_GE(items.size(), N);
            for (int i = 0; i < N; ++i) {
                EXPECT_EQ(items.at(i).text.size(), 2 * N) << i;
                EXPECT_EQ(items.at(i).font.size, size) << i;
                EXPECT_EQ(items.at(i).font.name, QStringLiteral("Courier New"));
            }
            EXPECT_TRUE(items.at(N - 1).text.endsWith(QStringLiteral(" Z")));
            // The list of words to find keeps the sheet's font.
            if (!key) {
                EXPECT_EQ(items.last().text, QStringLiteral("CASTLE"));
                EXPECT_EQ(items.last().font.size, 16);
            }
            EXPECT_EQ(doc.font().size, 16);
        }
    }
}

// The grid stays whole on the first page, between the margins, as a grid
// too wide for the page does: in smaller letters where its rows would reach
// past the bottom margin, and no smaller than that. The words to find may
// go on to the next page. A landscape page holds fewer rows than a
// portrait one; a font whose lines stand further apart reaches the bottom
// of a portrait page too.
TEST(SheetsTest, AWordSearchGridStaysWholeOnItsFirstPageWhereItMeetsTheBottomMargin)
{
    // Below the empty line that opens the sheet (16 points), N rows take
    // N x lineTwips x size twips down the page and 2N x 10 x size across.
    const struct
    {
        const char *name;
        PageGeometry page;
        double lineTwips;
        int N;
        int size;
    } cases[] = {
        // 11906 - 2 * 1440 - 320 = 8706 twips: 27 rows of 320, or 28 of 300.
        { "A4 landscape", A4Landscape, 20, 27, 16 },
        { "A4 landscape", A4Landscape, 20, 28, 15 },
        // 12240 - 2 * 1440 - 320 = 9040 twips: 28 rows of 320, or 29 of 300.
        { "Letter landscape", LetterLandscape, 20, 28, 16 },
        { "Letter landscape", LetterLandscape, 20, 29, 15 },
        // The rows' width would allow 11 points, their height 7.
        { "A4 landscape", A4Landscape, 20, 60, 7 },
        { "A4 landscape", A4Landscape, 20, 127, 3 },
        // 15840 - 2 * 1440 - 608 = 12352 twips: 20 rows of 608, or 21 of 570.
        { "Letter portrait", LetterPortrait, 38, 20, 16 },
        { "Letter portrait", LetterPortrait, 38, 21, 15 },
        // 16838 - 2 * 1440 - 608 = 13350 twips: 21 rows of 608, or 22 of 570.
        { "A4 portrait", A4Portrait, 38, 21, 16 },
        { "A4 portrait", A4Portrait, 38, 22, 15 },
    };
    for (const auto &c : cases) {
        Letterloom1 list;
        fillList(list, Words);
        list.PuzzleArray = emptyGrid(c.N);
        list.PuzzleArray[c.N - 1][c.N - 1].Letter = QLatin1Char('z');
        for (int k = 0; k < Words.size(); ++k)
            list.WordPlaced[k] = -1;
        const QRegularExpression row(QStringLiteral("^( [A-Z_]){%1}$").arg(c.N));
        const int bottom = c.page.height - 1440;
        for (const bool key : { false, true }) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " N=" << c.N << (key ? " key" : " puzzle"));
            PageComposer doc(std::make_shared<LeadedMeasure>(c.lineTwips), c.page);
            SeededRandom random(1);
            RefreshPuzzle(doc, request(PuzzleType::WordSearch, key), list, random);
            int rows = 0;
            for (int p = 0; p < doc.pageCount(); ++p) {
                for (const PageItem &item : doc.pages().at(p).items) {
                    if (!row.match(item.text).hasMatch())
                        continue;
                    ++rows;
                    EXPECT_EQ(p, 0) << "row " << rows;
                    EXPECT_GE(item.rect.top(), 1440) << "row " << rows;
                    EXPECT_LE(item.rect.bottom(), bottom) << "row " << rows;
                    EXPECT_EQ(item.font.size, c.size) << "row " << rows;
                }
            }
            EXPECT_EQ(rows, c.N);
            // The words to find follow in the sheet's font.
            if (!key) {
                const PageItem &last = doc.pages().last().items.last();
                EXPECT_EQ(last.text, QStringLiteral("CASTLE"));
                EXPECT_EQ(last.font.size, 16);
            }
        }
    }
}

// On paper of every height from a short page to a long one, so that each
// heading in turn falls at a page's foot: no page ends with a clue heading,
// and each heading stands on the page of its first clue.
TEST(SheetsTest, AClueHeadingStandsOnThePageOfItsFirstClue)
{
    Letterloom1 list;
    fillTwelveClues(list);
    const QStringList headings = { QStringLiteral("Across Clues:"), QStringLiteral("Down Clues:") };
    for (int height = 4000; height <= 12000; height += 20) {
        SCOPED_TRACE(height);
        PageComposer doc = sheetDoc();
        doc.setPage(paper(12240, height));
        SeededRandom random(1);
        RefreshPuzzle(doc, request(PuzzleType::Crossword, false), list, random);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList lines = doc.pageLines(p);
            for (const QString &heading : headings) {
                const qsizetype at = lines.indexOf(heading);
                if (at >= 0) {
                    EXPECT_LT(at + 1, lines.size())
                        << "page " << p << " ends with " << heading.toStdString();
                }
            }
        }
    }
}

// Where the columns stand one under the other, a word never stands at the
// foot of a page apart from its definition, nor the column headings apart
// from the first word: in the sheet's letters where a page holds them
// together, in smaller letters on a page too short for that at the sheet's
// size (72 points on the least room that Printer Setup takes, say).
TEST(SheetsTest, AStackedRowAndTheHeadingsStayOnThePageOfTheirDefinition)
{
    const QStringList words
        = { "BATTLEMENTS", "PORTCULLIS",  "GATEHOUSES", "DRAWBRIDGE", "EMBRASURES", "MACHICOLATE",
            "BARBICANS",   "CASTELLATED", "STRONGHOLD", "PARAPETING", "RAMPARTING", "BULWARKING" };
    Letterloom1 list;
    fillGeneratorList(list, words);
    list.PuzzleWordCount = int(words.size());
    for (int k = 0; k < words.size(); ++k) {
        // Five words of ten letters: wider together with the longest word
        // than the room between the margins, so the columns stack.
        list.Definitions[k] = QStringLiteral("remembered by the defenders of the keep");
        list.DefinitionOrder << std::int16_t(k);
        list.WordOrder << std::int16_t(words.size() - 1 - k);
        list.AnswerNumber << std::int16_t(words.size() - k);
    }
    const QStringList headings = { "Word", "Definition", "Words", "Definitions" };
    // A line of a word's row: the word, its answer number or the line for it.
    static const QRegularExpression wordLine(QStringLiteral("^[A-Z0-9_]+$"));
    const struct
    {
        PuzzleType type;
        bool key;
    } sheets[] = { { PuzzleType::List, false },
                   { PuzzleType::Quiz, false },
                   { PuzzleType::Quiz, true },
                   { PuzzleType::Match, false },
                   { PuzzleType::Match, true } };
    // Pages 2640 twips wide, 1440 margins: from the least room down.
    const struct
    {
        int size;
        int fromHeight;
    } setups[] = { { 12, 5000 }, { 72, 2 * 1440 + LeastSheetRoom } };
    for (const auto &setup : setups) {
        for (const auto &s : sheets) {
            for (int height = setup.fromHeight; height <= 9000; height += 20) {
                SCOPED_TRACE(testing::Message() << setup.size << " points, sheet " << int(s.type)
                                                << (s.key ? " key" : "") << ", page " << height);
                PageComposer doc = sheetDoc();
                doc.setPage(paper(5520, height));
                SheetRequest r = request(s.type, s.key);
                r.fonts.NormalFont.size = setup.size;
                SeededRandom random(1);
                RefreshPuzzle(doc, r, list, random);
                ASSERT_FALSE(doc.cramped());
                for (int p = 0; p + 1 < doc.pageCount(); ++p) {
                    const QString last = doc.pageLines(p).last();
                    EXPECT_FALSE(headings.contains(last) || wordLine.match(last).hasMatch())
                        << "page " << p + 1 << " ends with " << last.toStdString();
                }
            }
        }
    }
}

// On the least room Printer Setup takes, and on small paper with wide
// margins, a word search in 72-point fonts keeps its usual grid of 15 cells
// in legible letters, as that room is meant to, and its words to find
// follow with no page that prints nothing.
TEST(SheetsTest, ALargeWordSearchFontLeavesTheGridLegibleAndNoEmptyPage)
{
    const auto margins = [](PageGeometry page, int across, int down) {
        page.marginLeft = (page.width - across) / 2;
        page.marginRight = page.width - across - page.marginLeft;
        page.marginTop = (page.height - down) / 2;
        page.marginBottom = page.height - down - page.marginTop;
        return page;
    };
    const struct
    {
        const char *name;
        PageGeometry page;
    } papers[] = {
        { "A5 portrait, least room", margins(paper(8391, 11906), LeastSheetRoom, LeastSheetRoom) },
        { "A5 landscape, 2 in margins",
          margins(paper(11906, 8391), 11906 - 4 * TwipsPerInch, 8391 - 4 * TwipsPerInch) },
    };
    const int N = 15;
    Letterloom1 list;
    fillList(list, Words);
    list.PuzzleArray = emptyGrid(N);
    for (int k = 0; k < Words.size(); ++k) {
        list.WordPlaced[k] = -1;
        for (int j = 0; j < Words[k].size(); ++j)
            list.PuzzleArray[k][j].Letter = Words[k][j];
    }
    const QRegularExpression row(QStringLiteral("^( [A-Z_]){%1}$").arg(N));
    for (const auto &p : papers) {
        ASSERT_TRUE(marginsProblem(p.page).isEmpty()) << p.name;
        for (const bool key : { false, true }) {
            SCOPED_TRACE(testing::Message() << p.name << (key ? " key" : " puzzle"));
            PageComposer doc(gridMeasure(), p.page);
            SheetRequest r = request(PuzzleType::WordSearch, key);
            r.title.clear();
            r.fonts.NormalFont.size = 72;
            r.fonts.WSFont.size = 72;
            SeededRandom random(1);
            RefreshPuzzle(doc, r, list, random);
            EXPECT_FALSE(doc.cramped());
            int rows = 0;
            QStringList listed;
            for (int page = 0; page < doc.pageCount(); ++page) {
                bool printed = false;
                for (const PageItem &item : doc.pages().at(page).items) {
                    printed = printed || !item.text.trimmed().isEmpty();
                    if (row.match(item.text).hasMatch()) {
                        ++rows;
                        EXPECT_GE(item.font.size, LeastLegibleSize);
                    } else if (!item.text.trimmed().isEmpty()) {
                        listed << item.text;
                    }
                }
                EXPECT_TRUE(printed) << "page " << page + 1 << " prints nothing";
            }
            EXPECT_EQ(rows, N);
            EXPECT_EQ(listed.size(), key ? 0 : Words.size());
        }
    }
}

// Columns narrowed to their widest word still keep a blank between the
// texts of a line, at every size: a word never runs into the next column's
// text (an answer number into its word, a word into its definition).
TEST(SheetsTest, NarrowedColumnsKeepABlankBetweenTheirTexts)
{
    const QStringList words = { "BATTLEMENTS", "PORTCULLIS", "GATEHOUSES", "DRAWBRIDGE" };
    Letterloom1 list;
    fillGeneratorList(list, words);
    list.PuzzleWordCount = int(words.size());
    for (int k = 0; k < words.size(); ++k) {
        list.Definitions[k] = QStringLiteral("remembered by the defenders of the keep");
        list.DefinitionOrder << std::int16_t(k);
        list.WordOrder << std::int16_t(words.size() - 1 - k);
        list.AnswerNumber << std::int16_t(100 + k);
    }
    const struct
    {
        PuzzleType type;
        bool key;
    } sheets[] = { { PuzzleType::List, false },
                   { PuzzleType::Quiz, true },
                   { PuzzleType::Match, false },
                   { PuzzleType::Match, true } };
    const GridMeasure measure;
    for (const int size : { 12, 40 }) {
        for (const auto &s : sheets) {
            for (int width = 2 * 1440 + LeastSheetRoom; width <= 12240; width += 40) {
                SCOPED_TRACE(testing::Message() << size << " points, sheet " << int(s.type)
                                                << (s.key ? " key" : "") << ", page " << width);
                PageComposer doc = sheetDoc();
                doc.setPage(paper(width, 15840));
                SheetRequest r = request(s.type, s.key);
                r.fonts.NormalFont.size = size;
                SeededRandom random(1);
                RefreshPuzzle(doc, r, list, random);
                for (const ComposedPage &page : doc.pages()) {
                    for (const PageItem &left : page.items) {
                        for (const PageItem &right : page.items) {
                            if (right.rect.top() != left.rect.top()
                                || right.rect.left() <= left.rect.left())
                                continue;
                            const double end
                                = left.rect.left() + measure.width(left.font, left.text);
                            EXPECT_GE(right.rect.left() - end,
                                      measure.width(right.font, QStringLiteral(" ")))
                                << left.text.toStdString() << " runs into "
                                << right.text.toStdString();
                        }
                    }
                }
            }
        }
    }
}

// Where a page holds only one line in the sheet's letters (72 points under
// a title on short paper, the crossword picture on the page before), clue
// headings would stand alone on their pages: the letters get smaller, so
// that every heading stands on the page of its first clue, and no page ends
// with one.
TEST(SheetsTest, AClueHeadingStandsWithItsFirstClueWhereAPageHoldsOneLargeLine)
{
    Letterloom1 list;
    fillTwelveClues(list);
    const QStringList headings = { QStringLiteral("Across Clues:"), QStringLiteral("Down Clues:") };
    static const QRegularExpression clue(QStringLiteral("^ +\\d+\\. "));
    // A5 landscape, margins of 0.2, 1.84, 0.65 and 3.22 inches (left,
    // right, top, bottom): 1.96 inches down between them.
    PageGeometry a5 = paper(11906, 8391);
    a5.marginLeft = 288;
    a5.marginRight = 2650;
    a5.marginTop = 936;
    a5.marginBottom = 4637;
    QList<std::pair<PageGeometry, QString>> setups
        = { { a5, QStringLiteral("Word Meanings") }, { a5, QString() } };
    // Letter with one-inch margins, cut from the least room down to three
    // lines of 72 points.
    for (int down = LeastSheetRoom; down <= 3 * 1540; down += 40)
        setups.append({ paper(12240, 2 * 1440 + down), QStringLiteral("Word Meanings") });
    for (const auto &[page, title] : setups) {
        for (const bool picture : { true, false }) {
            SCOPED_TRACE(testing::Message()
                         << page.height << " twips high, title \"" << title.toStdString() << "\""
                         << (picture ? ", a picture" : ""));
            PageComposer doc(gridMeasure(), page);
            SheetRequest r = request(PuzzleType::Crossword, false);
            r.title = title;
            r.fonts.NormalFont.size = 72;
            r.fonts.WSFont.size = 72;
            if (picture)
                r.picture = sixInchPicture();
            SeededRandom random(1);
            RefreshPuzzle(doc, r, list, random);
            EXPECT_FALSE(doc.cramped());
            int found = 0;
            for (int p = 0; p < doc.pageCount(); ++p) {
                const QStringList lines = doc.pageLines(p);
                for (qsizetype at = 0; at < lines.size(); ++at) {
                    if (!headings.contains(lines.at(at)))
                        continue;
                    ++found;
                    ASSERT_LT(at + 1, lines.size())
                        << "page " << p + 1 << " ends with " << lines.at(at).toStdString();
                    EXPECT_TRUE(clue.match(lines.at(at + 1)).hasMatch())
                        << lines.at(at).toStdString() << " on page " << p + 1 << " is followed by "
                        << lines.at(at + 1).toStdString();
                }
            }
            EXPECT_EQ(found, 2);
        }
    }
}

// Where the word-search grid fills the first page (72-point fonts), the
// words to find start on the next page as high as on every later one: the
// blank line and the empty row that part them from the grid take no room at
// the top of a page.
TEST(SheetsTest, TheWordsToFindStartAtTheTopOfEveryPageAfterTheGrid)
{
    const auto margins = [](PageGeometry page, int margin) {
        page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
        return page;
    };
    const struct
    {
        const char *name;
        PageGeometry page;
    } papers[] = {
        { "Letter, 1 in margins", LetterPortrait },
        { "A5 landscape, 2 in margins", margins(paper(11906, 8391), 2 * TwipsPerInch) },
    };
    const int N = 15;
    QStringList words;
    for (int k = 0; k < 40; ++k)
        words << QStringLiteral("WORD%1").arg(k, 2, 10, QLatin1Char('0'));
    Letterloom1 list;
    fillList(list, words);
    list.PuzzleArray = emptyGrid(N);
    for (int k = 0; k < words.size(); ++k)
        list.WordPlaced[k] = -1;
    for (const auto &p : papers) {
        SCOPED_TRACE(p.name);
        PageComposer doc(gridMeasure(), p.page);
        SheetRequest r = request(PuzzleType::WordSearch, false);
        r.fonts.NormalFont.size = 72;
        r.fonts.WSFont.size = 72;
        SeededRandom random(1);
        RefreshPuzzle(doc, r, list, random);
        // The pages after the grid's, each opened by words to find.
        QList<double> tops;
        for (int page = 1; page < doc.pageCount(); ++page) {
            const QList<PageItem> &items = doc.pages().at(page).items;
            ASSERT_FALSE(items.isEmpty()) << "page " << page + 1;
            EXPECT_TRUE(words.contains(items.first().text))
                << "page " << page + 1 << " opens with \"" << items.first().text.toStdString()
                << "\"";
            tops << items.first().rect.top();
        }
        ASSERT_GE(tops.size(), 2);
        for (qsizetype i = 1; i < tops.size(); ++i)
            EXPECT_EQ(tops.at(0), tops.at(i)) << "pages 2 and " << i + 2;
    }
}
