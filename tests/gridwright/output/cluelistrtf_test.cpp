// The clue, answer, explanation and fill-in lists as rich text: golden
// documents built from the list layout for a small puzzle, the numbering
// orders, linked clues, the font table, and what outside readers make of
// every document.

#include "gridwright/core/gridfixture.h"
#include "rtftools.h"

#include "gridwright/core/clue.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/outputkind.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TClue &setClue(TGrid &grid, int col, int row, bool across, const QByteArray &text,
               bool plain = true)
{
    auto &clue = across ? grid.SquareAt(col, row)->AcrossClue : grid.SquareAt(col, row)->DownClue;
    clue = std::make_unique<TClue>();
    clue->PlainText = plain;
    clue->Text = text;
    return *clue;
}

// A grid of the rows with its clue font set, as the lists size their text
// by it.
std::unique_ptr<TGrid> puzzleOf(const QStringList &rows)
{
    auto grid = gridFromRows(rows);
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    return grid;
}

// CAT / A#O / BEE: 1 and 3 across, 1 and 2 down. 1 across is plain text
// with characters that mean something in rich text and one beyond ASCII;
// 3 across is rich text; 1 down has no clue; 2 down has an explanation.
std::unique_ptr<TGrid> fixturePuzzle()
{
    auto grid = puzzleOf({ "CAT", "A#O", "BEE" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    grid->FontNames = { "fswiss\\fcharset0 Arial;" };
    grid->ClueFormat.ClueSpacing = 100; // 56 twips
    grid->ClueFormat.BoldNumbers = 1;
    grid->ClueFormat.WithPeriod = 1;
    grid->ClueFormat.HeadingStyle = 1;
    grid->ClueFormat.SolutionLengths = 1;
    setClue(*grid, 1, 1, true, "Caf\xE9 {x}\\y").Format = "3";
    setClue(*grid, 1, 3, true, "{\n\\pard\\f0\\fs20 Busy \\i insect\\i0\\par\n}", false).Format
        = "3";
    setClue(*grid, 3, 1, false, "Foot part").Explanation = "Big {toe}";
    return grid;
}

const QByteArray Header
    = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}";

struct GoldenCase
{
    int kind;
    QByteArray rtf; // after the header
    QString text; // what a reader shows, white space squeezed
};

const GoldenCase GoldenCases[] = {
    { OutputKind::Clues,
      "\\sa56 {\\f0\\fs20\\b Across \\par}"
      "{\\f0\\fs20\\b 1.  }{\\f0\\fs20 Caf\\'e9 \\{x\\}\\\\y (3)\\par}"
      // The rich clue as our writer writes it.
      "{\\f0\\fs20\\b 3.  }{\n\\f0\\fs20 Busy \\i insect{\\plain\\f0\\fs20  (3)}\\par\n}"
      "\\par {\\f0\\fs20\\b Down \\par}"
      "{\\f0\\fs20\\b 1.  }{\\f0\\fs20 No Clue \\par}"
      "{\\f0\\fs20\\b 2.  }{\\f0\\fs20 Foot part\\par}}",
      QString::fromUtf8("Across 1. Café {x}\\y (3) 3. Busy insect (3) Down 1. No Clue 2. Foot "
                        "part") },
    { OutputKind::Answers,
      "\\sa56 {\\f0\\fs20\\b Across: }"
      "{\\f0\\fs20\\b 1.  }{\\f0\\fs20 Cat, }{\\f0\\fs20\\b 3.  }{\\f0\\fs20 Bee. }"
      "\\par {\\f0\\fs20\\b Down: }"
      "{\\f0\\fs20\\b 1.  }{\\f0\\fs20 Cab, }{\\f0\\fs20\\b 2.  }{\\f0\\fs20 Toe. }}",
      "Across: 1. Cat, 3. Bee. Down: 1. Cab, 2. Toe." },
    { OutputKind::Explanations,
      "\\sa56 {\\f0\\fs20\\b Across: }"
      "\\par {\\f0\\fs20\\b Down: }"
      "{\\f0\\fs20\\b 2.  }{\\f0\\fs20 Big \\{toe\\}. }}",
      "Across: Down: 2. Big {toe}." },
    { OutputKind::FillInWords,
      "\\sa56 {\\f0\\fs20\\b 3 letter words \\par}"
      "{\\f0\\fs20 BEE \\par}{\\f0\\fs20 CAB \\par}{\\f0\\fs20 CAT \\par}{\\f0\\fs20 TOE \\par}"
      "{\\par }}",
      "3 letter words BEE CAB CAT TOE" },
};

TEST(ClueListRtf, GoldenDocumentOfEveryListKind)
{
    for (const GoldenCase &c : GoldenCases) {
        auto grid = fixturePuzzle();
        const QByteArray rtf = ClueListDocument(*grid, c.kind, QStringLiteral("No Clue"));
        EXPECT_EQ(rtf.toStdString(), (Header + c.rtf).toStdString()) << "kind " << c.kind;
        // Our own reader, as the plain-text export and the clipboard use it.
        EXPECT_EQ(squeezed(RtfToPlainText(rtf)), c.text) << "kind " << c.kind;
    }
}

TEST(ClueListRtf, OutsideReadersReadTheSameText)
{
    for (const GoldenCase &c : GoldenCases) {
        auto grid = fixturePuzzle();
        const QByteArray rtf = ClueListDocument(*grid, c.kind, QStringLiteral("No Clue"));
        const QString unrtf = unrtfText(rtf);
        ASSERT_FALSE(unrtf.isNull()) << "unrtf is missing or failed; scripts/setup.sh installs it";
        EXPECT_EQ(unrtf, c.text) << "kind " << c.kind;
        if (havePandoc()) {
            EXPECT_EQ(pandocText(rtf), c.text) << "kind " << c.kind;
        }
    }
}

// Braces balance, and the document's group is the last to close.
void expectOneDocument(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_TRUE(depth > 0 || i == rtf.size() - 1) << rtf.toStdString();
    }
    EXPECT_EQ(depth, 0);
}

