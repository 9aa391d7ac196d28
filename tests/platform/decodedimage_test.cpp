#include "heapfill.h"
#include "unsetpixels.h"

#include "platform/decodedimage.h"
#include "platform/jpegpicture.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Every picture of the tables, the hostile ones first.
QList<std::pair<QString, QByteArray>> allPictures()
{
    QList<std::pair<QString, QByteArray>> pictures;
    for (const UnsetPixels &c : unsetPixelsCases())
        pictures.append({ QString::fromLatin1(c.name), c.file });
    pictures += soundPictures();
    return pictures;
}

// Bitmaps whose size Qt's reader refuses to allocate (it counts 32 bits a
// pixel, whatever their depth), their first bytes only.
QList<std::pair<QString, QByteArray>> bitmapsPastTheLimit()
{
    const QByteArray bits(100, '\x11');
    return {
        { "1 bit, 8000 x 8000", bitmapFile(8000, 8000, 1, 0, distinctColours(2), bits) },
        { "8 bits, 6000 x 6000", bitmapFile(6000, 6000, 8, 0, distinctColours(2), bits) },
    };
}

// The image drawn over a white square, shrunk or stretched to it.
QImage drawn(const QImage &image)
{
    QImage canvas(32, 32, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (!image.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, 32, 32), image);
    }
    return canvas;
}

} // namespace

// A bitmap cut short, or whose run-length codes end early or step past its
// edge, sets only some of its pixels; so does, by Qt's reading, a GIF whose
// first picture leaves part of the screen uncovered. Decoded in memory
// filled two ways, each gives the same image both times: what its data
// sets, and every bit zero elsewhere (index 0, black or clear). An icon that
// lists more colours than a bitmap can is refused. Sound pictures of every
// kind decode as Qt decodes them, and a bitmap too large for Qt's reader is
// refused as it refuses it.
namespace {

QImage overTransparency(const QImage &image)
{
    QImage over(image.size(), QImage::Format_ARGB32_Premultiplied);
    over.fill(Qt::transparent);
    QPainter(&over).drawImage(0, 0, image);
    return over;
}

} // namespace

TEST(DecodedImage, PixelsTheDataDoesNotSetAreZero)
{
    const QList<UnsetPixels> cases = unsetPixelsCases();
    const QList<std::pair<QString, QByteArray>> pictures = allPictures() + bitmapsPastTheLimit();
    const heapfill::NamedImages images = heapfill::imagesInMemoryFilledTwoWays([&pictures] {
        heapfill::NamedImages decoded;
        for (const auto &[name, file] : pictures)
            decoded.append({ name, platform::imageFromData(file) });
        return decoded;
    });
    if (heapfill::inFilledChild())
        return;
    ASSERT_EQ(images.size(), pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first.toStdString());
        const QImage expected
            = i < cases.size() ? cases[i].expected : QImage::fromData(pictures[i].second);
        EXPECT_TRUE(images[i].second == expected)
            << heapfill::firstDifference(images[i].second, expected);
        // Drawn over transparency, as a window keeps a picture's rendering,
        // it covers what it covers drawn over white.
        const QImage over = overTransparency(images[i].second);
        const QImage expectedOver = overTransparency(expected);
        EXPECT_TRUE(over == expectedOver) << heapfill::firstDifference(over, expectedOver);
    }
}

// Seeded rounds of mutated pictures of every kind (bitmaps of each depth,
// run-length coded and not, icons, GIF, PNG, JPEG, PPM, XPM, XBM), each
// read as a picture file is and drawn, in memory filled two ways: the same
// image, the same reason when refused, and the same drawing, every time.
// The rounds are WP_PICTURE_ROUNDS when set (thousands by hand).
TEST(DecodedImage, SeededRoundsDecodeAndDrawTheSameWhateverMemoryHeld)
{
    const int rounds = roundsFromEnvironment("WP_PICTURE_ROUNDS", 600);
    const QList<std::pair<QString, QByteArray>> pictures = allPictures();
    const auto eachRound = [&](const auto &take) {
        QRandomGenerator random(73);
        for (int round = 0; round < rounds; ++round) {
            const auto &[name, file] = pictures[round % pictures.size()];
            take(round, name, mutated(file, random));
        }
    };
    if (heapfill::inFilledChild()) {
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        eachRound([&out](int, const QString &, const QByteArray &file) {
            // As both programs read a picture file: a JPEG by the JPEG
            // library, under its bound, any other through imageFromData.
            QBuffer buffer;
            buffer.setData(file);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            QString error;
            const QImage image = platform::readPicture(reader, file, &error);
            out << heapfill::digestOf(image) << error << heapfill::digestOf(drawn(image));
        });
        heapfill::reportToParent(report);
        return;
    }
    QDataStream first(heapfill::runFilledChild(heapfill::FirstFill));
    QDataStream second(heapfill::runFilledChild(heapfill::SecondFill));
    int differing = 0;
    eachRound([&](int round, const QString &name, const QByteArray &file) {
        QByteArray decoded[2], shown[2];
        QString error[2];
        first >> decoded[0] >> error[0] >> shown[0];
        second >> decoded[1] >> error[1] >> shown[1];
        if (decoded[0] != decoded[1] || error[0] != error[1] || shown[0] != shown[1]) {
            if (++differing <= 5) {
                ADD_FAILURE() << "round " << round << ", " << name.toStdString() << " mutated, "
                              << file.size() << " bytes: "
                              << (decoded[0] != decoded[1]   ? "decoded"
                                      : error[0] != error[1] ? "refused"
                                                             : "drawn")
                              << " differently in memory filled otherwise";
            }
        }
    });
    EXPECT_EQ(first.status(), QDataStream::Ok);
    EXPECT_EQ(second.status(), QDataStream::Ok);
    EXPECT_EQ(differing, 0) << "of " << rounds << " rounds";
}
