/*
 * Checks how grids are drawn as metafiles and bitmaps, and the files and clipboard data built from
 * them. Most tests render with RenderGrid, then either walk the metafile and count or read the
 * records of one function, or read the bitmap's size and pixels. The kind argument picks what is
 * drawn: the text counts show that 0 has numbers without letters, 2 has letters only and 3 has
 * both. Other tests cover the grid state that rendering must give back, the placeable header, side
 * label texts and the key grids made for codeword puzzles.
 */
#include "gridwright/core/gridfixture.h"
#include "platform/metafiletools.h"
#include "testutil.h"

#include "gridwright/core/pasteimage.h"
#include "gridwright/output/codegrid.h"
#include "gridwright/output/gridrender.h"
#include "gridwright/output/outputkind.h"

#include <platform/error.h>
#include <platform/oldmetafile.h>

#include <QBuffer>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Function numbers of the records that the tests look up with recordsOf.
constexpr std::uint16_t SetWindowExt = 0x020C, TextOut = 0x0521, StretchDib = 0x0F43;

QStringList emptyRows(int cols, int rows)
{
    // Every square given as '.', for grids that need only a size.
    return QStringList(rows, QString(cols, '.'));
}

// A small filled puzzle: letters everywhere but two blocks.
std::unique_ptr<TGrid> filled3x3()
{
    return gridFromRows({ "CAT", "A#A", "TAB" });
}

QSize windowExtent(const QByteArray &bits)
{
    const WmfWalk walk = walkMetafile(bits);
    const QList<WmfRecord> ext = recordsOf(walk, SetWindowExt);
    // SetWindowExt holds the height before the width, hence word(1) for the width; a metafile with
    // no such record gives an empty QSize.
    return ext.isEmpty() ? QSize() : QSize(ext[0].word(1), ext[0].word(0));
}

int textCount(const QByteArray &bits)
{
    // Counts text output records; the cases below expect one per letter, number or label drawn.
    return int(recordsOf(walkMetafile(bits), TextOut).size());
}

TEST(GridRender, CellSizeAndExtents)
{
    struct Case
    {
        const char *name;
        int cols, rows;
        bool labels, thick;
        int kind, squareSize;
        QSize window; // logical units of the metafile
        int xExt, yExt; // printed size, hundredths of a millimetre
    };
    // The window's larger side gets 16000 split into whole cells over the larger of columns and
    // rows, plus the line: 1066 * 15 = 15990 + 42 = 16032. The printed size is the square size per
    // cell plus the line scaled to it: 15 * 700 + 28 = 10528.
    const Case cases[] = {
        // 16000 div 15 = 1066; line 42; the outer line's halves 21 + 21.
        { "15x15", 15, 15, false, false, 0, 700, { 16032, 16032 }, 10528, 10528 },
        // Labels make it 16 x 16: cells of 1000, line 40.
        { "labels", 15, 15, true, false, 0, 700, { 16040, 16040 }, 11228, 11228 },
        { "labels on the numbered solution",
          15,
          15,
          true,
          false,
          3,
          700,
          { 16040, 16040 },
          11228,
          11228 },
        { "no labels on the plain solution",
          15,
          15,
          true,
          false,
          2,
          700,
          { 16032, 16032 },
          10528,
          10528 },
        // A thick border adds the bar's extra on both sides: 2 * (213 - 42).
        { "thick border", 15, 15, false, true, 0, 700, { 16374, 16374 }, 10752, 10752 },
        { "25x25", 25, 25, false, false, 0, 700, { 16025, 16025 }, 17528, 17528 },
        { "wide", 20, 10, false, false, 0, 700, { 16032, 8032 }, 14028, 7028 },
        // 50080 does not fit 16 bits: the larger side becomes 32767.
        { "too large", 25, 25, false, false, 0, 2000, { 16025, 16025 }, 32767, 32767 },
        { "too wide", 40, 20, false, false, 0, 1000, { 16016, 8016 }, 32767, 16399 },
    };
    // For "too wide", 40 * 1000 passes 16 bits, so XExt is capped at 32767 and YExt keeps the
    // window's shape: 32767 * 8016 / 16016 = 16399.6, cut to 16399.
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        auto grid = gridFromRows(emptyRows(tc.cols, tc.rows));
        grid->SideLabels = tc.labels;
        grid->ThickBorder = tc.thick;
        grid->PuzzleSquareSize = tc.squareSize;
        grid->SolutionSquareSize = tc.squareSize;
        const TGridPicture picture = RenderGrid(*grid, tc.kind, true, nullptr);
        const WmfWalk walk = walkMetafile(picture.Bits);
        // A metafile that does not walk ends the test before its extents are read.
        ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
        EXPECT_EQ(windowExtent(picture.Bits), tc.window);
        EXPECT_EQ(picture.Description.MappingMode, 8);
        EXPECT_EQ(picture.Description.XExt, tc.xExt);
        EXPECT_EQ(picture.Description.YExt, tc.yExt);
    }
}

