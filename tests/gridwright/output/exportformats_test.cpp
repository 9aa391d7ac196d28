// The export formats: the rich-text document with its pictures and lists,
// plain text and the applet's text file, against golden text built from
// their layouts.

#include "gridwright/core/gridfixture.h"
#include "rtftools.h"

#include "gridwright/core/clue.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/codegrid.h"
#include "gridwright/output/exportformats.h"
#include "gridwright/output/gridrender.h"
#include "gridwright/output/outputkind.h"

#include "platform/error.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// CAT / A#O / BEE with a plain clue for every word.
std::unique_ptr<TGrid> fixturePuzzle()
{
    // The rows give one block in the middle, so the words are 1 and 3 across (CAT, BEE) and 1 and
    // 2 down (CAB, TOE); the expected texts in the tests below are built from these.
    auto grid = gridFromRows({ "CAT", "A#O", "BEE" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    grid->FontNames = { "fswiss\\fcharset0 Arial;" };
    // setPlainClue takes column, row, across or down, and the text: 3 across starts at column 1 of
    // row 3, and 2 down starts at column 3 of row 1.
    setPlainClue(*grid, 1, 1, true, "Pet");
    setPlainClue(*grid, 1, 3, true, "Insect");
    setPlainClue(*grid, 1, 1, false, "Taxi");
    setPlainClue(*grid, 3, 1, false, "Foot part");
    return grid;
}

// The metafile bits of every picture group of a document, in order.
QList<QByteArray> embeddedPictures(const QByteArray &rtf)
{
    QList<QByteArray> pictures;
    // A match needs a whole picture group followed by the empty paragraph group that
    // RtfPictureGroup writes after it; the hex class is upper case only, so lower-case bits would
    // not match.
    static const QRegularExpression group(
        QStringLiteral("\\{\\\\pict\\\\wmetafile8\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal(\\d+)"
                       "\\\\pichgoal(\\d+) ([0-9A-F]*)\\}\\{\\\\par \\}"));
    auto it = group.globalMatch(QString::fromLatin1(rtf));
    // Only the fifth capture, the hex bits, is kept; the four sizes must match the pattern but are
    // not compared.
    while (it.hasNext())
        pictures << QByteArray::fromHex(it.next().captured(5).toLatin1());
    return pictures;
}

TEST(ExportFormats, RtfPictureGroupLayout)
{
    TGridPicture picture;
    // The zero byte in the middle must come out as 00, so the bits are written by their length of
    // 4.
    picture.Bits = QByteArray("\x01\xAB\x00\xFF", 4);
    // 2540 hundredths of a millimetre is one inch and is written as 1440 in picwgoal; 100 gives
    // 100 * 1440 / 2540 = 56.7, which the expected text shows cut down to 56.
    picture.Description.XExt = 2540;
    picture.Description.YExt = 100;
    EXPECT_EQ(RtfPictureGroup(picture).toStdString(),
              "{\\pict\\wmetafile8\\picw2540\\pich100\\picwgoal1440\\pichgoal56 01AB00FF}{\\par }");
}

// Only the puzzle picture: the document ends with its group and the closing
// brace, and the embedded bits are the renderer's metafile.
TEST(ExportFormats, RtfWithOnlyThePuzzlePicture)
{
    auto grid = fixturePuzzle();
    TRtfExportOptions options;
    // With the clue list off and the other options at their defaults, the expected document holds
    // only the header, the puzzle's picture group and the closing brace.
    options.Clues = false;
    const QByteArray rtf = BuildRtf(*grid, options, "No Clue");
    const TGridPicture picture = RenderPictureItem(*grid, TPictureItem::Puzzle);
    EXPECT_EQ(rtf, GetRtfHeader(*grid).Header + RtfPictureGroup(picture) + '}');
    ASSERT_EQ(embeddedPictures(rtf), QList<QByteArray>({ picture.Bits }));
    // unrtf must still read the document, even though it has no text beyond the picture.
    EXPECT_FALSE(unrtfText(rtf).isNull());
}

TEST(ExportFormats, RtfPicturesThenSectionsInTheirOrder)
{
    auto grid = fixturePuzzle();
    grid->SquareAt(3, 1)->DownClue->Explanation = "Body part";
    TRtfExportOptions options;
    // Puzzle and Clues are not set here, yet the expectation starts with the puzzle picture and
    // the clue list, so both are on by default.
    options.Solution = true;
    options.NumberedSolution = true;
    options.Answers = true;
    options.Explanations = true;
    // OnePara runs each direction's clues into one paragraph, which the readable text shows as the
    // clues joined by an en dash.
    options.OnePara = true;
    const QByteArray rtf = BuildRtf(*grid, options, "No Clue");
    const TRtfHeader header = GetRtfHeader(*grid);
    // The pictures come first in a fixed order, then clues, answers and explanations, with two
    // paragraph marks between sections and none after the last.
    QByteArray expected = header.Header;
    for (const TPictureItem item :
         { TPictureItem::Puzzle, TPictureItem::Solution, TPictureItem::NumberedSolution })
        expected += RtfPictureGroup(RenderPictureItem(*grid, item));
    expected += ClueListRtf(*grid, OutputKind::Clues, header.FontIndex, true, "No Clue")
        + "\\par\\par" + ClueListRtf(*grid, OutputKind::Answers, header.FontIndex, true, "No Clue")
        + "\\par\\par"
        + ClueListRtf(*grid, OutputKind::Explanations, header.FontIndex, true, "No Clue") + '}';
    EXPECT_EQ(rtf.toStdString(), expected.toStdString());
    EXPECT_EQ(embeddedPictures(rtf).size(), 3);
    // Readers skip the pictures and read the lists.
    const QString text
        = QString::fromUtf8("Across 1 Pet \u2013 3 Insect. Down 1 Taxi \u2013 2 Foot part. "
                            "Across: 1 Cat, 3 Bee. Down: 1 Cab, 2 Toe. Across: Down: 2 Body part.");
    EXPECT_EQ(squeezed(RtfToPlainText(rtf)), text);
    EXPECT_EQ(unrtfText(rtf), text);
    // pandoc is compared only where it is installed.
    if (havePandoc()) {
        EXPECT_EQ(pandocText(rtf), text);
    }
}

// A codeword puzzle's boxes choose its key grids; it has no clue list.
TEST(ExportFormats, RtfOfACodewordPuzzleHoldsTheKeyGrids)
{
    auto grid = codewordGrid();
    TRtfExportOptions options;
    options.Puzzle = false;
    options.CodeGrid = true;
    options.CodeSolution = true;
    // Clues and Explanations are asked for, yet the document ends straight after the last picture
    // group, so a codeword puzzle adds no list.
    options.Clues = true;
    options.Explanations = true;
    const QByteArray rtf = BuildRtf(*grid, options, "No Clue");
    const QList<QByteArray> pictures = embeddedPictures(rtf);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0], RenderPictureItem(*grid, TPictureItem::CodeGrid).Bits);
    EXPECT_EQ(pictures[1], RenderPictureItem(*grid, TPictureItem::CodeSolution).Bits);
    // The key grid and its solution must render as different pictures.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_TRUE(rtf.endsWith("{\\par }}"));
}