// Rich-text controls in a plain clue, a heading or an explanation stay text:
// the document around them keeps its shape.
TEST(ClueListRtf, PlainStringsCannotChangeTheDocument)
{
    auto grid = fixturePuzzle();
    const QByteArray hostile = "}}\\par{\\b x}\\";
    grid->AcrossHeading = hostile;
    setClue(*grid, 1, 1, true, hostile);
    grid->SquareAt(3, 1)->DownClue->Explanation = hostile;
    grid->LinkedClueText = hostile;
    for (const int kind : { OutputKind::Clues, OutputKind::Explanations }) {
        const QByteArray rtf = ClueListDocument(*grid, kind, QString::fromLatin1(hostile));
        expectOneDocument(rtf);
        EXPECT_GE(RtfToPlainText(rtf).count(QString::fromLatin1(hostile)), 2) << kind;
        EXPECT_EQ(unrtfText(rtf).count(squeezed(QString::fromLatin1(hostile))),
                  squeezed(RtfToPlainText(rtf)).count(squeezed(QString::fromLatin1(hostile))));
    }
}

// A rich clue as a file may hold it: groups that would close the document
// around it, a field that links elsewhere. It goes out as our reader reads
// it, so the lists after it stay and the link does not go with the text.
TEST(ClueListRtf, RichCluesLeaveAsOurReaderReadsThem)
{
    auto grid = fixturePuzzle();
    setClue(*grid, 1, 1, true,
            "{\\pard{\\field{\\*\\fldinst HYPERLINK \"http://evil.example/\"}"
            "{\\fldrslt Click}} here\\par\n}",
            false);
    setClue(*grid, 1, 3, true, "{\\rtf1 Evil}}}}}}} clue\\par}", false);
    for (const bool onePara : { false, true }) {
        SCOPED_TRACE(onePara);
        const TRtfHeader header = GetRtfHeader(*grid);
        const QByteArray rtf = header.Header
            + ClueListRtf(*grid, OutputKind::Clues, header.FontIndex, onePara, "No Clue") + '}';
        expectOneDocument(rtf);
        EXPECT_FALSE(rtf.contains("HYPERLINK")) << rtf.toStdString();
        EXPECT_FALSE(rtf.contains("evil.example"));
        const QString text = onePara
            // A rich clue's separator has one blank less, as with any rich clue.
            ? "Across 1. Click here \u20133. Evil. Down 1. No Clue \u2013 2. Foot part."
            : "Across 1. Click here 3. Evil Down 1. No Clue 2. Foot part";
        EXPECT_EQ(unrtfText(rtf).toStdString(), text.toStdString());
        EXPECT_EQ(squeezed(RtfToPlainText(rtf)).toStdString(), text.toStdString());
    }
}

TEST(ClueListRtf, LineBreaksInPlainTextStayBreaks)
{
    auto grid = fixturePuzzle();
    setClue(*grid, 1, 1, true, "first\r\nsecond");
    const QByteArray rtf = ClueListDocument(*grid, OutputKind::Clues, "No Clue");
    EXPECT_TRUE(rtf.contains("first\\line second")) << rtf.toStdString();
}

