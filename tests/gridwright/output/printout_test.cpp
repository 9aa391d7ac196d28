// The print run's page layout on a fake target: where grids go and at what
// size, when pages start, the page headers and their codes, copies, and how
// a run that cannot start, fails or is cancelled ends.

#include "drawntext.h"
#include "gridwright/core/gridfixture.h"
#include "printfake.h"

#include "gridwright/core/textutils.h"
#include "gridwright/output/pageheaders.h"

#include "platform/error.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Builds a grid of rows × cols letter squares with no blocks, because each row is cols copies of
// 'A'. It gives the puzzle and the solution the same square size, so a case's printed size depends
// only on the options and the page.
std::unique_ptr<TGrid> blankGrid(int cols, int rows, int squareSize)
{
    QStringList lines;
    for (int r = 0; r < rows; ++r)
        lines << QString(cols, QLatin1Char('A'));
    auto grid = gridFromRows(lines);
    grid->PuzzleSquareSize = grid->SolutionSquareSize = squareSize;
    return grid;
}

// One table row. Sizes and offsets are in hundredths of a millimetre: 2000 is a 20 mm square.
// asked says whether the host should have been asked to scale. Worked example for the height row:
// 5 × 20 squares of 2000 is 10000 wide and 40000 high. The width allows 18000 div 5 = 3600, the
// height allows 25000 div 20 = 1250, and the smaller value wins.
struct GeometryCase
{
    // Also used as the generated test name; characters that are not alphanumeric become '_'.
    const char *name;
    int cols, rows, square;
    bool labels, solution, numbered, centred, answerYes;
    // With labels the width counts one extra square: 6 × 700 = 4200 instead of 3500. An unscaled
    // 30000-wide grid centred on 18000 starts at -6000.
    int expectedSquare, expectedX;
    bool asked;
};

// A printable area of 180 x 250 mm without margins.
const GeometryCase GeometryCases[] = {
    // The width decides: 18000 div 15, not the 16.66 mm the height allows.
    { "too big, scaled by the width", 15, 15, 2000, false, false, true, false, true, 1200, 0,
      true },
    { "too high only, scaled by the height", 5, 20, 2000, false, false, true, false, true, 1250, 0,
      true },
    { "scaled grids are never centred", 15, 15, 2000, false, false, true, true, true, 1200, 0,
      true },
    { "not scaled, centred, starts left of the margin", 15, 15, 2000, false, false, true, true,
      false, 2000, (18000 - 30000) / 2, true },
    { "fits, centred", 5, 5, 700, false, false, true, true, true, 700, (18000 - 3500) / 2, false },
    { "fits, left", 5, 5, 700, false, false, true, false, true, 700, 0, false },
    { "labels widen the puzzle", 5, 5, 700, true, false, true, true, true, 700, (18000 - 4200) / 2,
      false },
    { "labels widen the numbered solution", 5, 5, 700, true, true, true, true, true, 700,
      (18000 - 4200) / 2, false },
    { "no labels on the plain solution", 5, 5, 700, true, true, false, true, true, 700,
      (18000 - 3500) / 2, false },
};

class PrintGridGeometry : public testing::TestWithParam<GeometryCase>
{
};

