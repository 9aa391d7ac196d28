// Page headers of any size, indents and length, printed above a few clues
// through a target that keeps every piece of text drawn: each header's
// characters reach the paper once, in order, inside its box, and the
// headers leave the body room for every clue.

#include "drawntext.h"
#include "gridwright/core/gridfixture.h"
#include "hostileheader.h"
#include "printfake.h"

#include "gridwright/core/textutils.h"
#include "gridwright/output/richlayout.h"
#include "platform/codepage.h"
#include "platform/rtfreader.h"
#include "testutil.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

const QSize A4(210, 297);
const QSize Letter(216, 279);

QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace() || c == QChar::ParagraphSeparator; });
    return text;
}

// Within two twips; a box may have no width.
bool inside(const QRectF &box, const QRectF &room)
{
    return box.left() >= room.left() - 2 && box.right() <= room.right() + 2
        && box.top() >= room.top() - 2 && box.bottom() <= room.bottom() + 2;
}

std::string boxText(const QRectF &box)
{
    return QStringLiteral("(%1, %2) to (%3, %4)")
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom())
        .toStdString();
}

// A small puzzle: four words, each with its clue.
std::unique_ptr<TGrid> cluedGrid()
{
    auto grid = gridFromRows({ "CAT", "A#O", "BOX" });
    grid->Title = "Sea";
    grid->Author = "Ann";
    grid->Copyright = "(c) Ann";
    grid->Description = "Waves";
    grid->FileName = "/tmp/puzzles/sea.gw4";
    setPlainClue(*grid, 1, 1, true, "Feline pet");
    setPlainClue(*grid, 1, 3, true, "Square container");
    setPlainClue(*grid, 1, 1, false, "Hired car");
    setPlainClue(*grid, 3, 1, false, "Yuletide carol");
    return grid;
}

const QStringList ClueTexts = { "Feline pet", "Square container", "Hired car", "Yuletide carol" };

// The header's text with its codes expanded, worked out apart from the run:
// a code is "%" and one of the code letters, in either case; any other "%"
// stays as typed. Null for a header with no text, which takes no room.
QString expectedHeader(const QByteArray &rtf, const TGrid &grid, int page)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    if (!platform::insertRtf(cursor, rtf, TwipsPerInch))
        cursor.insertText(platform::defaultCodePage().toQString(rtf));
    if (document.characterCount() <= 1)
        return {};
    const QString text = document.toPlainText();
    const auto value = [&](QChar letter) -> QString {
        switch (letter.toUpper().unicode()) {
        case 'T':
            return QString::fromLatin1(grid.Title);
        case 'A':
            return QString::fromLatin1(grid.Author);
        case 'C':
            return QString::fromLatin1(grid.Copyright);
        case 'I':
            return QString::fromLatin1(grid.Description);
        case 'F':
            return QStringLiteral("sea.gw4");
        case 'P':
            return grid.FileName;
        case 'W':
            return QString::number(grid.Cols);
        case 'H':
            return QString::number(grid.Rows);
        case 'Y':
            return QStringLiteral("2026");
        case 'M':
            return QStringLiteral("3");
        case 'D':
            return QStringLiteral("7");
        case 'N':
            return QStringLiteral("4");
        case 'B':
            return QStringLiteral("1");
        case 'G':
            return QString::number(page);
        }
        return QStringLiteral("%") + letter;
    };
    QString expanded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()
            && QStringLiteral("TACIFPWHYMDNBG").contains(text[i + 1].toUpper())) {
            expanded += value(text[i + 1]);
            ++i;
        } else {
            expanded += text[i];
        }
    }
    return expanded;
}

struct HeaderPrint
{
    TPageHeaders headers;
    bool eachPage = true;
    QSize paper = A4;
};