// The header uses the puzzle's own entry for the clue font; only a clue font
// the puzzle does not list gets one more entry, at the end of the header,
// without a family it cannot know.
TEST(ClueListRtf, ClueFontEntryInTheHeader)
{
    auto grid = fixturePuzzle();
    grid->FontNames = { "fmodern\\fcharset0 Courier New;", "fswiss\\fcharset0 Arial;" };
    TRtfHeader header = GetRtfHeader(*grid);
    EXPECT_EQ(header.FontIndex, 1);
    EXPECT_EQ(header.Header, grid->RtfFontTable);
    EXPECT_EQ(grid->FontNames.size(), 2);

    grid->ClueFont = QFont(QStringLiteral("Liberation Serif"), 12);
    grid->ClueFontCharSet = 238;
    header = GetRtfHeader(*grid);
    EXPECT_EQ(header.FontIndex, 2);
    EXPECT_EQ(header.Header.toStdString(),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}"
              "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset238 Liberation Serif;}}");
    EXPECT_EQ(grid->FontNames.size(), 2); // the puzzle's table is unchanged
    const QByteArray list
        = ClueListRtf(*grid, OutputKind::Clues, header.FontIndex, false, "No Clue");
    EXPECT_TRUE(list.contains("{\\f2\\fs24\\b 1.  }")) << list.toStdString();
    EXPECT_FALSE(list.contains("{\\f1")) << list.toStdString();

    // The same name in another character set is another font.
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    EXPECT_EQ(GetRtfHeader(*grid).FontIndex, 2);
    grid->ClueFontCharSet = 0;
    EXPECT_EQ(GetRtfHeader(*grid).FontIndex, 1);
}

// 120 down clues widen the number tab of both lists; 99 do not.
TEST(ClueListRtf, RightAlignedNumbersTabWidth)
{
    struct Case
    {
        int words;
        QByteArray tabs;
    };
    for (const Case &c : { Case { 120, "\\ql \\tqr\\tx450 \\tx449 \\li449 \\fi-449 " },
                           Case { 99, "\\ql \\tqr\\tx300 \\tx299 \\li299 \\fi-299 " } }) {
        // Columns of three letters between block columns: one down word each.
        QString row;
        for (int k = 0; k < c.words; ++k)
            row += k ? QStringLiteral("#A") : QStringLiteral("A");
        auto grid = puzzleOf({ row, row, row });
        grid->ClueFormat.RightAligned = 1;
        ASSERT_EQ(grid->ClueCount(false), c.words);
        const QByteArray list = ClueListRtf(*grid, OutputKind::Clues, 0, false, "No Clue");
        EXPECT_TRUE(list.startsWith("\\sa0 " + c.tabs)) << list.left(80).toStdString();
        EXPECT_TRUE(list.contains("{\\f0\\fs20 \\tab 1}\\tab {\\f0\\fs20 No Clue \\par}"))
            << list.left(200).toStdString();
        // Not tabbed in one paragraph, nor for answers.
        EXPECT_FALSE(ClueListRtf(*grid, OutputKind::Clues, 0, true, "").contains("\\tab"));
        EXPECT_FALSE(ClueListRtf(*grid, OutputKind::Answers, 0, false, "").contains("\\tab"));
    }
}

// In one paragraph clues are separated by en dashes and the last one ends
// with a full stop, whatever the order and whether it is plain or rich.
TEST(ClueListRtf, OneParagraphEndsWithAFullStop)
{
    for (const TClueNumbering numbering : { cnNormal, cnFirstLetter, cnRandom }) {
        for (const bool richLast : { false, true }) {
            auto grid = fixturePuzzle();
            grid->ClueNumbering = numbering;
            grid->ClueFormat.SolutionLengths = 0;
            setClue(*grid, 1, 3, true, "Bee clue");
            setClue(*grid, 1, 1, false, "Cab clue");
            setClue(*grid, 3, 1, false, "Toe clue");
            setClue(*grid, 1, 1, true, "Cat clue");
            // The clue that comes last in every order: TOE is last by
            // letter, and 2 down is last by number; random order is checked
            // through the text.
            if (richLast)
                setClue(*grid, 3, 1, false, "{\n\\pard\\f0\\fs20 Toe clue\\par\n}", false);
            const TRtfHeader header = GetRtfHeader(*grid);
            const QByteArray rtf
                = header.Header + ClueListRtf(*grid, OutputKind::Clues, 0, true, "No Clue") + '}';
            const QString text = squeezed(RtfToPlainText(rtf));
            // Across and Down are a paragraph each in number order.
            EXPECT_EQ(text.count(QChar(0x2013)), numbering == cnNormal ? 2 : 3)
                << numbering << text.toStdString();
            EXPECT_TRUE(text.endsWith(QLatin1String(" clue."))) << numbering << text.toStdString();
            EXPECT_FALSE(rtf.contains("\\endash  }}")) << rtf.toStdString();
            EXPECT_EQ(unrtfText(rtf), text);
        }
    }
}

