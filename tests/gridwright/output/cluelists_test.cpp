// Clue lists and fill-in word lists on the fake target: columns, page flow,
// numbering orders, labels, answers and entries too tall for a column.

#include "drawntext.h"
#include "gridwright/core/gridfixture.h"
#include "printfake.h"

#include "gridwright/core/clue.h"
#include "gridwright/output/pdftarget.h"
#include "gridwright/output/puzzlewords.h"
#include "testutil.h"

#include <QPageLayout>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void setClue(TGrid &grid, int col, int row, bool across, const QByteArray &text,
             const QByteArray &format = {})
{
    setPlainClue(grid, col, row, across, text).Format = format;
}

// Every word of the grid gets the clue "Clue <number><a|d>".
void clueEverything(TGrid &grid)
{
    int number = 0;
    for (auto &s : grid.Squares) {
        if (!(s->StartsAcross() || s->StartsDown()))
            continue;
        ++number;
        if (s->StartsAcross())
            setClue(grid, s->Col, s->Row, true, "Clue " + QByteArray::number(number) + "a");
        if (s->StartsDown())
            setClue(grid, s->Col, s->Row, false, "Clue " + QByteArray::number(number) + "d");
    }
}

// Rows of full words with blocks between: cols x rows, words along every
// odd row and column.
std::unique_ptr<TGrid> lattice(int size)
{
    QStringList rows;
    for (int r = 0; r < size; ++r) {
        QString row;
        for (int c = 0; c < size; ++c)
            row += (r % 2 && c % 2) ? QLatin1Char('#') : QChar('A' + (r * 7 + c * 3) % 26);
        rows << row;
    }
    return gridFromRows(rows);
}

struct Printed
{
    std::vector<TPlacedItem> placed;
    int pages = 0;
};

Printed printClues(TGrid &grid, bool answers, QSize area = QSize(180, 250), bool fillIn = false,
                   int copies = 1)
{
    FakePrintTarget target(area);
    FakePrintHost host;
    TPrintOptions options = only(false, false, !fillIn);
    options.WithAnswers = answers;
    options.FillIn = fillIn;
    options.CopyNum = copies;
    TPrintout run(target, host, options, noMargins());
    run.Execute(grid);
    EXPECT_TRUE(target.ended);
    return { run.Placed, target.pages };
}

QStringList texts(const std::vector<TPlacedItem> &items)
{
    QStringList list;
    for (const TPlacedItem &item : items)
        list << item.text;
    return list;
}

// "w1 w2 w3 ..." cut to the length.
QByteArray numberedText(int length)
{
    QByteArray text;
    for (int i = 1; text.size() < length; ++i)
        text += 'w' + QByteArray::number(i) + ' ';
    text.truncate(length);
    return text.trimmed();
}

// A formatted clue, all of it in one size.
void setSizedClue(TGrid &grid, int col, int row, bool across, const QByteArray &text, int points)
{
    setClue(grid, col, row, across,
            "{\\pard\\f0\\fs" + QByteArray::number(points * 2) + ' ' + text + "\\par}");
    grid.SquareAt(col, row)->Clue(across)->PlainText = false;
}

// The long clue's text as the run placed it, its pieces put together as
// they were cut (the other clues, missing, print the "no clue" text).
QString placedClueText(const std::vector<TPlacedItem> &placed)
{
    QString all;
    for (const TPlacedItem &c : placedOf(placed, TPlacedItem::ClueText)) {
        if (c.text != "No Clue")
            all += c.text;
    }
    return all;
}

TEST(ClueLists, AcrossLeftDownRightWithHeadings)
{
    auto grid = lattice(5);
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    const Printed p = printClues(*grid, false);
    EXPECT_EQ(p.pages, 1);
    const auto headings = placedOf(p.placed, TPlacedItem::Heading);
    ASSERT_EQ(texts(headings), QStringList({ "Across", "Down" }));
    EXPECT_LT(headings[0].box.x(), headings[1].box.x());
    EXPECT_EQ(headings[0].box.y(), headings[1].box.y());
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::Label)),
              QStringList({ "1", "4", "5", "1", "2", "3" }));
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::ClueText)),
              QStringList({ "Clue 1a", "Clue 4a", "Clue 5a", "Clue 1d", "Clue 2d", "Clue 3d" }));
}