// Prints the headers above the clues and checks every piece of text drawn:
// each header's characters once, in order, inside its box and on the
// paper, none cut by its clip; on every page with headers the headers
// within their share of it (half with headers on every page, else all of
// it), the body below them, and every clue printed. Gives the faults found.
std::vector<std::string> faultsOf(const HeaderPrint &c)
{
    std::vector<std::string> faults;
    auto grid = cluedGrid();
    TDrawnTextTarget target(c.paper);
    target.measureInk = true;
    FakePrintHost host;
    TPrintOptions options = only(false, false, true);
    options.Headers = true;
    options.EachPage = c.eachPage;
    TPrintSettings settings;
    settings.Today = QDate(2026, 3, 7);
    settings.Headers = c.headers;
    TPrintout run(target, host, options, settings);
    run.Execute(*grid);
    if (!target.ended)
        faults.push_back("the job did not end");
    const QRectF paper(QPointF(0, 0), target.PageTwips());
    const QByteArray *const rtfs[] = { &c.headers.TopLeft, &c.headers.TopRight, &c.headers.Main };
    QString clues;
    for (int page = 1; page <= target.pages; ++page) {
        const std::string where = "page " + std::to_string(page) + ": ";
        const bool headed = c.eachPage || page == 1;
        // The headers the page should carry, and the boxes the run gave them.
        QStringList expected;
        for (const QByteArray *rtf : rtfs) {
            const QString text = expectedHeader(*rtf, *grid, page);
            if (headed && !text.isNull())
                expected << text;
        }
        std::vector<QRectF> boxes;
        for (const TPlacedItem &item : placedOf(run.Placed, TPlacedItem::Header)) {
            if (item.page == page)
                boxes.push_back(QRectF(item.box).translated(0, run.TopTwips));
        }
        if (boxes.size() != std::size_t(expected.size())) {
            faults.push_back(where + std::to_string(boxes.size()) + " headers where "
                             + std::to_string(expected.size()) + " belong");
            continue;
        }
        qreal headersBottom = run.TopTwips;
        for (const QRectF &box : boxes)
            headersBottom = std::max(headersBottom, box.bottom());
        const qreal share = c.eachPage ? run.HeightTwips / 2.0 : run.HeightTwips;
        if (headersBottom - run.TopTwips > share + 2) {
            faults.push_back(where + "the headers reach " + std::to_string(headersBottom)
                             + ", past their share");
        }
        std::vector<QString> drawnHeaders(boxes.size());
        std::string outside;
        for (const TDrawnText &d : target.drawn) {
            // A mark drawn on its own has a box of no width.
            if (d.page != page
                || (d.clipped && !d.clip.intersects(d.box.adjusted(-0.5, -0.5, 0.5, 0.5))))
                continue;
            // A header's text is drawn clipped to its box; the clue lists'
            // labels and headings without a clip, their text clipped below
            // the headers. A header's box may touch another's.
            std::size_t k = boxes.size();
            qreal most = 0;
            for (std::size_t b = 0; d.clipped && b < boxes.size(); ++b) {
                const QRectF shared = boxes[b] & d.clip;
                if (shared.width() * shared.height() > most) {
                    most = shared.width() * shared.height();
                    k = b;
                }
            }
            // The ink, not the box: raised and lowered letters are drawn
            // smaller than their box says, and a glyph's ink can reach past
            // its box (an italic's overhang, stacked marks). Blanks have
            // none.
            const bool header = d.clipped && k < boxes.size();
            const bool placed = d.ink.isEmpty()
                || ((!d.clipped || inside(d.ink, d.clip)) && inside(d.ink, paper)
                    && (header ? inside(d.ink, boxes[k]) : d.ink.top() >= headersBottom - 2));
            if (!placed && outside.empty()) {
                outside = where + (header ? "header" : "body") + " text \""
                    + d.text.left(40).toStdString() + "\" inked " + boxText(d.ink) + ", clip "
                    + boxText(d.clip) + ", header box "
                    + (k < boxes.size() ? boxText(boxes[k]) : std::string("none"))
                    + ", the headers reaching " + std::to_string(headersBottom);
            }
            if (header)
                drawnHeaders[k] += d.text;
            else if (d.clipped)
                clues += d.text;
        }
        if (!outside.empty())
            faults.push_back(outside);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const std::string difference
                = firstDifference(withoutBlanks(drawnHeaders[k]), withoutBlanks(expected[k]));
            if (!difference.empty()) {
                faults.push_back(where + "header " + std::to_string(k + 1) + " of "
                                 + std::to_string(boxes.size()) + " drawn " + difference);
            }
        }
    }
    const std::string difference
        = firstDifference(withoutBlanks(clues), withoutBlanks(ClueTexts.join(QString())));
    if (!difference.empty())
        faults.push_back("the clues drawn " + difference);
    return faults;
}

