#include "letterloom/core/pagecomposer.h"
#include "platform/error.h"
#include "sheetfixture.h"
#include "testutil.h"

#include <QPdfWriter>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Letter paper, one-inch margins: text runs from x 1440 over 9360 twips, from
// y 1440 down to 14400.
constexpr int Top = 1440;
constexpr int Left = 1440;
constexpr int Bottom = 14400;

PageComposer composer(int size = 12)
{
    PageComposer doc(gridMeasure());
    doc.setFont({ QStringLiteral("Arial"), size });
    return doc;
}

const PageItem &item(const PageComposer &doc, int page, int index)
{
    return doc.pages().at(page).items.at(index);
}

} // namespace

TEST(PageComposerTest, ParagraphLinesFollowLineHeightSpacingAndAlignment)
{
    const struct
    {
        int size;
        int spacing;
        int before;
        int after;
        int align;
        int secondY; // top of the second paragraph
        int height; // height of a line of text
    } cases[] = {
        { 12, 100, 0, 0, PageComposer::AlignLeft, Top + 240, 240 },
        { 12, 170, 0, 0, PageComposer::AlignLeft, Top + 408, 240 },
        { 16, 100, 0, 0, PageComposer::AlignCentre, Top + 320, 320 },
        { 12, 100, 50, 50, PageComposer::AlignLeft, Top + 50 + 240 + 50 + 50, 240 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "pt " << c.spacing << "% " << c.before);
        PageComposer doc = composer(c.size);
        doc.setLineSpacing(c.spacing);
        doc.setSpacing(c.before, c.after);
        doc.setTextAlign(c.align);
        doc.paragraph(QStringLiteral("first"));
        doc.paragraph(QStringLiteral("second"));
        doc.endDoc();
        ASSERT_EQ(doc.pages().at(0).items.size(), 2);
        EXPECT_EQ(item(doc, 0, 0).rect, QRectF(Left, Top + c.before, 9360, c.height));
        EXPECT_EQ(item(doc, 0, 1).rect.top(), c.secondY);
        EXPECT_EQ(item(doc, 0, 1).align,
                  c.align == PageComposer::AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft);
    }
}

TEST(PageComposerTest, EmptyParagraphTakesALineAndDrawsNothing)
{
    PageComposer doc = composer();
    doc.paragraph(QString());
    doc.paragraph(QStringLiteral("after"));
    ASSERT_EQ(doc.pages().at(0).items.size(), 1);
    EXPECT_EQ(item(doc, 0, 0).rect.top(), Top + 240);
}

TEST(PageComposerTest, LongTextBreaksAtBlanksWithinTheMargins)
{
    // 78 characters of 120 twips fill the 9360 twips between the margins.
    const QString a(40, QLatin1Char('a'));
    const QString b(37, QLatin1Char('b'));
    const QString c(10, QLatin1Char('c'));
    const QString longWord(100, QLatin1Char('x'));
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        { a + QLatin1Char(' ') + b, { a + QLatin1Char(' ') + b } }, // exactly 78
        { a + QLatin1Char(' ') + b + QLatin1Char('b'), { a, b + QLatin1Char('b') } },
        { QStringLiteral("     ") + a + QStringLiteral("   ") + b + c,
          { QStringLiteral("     ") + a, b + c } },
        { longWord, { longWord.left(78), longWord.mid(78) } },
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.text.size());
        PageComposer doc = composer();
        doc.paragraph(t.text);
        EXPECT_EQ(doc.pageLines(0), t.lines);
        EXPECT_EQ(doc.currentY(), Top + 240 * t.lines.size());
    }
}