TEST(GridRender, BitmapCellsFollowThePrintedSquareAndTheScreen)
{
    struct Case
    {
        int kind, puzzleSize, solutionSize, ppi;
        QSize size;
    };
    // A cell is ppi times the square size div 2540 pixels, plus a one-pixel line; kind 3 at 192
    // ppi gives 192 * 500 div 2540 = 37.
    const Case cases[] = {
        // 96 * 700 div 2540 = 26 pixels a cell, line 1: 15 * 26 + 0 + 1.
        { 0, 700, 500, 96, { 391, 391 } },
        // The solution takes its own square size: 96 * 500 div 2540 = 18.
        { 2, 700, 500, 96, { 271, 271 } },
        { 3, 700, 500, 192, { 37 * 15 + 1, 37 * 15 + 1 } },
        // A square size of 0 still gives a picture of one-pixel cells.
        { 0, 0, 0, 96, { 16, 16 } },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.kind);
        auto grid = gridFromRows(emptyRows(15, 15));
        grid->PuzzleSquareSize = tc.puzzleSize;
        grid->SolutionSquareSize = tc.solutionSize;
        // The 1 by 1 image passed in is replaced by one of the rendered size, in the same format.
        QImage bitmap(1, 1, QImage::Format_RGB888);
        RenderGrid(*grid, tc.kind, false, &bitmap, tc.ppi);
        EXPECT_EQ(bitmap.size(), tc.size);
        EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    }
}

// Squares far larger than a file may hold, or a screen of very many pixels
// to the inch, still give a bitmap within a bound, in the grid's shape, and
// metafile extents within their 16 bits.
TEST(GridRender, EveryPictureSizeIsBounded)
{
    // 16777216 pixels; each bitmap must hold more than half of it and no more than all of it, so
    // any scaling down stays close to the bound.
    constexpr qint64 bound = qint64(1) << 24;
    const struct
    {
        int kind, cols, rows, square, ppi;
    } cases[] = {
        { 2, 15, 15, 130000, 96 }, // a solution square of 1.3 m
        { 0, 100, 50, 0x7FFFFFFF, 0x7FFFFFFF },
        { 2, 3, 300, 9999, 96 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << 'x' << c.rows << ' ' << c.square);
        auto grid = gridFromRows(emptyRows(c.cols, c.rows));
        grid->PuzzleSquareSize = c.square;
        grid->SolutionSquareSize = c.square;
        QImage bitmap(1, 1, QImage::Format_RGB888);
        RenderGrid(*grid, c.kind, false, &bitmap, c.ppi);
        const qint64 pixels = qint64(bitmap.width()) * bitmap.height();
        EXPECT_LE(pixels, bound);
        // Not smaller than it need be, and in the grid's shape.
        EXPECT_GT(pixels * 2, bound);
        // The 3 by 300 case checks that the shape holds even at a ratio of 0.01.
        EXPECT_NEAR(double(bitmap.width()) / bitmap.height(), double(c.cols) / c.rows, 0.01);

        // The metafile of the same grid has its larger printed side capped at 32767 and its
        // smaller side kept above 0.
        const TGridPicture picture = RenderGrid(*grid, c.kind, true, nullptr);
        EXPECT_EQ(std::max(picture.Description.XExt, picture.Description.YExt), 32767);
        EXPECT_GT(std::min(picture.Description.XExt, picture.Description.YExt), 0);
    }
}

TEST(GridRender, PlaceableHeaderOfTheDefault15x15Puzzle)
{
    auto grid = gridFromRows(emptyRows(15, 15));
    // PictureFile puts a 22-byte placeable header before the metafile itself.
    const QByteArray file = PictureFile(*grid, TPictureItem::Puzzle, TPictureFormat::Metafile);
    // Key, handle, left, top, right, bottom, units per inch, reserved, then
    // the exclusive or of those ten words.
    const std::uint16_t words[10] = { 0xCDD7, 0x9AC6, 0, 0, 0, 10528, 10528, 2540, 0, 0 };
    QByteArray expected;
    std::uint16_t sum = 0;
    for (std::uint16_t w : words) {
        // Each word is written low byte first, and the checksum word follows the ten.
        expected.append(char(w & 0xFF)).append(char(w >> 8));
        sum ^= w;
    }
    expected.append(char(sum & 0xFF)).append(char(sum >> 8));
    // The right and bottom words equal the 10528 extents of the 15x15 case above.
    EXPECT_EQ(file.left(22).toHex(), expected.toHex());
    // The metafile proper starts after the 22 header bytes.
    const WmfWalk walk = walkMetafile(file.mid(22));
    EXPECT_TRUE(walk.ok) << walk.fault.toStdString();
}

