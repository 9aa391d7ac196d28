#include "heapfill.h"
#include "indexedbitmap.h"
#include "metafiletools.h"
#include "paintrecorder.h"
#include "platform/metafileplayer.h"
#include "platform/oldmetafile.h"
#include "unsetpixels.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <thread>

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

// An enhanced metafile of the records, the end record added.
QByteArray emfFile(const QByteArray &records)
{
    return enhancedMetafileOf(records + emfRecord(14, le32(0) + le32(16) + le32(20)));
}

QByteArray wmfRecord(int function, const QByteArray &params)
{
    Q_ASSERT(params.size() % 2 == 0);
    return le32(3 + params.size() / 2) + le16(function) + params;
}

// A placeable old-format metafile of the records (the end record added)
// whose box is 100 x 50 units at 96 a inch: a 100 x 50 image shows it one
// unit a pixel.
QByteArray wmfFile(QByteArray records, int objects = 8)
{
    records += wmfRecord(0, {});
    const QByteArray header = le16(1) + le16(9) + le16(0x300) + le32((18 + records.size()) / 2)
        + le16(objects) + le32(0) + le16(0);
    return placeableMetafileHeader(QRect(0, 0, 100, 50), 96) + header + records;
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
    return emfFile(records);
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

namespace {

// The runs of drawn (not white) pixels along a row.
int drawnRuns(const QImage &image, int y)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool drawn = rgbAt(image, x, y) != 0xFFFFFFu;
        runs += drawn && !inRun;
        inRun = drawn;
    }
    return runs;
}

// The distinct colours inside a rectangle.
std::set<QRgb> coloursIn(const QImage &image, const QRect &r)
{
    std::set<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(rgbAt(image, x, y));
    return colours;
}

// A bitmap info header for a bottom-up bitmap.
QByteArray bitmapHeader(int width, int height, int bitCount, int coloursUsed)
{
    return le32(40) + le32(width) + le32(height) + le16(1) + le16(bitCount) + le32(0) + le32(0)
        + le32(0) + le32(0) + le32(coloursUsed) + le32(0);
}

// Records of old-format metafiles.
QByteArray wmfSelect(int index)
{
    return wmfRecord(0x012D, le16(index));
}

QByteArray wmfPen(int style, int width)
{
    return wmfRecord(0x02FA, le16(style) + le16(width) + le16(0) + le32(0)); // black
}

// A rectangle over the whole 100 x 50 picture.
QByteArray wmfWholeRectangle()
{
    return wmfRecord(0x041B, le16(50) + le16(100) + le16(0) + le16(0));
}

// With the brush of the records, the next objects, and no outline.
QByteArray wmfFill(const QByteArray &brush, int brushSlot = 0)
{
    return brush + wmfPen(5, 0) + wmfSelect(brushSlot) + wmfSelect(brushSlot + 1)
        + wmfWholeRectangle();
}

QByteArray wmfBlackFill(int firstSlot = 0)
{
    return wmfFill(wmfRecord(0x02FC, le16(0) + le32(0) + le16(0)), firstSlot);
}

// A line across the picture at y = 10 with the pen of the records, which
// takes the slot given.
QByteArray wmfLine(const QByteArray &pen, int slot = 0)
{
    return pen + wmfSelect(slot) + wmfRecord(0x0214, le16(10) + le16(0))
        + wmfRecord(0x0213, le16(10) + le16(100));
}

