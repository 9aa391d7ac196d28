// render-bench and print-bench read a puzzle as the program opens one: a
// file that says it is empty but reads without end (files under /proc do)
// is read no further than the bound on a puzzle and refused with the
// reason, without a crash and without taking memory until none is left.

#include "testutil.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

struct BenchRun
{
    bool exited = false; // by itself, not killed by a signal or a timeout
    int exitCode = -1;
    QString errors;
};

BenchRun runBench(const QString &name, const QStringList &args)
{
    QProcess process;
#ifndef __SANITIZE_ADDRESS__
    // Far more than the bound on a puzzle: a reader without bound stops here
    // instead of taking the machine's memory. AddressSanitizer reserves more
    // address space than this, so its build runs without the limit.
    process.setChildProcessModifier([] {
        constexpr rlim_t Limit = rlim_t(1) << 30;
        const rlimit limit { Limit, Limit };
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    process.start(QStringLiteral(WP_BINARY_DIR "/bin/") + name, args);
    const bool finished = process.waitForFinished(120000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return { finished && process.exitStatus() == QProcess::NormalExit, process.exitCode(),
             QString::fromUtf8(process.readAllStandardError()) };
}

TEST(BenchFiles, APuzzleThatNeverEndsIsRefusedWithTheReason)
{
    TempHome home;
    const QString puzzle = home.file("ENDLESS.GW4");
    if (!makeEndlessLink(puzzle))
        GTEST_SKIP() << "no endless file of size 0 to read here";
    const struct
    {
        const char *program;
        QStringList args;
        QString out;
    } cases[] = {
        { "render-bench",
          { puzzle, "--kind", "puzzle", "--out", home.file("picture.bmp") },
          home.file("picture.bmp") },
        { "print-bench", { puzzle, "--out", home.file("puzzle.pdf") }, home.file("puzzle.pdf") },
    };
    const QString reason
        = QStringLiteral("File too large (more than %L1 bytes)").arg(qint64(256) << 20);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const BenchRun run = runBench(c.program, c.args);
        EXPECT_TRUE(run.exited) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(puzzle + ": " + reason)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.out));
    }
}

} // namespace
