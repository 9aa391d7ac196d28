/*
 * Tests the puzzle option rules: the controls each puzzle type turns on, the limits on the word
 * count and grid size boxes, reading a background picture, and tiling a picture with it. The
 * picture tests write files into a TempHome, using byte-built PNGs and JPEGs from picturefiles.h.
 * They expect either a picture of the right size or a platform::Error with an exact message and
 * the Letterloom caption.
 */
#include "letterloom/core/puzzleoptions.h"
#include "platform/error.h"
#include "tests/letterloom/core/picturefiles.h"
#include "testutil.h"

#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Only List turns Show Puzzle on and leaves word count and Create off. Only Crossword allows a
// background. Only word search and crossword get an orphans caption and a grid size.
TEST(TypeOptions, EachTypeSetsTheControls)
{
    struct Case
    {
        PuzzleType type;
        bool background, orphans;
        // std::nullopt where the type gives no caption or grid size text at all.
        std::optional<QString> orphansCaption, arrayDim;
        bool arrayDimEnabled, wordCount, create;
        QString createCaption;
        bool showPuzzle;
        QString showCaption;
    };
    const QList<Case> cases = {
        { PuzzleType::WordSearch, false, true, "Allow Reverse Orientation", "15", true, true, true,
          "Create Puzzle", false, "Show Puzzle" },
        { PuzzleType::Crossword, true, true, "Allow Orphans", "25", true, true, true,
          "Create Puzzle", false, "Show Puzzle" },
        { PuzzleType::Match, false, false, std::nullopt, std::nullopt, false, true, true,
          "Create Puzzle", false, "Show Puzzle" },
        { PuzzleType::Quiz, false, false, std::nullopt, std::nullopt, false, true, true,
          "Create Quiz", false, "Show Quiz" },
        { PuzzleType::List, false, false, std::nullopt, std::nullopt, false, false, false,
          "Create List", true, "Show List" },
    };
    for (const Case &c : cases) {
        // The type shows in a failure as its number.
        SCOPED_TRACE(int(c.type));
        const TypeOptions t = typeOptions(c.type);
        EXPECT_EQ(t.backgroundEnabled, c.background);
        EXPECT_EQ(t.allowOrphansEnabled, c.orphans);
        EXPECT_EQ(t.allowOrphansCaption, c.orphansCaption);
        EXPECT_EQ(t.arrayDimText, c.arrayDim);
        EXPECT_EQ(t.arrayDimEnabled, c.arrayDimEnabled);
        EXPECT_EQ(t.wordCountEnabled, c.wordCount);
        EXPECT_EQ(t.createEnabled, c.create);
        EXPECT_EQ(t.createCaption, c.createCaption);
        EXPECT_EQ(t.showPuzzleEnabled, c.showPuzzle);
        EXPECT_EQ(t.showPuzzleCaption, c.showCaption);
        EXPECT_FALSE(t.showKeyEnabled); // a type change always withdraws the key
    }
}

// The kept number lies between 1 and the list's word count, so 41 of 40 becomes 40. With a list of
// 0 words the lower bound still wins, so "5" becomes "1". Empty, non-numeric and negative texts
// also become "1".
TEST(MaxWordCount, ClampsToTheListAndToOne)
{
    const struct
    {
        const char *text;
        int wordCount;
        const char *expected;
    } cases[] = {
        { "0", 40, "1" }, { "41", 40, "40" }, { "40", 40, "40" }, { "12", 40, "12" },
        { "", 40, "1" },  { "abc", 40, "1" }, { "-5", 40, "1" },  { "12abc", 40, "12abc" },
        { "5", 0, "1" },  { "999", 3, "3" },  { " 7", 40, " 7" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(validateMaxWordCount(QString::fromLatin1(c.text), c.wordCount),
                  QString::fromLatin1(c.expected));
    }
}

// Whole numbers from 1 to 127 are accepted, with spaces around them trimmed. 128, 0, negatives,
// fractions, letters and a number too large for an int give no value.
TEST(ArrayDim, AcceptsWholeNumbersThatFitTheGrid)
{
    const struct
    {
        const char *text;
        std::optional<int> expected;
    } cases[] = { { "25", 25 },   { " 15 ", 15 }, { "1", 1 },           { "127", 127 },
                  { "128", {} },  { "0", {} },    { "-3", {} },         { "", {} },
                  { "12.5", {} }, { "abc", {} },  { "99999999999", {} } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseArrayDim(QString::fromLatin1(c.text)), c.expected);
    }
}

