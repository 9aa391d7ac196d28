#include "crosswordfixture.h"
#include "indexedbitmap.h"
#include "testutil.h"

#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/llround.h"
#include "letterloom/core/puzzleoptions.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor Background(0, 128, 0);

PuzzleOptions optionsOf(QImage picture = {}, BackgroundMode mode = BackgroundMode::Center)
{
    PuzzleOptions options;
    options.backgroundColor = Background;
    options.backgroundPicture = picture;
    options.backgroundMode = mode;
    return options;
}

QImage render(CrosswordFixture &f, bool key, const PuzzleOptions &options = optionsOf())
{
    f.gen.CenterPuzzle();
    return crosswordImage(f.list.PuzzleArray, f.gen.Extent, key, options);
}

// A cell of the drawn square area at 96 dpi, less its outline.
QRect cellRect(int c, int r, int cells)
{
    const double side = double(GridTwips) / cells / 15;
    return QRectF(c * side, r * side, side, side).toAlignedRect().adjusted(2, 2, -2, -2);
}

// Text is black; the background and the boxes are not.
bool hasInk(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qMax(qMax(qRed(p), qGreen(p)), qBlue(p)) < 90)
                return true;
        }
    }
    return false;
}

// Where the ink of a text falls, in twips of the picture: the text drawn on
// its own as the picture draws it, one pixel a twip, and every pixel it
// touches counted. The area drawn reaches well past the box, so that ink
// spilling over it shows.
QRect inkOf(const PictureText &text)
{
    const int reach = text.box.width() / 2;
    const QRect area = text.box.adjusted(-reach, -reach, reach, reach);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-area.topLeft());
    painter.setPen(Qt::black);
    painter.setFont(text.font);
    painter.drawText(text.origin, text.text);
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(area.topLeft());
}

QColor centreOf(const QImage &image, const QRect &rect)
{
    return image.pixelColor(rect.center());
}

} // namespace

TEST(CrosswordPicture, LetterCellsAreWhiteBoxesOnTheBackground)
{
    // C A T
    // O . .
    // W . .
    CrosswordFixture f({ "CAT", "COW" }, 9);
    f.start();
    f.lay(0, 2, 2, true);
    f.lay(1, 2, 2, false);
    const QImage puzzle = render(f, false);
    ASSERT_EQ(puzzle.size(), QSize(576, 576)); // 6 inches at 96 dpi

    const QRect corner = cellRect(0, 0, 3);
    // Lower right of a letter cell: clear of the number in its corner.
    EXPECT_EQ(puzzle.pixelColor(corner.bottomRight() - QPoint(10, 10)), QColor(Qt::white));
    EXPECT_TRUE(hasInk(puzzle, QRect(corner.topLeft(), corner.size() / 2))); // number 1
    EXPECT_EQ(centreOf(puzzle, cellRect(1, 0, 3)), QColor(Qt::white));
    EXPECT_FALSE(hasInk(puzzle, cellRect(1, 0, 3))); // no number, no letter
    EXPECT_EQ(centreOf(puzzle, cellRect(1, 1, 3)), Background);
    EXPECT_EQ(centreOf(puzzle, cellRect(2, 2, 3)), Background);
    EXPECT_EQ(puzzle.pixelColor(570, 570), Background); // past the 8400 twips of cells

    const QImage key = render(f, true);
    EXPECT_TRUE(hasInk(key, cellRect(1, 0, 3))); // the letter A
    EXPECT_FALSE(hasInk(key, cellRect(1, 1, 3))); // empty cell
    EXPECT_EQ(key.pixelColor(cellRect(0, 2, 3).topLeft() + QPoint(3, 3)), QColor(Qt::white));
}