bool printedWhole(const HeaderPrint &c)
{
    const std::vector<std::string> faults = faultsOf(c);
    for (const std::string &fault : faults)
        ADD_FAILURE() << fault;
    return faults.empty();
}

// Headers taller than their share, set far aside by their indents, in
// letters larger than the page, or with letters whose ink reaches past their
// line or that Qt lays out or draws amiss: each prints whole, smaller where
// it must, and leaves the clues their room.
TEST(HeaderPrint, TallIndentedAndHugeHeadersPrintWholeAboveEveryClue)
{
    const auto lines = [](int count, const QByteArray &separator) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
        for (int k = 1; k <= count; ++k)
            rtf += "Header line " + QByteArray::number(k) + separator;
        return rtf + '}';
    };
    const auto main = [](const QByteArray &controls) {
        return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard" + controls
            + "\\f0\\fs24 Sea by Ann, page %G: indents far aside\\par}";
    };
    struct Case
    {
        const char *name;
        TPageHeaders headers;
        bool eachPage;
        QSize paper;
    };
    const Case cases[] = {
        { "short headers with codes",
          { "{\\rtf1 Left %T}", "{\\rtf1 Right page %G}", "{\\rtf1\\b Main by %A}" },
          true,
          A4 },
        { "80 lines on every page", { {}, {}, lines(80, "\\par ") }, true, A4 },
        { "80 lines on the first page", { {}, {}, lines(80, "\\par ") }, false, A4 },
        { "300 broken lines on every page", { {}, {}, lines(300, "\\line ") }, true, Letter },
        { "three tall headers on every page",
          { lines(60, "\\par "), lines(30, "\\par "), lines(60, "\\par ") },
          true,
          Letter },
        { "a tall top header over a short main one",
          { lines(90, "\\par "), {}, "{\\rtf1 Main}" },
          true,
          A4 },
        { "left indent of 22 inches", { {}, {}, main("\\li31680") }, true, A4 },
        { "both indents of 10 inches", { {}, {}, main("\\li15000\\ri15000") }, true, A4 },
        { "first line indent of 22 inches", { {}, {}, main("\\fi31680") }, true, A4 },
        { "right indent of 22 inches", { {}, {}, main("\\ri31680") }, true, A4 },
        { "right and first line indents of 22 inches",
          { {}, {}, main("\\ri31680\\fi31680") },
          true,
          A4 },
        { "indents in the top headers",
          { main("\\li31680"), main("\\ri31680\\fi-31680"), {} },
          true,
          Letter },
        { "1638 point letters",
          { {}, {}, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs3276 Wg}" },
          true,
          A4 },
        { "1638 point letters on the first page",
          { "{\\rtf1\\fs3276 L}", "{\\rtf1\\fs3276 R}", "{\\rtf1\\fs3276 Main}" },
          false,
          Letter },
        { "1638 point letters among small ones",
          { {}, {}, "{\\rtf1\\fs20 small {\\fs3276 BIG} small again\\par}" },
          true,
          A4 },
        { "paragraphs set 22 inches apart",
          { {}, {}, "{\\rtf1\\pard\\sb31680\\sa31680 One\\par Two\\par Three\\par}" },
          true,
          A4 },
        { "text after a tab drawn past the end of a justified line",
          { {},
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f2\\fmodern Courier New;}{\\f3 No "
            "Such Font;}}\\pard\\qj {\\f3\\b t D0RHmxwSf59Vb4HLUbVRDRkoBr2luxJeaw8si6yAggZby7y"
            "h9oAfF MxWSw %Wf }{ ERyC8dGZ3gS hGy pOohNtzqh10 \\tab }{\\f2\\sub VrB "
            "\\'e9}{\\fs49\\ul %gwFuf6Kac3Gb }\\par}",
            {} },
          true,
          A4 },
        { "marks after blanks at the ends of lines",
          { {}, {}, "{\\rtf1\\fs40 abc \\u776?\\line def \\u807?\\par}" },
          true,
          A4 },
        { "a mark after a tab to a centred stop far past the page",
          { {}, {}, "{\\rtf1\\pard\\li14674\\tqc\\tx99999\\fs24 abc\\line \\tab \\u776?def\\par}" },
          true,
          A4 },
        { "a mark with nothing under it first on a line",
          { {}, {}, "{\\rtf1\\fs60 \\u776?def\\par}" },
          true,
          A4 },
        { "raised letters on the first line, lowered on the last",
          { {}, {}, "{\\rtf1\\fs40 {\\super \\u214?lj}\\line {\\sub gjy}\\par}" },
          true,
          A4 },
        { "stacked marks",
          { {}, {}, "{\\rtf1\\fs40 x\\u769?\\u769?\\u769?\\u769?d\\par}" },
          true,
          A4 },
        { "italic letters ending a line on the right",
          { {}, {}, "{\\rtf1\\pard\\qr\\i\\fs72 ff\\par}" },
          true,
          A4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(std::chrono::seconds(120), c.name);
        printedWhole({ c.headers, c.eachPage, c.paper });
    }
}

