#pragma once

// Reading back old-format metafiles in tests: a plain walk over the records,
// written from the file layout and not from our writer, and the outside
// programs (libwmf's wmf2svg, ImageMagick) that check what others make of
// our files. Enhanced metafiles for the player, built record by record.

#include "lebytes.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <numbers>

struct WmfRecord
{
    std::uint16_t function = 0;
    QByteArray params; // after the function word
    int word(int i) const { return qFromLittleEndian<std::int16_t>(params.constData() + 2 * i); }
};

struct WmfWalk
{
    bool ok = false;
    QString fault;
    std::uint16_t type = 0, headerWords = 0, version = 0, objects = 0;
    std::uint32_t sizeWords = 0, maxRecordWords = 0;
    QList<WmfRecord> records; // without the end record
};

// One enhanced-metafile record: its type, its size, its parameters.
inline QByteArray emfRecord(int type, const QByteArray &params)
{
    return le32(type) + le32(8 + params.size()) + params;
}

// An enhanced metafile of these records: a frame of 254 x 127 pixels, or
// the size given, on a reference device of 10 pixels per millimetre. The
// end record is the caller's.
inline QByteArray enhancedMetafileOf(const QByteArray &records, QSize frame = QSize(254, 127))
{
    const QByteArray header = le32(1) + le32(88) + le32(0) + le32(0) + le32(frame.width() - 1)
        + le32(frame.height() - 1) + le32(0) + le32(0) + le32(frame.width() * 10)
        + le32(frame.height() * 10) + QByteArray(" EMF") + le32(0x10000) + le32(88 + records.size())
        + le32(9) + le16(4) + le16(0) + le32(0) + le32(0) + le32(0) + le32(1000) + le32(1000)
        + le32(100) + le32(100);
    return header + records;
}

// A region record combined with the clip as mode says (1 and, 2 or, 3
// either but not both, 4 the clip without it, 5 it alone).
inline QByteArray emfRegion(int mode, const QList<QRect> &rects)
{
    QByteArray data
        = le32(32) + le32(1) + le32(rects.size()) + le32(rects.size() * 16) + QByteArray(16, '\0');
    for (const QRect &r : rects)
        data += le32(r.left()) + le32(r.top()) + le32(r.right() + 1) + le32(r.bottom() + 1);
    return emfRecord(75, le32(data.size()) + le32(mode) + data);
}

// Pictures whose clips are combined from areas whose edges cross each other
// hundreds of thousands of times, on a frame of 1,000 x 1,000 pixels that
// they fill in black once the clips are set.
inline QByteArray crossingClipsPicture(const QByteArray &clips)
{
    const QByteArray fill = emfRecord(39, le32(1) + le32(0) + le32(0) + le32(0))
        + emfRecord(37, le32(1)) + emfRecord(37, le32(0x80000008))
        + emfRecord(43, le32(0) + le32(0) + le32(1000) + le32(1000));
    return enhancedMetafileOf(clips + fill + emfRecord(14, le32(0) + le32(16) + le32(20)),
                              QSize(1000, 1000));
}

// Stripes one pixel thick and two apart, across the frame or down it.
inline QList<QRect> clipStripes(int count, bool across, int offset = 0)
{
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        rects.append(across ? QRect(0, offset + 2 * i, 1000, 1)
                            : QRect(offset + 2 * i, 0, 1, 1000));
    }
    return rects;
}

// Stripes across, then as many down kept where both are: twice, the second
// time fewer.
inline QByteArray stripedRegionsAnded()
{
    return crossingClipsPicture(
        emfRegion(5, clipStripes(400, true)) + emfRegion(1, clipStripes(400, false))
        + emfRegion(5, clipStripes(180, true, 1)) + emfRegion(1, clipStripes(180, false, 1)));
}

// Stripes across, down, across between the first and down between the
// second, each where either the clip or it is but not both.
inline QByteArray stripedRegionsXored()
{
    return crossingClipsPicture(
        emfRegion(3, clipStripes(400, true)) + emfRegion(3, clipStripes(400, false))
        + emfRegion(3, clipStripes(400, true, 1)) + emfRegion(3, clipStripes(400, false, 1)));
}

// A star of so many points round the middle of a frame of 1,000 x 1,000
// pixels (moved right by shift), each point joined to the one almost
// opposite, turned by turn and reaching radius from the middle: the points
// of a polygon record.
inline QByteArray starPoints(int points, double turn = 0, double shift = 0, int radius = 450)
{
    QByteArray bytes;
    for (int i = 0; i < points; ++i) {
        const double angle = turn + 2 * std::numbers::pi * i * (points / 2 - 1) / points;
        bytes += le32(std::lround(500 + shift + radius * std::cos(angle)))
            + le32(std::lround(500 + radius * std::sin(angle)));
    }
    return bytes;
}

// A star as a path made the clip as mode says (see emfRegion).
inline QByteArray starClipPath(int points, int mode, double turn = 0, double shift = 0,
                               int radius = 450)
{
    return emfRecord(59, {})
        + emfRecord(3,
                    QByteArray(16, '\0') + le32(points) + starPoints(points, turn, shift, radius))
        + emfRecord(60, {}) + emfRecord(67, le32(mode));
}

