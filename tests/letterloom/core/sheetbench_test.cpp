// sheet-bench on lists damaged at their end: it says so, and the sheet,
// read back by poppler's pdftotext, holds the whole records alone.

#include "listfixture.h"
#include "sheetfixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString SheetBench = QStringLiteral(WP_BINARY_DIR "/bin/sheet-bench");

struct BenchResult
{
    int exitCode = -1;
    QString output;
    QString errors;
};

BenchResult runSheetBench(const QStringList &args)
{
    QProcess process;
    process.start(SheetBench, args);
    process.waitForFinished(120000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromUtf8(process.readAllStandardOutput()),
             QString::fromUtf8(process.readAllStandardError()) };
}

const QList<WordRecord> Fort
    = { rec("CASTLE", "a big house"), rec("MOAT", "water around it"), rec("TOWER", "a tall part"),
        rec("KEEP", "the inner tower"), rec("GATE", "the way in", true) };

TEST(SheetBench, AListDamagedAtItsEndMakesItsSheetFromTheWholeRecords)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        int missing;
    } cases[] = {
        { "a deleted last record less its last byte", datBytes(Fort).chopped(1), 1 },
        { "a live last record less most of its definition",
          datBytes(Fort.first(4)) + rec("WALL", "all around").encode().left(70), 63 },
    };
    for (const char *type : { "vocabulary", "matching" }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << type << ", " << c.name);
            TempHome home;
            const QString list = home.file("FORT.DAT");
            ASSERT_TRUE(writeWholeFile(list, c.bytes));
            const QString pdf = home.file("sheet.pdf");
            const BenchResult result = runSheetBench(
                { "--list", list, "--type", QString::fromLatin1(type), "--out", pdf });
            ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
            EXPECT_TRUE(result.errors.contains(
                QStringLiteral("sheet-bench: The word list %1 ends in a damaged record: %2 of its "
                               "133 bytes are missing.")
                    .arg(list)
                    .arg(c.missing)))
                << result.errors.toStdString();
            EXPECT_TRUE(result.output.contains(QStringLiteral(" words=4 ")))
                << result.output.toStdString();
            const QString text = pdfText(pdf);
            for (const char *word : { "CASTLE", "MOAT", "TOWER", "KEEP" })
                EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
            for (const char *word : { "GATE", "WALL" })
                EXPECT_FALSE(text.contains(QLatin1String(word))) << word;
            EXPECT_EQ(readWholeFile(list), c.bytes);
        }
    }
}

// Damage before the last record is no cut end: the list is refused.
TEST(SheetBench, AListDamagedBeforeItsEndIsRefused)
{
    TempHome home;
    QByteArray bytes = datBytes(Fort);
    bytes[WordRecord::Size + 131] = 7; // the second record's flag
    const QString list = home.file("FORT.DAT");
    ASSERT_TRUE(writeWholeFile(list, bytes));
    const BenchResult result = runSheetBench(
        { "--list", list, "--type", "vocabulary", "--out", home.file("sheet.pdf") });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Record 2 is not a word record")))
        << result.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file("sheet.pdf")));
}

// A file that says it is empty but reads without end (files under /proc
// do) is read no further than the bound and refused as too large.
TEST(SheetBench, AListThatNeverEndsIsRefused)
{
    TempHome home;
    const QString list = home.file("ENDLESS.DAT");
    if (!makeEndlessLink(list))
        GTEST_SKIP() << "no endless file of size 0 to read here";
    const BenchResult result = runSheetBench(
        { "--list", list, "--type", "vocabulary", "--out", home.file("sheet.pdf") });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(
        QStringLiteral("cannot be read: File too large (more than %L1 bytes)")
            .arg(qint64(256) << 20)))
        << result.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file("sheet.pdf")));
}

} // namespace
