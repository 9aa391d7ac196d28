#include "metafiletools.h"
#include "platform/metafileplayer.h"
#include "platform/oldmetafile.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

constexpr QSize SceneSize(200, 100);

// One scene, painted straight into an image and through our metafile device.
void paintScene(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(10, 10, 50, 30);
    p.setBrush(Qt::red);
    p.drawEllipse(QRect(80, 10, 40, 40));
    p.setBrush(Qt::blue);
    p.drawPolygon(QPolygon({ QPoint(140, 10), QPoint(190, 10), QPoint(165, 60) }));
    QPen green(Qt::green);
    green.setWidth(6);
    p.setPen(green);
    p.drawLine(10, 80, 120, 80);
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::magenta);
    p.drawImage(QRect(140, 70, 40, 20), bitmap);
}

QImage blank(QSize size = SceneSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Our own device's placeable metafile of the scene, one logical unit a pixel.
QByteArray ownMetafile()
{
    TOldMetaFileCanvas canvas(SceneSize, 96);
    QPainter p(&canvas);
    paintScene(p);
    p.end();
    return placeableMetafileHeader(QRect(QPoint(0, 0), SceneSize), 96) + canvas.CloseMetaFile();
}

// A small enhanced metafile: a 254 x 127 pixel frame on a 10 pixels per
// millimetre reference device, a red rectangle, a blue triangle and a green
// bitmap stretched to 40 x 40.
QByteArray enhancedMetafile()
{
    QByteArray records;
    records += emfRecord(39, le32(1) + le32(0) + le32(0x0000FF) + le32(0)); // red brush
    records += emfRecord(37, le32(1));
    records += emfRecord(37, le32(0x80000008)); // NULL_PEN
    records += emfRecord(43, le32(10) + le32(10) + le32(110) + le32(60));
    records += emfRecord(39, le32(2) + le32(0) + le32(0xFF0000) + le32(0)); // blue brush
    records += emfRecord(37, le32(2));
    records += emfRecord(86,
                         QByteArray(16, '\0') + le32(3) + le16(130) + le16(10) + le16(230)
                             + le16(10) + le16(180) + le16(100));
    const QByteArray bmi = le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + le32(0) + le32(16)
        + le32(0) + le32(0) + le32(0) + le32(0);
    const QByteArray row = QByteArray("\x00\xFF\x00\x00\xFF\x00\x00\x00", 8);
    records += emfRecord(81,
                         QByteArray(16, '\0') + le32(20) + le32(70) + le32(0) + le32(0) + le32(2)
                             + le32(2) + le32(80) + le32(40) + le32(120) + le32(16) + le32(0)
                             + le32(0x00CC0020) + le32(40) + le32(40) + bmi + row + row);
    records += emfRecord(14, le32(0) + le32(16) + le32(20));
    return enhancedMetafileOf(records);
}

QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

bool play(QImage &image, const QByteArray &data, QRectF target = {})
{
    QPainter p(&image);
    return playMetafile(p, data, target.isNull() ? QRectF(image.rect()) : target);
}

} // namespace

TEST(MetafilePlayer, OurOwnMetafileDrawsLikeTheDirectPainting)
{
    QImage direct = blank();
    {
        QPainter p(&direct);
        paintScene(p);
    }
    QImage played = blank();
    ASSERT_TRUE(play(played, ownMetafile()));
    // Probes inside each shape, away from their edges, and the background.
    const QPoint probes[] = { { 35, 25 },  { 100, 30 }, { 165, 20 }, { 60, 80 },
                              { 160, 80 }, { 5, 95 },   { 130, 50 }, { 195, 5 } };
    for (QPoint at : probes) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_EQ(rgbAt(played, at.x(), at.y()), rgbAt(direct, at.x(), at.y()));
    }
    EXPECT_EQ(rgbAt(played, 35, 25), 0x000000u);
    EXPECT_EQ(rgbAt(played, 160, 80), 0xFF00FFu);

    // Stretched into twice the size, the shapes follow.
    QImage twice = blank(SceneSize * 2);
    ASSERT_TRUE(play(twice, ownMetafile()));
    EXPECT_EQ(rgbAt(twice, 70, 50), 0x000000u);
    EXPECT_EQ(rgbAt(twice, 200, 60), 0xFF0000u);
    EXPECT_EQ(rgbAt(twice, 330, 40), 0x0000FFu);
}

TEST(MetafilePlayer, EnhancedMetafileRecords)
{
    const QByteArray emf = enhancedMetafile();
    ASSERT_TRUE(isEnhancedMetafile(emf));
    EXPECT_EQ(metafilePictureSize(emf, 254), QSize(254, 127));
    QImage image = blank(QSize(254, 127));
    ASSERT_TRUE(play(image, emf));
    EXPECT_EQ(rgbAt(image, 60, 35), 0xFF0000u);
    EXPECT_EQ(rgbAt(image, 180, 30), 0x0000FFu);
    EXPECT_EQ(rgbAt(image, 40, 90), 0x00FF00u);
    EXPECT_EQ(rgbAt(image, 240, 120), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(image, 5, 5), 0xFFFFFFu);
}

TEST(MetafilePlayer, NothingIsDrawnOutsideTheTarget)
{
    QImage image = blank(QSize(300, 200));
    ASSERT_TRUE(play(image, ownMetafile(), QRectF(50, 50, 100, 50)));
    for (QPoint at : { QPoint(10, 10), QPoint(290, 190), QPoint(49, 60), QPoint(160, 60) })
        EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(image, 50 + 17, 50 + 12), 0x000000u);
}

