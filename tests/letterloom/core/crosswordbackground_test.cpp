#include "crosswordfixture.h"

#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/puzzleoptions.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

const QColor Background(0, 128, 0);

PuzzleOptions optionsOf(const QImage &picture, BackgroundMode mode)
{
    PuzzleOptions options;
    options.backgroundColor = Background;
    options.backgroundPicture = picture;
    options.backgroundMode = mode;
    return options;
}

} // namespace

// A picture file may claim any resolution: one far finer than any device
// makes its copies smaller than a pixel, one far coarser makes it larger
// than the puzzle. Either is drawn at once, as a plain one is.
TEST(CrosswordPicture, BackgroundPictureOfAnyResolution)
{
    TempHome home;
    const auto pictureFile = [&home](const char *name, int side, int dotsPerMeter) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QString path = home.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return readBackgroundPicture(path);
    };
    constexpr int Dpi = 300; // as the program draws it
    const QColor red(Qt::red);
    const struct
    {
        const char *name;
        QImage picture;
        BackgroundMode mode;
        QColor corner, centre;
    } cases[] = {
        { "fine tiles", pictureFile("fine.png", 1, 4'000'000), BackgroundMode::Tile, red, red },
        { "finest tiles", pictureFile("finest.png", 2, 2'000'000'000), BackgroundMode::Tile, red,
          red },
        { "fine centred", pictureFile("fine.png", 1, 4'000'000), BackgroundMode::Center, Background,
          Background },
        { "coarse tiles", pictureFile("coarse.png", 1, 1), BackgroundMode::Tile, red, red },
        { "coarse centred", pictureFile("coarse.png", 64, 1), BackgroundMode::Center, red, red },
        { "coarse upper left", pictureFile("coarse.png", 64, 1), BackgroundMode::UpperLeft, red,
          red },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.picture.isNull());
        CrosswordFixture f({ "CAT" }, 9); // nothing laid: the background alone
        f.start();
        f.gen.CenterPuzzle();
        const Watchdog watchdog(std::chrono::seconds(120), c.name);
        const QImage image = crosswordImage(f.list.PuzzleArray, f.gen.Extent, false,
                                            optionsOf(c.picture, c.mode), Dpi);
        EXPECT_EQ(image.pixelColor(5, 5), c.corner);
        EXPECT_EQ(image.pixelColor(image.width() / 2 + 7, image.height() / 2 + 7), c.centre);
        EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), c.corner);
    }
}