// The text the first page's headers drew, with the box of the main header,
// the only one given.
struct DrawnMain
{
    std::vector<TDrawnText> pieces;
    QRectF box;
};

DrawnMain drawnMain(const QByteArray &rtf)
{
    auto grid = cluedGrid();
    TDrawnTextTarget target(A4);
    target.measureInk = true;
    FakePrintHost host;
    TPrintOptions options = only(false, false, true);
    options.Headers = true;
    options.EachPage = true;
    TPrintSettings settings;
    settings.Headers.Main = rtf;
    TPrintout run(target, host, options, settings);
    run.Execute(*grid);
    DrawnMain main;
    for (const TPlacedItem &item : placedOf(run.Placed, TPlacedItem::Header)) {
        if (item.page == 1)
            main.box = QRectF(item.box).translated(0, run.TopTwips);
    }
    for (const TDrawnText &d : target.drawn) {
        if (d.page == 1 && d.clipped && !d.ink.isEmpty() && inside(d.clip, main.box))
            main.pieces.push_back(d);
    }
    return main;
}

// A header set smaller to fit keeps its letters as large as its lines and
// its room allow: huge letters keep their lines apart, paragraph spacing
// far past the page does not shrink the words, nor a line that Qt takes to
// be millions of twips long, and a long paragraph is laid out wide enough
// to fill its box across.
TEST(HeaderPrint, FittedHeadersStayLegible)
{
    {
        SCOPED_TRACE("two lines of 1638 point letters");
        const QByteArray rtf = "{\\rtf1\\fs3276 l\\line l\\par}";
        EXPECT_TRUE(printedWhole({ { {}, {}, rtf }, true, A4 }));
        const DrawnMain main = drawnMain(rtf);
        EXPECT_EQ(main.pieces.size(), 2u);
        if (main.pieces.size() == 2u) {
            EXPECT_LE(main.pieces[0].ink.bottom(), main.pieces[1].ink.top());
        }
    }
    {
        SCOPED_TRACE("paragraphs set 22 inches apart");
        const QByteArray rtf
            = "{\\rtf1\\pard\\sb31680\\sa31680\\fs24 One\\par Two\\par Three\\par}";
        EXPECT_TRUE(printedWhole({ { {}, {}, rtf }, true, A4 }));
        const DrawnMain main = drawnMain(rtf);
        EXPECT_EQ(main.pieces.size(), 3u);
        // Capitals of 12 points stand some 170 twips tall.
        for (const TDrawnText &d : main.pieces)
            EXPECT_GT(d.ink.height(), 120) << qPrintable(d.text);
    }
    {
        SCOPED_TRACE("a line starting with a tab to a stop far past the page");
        const QByteArray rtf = "{\\rtf1\\pard\\tqr\\tx2147483647\\fs24 \\tab Tab\\tab stop\\par}";
        EXPECT_TRUE(printedWhole({ { {}, {}, rtf }, true, A4 }));
        const DrawnMain main = drawnMain(rtf);
        EXPECT_FALSE(main.pieces.empty());
        for (const TDrawnText &d : main.pieces)
            EXPECT_GT(d.ink.height(), 120) << qPrintable(d.text);
    }
    {
        SCOPED_TRACE("a paragraph of 1500 words");
        QByteArray rtf = "{\\rtf1\\fs24 ";
        for (int k = 1; k <= 1500; ++k)
            rtf += "w" + QByteArray::number(k) + ' ';
        rtf += "\\par}";
        EXPECT_TRUE(printedWhole({ { {}, {}, rtf }, true, A4 }));
        const DrawnMain main = drawnMain(rtf);
        qreal right = 0;
        for (const TDrawnText &d : main.pieces)
            right = std::max(right, d.ink.right());
        EXPECT_GT(right, main.box.left() + main.box.width() * 0.9);
    }
}