TEST(MetafilePlayer, DamagedPicturesDrawNothing)
{
    const QByteArray wmf = ownMetafile();
    const QByteArray emf = enhancedMetafile();
    auto withWord32 = [](QByteArray b, qsizetype at, std::uint32_t v) {
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    const qsizetype firstRecord = 22 + 18;
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "old record longer than the file", withWord32(wmf, firstRecord, 0x7FFFFFFF) },
        { "old record shorter than its header", withWord32(wmf, firstRecord, 2) },
        { "old header cut short", wmf.left(30) },
        { "enhanced record longer than the file", withWord32(emf, 88 + 4, 0x10000) },
        { "enhanced record size not a multiple of four", withWord32(emf, 88 + 4, 22) },
        { "enhanced record shorter than its header", withWord32(emf, 88 + 4, 4) },
        { "enhanced header cut short", emf.left(60) },
        { "second enhanced header", emf.left(88) + emf.left(88) },
        { "enhanced frame and bounds empty",
          withWord32(withWord32(withWord32(emf, 32, 0), 16, 0), 8, 100) },
        { "neither kind", QByteArray(64, 'x') },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank();
        EXPECT_FALSE(play(image, c.data));
        EXPECT_EQ(image, blank());
    }
}

TEST(MetafilePlayer, HostileValuesAreBounded)
{
    // Records that are whole but ask for too much: each is skipped or drawn
    // within bounds, and the picture around them still plays.
    const QByteArray huge = le32(0x7FFFFFFF);
    const struct
    {
        const char *name;
        QByteArray record;
    } cases[] = {
        { "polygon count beyond its record", emfRecord(3, QByteArray(16, '\0') + huge) },
        { "polypolygon counts beyond the points",
          emfRecord(8, QByteArray(16, '\0') + le32(2) + le32(3) + le32(3) + le32(0x40000000)) },
        { "far coordinates", emfRecord(43, huge + huge + le32(-0x7FFFFFFF) + huge) },
        { "world transform of huge scale",
          emfRecord(35,
                    QByteArray::fromHex("ffff7f7f") + QByteArray(4, '\0') + QByteArray(4, '\0')
                        + QByteArray::fromHex("ffff7f7f") + QByteArray(8, '\0')) },
        { "font of a million pixels",
          emfRecord(82, le32(3) + le32(-1000000) + QByteArray(88, '\0')) },
        { "text longer than its record",
          emfRecord(84,
                    QByteArray(28, '\0') + le32(0) + le32(0) + huge + le32(76)
                        + QByteArray(32, '\0')) },
        { "bitmap of 2^31 pixels",
          emfRecord(81,
                    QByteArray(16, '\0') + QByteArray(16, '\0') + le32(1) + le32(1) + le32(80)
                        + le32(40) + le32(120) + le32(4) + le32(0) + le32(0x00CC0020) + le32(10)
                        + le32(10) + le32(40) + le32(0x10000) + le32(0x8000) + le16(1) + le16(24)
                        + QByteArray(24, '\0') + le32(0)) },
        { "object index past the table", emfRecord(37, le32(1000000)) },
        { "restore to a state never saved", emfRecord(34, le32(-1000)) },
    };
    const QByteArray emf = enhancedMetafile();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = emf.left(88) + c.record + emf.mid(88);
        qToLittleEndian(std::uint32_t(data.size()), data.data() + 48);
        QImage image = blank(QSize(254, 127));
        EXPECT_TRUE(play(image, data));
        EXPECT_EQ(rgbAt(image, 60, 35), 0xFF0000u);
    }
}

TEST(MetafilePlayer, TruncatedAtEveryOffset)
{
    for (const QByteArray &whole : { ownMetafile(), enhancedMetafile() }) {
        for (qsizetype n = 0; n < whole.size(); ++n) {
            QImage image = blank(QSize(40, 20));
            const QImage before = image;
            if (!play(image, whole.left(n))) {
                EXPECT_EQ(image, before) << n;
            }
        }
    }
}

// Seeded rounds of mutated pictures: whatever they hold, playing them ends
// and stays inside its memory (run under the sanitizer build).
TEST(MetafilePlayer, SeededFuzzRounds)
{
    QRandomGenerator random(27);
    const QByteArray samples[] = { ownMetafile(), enhancedMetafile() };
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = samples[round % 2];
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i) {
            const qsizetype at = random.bounded(int(data.size()));
            switch (random.bounded(3)) {
            case 0:
                data[at] = char(random.bounded(256));
                break;
            case 1: // a word of extremes, where sizes and counts live
                if (at + 4 <= data.size())
                    qToLittleEndian(random.bounded(2) ? 0x7FFFFFFFu : 0x80000000u,
                                    data.data() + at);
                break;
            default:
                data.truncate(std::max<qsizetype>(at, 1));
                break;
            }
        }
        QImage image = blank(QSize(32, 16));
        play(image, data);
    }
}

// Lines drawn as thin filled rectangles, as grids are, stay visible when the
// picture is shown far smaller than it was drawn.
TEST(MetafilePlayer, ThinFilledLinesKeepAPixel)
{
    TOldMetaFileCanvas canvas(QSize(1500, 1500), 96);
    QPainter p(&canvas);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i <= 15; ++i)
        p.drawRect(i * 99, 0, 4, 1500);
    p.end();
    const QByteArray wmf
        = placeableMetafileHeader(QRect(0, 0, 1500, 1500), 96) + canvas.CloseMetaFile();
    QImage image = blank(QSize(150, 20));
    ASSERT_TRUE(play(image, wmf));
    for (int i = 0; i <= 15; ++i) {
        const int x = i * 99 / 10;
        bool dark = false;
        for (int dx = -1; dx <= 1; ++dx)
            dark = dark || (x + dx >= 0 && x + dx < 150 && qGray(image.pixel(x + dx, 10)) < 128);
        EXPECT_TRUE(dark) << "line " << i;
    }
}
