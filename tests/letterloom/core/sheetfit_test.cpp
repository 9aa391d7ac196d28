#include "composedsheet.h"
#include "sheetfixture.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QStringList Words = { "CASTLE", "STONE", "TOWER",  "MOAT",   "KEEP",   "GATE",
                            "WALL",   "ARROW", "KNIGHT", "BANNER", "SHIELD", "LANCE" };

QString definitionOf(int k)
{
    return QStringLiteral("item %1 belonging to the outer defences of the %2 fort, "
                          "remembered by every knight")
        .arg(k)
        .arg(Words[k].toLower());
}

const PageGeometry A5Portrait { 8391, 11906 };
const PageGeometry A5Landscape { 11906, 8391 };

PageGeometry withMargins(PageGeometry page, int margin)
{
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
    return page;
}

// The printing setups under which sheets used to run off the paper.
struct PrintSetup
{
    const char *name;
    PageGeometry page;
    int fontSize;
    QString title;
};

const PrintSetup Setups[] = {
    { "A5 portrait, 2 in margins", withMargins(A5Portrait, 2 * TwipsPerInch), 12,
      QStringLiteral("Fort") },
    { "A5 landscape, 2 in margins", withMargins(A5Landscape, 2 * TwipsPerInch), 12,
      QStringLiteral("Fort") },
    { "72 point fonts on A5 portrait", A5Portrait, 72,
      QStringLiteral("Vocabulary of the Medieval Castle and its Defenders, Week 12") },
};

const struct
{
    PuzzleType type;
    bool key;
} Sheets[] = {
    { PuzzleType::WordSearch, false }, { PuzzleType::WordSearch, true },
    { PuzzleType::Crossword, false },  { PuzzleType::Crossword, true },
    { PuzzleType::Match, false },      { PuzzleType::Match, true },
    { PuzzleType::Quiz, false },       { PuzzleType::Quiz, true },
    { PuzzleType::List, false },
};

// Every text a sheet of the list may print, word by word: a printed word
// outside it is a piece of a word broken over two lines.
QSet<QString> vocabulary(const Letterloom1 &list, const QString &title)
{
    QStringList texts = { title,
                          QStringLiteral("Write the number of the word's definition next to the "
                                         "word."),
                          QStringLiteral("Write the word on the line."),
                          QStringLiteral("Words Definitions Word Definition"),
                          QStringLiteral("Across Clues: Down Clues:") };
    for (int k = 0; k < list.WordCount; ++k)
        texts << list.Words[k] << list.Definitions[k]
              << blankWord(list.Words[k], list.Definitions[k]);
    QSet<QString> words;
    for (const QString &text : texts)
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.insert(word);
    return words;
}

bool isNumberOrLine(const QString &word)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+\\.?|_+|[A-Z])$"));
    return pattern.match(word).hasMatch();
}

struct Sheet
{
    GeneratorFixture f { Words, 12, 8, true, 4 };
    PageComposer doc;

    Sheet(PuzzleType type, bool key, const PrintSetup &setup) : doc(nullptr, setup.page)
    {
        for (int k = 0; k < Words.size(); ++k)
            f.list.Definitions[k] = definitionOf(k);
        SheetRequest request;
        request.type = type;
        request.key = key;
        request.title = setup.title;
        request.fonts.NormalFont.size = setup.fontSize;
        request.fonts.WSFont.size = setup.fontSize;
        composeSheet(doc, f, request);
    }
};

} // namespace

