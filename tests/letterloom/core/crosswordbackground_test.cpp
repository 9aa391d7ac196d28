#include "crosswordfixture.h"
#include "heapfill.h"
#include "unsetpixels.h"

#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/puzzleoptions.h"
#include "platform/error.h"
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

// A picture file whose data leaves pixels unset (a bitmap cut short, run-
// length codes that end early or step past its edge, a GIF whose first
// picture covers part of its screen), chosen as the background and drawn
// tiled over a crossword, in memory filled two ways: the same picture both
// times, what its data sets and every bit zero elsewhere, and the same
// crossword as that picture draws. One that cannot be held is refused the
// same way both times.
TEST(CrosswordPicture, BackgroundPixelsTheDataDoesNotSetAreZero)
{
    const QList<UnsetPixels> cases = unsetPixelsCases();
    const auto drawnOver = [](const QImage &picture) {
        CrosswordFixture f({ "CAT" }, 5);
        f.start();
        f.gen.CenterPuzzle();
        return crosswordImage(f.list.PuzzleArray, f.gen.Extent, false,
                              optionsOf(picture, BackgroundMode::Tile), 96);
    };
    const heapfill::NamedImages first = heapfill::imagesInMemoryFilledTwoWays([&] {
        TempHome home;
        heapfill::NamedImages images;
        for (const UnsetPixels &c : cases) {
            const QString path = home.file(QStringLiteral("background"));
            writeWholeFile(path, c.file);
            QImage picture;
            QString refusal;
            try {
                picture = readBackgroundPicture(path);
            } catch (const platform::Error &e) {
                refusal = e.message().mid(path.size());
            }
            images.append({ refusal, picture });
            images.append({ refusal, picture.isNull() ? QImage() : drawnOver(picture) });
        }
        return images;
    });
    if (heapfill::inFilledChild())
        return;
    ASSERT_EQ(first.size(), 2 * cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QImage &picture = first[2 * i].second;
        const QImage &crossword = first[2 * i + 1].second;
        EXPECT_TRUE(picture == cases[i].expected)
            << heapfill::firstDifference(picture, cases[i].expected);
        if (cases[i].expected.isNull()) {
            EXPECT_EQ(first[2 * i].first.toStdString(),
                      " cannot be read as a picture: Unable to read image data");
        } else {
            const QImage expected = drawnOver(cases[i].expected);
            EXPECT_TRUE(crossword == expected) << heapfill::firstDifference(crossword, expected);
        }
    }
}
