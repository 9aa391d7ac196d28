/*
 * Checks the pixels of images drawn by crosswordImage from small hand-laid grids. A Picture holds
 * a list, a run and a 9-cell generator, and centres the puzzle before each render so Extent covers
 * the laid words. cellRect turns a cell of the drawn square into a pixel rectangle. hasInk looks
 * for any dark pixel, and centreOf samples the middle pixel.
 */
#include "crosswordfixture.h"

#include "letterloom/core/crosswordpicture.h"

#include <gtest/gtest.h>

using namespace letterloom;
using namespace crosswordtest;

namespace {

const QColor Background(0, 128, 0);

struct Picture
{
    CrosswordWords words;
    ScriptedRun run { words };
    CrosswordGenerator gen { words, run, CrosswordSettings { 9, 100, true } };

    explicit Picture(const std::vector<std::string> &list) : words(makeWords(list))
    {
        gen.startRun();
    }

    QImage render(bool key, const CrosswordBackground &background = { Background, {}, {} })
    {
        gen.CenterPuzzle();
        return crosswordImage(gen.PuzzleArray, gen.Extent, key, background);
    }
};

// A cell of the drawn square area at 96 dpi: its rectangle in pixels.
QRect cellRect(int c, int r, int cells)
{
    // At 96 dpi one pixel is 15 twips, so a side is twips per cell / 15. With 8400 twips and 3
    // cells that gives about 186.7 pixels. Two pixels are trimmed from each edge to stay off the
    // grid lines.
    const double side = double(GridTwips) / cells / 15;
    return QRectF(c * side, r * side, side, side).toAlignedRect().adjusted(2, 2, -2, -2);
}

bool hasInk(const QImage &image, const QRect &rect)
{
    // A pixel counts as ink when its brightest channel is below 90, so white boxes and the green
    // background never count.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qMax(qMax(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y))),
                     qBlue(image.pixel(x, y)))
                < 90)
                return true;
    return false;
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
    Picture p({ "CAT", "COW" });
    layWord(p.gen.PuzzleArray, 0, "CAT", 2, 2, true);
    layWord(p.gen.PuzzleArray, 1, "COW", 2, 2, false);
    const QImage puzzle = p.render(false);
    // 6 inches at 96 dpi is 576 pixels; the 3 × 3 extent fills the drawn square.
    ASSERT_EQ(puzzle.size(), QSize(576, 576)); // 6 inches at 96 dpi

    const QRect corner = cellRect(0, 0, 3);
    // Lower right of a letter cell: clear of the number in its corner.
    EXPECT_EQ(puzzle.pixelColor(corner.bottomRight() - QPoint(10, 10)), QColor(Qt::white));
    EXPECT_TRUE(hasInk(puzzle, QRect(corner.topLeft(), corner.size() / 2))); // number 1
    EXPECT_EQ(centreOf(puzzle, cellRect(1, 0, 3)), QColor(Qt::white));
    EXPECT_FALSE(hasInk(puzzle, cellRect(1, 0, 3))); // no number, no letter
    EXPECT_EQ(centreOf(puzzle, cellRect(1, 1, 3)), Background);
    EXPECT_EQ(centreOf(puzzle, cellRect(2, 2, 3)), Background);
    // 8400 twips / 15 = 560 pixels, so (570, 570) lies beyond the last cell.
    EXPECT_EQ(puzzle.pixelColor(570, 570), Background); // past the 8400 twips of cells

    const QImage key = p.render(true);
    EXPECT_TRUE(hasInk(key, cellRect(1, 0, 3))); // the letter A
    EXPECT_FALSE(hasInk(key, cellRect(1, 1, 3))); // empty cell
    // Cell (0, 2) holds the W of COW; its corner is sampled just inside the box.
    EXPECT_EQ(key.pixelColor(cellRect(0, 2, 3).topLeft() + QPoint(3, 3)), QColor(Qt::white));
}

TEST(CrosswordPicture, TheShorterSideIsCentredInASquare)
{
    // One across word: 3 columns, 1 row, so one margin row above it.
    Picture p({ "CAT" });
    // Three columns and one row: centred in a 3 × 3 square, the word lands on the middle row.
    layWord(p.gen.PuzzleArray, 0, "CAT", 4, 6, true);
    const QImage image = p.render(true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(centreOf(image, cellRect(c, 0, 3)), Background) << c;
        EXPECT_TRUE(hasInk(image, cellRect(c, 1, 3))) << c;
        EXPECT_EQ(centreOf(image, cellRect(c, 2, 3)), Background) << c;
    }
}

TEST(CrosswordPicture, BackgroundPictureModes)
{
    // 3780 dots per metre is about 96 dpi, so the 48-pixel tile is half an inch as drawn.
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
        Picture p({ "CAT" }); // nothing laid: the background alone
        const QImage image = p.render(false, { Background, tile, c.mode });
        // (5, 5) is the upper left corner, (288, 288) the centre of the 576-pixel image and (572,
        // 572) the far corner. Tiling reaches all three; the other modes reach only their own
        // spot.
        EXPECT_EQ(image.pixelColor(5, 5), c.corner);
        EXPECT_EQ(image.pixelColor(288, 288), c.centre);
        EXPECT_EQ(image.pixelColor(572, 572), c.farCorner);
    }
}