TEST(GridRender, TheGridIsGivenBackAsItWas)
{
    auto grid = filled3x3();
    // Cell size, view and baseline are set away from their defaults, so any value that rendering
    // changes and fails to give back shows up.
    grid->SetCellSize(31);
    grid->SetView(vmPuzzle);
    grid->LetterBaseline = 7;
    for (int kind : { 0, 2, 3 }) {
        for (bool metafile : { true, false }) {
            // A null image is passed even for metafile output.
            QImage bitmap;
            RenderGrid(*grid, kind, metafile, &bitmap);
            EXPECT_EQ(grid->CellSize, 31);
            EXPECT_EQ(grid->LineWidth, 1);
            EXPECT_TRUE(grid->PuzzleView);
            EXPECT_FALSE(grid->SolutionView);
            EXPECT_TRUE(grid->RoomForNumbers);
            EXPECT_TRUE(grid->DrawingOnScreen);
            EXPECT_FALSE(grid->DrawAllSquares);
            EXPECT_EQ(grid->YScale, 1);
            EXPECT_EQ(grid->LetterBaseline, 7);
            // The first square's rectangle must again match the restored cell size of 31.
            EXPECT_EQ(grid->SquareAt(1, 1)->Rect.Right, 31 - 0);
        }
    }
}

// What each kind writes: letters only in solutions, numbers only where the
// kind has room for them, labels only beside the puzzle and the numbered
// solution.
TEST(GridRender, EachKindShowsItsOwnText)
{
    struct Case
    {
        int kind;
        bool labels;
        int texts;
    };
    // 8 letters; words start at the top corners and the bottom left.
    const int letters = 8;
    const int numbers = 3;
    const int labels = 3 + 3;
    const Case cases[] = {
        { 0, false, numbers },
        { 2, false, letters },
        { 3, false, letters + numbers },
        { 0, true, numbers + labels },
        { 2, true, letters },
        { 3, true, letters + numbers + labels },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.kind << (tc.labels ? " labelled" : ""));
        auto grid = filled3x3();
        grid->SideLabels = tc.labels;
        EXPECT_EQ(textCount(RenderGrid(*grid, tc.kind, true, nullptr).Bits), tc.texts);
    }
}

TEST(GridRender, NoNumbersWithoutNumbering)
{
    auto grid = filled3x3();
    grid->Numbering = nmNone;
    // Without numbering the puzzle draws no text at all, and the numbered solution draws only its
    // 8 letters.
    EXPECT_EQ(textCount(RenderGrid(*grid, 0, true, nullptr).Bits), 0);
    EXPECT_EQ(textCount(RenderGrid(*grid, 3, true, nullptr).Bits), 8);
}

TEST(GridRender, TentativeFillLettersNeverReachAPicture)
{
    auto grid = gridFromRows({ "C..", "A#.", "T.." });
    QImage before(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 2, false, &before, 96);
    const QByteArray metafileBefore = RenderGrid(*grid, 2, true, nullptr).Bits;
    // Preview letters go only into empty letter squares, after the first renders, so each picture
    // is compared with one drawn before them.
    for (auto &s : grid->Squares) {
        if (s->SquareType == sqLetter && s->Letter == EmptyLetter)
            s->PreviewLetter = 'Z';
    }
    QImage during(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 2, false, &during, 96);
    EXPECT_EQ(before, during);
    EXPECT_EQ(RenderGrid(*grid, 2, true, nullptr).Bits, metafileBefore);
    // Rendering leaves DrawingOnScreen set, as it was before.
    EXPECT_TRUE(grid->DrawingOnScreen);
}