// Seeded rounds of hostile headers (hostileheader.h), all three of them, on
// A4 and Letter, on the first page or on every page, in eight blocks that
// can run side by side. GW_HEADER_ROUNDS sets how many rounds in all (say
// 5000 by hand); each round's seed is its number, so that a failed round
// can be run alone: GW_HEADER_FIRST_ROUND=N GW_HEADER_ROUNDS=8, block 0.
constexpr int RandomBlocks = 8;

class RandomHeaders : public testing::TestWithParam<int>
{
};

TEST_P(RandomHeaders, PrintWholeAboveEveryClue)
{
#ifdef __SANITIZE_ADDRESS__
    // Where every access is checked, a few rounds are enough to catch one
    // out of bounds, and hundreds would take minutes.
    constexpr int DefaultRounds = 40;
#else
    constexpr int DefaultRounds = 200;
#endif
    const int rounds = qEnvironmentVariableIsSet("GW_HEADER_ROUNDS")
        ? qEnvironmentVariableIntValue("GW_HEADER_ROUNDS")
        : DefaultRounds;
    const int first = qEnvironmentVariableIntValue("GW_HEADER_FIRST_ROUND");
    const int from = first + rounds * GetParam() / RandomBlocks;
    const int to = first + rounds * (GetParam() + 1) / RandomBlocks;
    const Watchdog watchdog(std::chrono::seconds(60 + to - from), "the header rounds");
    int failed = 0;
    for (int round = from; round < to && failed < 5; ++round) {
        QRandomGenerator random(quint32(round) + 7717);
        HeaderPrint c;
        c.headers.TopLeft = hostileheader::headerRtf(random);
        c.headers.TopRight = hostileheader::headerRtf(random);
        c.headers.Main = hostileheader::headerRtf(random);
        c.eachPage = random.bounded(2) == 0;
        c.paper = random.bounded(2) == 0 ? A4 : Letter;
        SCOPED_TRACE("round " + std::to_string(round) + ": "
                     + c.headers.TopLeft.left(300).toStdString() + " | "
                     + c.headers.TopRight.left(300).toStdString() + " | "
                     + c.headers.Main.left(300).toStdString());
        if (!printedWhole(c))
            ++failed;
    }
    EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RandomHeaders, testing::Range(0, RandomBlocks));

} // namespace