// Under wide margins, on landscape paper and in the largest fonts, every
// sheet and key stays between the margins in whole words on whole lines,
// with no empty page, and a clue heading stands whole on the page of its
// first clue.
TEST(SheetFitTest, EverySheetStaysBetweenTheMarginsInWholeWords)
{
    const FontMeasure measure;
    for (const PrintSetup &setup : Setups) {
        for (const auto &s : Sheets) {
            SCOPED_TRACE(testing::Message() << setup.name << ", sheet " << int(s.type)
                                            << (s.key ? " key" : " puzzle"));
            Sheet sheet(s.type, s.key, setup);
            const PageComposer &doc = sheet.doc;
            const PageGeometry &page = setup.page;
            // A twip for the rounding of positions.
            const double left = page.marginLeft - 1;
            const double right = page.width - page.marginRight + 1;
            const double top = page.marginTop - 1;
            const double bottom = page.height - page.marginBottom + 1;
            const QSet<QString> known = vocabulary(sheet.f.list, setup.title);
            QSet<QString> printed;
            QStringList headings;
            EXPECT_LT(doc.contentTop(), doc.bottomLimit());
            if (doc.pageCount() >= 40) {
                ADD_FAILURE() << doc.pageCount() << " pages";
                continue;
            }
            for (int p = 0; p < doc.pageCount(); ++p) {
                const QList<PageItem> &items = doc.pages().at(p).items;
                EXPECT_FALSE(items.isEmpty()) << "page " << p + 1 << " is empty";
                for (qsizetype i = 0; i < items.size(); ++i) {
                    const PageItem &item = items.at(i);
                    QRectF drawn = item.rect;
                    if (item.kind == PageItem::Kind::Text) {
                        const double width = measure.width(item.font, item.text);
                        if (item.align & Qt::AlignHCenter)
                            drawn.setLeft(item.rect.center().x() - width / 2);
                        drawn.setWidth(width);
                    }
                    const std::string what = testing::PrintToString(item.text.toStdString())
                        + " on page " + std::to_string(p + 1);
                    EXPECT_GE(drawn.left(), left) << what;
                    EXPECT_LE(drawn.right(), right) << what;
                    EXPECT_GE(drawn.top(), top) << what;
                    EXPECT_LE(drawn.bottom(), bottom) << what;
                    for (const QString &word :
                         item.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        printed.insert(word);
                        EXPECT_TRUE(known.contains(word) || isNumberOrLine(word))
                            << "broken word " << word.toStdString() << " in " << what;
                    }
                    if (item.text.contains(QStringLiteral("Clues"))) {
                        headings << item.text;
                        // Its first clue follows on the same page.
                        EXPECT_LT(i + 1, items.size()) << what << " ends its page";
                        if (i + 1 < items.size()) {
                            EXPECT_TRUE(items.at(i + 1).text.contains(
                                QRegularExpression(QStringLiteral("^\\s+\\d+\\."))))
                                << what << " is followed by " << items.at(i + 1).text.toStdString();
                        }
                    }
                }
            }
            if (s.type == PuzzleType::Crossword && !s.key) {
                EXPECT_EQ(headings,
                          QStringList(
                              { QStringLiteral("Across Clues:"), QStringLiteral("Down Clues:") }));
            }
            if (s.type == PuzzleType::List) {
                for (int k = 0; k < Words.size(); ++k)
                    for (const QString &word : definitionOf(k).split(QLatin1Char(' ')))
                        EXPECT_TRUE(printed.contains(word)) << word.toStdString();
            }
            if (s.type == PuzzleType::Crossword) {
                bool picture = false;
                for (const ComposedPage &p : doc.pages())
                    for (const PageItem &item : p.items)
                        picture = picture || item.kind == PageItem::Kind::Picture;
                EXPECT_TRUE(picture);
            }
        }
    }
}