TEST_P(PrintGridGeometry, SquareSizeAndOffset)
{
    const GeometryCase &c = GetParam();
    auto grid = blankGrid(c.cols, c.rows, c.square);
    grid->SideLabels = c.labels;
    FakePrintTarget target;
    FakePrintHost host;
    // The fake host answers the scaling question with this value. "not scaled" keeps the full 2000
    // square because the answer is no.
    host.scale = c.answerYes;
    // Prints the puzzle alone or the solution alone, so exactly one grid is placed.
    TPrintOptions options = only(!c.solution, c.solution, false);
    options.NumSol = c.numbered;
    options.Centred = c.centred;
    TPrintout run(target, host, options, noMargins());
    run.Execute(*grid);
    // placedOf keeps only the items of the given kind, in the order the run placed them.
    const auto grids = placedOf(run.Placed, TPlacedItem::Grid);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].squareSize, c.expectedSquare);
    EXPECT_EQ(grids[0].box.x(), c.expectedX);
    EXPECT_EQ(host.asked, c.asked ? 1 : 0);
    // A completed run ends the print document on the target.
    EXPECT_TRUE(target.ended);
    // The grid is back in its screen state.
    EXPECT_EQ(grid->YScale, 1);
    // Printing changes these drawing flags on the grid. They must be reset so the same grid draws
    // correctly on screen afterwards.
    EXPECT_FALSE(grid->DrawAllSquares);
    EXPECT_TRUE(grid->DrawingOnScreen);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintGridGeometry, testing::ValuesIn(GeometryCases),
                         [](const auto &info) {
                             // gtest accepts only letters, digits and '_' in parameter names. Each
                             // table name is distinct, so the mapped names stay unique.
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(PrintGrid, ScalingLeavesRoomForTheHeaders)
{
    // At 20 mm the grid is 200 × 400 mm. Without headers the height would allow 1250 per square,
    // so the scale must also subtract the header height to keep the grid on one page below the
    // headers.
    auto grid = blankGrid(10, 20, 2000);
    FakePrintTarget target;
    FakePrintHost host;
    TPrintOptions options = only(true, false, false);
    options.Headers = true;
    TPrintSettings settings = noMargins();
    settings.Headers.Main = "Heading";
    TPrintout run(target, host, options, settings);
    run.Execute(*grid);
    const auto grids = placedOf(run.Placed, TPlacedItem::Grid);
    ASSERT_EQ(grids.size(), 1u);
    // A positive top shows the grid sits below the headers, and its bottom must not pass the 250
    // mm page.
    EXPECT_GT(grids[0].box.y(), 0);
    EXPECT_LE(grids[0].box.y() + grids[0].box.height(), 25000);
    EXPECT_EQ(target.pages, 1);
}

// gridPages lists the page of each placed grid in placing order; pages is the number of pages the
// target was given.
struct FlowCase
{
    const char *name;
    bool puzzle, solution, separate;
    int square;
    std::vector<int> gridPages;
    int pages;
};

const FlowCase FlowCases[] = {
    // 10 rows of 10 mm and one row of space: the solution follows below.
    { "both on one page", true, true, false, 1000, { 1, 1 }, 1 },
    // 11 rows of 20 mm leave 30 mm: the solution goes to the next page.
    { "solution on the next page", true, true, false, 2000, { 1, 2 }, 2 },
    { "separate pages", true, true, true, 1000, { 1, 2 }, 2 },
    { "separate pages, one part", false, true, true, 1000, { 1 }, 1 },
};

class PrintPageFlow : public testing::TestWithParam<FlowCase>
{
};

TEST_P(PrintPageFlow, PartsStartPagesOnlyWhenTheyMust)
{
    const FlowCase &c = GetParam();
    // Ten rows of 10 mm take 100 mm of the 250 mm height, and ten rows of 20 mm take 200 mm. The
    // table's page numbers follow from this.
    auto grid = blankGrid(10, 10, c.square);
    FakePrintTarget target;
    FakePrintHost host;
    TPrintOptions options = only(c.puzzle, c.solution, false);
    options.SeparatePages = c.separate;
    TPrintout run(target, host, options, noMargins());
    run.Execute(*grid);
    std::vector<int> pages;
    for (const TPlacedItem &item : placedOf(run.Placed, TPlacedItem::Grid))
        pages.push_back(item.page);
    EXPECT_EQ(pages, c.gridPages);
    EXPECT_EQ(target.pages, c.pages);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintPageFlow, testing::ValuesIn(FlowCases), [](const auto &info) {
    std::string name = info.param.name;
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// Headers that leave 10 mm or less: with headers on the first page only the
// grid moves to a page of its own; with headers on every page it stays,
// for the next page would be no roomier.
TEST(PrintPageFlow, HeadersLeavingNoRoom)
{
    // The same case runs with headers on the first page only and on every page; SCOPED_TRACE names
    // the failing pass.
    for (const bool eachPage : { false, true }) {
        SCOPED_TRACE(eachPage ? "each page" : "first page");
        auto grid = blankGrid(5, 5, 700);
        // A page 40 mm high: headers over 30 mm leave at most 10 mm, less than the 35 mm grid
        // needs.
        FakePrintTarget target(QSize(180, 40));
        FakePrintHost host;
        TPrintOptions options = only(true, false, false);
        options.Headers = true;
        options.EachPage = eachPage;
        TPrintSettings settings = noMargins();
        // Lines enough for more than 30 mm.
        settings.Headers.Main = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 "
                                "One\\par Two\\par Three\\par Four\\par Five\\par}";
        TPrintout run(target, host, options, settings);
        run.Execute(*grid);
        const auto grids = placedOf(run.Placed, TPlacedItem::Grid);
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(grids[0].page, eachPage ? 1 : 2);
        EXPECT_EQ(target.pages, eachPage ? 1 : 2);
    }
}

TEST(PrintRun, CopiesEachStartOnANewSheetAndCountTheirPagesFromOne)
{
    // At 20 mm the puzzle and solution cannot share a page, so each copy takes two sheets. Two
    // copies printed by the run itself give four.
    auto grid = blankGrid(10, 10, 2000);
    grid->Title = "Sea";
    FakePrintTarget target;
    FakePrintHost host;
    TPrintOptions options = only(true, true, false);
    options.Headers = true;
    options.EachPage = true;
    options.CopyNum = 2;
    TPrintSettings settings = noMargins();
    // %T gives the title and %g the page number within the current copy, so numbering restarts at
    // 1 for the second copy.
    settings.Headers.Main = "%T page %g";
    TPrintout run(target, host, options, settings);
    run.Execute(*grid);
    EXPECT_EQ(target.pages, 4);
    std::vector<std::pair<int, QString>> headers;
    for (const TPlacedItem &item : placedOf(run.Placed, TPlacedItem::Header))
        headers.emplace_back(item.page, item.text);
    const std::vector<std::pair<int, QString>> expected
        = { { 1, "Sea page 1" }, { 2, "Sea page 2" }, { 3, "Sea page 1" }, { 4, "Sea page 2" } };
    EXPECT_EQ(headers, expected);
    // A printer that makes copies itself is told, and the run goes once.
    FakePrintTarget copier;
    // When the target makes copies, the run passes the count and collate flag to it and prints one
    // set of two pages.
    copier.makesCopies = true;
    options.Collate = true;
    TPrintout once(copier, host, options, settings);
    once.Execute(*grid);
    EXPECT_EQ(copier.copies, 2);
    EXPECT_TRUE(copier.collate);
    EXPECT_EQ(copier.pages, 2);
}

TEST(PrintRun, MarginsLeavingNoPaperAreRefusedBeforeTheJob)
{
    auto grid = blankGrid(5, 5, 700);
    FakePrintTarget target;
    FakePrintHost host;
    TPrintSettings settings = noMargins();
    // 90 mm plus 70 mm of margin leaves 20 mm of a 180 mm page. The run throws before beginning
    // the document and leaves current unset.
    settings.LeftMargin = 9000;
    settings.RightMargin = 7000; // 180 mm less 160 mm: 20 mm
    TPrintout run(target, host, only(true, false, false), settings);
    TCurrentPrintout current;
    EXPECT_THROW(run.Execute(*grid, current), platform::Error);
    EXPECT_FALSE(target.begun);
    EXPECT_EQ(current.get(), nullptr);
}

TEST(PrintRun, AJobThatCannotStartIsReportedAndNeverEnded)
{
    auto grid = blankGrid(5, 5, 700);
    FakePrintTarget target;
    // BeginDoc fails. The run must report it and call neither EndDoc nor the abort path, because
    // no job exists to close.
    target.failToBegin = true;
    FakePrintHost host;
    TPrintout run(target, host, only(true, false, false), noMargins());
    EXPECT_THROW(run.Execute(*grid), platform::Error);
    EXPECT_FALSE(target.ended);
    EXPECT_FALSE(target.aborted);
}

TEST(PrintRun, CancelAbortsTheJobAndSkipsTheRest)
{
    auto grid = blankGrid(5, 5, 700);
    FakePrintTarget target;
    FakePrintHost host;
    TCurrentPrintout current;
    // The run calls this host hook while it works. Setting Aborted on the registered run stands
    // for the user pressing cancel.
    host.onMessages = [&current] {
        if (current.get())
            current.get()->Aborted = true;
    };
    TPrintout run(target, host, only(true, true, true), noMargins());
    run.Execute(*grid, current);
    EXPECT_TRUE(target.aborted);
    // An aborted job is aborted on the target rather than ended, and the run unregisters itself
    // from current.
    EXPECT_FALSE(target.ended);
    // Cancel comes after the first step: nothing was printed.
    EXPECT_TRUE(placedOf(run.Placed, TPlacedItem::Grid).empty());
    EXPECT_EQ(current.get(), nullptr);
}

TEST(PrintRun, OneRunAtATime)
{
    auto grid = blankGrid(5, 5, 700);
    FakePrintTarget target;
    FakePrintHost host;
    FakePrintTarget inner;
    TCurrentPrintout current;
    // holder records which run current held during the callback, and refused stops later callbacks
    // from trying again.
    const TPrintout *holder = nullptr;
    bool refused = false;
    host.onMessages = [&] {
        if (refused)
            return;
        holder = current.get();
        FakePrintHost innerHost;
        // A second run started from inside the first, sharing the same current. It must throw
        // without beginning its own target.
        TPrintout second(inner, innerHost, only(true, false, false), noMargins());
        try {
            second.Execute(*grid, current);
        } catch (const platform::Error &) {
            refused = true;
        }
    };
    TPrintout run(target, host, only(true, false, false), noMargins());
    run.Execute(*grid, current);
    EXPECT_TRUE(refused);
    EXPECT_EQ(holder, &run);
    EXPECT_FALSE(inner.begun);
    EXPECT_TRUE(target.ended);
    EXPECT_EQ(current.get(), nullptr);
    // Once it is done, the next run goes.
    TPrintout next(inner, host, only(true, false, false), noMargins());
    next.Execute(*grid, current);
    EXPECT_TRUE(inner.ended);
}

TEST(PrintRun, CodeGridsOfACodewordPuzzle)
{
    // The grid is numbered by letter, and a 26-letter alphabet and code table are set.
    auto grid = gridFromRows({ "SCALE", "H#R#A", "ARENA", "D#O#S", "EASEL" });
    grid->Numbering = nmByLetter;
    grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    grid->CodeTable = "QWERTYUIOPASDFGHJKLZXCVBNM";
    FakePrintTarget target;
    FakePrintHost host;
    TPrintOptions options = only(true, false, false);
    options.CodeGrid = options.CodeSol = true;
    TPrintout run(target, host, options, noMargins());
    run.Execute(*grid);
    const auto grids = placedOf(run.Placed, TPlacedItem::Grid);
    // The puzzle plus two key grids, one for CodeGrid and one for CodeSol.
    ASSERT_EQ(grids.size(), 3u);
    // The key: 13 columns, 2 rows.
    EXPECT_EQ(grids[1].box.size(), QSize(13 * 700, 2 * 700));
    EXPECT_EQ(grids[2].box.size(), QSize(13 * 700, 2 * 700));
}

// Header codes, expanded in a document as the run does.
struct CodeCase
{
    const char *typed;
    const char *expected;
};

// An unknown code letter, a lone '%' or a trailing '%' is left as typed. In "%%T" the first '%' is
// kept and the second starts a code, so only the %T is replaced. %N counts 3 across and 3 down
// words in the 5 × 5 grid with four blocks, and %B counts those four blocks. %F gives the file
// name without its folder.
const CodeCase CodeCases[] = {
    { "%T by %A", "Sea by Ann" },
    { "page %g of %t", "page 3 of Sea" },
    { "%C %I", "(c) Waves" },
    { "%W x %H, %N clues, %B blocks", "5 x 5, 6 clues, 4 blocks" },
    { "%D/%M/%Y", "7/3/2026" },
    { "%F", "sea.gw4" },
    { "%5 and 100%", "%5 and 100%" },
    { "%%T", "%Sea" },
    { "%%", "%%" },
    { "%X%", "%X%" },
    { "%", "%" },
};

TEST(HeaderCodes, ExpandedInPlace)
{
    auto grid = blankGrid(5, 5, 700);
    // Blocks at columns 2 and 4 of rows 2 and 4 leave full words in rows and columns 1, 3 and 5:
    // six clues.
    grid->MakeBlock(*grid->SquareAt(2, 2));
    grid->MakeBlock(*grid->SquareAt(4, 2));
    grid->MakeBlock(*grid->SquareAt(2, 4));
    grid->MakeBlock(*grid->SquareAt(4, 4));
    grid->Title = "Sea";
    grid->Author = "Ann";
    grid->Copyright = "(c)";
    grid->Description = "Waves";
    grid->FileName = "/tmp/puzzles/sea.gw4";
    FakePrintTarget target;
    // The document is begun and two pages are added, so the page number %g expands to is 3.
    target.BeginDoc(QString());
    target.NewPage();
    target.NewPage();
    FakePrintHost host;
    TPrintout run(target, host, TPrintOptions(), noMargins());
    // Execute is not called here, so the grid the codes read from is set directly.
    run.Grid = grid.get();
    for (const CodeCase &c : CodeCases) {
        SCOPED_TRACE(c.typed);
        QTextDocument document;
        document.setPlainText(QString::fromLatin1(c.typed));
        run.ExpandHeaderCodes(document);
        EXPECT_EQ(document.toPlainText(), QString::fromLatin1(c.expected));
    }
    // 'P' expands to the whole stored path, unlike %F.
    EXPECT_EQ(run.ExpandHeaderCode(QLatin1Char('P')), grid->FileName);
}

TEST(HeaderCodes, ValueTakesTheCodesFormat)
{
    auto grid = blankGrid(3, 3, 700);
    grid->Title = "Sea";
    FakePrintTarget target;
    FakePrintHost host;
    TPrintout run(target, host, TPrintOptions(), noMargins());
    run.Grid = grid.get();
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("A "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Only "%T" is bold; the text on either side is plain.
    cursor.insertText(QStringLiteral("%T"), bold);
    cursor.insertText(QStringLiteral(" z"), QTextCharFormat());
    run.ExpandHeaderCodes(document);
    ASSERT_EQ(document.toPlainText(), QStringLiteral("A Sea z"));
    QTextCursor check(&document);
    // charFormat at a position is the format of the character before it. Position 4 is inside
    // "Sea", which must keep the code's bold, and position 7 is "z", which must not.
    check.setPosition(4);
    EXPECT_EQ(check.charFormat().fontWeight(), QFont::Bold);
    check.setPosition(7);
    EXPECT_NE(check.charFormat().fontWeight(), QFont::Bold);
}

TEST(PageHeaders, HeightsAndTheGapBelow)
{
    auto grid = blankGrid(3, 3, 700);
    struct Case
    {
        QByteArray left, right, main;
        // gap says whether any header text is given, and with it whether a 5 mm gap is expected
        // below the headers.
        bool gap;
    };
    const Case cases[] = {
        { "", "", "", false },
        { "Left", "", "", true },
        { "Left", "", "Main", true },
        { "", "Right", "Main", true },
    };
    for (const Case &c : cases) {
        FakePrintHost host;
        FakePrintTarget page;
        page.BeginDoc(QString());
        TPrintSettings settings = noMargins();
        settings.Headers = { c.left, c.right, c.main };
        TPrintout headers(page, host, TPrintOptions(), settings);
        headers.Grid = grid.get();
        // Set by hand because Execute, which would set the page size, is not called; 180 × 250 mm
        // is expressed in twips.
        headers.WidthTwips = TwipsFromHimetric(18000);
        headers.HeightTwips = TwipsFromHimetric(25000);
        headers.PrintHeaders();
        const auto placed = placedOf(headers.Placed, TPlacedItem::Header);
        if (!c.gap) {
            EXPECT_EQ(headers.CurY, 0);
            EXPECT_TRUE(placed.empty());
            continue;
        }
        // Expected height in hundredths of a millimetre: the taller of the left and right headers,
        // plus the main header, plus 500 for the gap.
        int expected = 0;
        int topHeight = 0;
        for (const TPlacedItem &item : placed) {
            if (item.text == "Main") {
                // Below the taller top header.
                EXPECT_EQ(item.box.y(), TwipsFromHimetric(HimetricFromTwips(topHeight)));
                expected += HimetricFromTwips(item.box.height());
            } else {
                topHeight = std::max(topHeight, item.box.height());
            }
        }
        expected += HimetricFromTwips(topHeight) + 500;
        EXPECT_EQ(headers.CurY, expected);
        EXPECT_EQ(headers.BodyTop, headers.CurY);
    }
}

// A header's paragraph indents print at the size its rich text gives them:
// an inch is an inch on the paper, from where the same header without them
// starts.
TEST(PageHeaders, IndentsPrintAtTheirSize)
{
    auto grid = blankGrid(3, 3, 700);
    // Prints only a main header with the given paragraph controls on a target that records drawn
    // text. It returns the left edge of "Main", or -1 if the text was never drawn.
    const auto headerLeft = [&grid](const QByteArray &controls) {
        FakePrintHost host;
        TDrawnTextTarget page(QSize(180, 250));
        page.BeginDoc(QString());
        TPrintSettings settings = noMargins();
        settings.Headers.Main
            = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard" + controls + "\\f0\\fs20 Main\\par}";
        TPrintout headers(page, host, TPrintOptions(), settings);
        headers.Grid = grid.get();
        headers.WidthTwips = TwipsFromHimetric(18000);
        headers.HeightTwips = TwipsFromHimetric(25000);
        headers.PrintHeaders();
        qreal left = -1;
        for (const TDrawnText &d : page.drawn) {
            if (d.text.contains(QLatin1String("Main")))
                left = d.box.left();
        }
        page.EndDoc();
        return left;
    };
    const qreal plain = headerLeft("");
    ASSERT_GE(plain, 0);
    const struct
    {
        const char *controls;
        int indent;
    } cases[] = { { "\\li1440", 1440 }, { "\\li720\\fi720", 1440 }, { "\\li1080\\fi-360", 720 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controls);
        // Measured from the unindented header, so page margins and the text's own offset cancel
        // out; 2 twips are allowed for rounding.
        EXPECT_NEAR(headerLeft(c.controls) - plain, c.indent, 2);
    }
}

} // namespace