TEST(PageComposerTest, ALineBreakInTheTextIsABlank)
{
    // Every kind of break, each one blank: a paragraph is one paragraph.
    const QString text = QStringLiteral("one\ntwo\r\nthree\rfour\u2028five\u2029six");
    const QString blanks = QStringLiteral("one two three four five six");
    PageComposer doc = composer();
    doc.paragraph(text);
    doc.table(QStringLiteral("<2000|<5000;"), QStringLiteral(";"),
              QList<QStringList> { { QStringLiteral("a\nb"), text } });
    EXPECT_EQ(doc.pageLines(0), (QStringList { blanks, "a b", blanks }));
    EXPECT_EQ(doc.currentY(), Top + 2 * 240);

    // Still broken at blanks where the line is full.
    PageComposer narrow = composer();
    narrow.paragraph(QString(70, QLatin1Char('a')) + QStringLiteral("\n")
                     + QString(20, QLatin1Char('b')));
    EXPECT_EQ(narrow.pageLines(0),
              (QStringList { QString(70, QLatin1Char('a')), QString(20, QLatin1Char('b')) }));
}

TEST(PageComposerTest, AHangingIndentMovesTheFollowingLinesIn)
{
    // 78 characters to the first line, 68 to the others 1200 twips in.
    const QString a(70, QLatin1Char('a'));
    const QString b(60, QLatin1Char('b'));
    const QString c(60, QLatin1Char('c'));
    PageComposer doc = composer();
    doc.paragraph(QStringLiteral("1. ") + a + QLatin1Char(' ') + b + QLatin1Char(' ') + c, 1200);
    doc.paragraph(QStringLiteral("next"));
    EXPECT_EQ(doc.pageLines(0), (QStringList { QStringLiteral("1. ") + a, b, c, "next" }));
    EXPECT_EQ(item(doc, 0, 0).rect, QRectF(Left, Top, 9360, 240));
    EXPECT_EQ(item(doc, 0, 1).rect, QRectF(Left + 1200, Top + 240, 9360 - 1200, 240));
    EXPECT_EQ(item(doc, 0, 2).rect, QRectF(Left + 1200, Top + 480, 9360 - 1200, 240));
    EXPECT_EQ(item(doc, 0, 3).rect.left(), Left);
}

TEST(PageComposerTest, ParagraphsGoOnToTheNextPageAtTheBottomMargin)
{
    // (14400 - 1440) / 240 = 54 lines to a page.
    PageComposer doc = composer();
    for (int i = 0; i < 55; ++i)
        doc.paragraph(QString::number(i));
    doc.endDoc();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages().at(0).items.size(), 54);
    EXPECT_EQ(doc.pages().at(0).items.last().rect.bottom(), Bottom);
    EXPECT_EQ(item(doc, 1, 0).text, QStringLiteral("54"));
    EXPECT_EQ(item(doc, 1, 0).rect.top(), Top);
}

TEST(PageComposerTest, TableColumnsTakeTheirWidthsFromTheFormat)
{
    PageComposer doc = composer();
    doc.setSpacing(50, 50);
    doc.table(QStringLiteral("<1000|<2000|>3000;"), QStringLiteral("A|B|C;"), QString());
    doc.table(QStringLiteral("<1000|<2000|>3000;"), QStringLiteral("A|B|C;"),
              QStringLiteral("x|y|z;"));
    doc.endDoc();
    // The header row once, in bold, then the body row below it.
    EXPECT_EQ(doc.pageLines(0), (QStringList { "A", "B", "C", "x", "y", "z" }));
    const int rowHeight = 50 + 240 + 50;
    const struct
    {
        int index;
        QRectF rect;
        Qt::Alignment align;
    } cells[] = {
        { 0, QRectF(Left + 40, Top + 50, 920, 240), Qt::AlignLeft },
        { 1, QRectF(Left + 1040, Top + 50, 1920, 240), Qt::AlignLeft },
        { 2, QRectF(Left + 3040, Top + 50, 2920, 240), Qt::AlignRight },
        { 3, QRectF(Left + 40, Top + rowHeight + 50, 920, 240), Qt::AlignLeft },
        { 5, QRectF(Left + 3040, Top + rowHeight + 50, 2920, 240), Qt::AlignRight },
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(item(doc, 0, c.index).rect, c.rect);
        EXPECT_EQ(item(doc, 0, c.index).align, c.align);
    }
    EXPECT_TRUE(item(doc, 0, 0).font.bold);
    EXPECT_FALSE(item(doc, 0, 3).font.bold);
    EXPECT_EQ(doc.currentY(), Top + 2 * rowHeight);
}