TEST(GridRender, PicturesAndArrowsOnlyInThePuzzle)
{
    // The pasted image covers columns 2 and 3 of rows 2 and 3.
    auto grid = gridFromRows({ "*AB", "CDE", "FGH" });
    auto image = std::make_unique<TPasteImage>();
    image->LeftCol = 2;
    image->TopRow = 2;
    image->ColSpan = 2;
    image->RowSpan = 2;
    image->Kind = pkBitmap;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer buffer(&image->Data);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "BMP");
    grid->Images.push_back(std::move(image));
    const WmfWalk puzzle = walkMetafile(RenderGrid(*grid, 0, true, nullptr).Bits);
    // Exactly one StretchDib record draws the image in the puzzle; the solutions of both kinds
    // have none.
    EXPECT_EQ(recordsOf(puzzle, StretchDib).size(), 1);
    for (int kind : { 2, 3 }) {
        SCOPED_TRACE(kind);
        const WmfWalk solution = walkMetafile(RenderGrid(*grid, kind, true, nullptr).Bits);
        EXPECT_TRUE(recordsOf(solution, StretchDib).isEmpty());
    }
    QImage bitmap(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &bitmap, 96);
    // The middle of the picture's squares.
    const QRgb middle = bitmap.pixel(2 * 26, 2 * 26);
    EXPECT_GT(qRed(middle), 200);
    EXPECT_LT(qGreen(middle), 64);
}

TEST(GridRender, BitmapPixelsShowLinesAndLetters)
{
    auto grid = filled3x3();
    QImage solution(1, 1, QImage::Format_RGB888);
    // 254 * 700 div 2540 = 70 pixels a cell, so each side is 3 * 70 + 2 = 212.
    RenderGrid(*grid, 2, false, &solution, 254); // 70 pixels a cell, line 2
    QImage puzzle(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &puzzle, 254);
    ASSERT_EQ(solution.size(), QSize(3 * 70 + 2, 3 * 70 + 2));
    // Dark means a grey level below 96.
    auto darkAt = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 96; };
    // The line between the first two columns, halfway down the first row.
    EXPECT_TRUE(darkAt(solution, 71, 35));
    EXPECT_FALSE(darkAt(solution, 40, 5));
    // The block in the middle.
    EXPECT_TRUE(darkAt(solution, 106, 106));
    auto inkIn = [&](const QImage &image, QRect area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += darkAt(image, x, y);
        }
        return ink;
    };
    // The letter C of the top left square, in the solution only; the
    // puzzle's number sits in the corner, outside the part looked at.
    const QRect letterArea(25, 25, 37, 37);
    EXPECT_GT(inkIn(solution, letterArea), 50);
    // More than 50 dark pixels means the letter was drawn; the puzzle must have none there.
    EXPECT_EQ(inkIn(puzzle, letterArea), 0);
}

TEST(GridRender, MonochromeBitmapsHaveOneBitPerPixel)
{
    auto grid = filled3x3();
    // The third argument asks for a monochrome image, which depth 1 confirms.
    const QImage mono = MakeBitmap(*grid, TPictureItem::Solution, true, 96);
    EXPECT_EQ(mono.depth(), 1);
    const QByteArray file = BitmapFile(mono);
    ASSERT_GE(file.size(), 30);
    EXPECT_EQ(file.left(2), "BM");
    // Offset 28 of a BMP file is the bits-per-pixel field of its info header; the colour bitmap
    // gives 24.
    EXPECT_EQ(u16At(file, 28), 1); // bits per pixel
    EXPECT_EQ(u16At(BitmapFile(MakeBitmap(*grid, TPictureItem::Solution, false, 96)), 28), 24);
}

TEST(SideLabels, TextsOfEachStyle)
{
    struct Case
    {
        TLabelStyle style;
        const char *alphabet;
        int number;
        const char *text;
    };
    // Alphabet labels count in base the alphabet's length with no zero digit: 26 letters give 27
    // as AA, 52 as AZ and 53 as BA; with ABC, 12 = 3 + 9 is the last two-letter label CC, and 13
    // starts AAA.
    const Case cases[] = {
        { lsNumbers, "", 1, "1" },
        { lsNumbers, "", 27, "27" },
        { lsAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, "A" },
        { lsAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26, "Z" },
        { lsAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27, "AA" },
        { lsAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, "AZ" },
        { lsAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 53, "BA" },
        // A short alphabet goes on to three letters instead of reading past
        // its end.
        { lsAlphabet, "ABC", 12, "CC" },
        { lsAlphabet, "ABC", 13, "AAA" },
        // No alphabet: A to Z.
        { lsAlphabet, "", 28, "AB" },
        { lsRoman, "", 4, "IV" },
        { lsRoman, "", 9, "IX" },
        { lsRoman, "", 16, "XVI" },
        // Past the table: the number.
        { lsRoman, "", 17, "17" },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.style << " " << tc.number);
        // Row labels always stay numbers, so every row label must be the plain number.
        TGrid grid(3, 3, QString());
        grid.Alphabet = tc.alphabet;
        grid.ColLabelStyle = tc.style;
        grid.RowLabelStyle = lsNumbers;
        EXPECT_EQ(SideLabel(grid, true, tc.number), QString::fromLatin1(tc.text));
        EXPECT_EQ(SideLabel(grid, false, tc.number), QString::number(tc.number));
    }
    TGrid grid(3, 3, QString());
    // With two letters, 3 counts past A and B to AA, which comes back as Unicode.
    grid.Alphabet = "\xC4\xD6"; // code page 1252
    grid.ColLabelStyle = lsAlphabet;
    EXPECT_EQ(SideLabel(grid, true, 3), QString::fromUtf8("\u00c4\u00c4"));
}

