#include "letterloom/core/puzzleoptions.h"
#include "platform/error.h"
#include "testutil.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(TypeOptions, EachTypeSetsTheControls)
{
    struct Case
    {
        PuzzleType type;
        bool background, orphans;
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

// A picture file is read through the bounded reader: a file with no picture
// in it gives none, one that cannot be read says why.
TEST(BackgroundPicture, ReadsAPictureOrSaysWhyItCannot)
{
    TempHome home;
    const QString bmp = home.file("tile.bmp");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(bmp));
    EXPECT_EQ(readBackgroundPicture(bmp).size(), QSize(8, 6));
    const QString text = home.file("notes.bmp");
    ASSERT_TRUE(writeWholeFile(text, "hello"));
    EXPECT_TRUE(readBackgroundPicture(text).isNull());

    const QString zero = home.file("zero.bmp");
    ASSERT_TRUE(makeZeroLink(zero));
    const QString endless = home.file("endless.bmp");
    const bool hasEndless = makeEndlessLink(endless);
    const struct
    {
        QString file;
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
        try {
            readBackgroundPicture(r.file);
            ADD_FAILURE() << "read";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), r.message);
            EXPECT_EQ(e.caption(), QStringLiteral("Letterloom"));
        }
    }
}

TEST(Tilepaper, CoversThePictureFromTheTopLeft)
{
    QImage tile(4, 3, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixelColor(0, 0, Qt::blue);
    QImage picture(10, 7, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        Tilepaper(p, picture.size(), tile);
    }
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 7; ++y) {
            const QColor expected = (x % 4 == 0 && y % 3 == 0) ? QColor(Qt::blue) : QColor(Qt::red);
            ASSERT_EQ(picture.pixelColor(x, y), expected) << x << "," << y;
        }
    }

    // No picture chosen: nothing drawn, and the loops end.
    QPainter p(&picture);
    picture.fill(Qt::white);
    Tilepaper(p, picture.size(), QImage());
}

} // namespace