TEST(PageComposerTest, TableTextParsing)
{
    const struct
    {
        QString header;
        QString body;
        QStringList lines;
        int rows; // rows that took room
    } cases[] = {
        { QStringLiteral(";"), QString(), {}, 0 }, // empty header: nothing
        { QStringLiteral(";"), QStringLiteral(";"), {}, 1 }, // one empty row
        { QStringLiteral("H;"), QStringLiteral("a;b;"), { "a", "b" }, 2 },
        { QStringLiteral("H;"), QStringLiteral("a|extra;"), { "a" }, 1 }, // cells past the columns
        { QStringLiteral("H;"), QStringLiteral("no end"), { "no end" }, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.header + c.body).toStdString());
        PageComposer doc = composer();
        doc.table(QStringLiteral("<3000;"), c.header, c.body);
        EXPECT_EQ(doc.pageLines(0), c.lines);
        EXPECT_EQ(doc.currentY(), Top + 240 * c.rows);
    }
}

TEST(PageComposerTest, CellsGivenAsListsKeepSeparatorsInTheirText)
{
    PageComposer doc = composer();
    doc.table(QStringLiteral("<2000|<5000;"), QStringLiteral(";"),
              QList<QStringList> { { QStringLiteral("a|b"), QStringLiteral("one; two") } });
    EXPECT_EQ(doc.pageLines(0), (QStringList { "a|b", "one; two" }));
}

TEST(PageComposerTest, CellTextWrapsAndTheRowTakesItsTallestCell)
{
    PageComposer doc = composer();
    // 1080 twips of text room: nine characters to a line.
    doc.table(QStringLiteral("<1160|<3000;"), QStringLiteral(";"),
              QStringLiteral("aaaa bbbb cccc|x;"));
    EXPECT_EQ(doc.pageLines(0), (QStringList { "aaaa bbbb", "cccc", "x" }));
    EXPECT_EQ(doc.currentY(), Top + 2 * 240);
}

TEST(PageComposerTest, RowsBreakWholeToTheNextPageAndTheHeaderStaysOnce)
{
    PageComposer doc = composer();
    doc.setSpacing(50, 50);
    const QString format = QStringLiteral("<2000|<5000;");
    const QString header = QStringLiteral("Word|Definition;");
    doc.table(format, header, QString());
    // Rows of 340 twips: the header and 37 rows end at 1440 + 38 * 340 = 14360.
    for (int k = 0; k < 40; ++k)
        doc.table(format, header, QStringLiteral("w%1|d%1;").arg(k));
    doc.endDoc();
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList first = doc.pageLines(0);
    EXPECT_EQ(first.first(), QStringLiteral("Word"));
    EXPECT_EQ(first.last(), QStringLiteral("d36"));
    const QStringList second = doc.pageLines(1);
    EXPECT_EQ(second.first(), QStringLiteral("w37"));
    EXPECT_FALSE(second.contains(QStringLiteral("Word")));
    EXPECT_EQ(item(doc, 1, 0).rect.top(), Top + 50);
}

TEST(PageComposerTest, PicturesStayWhereTheyArePutAndThePositionMovesOnlyWhenSet)
{
    PageComposer doc = composer();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    doc.picture(image, QRect(1800, 2880, 8640, 8640));
    EXPECT_EQ(doc.currentY(), Top);
    doc.setCurrentY(2880 + 8640 + 1440);
    doc.paragraph(QStringLiteral("below"));
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(item(doc, 0, 1).rect.top(), 12960);
    // A position past the bottom margin starts a new page.
    doc.setCurrentY(Bottom);
    doc.paragraph(QStringLiteral("next"));
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(item(doc, 1, 0).rect.top(), Top);
}