// 2 x 2 of blue, green, red bytes, bottom row first: red, blue over blue,
// red.
QByteArray checkerBits()
{
    return QByteArray("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8)
        + QByteArray("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
}

QByteArray wmfCheckerBrush()
{
    return wmfRecord(0x0142, le16(6) + le16(0) + bitmapHeader(2, 2, 24, 0) + checkerBits());
}

// A device bitmap of one bit a pixel, 8 x 8 alternating pixels: type,
// width, height, bytes a row, planes, bits a pixel, a bits pointer, 18
// reserved bytes, then the rows.
QByteArray wmfMonoBrush()
{
    QByteArray b = le16(0) + le16(8) + le16(8) + le16(2) + QByteArray("\x01\x01", 2)
        + QByteArray(4, '\0') + QByteArray(18, '\0');
    for (int row = 0; row < 8; ++row)
        b += row % 2 ? QByteArray("\x55\x00", 2) : QByteArray("\xAA\x00", 2);
    return wmfRecord(0x01F9, b);
}

QByteArray wmfTextAndBackground(std::uint32_t text, std::uint32_t background)
{
    return wmfRecord(0x0209, le32(text)) + wmfRecord(0x0201, le32(background));
}

// Red, then blue: red, green, blue and flag bytes.
QByteArray redBlueEntries()
{
    return QByteArray("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8);
}

QByteArray wmfRedBluePalette()
{
    return wmfRecord(0x00F7, le16(0x300) + le16(2) + redBlueEntries()) + wmfRecord(0x0234, le16(0))
        + wmfRecord(0x0035, {});
}

// Two 8-bit pixels (of the table's second and first entries) with a table
// of two palette indices.
QByteArray indexBitmap(int first, int second)
{
    return bitmapHeader(2, 1, 8, 2) + le16(first) + le16(second)
        + QByteArray("\x01\x00\x00\x00", 4);
}

// The bitmap over the whole picture, by palette index.
QByteArray wmfStretchByIndex(const QByteArray &packed)
{
    // rop, usage 1, source 1 high and 2 wide at (0, 0), destination 50 high
    // and 100 wide at (0, 0).
    return wmfRecord(0x0F43,
                     le32(0x00CC0020) + le16(1) + le16(1) + le16(2) + le16(0) + le16(0) + le16(50)
                         + le16(100) + le16(0) + le16(0) + packed);
}

// A region of one scan, 60 to 80 across and 10 to 30 down.
QByteArray wmfRegion()
{
    return wmfRecord(0x06FF,
                     le16(0) + le16(6) + le32(0) + le16(34) + le16(1) + le16(4) + le16(60)
                         + le16(10) + le16(80) + le16(30) + le16(2) + le16(10) + le16(30) + le16(60)
                         + le16(80) + le16(2));
}

QByteArray wmfClipRect(int function, int left, int top, int right, int bottom)
{
    return wmfRecord(function, le16(bottom) + le16(right) + le16(top) + le16(left));
}

// Records of enhanced metafiles.
QByteArray emfSelect(std::uint32_t index)
{
    return emfRecord(37, le32(index));
}

QByteArray emfWholeRectangle()
{
    return emfRecord(43, le32(0) + le32(0) + le32(255) + le32(128));
}

QByteArray emfFill(const QByteArray &brush)
{
    return brush + emfSelect(1) + emfSelect(0x80000008) + emfWholeRectangle();
}

QByteArray emfBlackFill()
{
    return emfFill(emfRecord(39, le32(1) + le32(0) + le32(0) + le32(0)));
}

// A line across the picture at y = 10 with the pen in slot 1.
QByteArray emfLine(const QByteArray &pen)
{
    return pen + emfSelect(1) + emfRecord(27, le32(0) + le32(10))
        + emfRecord(54, le32(254) + le32(10));
}

QByteArray emfOwnStylePen()
{
    return emfRecord(95,
                     le32(1) + QByteArray(16, '\0') + le32(7) + le32(1) + le32(0) + le32(0)
                         + le32(0) + le32(2) + le32(5) + le32(5));
}

QByteArray emfPatternBrush(int type, const QByteArray &info, const QByteArray &bits)
{
    return emfRecord(type,
                     le32(1) + le32(0) + le32(32) + le32(info.size()) + le32(32 + info.size())
                         + le32(bits.size()) + info + bits);
}

QByteArray emfMonoBrush()
{
    QByteArray bits;
    for (int row = 0; row < 8; ++row)
        bits += (row % 2 ? QByteArray("\x55", 1) : QByteArray("\xAA", 1)) + QByteArray(3, '\0');
    return emfPatternBrush(93, bitmapHeader(8, 8, 1, 2) + le32(0) + le32(0xFFFFFF), bits);
}

QByteArray emfTextAndBackground(std::uint32_t text, std::uint32_t background)
{
    return emfRecord(24, le32(text)) + emfRecord(25, le32(background));
}

QByteArray emfRedBluePalette()
{
    return emfRecord(49, le32(1) + le16(0x300) + le16(2) + redBlueEntries())
        + emfRecord(48, le32(1)) + emfRecord(52, {});
}

QByteArray emfStretchByIndex(const QByteArray &info)
{
    const QByteArray header = info.left(info.size() - 4);
    return emfRecord(81,
                     QByteArray(16, '\0') + le32(0) + le32(0) + le32(0) + le32(0) + le32(2)
                         + le32(1) + le32(80) + le32(header.size()) + le32(80 + header.size())
                         + le32(4) + le32(1) + le32(0x00CC0020) + le32(254) + le32(127) + header
                         + info.right(4));
}

// 4,064 rectangles, 3 units wide and 1 high, that tile 20 to 116 across and
// 0 to 127 down.
QList<QRect> manyRectangles()
{
    QList<QRect> rects;
    for (int y = 0; y < 127; ++y) {
        for (int x = 20; x < 116; x += 3)
            rects.append(QRect(x, y, 3, 1));
    }
    return rects;
}

// A world transform of the six values, set or made the identity.
QByteArray emfTransform(int type, const QList<float> &values, int mode = 0)
{
    QByteArray bytes;
    for (const float v : values) {
        QByteArray word(4, '\0');
        qToLittleEndian(v, word.data());
        bytes += word;
    }
    return emfRecord(type, type == 36 ? bytes + le32(mode) : bytes);
}

QByteArray emfIdentity()
{
    return emfTransform(36, { 1, 0, 0, 1, 0, 0 }, 1);
}

QByteArray emfClipPath()
{
    return emfRecord(59, {}) + emfRecord(43, le32(10) + le32(10) + le32(41) + le32(41))
        + emfRecord(60, {}) + emfRecord(67, le32(5));
}

} // namespace

// Dashed and dotted pens leave gaps, as they should; a wide pen of the old
// kind and a solid one draw whole.
TEST(MetafilePlayer, DashedAndDottedPens)
{
    const struct
    {
        const char *name;
        QByteArray picture;
        QSize size;
        int fewestRuns, mostRuns;
    } cases[] = {
        { "solid", wmfFile(wmfLine(wmfPen(0, 0))), { 100, 50 }, 1, 1 },
        { "dashed", wmfFile(wmfLine(wmfPen(1, 0))), { 100, 50 }, 4, 6 },
        { "dotted", wmfFile(wmfLine(wmfPen(2, 0))), { 100, 50 }, 15, 18 },
        { "dash-dot", wmfFile(wmfLine(wmfPen(3, 1))), { 100, 50 }, 8, 10 },
        { "dashed but three wide: solid", wmfFile(wmfLine(wmfPen(1, 3))), { 100, 50 }, 1, 1 },
        { "enhanced, dotted",
          emfFile(emfLine(emfRecord(38, le32(1) + le32(2) + le32(0) + le32(0) + le32(0)))),
          { 254, 127 },
          40,
          44 },
        { "enhanced, a style of its own: 5 on, 5 off",
          emfFile(emfLine(emfOwnStylePen())),
          { 254, 127 },
          24,
          27 },
        { "enhanced, geometric and dotted: dots of its width",
          emfFile(emfLine(emfRecord(95,
                                    le32(1) + QByteArray(16, '\0') + le32(0x00010002) + le32(3)
                                        + le32(0) + le32(0) + le32(0) + le32(0)))),
          { 254, 127 },
          20,
          45 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank(c.size);
        ASSERT_TRUE(play(image, c.picture));
        const int runs = drawnRuns(image, 10);
        EXPECT_GE(runs, c.fewestRuns);
        EXPECT_LE(runs, c.mostRuns);
    }
}

// Pattern brushes fill with their bitmap, one pixel of it a pixel of the
// device; a pattern of one bit a pixel takes the text and background colours.
TEST(MetafilePlayer, PatternBrushes)
{
    const struct
    {
        const char *name;
        QByteArray picture;
        QSize size;
        std::set<QRgb> colours;
    } cases[] = {
        { "bitmap pattern",
          wmfFile(wmfFill(wmfCheckerBrush())),
          { 100, 50 },
          { 0xFF0000, 0x0000FF } },
        { "one bit a pixel: text and background colours",
          wmfFile(wmfTextAndBackground(0x0000FF, 0x00FF00) + wmfFill(wmfMonoBrush())),
          { 100, 50 },
          { 0xFF0000, 0x00FF00 } },
        { "enhanced, bitmap pattern",
          emfFile(emfFill(emfPatternBrush(94, bitmapHeader(2, 2, 24, 0), checkerBits()))),
          { 254, 127 },
          { 0xFF0000, 0x0000FF } },
        { "enhanced, one bit a pixel",
          emfFile(emfTextAndBackground(0x0000FF, 0x00FF00) + emfFill(emfMonoBrush())),
          { 254, 127 },
          { 0xFF0000, 0x00FF00 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank(c.size);
        ASSERT_TRUE(play(image, c.picture));
        EXPECT_EQ(coloursIn(image, QRect(10, 10, 16, 16)), c.colours);
        // One pixel of the pattern a pixel, whatever the picture's scale.
        EXPECT_NE(rgbAt(image, 12, 12), rgbAt(image, 13, 12));
        EXPECT_NE(rgbAt(image, 12, 12), rgbAt(image, 12, 13));
    }
}

// Bitmaps whose colours are indices into the logical palette draw in the
// palette's colours, the system's twenty until the picture selects one.
TEST(MetafilePlayer, PaletteIndexBitmaps)
{
    const struct
    {
        const char *name;
        QByteArray picture;
        QSize size;
    } cases[] = {
        { "the picture's palette",
          wmfFile(wmfRedBluePalette() + wmfStretchByIndex(indexBitmap(0, 1))),
          { 100, 50 } },
        { "the system's palette: 13 is red, 16 blue",
          wmfFile(wmfStretchByIndex(indexBitmap(13, 16))),
          { 100, 50 } },
        { "enhanced, the picture's palette",
          emfFile(emfRedBluePalette() + emfStretchByIndex(indexBitmap(0, 1))),
          { 254, 127 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank(c.size);
        ASSERT_TRUE(play(image, c.picture));
        EXPECT_EQ(rgbAt(image, c.size.width() / 4, c.size.height() / 2), 0x0000FFu);
        EXPECT_EQ(rgbAt(image, c.size.width() * 3 / 4, c.size.height() / 2), 0xFF0000u);
    }
}

namespace {

// A bitmap of 8 bits a pixel, 2 x 1, whose two pixels are index 255 while
// its table lists two colours (or palette indices).
QByteArray twoPixelsPastTheTable(bool byIndex)
{
    if (byIndex)
        return bitmapHeader(2, 1, 8, 2) + le16(0) + le16(1) + QByteArray("\xFF\xFF\x00\x00", 4);
    return indexedDib(2, 1, 8, { qRgb(255, 255, 255), qRgb(255, 0, 0) }, 255);
}

// STRETCHDIBITS of a header and colours with their bits over the whole
// enhanced picture.
QByteArray emfStretch(const QByteArray &packed, int bitsSize, bool byIndex)
{
    const QByteArray info = packed.left(packed.size() - bitsSize);
    return emfRecord(81,
                     QByteArray(16, '\0') + le32(0) + le32(0) + le32(0) + le32(0) + le32(2)
                         + le32(1) + le32(80) + le32(info.size()) + le32(80 + info.size())
                         + le32(bitsSize) + le32(byIndex) + le32(0x00CC0020) + le32(254) + le32(127)
                         + packed);
}

QByteArray wmfStretch(const QByteArray &packed, bool byIndex)
{
    return wmfRecord(0x0F43,
                     le32(0x00CC0020) + le16(byIndex) + le16(1) + le16(2) + le16(0) + le16(0)
                         + le16(50) + le16(100) + le16(0) + le16(0) + packed);
}

} // namespace

// A bitmap may give its pixels colour indices past the table it carries;
// drawn as they are, such pixels would be looked up in whatever memory lies
// beyond the table. Whatever record brings the bitmap, no image reaches the
// painter with such a pixel, and they draw black, as the colours the table
// lacks.
TEST(MetafilePlayer, PixelsPastTheColourTableDrawBlack)
{
    const QByteArray eightByEight = indexedDib(8, 8, 8, { qRgb(255, 255, 255) }, 255);
    const QByteArray monoPattern = indexedDib(8, 8, 1, { qRgb(255, 255, 255) }, 0xFF);
    const struct
    {
        const char *name;
        QByteArray picture;
        QSize size;
        QRgb shown;
    } cases[] = {
        { "enhanced, a bitmap stretched",
          emfFile(emfStretch(twoPixelsPastTheTable(false), 4, false)),
          { 254, 127 },
          0x000000 },
        { "enhanced, a bitmap of palette indices",
          emfFile(emfRedBluePalette() + emfStretch(twoPixelsPastTheTable(true), 4, true)),
          { 254, 127 },
          0x000000 },
        { "old format, a bitmap stretched",
          wmfFile(wmfStretch(twoPixelsPastTheTable(false), false)),
          { 100, 50 },
          0x000000 },
        { "old format, a bitmap of palette indices",
          wmfFile(wmfRedBluePalette() + wmfStretch(twoPixelsPastTheTable(true), true)),
          { 100, 50 },
          0x000000 },
        { "old format, a pattern brush",
          wmfFile(wmfFill(wmfRecord(0x0142, le16(5) + le16(0) + eightByEight))),
          { 100, 50 },
          0x000000 },
        { "enhanced, a pattern brush",
          emfFile(emfFill(emfPatternBrush(94, eightByEight.left(44), eightByEight.mid(44)))),
          { 254, 127 },
          0x000000 },
        // One bit a pixel: set bits take the background colour.
        { "enhanced, a pattern of one bit a pixel with one colour",
          emfFile(emfTextAndBackground(0x00FF00, 0x0000FF)
                  + emfFill(emfPatternBrush(93, monoPattern.left(44), monoPattern.mid(44)))),
          { 254, 127 },
          0xFF0000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder recorder(c.size);
        {
            QPainter p(&recorder);
            ASSERT_TRUE(playMetafile(p, c.picture, QRectF(QPointF(0, 0), c.size)));
        }
        int indexed = 0;
        for (const QImage &image : std::as_const(recorder.images)) {
            indexed += image.colorCount() > 0;
            EXPECT_LT(largestColourIndex(image), image.colorCount());
        }
        EXPECT_GT(indexed, 0);

        QImage image = blank(c.size);
        ASSERT_TRUE(play(image, c.picture));
        EXPECT_EQ(rgbAt(image, c.size.width() / 2, c.size.height() / 2), c.shown);
    }
}

namespace {

// The size of a packed bitmap's header and colour table.
qsizetype packedInfoBytes(const QByteArray &packed)
{
    if (packed.size() < 40)
        return packed.size();
    return std::min<qsizetype>(packed.size(), 40 + 4 * qsizetype(u32At(packed, 32)));
}

// Records hold whole words (of 4 bytes in enhanced metafiles, 2 in old
// ones): the bitmap padded out.
QByteArray paddedTo(QByteArray bytes, int multiple)
{
    return bytes + QByteArray((multiple - bytes.size() % multiple) % multiple, '\0');
}

// Each record that brings a bitmap, in a picture that shows a bitmap of 16 x
// 16: stretched over the picture, put in its corner, or as the pattern of a
// brush that fills it.
struct BitmapRecord
{
    const char *name;
    std::function<QByteArray(const QByteArray &packed)> picture;
};

QList<BitmapRecord> bitmapRecords()
{
    const auto emfBlit = [](int type, const QByteArray &packed) {
        const qsizetype info = packedInfoBytes(packed);
        const bool stretch = type == 77;
        const qsizetype at = stretch ? 108 : 100;
        QByteArray identity;
        for (const float v : { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }) {
            QByteArray word(4, '\0');
            qToLittleEndian(v, word.data());
            identity += word;
        }
        return emfFile(emfRecord(type,
                                 QByteArray(16, '\0') + le32(0) + le32(0) + le32(stretch ? 254 : 16)
                                     + le32(stretch ? 127 : 16) + le32(0x00CC0020) + le32(0)
                                     + le32(0) + identity + le32(0) + le32(0) + le32(at)
                                     + le32(info) + le32(at + info) + le32(packed.size() - info)
                                     + (stretch ? le32(16) + le32(16) : QByteArray())
                                     + paddedTo(packed, 4)));
    };
    const auto emfBrush = [](int type, const QByteArray &packed, const QByteArray &before) {
        const qsizetype info = packedInfoBytes(packed);
        return emfFile(
            before
            + emfFill(emfPatternBrush(type, packed.left(info), paddedTo(packed.mid(info), 4))));
    };
    return {
        { "EMR_STRETCHDIBITS",
          [](const QByteArray &packed) {
              const qsizetype info = packedInfoBytes(packed);
              return emfFile(emfRecord(
                  81,
                  QByteArray(16, '\0') + le32(0) + le32(0) + le32(0) + le32(0) + le32(16) + le32(16)
                      + le32(80) + le32(info) + le32(80 + info) + le32(packed.size() - info)
                      + le32(0) + le32(0x00CC0020) + le32(254) + le32(127) + paddedTo(packed, 4)));
          } },
        { "EMR_BITBLT", [emfBlit](const QByteArray &packed) { return emfBlit(76, packed); } },
        { "EMR_STRETCHBLT", [emfBlit](const QByteArray &packed) { return emfBlit(77, packed); } },
        { "EMR_CREATEDIBPATTERNBRUSHPT",
          [emfBrush](const QByteArray &packed) { return emfBrush(94, packed, {}); } },
        { "EMR_CREATEMONOBRUSH",
          [emfBrush](const QByteArray &packed) {
              return emfBrush(93, packed, emfTextAndBackground(0x00FF00, 0x0000FF));
          } },
        { "META_STRETCHDIB",
          [](const QByteArray &packed) {
              return wmfFile(wmfRecord(0x0F43,
                                       le32(0x00CC0020) + le16(0) + le16(16) + le16(16) + le16(0)
                                           + le16(0) + le16(50) + le16(100) + le16(0) + le16(0)
                                           + paddedTo(packed, 2)));
          } },
        { "META_DIBSTRETCHBLT",
          [](const QByteArray &packed) {
              return wmfFile(wmfRecord(0x0B41,
                                       le32(0x00CC0020) + le16(16) + le16(16) + le16(0) + le16(0)
                                           + le16(50) + le16(100) + le16(0) + le16(0)
                                           + paddedTo(packed, 2)));
          } },
        { "META_DIBBITBLT",
          [](const QByteArray &packed) {
              return wmfFile(wmfRecord(0x0940,
                                       le32(0x00CC0020) + le16(0) + le16(0) + le16(16) + le16(16)
                                           + le16(0) + le16(0) + paddedTo(packed, 2)));
          } },
        { "META_DIBCREATEPATTERNBRUSH",
          [](const QByteArray &packed) {
              return wmfFile(wmfFill(wmfRecord(0x0142, le16(5) + le16(0) + paddedTo(packed, 2))));
          } },
    };
}

// An old-format picture shows at 100 x 50, an enhanced one at 254 x 127.
QSize pictureSize(const QByteArray &picture)
{
    return picture.startsWith("\xD7\xCD\xC6\x9A") ? QSize(100, 50) : QSize(254, 127);
}

// The picture drawn on white, then what its painter was handed.
heapfill::NamedImages playedAndHanded(const QString &name, const QByteArray &picture)
{
    const QSize size = pictureSize(picture);
    QImage image = blank(size);
    play(image, picture);
    heapfill::NamedImages images = { { name, image } };
    PaintRecorder recorder(size);
    {
        QPainter p(&recorder);
        playMetafile(p, picture, QRectF(QPointF(0, 0), size));
    }
    for (const QImage &handed : std::as_const(recorder.images))
        images.append({ name + QStringLiteral(", handed to the painter"), handed });
    return images;
}

} // namespace

// Run-length coded bitmaps whose codes end at once or in the middle of a
// run, or jump or run past the edge, in every record that brings a bitmap:
// played in memory filled two ways, the picture draws the same both times,
// and as a whole bitmap of the pixels the codes set, and index 0
// elsewhere, draws.
TEST(MetafilePlayer, BitmapPixelsTheDataDoesNotSetDrawAsIndexZero)
{
    QList<UnsetPixels> cases;
    for (const UnsetPixels &c : unsetPixelsCases()) {
        if (QByteArray(c.name).startsWith("RLE"))
            cases.append(c);
    }
    ASSERT_EQ(cases.size(), 5);
    const QList<BitmapRecord> records = bitmapRecords();
    const auto eachPicture = [&](const auto &take) {
        for (const BitmapRecord &record : records) {
            for (const UnsetPixels &c : cases) {
                take(
                    QStringLiteral("%1, %2").arg(QLatin1String(record.name), QLatin1String(c.name)),
                    record, c);
            }
        }
    };
    const heapfill::NamedImages first = heapfill::imagesInMemoryFilledTwoWays([&eachPicture] {
        heapfill::NamedImages played;
        eachPicture(
            [&played](const QString &name, const BitmapRecord &record, const UnsetPixels &c) {
                played += playedAndHanded(name, record.picture(packedBitmap(c.file)));
            });
        return played;
    });
    if (heapfill::inFilledChild())
        return;
    int drawn = 0;
    eachPicture([&](const QString &name, const BitmapRecord &record, const UnsetPixels &c) {
        SCOPED_TRACE(name.toStdString());
        const auto at = std::find_if(first.begin(), first.end(),
                                     [&name](const auto &named) { return named.first == name; });
        ASSERT_NE(at, first.end());
        const QImage expected
            = playedAndHanded(name, record.picture(packedBitmap(soundBitmapFile(c.expected))))
                  .first()
                  .second;
        EXPECT_TRUE(at->second == expected) << heapfill::firstDifference(at->second, expected);
        ++drawn;
    });
    EXPECT_EQ(drawn, records.size() * cases.size());
}

// Seeded rounds of every record that brings a bitmap, with a mutated
// bitmap of any kind (run-length coded or not, cut short or whole): each
// picture drawn in memory filled two ways draws the same, and hands its
// painter the same images, every time. The rounds are WP_PICTURE_ROUNDS
// when set (thousands by hand).
TEST(MetafilePlayer, SeededRoundsOfBitmapRecordsDrawTheSameWhateverMemoryHeld)
{
    const int rounds = roundsFromEnvironment("WP_PICTURE_ROUNDS", 400);
    QList<QByteArray> bitmaps;
    for (const UnsetPixels &c : unsetPixelsCases()) {
        if (c.file.startsWith("BM"))
            bitmaps.append(packedBitmap(c.file));
    }
    for (const auto &[name, file] : soundPictures()) {
        if (file.startsWith("BM"))
            bitmaps.append(packedBitmap(file));
    }
    const QList<BitmapRecord> records = bitmapRecords();
    const auto eachRound = [&](const auto &take) {
        QRandomGenerator random(1307);
        for (int round = 0; round < rounds; ++round) {
            const BitmapRecord &record = records[round % records.size()];
            const QByteArray &bitmap = bitmaps[(round / records.size()) % bitmaps.size()];
            take(round, record, record.picture(mutated(bitmap, random)));
        }
    };
    if (heapfill::inFilledChild()) {
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        eachRound([&out](int, const BitmapRecord &, const QByteArray &picture) {
            QList<QByteArray> digests;
            for (const auto &[name, image] : playedAndHanded({}, picture))
                digests.append(heapfill::digestOf(image));
            out << digests;
        });
        heapfill::reportToParent(report);
        return;
    }
    QDataStream first(heapfill::runFilledChild(heapfill::FirstFill));
    QDataStream second(heapfill::runFilledChild(heapfill::SecondFill));
    int differing = 0;
    eachRound([&](int round, const BitmapRecord &record, const QByteArray &picture) {
        QList<QByteArray> digests[2];
        first >> digests[0];
        second >> digests[1];
        if (digests[0] != digests[1] && ++differing <= 5) {
            ADD_FAILURE() << "round " << round << ", " << record.name << ", " << picture.size()
                          << " bytes: drawn differently in memory filled otherwise";
        }
    });
    EXPECT_EQ(first.status(), QDataStream::Ok);
    EXPECT_EQ(second.status(), QDataStream::Ok);
    EXPECT_EQ(differing, 0) << "of " << rounds << " rounds";
}

// The clipping records of both kinds: what lies outside the clip stays
// white when the whole picture is then filled black.
TEST(MetafilePlayer, ClippingRecords)
{
    const struct
    {
        const char *name;
        QByteArray picture;
        QSize size;
        QRect black; // the rest is white
    } cases[] = {
        { "exclude the left half",
          wmfFile(wmfClipRect(0x0415, 0, 0, 50, 50) + wmfBlackFill()),
          { 100, 50 },
          { 50, 0, 50, 50 } },
        { "a region selected",
          wmfFile(wmfRegion() + wmfRecord(0x012C, le16(0)) + wmfRecord(0x01F0, le16(0))
                      + wmfBlackFill(),
                  3),
          { 100, 50 },
          { 60, 10, 20, 20 } },
        { "a clip moved",
          wmfFile(wmfClipRect(0x0416, 0, 0, 20, 20) + wmfRecord(0x0220, le16(0) + le16(30))
                  + wmfBlackFill()),
          { 100, 50 },
          { 30, 0, 20, 20 } },
        { "enhanced, a region copied in",
          emfFile(emfRegion(5, { QRect(100, 20, 50, 30) }) + emfBlackFill()),
          { 254, 127 },
          { 100, 20, 50, 30 } },
        { "enhanced, a region taken away",
          emfFile(emfRegion(5, { QRect(0, 0, 200, 127) }) + emfRegion(4, { QRect(0, 0, 100, 127) })
                  + emfBlackFill()),
          { 254, 127 },
          { 100, 0, 100, 127 } },
        { "enhanced, a region reset",
          emfFile(emfRegion(5, { QRect(0, 0, 10, 10) }) + emfRecord(75, le32(0) + le32(5))
                  + emfBlackFill()),
          { 254, 127 },
          { 0, 0, 254, 127 } },
        { "enhanced, excluded and moved",
          emfFile(emfRecord(29, le32(0) + le32(0) + le32(127) + le32(127))
                  + emfRecord(26, le32(27) + le32(0)) + emfBlackFill()),
          { 254, 127 },
          { 154, 0, 100, 127 } },
        { "enhanced, a path as the clip",
          emfFile(emfClipPath() + emfBlackFill()),
          { 254, 127 },
          { 10, 10, 30, 30 } },
        { "enhanced, a turned clip rectangle",
          emfFile(emfTransform(35, { 0, 1, -1, 0, 100, 10 })
                  + emfRecord(30, le32(0) + le32(0) + le32(50) + le32(30)) + emfIdentity()
                  + emfBlackFill()),
          { 254, 127 },
          { 70, 10, 30, 50 } },
        { "enhanced, two regions joined",
          emfFile(emfRegion(5, { QRect(20, 20, 40, 30) }) + emfRegion(2, { QRect(60, 20, 40, 30) })
                  + emfBlackFill()),
          { 254, 127 },
          { 20, 20, 80, 30 } },
        { "enhanced, regions where either is but not both",
          emfFile(emfRegion(5, { QRect(20, 20, 80, 30) }) + emfRegion(3, { QRect(60, 20, 40, 30) })
                  + emfBlackFill()),
          { 254, 127 },
          { 20, 20, 40, 30 } },
        { "enhanced, a clip saved and restored",
          emfFile(emfRecord(33, {}) + emfRecord(30, le32(0) + le32(0) + le32(10) + le32(10))
                  + emfRecord(34, le32(-1))
                  + emfRecord(30, le32(100) + le32(20) + le32(150) + le32(50)) + emfBlackFill()),
          { 254, 127 },
          { 100, 20, 50, 30 } },
        { "enhanced, a region of four thousand rectangles",
          emfFile(emfRegion(5, manyRectangles()) + emfBlackFill()),
          { 254, 127 },
          { 20, 0, 96, 127 } },
        { "a region moved",
          wmfFile(wmfRegion() + wmfRecord(0x012C, le16(0)) + wmfRecord(0x01F0, le16(0))
                      + wmfRecord(0x0220, le16(10) + le16(-40)) + wmfBlackFill(),
                  3),
          { 100, 50 },
          { 20, 20, 20, 20 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = blank(c.size);
        ASSERT_TRUE(play(image, c.picture));
        const QPoint probes[] = { c.black.topLeft() + QPoint(1, 1),
                                  c.black.bottomRight() - QPoint(1, 1), c.black.center() };
        for (const QPoint at : probes)
            EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0x000000u) << at.x() << "," << at.y();
        const QRect outside = c.black.adjusted(-2, -2, 2, 2);
        for (const QPoint at : { outside.topLeft(), outside.bottomRight(),
                                 QPoint(outside.left(), c.black.center().y()),
                                 QPoint(outside.right(), c.black.center().y()) }) {
            if (QRect(QPoint(0, 0), c.size).contains(at)) {
                EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0xFFFFFFu) << at.x() << "," << at.y();
            }
        }
    }
}

// Seeded rounds of mutated pictures: whatever they hold, playing them ends
// and stays inside its memory (run under the sanitizer build).
TEST(MetafilePlayer, SeededFuzzRounds)
{
    QRandomGenerator random(27);
    // Besides the two pictures, one of each kind with every record of pens,
    // patterns, palettes and clips.
    const QByteArray samples[] = {
        ownMetafile(),
        enhancedMetafile(),
        wmfFile(wmfRedBluePalette() + wmfRegion() + wmfRecord(0x012C, le16(1))
                    + wmfClipRect(0x0415, 0, 0, 10, 10) + wmfRecord(0x0220, le16(2) + le16(3))
                    + wmfLine(wmfPen(2, 0), 2) + wmfTextAndBackground(0xFF, 0xFF00)
                    + wmfFill(wmfMonoBrush(), 3) + wmfFill(wmfCheckerBrush(), 5)
                    + wmfStretchByIndex(indexBitmap(0, 1)),
                12),
        emfFile(emfRedBluePalette() + emfRegion(5, { QRect(1, 2, 30, 40) })
                + emfRegion(2, { QRect(50, 2, 30, 40) }) + emfRecord(26, le32(4) + le32(5))
                + emfClipPath() + emfLine(emfOwnStylePen()) + emfFill(emfMonoBrush())
                + emfStretchByIndex(indexBitmap(0, 1))),
    };
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = samples[round % std::size(samples)];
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
        // Nor does a bitmap of the picture reach the painter with a pixel
        // past its colour table, which would draw from stray memory.
        PaintRecorder recorder(QSize(32, 16));
        {
            QPainter p(&recorder);
            playMetafile(p, data, QRectF(0, 0, 32, 16));
        }
        for (const QImage &shown : std::as_const(recorder.images))
            ASSERT_LT(largestColourIndex(shown), shown.colorCount())
                << "round " << round << ", " << data.size() << " bytes";
    }
}

// A clip rectangle whose far edge lies at the end of what a record holds,
// in a picture shown forty times its size as a printer shows it: the edge
// lies beyond what a pixel count holds, yet the rectangle clips what it
// covers.
TEST(MetafilePlayer, AClipReachingFarOffTheDeviceStillClips)
{
    const QSize size(254, 127);
    const QRectF large(0, 0, 254 * 40, 127 * 40);
    constexpr std::int64_t Far = std::numeric_limits<std::int32_t>::min();
    // The picture of this one record alone draws nothing.
    QImage image = blank(size);
    EXPECT_TRUE(
        play(image, emfFile(emfRecord(29, le32(255) + le32(0) + le32(Far) + le32(0))), large));
    EXPECT_EQ(image, blank(size));

    // Its first row of units kept out of a fill, or left out of one: forty
    // rows of pixels.
    const QByteArray blackBrush = emfRecord(39, le32(1) + le32(0) + le32(0) + le32(0))
        + emfSelect(1) + emfSelect(0x80000008);
    const struct
    {
        const char *name;
        QByteArray picture;
    } cases[] = {
        { "excluded",
          emfFile(emfRecord(29, le32(255) + le32(0) + le32(Far) + le32(1)) + emfBlackFill()) },
        { "intersected",
          emfFile(emfRecord(30, le32(Far) + le32(1) + le32(255) + le32(-Far - 1))
                  + emfBlackFill()) },
        { "filled without an outline",
          emfFile(blackBrush + emfRecord(43, le32(Far) + le32(1) + le32(255) + le32(-Far - 1))) },
        { "a path as the clip",
          emfFile(emfRecord(59, {}) + emfRecord(27, le32(Far) + le32(1))
                  + emfRecord(54, le32(-Far - 1) + le32(1))
                  + emfRecord(54, le32(-Far - 1) + le32(-Far - 1))
                  + emfRecord(54, le32(Far) + le32(-Far - 1)) + emfRecord(61, {})
                  + emfRecord(60, {}) + emfRecord(67, le32(5)) + emfBlackFill()) },
        { "intersected, turned",
          emfFile(emfTransform(35, { 0, 1, -1, 0, 0, 0 })
                  + emfRecord(30, le32(1) + le32(Far) + le32(-Far - 1) + le32(-Far - 1))
                  + emfIdentity() + emfBlackFill()) },
        { "copied from the brush",
          emfFile(blackBrush
                  + emfRecord(76,
                              QByteArray(16, '\0') + le32(Far / 2) + le32(1) + le32(-Far - 1)
                                  + le32(-Far - 1) + le32(0x00F00021) + QByteArray(64, '\0'))) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        image = blank(size);
        ASSERT_TRUE(play(image, c.picture, large));
        for (const int x : { 0, 100, 253 }) {
            EXPECT_EQ(rgbAt(image, x, 20), 0xFFFFFFu) << x;
            EXPECT_EQ(rgbAt(image, x, 60), 0x000000u) << x;
        }
    }
}

namespace {

// Every way of giving each of so many fields one of the values.
void forEachCombination(const QList<std::int64_t> &values, int fields,
                        const std::function<void(const QList<std::int64_t> &)> &f)
{
    qsizetype combinations = 1;
    for (int i = 0; i < fields; ++i)
        combinations *= values.size();
    QList<std::int64_t> chosen(fields);
    for (qsizetype n = 0; n < combinations; ++n) {
        qsizetype rest = n;
        for (std::int64_t &field : chosen) {
            field = values[rest % values.size()];
            rest /= values.size();
        }
        f(chosen);
    }
}

// A record whose fields lie between fixed bytes before and after them.
struct ExtremeRecord
{
    const char *name;
    int type;
    int fields;
    QByteArray before;
    QByteArray after;
};

// Records that set up the mapping or the clip before the one tried.
struct PlayerSetting
{
    const char *name;
    QByteArray records;
};

// Plays the picture into the middle of a larger image, as large as target
// asks, and tells whether anything was drawn outside that middle.
bool drawsOutside(const QByteArray &picture, const QRectF &target)
{
    const QRect middle(8, 8, 32, 16);
    QImage image = blank(QSize(48, 32));
    {
        QPainter p(&image);
        p.setClipRect(middle);
        EXPECT_TRUE(playMetafile(p, picture, target.translated(middle.topLeft())));
    }
    const QRect around = middle.adjusted(-1, -1, 1, 1);
    for (const QPoint at : { around.topLeft(), around.topRight(), around.bottomLeft(),
                             around.bottomRight(), QPoint(around.center().x(), around.top()),
                             QPoint(around.left(), around.center().y()) }) {
        if (rgbAt(image, at.x(), at.y()) != 0xFFFFFFu)
            return true;
    }
    return false;
}

} // namespace

// The records that place things, clip, move and map, each with every
// combination of the extremes their fields hold, after mappings that
// magnify and turn, and before a fill: whatever the values, the picture
// plays and draws only inside its place (run under the sanitizer build,
// where arithmetic that overflows fails).
TEST(MetafilePlayer, RecordsOfExtremeValues)
{
    constexpr std::int64_t Min32 = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Max32 = std::numeric_limits<std::int32_t>::max();
    const QByteArray none;
    const QByteArray patCopy = le32(0x00F00021);
    const QByteArray oneRectRegion
        = le32(48) + le32(5) + le32(32) + le32(1) + le32(1) + le32(16) + QByteArray(16, '\0');
    const ExtremeRecord enhanced[] = {
        { "exclude clip", 29, 4, none, none },
        { "intersect clip", 30, 4, none, none },
        { "region clip", 75, 4, oneRectRegion, none },
        { "offset clip", 26, 2, none, none },
        { "window extent", 9, 2, none, none },
        { "window origin", 10, 2, none, none },
        { "viewport extent", 11, 2, none, none },
        { "viewport origin", 12, 2, none, none },
        { "move", 27, 2, none, none },
        { "line", 54, 2, none, none },
        { "rectangle", 43, 4, none, none },
        { "rounded rectangle", 44, 4, none, le32(Max32) + le32(Max32) },
        { "ellipse", 42, 4, none, none },
        { "brush copied", 76, 4, QByteArray(16, '\0'), patCopy + QByteArray(64, '\0') },
        { "text placed", 84, 2, QByteArray(28, '\0'),
          le32(1) + le32(84) + QByteArray(32, '\0') + QByteArray("A\0\0\0", 4) },
    };
    const float turn[] = { 0, 1, -1, 0, 0, 0 };
    QByteArray turned;
    for (const float v : turn) {
        QByteArray word(4, '\0');
        qToLittleEndian(v, word.data());
        turned += word;
    }
    const PlayerSetting enhancedSettings[] = {
        { "as it comes", none },
        { "magnified a million times",
          emfRecord(17, le32(8)) + emfRecord(9, le32(1) + le32(1))
              + emfRecord(11, le32(1000000) + le32(1000000)) },
        { "clipped", emfRecord(30, le32(10) + le32(10) + le32(100) + le32(100)) },
        { "turned", emfRecord(35, turned) },
    };
    const QList<std::int64_t> values32 = { Min32, -1, 0, 1, Max32 };
    const QRectF printed(0, 0, 32 * 40, 16 * 40);
    for (const auto &setting : enhancedSettings) {
        for (const ExtremeRecord &r : enhanced) {
            SCOPED_TRACE(std::string(setting.name) + ", " + r.name);
            forEachCombination(values32, r.fields, [&](const QList<std::int64_t> &v) {
                QByteArray fields;
                for (const std::int64_t x : v)
                    fields += le32(x);
                const QByteArray picture
                    = emfFile(setting.records + emfRecord(r.type, r.before + fields + r.after)
                              + emfBlackFill());
                EXPECT_FALSE(drawsOutside(picture, printed)) << v[0] << " " << v[1];
            });
        }
    }

    // Old-format records hold 16 bits a field.
    const ExtremeRecord old[] = {
        { "exclude clip", 0x0415, 4, none, none },
        { "intersect clip", 0x0416, 4, none, none },
        { "offset clip", 0x0220, 2, none, none },
        { "window origin", 0x020B, 2, none, none },
        { "window origin moved", 0x020F, 2, none, none },
        { "window extent", 0x020C, 2, none, none },
        { "window extent scaled", 0x0410, 4, none, none },
        { "move", 0x0214, 2, none, none },
        { "line", 0x0213, 2, none, none },
        { "rectangle", 0x041B, 4, none, none },
        { "brush copied", 0x061D, 4, patCopy, none },
    };
    const PlayerSetting oldSettings[] = {
        { "as it comes", none },
        { "a window of one unit", wmfRecord(0x020C, le16(1) + le16(1)) },
        { "clipped", wmfClipRect(0x0416, 10, 10, 90, 40) },
    };
    const QList<std::int64_t> values16 = { -32768, -1, 0, 1, 32767 };
    // Shown as wide as a hundred thousand pixels.
    const QRectF huge(0, 0, 100000, 50000);
    for (const auto &setting : oldSettings) {
        for (const ExtremeRecord &r : old) {
            SCOPED_TRACE(std::string(setting.name) + ", " + r.name);
            forEachCombination(values16, r.fields, [&](const QList<std::int64_t> &v) {
                QByteArray fields;
                for (const std::int64_t x : v)
                    fields += le16(int(x));
                const QByteArray picture
                    = wmfFile(setting.records + wmfRecord(r.type, r.before + fields + r.after)
                              + wmfBlackFill());
                EXPECT_FALSE(drawsOutside(picture, huge)) << v[0] << " " << v[1];
            });
        }
    }
}

namespace {

// Ends the test program, saying what it was playing, when one picture takes
// far longer than any should or the program grows by far more memory while
// playing it: a picture that hangs would otherwise never let the run end, or
// would take the machine's memory with it. The bounds leave room for a
// sanitizer build on a loaded machine; a picture that goes wrong passes the
// memory bound within seconds.
class Watchdog
{
public:
    Watchdog() : m_thread([this] { run(); }) { }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void watch(std::string what)
    {
        std::lock_guard lock(m_mutex);
        m_what = std::move(what);
        m_since = Clock::now();
        m_startBytes = residentBytes();
        m_watching = true;
    }

    void rest()
    {
        std::lock_guard lock(m_mutex);
        m_watching = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds MaxTime { 60 };
    static constexpr qint64 MaxGrowth = qint64(1) << 30;

    static qint64 residentBytes()
    {
        QFile statm("/proc/self/statm");
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
            if (!m_watching)
                continue;
            const char *fault = nullptr;
            if (Clock::now() - m_since > MaxTime)
                fault = "took longer than a minute";
            else if (residentBytes() - m_startBytes > MaxGrowth)
                fault = "grew the program by more than a gigabyte";
            if (fault) {
                std::fprintf(stderr, "\nPlaying %s %s\n", m_what.c_str(), fault);
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_watching = false;
    std::string m_what;
    Clock::time_point m_since;
    qint64 m_startBytes = 0;
    std::thread m_thread; // last, so that it starts once the rest is made
};

// The devices pictures are drawn on: a bitmap, as the grid is drawn on the
// screen and into bitmap files; our own metafile device, as the picture
// export and the clipboard write a grid; a PDF, as printing does.
enum class Device { Bitmap, Metafile, Pdf };

const char *nameOf(Device device)
{
    switch (device) {
    case Device::Bitmap:
        return "a bitmap";
    case Device::Metafile:
        return "a metafile";
    default:
        return "a PDF";
    }
}

// Plays the picture on the device as a grid shows it, over a few squares.
bool playOn(Device device, const QByteArray &picture)
{
    switch (device) {
    case Device::Bitmap: {
        QImage image = blank(QSize(300, 300));
        QPainter p(&image);
        return playMetafile(p, picture, QRectF(20, 20, 210, 210));
    }
    case Device::Metafile: {
        // As the picture export writes a grid of five squares: 3200 units a
        // square.
        TOldMetaFileCanvas canvas(QSize(16000, 16000), 96);
        QPainter p(&canvas);
        const bool played = playMetafile(p, picture, QRectF(3200, 3200, 6400, 6400));
        p.end();
        return played && !canvas.CloseMetaFile().isEmpty();
    }
    default: {
        // As a printout draws: in hundredths of a millimetre at 1200 dots
        // an inch, two squares of 7 mm from 24 mm across and 25 mm down.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        QPainter p(&pdf);
        p.scale(1200 / 2540.0, 1200 / 2540.0);
        p.translate(2400, 2500);
        return playMetafile(p, picture, QRectF(0, 0, 1400, 1400));
    }
    }
}

constexpr Device AllDevices[] = { Device::Bitmap, Device::Metafile, Device::Pdf };

} // namespace

// Pictures of a few records that set a clip reaching far off the device, or
// turned and far larger than it, or that move such a clip: on every device
// they draw at once, and what they draw inside the clip shows.
TEST(MetafilePlayer, FarOffAndTurnedClipsDrawAtOnce)
{
    const struct
    {
        const char *name;
        const char *hex;
    } cases[] = {
        { "a clip path of far-off points",
          "01000000580000000000000000000000a50200005e0300000000000000000000224a00003d5d0000204"
          "54d4600000100ac0000000000000000000000000000000000000000000000000400000003000040010000"
          "f00000000a0000001000000047930d661d35e7723b000000080000003600000010000000fa0200000000"
          "00103600000010000000b1b007b92d0300003600000010000000a6e57a697e000000430000000c000000"
          "03000000" },
        { "a turned clip rectangle far larger than the device",
          "010000005800000000000000000000003a00000007060000020000002dffffff010000803e0400002045"
          "4d4600000100b0000000000000001000000000000000000000000000000000040000000300004001000"
          "0f00000002300000020000000a5cf20c0c1e3d6c739f5233ff529b3bf64fd0bc0202ca4bf1e00000018"
          "00000002000000ffffffffffffff7f02000080430000000c000000020000000e0000001400000000000"
          "0001000000014000000" },
        { "a turned clip far larger than the device, moved",
          "01000000580000000000000000000000790100002e010000000000000000000010270000401f00002045"
          "4d4600000100cc0000000000000010000000000000000000000000000000000400000003000040010000"
          "f00000002300000020000000d7b35d3f0000003f000000bfd7b35d3f00000000000000001e0000001800"
          "0000000000fc000000fc00000004000000041a0000001000000001000000010000002b00000018000000"
          "00000000000000002c0100002c0100000e00000014000000000000001000000014000000" },
    };
    Watchdog watchdog;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray picture = QByteArray::fromHex(c.hex);
        ASSERT_TRUE(isEnhancedMetafile(picture));
        for (const Device device : AllDevices) {
            watchdog.watch(std::string(c.name) + " on " + nameOf(device));
            EXPECT_TRUE(playOn(device, picture)) << nameOf(device);
            watchdog.rest();
        }
    }
    // The moved clip still holds the whole picture: its turned square is
    // outlined.
    watchdog.watch("the moved clip's square");
    QImage image = blank(QSize(300, 300));
    {
        QPainter p(&image);
        ASSERT_TRUE(playMetafile(p, QByteArray::fromHex(cases[2].hex), QRectF(image.rect())));
    }
    watchdog.rest();
    EXPECT_NE(image, blank(QSize(300, 300)));
}

// Pictures whose clips combine areas with hundreds of thousands of crossing
// edges: striped regions kept where both are, or where either is but not
// both, and two stars of a thousand points. Each plays on all three devices
// within the watchdog's minute. Shown a pixel a unit, a combination too
// costly to make leaves the clip as it was: the second stripes across alone
// hold the fill, as does the first star, and where either is but not both
// the first stripes across stay out of it.
TEST(MetafilePlayer, ClipsOfManyCrossingEdgesDrawAtOnce)
{
    const struct
    {
        const char *name;
        QByteArray picture;
        QList<QPoint> black, white;
    } cases[] = {
        { "striped regions kept where both are",
          stripedRegionsAnded(),
          { { 500, 1 }, { 500, 359 } },
          { { 500, 0 }, { 500, 2 }, { 500, 600 } } },
        { "striped regions where either is but not both",
          stripedRegionsXored(),
          { { 500, 900 } },
          { { 500, 2 }, { 2, 500 } } },
        { "two stars of a thousand points kept where both are",
          crossedStarsAnded(),
          { { 500, 250 } },
          { { 30, 30 }, { 970, 970 } } },
    };
    Watchdog watchdog;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(isEnhancedMetafile(c.picture));
        watchdog.watch(std::string(c.name) + " on every device");
        for (const Device device : AllDevices)
            EXPECT_TRUE(playOn(device, c.picture)) << nameOf(device);
        QImage image = blank(QSize(1000, 1000));
        EXPECT_TRUE(play(image, c.picture));
        watchdog.rest();
        for (const QPoint at : c.black)
            EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0x000000u) << at.x() << "," << at.y();
        for (const QPoint at : c.white)
            EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0xFFFFFFu) << at.x() << "," << at.y();
    }
}

// A clip path of a star of 16,000 points, then again and again the state
// saved, the clip reset, the state restored and a rectangle drawn under the
// star. A painter takes every clip it is handed as new work, a PDF writing
// each into the page again, and a painter's own restore hands its clip over
// again. The star, which the painter holds still when the rectangle comes,
// is handed over once. Where a rectangle is drawn under the reset clip too,
// so that the star must be handed over each time, the clips handed over
// count against the picture's budget: more repeats hand over no more.
TEST(MetafilePlayer, ClipsHandedToThePainterCountAgainstTheBudget)
{
    auto handed = [](const QByteArray &picture) {
        PaintRecorder recorder(QSize(300, 300));
        QPainter p(&recorder);
        EXPECT_TRUE(playMetafile(p, picture, QRectF(20, 20, 210, 210)));
        p.end();
        return recorder.clipPoints();
    };
    EXPECT_LT(handed(restoredStarClips(16000, 100)), 2 * 16000);
    const qint64 some = handed(restoredStarClips(16000, 100, true));
    EXPECT_GT(some, 10 * 16000);
    EXPECT_EQ(handed(restoredStarClips(16000, 200, true)), some);

    // Printed, the page holds the star once, not once a repeat.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        QPainter p(&writer);
        EXPECT_TRUE(playMetafile(p, restoredStarClips(16000, 100), QRectF(0, 0, 3000, 3000)));
    }
    EXPECT_LT(pdf.size(), 1 << 20);

    // What it draws: the rectangles inside the star, none outside it.
    QImage image = blank(QSize(300, 300));
    ASSERT_TRUE(play(image, restoredStarClips(1000, 3)));
    EXPECT_EQ(rgbAt(image, 150, 150), 0x000000u);
    for (const QPoint at : { QPoint(6, 6), QPoint(294, 150), QPoint(150, 294) })
        EXPECT_EQ(rgbAt(image, at.x(), at.y()), 0xFFFFFFu) << at.x() << "," << at.y();
}

namespace {

// A field of a record: mostly on the picture, often far off it, sometimes
// at the ends of what the field holds.
std::int64_t randomField(QRandomGenerator &random, bool sixteenBits)
{
    const std::int64_t most = sixteenBits ? 32767 : std::numeric_limits<std::int32_t>::max();
    switch (random.bounded(8)) {
    case 0:
    case 1:
    case 2:
        return random.bounded(-50, 350);
    case 3:
        return random.bounded(-30000, 30000);
    case 4:
        return random.bounded(2) ? most : -most - 1;
    case 5:
        return sixteenBits ? random.bounded(-32768, 32768) : std::int32_t(random.generate());
    case 6:
        return (random.bounded(2) ? 1 : -1) * std::min<std::int64_t>(most, 1 << 26);
    default:
        return random.bounded(-2, 3);
    }
}

// A world transform: turned by any angle, shorn a little or not, scaled
// from a ten-thousandth to a million, moved anywhere.
QByteArray randomTransform(QRandomGenerator &random)
{
    static constexpr double scales[] = { 1e-4, 0.01, 1, 1, 3, 40, 1e3, 1e5, 1e6 };
    const double angle = random.bounded(360) * std::numbers::pi / 180;
    const double sx = scales[random.bounded(int(std::size(scales)))] * (random.bounded(2) ? 1 : -1);
    const double sy = random.bounded(2) ? sx : scales[random.bounded(int(std::size(scales)))];
    const double shear = random.bounded(3) == 0 ? random.bounded(4.0) - 2 : 0;
    const double m[] = { std::cos(angle) * sx,
                         std::sin(angle) * sx,
                         -std::sin(angle) * sy + shear,
                         std::cos(angle) * sy,
                         double(randomField(random, false)),
                         double(randomField(random, false)) };
    QByteArray bytes;
    for (const double v : m) {
        QByteArray word(4, '\0');
        qToLittleEndian(float(v), word.data());
        bytes += word;
    }
    return bytes;
}

// Records of an enhanced metafile that set, combine, move and save clips
// and paths, under mappings and world transforms, then a fill of the whole
// picture.
QByteArray randomEnhancedMetafile(QRandomGenerator &random)
{
    auto field = [&] { return le32(randomField(random, false)); };
    auto point = [&] { return field() + field(); };
    auto rect = [&] { return point() + point(); };
    const QByteArray bounds(16, '\0');
    QByteArray records;
    if (random.bounded(3) == 0) {
        records += emfRecord(17, le32(8)) + emfRecord(9, point()) + emfRecord(11, point())
            + emfRecord(10, point()) + emfRecord(12, point());
    }
    const int count = 1 + random.bounded(10);
    for (int i = 0; i < count; ++i) {
        switch (random.bounded(11)) {
        case 0:
            records += emfRecord(35, randomTransform(random));
            break;
        case 1:
            records += emfRecord(36, randomTransform(random) + le32(1 + random.bounded(4)));
            break;
        case 2:
            records += emfRecord(30, rect());
            break;
        case 3:
            records += emfRecord(29, rect());
            break;
        case 4:
            records += emfRecord(26, point());
            break;
        case 5: {
            const int rects = random.bounded(5);
            QByteArray data = le32(32) + le32(1) + le32(rects) + le32(rects * 16) + rect();
            for (int r = 0; r < rects; ++r)
                data += rect();
            records += emfRecord(75, le32(data.size()) + le32(1 + random.bounded(5)) + data);
            break;
        }
        case 6:
        case 7: {
            records += emfRecord(59, {});
            const int parts = 1 + random.bounded(5);
            for (int k = 0; k < parts; ++k) {
                switch (random.bounded(6)) {
                case 0:
                    records += emfRecord(27, point());
                    break;
                case 1:
                    records += emfRecord(54, point());
                    break;
                case 2:
                    records += emfRecord(5, bounds + le32(3) + point() + point() + point());
                    break;
                case 3:
                    records += emfRecord(43, rect());
                    break;
                case 4:
                    records += emfRecord(42, rect());
                    break;
                default:
                    records += emfRecord(61, {});
                    break;
                }
            }
            records += emfRecord(60, {});
            static constexpr int uses[] = { 67, 67, 62, 63, 64 };
            const int use = uses[random.bounded(int(std::size(uses)))];
            records += emfRecord(use, use == 67 ? le32(1 + random.bounded(5)) : bounds);
            break;
        }
        case 8:
            records += random.bounded(2) ? emfRecord(33, {}) : emfRecord(34, le32(-1));
            break;
        case 9:
            // A pen of any width and style, or the fill rule.
            records += random.bounded(2)
                ? emfRecord(38,
                            le32(2) + le32(random.bounded(5)) + le32(randomField(random, false))
                                + le32(0) + le32(0x0000FF))
                    + emfSelect(2)
                : emfRecord(19, le32(1 + random.bounded(2)));
            break;
        default:
            records += random.bounded(2)
                ? emfRecord(43, rect())
                : emfRecord(86,
                            bounds + le32(4) + le16(int(randomField(random, true)))
                                + le16(int(randomField(random, true)))
                                + le16(int(randomField(random, true)))
                                + le16(int(randomField(random, true))) + le16(0) + le16(0)
                                + le16(300) + le16(100));
            break;
        }
    }
    return emfFile(records + emfBlackFill());
}

// The same for an old-format metafile: window mappings, clip rectangles,
// moves, regions and polygons.
QByteArray randomOldMetafile(QRandomGenerator &random)
{
    auto field = [&] { return le16(int(randomField(random, true))); };
    QByteArray records;
    if (random.bounded(2) == 0)
        records += wmfRecord(0x020B, field() + field()) + wmfRecord(0x020C, field() + field());
    const int count = 1 + random.bounded(10);
    for (int i = 0; i < count; ++i) {
        switch (random.bounded(8)) {
        case 0:
            records += wmfRecord(0x0416, field() + field() + field() + field());
            break;
        case 1:
            records += wmfRecord(0x0415, field() + field() + field() + field());
            break;
        case 2:
            records += wmfRecord(0x0220, field() + field());
            break;
        case 3: {
            // A region of one to three scans, selected and let go.
            const int scans = 1 + random.bounded(3);
            QByteArray region = le16(0) + le16(6) + le32(0) + le16(22 + 12 * scans) + le16(scans)
                + le16(2) + field() + field() + field() + field();
            for (int k = 0; k < scans; ++k)
                region += le16(2) + field() + field() + field() + field() + le16(2);
            records += wmfRecord(0x06FF, region) + wmfRecord(0x012C, le16(0))
                + wmfRecord(0x01F0, le16(0));
            break;
        }
        case 4:
            records += random.bounded(2) ? wmfRecord(0x001E, {}) : wmfRecord(0x0127, le16(-1));
            break;
        case 5:
            records += wmfRecord(0x0410, field() + field() + field() + field());
            break;
        case 6:
            records += wmfRecord(0x0106, le16(1 + random.bounded(2)));
            break;
        default:
            records += wmfRecord(0x0324,
                                 le16(4) + field() + field() + field() + field() + field() + field()
                                     + le16(0) + le16(0));
            break;
        }
    }
    return wmfFile(records + wmfBlackFill());
}

} // namespace

// Seeded random pictures of clip and path records under every kind of
// mapping: each draws within the bounds of the watchdog on every device,
// and nothing outside its place on a bitmap (run under the sanitizer
// build).
TEST(MetafilePlayer, RandomClipsAndPathsDrawAtOnce)
{
    QRandomGenerator random(65);
    Watchdog watchdog;
    const QRectF printed(0, 0, 32 * 40, 16 * 40);
    for (int round = 0; round < 1000; ++round) {
        const bool enhanced = round % 2 == 0;
        const QByteArray picture
            = enhanced ? randomEnhancedMetafile(random) : randomOldMetafile(random);
        const std::string name = "random picture " + std::to_string(round) + " ("
            + picture.toHex().toStdString() + ")";
        watchdog.watch(name + " on a bitmap");
        EXPECT_FALSE(drawsOutside(picture, printed)) << name;
        // A PDF costs most to make: one picture in eight.
        const Device other = round % 8 == 7 ? Device::Pdf : Device::Metafile;
        watchdog.watch(name + " on " + nameOf(other));
        EXPECT_TRUE(playOn(other, picture)) << name;
        watchdog.rest();
    }
}