TEST(CodeGrid, KeyHoldsTheLettersThePuzzleUses)
{
    auto puzzle = gridFromRows({ "CAB", "A#A", "BAD" });
    puzzle->Alphabet = "ABCDE";
    // The alphabet and the table together give code 1 = E through code 5 = A.
    puzzle->CodeTable = "EDCBA"; // code 1 is E, ..., 5 is A
    puzzle->Numbering = nmByLetter;
    puzzle->ThickBorder = true;
    puzzle->PuzzleSquareSize = 900;
    // The key has 3 columns and 2 rows: six squares for five codes.
    auto key = MakeCodeGrid(*puzzle);
    ASSERT_EQ(key->Cols, 3);
    ASSERT_EQ(key->Rows, 2);
    // Square k is code k + 1; code 1 is E, which the puzzle does not use, so it stays empty; codes
    // 2 to 5 hold D, C, B and A; the sixth square is past the alphabet.
    const char expected[] = { EmptyLetter, 'D', 'C', 'B', 'A', EmptyLetter };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(key->Squares[k]->Letter, expected[k]) << k;
    // Only the square past the alphabet loses its number, so the empty square for E keeps one.
    EXPECT_TRUE(key->Squares[5]->NoNumber);
    EXPECT_FALSE(key->Squares[4]->NoNumber);
    EXPECT_EQ(key->Numbering, nmSequential);
    EXPECT_TRUE(key->ThickBorder);
    EXPECT_EQ(key->PuzzleSquareSize, 900);

    // As a code grid: five numbers; as a code solution: the four letters too.
    EXPECT_EQ(textCount(RenderPictureItem(*puzzle, TPictureItem::CodeGrid).Bits), 5);
    // The code grid draws five numbers, and the code solution adds the letters D, C, B and A, for
    // 9 texts.
    EXPECT_EQ(textCount(RenderPictureItem(*puzzle, TPictureItem::CodeSolution).Bits), 9);
}

TEST(CodeGrid, AShortCodeTableLeavesItsMissingCodesEmpty)
{
    auto puzzle = gridFromRows({ "AB" });
    puzzle->Alphabet = "ABCD";
    puzzle->CodeTable = "BA";
    auto key = MakeCodeGrid(*puzzle);
    // The key has one square per alphabet letter; codes 3 and 4, past the table's end, get no
    // letter.
    ASSERT_EQ(key->Squares.size(), 4u);
    EXPECT_EQ(key->Squares[0]->Letter, 'B');
    EXPECT_EQ(key->Squares[1]->Letter, 'A');
    EXPECT_EQ(key->Squares[2]->Letter, EmptyLetter);
    EXPECT_EQ(key->Squares[3]->Letter, EmptyLetter);
}

TEST(CodeGrid, NoAlphabetIsToldNotDrawn)
{
    auto puzzle = gridFromRows({ "AB" });
    puzzle->Alphabet.clear();
    puzzle->Numbering = nmByLetter;
    // MakeCodeGrid throws when there is no alphabet, and PictureFile passes the same error on
    // instead of drawing.
    EXPECT_THROW(MakeCodeGrid(*puzzle), platform::Error);
    try {
        PictureFile(*puzzle, TPictureItem::CodeGrid, TPictureFormat::Bitmap);
        FAIL() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().contains("alphabet"));
    }
}

TEST(GridRender, ClipboardOffersTheImageAndThePlaceableMetafile)
{
    auto grid = filled3x3();
    const TGridPicture picture = RenderGrid(*grid, 0, true, nullptr);
    QImage image(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &image, 96);
    // Both forms are given: the bitmap as the image and the metafile under MetafileMimeType.
    const auto data = GridPictureMimeData(picture, image);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), image.size());
    const QByteArray wmf = data->data(MetafileMimeType);
    // The metafile data is the placeable file, so it starts with the placeable key.
    EXPECT_EQ(wmf, PlaceableMetafileFile(picture));
    EXPECT_EQ(u32At(wmf, 0), platform::PlaceableMetafileKey);
}

} // namespace