namespace {

// How far, in points, the ink of a page reaches past its left and its right
// margin (0 where it stays inside), drawn as the preview and the printer
// draw it, at 144 dots per inch: an inch about each margin is looked at.
std::pair<double, double> inkPastTheMargins(const PageComposer &doc, int index)
{
    constexpr double DotsPerTwip = 144.0 / TwipsPerInch;
    constexpr int Half = 72; // dots either side of the margin
    const PageGeometry &page = doc.page();
    // The columns of dots about the margin at x twips that hold ink.
    const auto inkedColumns = [&](int x) {
        QImage strip(2 * Half, int(std::ceil(page.height * DotsPerTwip)),
                     QImage::Format_Grayscale8);
        strip.fill(Qt::white);
        {
            QPainter painter(&strip);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(Half - x * DotsPerTwip, 0);
            painter.scale(DotsPerTwip, DotsPerTwip);
            doc.paintPage(painter, index);
        }
        QList<bool> inked(strip.width(), false);
        for (int y = 0; y < strip.height(); ++y) {
            const uchar *line = strip.constScanLine(y);
            for (int d = 0; d < strip.width(); ++d)
                inked[d] = inked[d] || line[d] < 255;
        }
        return inked;
    };
    // Dot Half starts at the margin.
    std::pair<double, double> past { 0, 0 };
    const QList<bool> left = inkedColumns(page.marginLeft);
    for (int d = 0; d < Half; ++d) {
        if (left[d]) {
            past.first = (Half - d) * 0.5;
            break;
        }
    }
    const QList<bool> right = inkedColumns(page.width - page.marginRight);
    for (int d = 2 * Half - 1; d >= Half; --d) {
        if (right[d]) {
            past.second = (d + 1 - Half) * 0.5;
            break;
        }
    }
    return past;
}

} // namespace

// In large bold, italic and underlined letters, the ink of every sheet and
// key stays between the side margins, drawn with the installed fonts: the
// hook of an italic "j" and the slanted ends of a row of "_" at the start
// of a line, and letters leaning out at its end, stay inside.
TEST(SheetFitTest, SlantedAndHookedLettersKeepTheirInkBetweenTheMargins)
{
    const QStringList words = { "jigsaw", "jumper", "jackal", "joust" };
    for (const auto &s : Sheets) {
        SCOPED_TRACE(testing::Message() << "sheet " << int(s.type) << (s.key ? " key" : " puzzle"));
        GeneratorFixture f { words, 12, 4, true, 4 };
        for (int k = 0; k < words.size(); ++k)
            f.list.Definitions[k]
                = QStringLiteral("jolly jig of the fief's jesters, %1 of the fort's just reef")
                      .arg(k);
        SheetRequest request;
        request.type = s.type;
        request.key = s.key;
        request.title = QStringLiteral("jumping jackdaws of the reef");
        for (SheetFont *font : { &request.fonts.NormalFont, &request.fonts.WSFont }) {
            font->size = 72;
            font->bold = font->italic = font->underline = true;
        }
        // Letter paper, one-inch margins.
        PageComposer doc(nullptr);
        composeSheet(doc, f, request);
        for (int p = 0; p < doc.pageCount(); ++p) {
            // Half a point: a dot at this resolution.
            const auto [left, right] = inkPastTheMargins(doc, p);
            EXPECT_LE(left, 0.5) << "page " << p + 1;
            EXPECT_LE(right, 0.5) << "page " << p + 1;
        }
    }
}

// Margins that leave less room than a sheet takes are refused, with the
// least room named; the room of the paper sizes the sheets are tried on is
// enough.
TEST(SheetFitTest, MarginsLeavingTooLittleRoomAreRefusedWithTheLeastRoom)
{
    const PageGeometry narrow = [] {
        PageGeometry page = A5Portrait;
        page.marginLeft = page.marginRight = 29 * TwipsPerInch / 10;
        page.marginTop = page.marginBottom = 39 * TwipsPerInch / 10;
        return page;
    }();
    // The room down is exactly the least, and across it, one twip less.
    PageGeometry justUnder = withMargins(A5Portrait, 0);
    justUnder.marginLeft = A5Portrait.width - LeastSheetRoom + 1;
    justUnder.marginTop = A5Portrait.height - LeastSheetRoom;
    PageGeometry just = justUnder;
    just.marginLeft -= 1;
    const struct
    {
        const char *name;
        PageGeometry page;
        bool refused;
    } cases[] = {
        { "Letter, 1 in margins", PageGeometry(), false },
        { "A5 portrait, 2 in margins", withMargins(A5Portrait, 2 * TwipsPerInch), false },
        { "A5 landscape, 2 in margins", withMargins(A5Landscape, 2 * TwipsPerInch), false },
        { "exactly the least room", just, false },
        { "a twip less across", justUnder, true },
        { "A5 portrait, 2.9 in and 3.9 in margins", narrow, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = marginsProblem(c.page);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.contains(QStringLiteral("at least 1.75 inches (4.45 cm)")))
                << problem.toStdString();
        }
    }
    EXPECT_TRUE(marginsProblem(narrow).contains(QStringLiteral("0.03 by 0.47 inches")))
        << marginsProblem(narrow).toStdString();
}

