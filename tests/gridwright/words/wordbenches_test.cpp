// pattern-bench and anagram-bench on damaged word lists: a list that reads
// as empty because it does not match its own index fails the run with the
// reason, never reports no matches as a result.

#include "listbuilder.h"
#include "testutil.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct BenchRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

BenchRun runBench(const QString &name, const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(WP_BINARY_DIR "/bin/") + name, args);
    process.waitForFinished(120000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromUtf8(process.readAllStandardOutput()),
             QString::fromUtf8(process.readAllStandardError()) };
}

TEST(WordBenches, ADamagedListFailsTheRunWithTheReason)
{
    TempHome home;
    const QByteArray whole = buildWordListFile({ { "AXB", 50 }, { "BXB", 50 }, { "CXB", 50 } });
    // The bucket of B holds a shared prefix beyond the word length: a search
    // that reads it finds the damage.
    QByteArray badBucket = whole;
    badBucket[12 + 5] = char(9);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } lists[] = {
        { "index cut off", whole.chopped(10) },
        { "damage found by the search", badBucket },
    };
    const struct
    {
        const char *program;
        QString search;
        QString found; // on the whole list
    } benches[] = {
        { "pattern-bench", "?XB", "?XB\t3\t" },
        { "anagram-bench", "BBX", "BBX\t1\t0\t" },
    };
    for (const auto &bench : benches) {
        SCOPED_TRACE(bench.program);
        const QString wholeList = home.file("WHOLE.LST");
        ASSERT_TRUE(writeWholeFile(wholeList, whole));
        const BenchRun found = runBench(bench.program, { wholeList, bench.search });
        EXPECT_EQ(found.exitCode, 0) << found.errors.toStdString();
        EXPECT_TRUE(found.output.startsWith(bench.found)) << found.output.toStdString();

        for (const auto &list : lists) {
            SCOPED_TRACE(list.name);
            const QString path = home.file("DAMAGED.LST");
            ASSERT_TRUE(writeWholeFile(path, list.bytes));
            const BenchRun run = runBench(bench.program, { path, bench.search });
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
            EXPECT_TRUE(run.errors.contains(path + " is damaged: it does not match its own index"))
                << run.errors.toStdString();
        }
    }
}

} // namespace