// A small page: Across runs out of the left column, Down goes on in the
// right one, and the next page carries on both without headings.
TEST(ClueLists, OverflowContinuesBothColumnsOnTheNextPage)
{
    auto grid = lattice(41); // 21 across and 21 down
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    const Printed p = printClues(*grid, false, QSize(180, 60));
    EXPECT_GE(p.pages, 2);
    EXPECT_EQ(placedOf(p.placed, TPlacedItem::Heading).size(), 2u);
    const auto clues = placedOf(p.placed, TPlacedItem::ClueText);
    ASSERT_EQ(clues.size(), 42u);
    // Every clue once, each list in order.
    QStringList across, down;
    for (const TPlacedItem &c : clues)
        (c.text.endsWith('a') ? across : down) << c.text;
    EXPECT_EQ(across.size(), 21);
    EXPECT_EQ(down.size(), 21);
    // Page 1 holds both columns; down sits to the right.
    int firstDownX = -1;
    for (const TPlacedItem &c : clues) {
        if (c.page == 1 && c.text.endsWith('d'))
            firstDownX = c.box.x();
    }
    EXPECT_GT(firstDownX, clues.front().box.x());
    for (const TPlacedItem &h : placedOf(p.placed, TPlacedItem::Heading))
        EXPECT_EQ(h.page, 1);
}

TEST(ClueLists, WithAnswersDownFollowsAcrossInOneColumn)
{
    auto grid = lattice(41);
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    const Printed p = printClues(*grid, true, QSize(180, 60));
    const auto clues = placedOf(p.placed, TPlacedItem::ClueText);
    ASSERT_EQ(clues.size(), 42u);
    // All across before any down, one column.
    for (std::size_t i = 0; i < clues.size(); ++i) {
        EXPECT_EQ(clues[i].text.endsWith('a'), i < 21) << i;
        EXPECT_EQ(clues[i].box.x(), clues[0].box.x());
    }
    const auto answers = placedOf(p.placed, TPlacedItem::Answer);
    ASSERT_EQ(answers.size(), 42u);
    EXPECT_EQ(answers[0].text, QString::fromLatin1(grid->GetWord(QPoint(1, 1), true, true)));
    EXPECT_GT(answers[0].box.x(), clues[0].box.x());
}

TEST(ClueLists, MissingClueAndUnfinishedAnswer)
{
    auto grid = gridFromRows({ "AB.", "C#D", "EFG" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    grid->SquareAt(1, 1)->AcrossClue.reset();
    setClue(*grid, 1, 3, true, "", "3");
    {
        const Printed p = printClues(*grid, false);
        const QStringList clues = texts(placedOf(p.placed, TPlacedItem::ClueText));
        EXPECT_EQ(clues.first(), "No Clue");
        EXPECT_TRUE(clues.contains(" "));
    }
    const Printed p = printClues(*grid, true);
    // With answers a missing or empty clue prints only its label and answer.
    const QStringList clues = texts(placedOf(p.placed, TPlacedItem::ClueText));
    EXPECT_FALSE(clues.contains("No Clue"));
    const QStringList answers = texts(placedOf(p.placed, TPlacedItem::Answer));
    EXPECT_EQ(answers.first(), "AB?");
    EXPECT_TRUE(answers.contains("EFG"));
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::Label)).first(), "1");
}