// A sheet whose words or grid do not fit between the margins even in
// letters of the least legible size says so, and still stays on the paper;
// one that fits in smaller letters says nothing.
TEST(SheetFitTest, ASheetTooLargeForTheMarginsAtTheLeastSizeSaysSo)
{
    const QString unbroken(80, QLatin1Char('M'));
    const struct
    {
        const char *name;
        PuzzleType type;
        bool key;
        int fontSize;
        int gridSize; // of the word search
        QString definition; // of the first word
        bool tooLarge;
    } cases[] = {
        { "a list in 72 point letters", PuzzleType::List, false, 72, 0, QString(), false },
        { "a match in 72 point letters", PuzzleType::Match, true, 72, 0, QString(), false },
        { "a word search of 15 cells", PuzzleType::WordSearch, true, 16, 15, QString(), false },
        { "a list with an unbroken definition", PuzzleType::List, false, 12, 0, unbroken, true },
        { "a quiz key with an unbroken definition", PuzzleType::Quiz, true, 72, 0,
          QStringLiteral("the ") + unbroken, true },
        { "a word search of 60 cells", PuzzleType::WordSearch, true, 16, 60, QString(), true },
    };
    const PageGeometry page = withMargins(A5Portrait, 2 * TwipsPerInch);
    const FontMeasure measure;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        fillGeneratorList(list, Words);
        for (int k = 0; k < Words.size(); ++k)
            list.Definitions[k] = definitionOf(k);
        if (!c.definition.isEmpty())
            list.Definitions[0] = c.definition;
        list.PuzzleWordCount = int(Words.size());
        for (int k = 0; k < Words.size(); ++k) {
            list.DefinitionOrder << k;
            list.WordOrder << k;
            list.AnswerNumber << k + 1;
        }
        if (c.gridSize > 0) {
            list.PuzzleArray
                = QList<QList<PuzzleCell>>(c.gridSize + 1, QList<PuzzleCell>(c.gridSize + 1));
        }
        SheetRequest request;
        request.type = c.type;
        request.key = c.key;
        request.title = QStringLiteral("Fort");
        request.fonts.NormalFont.size = c.fontSize;
        request.fonts.WSFont.size = c.fontSize;
        PageComposer doc(nullptr, page);
        SeededRandom random(1);
        RefreshPuzzle(doc, request, list, random);
        EXPECT_EQ(doc.cramped(), c.tooLarge);
        for (const ComposedPage &p : doc.pages()) {
            for (const PageItem &item : p.items) {
                double left = item.rect.left();
                const double width = measure.width(item.font, item.text);
                if (item.align & Qt::AlignHCenter)
                    left = item.rect.center().x() - width / 2;
                EXPECT_GE(left, page.marginLeft - 1) << item.text.toStdString();
                EXPECT_LE(left + width, page.width - page.marginRight + 1)
                    << item.text.toStdString();
                EXPECT_LE(item.rect.bottom(), page.height - page.marginBottom + 1)
                    << item.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(sheetTooLargeMessage().contains(QStringLiteral("even in letters of 6 points")));
}

// Margins that leave a little less than the least room say so in figures
// below the least, never in the least itself rounded up.
TEST(SheetFitTest, RoomJustShortOfTheLeastIsNotShownAsTheLeast)
{
    // 2.04-inch margins on A5 portrait leave 2516 twips (1.747 inches,
    // 4.438 cm) across.
    PageGeometry page = withMargins(A5Portrait, 2938);
    const QString problem = marginsProblem(page);
    EXPECT_TRUE(
        problem.startsWith(QStringLiteral("These margins leave too little room for the "
                                          "sheets: 1.74 by 4.19 inches (4.44 by 10.64 cm)")))
        << problem.toStdString();
}