TEST(PageComposerTest, APositionPastTheBottomMarginStartsAPageOnlyForWhatFollows)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const struct
    {
        const char *what;
        std::function<void(PageComposer &)> print;
        int pages;
        int top; // of the first item on the last page
    } cases[] = {
        { "nothing", [](PageComposer &) {}, 1, -1 },
        { "a paragraph", [](PageComposer &doc) { doc.paragraph(QStringLiteral("next")); }, 2,
          Top + 50 },
        { "a table row",
          [](PageComposer &doc) {
              doc.table(QStringLiteral("<2000;"), QStringLiteral(";"), QStringLiteral("row;"));
          },
          2, Top + 50 },
        { "a picture",
          [&image](PageComposer &doc) { doc.picture(image, QRect(Left, 2000, 100, 100)); }, 2,
          2000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageComposer doc = composer();
        doc.setSpacing(50, 50);
        doc.picture(image, QRect(Left, Top, 9360, Bottom - Top));
        doc.setCurrentY(Bottom + 1440);
        c.print(doc);
        doc.endDoc();
        ASSERT_EQ(doc.pageCount(), c.pages);
        if (c.pages > 1) {
            ASSERT_FALSE(doc.pages().last().items.isEmpty());
            EXPECT_EQ(doc.pages().last().items.first().rect.top(), c.top);
        }
    }
}

TEST(PageComposerTest, HeaderStandsOnEveryPage)
{
    const struct
    {
        QString header;
        QStringList lines;
    } cases[] = {
        { QStringLiteral("Title"), { "Title" } },
        { QStringLiteral("|Title"), { "Title" } },
        { QStringLiteral("L|C|R"), { "L", "C", "R" } },
        { QString(), {} },
    };
    for (const auto &c : cases) {
        PageComposer doc = composer();
        doc.setHeader(c.header);
        for (int i = 0; i < 60; ++i)
            doc.paragraph(QStringLiteral("p"));
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pageLines(1).mid(0, c.lines.size()), c.lines);
    }
}

TEST(PageComposerTest, StartDocDropsTheDocument)
{
    PageComposer doc = composer();
    for (int i = 0; i < 60; ++i)
        doc.paragraph(QStringLiteral("p"));
    doc.startDoc();
    doc.endDoc();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pageLines(0).isEmpty());
    EXPECT_EQ(doc.currentY(), Top);
}

TEST(PageComposerTest, FontMeasureFollowsTheFontSize)
{
    // The real reference device: twice the size, twice the measure.
    FontMeasure m;
    const SheetFont small { QStringLiteral("Courier New"), 10 };
    const SheetFont large { QStringLiteral("Courier New"), 20 };
    const double w = m.width(small, QStringLiteral("WWWW"));
    EXPECT_GT(w, 0);
    EXPECT_NEAR(m.width(large, QStringLiteral("WWWW")), 2 * w, w * 0.02);
    EXPECT_NEAR(m.lineHeight(large), 2 * m.lineHeight(small), m.lineHeight(small) * 0.05);
    // A line of a font is about its size high: 10 points are 200 twips.
    EXPECT_GT(m.lineHeight(small), 180);
    EXPECT_LT(m.lineHeight(small), 300);
}

TEST(PageComposerTest, PrintedPdfHoldsTheRangeOnceForEachCopy)
{
    TempHome home;
    PageComposer doc; // the real fonts
    doc.setFont({ QStringLiteral("Arial"), 12 });
    doc.setHeader(QStringLiteral("Sheet title"));
    for (int i = 0; i < 120; ++i)
        doc.paragraph(QStringLiteral("line%1").arg(i));
    doc.endDoc();
    const int n = doc.pageCount();
    ASSERT_GE(n, 3);

    const struct
    {
        int first;
        int last;
        int copies;
        int pages;
        QString firstLine;
    } cases[] = {
        { 1, n, 1, n, QStringLiteral("line0") },
        { 2, 3, 2, 4, doc.pageLines(1).at(1) },
        { n, n, 1, 1, doc.pageLines(n - 1).at(1) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " x" << c.copies);
        const QString path = home.file(QStringLiteral("out.pdf"));
        {
            QPdfWriter writer(path);
            setUpDevice(writer, doc.page());
            printPages(writer, doc, c.first, c.last, c.copies);
        }
        EXPECT_EQ(pdfPageCount(path), c.pages);
        const QString text = pdfText(path);
        EXPECT_EQ(text.count(QStringLiteral("Sheet title")), c.pages);
        EXPECT_EQ(text.count(c.firstLine + QLatin1Char('\n')), c.copies);
    }
}