TEST(ExportFormats, ConvertTabs)
{
    struct Case
    {
        const char *in;
        const char *separator;
        const char *out;
    };
    // Each line's leading tab goes, later tabs become the separator, a tab right after a replaced
    // one is dropped, a tab as separator gives the text back unchanged, and empty input gives
    // empty output.
    const Case cases[] = {
        { "\t1.\tclue", " ", "1. clue" }, // the start of the text starts a line
        { "Across\n\t1.\tone\r\n\t2.\ttwo", ": ", "Across\n1.: one\r\n2.: two" },
        { "a\t\tb", "-", "a-b" }, // a tab after a replaced one goes
        { "a\tb\tc", "\t", "a\tb\tc" },
        { "no tabs", " ", "no tabs" },
        { "", " ", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertTabs(QString::fromLatin1(c.in), QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.out))
            << c.in;
}

TEST(ExportFormats, PlainTextGolden)
{
    auto grid = fixturePuzzle();
    // The emptied top middle square prints as a space in the grid and as ? in the answers and the
    // fill-in list.
    grid->SquareAt(2, 1)->Letter = EmptyLetter;
    // The clue is a single Latin-1 byte; the expected text holds it as é.
    setPlainClue(*grid, 1, 1, true, "Caf\xE9");
    TPlainTextOptions options;
    options.Answers = true;
    // FillIn adds the words grouped by length; C?T sorts before CAB because ? comes before the
    // letters.
    options.FillIn = true;
    const QString text = BuildPlainText(*grid, options, "No Clue");
    // Lines end in \r\n; headings and answer lines keep a trailing space, and each answer has two
    // spaces after its number.
    EXPECT_EQ(text,
              QString::fromUtf8("C T\r\nA.O\r\nBEE\r\n"
                                "Across \r\n1 Caf\u00e9\r\n3 Insect\r\n\r\n"
                                "Down \r\n1 Taxi\r\n2 Foot part\r\n"
                                "Across: 1  C?t, 3  Bee. \r\n"
                                "Down: 1  Cab, 2  Toe. \r\n"
                                "3 letter words \r\nBEE \r\nC?T \r\nCAB \r\nTOE \r\n\r\n"));
    // The layout flag it forces on is given back.
    EXPECT_EQ(grid->ClueFormat.RightAligned, 0);
}

TEST(ExportFormats, PlainTextChoices)
{
    auto grid = fixturePuzzle();
    TPlainTextOptions options;
    options.Clues = false;
    // With no block character, the grid shows blocks as #; with the clues off, the text is the
    // grid alone.
    options.BlockChar.clear();
    EXPECT_EQ(BuildPlainText(*grid, options, ""), "CAT\r\nA#O\r\nBEE\r\n");
    options.Solution = false;
    options.Clues = true;
    // With this ClueNum the expected line has a tab between the number and the clue.
    options.ClueNum = QStringLiteral("tB");
    EXPECT_TRUE(BuildPlainText(*grid, options, "").contains("\r\n1\tPet\r\n"));

    // Bars refuse the solution grid, not the lists.
    grid->SquareAt(2, 3)->LeftBar = true;
    EXPECT_NO_THROW(BuildPlainText(*grid, options, ""));
    options.Solution = true;
    try {
        BuildPlainText(*grid, options, "");
        ADD_FAILURE() << "a barred grid was exported";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), "Grid contains bars which can't be exported to text");
        EXPECT_EQ(e.caption(), "Error");
    }
    // RightAligned is given back even when the export leaves by an exception.
    EXPECT_EQ(grid->ClueFormat.RightAligned, 0);

    // A codeword puzzle's clue and explanation sections are empty lines.
    auto codeword = codewordGrid();
    // The options carry on from above, so Solution, Clues and now Explanations are on; the
    // codeword's output is its grid followed by two empty lines.
    options.Explanations = true;
    EXPECT_EQ(BuildPlainText(*codeword, options, ""), "CAB\r\nA#A\r\nBAD\r\n\r\n\r\n");
}

