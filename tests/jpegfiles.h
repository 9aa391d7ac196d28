#pragma once

// JPEG files for the tests: written by Qt's writer or by the JPEG library
// in each of its codings (sequential or progressive, Huffman or arithmetic,
// with restart markers, grey, colour or CMYK), then taken apart and put
// together again: scans repeated, scans hidden behind bytes that a walk over
// the markers takes for a segment, files cut short, hostile mutations. And
// what the library itself meets reading one through to its end, which tells
// whether a program was right to take a JPEG or to refuse it.

#include "lebytes.h"

#include "platform/jpegpicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>

// After cstdio: the library's headers need FILE and size_t declared.
#include <jpeglib.h>
// After jpeglib.h: which of its messages there are depends on its settings.
#include <jerror.h>

// A picture with something in every block: a gradient under noise.
inline QImage jpegTestPicture(int width, int height, quint32 seed = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(64));
            image.setPixel(x, y,
                           qRgb((x * 255 / width + noise) % 256, (y * 255 / height + noise) % 256,
                                (x + y + noise) % 256));
        }
    }
    return image;
}

// How the JPEG library writes a picture.
struct JpegCoding
{
    bool progressive = false;
    bool arithmetic = false;
    // A restart marker after every so many rows of blocks; 0 for none.
    int restartRows = 0;
    // Written as CMYK, four samples a pixel, as Adobe's programs write it.
    bool cmyk = false;
    // The JFIF resolution: a ratio (0), dots an inch (1) or a centimetre (2).
    int densityUnit = 0;
    int xDensity = 1;
    int yDensity = 1;
    // An Exif orientation from 1 to 8; 0 for no Exif.
    int orientation = 0;
};

