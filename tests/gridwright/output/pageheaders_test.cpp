/*
 * Tests the page-header settings file, which holds three rich-text strings as a little-endian
 * count of three followed by each string's 32-bit length and bytes. Writing replaces the whole
 * file, and on the failed writes tried here the old file stays as it was. Reading gives empty
 * headers: quietly when there is no file, and with one notice when the file is damaged, cut short
 * or not a regular file.
 */
#include "testutil.h"

#include "gridwright/output/pageheaders.h"

#include <platform/error.h>
#include <platform/notice.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Gives the four bytes of v, lowest first, as the file stores its count and lengths; 3 becomes 03
// 00 00 00.
QByteArray int32(std::int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Gives a length-prefixed string, so "a" becomes 01 00 00 00 61.
QByteArray string(const QByteArray &s)
{
    return int32(std::int32_t(s.size())) + s;
}

const TPageHeaders Sample { "{\\rtf1 left %T}", "{\\rtf1 right %D}", "{\\rtf1\\b main %G}" };

// The file laid out by hand: a count of three, then each string as its
// length and bytes, top left, top right, main.
QByteArray sampleBytes()
{
    return int32(3) + string(Sample.TopLeft) + string(Sample.TopRight) + string(Sample.Main);
}

TEST(PageHeaders, BytesFollowTheLayout)
{
    EXPECT_EQ(PageHeadersBytes(Sample).toHex(), sampleBytes().toHex());
    // Empty headers still write a count of three and then three zero lengths, twelve bytes in all.
    EXPECT_EQ(PageHeadersBytes({}).toHex(), (int32(3) + int32(0) + int32(0) + int32(0)).toHex());
}

TEST(PageHeaders, RoundTripReplacingTheOldFile)
{
    TempHome home;
    const QString path = home.file("SETTINGS.BIN");
    // The old content is longer than the new, so any old bytes left past the new end would show up
    // as a mismatch.
    ASSERT_TRUE(writeWholeFile(path, "old and longer than the new one will be, by far........"));
    WritePageHeaders(path, Sample);
    EXPECT_EQ(readWholeFile(path), sampleBytes());
    platform::ScopedNotices notices;
    EXPECT_EQ(ReadPageHeaders(path), Sample);
    EXPECT_TRUE(notices.notices().isEmpty());
    // Nothing is left beside it.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList { "SETTINGS.BIN" });
}

TEST(PageHeaders, NoFileYetGivesEmptyHeadersQuietly)
{
    TempHome home;
    platform::ScopedNotices notices;
    // A missing file is the first-run case, giving empty headers and no notice.
    EXPECT_EQ(ReadPageHeaders(home.file("SETTINGS.BIN")), TPageHeaders {});
    EXPECT_TRUE(notices.notices().isEmpty());
}

TEST(PageHeaders, AFailedWriteKeepsTheOldFile)
{
    TempHome home;
    const QString path = home.file("missing-folder/SETTINGS.BIN");
    // The folder does not exist, so the write throws and nothing is created at the path.
    EXPECT_THROW(WritePageHeaders(path, Sample), platform::Error);
    EXPECT_FALSE(QFile::exists(path));
}

// A FIFO or a device in place of the file is not read but reported: the
// FIFO would hold the start-up until some writer came.
TEST(PageHeaders, OnlyARegularFileIsRead)
{
    TempHome home;
    const QString fifo = home.file("FIFO.BIN");
    const QString zero = home.file("ZERO.BIN");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeZeroLink(zero));
    const FifoReleaser releaser({ fifo });
    for (const QString &path : { fifo, zero }) {
        platform::ScopedNotices notices;
        EXPECT_EQ(ReadPageHeaders(path), TPageHeaders {});
        // Each path gets exactly one notice, naming the path and the reason.
        EXPECT_EQ(notices.texts(),
                  QStringList { "Cannot open file \"" + path + "\". Not a regular file" });
    }
}