TEST(ExportFormats, AppletTextGolden)
{
    auto grid = fixturePuzzle();
    // The line break inside the clue comes out as a space, while the | and the Latin-1 byte are
    // written unchanged.
    setPlainClue(*grid, 1, 3, true, "Busy\r\ninsect | caf\xE9");
    // With 1 down's clue removed, its line stays in place with empty text after 1|.
    grid->SquareAt(1, 1)->DownClue.reset();
    // Columns, rows, one line per grid row (0 for an unnumbered letter, -1 for a block, the number
    // at a word start), then the across count and lines, then the down count and lines.
    EXPECT_EQ(AppletText(*grid).toStdString(),
              "3\r\n3\r\n"
              "1|0|2\r\n0|-1|0\r\n3|0|0\r\n"
              "2\r\n1|Pet\r\n3|Busy insect | caf\xE9\r\n"
              "2\r\n1|\r\n2|Foot part\r\n");

    // A word start without a number shows 0 and has no clue line; the
    // numbers after it stay as the grid shows them.
    grid->SquareAt(3, 1)->NoNumber = true;
    // BlankInPuzzle also shows 0 in the grid but, unlike NoNumber, keeps its across line, written
    // with 0 as its number.
    grid->SquareAt(1, 3)->BlankInPuzzle = true;
    EXPECT_EQ(AppletText(*grid).toStdString(),
              "3\r\n3\r\n"
              "1|0|0\r\n0|-1|0\r\n0|0|0\r\n"
              "2\r\n1|Pet\r\n0|Busy insect | caf\xE9\r\n"
              "1\r\n1|\r\n");
}