TEST(CrosswordPicture, BoxOutlinesAreBlackWhateverTheBackground)
{
    // C A T
    // O . .
    // W . .
    // Across the edges where a box meets the background, and between two
    // boxes, a line of ink: the squares show on a white background too.
    const double side = double(GridTwips) / 3 / 15; // a cell at 96 dpi
    const int middle = int(side / 2);
    const int edge = int(side);
    const struct
    {
        const char *what;
        QRect strip;
    } edges[] = {
        { "below A", QRect(int(side) + middle, edge - 3, 1, 7) },
        { "right of T", QRect(int(3 * side) - 3, middle, 7, 1) },
        { "right of O", QRect(edge - 3, int(side) + middle, 7, 1) },
        { "between C and O", QRect(middle, edge - 3, 1, 7) },
    };
    for (const QColor &background : { QColor(Qt::white), Background }) {
        CrosswordFixture f({ "CAT", "COW" }, 9);
        f.start();
        f.lay(0, 2, 2, true);
        f.lay(1, 2, 2, false);
        PuzzleOptions options = optionsOf();
        options.backgroundColor = background;
        for (const bool key : { false, true }) {
            const QImage image = render(f, key, options);
            for (const auto &e : edges) {
                SCOPED_TRACE(testing::Message() << background.name().toStdString() << " "
                                                << (key ? "key " : "puzzle ") << e.what);
                bool black = false;
                for (int y = e.strip.top(); y <= e.strip.bottom(); ++y)
                    for (int x = e.strip.left(); x <= e.strip.right(); ++x)
                        black = black || image.pixelColor(x, y) == QColor(Qt::black);
                EXPECT_TRUE(black);
            }
            // The boxes stay white inside.
            EXPECT_EQ(image.pixelColor(cellRect(1, 0, 3).bottomRight() - QPoint(3, 3)),
                      QColor(Qt::white));
        }
    }
}

TEST(CrosswordPicture, TheShorterSideIsCentredInASquare)
{
    // One across word: 3 columns, 1 row, so one margin row above it.
    CrosswordFixture f({ "CAT" }, 9);
    f.start();
    f.lay(0, 4, 6, true);
    const QImage image = render(f, true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(centreOf(image, cellRect(c, 0, 3)), Background) << c;
        EXPECT_TRUE(hasInk(image, cellRect(c, 1, 3))) << c;
        EXPECT_EQ(centreOf(image, cellRect(c, 2, 3)), Background) << c;
    }
}

TEST(CrosswordPicture, BackgroundPictureModes)
{
    QImage tile(48, 48, QImage::Format_RGB32); // half an inch at 96 dpi
    tile.fill(Qt::red);
    tile.setDotsPerMeterX(3780);
    tile.setDotsPerMeterY(3780);
    const struct
    {
        BackgroundMode mode;
        QColor corner, centre, farCorner;
    } cases[] = {
        { BackgroundMode::Tile, Qt::red, Qt::red, Qt::red },
        { BackgroundMode::UpperLeft, Qt::red, Background, Background },
        { BackgroundMode::Center, Background, Qt::red, Background },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        CrosswordFixture f({ "CAT" }, 9); // nothing laid: the background alone
        f.start();
        const QImage image = render(f, false, optionsOf(tile, c.mode));
        EXPECT_EQ(image.pixelColor(5, 5), c.corner);
        EXPECT_EQ(image.pixelColor(288, 288), c.centre);
        EXPECT_EQ(image.pixelColor(572, 572), c.farCorner);
    }
}

TEST(CrosswordPicture, ClueNumbersLeaveTheSquareForTheLetter)
{
    // One across word fills the width: its first square carries a two-digit
    // number in squares of a sixth of the picture down to a 25th.
    constexpr int Dpi = 300;
    for (const int cells : { 6, 10, 15, 25 }) {
        SCOPED_TRACE(cells);
        const QString word = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY").left(cells);
        CrosswordFixture f({ word }, cells);
        f.start();
        f.lay(0, 0, 0, true);
        f.gen.CenterPuzzle();
        f.at(0, 0).ClueNumber = QStringLiteral("88");
        const QImage image
            = crosswordImage(f.list.PuzzleArray, f.gen.Extent, false, optionsOf(), Dpi);

        const double side = std::round(double(GridTwips) / cells) * Dpi / 1440;
        const int rowPad = int(letterloom::roundHalfEven((cells - 1) / 2.0));
        const QRectF square(0, rowPad * side, side, side);
        // Parts of the square inside its black outline, 15 twips wide.
        const int outline = 1 + 15 * Dpi / 1440;
        const auto part = [&](double left, double top, double right, double bottom) {
            return QRectF(square.left() + left * side, square.top() + top * side,
                          (right - left) * side, (bottom - top) * side)
                .toAlignedRect()
                .adjusted(outline, outline, -outline, -outline);
        };
        EXPECT_TRUE(hasInk(image, part(0, 0, 0.5, 0.5))); // the number, in the corner
        EXPECT_FALSE(hasInk(image, part(0, 0.5, 1, 1))); // the lower half is free
        EXPECT_FALSE(hasInk(image, part(0.6, 0, 1, 1))); // and the right of the square
    }
}