// With position numbering the clues of a row are one paragraph of their
// own, which the one-paragraph ending must not touch.
TEST(ClueListRtf, PositionNumberingJoinsRowsUnderRowLabels)
{
    auto grid = puzzleOf({ "AB#CD", "E#F#G", "HI#JK" });
    grid->ClueNumbering = cnPosition;
    grid->RowLabelStyle = lsAlphabet;
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    setClue(*grid, 1, 1, true, "ab");
    setClue(*grid, 4, 1, true, "cd");
    setClue(*grid, 1, 3, true, "hi").Explanation = "why hi";
    setClue(*grid, 4, 3, true, "jk");
    for (const bool onePara : { false, true }) {
        const QByteArray list = ClueListRtf(*grid, OutputKind::Clues, 0, onePara, "-");
        EXPECT_TRUE(list.contains("{\\f0\\fs20 A  }{\\f0\\fs20 ab. }{\\f0\\fs20 cd\\par}"))
            << list.toStdString();
        EXPECT_TRUE(list.contains("{\\f0\\fs20 C  }{\\f0\\fs20 hi. }{\\f0\\fs20 jk\\par}"))
            << list.toStdString();
    }
    // Explanations: a row without any is left out, label and all.
    const QByteArray explanations = ClueListRtf(*grid, OutputKind::Explanations, 0, false, "-");
    EXPECT_FALSE(explanations.contains(" A  }")) << explanations.toStdString();
    EXPECT_TRUE(explanations.contains("{\\f0\\fs20 C  }{\\f0\\fs20 why hi. }"))
        << explanations.toStdString();
}

// 1 across goes on in 2 down: the first part is labelled 1/2; the second,
// directly after it in no list, reads the linked-clue text in the Down list.
TEST(ClueListRtf, LinkedClueLabelsAndReferences)
{
    auto grid = fixturePuzzle();
    grid->LinkedClueText = "See";
    linkClues(*grid, QPoint(1, 1), true, QPoint(3, 1), false, "1/2");
    const QByteArray list = ClueListRtf(*grid, OutputKind::Clues, 0, false, "No Clue");
    EXPECT_TRUE(list.contains("{\\f0\\fs20\\b 1/2.  }{\\f0\\fs20 Caf\xE9")) << list.toStdString();
    EXPECT_TRUE(list.contains("{\\f0\\fs20\\b 2.  }{\\f0\\fs20 See 1 Across\\par }"))
        << list.toStdString();
    // Answers and explanations list a chain once, on its first part.
    const QByteArray answers = ClueListRtf(*grid, OutputKind::Answers, 0, false, "");
    EXPECT_FALSE(answers.contains(" 2.  }")) << answers.toStdString();
    EXPECT_FALSE(ClueListRtf(*grid, OutputKind::Explanations, 0, false, "").contains("toe"));
}

TEST(ClueListRtf, AnswersShowSeparatorsAndEmptySquares)
{
    auto grid = puzzleOf({ "AB.DEFGH" });
    setClue(*grid, 1, 1, true, "x").Format = "3-5";
    EXPECT_TRUE(ClueListRtf(*grid, OutputKind::Answers, 0, false, "").contains(" Ab?-defgh. }"));
    grid->SquareAt(1, 1)->AcrossClue->Format.clear();
    EXPECT_TRUE(ClueListRtf(*grid, OutputKind::Answers, 0, false, "").contains(" Ab?defgh. }"));
}

TEST(ClueListRtf, FillInGroupsEachEndWithAnEmptyParagraph)
{
    auto grid = puzzleOf({ "CAT#HOUSE" });
    grid->FillInText = "Words of %u";
    const QByteArray list = ClueListRtf(*grid, OutputKind::FillInWords, 0, false, "");
    EXPECT_EQ(list.toStdString(),
              "\\sa0 {\\f0\\fs20 Words of 3 \\par}{\\f0\\fs20 CAT \\par}{\\par }"
              "{\\f0\\fs20 Words of 5 \\par}{\\f0\\fs20 HOUSE \\par}{\\par }");
}

TEST(ClueListRtf, ClipboardOffersRichAndPlainText)
{
    auto grid = fixturePuzzle();
    QGuiApplication::clipboard()->clear();
    CopyCluesToClipboard(*grid, OutputKind::Answers, "No Clue");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(RtfMimeType),
              ClueListDocument(*grid, OutputKind::Answers, QStringLiteral("No Clue")));
    EXPECT_EQ(squeezed(data->text()), "Across: 1. Cat, 3. Bee. Down: 1. Cab, 2. Toe.");
}

} // namespace