TEST(PageComposerTest, PrintingOnADeviceThatCannotOpenIsReported)
{
    PageComposer doc = composer();
    doc.paragraph(QStringLiteral("x"));
    QPdfWriter writer(QStringLiteral("/nonexistent-folder/out.pdf"));
    EXPECT_THROW(printPages(writer, doc, 1, 1, 1), platform::Error);
}

// A heading kept with what follows it: where the next paragraph or table
// row goes to a new page, the heading goes with it; where both fit, or
// where the heading starts its page anyway, it stays.
TEST(PageComposerTest, AHeadingKeptWithTheNextGoesOnThePageOfTheNext)
{
    // 54 lines of 240 twips fill a page from Top to Bottom.
    const struct
    {
        const char *what;
        int before; // lines above the heading
        std::function<void(PageComposer &)> next;
        int headingPage;
        int nextPage;
    } cases[] = {
        { "heading on the last line, a paragraph next", 53,
          [](PageComposer &doc) { doc.paragraph(QStringLiteral("next")); }, 1, 1 },
        { "heading on the last line, a table row next", 53,
          [](PageComposer &doc) {
              doc.table(QStringLiteral("<2000;"), QStringLiteral(";"), QStringLiteral("next;"));
          },
          1, 1 },
        { "heading on the last line but one", 52,
          [](PageComposer &doc) { doc.paragraph(QStringLiteral("next")); }, 0, 0 },
        { "an empty line, then the next, after the heading", 52,
          [](PageComposer &doc) {
              doc.paragraph(QString());
              doc.paragraph(QStringLiteral("next"));
          },
          1, 1 },
        { "heading at the top, the next longer than a page", 0,
          [](PageComposer &doc) {
              QStringList words(60 * 2, QStringLiteral("word"));
              doc.paragraph(QStringLiteral("next ") + words.join(QLatin1Char(' ')));
          },
          0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageComposer doc = composer(); // 12 points: 24 characters make a line of 2880
        doc.setFont({ QStringLiteral("Arial"), 12 });
        for (int i = 0; i < c.before; ++i)
            doc.paragraph(QStringLiteral("line"));
        doc.paragraph(QStringLiteral("Heading:"), 0, true);
        c.next(doc);
        doc.paragraph(QStringLiteral("after"));
        doc.endDoc();
        int headingPage = -1;
        int nextPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList lines = doc.pageLines(p);
            if (lines.contains(QStringLiteral("Heading:")))
                headingPage = p;
            if (nextPage < 0 && std::any_of(lines.begin(), lines.end(), [](const QString &l) {
                    return l.startsWith(QStringLiteral("next"));
                }))
                nextPage = p;
        }
        EXPECT_EQ(headingPage, c.headingPage);
        EXPECT_EQ(nextPage, c.nextPage);
        if (c.headingPage == 1) {
            // The heading starts the page, the next below it as if
            // printed there, and the page it left ends where it was.
            EXPECT_EQ(doc.pageLines(0).size(), c.before);
            ASSERT_GE(doc.pages().at(1).items.size(), 2);
            EXPECT_EQ(item(doc, 1, 0).text, QStringLiteral("Heading:"));
            EXPECT_EQ(item(doc, 1, 0).rect.top(), Top);
            EXPECT_GE(item(doc, 1, 1).rect.top(), Top + 240);
            EXPECT_EQ(doc.pageLines(1).last(), QStringLiteral("after"));
        }
    }
}