// Two stars of 1,000 points, one a little turned and moved against the
// other, as clip paths kept where both are.
inline QByteArray crossedStarsAnded()
{
    QByteArray clips;
    for (const double turn : { 0.0, 0.3 })
        clips += starClipPath(1000, 1, turn, 20 * turn);
    return crossingClipsPicture(clips);
}

// So many pairs of stars of so many points: one made the clip, the other a
// little turned and moved kept where both are, and the frame of 1,000 x
// 1,000 pixels filled in black under each pair.
inline QByteArray crossedStarsFilled(int points, int pairs)
{
    QByteArray records = emfRecord(39, le32(1) + le32(0) + le32(0) + le32(0))
        + emfRecord(37, le32(1)) + emfRecord(37, le32(0x80000008));
    for (int i = 0; i < pairs; ++i) {
        records += starClipPath(points, 5, 0.1 * i) + starClipPath(points, 1, 0.1 * i + 0.3, 6)
            + emfRecord(43, le32(0) + le32(0) + le32(1000) + le32(1000));
    }
    return enhancedMetafileOf(records + emfRecord(14, le32(0) + le32(16) + le32(20)),
                              QSize(1000, 1000));
}

// A clip path of a star of so many points, then so many times over: the
// state saved, the clip reset (a region record of no region), the state
// restored, which brings the star back, and a rectangle drawn under it;
// with drawnBetween a rectangle is drawn under the reset clip too. Drawn
// with a black brush and no outline, on a frame of 1,000 x 1,000 pixels.
inline QByteArray restoredStarClips(int points, int repeats, bool drawnBetween = false)
{
    QByteArray records = emfRecord(39, le32(1) + le32(0) + le32(0) + le32(0))
        + emfRecord(37, le32(1)) + emfRecord(37, le32(0x80000008)) + starClipPath(points, 5);
    const QByteArray rectangle = emfRecord(43, le32(0) + le32(0) + le32(1000) + le32(1000));
    const QByteArray repeat = emfRecord(33, {}) + emfRecord(75, le32(0) + le32(5))
        + (drawnBetween ? rectangle : QByteArray()) + emfRecord(34, le32(-1)) + rectangle;
    for (int i = 0; i < repeats; ++i)
        records += repeat;
    return enhancedMetafileOf(records + emfRecord(14, le32(0) + le32(16) + le32(20)),
                              QSize(1000, 1000));
}

inline std::uint16_t u16At(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

inline std::uint32_t u32At(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

// Walks the metafile bits (no placeable header) and checks that every record
// lies inside them and that the last one is the end record.
inline WmfWalk walkMetafile(const QByteArray &bits)
{
    WmfWalk w;
    if (bits.size() < 18) {
        w.fault = "short header";
        return w;
    }
    w.type = u16At(bits, 0);
    w.headerWords = u16At(bits, 2);
    w.version = u16At(bits, 4);
    w.sizeWords = u32At(bits, 6);
    w.objects = u16At(bits, 10);
    w.maxRecordWords = u32At(bits, 12);
    qsizetype at = 18;
    std::uint32_t largest = 0;
    while (at + 6 <= bits.size()) {
        const std::uint32_t words = u32At(bits, at);
        const std::uint16_t function = u16At(bits, at + 4);
        if (words < 3 || at + qsizetype(words) * 2 > bits.size()) {
            w.fault = QString("record at %1 overruns").arg(at);
            return w;
        }
        largest = std::max(largest, words);
        if (function == 0) {
            w.ok = at + 6 == bits.size();
            if (!w.ok)
                w.fault = "bytes after the end record";
            else if (largest != w.maxRecordWords)
                w.fault = "largest record differs from the header";
            w.ok = w.fault.isEmpty();
            return w;
        }
        w.records.append({ function, bits.mid(at + 6, qsizetype(words) * 2 - 6) });
        at += qsizetype(words) * 2;
    }
    w.fault = "no end record";
    return w;
}

inline QList<WmfRecord> recordsOf(const WmfWalk &walk, std::uint16_t function)
{
    QList<WmfRecord> out;
    for (const WmfRecord &r : walk.records) {
        if (r.function == function)
            out.append(r);
    }
    return out;
}

inline bool toolInstalled(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a program; its exit code (-1 when it could not start or took longer
// than five minutes) and what it printed.
inline int runTool(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// ImageMagick's picture of a file, drawn at the given density (dots per
// inch), flattened on white; a null image when it could not read it.
inline QImage magickImage(const QString &path, int density, const QString &pngPath)
{
    QStringList args;
    if (density > 0)
        args << "-density" << QString::number(density);
    args << path << "-background"
         << "white"
         << "-flatten" << pngPath;
    if (runTool("convert", args) != 0)
        return {};
    return QImage(pngPath).convertToFormat(QImage::Format_RGB32);
}
