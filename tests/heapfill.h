#pragma once

// Memory a decoder leaves unset holds whatever was there before, which
// differs from run to run and may by chance be zero. These run the test
// that calls them again in a child process of the same test program, in
// which every block of memory handed out is first filled with one byte:
// glibc's MALLOC_PERTURB_, with its per-thread cache of freed blocks off so
// that no block escapes the fill, and under AddressSanitizer its own fill.
// What a decoder leaves unset then shows as that byte, on every run.
//
// The test asks inFilledChild(): the child does the work and hands what it
// found to reportToParent(); the parent runs two children with different
// fills through runFilledChild() and compares.

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

namespace heapfill {

// Two fills that differ in every bit, neither zero.
constexpr std::uint8_t FirstFill = 0x5A;
constexpr std::uint8_t SecondFill = 0xA5;

inline constexpr char ReportVariable[] = "WP_HEAP_FILL_REPORT";

inline bool inFilledChild()
{
    return !qEnvironmentVariableIsEmpty(ReportVariable);
}

inline void reportToParent(const QByteArray &report)
{
    QFile file(qEnvironmentVariable(ReportVariable));
    if (!file.open(QIODevice::WriteOnly) || file.write(report) != report.size())
        ADD_FAILURE() << "the report to the parent could not be written";
}

inline void appendOption(QProcessEnvironment &env, const QString &name, const QString &option)
{
    const QString old = env.value(name);
    env.insert(name, old.isEmpty() ? option : old + QLatin1Char(':') + option);
}

// What the calling test reported when run in a child whose fresh memory
// holds `fill` throughout; a failure of the test, and empty, when the child
// fails.
inline QByteArray runFilledChild(std::uint8_t fill)
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.')
        + QString::fromLatin1(test->name());
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ReportVariable), report);
    // glibc fills a block with the bits of its value turned over.
    env.insert(QStringLiteral("MALLOC_PERTURB_"), QString::number(fill ^ 0xFF));
    appendOption(env, QStringLiteral("GLIBC_TUNABLES"),
                 QStringLiteral("glibc.malloc.tcache_count=0"));
    appendOption(
        env, QStringLiteral("ASAN_OPTIONS"),
        QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=%2").arg(fill).arg(INT_MAX));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=") + name });
    // Only a child that never ends is stopped here.
    if (!child.waitForFinished(300'000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << name.toStdString() << " did not end in a child filled with " << int(fill);
        return {};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " failed in a child filled with " << int(fill)
                      << ":\n"
                      << child.readAll().toStdString();
        return {};
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << name.toStdString() << " made no report in a child filled with "
                      << int(fill);
        return {};
    }
    return file.readAll();
}

// An image as it stands, padding and all, for a parent to compare; a null
// image stays null.
inline void writeImage(QDataStream &out, const QImage &image)
{
    out << qint32(image.format()) << image.size() << image.colorTable();
    for (int y = 0; y < image.height(); ++y)
        out.writeRawData(reinterpret_cast<const char *>(image.constScanLine(y)),
                         int(image.bytesPerLine()));
}

inline QImage readImage(QDataStream &in)
{
    qint32 format = 0;
    QSize size;
    QList<QRgb> colours;
    in >> format >> size >> colours;
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats || size.isEmpty())
        return {};
    QImage image(size, QImage::Format(format));
    image.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y)
        in.readRawData(reinterpret_cast<char *>(image.scanLine(y)), int(image.bytesPerLine()));
    return image;
}

// Named images, as a child reports them and its parent reads them.
using NamedImages = QList<std::pair<QString, QImage>>;

inline QByteArray imagesReport(const NamedImages &images)
{
    QByteArray report;
    QDataStream out(&report, QIODevice::WriteOnly);
    out << qint32(images.size());
    for (const auto &[name, image] : images) {
        out << name;
        writeImage(out, image);
    }
    return report;
}

inline NamedImages imagesOfReport(const QByteArray &report)
{
    QDataStream in(report);
    qint32 count = 0;
    in >> count;
    NamedImages images;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        in >> name;
        images.append({ name, readImage(in) });
    }
    return images;
}

// A digest of what the image shows: its format, size and colour table, and
// its pixels as QImage compares them (the bits within the width; an RGB32
// pixel without its unused byte), so that two images with one digest are
// equal.
inline QByteArray digestOf(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << qint32(image.format()) << image.size() << image.colorTable();
    hash.addData(header);
    const qsizetype used = (qsizetype(image.width()) * image.depth() + 7) / 8;
    const int spare = int(used * 8 - qsizetype(image.width()) * image.depth());
    QByteArray line;
    for (int y = 0; y < image.height(); ++y) {
        line = QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)), used);
        if (image.format() == QImage::Format_RGB32) {
            for (qsizetype at = 3; at < line.size(); at += 4)
                line[at] = char(0xFF); // little-endian: the byte of alpha
        } else if (spare > 0) {
            const uchar keep = image.format() == QImage::Format_MonoLSB ? uchar(0xFF >> spare)
                                                                        : uchar(0xFF << spare);
            line[used - 1] = char(uchar(line[used - 1]) & keep);
        }
        hash.addData(line);
    }
    return hash.result();
}

// Where two images differ, told for a test's message.
inline std::string firstDifference(const QImage &a, const QImage &b)
{
    if (a.isNull() != b.isNull())
        return a.isNull() ? "a null image against one" : "an image against a null one";
    if (a.format() != b.format() || a.size() != b.size())
        return "format " + std::to_string(a.format()) + " of " + std::to_string(a.width()) + " x "
            + std::to_string(a.height()) + " against format " + std::to_string(b.format()) + " of "
            + std::to_string(b.width()) + " x " + std::to_string(b.height());
    if (a.colorTable() != b.colorTable())
        return "colour tables of " + std::to_string(a.colorCount()) + " and "
            + std::to_string(b.colorCount());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool indexed = a.depth() <= 8;
            const quint64 p = indexed ? quint64(a.pixelIndex(x, y)) : a.pixelColor(x, y).rgba64();
            const quint64 q = indexed ? quint64(b.pixelIndex(x, y)) : b.pixelColor(x, y).rgba64();
            if (p != q)
                return "pixel " + std::to_string(x) + ", " + std::to_string(y) + ": "
                    + QByteArray::number(p, 16).toStdString() + " against "
                    + QByteArray::number(q, 16).toStdString();
        }
    }
    return "no difference";
}

// In a child, reports the named images that make() gives and returns none;
// the test then ends. In the parent, runs the calling test in two children
// of different fills, checks that they report the same images under the
// same names, and returns the first child's.
template<typename Make> NamedImages imagesInMemoryFilledTwoWays(const Make &make)
{
    if (inFilledChild()) {
        reportToParent(imagesReport(make()));
        return {};
    }
    const NamedImages first = imagesOfReport(runFilledChild(FirstFill));
    const NamedImages second = imagesOfReport(runFilledChild(SecondFill));
    EXPECT_EQ(second.size(), first.size());
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i) {
        SCOPED_TRACE(first[i].first.toStdString());
        EXPECT_EQ(first[i].first, second[i].first);
        EXPECT_TRUE(first[i].second == second[i].second)
            << "differs in memory filled otherwise: "
            << firstDifference(first[i].second, second[i].second);
    }
    return first;
}

} // namespace heapfill
