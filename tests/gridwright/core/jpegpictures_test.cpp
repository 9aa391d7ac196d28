// JPEG pictures inserted from a file or pasted: read under the bound on
// their scans, whatever bytes hide the scans, and refused when cut short or
// damaged.

#include "jpegfiles.h"
#include "testutil.h"

#include "gridwright/core/pasteimage.h"

#include "platform/error.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What Insert image file and Paste image make of a JPEG: the picture each
// keeps, or the message and caption each refuses it with.
struct Inserted
{
    std::unique_ptr<TPasteImage> image;
    QString message;
    QString caption;
};

Inserted insertFile(TempHome &home, const QByteArray &bytes)
{
    const QString path = home.file("picture.jpg");
    EXPECT_TRUE(writeWholeFile(path, bytes));
    Inserted inserted;
    try {
        inserted.image = TPasteImage::FromFile(path);
    } catch (const platform::Error &e) {
        inserted.message = e.message();
        inserted.caption = e.caption();
    }
    return inserted;
}

Inserted paste(const QByteArray &bytes)
{
    QMimeData data;
    data.setData(QStringLiteral("image/jpeg"), bytes);
    Inserted inserted;
    try {
        inserted.image = TPasteImage::FromMimeData(&data);
    } catch (const platform::Error &e) {
        inserted.message = e.message();
        inserted.caption = e.caption();
    }
    return inserted;
}

// The picture a bitmap picture holds, as its bitmap file decodes.
QImage bitmapOf(const TPasteImage &image)
{
    EXPECT_EQ(image.Kind, pkBitmap);
    return QImage::fromData(image.Data, "BMP").convertToFormat(QImage::Format_RGB32);
}

QImage qtPicture(const QByteArray &jpeg)
{
    return QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Both roads read a sound JPEG in any coding as Qt's reader does, and refuse
// one past the bound on its scans, cut short or damaged, with the reason.
TEST(JpegPictures, ReadUnderTheirBoundsOrRefusedWithTheReason)
{
    TempHome home;
    // Besides, a picture too large for Qt's reader to hold is refused before
    // anything is decoded, as Qt refuses it: a small one made to say it has
    // 20000 x 20000 pixels.
    QByteArray huge = writeJpeg(QImage(16, 16, QImage::Format_Grayscale8));
    const qsizetype frame = huge.indexOf("\xff\xc0");
    ASSERT_GT(frame, 0);
    qToBigEndian(quint16(20000), huge.data() + frame + 5);
    qToBigEndian(quint16(20000), huge.data() + frame + 7);
    QList<JpegCase> cases = jpegCases();
    cases.append({ "too large to hold", huge, QStringLiteral("Unable to read image data") });
    for (const JpegCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const Inserted inserted = insertFile(home, c.bytes);
        const Inserted pasted = paste(c.bytes);
        if (c.refusal.isEmpty()) {
            const QImage expected = qtPicture(c.bytes);
            ASSERT_FALSE(expected.isNull());
            for (const Inserted *road : { &inserted, &pasted }) {
                EXPECT_TRUE(road->image) << road->message.toStdString();
                if (road->image) {
                    EXPECT_TRUE(bitmapOf(*road->image) == expected);
                }
            }
        } else {
            EXPECT_FALSE(inserted.image);
            EXPECT_EQ(inserted.message.toStdString(),
                      ("Cannot read the picture picture.jpg: " + c.refusal).toStdString());
            EXPECT_EQ(inserted.caption, QStringLiteral("Insert image"));
            EXPECT_FALSE(pasted.image);
            EXPECT_EQ(pasted.message.toStdString(),
                      ("Cannot read the picture on the clipboard: " + c.refusal).toStdString());
            EXPECT_EQ(pasted.caption, QStringLiteral("Insert image"));
        }
    }
}

// Hostile JPEGs, made from sound ones in every coding: each one taken is
// one the JPEG library reads through in no more scans than the bound and
// with nothing missing or garbled, and is the picture Qt's reader gives;
// each one refused gives a reason the library's reading bears out.
// WP_JPEG_ROUNDS=5000 runs more rounds.
TEST(JpegPictures, HostileJpegsAreTakenOnlyWhenSound)
{
    const Watchdog watchdog(std::chrono::minutes(30), "hostile JPEGs inserted");
    const QString fault = hostileJpegRoundsFault(73, [](const QByteArray &jpeg) {
        JpegOutcome outcome;
        try {
            outcome.picture = bitmapOf(*TPasteImage::FromBytes(jpeg, QStringLiteral("x.jpg")));
        } catch (const platform::Error &e) {
            outcome.refusal = e.message();
            outcome.refusal.remove(QStringLiteral("Cannot read the picture x.jpg: "));
        }
        return outcome;
    });
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}
