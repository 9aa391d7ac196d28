/*
 * Tests that writePuzzle turns a TGrid into bytes and readPuzzle, given a TPuzzleFileContext of
 * word lists, program folder and database opener, turns them back into a grid. The bytes are
 * checked against a layout built by hand, optional records are checked by the size each one adds,
 * and a write, read and second write must give identical bytes. The reader must sort every header
 * into read, not valid, too new or corrupt, and must refuse damaged, truncated and fuzzed bodies
 * with EReadError. The helpers richPuzzle and richContext build a puzzle that uses every record,
 * and several tests rely on its exact values when they search for byte patterns. ScopedNotices
 * collects the notices that reads raise.
 */
#include "puzzlefixture.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/pasteimage.h"

#include "platform/abort.h"
#include "platform/notice.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::ScopedNotices;

namespace {

// Sets the two fonts that defaultPuzzleBytes encodes, Arial at 12 points and Times New Roman at
// 10, so that a written grid can be compared with those bytes byte for byte.
void setKnownFonts(TGrid &grid)
{
    grid.GridFont = QFont(QStringLiteral("Arial"));
    grid.GridFont.setPointSize(12);
    grid.ClueFont = QFont(QStringLiteral("Times New Roman"));
    grid.ClueFont.setPointSize(10);
}

// The default 15 x 15 puzzle, byte by byte, from the file layout.
QByteArray defaultPuzzleBytes()
{
    QByteArray b;
    // Four signature bytes, then two 32-bit values; the Header test shows a file is refused as too
    // new only when both of them are above 4.
    b += QByteArray("\xA5\x44\xEF\x01", 4) + le32(4) + le32(4);
    // Columns at offset 12 and rows at offset 16, the two values a template is sized from.
    b += le32(15) + le32(15);
    b += char(0); // symmetry
    b += le32(0); // line colour
    // Offsets 25 to 40. The first value is the letter size in percent, patched at offset 25 by
    // DamagedRecordsAreRefused, and the last is the bar width ratio at offset 37.
    b += le32(75) + le32(4) + le32(24) + le32(20);
    // Puzzle square size, solution square size and zoom at offsets 41, 45 and 49; 700 is the 7 mm
    // that the cell size test converts at 96 dots per inch.
    b += le32(700) + le32(700) + le32(100);
    b += char(0); // no bars
    b += char(0); // no blocks
    // This clue square colour reads back as clNone, with ClueSquareColored false.
    b += le32(0x1FFFFFFF) + le32(0); // clue square and block colours
    // Offsets 63 to 67; the two label style bytes are at 66 and 67, and the damaged-file test
    // refuses a style of 3 at 67.
    b += QByteArray(5, '\0'); // thick border, block type, side labels, label styles
    b += str("") + str("");
    b += le32(0) + QByteArray(3, '\0'); // fill settings
    b += str("") + str("");
    // Each font record is a length byte, the name, a style byte, a colour, a character set and the
    // point size.
    b += char(5) + QByteArray("Arial") + char(0) + le32(0) + le32(0) + le32(12);
    b += char(15) + QByteArray("Times New Roman") + char(0) + le32(0) + le32(0) + le32(10);
    // A byte for using all lists, then the count of list names that follow it.
    b += char(0) + le32(0); // lists chosen, none named
    // Two 32-bit values and six bytes, the same eight fields that richPuzzle sets in ClueFormat.
    b += le32(0) + le32(0) + QByteArray(6, '\0'); // clue format
    b += str("") + str("");
    // The seed follows this byte only for random clue numbering.
    b += char(0); // clue numbering: no seed follows
    // A code table follows this byte only for letter numbering.
    b += char(0); // numbering: no code table
    b += QByteArray(2, '\0');
    b += str(""); // linked clue text
    b += str(""); // clue database
    // The default fill-in text, which reads back into FillInText.
    b += str("%u letter word(s)");
    b += str(""); // reserved
    b += str("") + str("") + str("") + str("");
    // An empty string list: the count alone, as StringListRecord shows.
    b += le32(0); // font names
    // Square records go row by row with the column changing fastest, seven bytes each.
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            b += QByteArray("\x00\x00\x07\x00\x00\x00", 6);
            // The seventh byte marks word starts: 2 in the first column and 1 in the first row, so
            // the corner holds 3 and reads back as wsAcross | wsDown.
            b += char((col == 1 ? 2 : 0) | (row == 1 ? 1 : 0));
        }
    }
    // The count of pictures ends the file.
    b += le32(0); // pictures
    return b;
}

TEST(PuzzleFileFormat, DefaultPuzzleMatchesTheLayoutByteForByte)
{
    TGrid grid(15, 15, QStringLiteral("Untitled"));
    setKnownFonts(grid);
    const QByteArray bytes = writePuzzle(grid);
    const QByteArray golden = defaultPuzzleBytes();
    ASSERT_EQ(bytes.size(), golden.size());
    // Hex strings make a failure print both byte sequences in a readable form; the size check
    // above stops first, so a length mismatch is reported on its own.
    EXPECT_EQ(bytes.toHex(), golden.toHex());
    // Templates are sized from these two values alone.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 12), 15);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 16), 15);
    EXPECT_TRUE(bytes.endsWith(le32(0)));
}