// A picture file is read through the bounded reader; one that cannot be
// read, or gives no picture that can be held, says why.
TEST(BackgroundPicture, ReadsAPictureOrSaysWhyItCannot)
{
    // home.file gives paths under the TempHome, so every file this test writes lives there.
    TempHome home;
    const QString bmp = home.file("tile.bmp");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(bmp));
    // The size alone shows that the BMP was decoded.
    EXPECT_EQ(readBackgroundPicture(bmp).size(), QSize(8, 6));
    // As large as a picture may be, it is read.
    const QString largest = home.file("largest.png");
    // 4096 × 8192 is read here, while the next test refuses 4097 × 8192 and 7000 × 7000.
    ASSERT_TRUE(writeWholeFile(largest, blackPng(4096, 8192)));
    EXPECT_EQ(readBackgroundPicture(largest).size(), QSize(4096, 8192));
    // JPEGs, progressive ones too, up to as many scans as a picture may have.
    const QByteArray progressive = jpegOf(noisyImage(16), true);
    // The progressive JPEG must split into segments, or the scan cases built from it would prove
    // nothing.
    ASSERT_GT(jpegSegments(progressive).count(), 0);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } jpegs[] = {
        { "photo.jpg", jpegOf(noisyImage(16), false) },
        { "progressive.jpg", progressive },
        { "slowest.jpg", jpegInScans(progressive, MaxPictureScans) },
        // What follows the end of the picture is no part of it.
        { "trailing.jpg", jpegOf(noisyImage(16), false) + QByteArray(100, '\xff') + "more" },
    };
    for (const auto &j : jpegs) {
        SCOPED_TRACE(j.name);
        const QString path = home.file(QString::fromLatin1(j.name));
        ASSERT_TRUE(writeWholeFile(path, j.bytes));
        EXPECT_EQ(readBackgroundPicture(path).size(), QSize(16, 16));
    }

    const QString zero = home.file("zero.bmp");
    ASSERT_TRUE(makeZeroLink(zero));
    const QString endless = home.file("endless.bmp");
    // Where no endless file can be made, that row's path is left empty and the loop skips it.
    const bool hasEndless = makeEndlessLink(endless);
    const struct
    {
        QString file;
        // The whole message expected: the path, then the reason. qint64(256) << 20 is 268435456
        // bytes, written with the locale's digit grouping by %L1.
        QString message;
    } refused[] = {
        { home.file("missing.bmp"),
          home.file("missing.bmp") + " cannot be opened: No such file or directory" },
        { zero, zero + " cannot be opened: Not a regular file" },
        { hasEndless ? endless : QString(),
          endless
              + QStringLiteral(" cannot be read: File too large (more than %L1 bytes)")
                    .arg(qint64(256) << 20) },
    };
    for (const auto &r : refused) {
        if (r.file.isEmpty())
            continue; // no endless file to read here
        SCOPED_TRACE(r.file.toStdString());
        // A return is a failure; each refused file must throw platform::Error.
        try {
            readBackgroundPicture(r.file);
            ADD_FAILURE() << "read";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), r.message);
            EXPECT_EQ(e.caption(), QStringLiteral("Letterloom"));
        }
    }
}

