// Reads a picture file as Letterloom's "Select Picture" does and draws the
// crossword picture's background with it as "Show Puzzle" does (an empty
// grid, at the resolution the program draws it), and prints how long each
// step took and the most memory the program held.
//
//   background-bench PICTURE [--mode tile|upperleft|center]
//   background-bench --write-jpeg SIDE SCANS OUT.jpg [--grey] [--hidden]
//   background-bench --write-png SIDE DOTS_PER_METRE OUT.png
//
// The two writers make pictures to time: a progressive JPEG of SIDE x SIDE
// pixels of one colour (or grey) in SCANS scans (its last scan repeated),
// hidden or not, and a PNG of SIDE x SIDE pixels that says it has
// DOTS_PER_METRE pixels a metre. A hidden JPEG has a comment after its
// first scan and every later scan behind 0xFF 0x00 and a length, which a
// walk over its markers takes for a segment to skip, where a decoder skips
// only those four bytes and finds the scan.

#include "bench/peakmemory.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/puzzleoptions.h"
#include "platform/error.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>

namespace {

// The crossword picture's resolution, as the program draws it.
constexpr int PictureDotsPerInch = 300;

const QList<std::pair<QString, BackgroundMode>> Modes = {
    { QStringLiteral("tile"), BackgroundMode::Tile },
    { QStringLiteral("upperleft"), BackgroundMode::UpperLeft },
    { QStringLiteral("center"), BackgroundMode::Center },
};

int fail(const QString &message)
{
    std::fprintf(stderr, "background-bench: %s\n", qPrintable(message));
    return 1;
}

// The picture as a progressive JPEG, its last scan repeated until it has
// scans of them, hidden or not; empty when the encoder's file is not laid
// out as expected.
QByteArray jpegInScans(const QImage &image, int scans, bool hidden)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    QByteArray result = jpeg.first(2);
    QByteArray lastScan;
    int count = 0;
    const auto add = [&](const QByteArray &piece, bool scan) {
        if (hidden && count > 0 && piece.size() + 2 <= 0xffff)
            result += QByteArray("\xff\x00", 2) + char((piece.size() + 2) >> 8)
                + char((piece.size() + 2) & 0xff);
        result += piece;
        if (scan && count++ == 0 && hidden)
            result += QByteArray("\xff\xfe\x00\x08hidden", 10);
    };
    const auto byteAt = [&jpeg](qsizetype i) { return quint8(jpeg.at(i)); };
    // Every marker with its segment, a scan's with its coded data, up to
    // the end marker.
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && byteAt(i) == 0xff && byteAt(i + 1) != 0xd9) {
        qsizetype end = i + 2 + ((byteAt(i + 2) << 8) | byteAt(i + 3));
        const bool scan = byteAt(i + 1) == 0xda;
        if (scan) {
            while (end + 1 < jpeg.size()
                   && !(byteAt(end) == 0xff && byteAt(end + 1) != 0
                        && (byteAt(end + 1) < 0xd0 || byteAt(end + 1) > 0xd7)))
                ++end;
            lastScan = jpeg.mid(i, end - i);
        }
        add(jpeg.mid(i, end - i), scan);
        i = end;
    }
    if (lastScan.isEmpty() || i + 2 != jpeg.size())
        return {};
    while (count < scans)
        add(lastScan, true);
    return result + QByteArray("\xff\xd9", 2);
}

int write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return fail(QStringLiteral("%1 could not be written").arg(path));
    std::printf("%s: %lld bytes\n", qPrintable(path), qint64(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a window system; none is shown, so none need be running.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times reading a background picture and drawing it behind a crossword."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("mode"), QStringLiteral("tile, upperleft or center (default tile)."),
          QStringLiteral("mode"), QStringLiteral("tile") },
        { QStringLiteral("write-jpeg"),
          QStringLiteral("Write a progressive JPEG: SIDE SCANS OUT.jpg.") },
        { QStringLiteral("grey"), QStringLiteral("With --write-jpeg: a grey picture.") },
        { QStringLiteral("hidden"),
          QStringLiteral("With --write-jpeg: its scans behind blocks a marker walk skips.") },
        { QStringLiteral("write-png"),
          QStringLiteral("Write a PNG with a resolution: SIDE DOTS_PER_METRE OUT.png.") },
    });
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("The picture file."));
    parser.process(app);
    const QStringList args = parser.positionalArguments();

    const bool writeJpeg = parser.isSet(QStringLiteral("write-jpeg"));
    if (writeJpeg || parser.isSet(QStringLiteral("write-png"))) {
        bool sideOk = false, numberOk = false;
        const int side = args.value(0).toInt(&sideOk);
        const int number = args.value(1).toInt(&numberOk);
        if (args.size() != 3 || !sideOk || !numberOk || side < 1)
            return fail(QStringLiteral("give SIDE, a number and the file to write"));
        const bool grey = parser.isSet(QStringLiteral("grey"));
        QImage image(side, side, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        image.fill(grey ? QColor(128, 128, 128) : QColor(200, 40, 40));
        if (writeJpeg)
            return write(args.at(2),
                         jpegInScans(image, number, parser.isSet(QStringLiteral("hidden"))));
        image.setDotsPerMeterX(number);
        image.setDotsPerMeterY(number);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return write(args.at(2), bytes);
    }

    if (args.size() != 1)
        return fail(QStringLiteral("give one picture file"));
    const auto mode = std::find_if(Modes.begin(), Modes.end(), [&](const auto &m) {
        return m.first == parser.value(QStringLiteral("mode"));
    });
    if (mode == Modes.end())
        return fail(QStringLiteral("--mode must be tile, upperleft or center"));

    QElapsedTimer timer;
    timer.start();
    PuzzleOptions options;
    options.backgroundMode = mode->second;
    try {
        options.backgroundPicture = readBackgroundPicture(args.at(0));
    } catch (const platform::Error &e) {
        std::printf("refused: %s\nread: %.2f s, peak %.0f MB\n", qPrintable(e.message()),
                    timer.nsecsElapsed() / 1e9, peakMegabytes());
        return 1;
    }
    const QImage &picture = options.backgroundPicture;
    std::printf("picture: %d x %d pixels, %d x %d pixels a metre\nread: %.2f s, peak %.0f MB\n",
                picture.width(), picture.height(), picture.dotsPerMeterX(), picture.dotsPerMeterY(),
                timer.nsecsElapsed() / 1e9, peakMegabytes());
    std::fflush(stdout);

    timer.restart();
    const QImage drawn = crosswordImage({}, GridExtent(), false, options, PictureDotsPerInch);
    std::printf("drawn (%s): %d x %d pixels in %.2f s, peak %.0f MB\n", qPrintable(mode->first),
                drawn.width(), drawn.height(), timer.nsecsElapsed() / 1e9, peakMegabytes());
    return 0;
}
