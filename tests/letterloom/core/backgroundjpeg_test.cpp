// JPEG background pictures: read under the bound on their scans, whatever
// bytes hide the scans, and refused when cut short or damaged.

#include "jpegfiles.h"
#include "testutil.h"

#include "letterloom/core/puzzleoptions.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

// What Select Picture makes of a JPEG file: the picture, or the reason it
// gives for refusing it.
JpegOutcome selected(const TempHome &home, const QByteArray &bytes)
{
    const QString path = home.file("picture.jpg");
    EXPECT_TRUE(writeWholeFile(path, bytes));
    JpegOutcome outcome;
    try {
        outcome.picture = readBackgroundPicture(path);
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.caption(), QStringLiteral("Letterloom"));
        const QString prefix = path + QStringLiteral(" cannot be read as a picture: ");
        outcome.refusal
            = e.message().startsWith(prefix) ? e.message().mid(prefix.size()) : e.message();
    }
    return outcome;
}

} // namespace

// A sound JPEG in any coding is the picture Qt's reader gives, resolution
// and all; one past the bound on its scans, cut short or damaged is refused
// with the reason.
TEST(BackgroundJpeg, ReadUnderItsBoundsOrRefusedWithTheReason)
{
    TempHome home;
    for (const JpegCase &c : jpegCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const JpegOutcome outcome = selected(home, c.bytes);
        if (c.refusal.isEmpty()) {
            ASSERT_FALSE(outcome.picture.isNull()) << outcome.refusal.toStdString();
            const QImage expected = QImage::fromData(c.bytes);
            EXPECT_EQ(outcome.picture.format(), expected.format());
            EXPECT_TRUE(outcome.picture == expected);
            EXPECT_EQ(outcome.picture.dotsPerMeterX(), expected.dotsPerMeterX());
            EXPECT_EQ(outcome.picture.dotsPerMeterY(), expected.dotsPerMeterY());
        } else {
            EXPECT_TRUE(outcome.picture.isNull());
            EXPECT_EQ(outcome.refusal.toStdString(), c.refusal.toStdString());
        }
    }
}

// Hostile JPEGs, made from sound ones in every coding: each one taken is
// one the JPEG library reads through in no more scans than the bound and
// with nothing missing or garbled, and is the picture Qt's reader gives;
// each one refused gives a reason the library's reading bears out.
// WP_JPEG_ROUNDS=5000 runs more rounds.
TEST(BackgroundJpeg, HostileJpegsAreTakenOnlyWhenSound)
{
    const Watchdog watchdog(std::chrono::minutes(30), "hostile JPEGs as background pictures");
    TempHome home;
    const QString fault = hostileJpegRoundsFault(
        37, [&home](const QByteArray &jpeg) { return selected(home, jpeg); });
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}