TEST(ExportFormats, AppletTextLeavesLaterPartsOfLinkedCluesEmpty)
{
    // 1 across runs on into 2 down, which keeps its formatted text of before
    // the link: the applet gets neither that text nor a refusal over it.
    auto grid = fixturePuzzle();
    // The formatted text is set before linking; AppletRefusals shows that such a clue otherwise
    // makes AppletText throw.
    TClue &old = *grid->SquareAt(3, 1)->DownClue;
    old.PlainText = false;
    old.Text = "{\\f0 Old \\b clue\\b0\\par}";
    // The grid numbers stay as before; 1 down keeps Taxi, and 2 down, now the run-on part, is
    // written with empty text.
    linkClues(*grid, QPoint(1, 1), true, QPoint(3, 1), false, "1/2");
    EXPECT_EQ(AppletText(*grid).toStdString(),
              "3\r\n3\r\n"
              "1|0|2\r\n0|-1|0\r\n3|0|0\r\n"
              "2\r\n1|Pet\r\n3|Insect\r\n"
              "2\r\n1|Taxi\r\n2|\r\n");
}

TEST(ExportFormats, AppletTextOfACodewordPuzzle)
{
    auto grid = codewordGrid();
    // Each letter square shows its code, here 4 for A and 3 for B; the emptied corner and the
    // NoNumber square both show 0.
    grid->SquareAt(3, 3)->Letter = EmptyLetter;
    grid->SquareAt(1, 1)->NoNumber = true;
    // Both clue counts are 0, with no clue lines after them.
    EXPECT_EQ(AppletText(*grid).toStdString(),
              "3\r\n3\r\n"
              "0|4|3\r\n4|-1|4\r\n3|4|0\r\n"
              "0\r\n0\r\n");
}

TEST(ExportFormats, AppletRefusals)
{
    struct Case
    {
        const char *name;
        TNumbering numbering;
        bool richClue;
        const char *message;
    };
    const Case cases[] = {
        { "sequential", nmSequential, false,
          "Cannot save Sequentially numbered puzzles in this format" },
        { "none", nmNone, false, "Cannot save un-numbered puzzles in this format" },
        { "rich clue", nmNormal, true,
          "Cannot export puzzle as clues contain formatted text not supported by the Java applet" },
    };
    for (const Case &c : cases) {
        // A fresh grid each round keeps one case's change out of the next.
        auto grid = fixturePuzzle();
        grid->Numbering = c.numbering;
        if (c.richClue)
            grid->SquareAt(3, 1)->DownClue->PlainText = false;
        try {
            AppletText(*grid);
            ADD_FAILURE() << c.name;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
            // All three refusals share the caption Export, unlike the plain-text export's Error.
            EXPECT_EQ(e.caption(), "Export") << c.name;
        }
    }
}

} // namespace