TEST(ClueLists, LinkedClueLabelsAndReferences)
{
    auto grid = gridFromRows({ "ABCDE", "F#G#H", "IJKLM", "N#O#P", "QRSTU" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    grid->LinkedClueText = "See";
    clueEverything(*grid);
    // 1 across (1,1) goes on in 3 down (5,1).
    linkClues(*grid, QPoint(1, 1), true, QPoint(5, 1), false, "1/3");
    const Printed p = printClues(*grid, false);
    const QStringList labels = texts(placedOf(p.placed, TPlacedItem::Label));
    EXPECT_EQ(labels.first(), "1/3");
    EXPECT_TRUE(texts(placedOf(p.placed, TPlacedItem::ClueText)).contains("See 1 Across"));
}

// A linked clue's long label stands where the label goes and pushes the
// first line of its clue aside; read back from the PDF by pdftotext, the
// label and the clue stay two words, with the gap the other labels leave.
TEST(ClueLists, ALongLinkedLabelKeepsItsGapToTheClue)
{
    auto grid = gridFromRows({ "ABCDE", "F#G#H", "IJKLM", "N#O#P", "QRSTU" });
    clueEverything(*grid);
    setClue(*grid, 1, 1, true, "Reproducing and leaning unfairly");
    linkClues(*grid, QPoint(1, 1), true, QPoint(5, 1), false, "1/15D");
    TempHome home;
    const QString pdf = home.file("clues.pdf");
    {
        TPdfPrintTarget target(
            pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        FakePrintHost host;
        TPrintout run(target, host, only(false, false, true), noMargins());
        run.Execute(*grid);
    }
    QProcess pdftotext;
    pdftotext.start("pdftotext", { pdf, "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("1/15D Reproducing")) << qPrintable(text);
    EXPECT_TRUE(text.contains("4 Clue 4a")) << qPrintable(text);
}

TEST(ClueLists, PositionNumberingJoinsARowAndResumesAtItsFirstClue)
{
    QStringList rows;
    for (int r = 0; r < 12; ++r)
        rows << "AB#CD#EF";
    auto grid = gridFromRows(rows);
    grid->ClueNumbering = cnPosition;
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    // A row whose joined text needs many lines.
    QByteArray longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    setClue(*grid, 4, 12, true, longText);
    const Printed p = printClues(*grid, false, QSize(120, 45));
    const auto clues = placedOf(p.placed, TPlacedItem::ClueText);
    QStringList acrossEntries;
    for (const TPlacedItem &c : clues) {
        if (c.text.contains("a."))
            acrossEntries << c.text;
    }
    // One entry per row, clues joined by ". ".
    EXPECT_TRUE(acrossEntries.first().startsWith("Clue 1a. Clue 3a. Clue 5a"))
        << qPrintable(acrossEntries.join("|"));
    // The long row starts on a page of its own, whole from its first clue.
    for (const TPlacedItem &c : clues) {
        if (c.text.contains("word word")) {
            EXPECT_TRUE(c.text.contains(QStringLiteral("Clue ")));
            EXPECT_GE(c.page, 2);
            break;
        }
    }
}

// A list's first clue cut at the foot of a page goes on at the top of the
// next ones without its heading, which stands only above the list's start.
TEST(ClueLists, AListCutAtItsFirstClueHasItsHeadingOnce)
{
    QByteArray giant;
    for (int i = 0; i < 600; ++i)
        giant += "giant" + QByteArray::number(i) + ' ';
    for (const TClueNumbering numbering : { cnNormal, cnPosition }) {
        for (const bool answers : { false, true }) {
            SCOPED_TRACE(std::string(numbering == cnNormal ? "normal" : "position")
                         + (answers ? ", with answers" : ""));
            auto grid = lattice(3);
            grid->ClueNumbering = numbering;
            grid->AcrossHeading = "Across";
            grid->DownHeading = "Down";
            clueEverything(*grid);
            setClue(*grid, 1, 1, true, giant.trimmed());
            const Printed p = printClues(*grid, answers, QSize(100, 80));
            EXPECT_GT(p.pages, 2);
            const auto headings = placedOf(p.placed, TPlacedItem::Heading);
            EXPECT_EQ(texts(headings).join(" | ").toStdString(), "Across | Down");
            EXPECT_EQ(headings.front().page, 1);
        }
    }
}

TEST(ClueLists, AGiantClueIsCutAcrossPagesAndTheRunEnds)
{
    auto grid = lattice(3);
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    clueEverything(*grid);
    QByteArray giant;
    for (int i = 0; i < 600; ++i)
        giant += "giant" + QByteArray::number(i) + ' ';
    setClue(*grid, 1, 1, true, giant.trimmed());
    for (const bool answers : { false, true }) {
        SCOPED_TRACE(answers ? "with answers" : "without");
        const Printed p = printClues(*grid, answers, QSize(100, 80));
        EXPECT_LT(p.pages, 30);
        // Every word of it printed once, in order, and no page without body.
        QString all;
        std::set<int> pagesWithText;
        for (const TPlacedItem &c : placedOf(p.placed, TPlacedItem::ClueText)) {
            pagesWithText.insert(c.page);
            if (c.text.startsWith("giant"))
                all += c.text + ' ';
        }
        EXPECT_EQ(all.simplified(), QString::fromLatin1(giant.trimmed()));
        EXPECT_EQ(int(pagesWithText.size()), p.pages);
    }
}

// Each list can wait on a clue cut at the foot of its column: with a giant
// clue in both, both go on where they were cut, page after page, and the
// run ends; also for the joined rows of position numbering.
TEST(ClueLists, GiantCluesInBothListsGoOnWhereEachWasCut)
{
    QByteArray across;
    QByteArray down;
    for (int i = 0; i < 500; ++i) {
        across += "a" + QByteArray::number(i) + ' ';
        down += "d" + QByteArray::number(i) + ' ';
    }
    across.chop(1);
    down.chop(1);
    for (const TClueNumbering numbering : { cnNormal, cnPosition }) {
        SCOPED_TRACE(numbering == cnNormal ? "normal" : "position");
        auto grid = lattice(3);
        grid->ClueNumbering = numbering;
        clueEverything(*grid);
        setClue(*grid, 1, 1, true, across);
        setClue(*grid, 1, 1, false, down);
        FakePrintTarget target(QSize(100, 60));
        FakePrintHost host;
        TPrintout run(target, host, only(false, false, true), noMargins());
        // A run that starts the same cuts over and over is stopped.
        host.onMessages = [&] {
            if (target.pages > 200)
                run.Aborted = true;
        };
        run.Execute(*grid);
        EXPECT_FALSE(target.aborted);
        QString acrossText;
        QString downText;
        for (const TPlacedItem &c : placedOf(run.Placed, TPlacedItem::ClueText)) {
            if (c.text.startsWith('a'))
                acrossText += c.text;
            else if (c.text.startsWith('d'))
                downText += c.text;
        }
        // The pieces put together give each text once, whole.
        EXPECT_EQ(acrossText.toStdString(), across.toStdString());
        EXPECT_EQ(downText.toStdString(), down.toStdString());
    }
}

// A long clue in large letters, or in a column narrow for its letters,
// lays out far taller than one page: it goes on page after page, every word
// once and in order, and the run ends.
TEST(ClueLists, LongCluesInLargeLettersPrintEveryWordOnceInOrder)
{
    struct Case
    {
        const char *name;
        int length;
        int textPoints; // 0: plain text in the clue font
        int cluePoints;
        bool answers;
        int clueWidth; // percent, with answers
    };
    const Case cases[] = {
        { "formatted in 36 points", 100'000, 36, 10, false, 50 },
        { "plain in a 36 point clue font in a narrow column", 30'000, 0, 36, true, 20 },
        { "formatted in 200 points", 10'000, 200, 10, false, 50 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(std::chrono::seconds(180), c.name);
        auto grid = gridFromRows({ "CAT" });
        grid->ClueFont.setPointSize(c.cluePoints);
        const QByteArray text = numberedText(c.length);
        if (c.textPoints > 0)
            setSizedClue(*grid, 1, 1, true, text, c.textPoints);
        else
            setClue(*grid, 1, 1, true, text);
        FakePrintTarget target(QSize(120, 250));
        FakePrintHost host;
        TPrintOptions options = only(false, false, true);
        options.WithAnswers = c.answers;
        TPrintSettings settings = noMargins();
        settings.ClueWidth = c.clueWidth;
        TPrintout run(target, host, options, settings);
        run.Execute(*grid);
        EXPECT_TRUE(target.ended);
        EXPECT_GT(target.pages, 100);
        EXPECT_EQ(
            firstDifference(placedClueText(run.Placed).simplified(), QString::fromLatin1(text)),
            "");
    }
}

// A clue in letters wider or taller than its column or page, set far aside
// by its indents, in paragraphs set far apart, or in words wider than its
// column: every character of it reaches the paper once and in order, inside
// the clue column, none of it cut by the edge of what is drawn; and in a
// clue font too large for the column, the labels and headings are set
// smaller to stay inside it too.
TEST(ClueLists, HugeLettersAndFarIndentsPrintEveryCharacterInsideTheColumn)
{
    struct Case
    {
        const char *name;
        int words;
        QByteArray paragraph; // controls in front of a formatted clue
        QList<int> points; // the words' sizes, one after another; none: plain text
        int bigWord; // from 1; 0 for none
        int bigPoints;
        // Without blanks the words' numbers are written in letters (a for
        // 0 to j for 9), so that nothing in the clue offers a line break.
        bool blanks;
        int cluePoints;
        bool answers;
        int clueWidth; // percent, with answers
        bool rightAligned; // labels, and headings centred
        bool paragraphs; // each word a paragraph of its own
    };
    const Case cases[] = {
        { "one word in 600 points", 80, "", { 10 }, 20, 600, true, 10, false, 50, false, false },
        { "plain in a 340 point clue font", 40, "", {}, 0, 0, true, 340, false, 50, false, false },
        { "right-aligned labels and centred headings in a 340 point clue font",
          40,
          "",
          {},
          0,
          0,
          true,
          340,
          false,
          50,
          true,
          false },
        { "with answers in a 340 point clue font",
          40,
          "",
          {},
          0,
          0,
          true,
          340,
          true,
          50,
          false,
          false },
        { "first line indented far to the left",
          80,
          "\\fi-31680",
          { 10 },
          0,
          0,
          true,
          10,
          false,
          50,
          false,
          false },
        { "first line indented by the least integer",
          80,
          "\\fi-2147483648",
          { 10 },
          0,
          0,
          true,
          10,
          false,
          50,
          false,
          false },
        { "indented far to the right in 100 points in a narrow column",
          40,
          "\\li31680",
          { 100 },
          0,
          0,
          true,
          10,
          true,
          20,
          false,
          false },
        { "mixed sizes without blanks",
          5000,
          "",
          { 8, 12, 20, 36, 72 },
          0,
          0,
          false,
          10,
          true,
          50,
          false,
          false },
        { "paragraphs set far apart",
          2000,
          "\\sb31680\\sa31680",
          { 10 },
          0,
          0,
          true,
          10,
          false,
          50,
          false,
          true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(std::chrono::seconds(180), c.name);
        auto grid = gridFromRows({ "CAT" });
        grid->ClueFont.setPointSize(c.cluePoints);
        grid->ClueFormat.RightAligned = c.rightAligned;
        grid->ClueFormat.CentredHeadings = c.rightAligned;
        QString expected;
        QByteArray rtf = "{\\pard\\f0" + c.paragraph + ' ';
        QByteArray plain;
        for (int k = 1; k <= c.words; ++k) {
            QByteArray word = 'w' + QByteArray::number(k);
            if (!c.blanks) {
                for (char &digit : word)
                    digit = digit == 'w' ? digit : char('a' + (digit - '0'));
            }
            expected += QString::fromLatin1(word);
            const int points = k == c.bigWord ? c.bigPoints
                : c.points.isEmpty()          ? c.cluePoints
                                              : c.points[(k - 1) % c.points.size()];
            rtf += "{\\fs" + QByteArray::number(points * 2) + ' ' + word + '}';
            plain += word;
            if (c.blanks && k < c.words) {
                rtf += c.paragraphs ? "\\par " : " ";
                plain += ' ';
            }
        }
        if (c.points.isEmpty()) {
            setClue(*grid, 1, 1, true, plain);
        } else {
            setClue(*grid, 1, 1, true, rtf + "\\par}");
            grid->SquareAt(1, 1)->Clue(true)->PlainText = false;
        }
        TDrawnTextTarget target(QSize(120, 250));
        FakePrintHost host;
        TPrintOptions options = only(false, false, true);
        options.WithAnswers = c.answers;
        TPrintSettings settings = noMargins();
        settings.ClueWidth = c.clueWidth;
        TPrintout run(target, host, options, settings);
        run.Execute(*grid);
        EXPECT_TRUE(target.ended);
        const int w = run.WidthTwips;
        const int columnRight
            = c.answers ? w * c.clueWidth / 100 : w * (100 - settings.ColumnSpace) / 200;
        const QRectF column(0, 0, columnRight, target.PageTwips().height());
        // Clue text is drawn a band at a time, each clipped to its place:
        // the one across clue in the left column, the down list's missing
        // clues or the answers right of it. The labels and headings are
        // drawn without a clip.
        QString drawn;
        int outside = 0;
        for (const TDrawnText &d : target.drawn) {
            if (!d.clipped || d.hidden() || d.clip.left() >= columnRight)
                continue;
            drawn += d.text;
            if (!d.whole() || !column.adjusted(-2, -2, 2, 2).contains(d.box)) {
                if (outside++ == 0) {
                    ADD_FAILURE() << "\"" << qPrintable(d.text.left(40)) << "\" at ("
                                  << d.box.left() << ", " << d.box.top() << ") to ("
                                  << d.box.right() << ", " << d.box.bottom() << "), clip ("
                                  << d.clip.left() << ", " << d.clip.top() << ") to ("
                                  << d.clip.right() << ", " << d.clip.bottom() << "), column to x "
                                  << columnRight;
                }
            }
        }
        EXPECT_EQ(outside, 0);
        drawn.remove(QLatin1Char(' '));
        EXPECT_EQ(firstDifference(drawn, expected), "");
        // The labels and headings stay inside the column they start in, and
        // on the paper: the down list's column without answers, with them
        // the clue column for labels and the whole width for headings,
        // which are over the answers too.
        const int downLeft = w / 2 + w * settings.ColumnSpace / 200;
        const qreal pageHeight = target.PageTwips().height();
        int labels = 0;
        for (const TDrawnText &d : target.drawn) {
            if (d.clipped)
                continue;
            ++labels;
            const bool heading = d.text == QString::fromLatin1(grid->AcrossHeading)
                || d.text == QString::fromLatin1(grid->DownHeading);
            QRectF room(0, 0, columnRight, pageHeight);
            if (c.answers && heading)
                room.setWidth(w);
            else if (!c.answers && d.box.left() >= downLeft - 2)
                room.moveLeft(downLeft);
            EXPECT_TRUE(room.adjusted(-2, -2, 2, 2).contains(d.box))
                << "\"" << qPrintable(d.text) << "\" at (" << d.box.left() << ", " << d.box.top()
                << ") to (" << d.box.right() << ", " << d.box.bottom() << "), column ("
                << room.left() << ", " << room.top() << ") to (" << room.right() << ", "
                << room.bottom() << ")";
        }
        // Both headings and a label at least.
        EXPECT_GE(labels, 3);
    }
}

// The lines of a clue's text as drawn in the left column: where each one
// starts and ends, from the top of the page down.
struct DrawnLine
{
    qreal top;
    qreal left;
    qreal right;
};

std::vector<DrawnLine> clueLines(const TDrawnTextTarget &target, int columnRight)
{
    std::vector<DrawnLine> lines;
    for (const TDrawnText &d : target.drawn) {
        if (!d.clipped || d.hidden() || d.clip.left() >= columnRight || d.page != 1)
            continue;
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const DrawnLine &line) {
            return std::abs(line.top - d.box.top()) < 2;
        });
        if (same == lines.end()) {
            lines.push_back({ d.box.top(), d.box.left(), d.box.right() });
        } else {
            same->left = std::min(same->left, d.box.left());
            same->right = std::max(same->right, d.box.right());
        }
    }
    std::sort(lines.begin(), lines.end(),
              [](const DrawnLine &a, const DrawnLine &b) { return a.top < b.top; });
    return lines;
}

// A formatted clue's paragraph indents and spacing print at the size its
// rich text gives them in twips, measured from the same clue printed
// without them: one inch is one inch on the paper.
TEST(ClueLists, ParagraphIndentsAndSpacingPrintAtTheirSize)
{
    struct Case
    {
        const char *name;
        QByteArray firstControls; // of the paragraph "first"
        QByteArray controls; // of the paragraph of words after it
        int firstLine; // twips right of the plain clue's lines
        int otherLines;
        int rightEdge; // twips the lines keep from the column's right edge
        int above; // twips more between the two paragraphs
    };
    const Case cases[] = {
        { "an inch in, the first line half of it back", "", "\\li1440\\fi-720", 720, 1440, 0, 0 },
        { "the first line an inch further in", "", "\\fi1440", 1440, 0, 0, 0 },
        { "an inch short of the right edge", "", "\\ri1440", 0, 0, 1440, 0 },
        { "a line of space before", "", "\\sb240", 0, 0, 0, 240 },
        { "twice that after the paragraph before", "\\sa480", "", 0, 0, 0, 480 },
    };
    const auto print = [](const QByteArray &firstControls, const QByteArray &controls,
                          std::vector<DrawnLine> &lines, int &columnRight) {
        auto grid = gridFromRows({ "CAT" });
        grid->ClueFont.setPointSize(10);
        QByteArray rtf = "{\\pard" + firstControls + "\\fs20 first\\par\\pard" + controls + ' ';
        for (int k = 1; k <= 150; ++k)
            rtf += 'w' + QByteArray::number(k) + ' ';
        setClue(*grid, 1, 1, true, rtf + "\\par}");
        grid->SquareAt(1, 1)->Clue(true)->PlainText = false;
        TDrawnTextTarget target(QSize(210, 297));
        FakePrintHost host;
        const TPrintSettings settings = noMargins();
        TPrintout run(target, host, only(false, false, true), settings);
        run.Execute(*grid);
        EXPECT_TRUE(target.ended);
        columnRight = run.WidthTwips * (100 - settings.ColumnSpace) / 200;
        lines = clueLines(target, columnRight);
    };
    std::vector<DrawnLine> plain;
    int columnRight = 0;
    print("", "", plain, columnRight);
    ASSERT_GE(plain.size(), 4U);
    const qreal plainLeft = plain[1].left;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DrawnLine> lines;
        print(c.firstControls, c.controls, lines, columnRight);
        ASSERT_GE(lines.size(), 4U);
        // The paragraph before keeps its place.
        EXPECT_NEAR(lines[0].top, plain[0].top, 2);
        EXPECT_NEAR(lines[0].left, plain[0].left, 2);
        EXPECT_NEAR(lines[1].left - plainLeft, c.firstLine, 2);
        EXPECT_NEAR(lines[1].top - plain[1].top, c.above, 2);
        for (std::size_t k = 2; k < lines.size(); ++k) {
            EXPECT_NEAR(lines[k].left - plainLeft, c.otherLines, 2) << "line " << k;
            EXPECT_LE(lines[k].right, columnRight - c.rightEdge + 2) << "line " << k;
        }
        if (c.rightEdge > 0) {
            // The lines fill what the indent leaves them.
            EXPECT_GT(lines[2].right, columnRight - c.rightEdge - 720);
        }
    }
}

// An explanation far taller than a column beside its answer: what fits
// beside the clue is printed there, and the run ends.
TEST(ClueLists, ALongExplanationIsCutBesideItsAnswerAndTheRunEnds)
{
    const Watchdog watchdog(std::chrono::seconds(180), "long explanation");
    auto grid = gridFromRows({ "CAT" });
    grid->ClueFont.setPointSize(36);
    setPlainClue(*grid, 1, 1, true, "Feline").Explanation = numberedText(100'000);
    FakePrintTarget target(QSize(120, 250));
    FakePrintHost host;
    TPrintOptions options = only(false, false, true);
    options.WithAnswers = true;
    TPrintout run(target, host, options, noMargins());
    run.Execute(*grid);
    EXPECT_TRUE(target.ended);
    // The Down list follows on the next page.
    EXPECT_EQ(target.pages, 2);
    EXPECT_EQ(texts(placedOf(run.Placed, TPlacedItem::ClueText)).first(), "Feline");
    const auto answers = placedOf(run.Placed, TPlacedItem::Answer);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].page, 1);
    EXPECT_TRUE(answers[0].text.startsWith("CAT   (w1 w2 w3 "))
        << qPrintable(answers[0].text.left(40));
}

// Cancel in the progress window ends the run while a long clue is being
// laid out: the run stops at the next look at the flag, starts no other
// page, and never goes long without looking.
TEST(ClueLists, CancelEndsTheRunInsideALongClue)
{
    const Watchdog watchdog(std::chrono::seconds(180), "cancelled print");
    auto grid = gridFromRows({ "CAT" });
    setSizedClue(*grid, 1, 1, true, numberedText(100'000), 36);
    FakePrintTarget target(QSize(120, 250));
    FakePrintHost host;
    TPrintout run(target, host, only(false, false, true), noMargins());
    int pagesAtCancel = 0;
    int pollsAfterCancel = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    Clock::duration longestGap {};
    host.onMessages = [&] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        last = now;
        if (run.Aborted) {
            ++pollsAfterCancel;
        } else if (target.pages >= 3) {
            run.Aborted = true;
            pagesAtCancel = target.pages;
        }
    };
    run.Execute(*grid);
    EXPECT_TRUE(target.aborted);
    EXPECT_FALSE(target.ended);
    EXPECT_EQ(target.pages, pagesAtCancel);
    EXPECT_EQ(pollsAfterCancel, 0);
    // Generous: a look at the flag comes each window, well under a second.
    EXPECT_LT(std::chrono::duration<double>(longestGap).count(), 10.0);
}

TEST(ClueLists, NothingFitsBelowHeadersEndsTheRun)
{
    auto grid = lattice(9);
    clueEverything(*grid);
    FakePrintTarget target(QSize(100, 35));
    FakePrintHost host;
    TPrintOptions options = only(false, false, true);
    options.Headers = options.EachPage = true;
    TPrintSettings settings = noMargins();
    settings.Headers.Main = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs60 "
                            "One\\par Two\\par Three\\par Four\\par Five\\par Six\\par}";
    TPrintout run(target, host, options, settings);
    run.Execute(*grid);
    EXPECT_TRUE(target.ended);
    EXPECT_LT(target.pages, 10);
}

TEST(ClueLists, OrderedListsLabelsAndOrder)
{
    auto grid = gridFromRows({ "CAT", "A#O", "BEE" });
    clueEverything(*grid);
    grid->ClueNumbering = cnFirstLetter;
    Printed p = printClues(*grid, false);
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::Label)), QStringList({ "B", "C", "C", "T" }));
    EXPECT_TRUE(placedOf(p.placed, TPlacedItem::Heading).empty());

    grid->ClueNumbering = cnRandom;
    grid->ClueOrderSeed = 12345;
    grid->Alphabet.clear(); // labels fall back to A to Z
    p = printClues(*grid, false);
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::Label)), QStringList({ "A", "B", "C", "D" }));
    const Printed again = printClues(*grid, false);
    EXPECT_EQ(texts(placedOf(p.placed, TPlacedItem::ClueText)),
              texts(placedOf(again.placed, TPlacedItem::ClueText)));
}