// Rows kept with the next go on to the page of what follows them only where
// that page holds them with its first line: on a page too short for that
// they stay, and nothing is pushed past the bottom margin.
TEST(PageComposerTest, KeptRowsStayWhereThePageCannotHoldThemWithTheNextLine)
{
    // 600 twips between the margins: a line of 6 points (120) and two rows
    // of 12 points (240) fill it; the two rows and a third take 720.
    PageGeometry page;
    page.height = 2 * 1440 + 600;
    PageComposer doc(gridMeasure(), page);
    doc.setFont({ QStringLiteral("Arial"), 6 });
    doc.paragraph(QStringLiteral("small"));
    doc.setFont({ QStringLiteral("Arial"), 12 });
    const QString format = QStringLiteral("<9360;");
    doc.table(format, QStringLiteral(";"), QList<QStringList> { { "kept 1" } }, true);
    doc.table(format, QStringLiteral(";"), QList<QStringList> { { "kept 2" } }, true);
    doc.table(format, QStringLiteral(";"), QList<QStringList> { { "next" } });
    doc.endDoc();
    ASSERT_EQ(doc.pageCount(), 2);
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PageItem &item : doc.pages().at(p).items)
            EXPECT_LE(item.rect.bottom(), doc.bottomLimit())
                << item.text.toStdString() << " on page " << p + 1;
    EXPECT_EQ(doc.pageLines(0), (QStringList { "small", "kept 1", "kept 2" }));
    EXPECT_EQ(doc.pageLines(1), QStringList { "next" });
}

// A blank line parts what is above it from what follows: one that would
// start a page, or stand at the top of a page a break started, takes no
// room there, so the next page starts with text; on the first page it
// keeps its line.
TEST(PageComposerTest, ABlankLineTakesNoRoomAtTheTopOfALaterPage)
{
    // 54 lines of 240 twips fill a page.
    const struct
    {
        const char *what;
        int before; // lines above the blank one
        int nextPage;
        int nextTop;
    } cases[] = {
        { "blank line on the last line", 53, 1, Top },
        { "blank line past the last line", 54, 1, Top },
        { "blank line in the middle", 20, 0, Top + 21 * 240 },
        { "blank line at the top of the first page", 0, 0, Top + 240 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &blank : { QString(), QStringLiteral("     ") }) {
            PageComposer doc = composer();
            for (int i = 0; i < c.before; ++i)
                doc.paragraph(QStringLiteral("line"));
            doc.paragraph(blank);
            doc.paragraph(QStringLiteral("next"));
            doc.endDoc();
            const QList<PageItem> &items = doc.pages().last().items;
            ASSERT_EQ(doc.pageCount(), c.nextPage + 1);
            EXPECT_EQ(items.last().text, QStringLiteral("next"));
            EXPECT_EQ(items.last().rect.top(), c.nextTop);
            if (c.nextPage > 0) {
                EXPECT_EQ(items.first().text, QStringLiteral("next"));
            }
        }
    }
}

namespace {

// Thrown by CountingMeasure once its budget is spent.
struct BudgetSpent
{
};

// The reference device, counting the characters it measures. Past its
// budget it stops the layout, so that work growing with the square of a
// text ends in a failure rather than in a wait.
class CountingMeasure : public GridMeasure
{
public:
    explicit CountingMeasure(qint64 budget) : m_budget(budget) { }
    double width(const SheetFont &font, const QString &text) const override
    {
        m_measured += text.size();
        if (m_measured > m_budget)
            throw BudgetSpent();
        return GridMeasure::width(font, text);
    }
    qint64 measured() const { return m_measured; }

private:
    qint64 m_budget;
    mutable qint64 m_measured = 0;
};

// A title of about length characters, of words that differ from each other
// as a pasted text's do.
QString longTitle(int length)
{
    QString title;
    for (int k = 0; title.size() < length; ++k)
        title += QStringLiteral("castle%1 of the keep ").arg(k);
    return title.left(length).trimmed();
}

} // namespace

