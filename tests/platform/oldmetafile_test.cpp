#include "metafiletools.h"
#include "testutil.h"

#include <platform/metafileplayer.h>
#include <platform/oldmetafile.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using platform::TOldMetaFileCanvas;

namespace {

constexpr std::uint16_t SetMapMode = 0x0103, SetWindowExt = 0x020C, Rectangle = 0x041B,
                        CreatePen = 0x02FA, CreateBrush = 0x02FC, CreateFont = 0x02FB,
                        SelectObject = 0x012D, DeleteObject = 0x01F0, TextOut = 0x0521,
                        Polygon = 0x0324, Polyline = 0x0325, PolyPolygon = 0x0538, Ellipse = 0x0418,
                        StretchDib = 0x0F43;

template<typename Draw> QByteArray record(QSize extent, Draw draw)
{
    TOldMetaFileCanvas canvas(extent, 1000);
    QPainter painter(&canvas);
    draw(painter);
    painter.end();
    return canvas.CloseMetaFile();
}

TEST(PlaceableMetafileHeader, BytesFollowTheLayout)
{
    // The key, handle 0, the box, the units per inch, reserved 0, then the
    // exclusive or of the ten words before it.
    const QByteArray header = platform::placeableMetafileHeader(QRect(0, 0, 10528, 10528), 2540);
    QByteArray expected = QByteArray::fromHex("d7cdc69a") + le16(0) + le16(0) + le16(0)
        + le16(10528) + le16(10528) + le16(2540) + QByteArray(4, '\0');
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= u16At(expected, 2 * i);
    expected += le16(sum);
    EXPECT_EQ(header.toHex(), expected.toHex());
    EXPECT_EQ(u16At(header, 20), 0xCDD7 ^ 0x9AC6 ^ 10528 ^ 10528 ^ 2540);
}

TEST(PlaceableMetafileHeader, NegativeCornersAreSignedWords)
{
    const QByteArray header = platform::placeableMetafileHeader(QRect(-5, -7, 15, 27), 1440);
    EXPECT_EQ(qint16(u16At(header, 6)), -5);
    EXPECT_EQ(qint16(u16At(header, 8)), -7);
    EXPECT_EQ(qint16(u16At(header, 10)), 10);
    EXPECT_EQ(qint16(u16At(header, 12)), 20);
    EXPECT_EQ(u16At(header, 14), 1440);
}

TEST(OldMetafile, HeaderAndPrologueDescribeTheRecords)
{
    const QByteArray bits = record(QSize(1200, 800), [](QPainter &) {});
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    EXPECT_EQ(walk.type, 1);
    EXPECT_EQ(walk.headerWords, 9);
    EXPECT_EQ(walk.version, 0x0300);
    EXPECT_EQ(walk.sizeWords * 2, std::uint32_t(bits.size()));
    ASSERT_GE(walk.records.size(), 2);
    EXPECT_EQ(walk.records[0].function, SetMapMode);
    EXPECT_EQ(walk.records[0].word(0), platform::MM_ANISOTROPIC);
    const QList<WmfRecord> ext = recordsOf(walk, SetWindowExt);
    ASSERT_EQ(ext.size(), 1);
    EXPECT_EQ(ext[0].word(0), 800); // y first
    EXPECT_EQ(ext[0].word(1), 1200);
}

TEST(OldMetafile, FilledRectangleCarriesItsBrushAndCoversWhatQtFills)
{
    const QByteArray bits = record(QSize(100, 100), [](QPainter &p) {
        p.translate(5, 0);
        p.fillRect(QRect(10, 20, 30, 40), QColor(0x12, 0x34, 0x56));
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    const QList<WmfRecord> rects = recordsOf(walk, Rectangle);
    ASSERT_EQ(rects.size(), 1);
    // Bottom, right, top, left; no pen, so one more on the far edges.
    EXPECT_EQ(rects[0].word(0), 61);
    EXPECT_EQ(rects[0].word(1), 46);
    EXPECT_EQ(rects[0].word(2), 20);
    EXPECT_EQ(rects[0].word(3), 15);
    const QList<WmfRecord> brushes = recordsOf(walk, CreateBrush);
    ASSERT_EQ(brushes.size(), 1);
    EXPECT_EQ(brushes[0].word(0), 0); // solid
    EXPECT_EQ(u32At(brushes[0].params, 2), 0x563412u); // blue, green, red from the top
    const QList<WmfRecord> pens = recordsOf(walk, CreatePen);
    ASSERT_EQ(pens.size(), 1);
    EXPECT_EQ(pens[0].word(0), 5); // null pen
}

TEST(OldMetafile, ObjectsAreReusedFreedAndCounted)
{
    const QByteArray bits = record(QSize(100, 100), [](QPainter &p) {
        for (int i = 0; i < 10; ++i) {
            p.fillRect(QRect(i, 0, 5, 5), i % 2 ? Qt::red : Qt::blue);
            p.fillRect(QRect(i, 10, 5, 5), i % 2 ? Qt::red : Qt::blue);
        }
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    // One pen, and a new brush only when the colour changes.
    EXPECT_EQ(recordsOf(walk, CreatePen).size(), 1);
    EXPECT_EQ(recordsOf(walk, CreateBrush).size(), 10);
    // At most the pen, the brush and the one replacing it live at once.
    EXPECT_EQ(walk.objects, 3);
    // Every selected or deleted index lies inside the table, and an object is
    // deleted only while it exists.
    std::vector<bool> live(walk.objects, false);
    for (const WmfRecord &r : walk.records) {
        if (r.function == CreatePen || r.function == CreateBrush || r.function == CreateFont) {
            auto slot = std::find(live.begin(), live.end(), false);
            ASSERT_NE(slot, live.end());
            *slot = true;
        } else if (r.function == SelectObject || r.function == DeleteObject) {
            ASSERT_GE(r.word(0), 0);
            ASSERT_LT(r.word(0), walk.objects);
            ASSERT_TRUE(live[r.word(0)]);
            if (r.function == DeleteObject)
                live[r.word(0)] = false;
        }
    }
}

TEST(OldMetafile, TextGoesOutInCodePageBytesWithItsFont)
{
    const QByteArray bits = record(QSize(1000, 1000), [](QPainter &p) {
        QFont font("DejaVu Sans");
        font.setPixelSize(120);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::blue);
        p.drawText(100, 300, QString::fromUtf8("CAF\u00c9"));
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    const QList<WmfRecord> texts = recordsOf(walk, TextOut);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].word(0), 4);
    EXPECT_EQ(texts[0].params.mid(2, 4), QByteArray("CAF\xC9"));
    EXPECT_EQ(texts[0].word(3), 300); // baseline y, then x
    EXPECT_EQ(texts[0].word(4), 100);
    const QList<WmfRecord> fonts = recordsOf(walk, CreateFont);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0].word(0), -120);
    EXPECT_EQ(fonts[0].word(4), 700);
    EXPECT_TRUE(fonts[0].params.mid(18).startsWith("DejaVu Sans\0"));
}

TEST(OldMetafile, ShapesBecomeTheirRecords)
{
    const QByteArray bits = record(QSize(1000, 1000), [](QPainter &p) {
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({ QPoint(0, 0), QPoint(100, 0), QPoint(50, 80) }));
        p.drawPolyline(QPolygon({ QPoint(0, 0), QPoint(100, 100), QPoint(200, 0) }));
        p.drawEllipse(QRect(10, 10, 100, 50));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(0, 0, 400, 400), 0, 90 * 16);
        QPainterPath path;
        path.addRect(0, 0, 10, 10);
        path.addRect(20, 20, 10, 10);
        p.fillPath(path, Qt::red);
        p.drawImage(QRect(500, 500, 40, 20), QImage(4, 2, QImage::Format_RGB32));
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    EXPECT_EQ(recordsOf(walk, Polygon).size(), 1);
    EXPECT_EQ(recordsOf(walk, Ellipse).size(), 1);
    EXPECT_EQ(recordsOf(walk, PolyPolygon).size(), 1);
    EXPECT_EQ(recordsOf(walk, PolyPolygon).value(0).word(0), 2);
    // The polyline and the arc's curve.
    ASSERT_EQ(recordsOf(walk, Polyline).size(), 2);
    EXPECT_GT(recordsOf(walk, Polyline)[1].word(0), 4);
    const QList<WmfRecord> dibs = recordsOf(walk, StretchDib);
    ASSERT_EQ(dibs.size(), 1);
    EXPECT_EQ(dibs[0].word(3), 2); // source height and width
    EXPECT_EQ(dibs[0].word(4), 4);
    EXPECT_EQ(dibs[0].word(7), 20); // destination height and width
    EXPECT_EQ(dibs[0].word(8), 40);
    EXPECT_EQ(u32At(dibs[0].params, 22), 40u); // the bitmap info header follows
}

// Records of an enhanced metafile, each stretching a bitmap that claims
// 4096 x 4096 pixels of run-length coding in a few bytes (an end of bitmap
// at once) over the whole frame.
QByteArray claimedHugeBitmaps(int records)
{
    const QByteArray rle = QByteArray("\x00\x01\x00\x00", 4); // a record is whole words
    const QByteArray bmi = le32(40) + le32(4096) + le32(4096) + le16(1) + le16(8)
        + le32(1) // run-length coded, 8 bits
        + le32(rle.size()) + le32(0) + le32(0) + le32(2) + le32(0) + le32(0x00FF00) + le32(0);
    QByteArray out;
    for (int i = 0; i < records; ++i)
        out += emfRecord(81,
                         QByteArray(16, '\0') + le32(0) + le32(0) + le32(0) + le32(0) + le32(4096)
                             + le32(4096) + le32(80) + le32(bmi.size()) + le32(80 + bmi.size())
                             + le32(rle.size()) + le32(0) + le32(0x00CC0020) + le32(254) + le32(127)
                             + bmi + rle);
    return out + emfRecord(14, le32(0) + le32(16) + le32(20));
}

// A picture of a few hundred bytes once made hundreds of megabytes of
// metafile: each bitmap was recorded at the size it claimed, not the size it
// is drawn at.
TEST(OldMetafile, BitmapsAreKeptAtTheSizeTheyAreDrawn)
{
    constexpr int Records = 5;
    const QByteArray emf = enhancedMetafileOf(claimedHugeBitmaps(Records));
    ASSERT_LT(emf.size(), 1000);
    const QSize drawn(300, 150);
    const QByteArray bits = record(drawn, [&](QPainter &p) {
        EXPECT_TRUE(platform::playMetafile(p, emf, QRectF(QPointF(0, 0), drawn)));
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    const QList<WmfRecord> dibs = recordsOf(walk, StretchDib);
    ASSERT_EQ(dibs.size(), Records);
    for (const WmfRecord &dib : dibs) {
        EXPECT_LE(dib.word(4), dib.word(8)); // source width within the destination's
        EXPECT_LE(dib.word(3), dib.word(7));
        EXPECT_GT(dib.word(8), 0);
    }
    // Three bytes a pixel drawn, and a little for the records themselves.
    EXPECT_LE(bits.size(), Records * (drawn.width() * 3 + 4) * drawn.height() + 4096);
}

// However often a picture draws a bitmap, all its bitmaps together stay
// within a few tens of megabytes.
TEST(OldMetafile, BitmapsOfOnePictureStayWithinABound)
{
    constexpr int Side = 2000;
    QImage photo(Side, Side, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QByteArray bits = record(QSize(Side, Side), [&](QPainter &p) {
        for (int i = 0; i < 6; ++i)
            p.drawImage(QRect(0, 0, Side, Side), photo);
    });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    const QList<WmfRecord> dibs = recordsOf(walk, StretchDib);
    ASSERT_EQ(dibs.size(), 6);
    // The first is whole; every one still covers the place it is drawn at.
    EXPECT_EQ(dibs[0].word(4), Side);
    for (const WmfRecord &dib : dibs)
        EXPECT_EQ(dib.word(8), Side);
    EXPECT_LE(bits.size(), 26 * 1000 * 1000);
}

TEST(OldMetafile, CoordinatesOutside16BitsAreClamped)
{
    const QByteArray bits = record(
        QSize(100, 100), [](QPainter &p) { p.fillRect(QRect(-100000, 0, 200000, 10), Qt::black); });
    const WmfWalk walk = walkMetafile(bits);
    ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
    const QList<WmfRecord> rects = recordsOf(walk, Rectangle);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].word(3), -32768);
    EXPECT_EQ(rects[0].word(1), 32767);
}

// What libwmf and ImageMagick draw from a placeable file of ours: a black
// frame round a white field with a red block in its lower right quarter.
TEST(OldMetafile, OutsideProgramsDrawWhatWasRecorded)
{
    ASSERT_TRUE(toolInstalled("wmf2svg")) << "libwmf-bin is missing (scripts/setup.sh)";
    ASSERT_TRUE(toolInstalled("convert")) << "imagemagick is missing (scripts/setup.sh)";
    TempHome home;
    const QByteArray bits = record(QSize(1000, 500), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 1000, 500), Qt::black);
        p.fillRect(QRect(50, 50, 900, 400), Qt::white);
        p.fillRect(QRect(600, 300, 300, 100), Qt::red);
    });
    // Two inches by one.
    const QByteArray file = platform::placeableMetafileHeader(QRect(0, 0, 5080, 2540), 2540) + bits;
    const QString wmf = home.file("frame.wmf");
    ASSERT_TRUE(writeWholeFile(wmf, file));

    QByteArray svg;
    ASSERT_EQ(runTool("wmf2svg", { "-o", home.file("frame.svg"), wmf }, &svg), 0) << svg.data();
    EXPECT_TRUE(readWholeFile(home.file("frame.svg")).contains("<svg"));

    const QImage image = magickImage(wmf, 100, home.file("frame.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 200, 2);
    EXPECT_NEAR(image.height(), 100, 2);
    auto at = [&](double fx, double fy) {
        return image.pixel(int(fx * image.width()), int(fy * image.height()));
    };
    EXPECT_LT(qGray(at(0.01, 0.5)), 64); // the frame
    EXPECT_GT(qGray(at(0.3, 0.3)), 200); // the field
    const QRgb block = at(0.75, 0.7);
    EXPECT_GT(qRed(block), 200);
    EXPECT_LT(qGreen(block), 64);
}

} // namespace
