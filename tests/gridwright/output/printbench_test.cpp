// print-bench on puzzle files, its PDF read back by poppler's pdfinfo and
// pdftotext: page count and size, every clue with its number, every answer.

#include "gridwright/core/gridfixture.h"
#include "gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/core/clue.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The path comes from the build's binary directory, and each test runs the tool as a separate
// process.
const QString PrintBench = QStringLiteral(WP_BINARY_DIR "/bin/print-bench");

// Starts the program, waits up to 120000 ms for it to finish, and returns its standard output
// decoded as UTF-8; the exit code is written only when a pointer is given.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Letters that make every word its own: the answer checks find each one.
QString letterRow(int r, int cols, const std::function<bool(int, int)> &block)
{
    // Each open square's letter is (r*5 + c*11 + r*c) % 26 from A; for example, r=1 and c=2 gives
    // 5+22+2 = 29, which is 3, so 'D'; blocked squares get '#'.
    QString row;
    for (int c = 0; c < cols; ++c)
        row += block(r, c) ? QLatin1Char('#') : QChar('A' + (r * 5 + c * 11 + r * c) % 26);
    return row;
}

// Builds a square grid of size rows through letterRow and gives it the headings that the PDF
// checks expect.
std::unique_ptr<TGrid> puzzle(int size, const std::function<bool(int, int)> &block)
{
    QStringList rows;
    for (int r = 0; r < size; ++r)
        rows << letterRow(r, size, block);
    auto grid = gridFromRows(rows);
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    // Room between a three-digit number and its clue.
    grid->ClueFormat.NumberSpacing = 150;
    return grid;
}

// Clues "Hint N a" and "Hint N d": returns the number of clues.
int clueAll(TGrid &grid)
{
    // A number is spent on each square that starts a word, in the order of Squares, and is shared
    // by its across and down clues. A square starting both therefore gets "Hint1a" and "Hint1d"
    // and adds two to count, but only one to number. The tests repeat this walk to know which
    // number goes with each hint.
    int number = 0;
    int count = 0;
    for (auto &s : grid.Squares) {
        if (!(s->StartsAcross() || s->StartsDown()))
            continue;
        ++number;
        for (const bool across : { true, false }) {
            if (!(across ? s->StartsAcross() : s->StartsDown()))
                continue;
            auto clue = std::make_unique<TClue>();
            clue->PlainText = true;
            clue->Text = "Hint" + QByteArray::number(number) + (across ? "a" : "d");
            (across ? s->AcrossClue : s->DownClue) = std::move(clue);
            ++count;
        }
    }
    return count;
}

// name gives the puzzle file's name, make builds a fresh grid, and each entry of parts is one
// value passed to --parts.
struct BenchFixture
{
    const char *name;
    std::function<std::unique_ptr<TGrid>()> make;
    QStringList parts;
};

std::unique_ptr<TGrid> fifteen()
{
    // Blocks fall where both row and column are odd, leaving even rows and columns open.
    auto grid = puzzle(15, [](int r, int c) { return r % 2 && c % 2; });
    clueAll(*grid);
    return grid;
}

std::unique_ptr<TGrid> large()
{
    // 202 clues: three-letter words across, rows of blocks every sixth row.
    auto grid = puzzle(25, [](int r, int c) { return c % 4 == 3 || r % 6 == 5; });
    // Across there are 21 open rows of six three-letter runs each, 126 in all. Down there are 19
    // open columns of four five-letter runs each, 76 in all. Together that is 202; row and column
    // 24 hold only single squares, which are not counted.
    EXPECT_EQ(clueAll(*grid), 202);
    return grid;
}