// A row of letters across the whole grid, each square the start of a word,
// at sizes from squares larger than the letters to squares of a fraction of
// them: the ink of every letter of the key and every number of the puzzle,
// drawn as the picture draws it, stays inside the white of its square;
// squares large enough keep the letters at 12 points bold and the numbers at
// their size, and smaller squares make the texts no smaller than their ink
// needs, whatever the height of the font's line.
TEST(CrosswordPicture, KeyLettersAndClueNumbersStayInsideTheirSquares)
{
    const QString letters = QStringLiteral("WMQJAGYZ");
    for (const int cells : { 6, 15, 25, 35, 50, 80, 127 }) {
        SCOPED_TRACE(cells);
        CrosswordFixture f({ "CAT" }, cells);
        f.start();
        for (int x = 0; x < cells; ++x) {
            PuzzleCell &cell = f.at(x, 0);
            cell.Letter = letters.at(x % letters.size());
            cell.DownWord = 0;
            // The widest number of three digits, and the others as numbered.
            cell.ClueNumber = x == 0 ? QStringLiteral("888") : QString::number(x + 1);
        }
        f.gen.CenterPuzzle();
        const double side = std::round(double(GridTwips) / cells);
        for (const bool key : { true, false }) {
            SCOPED_TRACE(key ? "key" : "puzzle");
            const QList<PictureText> texts = crosswordTexts(f.list.PuzzleArray, f.gen.Extent, key);
            ASSERT_EQ(texts.size(), cells);
            const int ownSize = key ? 12 * 20 : std::min(200, int(side) / 3);
            // The least room left between any text's ink and the white's edge.
            int slack = int(side);
            for (const PictureText &text : texts) {
                SCOPED_TRACE(text.text.toStdString());
                EXPECT_EQ(text.box.width(), side);
                EXPECT_EQ(text.font.pixelSize(), texts.first().font.pixelSize());
                // Inside the black outline, 15 twips wide across the edge.
                const QRect white = text.box.adjusted(8, 8, -8, -8);
                const QRect ink = inkOf(text);
                ASSERT_FALSE(ink.isEmpty());
                EXPECT_TRUE(white.contains(ink))
                    << "ink " << ink.left() << "," << ink.top() << " " << ink.width() << "x"
                    << ink.height() << " in box " << text.box.left() << "," << text.box.top()
                    << " of " << side;
                slack = std::min({ slack, ink.left() - white.left(), ink.top() - white.top(),
                                   white.right() - ink.right(), white.bottom() - ink.bottom() });
                if (cells <= 25) {
                    EXPECT_EQ(text.font.pixelSize(), ownSize);
                    EXPECT_EQ(text.font.bold(), key);
                }
            }
            // Made smaller, the texts are made just small enough: one of them
            // then comes nearer the white's edge than the outline is wide,
            // where fitting the font's line would leave its letters short.
            if (texts.first().font.pixelSize() < ownSize) {
                EXPECT_LE(slack, 10) << "at " << texts.first().font.pixelSize() << " twips";
            }
        }
    }
}

// A bitmap may give its pixels colour indices past the table it carries;
// drawn as they are, such pixels would be looked up in whatever memory lies
// beyond the table. The background picture read from such a file has none,
// and draws black, the same every time, centred or tiled.
TEST(CrosswordPicture, ABackgroundPicturePastItsColoursDrawsBlack)
{
    TempHome home;
    const QString file = home.file(QStringLiteral("past.bmp"));
    ASSERT_TRUE(writeWholeFile(file, bitmapPastItsColours()));
    const QImage picture = readBackgroundPicture(file);
    ASSERT_EQ(picture.size(), QSize(8, 8));
    EXPECT_LT(largestColourIndex(picture), picture.colorCount());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(picture.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;

    const struct
    {
        BackgroundMode mode;
        QList<QPoint> black;
    } cases[] = {
        { BackgroundMode::Center, { { 288, 288 } } },
        { BackgroundMode::Tile, { { 3, 3 }, { 11, 12 }, { 284, 291 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        CrosswordFixture f({ "CAT" }, 9); // nothing laid: the background alone
        f.start();
        const QImage image = render(f, false, optionsOf(picture, c.mode));
        for (const QPoint at : c.black)
            EXPECT_EQ(image.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    }
}
