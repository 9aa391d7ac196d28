// sheet-bench on lists damaged at their end: the sheet, read back by
// poppler's pdftotext, holds the records in use, a last one whole but for
// its flag among them; a last record that lacks part of its texts is left
// out, and sheet-bench says so.

#include "listfixture.h"
#include "sheetfixture.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(SheetBench, AListDamagedAtItsEndMakesItsSheetFromTheRecordsInUse)
{
    const QList<WordRecord> withWall = Fort.first(4) << rec("WALL", "all around");
    const struct
    {
        const char *name;
        QByteArray bytes;
        int missing; // bytes of a record left out; 0: none
        int words;
    } cases[] = {
        { "a deleted last record less its last byte", datBytes(Fort).chopped(1), 0, 4 },
        { "a live last record less its last byte", datBytes(withWall).chopped(1), 0, 5 },
        { "a live last record less both flag bytes", datBytes(withWall).chopped(2), 0, 5 },
        { "a live last record less most of its definition",
          datBytes(Fort.first(4)) + rec("WALL", "all around").encode().left(70), 63, 4 },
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
            EXPECT_EQ(result.errors.contains(
                          QStringLiteral(
                              "sheet-bench: The word list %1 ends in a damaged record: %2 of its "
                              "133 bytes are missing,")
                              .arg(list)
                              .arg(c.missing)),
                      c.missing > 0)
                << result.errors.toStdString();
            EXPECT_TRUE(result.output.contains(QStringLiteral(" words=%1 ").arg(c.words)))
                << result.output.toStdString();
            const QString text = pdfText(pdf);
            for (const char *word : { "CASTLE", "MOAT", "TOWER", "KEEP" })
                EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
            EXPECT_FALSE(text.contains(QLatin1String("GATE")));
            EXPECT_EQ(text.contains(QLatin1String("WALL")), c.words == 5);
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

// sheet-bench prints in the fonts of Letterloom's settings file, as the
// preview does. With a large word-search font, or one that is not installed,
// pdftotext finds every listed word whole between the one-inch margins of
// the Letter page (72 to 540 points), where the fourth column ran off the
// paper; the grid is never in the proportional stand-in of a missing font.
TEST(SheetBench, PrintsInTheSettingsFontsWithTheWordsToFindBetweenTheMargins)
{
    const QStringList animals
        = { "LION",      "ZEBRA",     "TIGER",    "OTTER",    "MONKEY",   "ZIGZAG",
            "DONKEY",    "GIRAFFE",   "PENGUIN",  "ELEPHANT", "KANGAROO", "ORANGUTAN",
            "CROCODILE", "PORCUPINE", "FLAMINGO", "SQUIRREL", "TORTOISE", "HEDGEHOG",
            "BUFFALO",   "CHEETAH",   "GORILLA",  "PELICAN",  "LEOPARD",  "PANTHER" };
    QList<WordRecord> records;
    for (const QString &word : animals)
        records << rec(word, QStringLiteral("an animal"));
    const struct
    {
        const char *font;
        const char *printedIn; // part of the font's name in the PDF
        const char *notIn;
    } cases[] = {
        { "DejaVu Sans Mono", "DejaVuSansMono", "NimbusMono" },
        { "Comic Sans MS", "", "Z003" },
    };
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"[0-9.]+\">([^<]+)</word>"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.font);
        TempHome home;
        ASSERT_TRUE(QDir().mkpath(home.file("config")));
        ASSERT_TRUE(writeWholeFile(home.file("config/Letterloom.ini"),
                                   QByteArray("[WS Font]\nName=") + c.font + "\nSize=20\n"));
        const QString list = home.file("ANIMALS.DAT");
        ASSERT_TRUE(writeWholeFile(list, datBytes(records)));
        const QString pdf = home.file("sheet.pdf");
        const BenchResult result
            = runSheetBench({ "--list", list, "--type", "wordsearch", "--out", pdf });
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();

        const QString fonts = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), { pdf }));
        EXPECT_TRUE(fonts.contains(QLatin1String(c.printedIn))) << fonts.toStdString();
        EXPECT_FALSE(fonts.contains(QLatin1String(c.notIn))) << fonts.toStdString();

        const QString boxes = QString::fromUtf8(runTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") }));
        int listed = 0;
        QMap<QString, QList<double>> gridRows; // where each letter starts, by the row's top
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString text = m.captured(4);
            if (text.size() < 2) {
                gridRows[m.captured(2)] << m.captured(1).toDouble();
                continue;
            }
            ++listed;
            EXPECT_TRUE(animals.contains(text)) << text.toStdString();
            EXPECT_GE(m.captured(1).toDouble(), 72.0) << text.toStdString();
            EXPECT_LE(m.captured(3).toDouble(), 540.0) << text.toStdString();
        }
        EXPECT_GE(listed, 4);
        // Whatever the font, the letters of the grid stand in columns, as
        // they do only where its letters advance alike.
        ASSERT_GE(gridRows.size(), 2);
        const QList<double> &first = gridRows.first();
        for (auto row = gridRows.begin(); row != gridRows.end(); ++row) {
            ASSERT_EQ(row->size(), first.size()) << row.key().toStdString();
            double off = 0;
            for (qsizetype i = 0; i < first.size(); ++i)
                off = std::max(off, std::abs(row->at(i) - first.at(i)));
            EXPECT_LT(off, 0.01) << "the row at " << row.key().toStdString();
        }
    }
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