std::unique_ptr<TGrid> clueSquares()
{
    // Built straight from rows rather than through puzzle, so it sets the headings and number
    // spacing itself.
    auto grid = gridFromRows({ "*CAT", "*ODE", "*WET", "##*S" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    grid->ClueFormat.NumberSpacing = 150;
    clueAll(*grid);
    return grid;
}

TEST(PrintBench, PagesAndEveryClueWithItsNumber)
{
    TempHome home;
    const BenchFixture fixtures[] = {
        { "fifteen", fifteen, { "puzzle,clues", "puzzle,answers", "solution,answers" } },
        { "large", large, { "puzzle,clues", "answers" } },
        { "cluesquares", clueSquares, { "puzzle,clues", "puzzle,answers" } },
    };
    for (const BenchFixture &f : fixtures) {
        // Each fixture is written once as NAME.GW4, then printed once for each of its part lists.
        auto grid = f.make();
        const QString file = home.file(QString::fromLatin1(f.name) + ".GW4");
        ASSERT_TRUE(writeWholeFile(file, writePuzzle(*grid)));
        for (const QString &parts : f.parts) {
            SCOPED_TRACE(QString("%1 %2").arg(f.name, parts).toStdString());
            // Every part list prints to the same out.pdf, overwriting the previous one.
            const QString pdf = home.file("out.pdf");
            int code = -1;
            const QString line = run(PrintBench, { file, "--out", pdf, "--parts", parts }, &code);
            ASSERT_EQ(code, 0);
            // The tool reports "pages=N" on standard output; with no such match the count reads as
            // 0.
            const int pages = QRegularExpression("pages=(\\d+)").match(line).captured(1).toInt();
            const QString info = run("pdfinfo", { pdf });
            EXPECT_EQ(QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt(),
                      pages);
            // A4 paper is about 595 by 842 points; the pattern accepts a height of 841 or 842
            // points, and a width with or without a fraction.
            EXPECT_TRUE(
                info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]\\b")))
                << qPrintable(info);
            // -layout keeps each line's number beside its clue text, which the pattern below
            // relies on.
            const QString text = run("pdftotext", { "-layout", pdf, "-" });
            int number = 0;
            // This walk numbers squares the same way clueAll does, so number and hint match the
            // clue it stored, for example "12 Hint12a".
            for (auto &s : grid->Squares) {
                if (!(s->StartsAcross() || s->StartsDown()))
                    continue;
                ++number;
                for (const bool across : { true, false }) {
                    if (!(across ? s->StartsAcross() : s->StartsDown()))
                        continue;
                    const QString hint = QString("Hint%1%2").arg(number).arg(across ? 'a' : 'd');
                    // The number, then the clue, on one line.
                    EXPECT_TRUE(text.contains(
                        QRegularExpression(QString("(^|\\s)%1\\s+%2\\b").arg(number).arg(hint))))
                        << qPrintable(hint);
                    // Only part lists containing "answers" print answers, and each one is expected
                    // to follow its hint.
                    if (parts.contains("answers")) {
                        const QString answer = QString::fromLatin1(
                            grid->GetWord(QPoint(s->Col, s->Row), across, true));
                        EXPECT_TRUE(text.contains(
                            QRegularExpression(QString("%1\\s+%2(\\s|$)").arg(hint, answer))))
                            << qPrintable(hint + " " + answer);
                    }
                }
            }
        }
    }
}

TEST(PrintBench, TwoCopiesInOrderAndACodewordPuzzle)
{
    TempHome home;
    auto grid = fifteen();
    // Letter numbering plus an alphabet and code table of 26 letters each make this a codeword
    // puzzle, printed with its code grid and code solution.
    grid->Numbering = nmByLetter;
    grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    grid->CodeTable = "QWERTYUIOPASDFGHJKLZXCVBNM";
    const QString file = home.file("code.GW4");
    ASSERT_TRUE(writeWholeFile(file, writePuzzle(*grid)));
    const QString pdf = home.file("copies.pdf");
    int code = -1;
    const QString line = run(PrintBench,
                             { file, "--out", pdf, "--parts", "puzzle,codegrid,codesol,clues",
                               "--copies", "2", "--header", "Page %G", "--each-page" },
                             &code);
    ASSERT_EQ(code, 0) << qPrintable(line);
    const int pages = QRegularExpression("pages=(\\d+)").match(line).captured(1).toInt();
    // Two copies split the pages evenly, and the page arithmetic below depends on that.
    ASSERT_EQ(pages % 2, 0);
    // Each page on its own: the copies give page 1, 2, ... twice over,
    // each copy with the whole clue list.
    QStringList copies(2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = run(
            "pdftotext", { "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
        // With 6 pages, each copy has 3; page 4 gives (3 % 3) + 1 = 1, so its header should say
        // "Page 1", and it belongs to copy 3 / 3 = 1, the second one.
        const int within = (page - 1) % (pages / 2) + 1;
        EXPECT_TRUE(text.contains(QString("Page %1").arg(within))) << page;
        // Each copy's text is gathered page by page, so the two copies can be compared whole.
        copies[(page - 1) / (pages / 2)] += text;
    }
    for (const QString &copy : copies) {
        EXPECT_TRUE(copy.contains("Hint1a"));
        EXPECT_TRUE(copy.contains("Hint8d"));
    }
    EXPECT_EQ(copies[0], copies[1]);
}

// "w1 w2 w3 ...": words that say where they stand, count words in all,
// breakEvery words to a paragraph (0: one paragraph).
QByteArray numberedWords(int count, int breakEvery = 0)
{
    // For example, count 5 with breakEvery 2 gives "w1 w2\r\nw3 w4\r\nw5"; there is no separator
    // after the last word.
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        text += 'w' + QByteArray::number(i);
        if (i < count)
            text += breakEvery && i % breakEvery == 0 ? "\r\n" : " ";
    }
    return text;
}

// A clue that runs over many columns and pages is printed whole: read back
// from the PDF, each of its words once and in order, none lost or repeated
// where a column or page cuts it, also under a long linked label whose
// first line is pushed aside. Laid out a small window at a time, the text
// crosses many windows, and its lines and pages are those of the text laid
// out whole.
TEST(PrintBench, ALongClueOverManyPagesPrintsEveryWordOnceInOrder)
{
    // paragraphEvery goes to numberedWords, linked adds a label "1/2D" to the long clue, and
    // window is passed as --text-window unless it is 0.
    struct Case
    {
        const char *name;
        QString parts;
        int paragraphEvery;
        bool linked;
        int window;
    };
    const Case cases[] = {
        { "one paragraph", "clues", 0, false, 0 },
        { "with answers", "answers", 0, false, 0 },
        { "paragraphs under a long label", "clues", 97, true, 0 },
        { "one paragraph in windows", "clues", 0, false, 2000 },
        { "with answers in windows", "answers", 0, false, 2000 },
        { "paragraphs under a long label in windows", "clues", 97, true, 2000 },
        { "windows shorter than a column", "clues", 0, false, 300 },
    };
    const int words = 6000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // A 3 by 3 grid with its middle square blocked; the first across clue is then replaced by
        // 6000 numbered words.
        auto grid = puzzle(3, [](int r, int c) { return r == 1 && c == 1; });
        clueAll(*grid);
        setPlainClue(*grid, 1, 1, true, numberedWords(words, c.paragraphEvery));
        if (c.linked)
            linkClues(*grid, QPoint(1, 1), true, QPoint(3, 1), false, "1/2D");
        const QString file = home.file("long.GW4");
        ASSERT_TRUE(writeWholeFile(file, writePuzzle(*grid)));
        const auto print = [&](int window) {
            // Each window size writes its own PDF, so the windowed output and the whole one exist
            // side by side.
            const QString pdf = home.file(QStringLiteral("long%1.pdf").arg(window));
            QStringList args = { file, "--out", pdf, "--parts", c.parts };
            if (window > 0)
                args << "--text-window" << QString::number(window);
            int code = -1;
            const QString line = run(PrintBench, args, &code);
            EXPECT_EQ(code, 0) << qPrintable(line);
            // More than three pages shows that the clue crossed several page breaks.
            EXPECT_GT(QRegularExpression("pages=(\\d+)").match(line).captured(1).toInt(), 3);
            return run("pdftotext", { pdf, "-" });
        };
        const QString text = print(c.window);
        int expected = 1;
        int wrong = 0;
        // Each wN found must be the next expected word. After a slip, expected restarts from the
        // word just seen, so one dropped or repeated word counts once rather than failing every
        // word after it. Only the first five slips are reported.
        auto it = QRegularExpression("\\bw(\\d+)\\b").globalMatch(text);
        while (it.hasNext()) {
            const int number = it.next().captured(1).toInt();
            if (number != expected && ++wrong <= 5)
                ADD_FAILURE() << "w" << number << " where w" << expected << " belongs";
            expected = number + 1;
        }
        // Ending at words + 1 shows that the last word read was w6000, so nothing was cut off at
        // the end.
        EXPECT_EQ(expected, words + 1);
        if (c.window > 0) {
            const QStringList windowed = text.split('\n');
            // The same case printed without a window gives the lines that the windowed print must
            // reproduce exactly, line for line.
            const QStringList whole = print(0).split('\n');
            EXPECT_EQ(windowed.size(), whole.size());
            int differing = 0;
            for (qsizetype k = 0; k < std::min(windowed.size(), whole.size()); ++k)
                if (windowed[k] != whole[k] && ++differing <= 5)
                    ADD_FAILURE() << "line " << k << ": \"" << qPrintable(windowed[k])
                                  << "\" where laid out whole: \"" << qPrintable(whole[k]) << '"';
        }
    }
}

TEST(PrintBench, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    TempHome home;
    auto grid = fifteen();
    const QString file = home.file("p.GW4");
    ASSERT_TRUE(writeWholeFile(file, writePuzzle(*grid)));
    int code = -1;
    // The output directory does not exist, so the tool cannot create the PDF; it must exit with 1
    // and leave no file behind.
    run(PrintBench, { file, "--out", home.file("missing/dir/out.pdf") }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(QFile::exists(home.file("missing/dir/out.pdf")));
}

} // namespace