// A disk that fills while the headers are written: the old file stays and
// the message says why, in the system's words.
TEST(PageHeaders, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    TempHome home;
    const QString path = home.file("SETTINGS.BIN");
    ASSERT_TRUE(writeWholeFile(path, sampleBytes()));
    // Small headers sit in the file's buffer until the end; a large one is
    // written at once.
    const TPageHeaders large { QByteArray(40000, 'x'), "{\\rtf1 r}", "{\\rtf1 m}" };
    const struct
    {
        TPageHeaders headers;
        rlim_t limit;
    } cases[] = { { Sample, 0 }, { Sample, 20 }, { large, 0 }, { large, 20 }, { large, 30000 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        try {
            FileSizeLimit full(c.limit);
            WritePageHeaders(path, c.headers);
            // This is reached only if the write went through despite the limit.
            ADD_FAILURE() << "written";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message().toStdString(),
                      ("Cannot create file \"" + path + "\". File too large").toStdString());
        }
        // Whether or not it threw, the file must still hold the sample bytes.
        EXPECT_EQ(readWholeFile(path), sampleBytes());
    }
}

TEST(PageHeaders, DamagedFilesAreReportedAndGiveEmptyHeaders)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // A count other than three, a negative length, a length past the end or bytes after the list
    // all count as damage; "huge count" claims 2147483647 strings but holds one.
    const Case cases[] = {
        { "empty", QByteArray() },
        { "two strings", int32(2) + string("a") + string("b") },
        { "four strings", int32(4) + string("a") + string("b") + string("c") + string("d") },
        { "negative count", int32(-1) },
        { "huge count", int32(0x7FFFFFFF) + string("a") },
        { "negative length", int32(3) + string("a") + int32(-5) + string("c") },
        { "length past the end", int32(3) + string("a") + string("b") + int32(1000) + "c" },
        { "bytes after the list", sampleBytes() + "x" },
    };
    TempHome home;
    const QString path = home.file("SETTINGS.BIN");
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        ASSERT_TRUE(writeWholeFile(path, tc.bytes));
        platform::ScopedNotices notices;
        EXPECT_EQ(ReadPageHeaders(path), TPageHeaders {});
        // Each damaged file gives exactly one notice, captioned for page headers.
        ASSERT_EQ(notices.notices().size(), 1);
        EXPECT_TRUE(notices.notices()[0].text.contains("damaged"));
        EXPECT_EQ(notices.notices()[0].caption, "Page Headers");
    }
}

TEST(PageHeaders, EveryTruncationIsReported)
{
    TempHome home;
    const QString path = home.file("SETTINGS.BIN");
    const QByteArray whole = sampleBytes();
    // Each prefix shorter than the whole file, from zero bytes up, lacks part of the three strings
    // and must be refused with one notice.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(writeWholeFile(path, whole.left(n)));
        platform::ScopedNotices notices;
        EXPECT_EQ(ReadPageHeaders(path), TPageHeaders {});
        EXPECT_EQ(notices.notices().size(), 1);
    }
}

// Random damage never crashes the reader; whatever it accepts is three
// headers that write back to the same bytes.
TEST(PageHeaders, SeededFuzz)
{
    TempHome home;
    const QString path = home.file("SETTINGS.BIN");
    // The fixed seed makes the 500 rounds the same on every run.
    QRandomGenerator random(2301);
    const QByteArray whole = sampleBytes();
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = whole;
        // From one to four bytes are overwritten at random positions; a byte may get its own value
        // back, leaving the file intact.
        const int flips = 1 + int(random.bounded(4));
        for (int i = 0; i < flips; ++i)
            bytes[qsizetype(random.bounded(int(bytes.size())))] = char(random.bounded(256));
        ASSERT_TRUE(writeWholeFile(path, bytes));
        platform::ScopedNotices notices;
        const TPageHeaders headers = ReadPageHeaders(path);
        // Bytes that are accepted must be exactly what writing those headers gives, so the reader
        // takes nothing the writer would not produce.
        if (notices.notices().isEmpty())
            EXPECT_EQ(PageHeadersBytes(headers), bytes);
        else
            EXPECT_EQ(headers, TPageHeaders {});
    }
}

} // namespace