// The picture as the JPEG library writes it: grey when the image is
// Grayscale8, else in colour.
inline QByteArray writeJpeg(const QImage &picture, const JpegCoding &coding = {})
{
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const QImage image = grey ? picture : picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : coding.cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : coding.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (coding.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = coding.arithmetic;
    info.optimize_coding = !coding.arithmetic;
    info.restart_in_rows = coding.restartRows;
    info.density_unit = UINT8(coding.densityUnit);
    info.X_density = UINT16(coding.xDensity);
    info.Y_density = UINT16(coding.yDensity);
    jpeg_start_compress(&info, TRUE);
    if (coding.orientation) {
        // Exif: a little-endian TIFF header and one entry, the orientation.
        const QByteArray exif = QByteArray("Exif\0\0II*\0", 10) + le32(8) + le16(1) + le16(0x0112)
            + le16(3) + le32(1) + le16(coding.orientation) + le16(0) + le32(0);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          unsigned(exif.size()));
    }
    QByteArray row(qsizetype(image.width()) * info.input_components, '\0');
    while (info.next_scanline < info.image_height) {
        const uchar *line = image.constScanLine(int(info.next_scanline));
        if (coding.cmyk) {
            for (int x = 0; x < image.width(); ++x) {
                for (int c = 0; c < 3; ++c)
                    row[x * 4 + c] = char(line[x * 3 + c]);
                row[x * 4 + 3] = char((x * 7 + int(info.next_scanline) * 3) % 256);
            }
        } else {
            std::copy_n(line, row.size(), row.data());
        }
        auto *samples = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// The picture as Qt's writer writes it.
inline QByteArray jpegOf(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The JPEG's pieces in file order: the start marker, each marker with its
// segment (a scan's with its coded data, up to the next marker) and the end
// marker; empty when the file is not laid out so.
inline QList<QByteArray> jpegSegments(const QByteArray &jpeg)
{
    const auto byteAt = [&jpeg](qsizetype i) { return quint8(jpeg.at(i)); };
    if (!jpeg.startsWith("\xff\xd8"))
        return {};
    QList<QByteArray> pieces = { jpeg.first(2) };
    qsizetype i = 2;
    while (i + 2 <= jpeg.size() && byteAt(i) == 0xff) {
        const quint8 code = byteAt(i + 1);
        if (code == 0xd9) {
            pieces.append(jpeg.mid(i, 2));
            return pieces;
        }
        if (i + 4 > jpeg.size())
            return {};
        qsizetype end = i + 2 + ((byteAt(i + 2) << 8) | byteAt(i + 3));
        if (code == 0xda) {
            // Coded data: 0xFF is followed by 0 or a restart marker's code.
            while (end + 1 < jpeg.size()
                   && !(byteAt(end) == 0xff && byteAt(end + 1) != 0
                        && (byteAt(end + 1) < 0xd0 || byteAt(end + 1) > 0xd7)))
                ++end;
        }
        if (end > jpeg.size())
            return {};
        pieces.append(jpeg.mid(i, end - i));
        i = end;
    }
    return {};
}

inline bool isScan(const QByteArray &piece)
{
    return piece.startsWith("\xff\xda");
}

// The progressive JPEG with its first scan, of the DC coefficients, repeated
// until it has scans of them: a decoder takes each as one more pass over
// the picture, and decodes it the same each time, so that the file stays
// sound to it. Hidden, each scan after the first (the encoder's and the
// repeated ones) lies, after a comment, behind 0xFF 0x00 and a length: a
// walk over the markers takes that for a segment to skip, where the decoder
// skips only those four bytes and finds the scan.
inline QByteArray jpegInScans(const QByteArray &progressive, int scans, bool hidden = false)
{
    const QList<QByteArray> pieces = jpegSegments(progressive);
    QByteArray result;
    // The first scan with the tables just before it, which later ones may
    // replace.
    QByteArray firstScan;
    QByteArray tables;
    int count = 0;
    const auto add = [&](const QByteArray &piece) {
        if (hidden && count > 0 && piece.size() + 2 <= 0xffff)
            result += QByteArray("\xff\x00", 2) + char((piece.size() + 2) >> 8)
                + char((piece.size() + 2) & 0xff) + piece;
        else
            result += piece;
    };
    for (qsizetype k = 0; k + 1 < pieces.size(); ++k) {
        const QByteArray &piece = pieces.at(k);
        add(piece);
        if (piece.startsWith("\xff\xc4") || piece.startsWith("\xff\xcc")) {
            tables += piece;
            continue;
        }
        if (isScan(piece) && count++ == 0) {
            firstScan = tables + piece;
            if (hidden)
                result += QByteArray("\xff\xfe\x00\x08hidden", 10);
        }
        tables.clear();
    }
    if (firstScan.isEmpty())
        return {};
    for (; count < scans; ++count)
        add(firstScan);
    return result + QByteArray("\xff\xd9", 2);
}

// The JPEG cut after percent of its bytes, its end marker put back or not.
inline QByteArray cutJpeg(const QByteArray &jpeg, int percent, bool endBack)
{
    return jpeg.first(jpeg.size() * percent / 100)
        + (endBack ? QByteArray("\xff\xd9", 2) : QByteArray());
}

// What the JPEG library meets reading a JPEG through to its end marker,
// stopping for nothing: its scans, the warnings it gives, and whether it
// could not read it at all. A picture of more than pixelLimit pixels is not
// read past its header.
struct JpegReadThrough
{
    qint64 pixels = 0;
    int scans = 0;
    QList<int> warnings;
    bool fatal = false;

    // A warning of data missing or garbled, which a program refuses.
    bool missingOrGarbled() const
    {
        return std::any_of(warnings.begin(), warnings.end(), [](int code) {
            return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC
                || code == JWRN_EXTRANEOUS_DATA || code == JWRN_HUFF_BAD_CODE
                || code == JWRN_ARITH_BAD_CODE;
        });
    }
};

inline JpegReadThrough readThrough(const QByteArray &bytes, qint64 pixelLimit = qint64(1) << 22)
{
    struct Reading
    {
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        std::jmp_buf stop;
        JpegReadThrough found;
    } reading;
    reading.info.err = jpeg_std_error(&reading.errors);
    reading.errors.error_exit = [](j_common_ptr info) {
        auto *r = static_cast<Reading *>(info->client_data);
        r->found.fatal = true;
        std::longjmp(r->stop, 1);
    };
    reading.errors.emit_message = [](j_common_ptr info, int level) {
        // Bytes just before the end marker are padding, not a fault.
        const bool padding
            = info->err->msg_code == JWRN_EXTRANEOUS_DATA && info->err->msg_parm.i[1] == JPEG_EOI;
        if (level < 0 && !padding)
            static_cast<Reading *>(info->client_data)->found.warnings.append(info->err->msg_code);
    };
    reading.info.client_data = &reading;
    if (!setjmp(reading.stop)) {
        jpeg_create_decompress(&reading.info);
        jpeg_mem_src(&reading.info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&reading.info, TRUE);
        reading.found.pixels = qint64(reading.info.image_width) * reading.info.image_height;
        if (reading.found.pixels <= pixelLimit) {
            // Taking the input in without putting out a pixel.
            reading.info.buffered_image = TRUE;
            jpeg_start_decompress(&reading.info);
            while (jpeg_consume_input(&reading.info) != JPEG_REACHED_EOI) { }
        }
        reading.found.scans = reading.info.input_scan_number;
    } else {
        reading.found.scans = reading.info.input_scan_number;
    }
    jpeg_destroy_decompress(&reading.info);
    return reading.found;
}

// The reason a program gives for a JPEG past the bound on its scans.
inline QString tooManyScans()
{
    return QStringLiteral("in more than %1 scans it would take too long to read")
        .arg(platform::MaxJpegScans);
}

// What a program made of a JPEG: the picture it took, or the reason it gave
// for refusing it (what follows "cannot be read: ").
struct JpegOutcome
{
    QImage picture;
    QString refusal;
};

// Whether the outcome keeps to the rules for the bytes, or how it breaks
// them: a picture is taken only when the library reads it through in no
// more scans than the bound, with nothing missing or garbled,
// and then it is the picture Qt's own reader gives; a refusal gives a
// reason the library's reading bears out.
inline QString jpegOutcomeFault(const QByteArray &bytes, const JpegOutcome &outcome)
{
    // Qt takes only bytes that start so for a JPEG.
    if (!bytes.startsWith("\xff\xd8"))
        return {};
    const JpegReadThrough read = readThrough(bytes);
    if (read.pixels > qint64(1) << 22)
        return {}; // not read through
    const QString scans = QStringLiteral("%1 scans, %2 warnings%3")
                              .arg(read.scans)
                              .arg(read.warnings.size())
                              .arg(read.fatal ? QStringLiteral(", not readable") : QString());
    if (!outcome.picture.isNull()) {
        if (read.fatal || read.scans > platform::MaxJpegScans || read.missingOrGarbled())
            return QStringLiteral("taken, with ") + scans;
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QImage qt = reader.read();
        if (qt.convertToFormat(QImage::Format_RGB32)
            != outcome.picture.convertToFormat(QImage::Format_RGB32))
            return QStringLiteral("taken, but not the picture Qt's reader gives");
        return {};
    }
    if (outcome.refusal == tooManyScans())
        return read.scans > platform::MaxJpegScans
            ? QString()
            : QStringLiteral("refused for scans, with ") + scans;
    if (outcome.refusal == QStringLiteral("it is cut short")
        || outcome.refusal == QStringLiteral("it is damaged"))
        return read.missingOrGarbled()
            ? QString()
            : QStringLiteral("refused as ") + outcome.refusal + QStringLiteral(", with ") + scans;
    if (outcome.refusal == QStringLiteral("Unable to read image data")) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        return read.fatal || reader.read().isNull()
            ? QString()
            : QStringLiteral("refused as unreadable, with ") + scans;
    }
    return QStringLiteral("refused: ") + outcome.refusal + QStringLiteral(", with ") + scans;
}

// Sound pictures in every coding, each mutated once to three times: bytes
// changed, inserted, removed or repeated, scans repeated or hidden, the file
// cut with or without its end marker, more put after its end. Pictures
// whose header grows past a million pixels are made again, so that a round
// stays small.
inline QByteArray hostileJpeg(QRandomGenerator &random)
{
    for (;;) {
        const QImage picture = jpegTestPicture(8 + int(random.bounded(57)),
                                               8 + int(random.bounded(57)), random.generate());
        JpegCoding coding;
        coding.progressive = random.bounded(2) == 1;
        coding.arithmetic = random.bounded(3) == 0;
        coding.restartRows = random.bounded(3) == 0 ? 1 + int(random.bounded(2)) : 0;
        coding.cmyk = random.bounded(8) == 0;
        const bool grey = !coding.cmyk && random.bounded(4) == 0;
        QByteArray jpeg = writeJpeg(
            grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture, coding);
        const int changes = 1 + int(random.bounded(3));
        for (int i = 0; i < changes && jpeg.size() > 2; ++i) {
            const auto at = qsizetype(random.bounded(int(jpeg.size())));
            switch (random.bounded(9)) {
            case 0:
                jpeg[at] = char(random.bounded(256));
                break;
            case 1: // a marker where none belongs
                jpeg.insert(at, QByteArray(1, '\xff') + char(random.bounded(256)));
                break;
            case 2:
                jpeg.remove(at, 1 + random.bounded(16));
                break;
            case 3:
                jpeg.insert(at, jpeg.mid(at, 1 + random.bounded(64)));
                break;
            case 4:
            case 5: {
                const QByteArray scans
                    = jpegInScans(jpeg, 20 + int(random.bounded(30)), random.bounded(2) == 1);
                if (!scans.isEmpty())
                    jpeg = scans;
                break;
            }
            case 6:
                jpeg = cutJpeg(jpeg, 20 + int(random.bounded(80)), random.bounded(2) == 1);
                break;
            case 7:
                jpeg += QByteArray(1 + random.bounded(8), char(random.bounded(256)));
                break;
            default: // bytes between two pieces
            {
                QList<QByteArray> pieces = jpegSegments(jpeg);
                if (pieces.size() > 2) {
                    const auto k = qsizetype(1 + random.bounded(int(pieces.size() - 1)));
                    pieces.insert(k, QByteArray(1 + random.bounded(6), char(random.bounded(256))));
                    jpeg = pieces.join();
                }
                break;
            }
            }
        }
        if (readThrough(jpeg, 0).pixels <= 1000000)
            return jpeg;
    }
}

// Hostile JPEGs from the seed through a program's road, a few hundred or
// WP_JPEG_ROUNDS of them: the first outcome that breaks the rules, with its
// round; or that the rounds took or refused too few to tell; or nothing.
inline QString hostileJpegRoundsFault(quint32 seed,
                                      const std::function<JpegOutcome(const QByteArray &)> &road)
{
    bool ok = false;
    int rounds = qEnvironmentVariableIntValue("WP_JPEG_ROUNDS", &ok);
    if (!ok || rounds <= 0)
        rounds = 500;
    QRandomGenerator random(seed);
    int taken = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray jpeg = hostileJpeg(random);
        const JpegOutcome outcome = road(jpeg);
        const QString fault = jpegOutcomeFault(jpeg, outcome);
        if (!fault.isEmpty())
            return QStringLiteral("round %1: ").arg(round) + fault;
        ++(outcome.picture.isNull() ? refused : taken);
    }
    if (taken < rounds / 10 || refused < rounds / 10)
        return QStringLiteral("%1 taken and %2 refused of %3").arg(taken).arg(refused).arg(rounds);
    return {};
}

// A JPEG and what a program makes of it: the picture Qt's reader gives, or
// a refusal with its reason (what follows "cannot be read: ").
struct JpegCase
{
    const char *name;
    QByteArray bytes;
    // Empty when the picture is read.
    QString refusal;
};

// Pictures in every coding that must read, and the ways a JPEG may pass the
// bound on its scans, hide its scans, end early or be garbled.
inline QList<JpegCase> jpegCases()
{
    const QImage picture = jpegTestPicture(96, 80);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const QByteArray baseline = writeJpeg(picture);
    JpegCoding progressive;
    progressive.progressive = true;
    JpegCoding restarts;
    restarts.restartRows = 1;
    JpegCoding arithmetic;
    arithmetic.arithmetic = true;
    JpegCoding arithmeticRestarts = arithmetic;
    arithmeticRestarts.restartRows = 1;
    JpegCoding arithmeticProgressive = arithmetic;
    arithmeticProgressive.progressive = true;
    JpegCoding cmyk;
    cmyk.cmyk = true;
    JpegCoding resolution;
    resolution.densityUnit = 1;
    resolution.xDensity = 300;
    resolution.yDensity = 150;
    JpegCoding turned;
    turned.orientation = 6;
    const QByteArray tenScans = writeJpeg(picture, progressive);
    const QByteArray withRestarts = writeJpeg(picture, restarts);
    // A scan's coded data where another restart marker belongs.
    QByteArray restartOutOfTurn = withRestarts;
    const qsizetype restart = restartOutOfTurn.indexOf("\xff\xd2");
    if (restart > 0)
        restartOutOfTurn[restart + 1] = char(0xd5);
    // Bytes between the tables and the frame.
    QList<QByteArray> pieces = jpegSegments(baseline);
    const auto frame = std::find_if(pieces.begin(), pieces.end(),
                                    [](const QByteArray &p) { return p.startsWith("\xff\xc0"); });
    if (frame != pieces.end())
        pieces.insert(frame, QByteArray("junk"));
    const QString cut = QStringLiteral("it is cut short");
    const QString damaged = QStringLiteral("it is damaged");
    return {
        { "baseline", baseline, {} },
        { "grey", writeJpeg(grey), {} },
        { "progressive in ten scans", tenScans, {} },
        { "restart markers", withRestarts, {} },
        { "arithmetic coding", writeJpeg(picture, arithmetic), {} },
        { "arithmetic coding with restart markers", writeJpeg(picture, arithmeticRestarts), {} },
        { "arithmetic coding, progressive", writeJpeg(picture, arithmeticProgressive), {} },
        { "CMYK", writeJpeg(picture, cmyk), {} },
        { "a resolution", writeJpeg(picture, resolution), {} },
        { "an Exif orientation", writeJpeg(picture, turned), {} },
        { "more after the end", baseline + QByteArray(100, '\xff') + "more", {} },
        { "padding before its end marker",
          baseline.chopped(2) + QByteArray(7, '\0') + QByteArray("\xff\xd9", 2),
          {} },
        { "as many scans as a picture may have",
          jpegInScans(tenScans, platform::MaxJpegScans),
          {} },
        { "one scan more", jpegInScans(tenScans, platform::MaxJpegScans + 1), tooManyScans() },
        { "4000 scans", jpegInScans(tenScans, 4000), tooManyScans() },
        { "scans behind 0xFF 0x00 blocks", jpegInScans(tenScans, 10, true), damaged },
        { "4000 scans behind 0xFF 0x00 blocks", jpegInScans(tenScans, 4000, true), damaged },
        { "progressive, cut, its end marker put back", cutJpeg(tenScans, 60, true), cut },
        { "restart markers, cut, its end marker put back", cutJpeg(withRestarts, 60, true), cut },
        { "arithmetic coding with restart markers, cut, its end marker put back",
          cutJpeg(writeJpeg(picture, arithmeticRestarts), 60, true), cut },
        { "cut", cutJpeg(baseline, 60, false), cut },
        { "no end marker", baseline.chopped(2), cut },
        { "only its header", baseline.first(200), cut },
        { "a restart marker out of turn", restartOutOfTurn, damaged },
        { "bytes between its parts", pieces.join(), damaged },
    };
}