// A file that holds no picture that can be read, or one too large to hold,
// is refused with the reason; a picture's size is judged before its pixels
// are decoded.
TEST(BackgroundPicture, AFileWithNoPictureToHoldSaysWhy)
{
    TempHome home;
    const QByteArray noisy = noisyPng(64);
    // The PNG must be longer than 300 bytes, so that its first 300 are a file cut short and not
    // the whole file.
    ASSERT_GT(noisy.size(), 300);
    const QByteArray jpeg = jpegOf(noisyImage(64), false);
    const QByteArray progressive = jpegOf(noisyImage(64), true);
    const QByteArray manyScans = jpegInScans(progressive, MaxPictureScans + 1);
    const QList<QByteArray> pieces = jpegSegments(manyScans);
    // Counts the segments that begin with the JPEG start-of-scan marker FF DA, proving the fixture
    // made exactly one scan more than allowed.
    ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(),
                            [](const QByteArray &piece) { return piece.startsWith("\xff\xda"); }),
              MaxPictureScans + 1);
    // A process the decoder does not know: it reads no size, and says no
    // format either.
    QByteArray lossless = jpeg;
    // Turns the first baseline frame marker FF C0 into FF C3, the lossless process of the JPEG
    // standard.
    lossless[lossless.indexOf("\xff\xc0") + 1] = char(0xc3);
    // Both the one-too-many file and the 20000-scan file are expected to give this reason, with
    // the limit in it.
    const QString tooSlow = QStringLiteral("in more than %1 scans it would take too long to read")
                                .arg(MaxPictureScans);
    const struct
    {
        const char *name;
        QByteArray bytes;
        // Only the part after "cannot be read as a picture: " differs from case to case.
        QString reason;
    } cases[] = {
        { "notes.bmp", "hello", QStringLiteral("Unsupported image format") },
        { "empty.png", {}, QStringLiteral("Unsupported image format") },
        { "cut.png", noisy.first(300), QStringLiteral("Unable to read image data") },
        { "damaged.png", damagedPng(noisy), QStringLiteral("Unable to read image data") },
        { "7000.png", blackPng(7000, 7000),
          QStringLiteral("at 7000 \u00D7 7000 pixels it is too large") },
        { "wide.png", blackPng(4097, 8192),
          QStringLiteral("at 4097 \u00D7 8192 pixels it is too large") },
        { "30000.png", blackPng(30000, 30000, true),
          QStringLiteral("at 30000 \u00D7 30000 pixels it is too large") },
        // A JPEG's decoder fills what is missing with grey and goes on.
        { "cut.jpg", jpeg.first(jpeg.size() * 2 / 3), QStringLiteral("it is cut short") },
        { "cutprogressive.jpg", progressive.first(progressive.size() * 2 / 3),
          QStringLiteral("it is cut short") },
        { "noend.jpg", jpeg.chopped(2), QStringLiteral("it is cut short") },
        { "header.jpg", jpeg.first(200), QStringLiteral("it is cut short") },
        { "lossless.jpg", lossless, QStringLiteral("Unable to read image data") },
        { "scans.jpg", manyScans, tooSlow },
        { "20000scans.jpg", jpegInScans(progressive, 20000), tooSlow },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeWholeFile(path, c.bytes));
        try {
            const QImage picture = readBackgroundPicture(path);
            ADD_FAILURE() << "read, " << picture.width() << " x " << picture.height();
        } catch (const platform::Error &e) {
            EXPECT_EQ(
                e.message().toStdString(),
                (path + QStringLiteral(" cannot be read as a picture: ") + c.reason).toStdString());
            EXPECT_EQ(e.caption(), QStringLiteral("Letterloom"));
        }
    }
}

TEST(Tilepaper, CoversThePictureFromTheTopLeft)
{
    // A red 4 × 3 tile with one blue corner pixel marks where each copy of the tile starts.
    QImage tile(4, 3, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixelColor(0, 0, Qt::blue);
    QImage picture(10, 7, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        // The painter ends when the block closes, so the pixels are read only after painting is
        // finished.
        Tilepaper(p, picture.size(), tile);
    }
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 7; ++y) {
            // Blue falls every 4 columns and 3 rows from (0, 0), so copies start at the top left.
            // The last column and row of copies are cut off at the picture's 10 × 7 edge.
            const QColor expected = (x % 4 == 0 && y % 3 == 0) ? QColor(Qt::blue) : QColor(Qt::red);
            ASSERT_EQ(picture.pixelColor(x, y), expected) << x << "," << y;
        }
    }

    // No picture chosen: nothing drawn, and the loops end.
    QPainter p(&picture);
    picture.fill(Qt::white);
    // With a null tile, only that the call returns is checked; no pixels are compared.
    Tilepaper(p, picture.size(), QImage());
}

} // namespace