TEST(ClueLists, RandomOrderLabelsGoOnPastTheAlphabet)
{
    auto grid = lattice(31); // 16 across, 16 down
    clueEverything(*grid);
    grid->ClueNumbering = cnRandom;
    grid->Alphabet = "ABC";
    const QStringList labels
        = texts(placedOf(printClues(*grid, false, QSize(180, 400)).placed, TPlacedItem::Label));
    ASSERT_EQ(labels.size(), 32);
    EXPECT_EQ(labels.mid(0, 4), QStringList({ "A", "B", "C", "AA" }));
    EXPECT_EQ(labels[11], "CC");
    EXPECT_EQ(labels[12], "AAA");
}

// The generator the stored seed drives, checked against values worked out
// by hand from its definition.
TEST(ClueOrder, RandomVectorsForFixedSeeds)
{
    struct Case
    {
        std::int32_t seed;
        int n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { 0, 10, { 0, 0, 8, 2, 2, 6, 3, 1 } },
        { 12345, 100, { 38, 28, 7, 55, 63, 34, 43, 7 } },
        { -1, 7, { 6, 1, 3, 0, 6, 0, 3, 6 } },
    };
    for (const Case &c : cases) {
        TClueOrderRandom random(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(random.next(c.n));
        EXPECT_EQ(got, c.expected) << c.seed;
    }
}

TEST(ClueOrder, RandomClueListDrawsFromTheWorkingList)
{
    auto grid = gridFromRows({ "CAT", "A#O", "BEE" });
    grid->ClueOrderSeed = 0;
    // Words in row-major order: CAT, CAB, TOE, BEE. Draws with seed 0 from
    // 4, 3, 2, 1 entries: 0, 0, 1 (from the vector above, n differs: work
    // it out here).
    TClueOrderRandom random(0);
    std::vector<QByteArray> working = { "CAT", "CAB", "TOE", "BEE" };
    std::vector<QByteArray> expected;
    while (!working.empty()) {
        const int k = random.next(int(working.size()));
        expected.push_back(working[std::size_t(k)]);
        working.erase(working.begin() + k);
    }
    std::vector<QByteArray> got;
    for (const TClueRef &ref : RandomClueList(*grid))
        got.push_back(ref.Word);
    EXPECT_EQ(got, expected);
}

TEST(FillInHeading, Grammar)
{
    struct Case
    {
        QByteArray text;
        int length;
        bool single;
        QByteArray expected;
    };
    const Case cases[] = {
        { "%u letter word(s)", 5, true, "5 letter word" },
        { "%u letter word(s)", 5, false, "5 letter words" },
        { "", 5, true, "" },
        { "Words of %u (letters)", 12, true, "Words of 12 " },
        { "(s)(x) %u", 3, true, " 3" },
        { "(s)(x) %u", 3, false, "sx 3" },
        { "open ( only %u", 4, true, "open ( only 4" },
        { "%s %n %x %u%%", 7, false, "%s %n %x 7%" },
        { "%u", 50, true, "50" },
    };
    auto grid = gridFromRows({ "AB", "CD" });
    for (const Case &c : cases) {
        grid->FillInText = c.text;
        EXPECT_EQ(FormatFillInHeading(*grid, c.length, c.single), c.expected) << c.text.data();
    }
    grid->FillInText = QByteArray(300, 'x');
    EXPECT_EQ(FormatFillInHeading(*grid, 3, true).size(), 200);
}

TEST(FillInWords, ByLengthWithTheirFormat)
{
    auto grid = gridFromRows({ "ABCDE", "F#G#H", "IJKLM" });
    setClue(*grid, 1, 1, true, "x", "2,3");
    grid->SquareAt(3, 3)->Letter = EmptyLetter;
    const auto lists = WordsByLength(*grid);
    ASSERT_EQ(lists.size(), 49u);
    EXPECT_EQ(lists[1], QByteArrayList({ "AFI", "CG?", "EHM" }));
    EXPECT_EQ(lists[3], QByteArrayList({ "AB CDE", "IJ?LM" }));
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (k != 1 && k != 3) {
            EXPECT_TRUE(lists[k].isEmpty()) << k;
        }
    }
    EXPECT_EQ(GetAllWords(*grid), QByteArrayList({ "ABCDE", "AFI", "EHM" }));
}