// A long title is laid out in work that grows with its length: each of its
// characters is measured a bounded number of times, besides the lines a
// page can show, tried at each size; the rest of a title that overflows its
// room is not laid out at every size. It keeps its layout: set smaller, down
// to the least legible size, until it takes no more than a third of the room
// between the margins; past that, the lines that fit there, from its start.
TEST(PageComposerTest, ALongTitleIsLaidOutInWorkThatGrowsWithItsLength)
{
    // Letter, one-inch margins: a third of 12960 twips is 4320; the title
    // font (16 points bold, as over a list in 12 points) gets smaller.
    constexpr qint64 MeasuredPerCharacter = 10;
    constexpr qint64 MeasuredForTheLines = 250000;
    for (const int length : { 2000, 10000, 40000 }) {
        SCOPED_TRACE(length);
        const QString title = longTitle(length);
        auto measure = std::make_shared<CountingMeasure>(MeasuredPerCharacter * length
                                                         + MeasuredForTheLines);
        PageComposer doc(measure);
        try {
            doc.setHeaderFont({ QStringLiteral("Arial"), 16, true });
            doc.setHeader(title);
        } catch (const BudgetSpent &) {
            ADD_FAILURE() << "more than " << MeasuredPerCharacter << " characters measured for "
                          << "each character of the title, and " << MeasuredForTheLines
                          << " for its lines";
            continue;
        }
        const QStringList lines = doc.pageLines(0);
        const int size = doc.headerFontUsed().size;
        // A line of 6 points is 120 twips: (4320 - 60) / 120 = 35 lines.
        if (length == 2000) {
            EXPECT_GT(size, LeastLegibleSize);
            EXPECT_LT(size, 16);
            EXPECT_FALSE(doc.cramped());
            EXPECT_EQ(lines.join(QLatin1Char(' ')), title);
        } else {
            EXPECT_EQ(size, LeastLegibleSize);
            EXPECT_TRUE(doc.cramped());
            EXPECT_EQ(lines.size(), 35);
            EXPECT_TRUE(title.startsWith(lines.join(QLatin1Char(' '))));
        }
        for (const QString &line : lines)
            EXPECT_LE(line.size() * size * 10, 9360) << line.toStdString();
        EXPECT_LE(double(lines.size()) * size * 20 + size * 10, 4320);
        EXPECT_EQ(doc.contentTop(), Top + int(std::ceil(lines.size() * size * 20 + size * 10)));
    }
}

