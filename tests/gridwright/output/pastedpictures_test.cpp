// Pasted pictures in renderings, and the metafile player against our own
// grid renderer: the metafile of a grid, played back, shows what the bitmap
// of the same grid shows.

#include "gridwright/core/gridfixture.h"
#include "platform/metafiletools.h"
#include "platform/paintrecorder.h"

#include "gridwright/core/pasteimage.h"
#include "gridwright/output/gridrender.h"

#include <platform/metafileplayer.h>
#include <platform/oldmetafile.h>

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr int Dpi = 254; // 70 pixels a square of 7 mm

// A picture of one colour as our metafile device writes it.
QByteArray colourMetafile(QColor colour)
{
    platform::TOldMetaFileCanvas canvas(QSize(100, 50), 96);
    QPainter p(&canvas);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(0, 0, 100, 50);
    p.end();
    return platform::placeableMetafileHeader(QRect(0, 0, 2540, 1270), 2540)
        + canvas.CloseMetaFile();
}

TPasteImage &addPicture(TGrid &grid, TPictureKind kind, const QByteArray &data, QRect squares,
                        bool border)
{
    auto image = std::make_unique<TPasteImage>();
    image->Kind = kind;
    image->Data = data;
    TImagePlacement p;
    p.LeftSq = squares.left();
    p.TopSq = squares.top();
    p.WidthSq = squares.width();
    p.HeightSq = squares.height();
    p.Frame = border;
    TPasteImage &held = grid.AddImage(std::move(image));
    grid.PlaceImage(p, held);
    return held;
}

QRgb centreOf(const QImage &image, int col, int row, int cell = 70)
{
    return image.pixel((col - 1) * cell + cell / 2 + 1, (row - 1) * cell + cell / 2 + 1) & 0xFFFFFF;
}

} // namespace

TEST(PastedPictures, OurGridMetafilePlayedMatchesItsBitmap)
{
    auto grid = gridFromRows({ "....", ".#..", "..#.", "...." });
    addPicture(*grid, pkMetafile, colourMetafile(Qt::blue), QRect(3, 1, 2, 1), false);
    QImage bitmap(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &bitmap, Dpi);
    const TGridPicture metafile = RenderGrid(*grid, 0, true, nullptr);
    QImage played(bitmap.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        ASSERT_TRUE(platform::playMetafile(p, PlaceableMetafileFile(metafile), played.rect()));
    }
    // Square centres: blocks, empty squares and the pasted picture; and the
    // middle of the line between the first two columns.
    const QPoint squares[] = { { 2, 2 }, { 3, 3 }, { 1, 1 }, { 4, 4 }, { 3, 1 }, { 4, 1 } };
    for (QPoint s : squares) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(s.x()).arg(s.y()).toStdString());
        EXPECT_EQ(centreOf(played, s.x(), s.y()), centreOf(bitmap, s.x(), s.y()));
    }
    EXPECT_EQ(centreOf(played, 2, 2), 0x000000u);
    EXPECT_EQ(centreOf(played, 3, 1), 0x0000FFu);
    EXPECT_LT(qGray(played.pixel(71, 105)), 96);
    EXPECT_LT(qGray(bitmap.pixel(71, 105)), 96);
}

TEST(PastedPictures, EachKindIsDrawnStretchedOverItsSquares)
{
    QImage green(4, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QByteArray bmp = TPasteImage::FromBytes(
                               [&] {
                                   QByteArray b;
                                   QBuffer buffer(&b);
                                   buffer.open(QIODevice::WriteOnly);
                                   green.save(&buffer, "PNG");
                                   return b;
                               }(),
                               QStringLiteral("green.png"))
                               ->Data;
    auto grid = gridFromRows({ "....", "....", "....", "...." });
    addPicture(*grid, pkBitmap, bmp, QRect(1, 1, 2, 2), true);
    addPicture(*grid, pkMetafile, colourMetafile(Qt::red), QRect(3, 3, 2, 2), false);
    QImage bitmap(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &bitmap, Dpi);
    for (QPoint s : { QPoint(1, 1), QPoint(2, 2) })
        EXPECT_EQ(centreOf(bitmap, s.x(), s.y()), 0x00FF00u);
    for (QPoint s : { QPoint(3, 3), QPoint(4, 4) })
        EXPECT_EQ(centreOf(bitmap, s.x(), s.y()), 0xFF0000u);
    EXPECT_EQ(centreOf(bitmap, 4, 1), 0xFFFFFFu);
    // The metafile rendering carries both pictures as records of its own.
    const TGridPicture metafile = RenderGrid(*grid, 0, true, nullptr);
    QImage played(bitmap.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    QPainter p(&played);
    ASSERT_TRUE(platform::playMetafile(p, PlaceableMetafileFile(metafile), played.rect()));
    p.end();
    EXPECT_EQ(centreOf(played, 1, 1), 0x00FF00u);
    EXPECT_EQ(centreOf(played, 4, 4), 0xFF0000u);
}

TEST(PastedPictures, ADamagedMetafileDrawsAnEmptyFrame)
{
    QByteArray damaged = colourMetafile(Qt::red);
    // The first record claims more words than the file holds.
    qToLittleEndian(std::uint32_t(0x7FFFFFFF), damaged.data() + 22 + 18);
    auto grid = gridFromRows({ "...", "...", "..." });
    addPicture(*grid, pkMetafile, damaged, QRect(1, 1, 2, 2), true);
    QImage bitmap(1, 1, QImage::Format_RGB888);
    RenderGrid(*grid, 0, false, &bitmap, Dpi);
    EXPECT_EQ(centreOf(bitmap, 1, 1), 0xFFFFFFu);
    // The border lies on the picture's right edge, between columns 2 and 3.
    EXPECT_LT(qGray(bitmap.pixel(2 * 70 + 1, 35)), 96);
}

// Copies of a picture of about 2 KB whose clips cost much to combine: three
// times a star of 32 points, each point joined to the one almost opposite,
// kept where another is. Each combination reaches the painter as a clip of
// far more points than a star. A drawing of the grid (here as print and
// the picture export draw it) gives all its pictures one budget for their
// clips, so once it is spent no more stars are combined, however many
// copies there are.
TEST(PastedPictures, CopiesOfAPictureShareOneClipBudget)
{
    const QByteArray picture = crossedStarsFilled(32, 3);
    ASSERT_LT(picture.size(), 2200);
    auto combinations = [&](int copies) {
        const int side = int(std::ceil(std::sqrt(double(copies))));
        TGrid grid(side, side, QString());
        grid.SetMetrics(40);
        for (int i = 0; i < copies; ++i)
            addPicture(grid, pkMetafile, picture, QRect(1 + i % side, 1 + i / side, 1, 1), false);
        grid.DrawingOnScreen = false;
        PaintRecorder recorder(QSize(1000, 1000));
        QPainter p(&recorder);
        grid.DrawImages(p);
        p.end();
        return std::count_if(recorder.clips.begin(), recorder.clips.end(),
                             [](qint64 points) { return points > 100; });
    };
    const qsizetype some = combinations(20);
    EXPECT_GT(some, 3);
    EXPECT_EQ(combinations(60), some);
}