TEST(PuzzleFileFormat, GoldenBytesReadBackAsTheDefaultPuzzle)
{
    TPuzzleFileContext context;
    // The file names no list, so the reader falls back to the first of these main lists.
    context.WordLists
        = { { QStringLiteral("Default"), nullptr }, { QStringLiteral("Other"), nullptr } };
    auto grid = readPuzzle(defaultPuzzleBytes(), context);
    EXPECT_EQ(grid->Cols, 15);
    // The stored clue square colour maps to clNone and leaves ClueSquareColored false.
    EXPECT_EQ(grid->ClueSquareColor, clNone);
    EXPECT_FALSE(grid->ClueSquareColored);
    EXPECT_EQ(grid->GridFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(grid->ClueFont.pointSize(), 10);
    EXPECT_EQ(grid->FillInText, QByteArray("%u letter word(s)"));
    // No list left of the file's choice: the first main list.
    ASSERT_EQ(grid->PuzzleLists.size(), 1);
    EXPECT_EQ(grid->PuzzleLists[0].first, QStringLiteral("Default"));
    // The corner square starts both an across and a down word; an inner square starts neither.
    EXPECT_EQ(grid->SquareAt(1, 1)->WordStarts, wsAcross | wsDown);
    EXPECT_EQ(grid->SquareAt(2, 2)->WordStarts, 0);
    EXPECT_EQ(grid->ArrowCount, 0);
}

// Each optional record is there exactly when its condition holds, and
// reads back.
TEST(PuzzleFileFormat, ConditionalRecords)
{
    // extraBytes is how many bytes the change adds to the baseline file, or removes when negative;
    // readBack checks that the changed field survives a read.
    struct Case
    {
        const char *name;
        std::function<void(TGrid &)> change;
        qsizetype extraBytes;
        std::function<bool(const TGrid &)> readBack;
    };
    const QList<Case> cases = {
        { "use all lists stores no names",
          [](TGrid &g) {
              // The baseline stores a count of 1 and the name Default, 4 bytes of length and 7
              // letters; with UseAllLists the count and the name both go, which is 15 bytes fewer.
              g.UseAllLists = true;
              g.PuzzleLists = { { QStringLiteral("Default"), nullptr } };
          },
          -(4 + 4 + 7), [](const TGrid &g) { return g.UseAllLists; } },
        { "chosen lists are stored by name",
          [](TGrid &g) {
              // One more name than the baseline: a 4-byte length and the 5 letters of Other, kept
              // in the chosen order.
              g.PuzzleLists = { { QStringLiteral("Other"), nullptr },
                                { QStringLiteral("Default"), nullptr } };
          },
          4 + 5,
          [](const TGrid &g) {
              return g.PuzzleLists.size() == 2 && g.PuzzleLists[0].first == QStringLiteral("Other");
          } },
        { "random clue numbering stores its seed",
          [](TGrid &g) {
              // The only addition is the 4-byte seed after the numbering byte.
              g.ClueNumbering = cnRandom;
              g.ClueOrderSeed = 0x123456;
          },
          4, [](const TGrid &g) { return g.ClueOrderSeed == 0x123456; } },
        { "other clue numberings store no seed",
          [](TGrid &g) {
              // The seed is set but adds no byte, so it cannot come back; the check is made on the
              // numbering alone.
              g.ClueNumbering = cnPosition;
              g.ClueOrderSeed = 0x123456;
          },
          0, [](const TGrid &g) { return g.ClueNumbering == cnPosition; } },
        { "letter numbering stores the code table",
          [](TGrid &g) {
              // 256 bytes are the table's length byte and 255 bytes of storage; the other 3 match
              // the three letters of Alphabet.
              g.Numbering = nmByLetter;
              g.Alphabet = "ABC";
              g.CodeTable = "CAB";
          },
          3 + 256, [](const TGrid &g) { return g.CodeTable == "CAB"; } },
        { "own formatting stores the attribute block",
          [](TGrid &g) { g.SquareAt(3, 3)->SetBold(true); }, 14,
          [](const TGrid &g) { return g.SquareAt(3, 3)->Bold; } },
        { "an across clue stores its record",
          [](TGrid &g) {
              // The clue object and the square's sfAcrossClue flag are set together, and the clue
              // record adds 18 bytes.
              auto clue = std::make_unique<TClue>();
              clue->Text = "Star";
              clue->PlainText = true;
              g.SquareAt(1, 2)->AcrossClue = std::move(clue);
              g.SquareAt(1, 2)->Flags |= sfAcrossClue;
          },
          1 + 8 + 4 + 4 + 1,
          [](const TGrid &g) { return g.SquareAt(1, 2)->AcrossClue->Text == "Star"; } },
        { "a clue square is followed by its clue-square record",
          [](TGrid &g) { g.ConvertToClueSquare(g.SquareAt(2, 1)); }, 2 + 4 + 4 + 4 + 8,
          [](const TGrid &g) { return g.SquareAt(2, 1)->SquareType == sqClue; } },
    };
    // A puzzle always reads back with at least one list.
    const QList<QPair<QString, TWordList *>> defaultList
        = { { QStringLiteral("Default"), nullptr } };
    // The baseline grid has the same size and the same single list as each case, so the size
    // difference isolates the one record that a case changes.
    TGrid plain(5, 5, QString());
    plain.PuzzleLists = defaultList;
    const qsizetype baseline = writePuzzle(plain).size();
    TPuzzleFileContext context;
    context.WordLists
        = { { QStringLiteral("Default"), nullptr }, { QStringLiteral("Other"), nullptr } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGrid grid(5, 5, QString());
        grid.PuzzleLists = defaultList;
        c.change(grid);
        const QByteArray bytes = writePuzzle(grid);
        // A wrong count shows a record written when its condition does not hold, or missed when it
        // does.
        EXPECT_EQ(bytes.size() - baseline, c.extraBytes);
        auto back = readPuzzle(bytes, context);
        EXPECT_TRUE(c.readBack(*back));
        // Writing the grid that was read must give the same bytes, so the reader keeps every field
        // the writer stores.
        EXPECT_EQ(writePuzzle(*back).toHex(), bytes.toHex());
    }
}

TEST(PuzzleFileFormat, SeedFollowsTheNumberingByteAndCodeTableKeepsItsStorage)
{
    TGrid grid(3, 3, QString());
    // Random numbering writes the seed and letter numbering writes the code table, so both records
    // sit next to each other in one file.
    grid.ClueNumbering = cnRandom;
    grid.ClueOrderSeed = 0x00ABCDEF;
    grid.Numbering = nmByLetter;
    grid.CodeTable = "XY";
    // The storage holds 255 bytes, more than the two letters in CodeTable; the bytes past those
    // letters are written as they are.
    grid.CodeTableStorage = QByteArray("XYZW") + QByteArray(251, '\x55');
    const QByteArray bytes = writePuzzle(grid);
    // The numbering byte for random order, 3 here, directly followed by the seed as a
    // little-endian value.
    const qsizetype seedAt = bytes.indexOf(QByteArray("\x03", 1) + le32(0x00ABCDEF));
    ASSERT_GT(seedAt, 0);
    // The second numbering byte comes right after the four seed bytes, at one byte for the first
    // numbering, four for the seed.
    EXPECT_EQ(bytes.at(seedAt + 5), char(nmByLetter));
    // Length 2, the letters, then what the storage held behind them.
    const qsizetype table = bytes.indexOf(QByteArray("\x02XYZW", 5));
    ASSERT_GT(table, 0);
    // After the length byte come X and Y, then Z and W from storage, and the remaining 251 bytes
    // are the filler taken from storage.
    EXPECT_EQ(bytes.mid(table + 5, 251), QByteArray(251, '\x55'));
    auto back = readPuzzle(bytes);
    // Only the first two letters become CodeTable; the rest of storage survives, so the second
    // write still matches.
    EXPECT_EQ(back->CodeTable, QByteArray("XY"));
    EXPECT_EQ(writePuzzle(*back), bytes);
}

TEST(PuzzleFileFormat, BlockColourKeepsOnlyItsThreeLowBytes)
{
    struct Case
    {
        TColor stored;
        QByteArray lastThree;
        TColor readBack;
    };
    // The high byte is never stored: 0x12345678 is written as 78 56 34 and read back as
    // 0x20345678, 0x000000FF reads back as 0x200000FF, and clDefault writes three zero bytes and
    // reads back as clDefault.
    const QList<Case> cases = {
        { 0x000000FF, QByteArray("\xFF\x00\x00", 3), 0x200000FF },
        { clDefault, QByteArray("\x00\x00\x00", 3), clDefault },
        { 0x12345678, QByteArray("\x78\x56\x34", 3), 0x20345678 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TGrid grid(2, 1, QString());
        TSquare &square = *grid.SquareAt(1, 1);
        square.SquareType = sqBlock;
        square.SetBlockColor(c.stored);
        square.SetTextColor(0x00112233); // ignored on a block
        square.SetBackgroundColor(0x00445566); // ignored on a block
        const QByteArray bytes = writePuzzle(grid);
        // The first square's record: 7 bytes, then the attribute block.
        const qsizetype block = bytes.size() - 4 - 7 - 14;
        EXPECT_EQ(bytes.mid(block + 11, 3).toHex(), c.lastThree.toHex());
        // Bytes 3 to 10 of the block hold the text and background colours; on a block they are
        // written as clNone and clDefault whatever was set.
        EXPECT_EQ(bytes.mid(block + 3, 8).toHex(), (le32(clNone) + le32(clDefault)).toHex());
        auto back = readPuzzle(bytes);
        EXPECT_EQ(back->SquareAt(1, 1)->BlockColor, c.readBack);
        // The background colour set on the block also reads back as clNone.
        EXPECT_EQ(back->SquareAt(1, 1)->BackgroundColor, clNone);
    }
}

TEST(PuzzleFileFormat, Header)
{
    // Read means no exception; Corrupt is any EReadError; the other two outcomes are told apart by
    // the text of an EPuzzleFormatError.
    enum Outcome { Read, NotValid, TooNew, Corrupt };
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Outcome outcome;
    };
    const QByteArray magic("\xA5\x44\xEF\x01", 4);
    // Everything after the 12-byte header, beginning with the column count.
    const QByteArray body = defaultPuzzleBytes().mid(12);
    // Both header values must pass 4 before a file is too new; a wrong signature, an empty file or
    // three bytes is not a Gridwright file at all, while a valid header with a missing or
    // impossible body is corrupt.
    const QList<Case> cases = {
        { "4, 4", magic + le32(4) + le32(4) + body, Read },
        { "5, 4", magic + le32(5) + le32(4) + body, Read },
        { "4, 5", magic + le32(4) + le32(5) + body, Read },
        { "5, 5", magic + le32(5) + le32(5) + body, TooNew },
        { "wrong magic", QByteArray("\xA5\x44\xEF\x02", 4) + le32(4) + le32(4) + body, NotValid },
        { "empty", QByteArray(), NotValid },
        { "three bytes", magic.left(3), NotValid },
        { "header only", magic + le32(4) + le32(4), Corrupt },
        { "no columns", magic + le32(4) + le32(4) + le32(0) + le32(15) + body.mid(8), Corrupt },
        { "negative rows", magic + le32(4) + le32(4) + le32(15) + le32(-15) + body.mid(8),
          Corrupt },
        { "more squares than bytes",
          magic + le32(4) + le32(4) + le32(0x7FFFFFFF) + le32(0x7FFFFFFF) + body.mid(8), Corrupt },
        { "16 rows of records for 15",
          magic + le32(4) + le32(4) + le32(15) + le32(16) + body.mid(8), Corrupt },
    };
    // Sizes beyond what a puzzle may have, each in a file long enough to
    // hold all its squares.
    const qsizetype squaresAt = body.size() - 15 * 15 * 7 - 4;
    // Keeps body between the row count and the first square, then writes cols times rows plain
    // squares and no pictures; the product is computed as qsizetype.
    const auto sized = [&](int cols, int rows) {
        return magic + le32(4) + le32(4) + le32(cols) + le32(rows) + body.mid(8, squaresAt - 8)
            + QByteArray("\x00\x00\x07\x00\x00\x00\x00", 7).repeated(qsizetype(cols) * rows)
            + le32(0);
    };
    // Either dimension above 100 is corrupt even when the file holds every square, so 1 x
    // 3,000,000 is refused by its row count and not by its length.
    const QList<Case> sizes = {
        { "100 x 100", sized(100, 100), Read },          { "1 x 1", sized(1, 1), Read },
        { "101 x 1", sized(101, 1), Corrupt },           { "1 x 101", sized(1, 101), Corrupt },
        { "1 x 3,000,000", sized(1, 3000000), Corrupt },
    };
    // The two lists run as one, each case traced by its name.
    for (const Case &c : cases + sizes) {
        SCOPED_TRACE(c.name);
        Outcome outcome = Read;
        try {
            readPuzzle(c.bytes);
        } catch (const EPuzzleFormatError &e) {
            // Any other message from EPuzzleFormatError is recorded as Read.
            outcome = e.message() == QStringLiteral("Not a valid Gridwright file") ? NotValid
                : e.message() == QStringLiteral("File needs a higher version of Gridwright")
                ? TooNew
                : Read;
        } catch (const EReadError &) {
            outcome = Corrupt;
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

// A puzzle that uses every record of the format.
std::unique_ptr<TGrid> richPuzzle(const QString &programDir)
{
    // The tests that patch bytes search for the values set here, such as the font records, the
    // link, the arrow bits, the clue lines and the picture places, so changing one means changing
    // those searches too.
    auto grid = std::make_unique<TGrid>(7, 6, QString());
    TGrid &g = *grid;
    setKnownFonts(g);
    g.GridFont.setBold(true);
    g.GridFontColor = 0x000080;
    g.GridFontCharSet = 238;
    g.ClueFont.setItalic(true);
    g.ClueFontColor = 0x800000;
    g.Symmetry = syNormal;
    g.LineColor = 0x80000008; // a system colour
    g.LetterSize = 70;
    g.PuzzleSquareSize = 650;
    g.SolutionSquareSize = 500;
    g.Zoom = 150;
    g.NoBars = true;
    // Setting the colour through the setter also sets ClueSquareColored, which the round trip
    // checks.
    g.SetClueSquareColor(0x00C0FFFF);
    g.BlockColor = 0x00404040;
    g.ThickBorder = true;
    g.DefaultBlockType = btClueBlock;
    g.SideLabels = true;
    g.ColLabelStyle = lsRoman;
    g.RowLabelStyle = lsAlphabet;
    g.FillBaseList = "Default";
    g.FillThemeList = "Themes";
    g.FillSettings = { 30, 2, 1, 1 };
    g.DefaultList = "Default";
    g.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    g.PuzzleLists
        = { { QStringLiteral("Themes"), nullptr }, { QStringLiteral("Default"), nullptr } };
    g.ClueFormat = { 500, 120, 1, 0, 1, 3, 1, 1 };
    g.AcrossHeading = "Across";
    g.DownHeading = "Down";
    g.ClueNumbering = cnRandom;
    g.ClueOrderSeed = 0x00FEDCBA;
    g.Numbering = nmByLetter;
    g.CodeTable = "QWERTYUIOPASDFGHJKLZXCVBNM";
    g.AcrossLetter = 'A';
    g.DownLetter = 'D';
    g.LinkedClueText = "See %s";
    // A database inside the program folder is stored as a bare name and resolved against the
    // reader's folder, so it reads back as the same full path.
    g.ClueDatabaseName = QDir(programDir).filePath(QStringLiteral("CLUES.CDB"));
    g.FillInText = "%u letters";
    // The last byte of the title is above 127 and must come back as the same raw byte.
    g.Title = "Title \xE9";
    g.Author = "Author";
    g.Copyright = "(c) 2026";
    // The description keeps its carriage return and line feed through the file.
    g.Description = "Line one\r\nLine two";
    // These entries become RtfFontTable on reading, which the round trip checks for Times New
    // Roman.
    g.FontNames = { "fswiss\\fcharset0 Arial;", "froman\\fcharset0 Times New Roman;" };

    g.SquareAt(1, 1)->Letter = 'S';
    g.SquareAt(2, 1)->Letter = 'T';
    g.SquareAt(3, 1)->LeftBar = true;
    g.SquareAt(3, 2)->TopBar = true;
    g.SquareAt(4, 4)->SquareType = sqBlock;
    g.SquareAt(4, 4)->SetBlockColor(0x000000FF);
    g.SquareAt(5, 5)->SquareType = sqVoid;
    g.SquareAt(2, 2)->SetItalic(true);
    g.SquareAt(2, 2)->SetTextColor(0x0000FF00);
    g.SquareAt(2, 2)->FormatInSolution = true;
    g.SquareAt(2, 3)->BlankInPuzzle = true;
    g.SquareAt(2, 3)->SetLetterVisible(true);
    g.SquareAt(3, 3)->SetContinuation(true, true);

    // ConvertToClueSquare replaces the square with a TClueSquare and returns it; its arrow bits,
    // offsets and lines are stored in the clue-square record.
    TClueSquare *clueSquare = g.ConvertToClueSquare(g.SquareAt(7, 1));
    // The damaged-file test finds these two bits as a 16-bit value and replaces them with an
    // unknown bit.
    clueSquare->ArrowSet = (1 << atDown) | (1 << atLeftDown);
    clueSquare->RightOffset = 1;
    clueSquare->LeftOffset = -1;
    clueSquare->AClueLines = { "Capital", "of France" };

    auto first = std::make_unique<TClue>();
    first->PlainText = true;
    first->Text = "Shines at night";
    first->Format = "4,5";
    first->Explanation = "astronomy";
    // The link points to the clue at column 1, row 1 with NextAcross 0, which is the down clue set
    // just below; its record is what the damaged-file test moves outside the grid.
    first->Link = std::make_unique<TLink>();
    first->Link->NextCol = 1;
    first->Link->NextRow = 1;
    first->Link->NextAcross = 0;
    first->Link->NumberText = "1/1D";
    g.SquareAt(1, 1)->AcrossClue = std::move(first);
    auto second = std::make_unique<TClue>();
    second->PlainText = true;
    second->Format = "5";
    second->Link = std::make_unique<TLink>();
    // The down clue links back to the across clue at the same square.
    second->Link->PrevCol = 1;
    second->Link->PrevRow = 1;
    second->Link->PrevAcross = 1;
    g.SquareAt(1, 1)->DownClue = std::move(second);
    g.SquareAt(1, 1)->Flags |= sfAcrossClue | sfDownClue;
    auto rich = std::make_unique<TClue>();
    // A clue that is not plain text keeps its RTF text, and the round trip checks PlainText stays
    // false.
    rich->PlainText = false;
    rich->Text = "{\\pard\\plain \\f1\\fs20 A \\b bold\\b0  clue\\par }";
    rich->Format = "6";
    g.SquareAt(1, 2)->AcrossClue = std::move(rich);
    g.SquareAt(1, 2)->Flags |= sfAcrossClue;

    struct Picture
    {
        TPictureKind kind;
        QByteArray data;
        int left, top, cols, rows;
        TArrowType arrow;
        bool stretch, center, border;
    };
    // The second and third pictures overlap at column 6, row 6, and the first and third carry
    // arrows, so ArrowCount ends at 2.
    const Picture pictures[] = {
        { pkBitmap, bitmapBytes(), 1, 5, 2, 2, atRight, false, false, true },
        { pkMetafile, placeableMetafileBytes(), 6, 5, 2, 2, atNone, true, false, false },
        { pkMetafile, enhancedMetafileBytes(), 6, 6, 1, 1, atUp, false, true, true },
    };
    for (const Picture &p : pictures) {
        auto image = std::make_unique<TPasteImage>();
        image->Kind = p.kind;
        image->Data = p.data;
        image->LeftCol = p.left;
        image->TopRow = p.top;
        image->ColSpan = p.cols;
        image->RowSpan = p.rows;
        image->ArrowType = p.arrow;
        // Each arrow sits at its picture's top-left square.
        image->ArrowCol = p.left;
        image->ArrowRow = p.top;
        image->Stretch = p.stretch;
        image->Center = p.center;
        image->HasBorder = p.border;
        for (int row = p.top; row < p.top + p.rows; ++row) {
            for (int col = p.left; col < p.left + p.cols; ++col) {
                TSquare &s = *g.SquareAt(col, row);
                // The first picture over a square sets Letter to 0, and each later one adds 1, so
                // the square under both metafiles ends with 1.
                s.Letter = s.SquareType == sqCovered ? char(s.Letter + 1) : 0;
                // Every square under a picture becomes covered, whatever kind it was.
                s.SquareType = sqCovered;
            }
        }
        if (p.arrow != atNone)
            ++g.ArrowCount;
        g.Images.push_back(std::move(image));
    }
    return grid;
}

// The program folder resolves the bare database name, and the two word lists are the ones
// richPuzzle names, so neither name is dropped on reading.
TPuzzleFileContext richContext(const QString &programDir)
{
    TPuzzleFileContext context;
    context.ProgramDir = programDir;
    context.WordLists
        = { { QStringLiteral("Default"), nullptr }, { QStringLiteral("Themes"), nullptr } };
    return context;
}

TEST(PuzzleFileFormat, WriteReadWriteKeepsEveryByte)
{
    const QString programDir = QDir::tempPath() + QStringLiteral("/gridwright-program");
    auto grid = richPuzzle(programDir);
    const TPuzzleFileContext context = richContext(programDir);
    const QByteArray first = writePuzzle(*grid, context);
    // The reader needs the same context: the lists and the database name resolve against it.
    auto back = readPuzzle(first, context);
    // On screen the letter font is sized by the cell; the stored size stays.
    back->SetCellSize(PuzzleCellSize(96, back->PuzzleSquareSize, back->Zoom, 7, 6));
    // The cell size set above must not change the stored letter size, or the second write would
    // differ.
    EXPECT_EQ(writePuzzle(*back, context).toHex(), first.toHex());

    EXPECT_EQ(back->ArrowCount, grid->ArrowCount);
    EXPECT_EQ(back->ClueDatabaseName, grid->ClueDatabaseName);
    EXPECT_EQ(back->GridFontCharSet, 238);
    EXPECT_TRUE(back->GridFont.bold());
    EXPECT_TRUE(back->ClueFont.italic());
    EXPECT_EQ(back->ClueFontColor, 0x800000u);
    // The clue square colour was set through its setter, so the flag comes back with it.
    EXPECT_TRUE(back->ClueSquareColored);
    EXPECT_TRUE(back->RtfFontTable.contains("Times New Roman"));
    auto *clueSquare = dynamic_cast<TClueSquare *>(back->SquareAt(7, 1));
    ASSERT_NE(clueSquare, nullptr);
    EXPECT_EQ(clueSquare->AClueLines, (QByteArrayList { "Capital", "of France" }));
    EXPECT_EQ(clueSquare->RightOffset, 1);
    EXPECT_EQ(clueSquare->LeftOffset, -1);
    const TClue *across = back->SquareAt(1, 1)->AcrossClue.get();
    ASSERT_TRUE(across && across->Link);
    EXPECT_EQ(across->Link->NumberText, QByteArray("1/1D"));
    EXPECT_EQ(back->SquareAt(1, 1)->DownClue->Link->PrevAcross, 1);
    EXPECT_FALSE(back->SquareAt(1, 2)->AcrossClue->PlainText);
    ASSERT_EQ(back->Images.size(), 3u);
    // Both metafile forms are recognised from their data after the read, not from a kind of their
    // own.
    EXPECT_TRUE(TPasteImage::isEnhancedMetafile(back->Images[2]->Data));
    EXPECT_TRUE(TPasteImage::isPlaceableMetafile(back->Images[1]->Data));
    EXPECT_TRUE(back->Images[1]->Stretch);
    EXPECT_TRUE(back->Images[2]->Center);
    EXPECT_EQ(back->Images[0]->Data, bitmapBytes());
    EXPECT_EQ(back->SquareAt(6, 6)->Letter, 1); // under both metafiles
    // More than 16 columns would lose Roman labels; 7 keep them.
    EXPECT_EQ(back->ColLabelStyle, lsRoman);
    // The cursor homes to column 1, row 1, the first square in row order that is not covered.
    EXPECT_EQ(back->CursorPos, QPoint(1, 1));
}

// Bars belong to the pattern, not to the kind of square: every kind keeps
// both of its own bars through a save and an open.
TEST(PuzzleFileFormat, EveryKindOfSquareKeepsItsBars)
{
    for (const TSquareType kind : { sqLetter, sqBlock, sqVoid, sqClue, sqCovered }) {
        SCOPED_TRACE(int(kind));
        TGrid grid(3, 3, QString());
        TSquare *square = grid.SquareAt(2, 2);
        // A clue square is given an arrow so that it is a full clue square.
        if (kind == sqClue) {
            TClueSquare *clueSquare = grid.ConvertToClueSquare(square);
            clueSquare->ArrowSet = 1 << atDown;
            square = clueSquare;
        } else if (kind == sqCovered) {
            auto image = std::make_unique<TPasteImage>();
            image->Kind = pkBitmap;
            image->Data = bitmapBytes();
            image->LeftCol = image->TopRow = image->ArrowCol = image->ArrowRow = 2;
            image->ColSpan = image->RowSpan = 1;
            grid.Images.push_back(std::move(image));
            square->SquareType = sqCovered;
            square->Letter = 1; // pictures over it
        } else {
            square->SquareType = kind;
            // Only the letter square holds a letter; the others hold EmptyLetter.
            square->Letter = kind == sqLetter ? 'Q' : EmptyLetter;
        }
        square->LeftBar = true;
        square->TopBar = true;
        const QByteArray bytes = writePuzzle(grid);
        const auto back = readPuzzle(bytes);
        const TSquare &read = *back->SquareAt(2, 2);
        EXPECT_EQ(read.SquareType, kind);
        EXPECT_TRUE(read.LeftBar);
        EXPECT_TRUE(read.TopBar);
        // The second write must also match, so neither bar is lost or added for any kind.
        EXPECT_TRUE(writePuzzle(*back) == bytes);
    }
}

TEST(PuzzleFileFormat, PictureKindsAndTheirLengths)
{
    struct Case
    {
        TPictureKind kind;
        QByteArray data;
        QByteArray lengthField; // as stored before the data
    };
    const QByteArray wmf = placeableMetafileBytes();
    const QByteArray emf = enhancedMetafileBytes();
    const QByteArray bmp = bitmapBytes();
    // A bitmap's length is its data size and a metafile's length counts its own 4 bytes, while an
    // icon has no length field because its data tells its size.
    const QList<Case> cases = {
        { pkBitmap, bmp, le32(bmp.size()) },
        { pkMetafile, wmf, le32(wmf.size() + 4) }, // counts its own 4 bytes
        { pkMetafile, emf, le32(emf.size() + 4) },
        { pkIcon, iconBytes(), QByteArray() }, // an icon tells its own length
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TGrid grid(3, 3, QString());
        auto image = std::make_unique<TPasteImage>();
        image->Kind = c.kind;
        image->Data = c.data;
        grid.Images.push_back(std::move(image));
        const QByteArray bytes = writePuzzle(grid);
        // The picture record ends with its kind, then any length field, then the data, and it is
        // the last thing in the file.
        EXPECT_TRUE(bytes.endsWith(le32(c.kind) + c.lengthField + c.data));
        // What a picture adds to the file is known before it is written.
        EXPECT_EQ(bytes.size() - writePuzzle(TGrid(3, 3, QString())).size(),
                  grid.Images[0]->StoredSize());
        auto back = readPuzzle(bytes);
        ASSERT_EQ(back->Images.size(), 1u);
        EXPECT_EQ(back->Images[0]->Data, c.data);
        EXPECT_EQ(writePuzzle(*back), bytes);
    }
}

// A puzzle is never written larger than the reader takes; the refusal
// gives the reader's reason and keeps a name as it is.
TEST(PuzzleFileFormat, NoPuzzleLargerThanTheReaderTakes)
{
    // A puzzle of exactly the limit is accepted, and the limit is the same as the largest whole
    // file the platform reads.
    EXPECT_NO_THROW(CheckPuzzleFileSize(MaxPuzzleFileBytes, "Cannot save \"a\""));
    EXPECT_EQ(MaxPuzzleFileBytes, platform::MaxWholeFileBytes);
    // Both texts hold placeholders and quotes. The expected message adds the refusal text as it
    // is, and only the suffix is given the two numbers, so a name containing % stays unchanged.
    for (const QString &refused : { QStringLiteral("Cannot save \"/tmp/a.GW4\""),
                                    QStringLiteral("Cannot add the picture %1 %L2.wmf") }) {
        SCOPED_TRACE(refused.toStdString());
        try {
            CheckPuzzleFileSize(MaxPuzzleFileBytes + 1, refused, "Caption");
            // Reached only when nothing is thrown for one byte over the limit.
            ADD_FAILURE() << "no refusal";
        } catch (const platform::Error &e) {
            EXPECT_EQ(
                e.message(),
                refused
                    + QStringLiteral(". File too large (more than %L1 bytes): the puzzle would "
                                     "take %L2 bytes, more than can be opened again.")
                          .arg(MaxPuzzleFileBytes)
                          .arg(MaxPuzzleFileBytes + 1));
            // The caption passed in is the one the error carries.
            EXPECT_EQ(e.caption(), "Caption");
        }
    }
}

// Damaged bodies: each must end in EReadError, never in a crash or a grid
// that points outside itself.
TEST(PuzzleFileFormat, DamagedRecordsAreRefused)
{
    const QString programDir = QDir::tempPath();
    const TPuzzleFileContext context = richContext(programDir);
    const QByteArray good = writePuzzle(*richPuzzle(programDir), context);
    // Replaces the first match of find; the check reports any pattern that is no longer in the
    // file, for example after richPuzzle changes.
    auto patched = [&](const QByteArray &find, const QByteArray &replace) {
        QByteArray bytes = good;
        const qsizetype at = bytes.indexOf(find);
        EXPECT_GE(at, 0) << find.toHex().constData();
        bytes.replace(at, find.size(), replace);
        return bytes;
    };
    // Overwrites at a fixed offset; the offsets follow the same header layout as
    // defaultPuzzleBytes, which richPuzzle shares up to offset 67.
    auto patchedAt = [&](qsizetype at, const QByteArray &replace) {
        QByteArray bytes = good;
        bytes.replace(at, replace.size(), replace);
        return bytes;
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The across clue's link record as richPuzzle sets it: next column 1, next row 1, NextAcross
    // 0, then a fourth zero value.
    const QByteArray nextLink = le32(1) + le32(1) + le32(0) + le32(0);
    // Name, style, colour and character set of the two fonts; the size follows.
    const QByteArray gridFontRecord = QByteArray("\x05"
                                                 "Arial\x01",
                                                 7)
        + le32(0x000080) + le32(238);
    // Style 2 is the italic set on the clue font, with colour 0x800000 and character set 0.
    const QByteArray clueFontRecord
        = QByteArray("\x0FTimes New Roman\x02", 17) + le32(0x800000) + le32(0);
    // Each case changes one value to just beyond what the reader accepts: grid positions, enum
    // values, sizes, lengths and counts that no file of this length could hold, and picture data
    // of the wrong form.
    const QList<Case> cases = {
        { "link outside the grid", patched(nextLink, le32(8) + le32(1) + le32(0) + le32(0)) },
        { "link direction 2",
          patched(nextLink + QByteArray(2, '\0'), nextLink + QByteArray("\x00\x02", 2)) },
        { "symmetry 5", patchedAt(20, QByteArray(1, 5)) },
        { "letter size 101 percent", patchedAt(25, le32(101)) },
        { "negative bar width ratio", patchedAt(37, le32(-1)) },
        // Square sizes and zoom beyond what Grid Properties allows size
        // every picture and print from them.
        { "puzzle square of 0", patchedAt(41, le32(0)) },
        { "puzzle square of 100 mm", patchedAt(41, le32(10000)) },
        { "solution square of 1.3 m", patchedAt(45, le32(130000)) },
        { "solution square of -1", patchedAt(45, le32(-1)) },
        { "zoom 4 percent", patchedAt(49, le32(4)) },
        { "zoom 1000 percent", patchedAt(49, le32(1000)) },
        { "label style 3", patchedAt(67, QByteArray(1, 3)) },
        { "font name of 51 bytes",
          patched(QByteArray("\x05"
                             "Arial",
                             6),
                  QByteArray("\x33"
                             "Arial",
                             6)) },
        { "clue font of 0x7FFFFFFF points",
          patched(clueFontRecord + le32(10), clueFontRecord + le32(0x7FFFFFFF)) },
        { "clue font of 1639 points",
          patched(clueFontRecord + le32(10), clueFontRecord + le32(1639)) },
        { "letter font of -1639 points",
          patched(gridFontRecord + le32(12), gridFontRecord + le32(-1639)) },
        { "negative string length", patched(str("Across"), le32(-6) + "Across") },
        { "string longer than the file", patched(str("Across"), le32(0x7FFFFFF0) + "Across") },
        { "unknown arrow bit", patched(le16((1 << atDown) | (1 << atLeftDown)), le16(0x8000)) },
        { "clue lines count too large",
          patched(le32(2) + str("Capital"), le32(0x40000000) + str("Capital")) },
        { "picture past the right edge",
          patched(le32(6) + le32(5) + le32(2) + le32(2), le32(7) + le32(5) + le32(2) + le32(2)) },
        { "picture of no columns",
          patched(le32(6) + le32(5) + le32(2) + le32(2), le32(6) + le32(5) + le32(0) + le32(2)) },
        { "picture kind 3",
          patched(le32(pkMetafile) + le32(placeableMetafileBytes().size() + 4),
                  le32(3) + le32(placeableMetafileBytes().size() + 4)) },
        { "metafile length below 4",
          patched(le32(pkMetafile) + le32(placeableMetafileBytes().size() + 4),
                  le32(pkMetafile) + le32(3)) },
        { "metafile that is neither form",
          patched(QByteArray("\xD7\xCD\xC6\x9A", 4), QByteArray("\xD7\xCD\xC6\x9B", 4)) },
        { "bitmap without its signature",
          patched(bitmapBytes().left(6), QByteArray("XM") + bitmapBytes().mid(2, 4)) },
        { "image count larger than the file",
          patched(le32(3) + le32(1) + le32(5), le32(0x10000000) + le32(1) + le32(5)) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every damage must surface as EReadError, not as a format error or a grid that is read.
        EXPECT_THROW(readPuzzle(c.bytes, context), EReadError);
    }
}

TEST(PuzzleFileFormat, SizesAtTheLimitsOfGridPropertiesAreRead)
{
    // The smallest and largest square sizes and zooms that still read, next to the 0, 10000, 4 and
    // 1000 that the damaged-file test refuses.
    for (const auto &[square, zoom] : { std::pair(1, 5), std::pair(9999, 999) }) {
        TGrid grid(3, 3, QString());
        grid.PuzzleSquareSize = square;
        grid.SolutionSquareSize = square;
        grid.Zoom = zoom;
        const auto back = readPuzzle(writePuzzle(grid));
        EXPECT_EQ(back->PuzzleSquareSize, square);
        EXPECT_EQ(back->SolutionSquareSize, square);
        EXPECT_EQ(back->Zoom, zoom);
    }
}

TEST(PuzzleFileFormat, TruncationAtEveryOffsetIsRefused)
{
    const QString programDir = QDir::tempPath();
    const TPuzzleFileContext context = richContext(programDir);
    const QByteArray good = writePuzzle(*richPuzzle(programDir), context);
    // Notices raised during the reads are collected by answers and not shown.
    ScopedNotices answers;
    // Every proper prefix of the file, from empty up to one byte short.
    for (qsizetype n = 0; n < good.size(); ++n) {
        bool refused = false;
        try {
            readPuzzle(good.left(n), context);
        } catch (const EReadError &) {
            refused = true;
        } catch (const EPuzzleFormatError &) {
            // A format error counts only for prefixes under 4 bytes, which cannot hold the
            // signature; every longer prefix must fail as corrupt.
            refused = n < 4;
        }
        // ASSERT stops at the first prefix that reads or fails the wrong way, and reports its
        // length.
        ASSERT_TRUE(refused) << "prefix of " << n << " bytes";
    }
}

// The fuzz target: truncated and randomly mutated files from a fixed seed.
// Run it in a build with WP_SANITIZE=ON to have every read checked.
TEST(PuzzleFileFormat, FuzzedFilesNeverCrash)
{
    const QString programDir = QDir::tempPath();
    const TPuzzleFileContext context = richContext(programDir);
    const QByteArray good = writePuzzle(*richPuzzle(programDir), context);
    ScopedNotices answers;
    // A fixed seed makes every round repeat the same edits, so a failure can be reproduced.
    QRandomGenerator random(20261214);
    int readWhole = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        const int edits = 1 + int(random.bounded(8));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
            // Four edits: set a byte to a random value, flip one bit, remove 1 to 8 bytes, or cut
            // the array to 12 bytes past the chosen place, which does nothing when that is past
            // its end.
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
                break;
            case 2:
                bytes.remove(at, 1 + random.bounded(8));
                break;
            default:
                bytes.truncate(at + 12);
                break;
            }
            // An empty array leaves no place for the next edit.
            if (bytes.isEmpty())
                break;
        }
        try {
            auto grid = readPuzzle(bytes, context);
            ++readWhole;
            // Whatever was read must write and read again.
            readPuzzle(writePuzzle(*grid, context), context);
        } catch (const EReadError &) {
        } catch (const EPuzzleFormatError &) {
        }
    }
    // At least one mutated file must read completely, so the rounds reach past the checks on the
    // header.
    EXPECT_GT(readWhole, 0);
}

TEST(PuzzleFileFormat, ReadingWithoutContentsOrWithoutProperties)
{
    const QString programDir = QDir::tempPath();
    const TPuzzleFileContext context = richContext(programDir);
    const QByteArray bytes = writePuzzle(*richPuzzle(programDir), context);

    // A template laid out at another size: settings only.
    auto settingsOnly = readPuzzle(bytes, context, false, false);
    EXPECT_EQ(settingsOnly->Zoom, 150);
    EXPECT_EQ(settingsOnly->Title, QByteArray());
    EXPECT_TRUE(settingsOnly->Images.empty());
    EXPECT_EQ(settingsOnly->SquareAt(1, 1)->Letter, EmptyLetter);
    EXPECT_EQ(settingsOnly->ClueNumbering, cnRandom);

    // A puzzle read for its contents under a template's settings.
    auto contentsOnly = readPuzzle(bytes, context, true, true);
    EXPECT_EQ(contentsOnly->Zoom, 100);
    EXPECT_EQ(contentsOnly->Symmetry, syNone);
    EXPECT_EQ(contentsOnly->AcrossHeading, QByteArray());
    EXPECT_TRUE(contentsOnly->PuzzleLists.isEmpty());
    EXPECT_TRUE(contentsOnly->ClueDatabaseName.isEmpty());
    EXPECT_FALSE(contentsOnly->GridFont.bold());
    EXPECT_EQ(contentsOnly->GridFontCharSet, 238); // only the character set
    EXPECT_EQ(contentsOnly->Numbering, nmByLetter); // numbering always
    EXPECT_EQ(contentsOnly->ClueOrderSeed, 0x00FEDCBA);
    EXPECT_EQ(contentsOnly->CodeTable, QByteArray("QWERTYUIOPASDFGHJKLZXCVBNM"));
    EXPECT_EQ(contentsOnly->Title, QByteArray("Title \xE9"));
    EXPECT_EQ(contentsOnly->SquareAt(1, 1)->Letter, 'S');
    EXPECT_EQ(contentsOnly->Images.size(), 3u);
}

TEST(PuzzleFileFormat, ListNamesAreLookedUpInTheMainLists)
{
    struct Case
    {
        const char *name;
        QByteArrayList stored;
        QStringList expected;
    };
    const QByteArray longName = "Default" + QByteArray(50, 'x');
    // Names match the main lists without regard to letter case and take the main list's spelling;
    // names not found are dropped; when none is left, the first main list is used; a name longer
    // than 50 characters comes back cut to 50.
    const QList<Case> cases = {
        { "letter case ignored, main spelling kept",
          { "THEMES", "default" },
          { "Themes", "Default" } },
        { "missing names dropped", { "Gone", "Themes" }, { "Themes" } },
        { "none left: the first main list", { "Gone" }, { "Default" } },
        { "cut to 50 characters", { longName }, { QString::fromLatin1(longName.left(50)) } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPuzzleFileContext context;
        // The third main list is the cut name, so the long name is found after it is cut.
        context.WordLists = { { QStringLiteral("Default"), nullptr },
                              { QStringLiteral("Themes"), nullptr },
                              { QString::fromLatin1(longName.left(50)), nullptr } };
        TGrid grid(3, 3, QString());
        for (const QByteArray &name : c.stored)
            grid.PuzzleLists.append({ QString::fromLatin1(name), nullptr });
        auto back = readPuzzle(writePuzzle(grid), context);
        QStringList names;
        for (const auto &list : back->PuzzleLists)
            names << list.first;
        EXPECT_EQ(names, c.expected);
    }
}

TEST(PuzzleFileFormat, ClueDatabaseNames)
{
    const QString dir = QStringLiteral("/home/setter/.local/share/gridwright");
    struct Case
    {
        QString stored;
        QString resolved;
    };
    // Empty stays empty; a bare name ending in .CDB in any letter case is joined to the program
    // folder; an absolute path is kept after backslashes become slashes and .. is resolved. Drive
    // letters, relative folders, other extensions, other absolute files and a folder without a
    // file all give an empty name.
    const QList<Case> cases = {
        { "", "" },
        { "CLUES.CDB", dir + "/CLUES.CDB" },
        { "mine.cdb", dir + "/mine.cdb" },
        { "/srv/clues/BIG.CDB", "/srv/clues/BIG.CDB" },
        { "\\srv\\clues\\BIG.CDB", "/srv/clues/BIG.CDB" },
        { "/srv/clues/../x.CDB", "/srv/x.CDB" },
        { "C:\\Clues\\BIG.CDB", "" }, // a folder of another system
        { "../CLUES.CDB", "" },
        { "sub\\CLUES.CDB", "" },
        { "CLUES.TXT", "" },
        { "/home/setter/.bashrc", "" },
        { "/srv/clues/", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(ResolveClueDatabaseName(c.stored, dir), c.resolved);
    }
    // Storing strips the program folder, matched without regard to letter case, and keeps any
    // other path whole.
    EXPECT_EQ(StoredClueDatabaseName(dir + "/CLUES.CDB", dir), QStringLiteral("CLUES.CDB"));
    EXPECT_EQ(StoredClueDatabaseName(dir.toUpper() + "/CLUES.CDB", dir),
              QStringLiteral("CLUES.CDB"));
    EXPECT_EQ(StoredClueDatabaseName("/srv/clues/BIG.CDB", dir),
              QStringLiteral("/srv/clues/BIG.CDB"));

    // Moved to another installation, a bare name opens that one's database;
    // a refused name leaves the puzzle without one and says so.
    TGrid grid(3, 3, QString());
    grid.ClueDatabaseName = dir + "/CLUES.CDB";
    TPuzzleFileContext here;
    here.ProgramDir = dir;
    const QByteArray bytes = writePuzzle(grid, here);
    // Written inside the program folder, the name is stored bare.
    EXPECT_GE(bytes.indexOf(str("CLUES.CDB")), 0);
    TPuzzleFileContext there;
    there.ProgramDir = QStringLiteral("/opt/other");
    // A reader with another program folder resolves the bare name against its own folder.
    EXPECT_EQ(readPuzzle(bytes, there)->ClueDatabaseName, QStringLiteral("/opt/other/CLUES.CDB"));

    grid.ClueDatabaseName = QStringLiteral("../../x.CDB");
    ScopedNotices answers;
    // A name that resolves to nothing leaves the puzzle without a database and raises one notice
    // with the caption File Open.
    EXPECT_TRUE(readPuzzle(writePuzzle(grid, here), here)->ClueDatabaseName.isEmpty());
    EXPECT_EQ(answers.texts(), QStringList { "Could not open clue database" });
    EXPECT_EQ(answers.notices().value(0).caption, QStringLiteral("File Open"));
}

// The puzzle names its database; whoever reads it opens the file. A name
// the reader cannot open leaves the puzzle without one, so that a save does
// not name it.
TEST(PuzzleFileFormat, TheNamedDatabaseIsOpenedByTheReader)
{
    const QString dir = QStringLiteral("/home/setter/.local/share/gridwright");
    TGrid grid(3, 3, QString());
    TPuzzleFileContext context;
    context.ProgramDir = dir;
    const QByteArray unnamed = writePuzzle(grid, context);
    grid.ClueDatabaseName = dir + "/CLUES.CDB";
    const QByteArray named = writePuzzle(grid, context);

    QStringList asked;
    // This opener records each name it is asked for and always returns no database, which counts
    // as a refusal.
    context.OpenClueDatabase = [&asked](const QString &fileName) {
        asked << fileName;
        return std::shared_ptr<TClueDatabase>();
    };
    const auto without = readPuzzle(unnamed, context);
    // A puzzle that names no database never calls the opener.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(without->ClueDatabase, nullptr);

    const auto refused = readPuzzle(named, context);
    // The opener is called once, with the resolved full path.
    EXPECT_EQ(asked, QStringList { dir + "/CLUES.CDB" });
    EXPECT_EQ(refused->ClueDatabase, nullptr);
    // The refused name is cleared so that a later save does not name it.
    EXPECT_TRUE(refused->ClueDatabaseName.isEmpty());
}

TEST(PuzzleFileFormat, CellSizeNeverReachesZeroOrOverflows)
{
    struct Case
    {
        int dpi;
        std::int32_t squareSize, zoom;
        int cols;
        int expected;
    };
    // 7 mm at 96 dots per inch gives 26, and 200 percent zoom gives 52; a size that rounds down to
    // nothing, zero or a negative size gives 1; the cap for 15 cells is 16777215 / 15 - 1 =
    // 1118480.
    const QList<Case> cases = {
        { 96, 700, 100, 15, 26 }, // 7 mm at 96 dots per inch
        { 96, 700, 200, 15, 52 },
        { 96, 10, 10, 15, 1 },
        { 96, 0, 100, 15, 1 },
        { 96, -700, 100, 15, 1 },
        // Capped so that the window stays within the largest widget, 2^24 - 1.
        { 96, 0x7FFFFFFF, 0x7FFFFFFF, 15, ((1 << 24) - 1) / 15 - 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.squareSize);
        // The column count is passed for both columns and rows, so the grid is square.
        EXPECT_EQ(PuzzleCellSize(c.dpi, c.squareSize, c.zoom, c.cols, c.cols), c.expected);
    }
}

TEST(PuzzleFileFormat, ReadingFixesLabelsAndHomesTheCursor)
{
    // 17 columns is more than Roman column labels allow, while 3 rows keep Roman row labels.
    TGrid grid(17, 3, QString());
    grid.ColLabelStyle = lsRoman;
    grid.RowLabelStyle = lsRoman;
    for (int col = 1; col <= 17; ++col) {
        grid.SquareAt(col, 1)->SquareType = sqCovered;
        grid.SquareAt(col, 1)->Letter = 0;
    }
    grid.SquareAt(1, 2)->SquareType = sqCovered;
    auto back = readPuzzle(writePuzzle(grid));
    EXPECT_EQ(back->ColLabelStyle, lsNumbers);
    EXPECT_EQ(back->RowLabelStyle, lsRoman);
    // The first row is all covered and the first square of the second row too, so the cursor homes
    // to column 2, row 2.
    EXPECT_EQ(back->CursorPos, QPoint(2, 2));
}

TEST(PuzzleFileFormat, WritingLeavesTheModifiedMarkToTheCaller)
{
    TGrid grid(3, 3, QString());
    grid.Modified = true;
    writePuzzle(grid);
    // Writing does not clear Modified; the caller decides when the grid counts as saved.
    EXPECT_TRUE(grid.Modified);
}

TEST(PuzzleFileFormat, StringListRecord)
{
    QByteArray bytes;
    TStreamWriter out(bytes);
    WriteStringList({ "one", "", "three" }, out);
    // A count, then each string, the empty one included.
    EXPECT_EQ(bytes, le32(3) + str("one") + str("") + str("three"));
    QByteArrayList list { "stale" };
    TStreamReader in(bytes);
    // Reading replaces the stale entry instead of appending to it.
    ReadStringList(list, in);
    EXPECT_EQ(list, (QByteArrayList { "one", "", "three" }));
    // The reader consumes exactly the bytes of the record.
    EXPECT_EQ(in.remaining(), 0);
}

} // namespace