TEST(FillInWords, UnderHeadingsIntoTheRightHalf)
{
    // Forty words of three letters and three of forty.
    QStringList lines;
    for (int r = 0; r < 40; ++r)
        lines << QString("%1%2X").arg(QChar('A' + r % 26), QChar('A' + r / 26));
    auto words = gridFromRows(lines);
    words->FillInText = "%u letter word(s)";
    const Printed p = printClues(*words, false, QSize(180, 60), true);
    const auto headings = placedOf(p.placed, TPlacedItem::Heading);
    EXPECT_EQ(texts(headings), QStringList({ "3 letter words", "40 letter words" }));
    const auto placed = placedOf(p.placed, TPlacedItem::FillInWord);
    EXPECT_EQ(int(placed.size()), 43);
    bool right = false;
    for (const TPlacedItem &w : placed)
        right = right || (w.page == 1 && w.box.x() >= 2 * 1440);
    EXPECT_TRUE(right);
}

} // namespace

// A formatted clue whose paragraphs are set absurdly far apart or indented
// far past the paper, as a clue from anyone may be: the run ends, and every
// word is printed once and in order.
TEST(ClueLists, ParagraphsSetFarApartOrAsidePrintEveryWordOnceInOrder)
{
    const char *const settings[] = {
        "\\sb2000000000\\sa2000000000",  "\\li2000000000", "\\ri2000000000", "\\fi-2000000000",
        "\\li-2000000000\\fi2000000000",
    };
    for (const char *setting : settings) {
        SCOPED_TRACE(setting);
        const Watchdog watchdog(std::chrono::seconds(180), setting);
        auto grid = gridFromRows({ "CAT" });
        QByteArray words;
        QByteArray text = QByteArray("{\\pard") + setting + ' ';
        for (int i = 0; i < 200; ++i) {
            words += "word" + QByteArray::number(i) + ' ';
            text += "word" + QByteArray::number(i) + "\\par ";
        }
        setClue(*grid, 1, 1, true, text + '}');
        grid->SquareAt(1, 1)->Clue(true)->PlainText = false;
        FakePrintTarget target(QSize(120, 250));
        FakePrintHost host;
        TPrintout run(target, host, only(false, false, true), noMargins());
        run.Execute(*grid);
        EXPECT_TRUE(target.ended);
        EXPECT_EQ(firstDifference(placedClueText(run.Placed).simplified(),
                                  QString::fromLatin1(words.trimmed())),
                  "");
    }
}
