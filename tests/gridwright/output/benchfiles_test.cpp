// The benchmarks read their files as the program does: a file that says
// it is empty but reads without end (files under /proc do) is read no
// further than the program's bound and refused with the reason, and so are
// a FIFO and a device, without waiting, without a crash and without taking
// memory until none is left.

#include "testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

namespace {

struct BenchRun
{
    bool exited = false; // by itself, not killed by a signal or a timeout
    int exitCode = -1;
    QString output;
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
             QString::fromUtf8(process.readAllStandardOutput()),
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
        { "fill-bench", { "--list", home.file("NONE.LST"), puzzle }, QString() },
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

TEST(BenchFiles, AFifoOrADeviceIsRefusedWithTheReason)
{
    TempHome home;
    const QString text = home.file("WORDS.TXT");
    ASSERT_TRUE(writeWholeFile(text, "CAT\nDOG\n"));
    const QString made = home.file("MADE.LST");
    const struct
    {
        const char *program;
        QString input;
        std::function<QStringList(const QString &)> args;
    } benches[] = {
        { "fill-bench", home.file("GRID.TXT"),
          [&](const QString &grid) {
              return QStringList { "--list", home.file("NONE.LST"), grid };
          } },
        { "fill-bench", home.file("PUZZLE.GW4"),
          [&](const QString &puzzle) {
              return QStringList { "--list", home.file("NONE.LST"), puzzle };
          } },
        { "wordlist-import", home.file("OTHER.LST"),
          [&](const QString &list) {
              return QStringList { "--into", list, text, made };
          } },
        { "cluedb-bench", home.file("CLUES.CDB"),
          [](const QString &database) {
              return QStringList { database, "--lookup" };
          } },
    };
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> make;
    } kinds[] = { { "FIFO", makeFifo }, { "link to /dev/zero", makeZeroLink } };
    for (const auto &bench : benches) {
        for (const auto &kind : kinds) {
            SCOPED_TRACE(std::string(bench.program) + " on a " + kind.name);
            QFile::remove(bench.input);
            ASSERT_TRUE(kind.make(bench.input));
            // A bench that waits on the FIFO reads it as empty in the end,
            // and fails below instead of hanging.
            FifoReleaser releaser({ bench.input });
            const BenchRun run = runBench(bench.program, bench.args(bench.input));
            EXPECT_TRUE(run.exited) << run.errors.toStdString();
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.errors.contains(bench.input + ": Not a regular file"))
                << run.errors.toStdString();
            EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
            EXPECT_FALSE(QFileInfo::exists(made));
            EXPECT_FALSE(QFileInfo::exists(made + ".part"));
        }
    }
}

} // namespace