// A blank line, whether an empty paragraph or a table row of blank cells,
// parts what is above it from what follows: at the top of a page that a
// break started there is nothing above it, so it takes no room there, and
// blank lines kept with what follows do not go on to its page with it. On
// the first page, and between texts, it keeps its line.
TEST(PageComposerTest, ABlankRowOrKeptBlankLineTakesNoRoomAtTheTopOfALaterPage)
{
    const QString format = QStringLiteral("<9360;");
    const QString none = QStringLiteral(";");
    const auto blankRow = [&](PageComposer &doc, bool kept) {
        doc.table(format, none, QList<QStringList> { { QStringLiteral("  ") } }, kept);
    };
    const auto blankParagraph
        = [](PageComposer &doc, bool kept) { doc.paragraph(QStringLiteral("     "), 0, kept); };
    // 54 lines of 240 twips fill a page.
    const struct
    {
        const char *what;
        int before; // lines above the blank ones
        std::function<void(PageComposer &)> blanks;
        int nextPage;
        int nextTop;
    } cases[] = {
        { "a blank row past the last line", 54, [&](PageComposer &doc) { blankRow(doc, false); }, 1,
          Top },
        { "a blank row on the last line", 53, [&](PageComposer &doc) { blankRow(doc, false); }, 1,
          Top },
        { "a kept blank line on the last line, a blank row past it", 53,
          [&](PageComposer &doc) {
              blankParagraph(doc, true);
              blankRow(doc, true);
          },
          1, Top },
        { "a kept blank line and a kept blank row on the last two lines", 52,
          [&](PageComposer &doc) {
              blankParagraph(doc, true);
              blankRow(doc, true);
          },
          1, Top },
        { "a blank row in the middle", 20, [&](PageComposer &doc) { blankRow(doc, false); }, 0,
          Top + 21 * 240 },
        { "a kept blank line and a kept blank row in the middle", 20,
          [&](PageComposer &doc) {
              blankParagraph(doc, true);
              blankRow(doc, true);
          },
          0, Top + 22 * 240 },
        { "a blank row at the top of the first page", 0,
          [&](PageComposer &doc) { blankRow(doc, false); }, 0, Top + 240 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageComposer doc = composer();
        for (int i = 0; i < c.before; ++i)
            doc.paragraph(QStringLiteral("line"));
        c.blanks(doc);
        doc.table(format, none, QList<QStringList> { { QStringLiteral("next") } });
        doc.endDoc();
        ASSERT_EQ(doc.pageCount(), c.nextPage + 1);
        const QList<PageItem> &items = doc.pages().last().items;
        EXPECT_EQ(items.last().text, QStringLiteral("next"));
        EXPECT_EQ(items.last().rect.top(), c.nextTop);
        if (c.nextPage > 0) {
            EXPECT_EQ(items.first().text, QStringLiteral("next"));
        }
    }
}

namespace {

// The reference device with letters whose ink reaches past their advance,
// as slanted and hooked letters do: a "j" that starts a text reaches a
// character's width (10 twips a point) left of its start, and an "f" that
// ends one a character's width right of its end.
class InkyMeasure : public GridMeasure
{
public:
    InkSpan ink(const SheetFont &font, const QString &text) const override
    {
        const QString inked = text.trimmed();
        const double start = double(text.indexOf(inked)) * font.size * 10;
        InkSpan span { start, start + width(font, inked) };
        if (inked.startsWith(QLatin1Char('j')))
            span.left -= font.size * 10;
        if (inked.endsWith(QLatin1Char('f')))
            span.right += font.size * 10;
        return span;
    }
};

} // namespace

// A line is drawn where its ink stays between the margins and inside its
// cell, and is broken where its ink would reach past either end of the
// line.
TEST(PageComposerTest, InkThatReachesPastALinesEndsStaysBetweenTheMargins)
{
    // 12 points: characters and ink past them of 120 twips; 78 characters
    // fill the 9360 twips between the margins.
    const QString a(75, QLatin1Char('a'));
    const struct
    {
        const char *what;
        std::function<void(PageComposer &)> print;
        QStringList lines;
        QList<double> lefts;
    } cases[] = {
        { "a hooked letter at the margin",
          [](PageComposer &doc) { doc.paragraph(QStringLiteral("jam jar")); },
          { "jam jar" },
          { Left + 120 } },
        { "a leaning letter at the end of a full line",
          [&](PageComposer &doc) { doc.paragraph(a + QStringLiteral(" if not")); },
          { a, "if not" },
          { Left, Left } },
        { "a full line that starts with a hooked letter",
          [&](PageComposer &doc) { doc.paragraph(QStringLiteral("jab ") + a.mid(1)); },
          { "jab", a.mid(1) },
          { Left + 120, Left } },
        { "a hooked letter in a table cell at the margin",
          [](PageComposer &doc) {
              doc.table(QStringLiteral("<2000|<7360;"), QStringLiteral(";"),
                        QList<QStringList> { { QStringLiteral("jam"), QStringLiteral("jar") } });
          },
          { "jam", "jar" },
          { Left + PageComposer::CellPadding + 120,
            Left + 2000 + PageComposer::CellPadding + 120 } },
        { "a hooked letter in a centred line nearly as wide as the page",
          [&](PageComposer &doc) {
              doc.setTextAlign(PageComposer::AlignCentre);
              doc.paragraph(QStringLiteral("j") + a + QStringLiteral("a"));
          },
          { QStringLiteral("j") + a + QStringLiteral("a") },
          { Left + 120 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto measure = std::make_shared<InkyMeasure>();
        PageComposer doc(measure);
        doc.setFont({ QStringLiteral("Arial"), 12 });
        c.print(doc);
        doc.endDoc();
        EXPECT_EQ(doc.pageLines(0), c.lines);
        const QList<PageItem> &items = doc.pages().at(0).items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const PageItem &line = items.at(i);
            SCOPED_TRACE(line.text.toStdString());
            if (i < c.lefts.size()) {
                EXPECT_EQ(line.rect.left(), c.lefts.at(i));
            }
            // Where it is drawn: from the left, or centred by its width.
            const double width = measure->width(line.font, line.text);
            const double start = line.align & Qt::AlignHCenter
                ? line.rect.left() + (line.rect.width() - width) / 2
                : line.rect.left();
            const InkSpan ink = measure->ink(line.font, line.text);
            EXPECT_GE(start + ink.left, Left);
            EXPECT_LE(start + ink.right, Left + 9360);
        }
    }
}
