// Fills a crossword pattern from word lists, without any window, and says
// how long it took:
//   fill-bench --list L.LST [--list ...] [--min-score N] [--opt none|weak|strong]
//              [--seed S] [--runs N] [--restart-unit N] [--time-limit SECONDS]
//              [--rating-limit N] [--backjump] [--propagation-unit N]
//              [--report-score N] PUZZLE
// PUZZLE is a puzzle file (.GW4, read by the program's own reader) or a text
// grid of '.' (empty), '#' (block) and letters. The fill covers the region
// connected to the first incomplete word in reading order.
// Several lists act as one; a word in more than one keeps the first list's
// score. Prints one line
// "result=CODE seconds=T words=N mean=M restarts=R ratings=K" (CODE is the
// fill result, "stopped" when a limit ran out; R the times the search started
// again, K the candidates it rated), then the grid in UTF-8.
// With --runs N the fill runs N times, with the seeds S to S+N-1, each run's
// line starting "seed=S", and a last line sums them up:
// "filled=F of=N median=T p90=T", over the times of all runs. --restart-unit
// sets the backtracks per unit of the search's restart limit (0: no restarts).
// --rating-limit stops a run, as Stop does, at the first change of depth after
// N ratings: a budget that, unlike the time limit, does not depend on the
// machine or its load. --backjump fills with the complete search from the
// start, jumping back to the latest slot that took part in emptying a slot,
// instead of the quicker search that Gridwright runs first. --propagation-unit
// sets the failed placements per unit of the restart limit of the runs after
// the first, which follow each placement through the grid (0: those runs use
// the quicker search too).

#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "gridwright/words/autofill.h"
#include "platform/codepage.h"
#include "platform/notice.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The words of several lists as one source, first list first.
class MergedSource : public FillWordSource
{
public:
    std::vector<std::unique_ptr<WordListFillSource>> parts;

    std::string LoadWordLen(int length, int minScore) override
    {
        const size_t rec = size_t(length) + 1;
        std::string merged;
        for (const auto &part : parts) {
            const std::string more = part->LoadWordLen(length, minScore);
            std::string next;
            size_t a = 0, b = 0;
            while (a < merged.size() || b < more.size()) {
                const int c = a == merged.size() ? 1
                    : b == more.size()           ? -1
                                       : merged.compare(a, size_t(length), more, b, size_t(length));
                if (c <= 0) {
                    next.append(merged, a, rec);
                    a += rec;
                    if (c == 0)
                        b += rec;
                } else {
                    next.append(more, b, rec);
                    b += rec;
                }
            }
            merged.swap(next);
        }
        return merged;
    }
    void CloseList() override
    {
        for (const auto &part : parts)
            part->CloseList();
    }
};

const char *resultName(TFillResult r)
{
    static const char *const names[]
        = { "frOK", "frNothingToFill", "frTooLong", "frNoFit", "frNoSlot", "frNoPangram" };
    return names[r];
}

// A puzzle file as the program opens it. A refusal becomes the error; a
// notice the reader goes on after is printed.
bool readPuzzleFile(const QByteArray &bytes, FillGrid &grid, std::string &error)
{
    platform::setNoticeSink([](const platform::Notice &notice) {
        std::fprintf(stderr, "%s\n", qPrintable(notice.text));
    });
    try {
        TStreamReader in(bytes);
        const QSize size = ReadPuzzleHeader(in);
        TGrid puzzle(size.width(), size.height(), QString());
        puzzle.ReadFromStream(in, true, false, {});
        grid = FillGrid::fromGrid(puzzle);
    } catch (const EPuzzleFormatError &e) {
        error = e.what();
    } catch (const EReadError &) {
        error = "File is corrupted";
    }
    platform::setNoticeSink({});
    return error.empty();
}

// Stops the search once it has rated its budget of candidates.
struct RatingBudget : FillSink
{
    TAutoFill *fill = nullptr;
    std::int64_t limit = 0;
    void drawTryWord(int, int, bool, const std::string &) override
    {
        if (limit > 0 && fill->Ratings() >= limit)
            fill->StopState = 1;
    }
};

struct Options
{
    int minScore = 0;
    TFillOptimisation opt = foWeak;
    double timeLimit = 0;
    int restartUnit = DefaultRestartUnit;
    int propagationUnit = DefaultPropagationUnit;
    std::int64_t ratingLimit = 0;
    bool backjump = false;
    int reportScore = 40;
};

struct RunResult
{
    const char *result;
    bool filled;
    double seconds;
    int words;
    int atLeast; // words placed scoring at least the reported score
    double mean;
    int restarts;
    std::int64_t ratings;
    std::string text;
};

RunResult fillOnce(const FillGrid &grid, FillWordSource &source, const Options &o,
                   std::uint32_t seed)
{
    SeededFillRandom random(seed);
    const double timeLimit = o.timeLimit;
    RatingBudget budget;
    budget.limit = o.ratingLimit;
    TAutoFill fill(grid, &source, o.minScore, nullptr, random, &budget);
    budget.fill = &fill;
    fill.Optimisation = o.opt;
    fill.RestartUnit = o.restartUnit;
    fill.PropagationUnit = o.propagationUnit;
    fill.Backjump = o.backjump;

    // The time limit stops the search the way the Stop button does.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        if (timeLimit <= 0)
            return;
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::duration<double>(timeLimit),
                           [&] { return finished; }))
            fill.StopState = 1;
    });

    const auto start = std::chrono::steady_clock::now();
    fill.SetupSlots();
    bool filled = false;
    if (fill.ResultCode == frOK)
        filled = fill.Search(0);
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    watchdog.join();

    const char *result = resultName(fill.ResultCode);
    if (fill.ResultCode == frOK && !filled)
        result = fill.StopState != 0 ? "stopped" : resultName(frNoFit);
    int themes = 0, words = 0;
    const int sum = fill.SumScores(themes, words);
    int atLeast = 0;
    for (int length = 2; length <= MaxWordLength; ++length) {
        const TAutoWordList *list = fill.ListFor(length);
        for (int rec = 0; list && rec < list->Count; ++rec)
            atLeast
                += list->InUse(rec) && !list->InGrid(rec) && list->ListScore(rec) >= o.reportScore;
    }
    return { result,          filled,         seconds,
             words,           atLeast,        words > 0 ? double(sum) / words : 0.0,
             fill.Restarts(), fill.Ratings(), fill.Grid().toText() };
}

int usage()
{
    std::fprintf(stderr,
                 "usage: fill-bench --list L.LST [--list ...] [--min-score N] "
                 "[--opt none|weak|strong] [--seed S] [--runs N] [--restart-unit N] "
                 "[--time-limit SECONDS] [--rating-limit N] [--backjump] "
                 "[--propagation-unit N] [--report-score N] PUZZLE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList listFiles;
    QString puzzle;
    Options o;
    std::uint32_t seed = 1;
    int runs = 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--list" && hasValue) {
            listFiles << args[++i];
        } else if (a == "--min-score" && hasValue) {
            o.minScore = args[++i].toInt(&ok);
        } else if (a == "--seed" && hasValue) {
            seed = args[++i].toUInt(&ok);
        } else if (a == "--restart-unit" && hasValue) {
            o.restartUnit = args[++i].toInt(&ok);
            ok = ok && o.restartUnit >= 0;
        } else if (a == "--propagation-unit" && hasValue) {
            o.propagationUnit = args[++i].toInt(&ok);
            ok = ok && o.propagationUnit >= 0;
        } else if (a == "--runs" && hasValue) {
            runs = args[++i].toInt(&ok);
            ok = ok && runs >= 1;
        } else if (a == "--time-limit" && hasValue) {
            o.timeLimit = args[++i].toDouble(&ok);
        } else if (a == "--rating-limit" && hasValue) {
            o.ratingLimit = args[++i].toLongLong(&ok);
            ok = ok && o.ratingLimit >= 0;
        } else if (a == "--report-score" && hasValue) {
            o.reportScore = args[++i].toInt(&ok);
        } else if (a == "--backjump") {
            o.backjump = true;
        } else if (a == "--opt" && hasValue) {
            const QString v = args[++i];
            ok = v == "none" || v == "weak" || v == "strong";
            o.opt = v == "none" ? foNone : v == "strong" ? foStrong : foWeak;
        } else if (!a.startsWith("--") && puzzle.isEmpty()) {
            puzzle = a;
        } else {
            return usage();
        }
        if (!ok)
            return usage();
    }
    if (listFiles.isEmpty() || puzzle.isEmpty())
        return usage();

    // Read as the program opens a puzzle: a FIFO, a device or a file that
    // reads without end is refused.
    platform::RegularFile file(puzzle, platform::MaxWholeFileBytes);
    std::optional<QByteArray> whole;
    if (file.open(QIODevice::ReadOnly))
        whole = file.readWhole();
    if (!whole) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(puzzle), qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray &bytes = *whole;
    FillGrid grid;
    std::string error;
    const bool read = QFileInfo(puzzle).suffix().compare("GW4", Qt::CaseInsensitive) == 0
        ? readPuzzleFile(bytes, grid, error)
        : FillGrid::fromText(bytes.toStdString(), grid, &error);
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(puzzle), error.c_str());
        return 1;
    }
    // Start at the first incomplete word in reading order.
    bool found = false;
    for (int r = 1; r <= grid.Rows && !found; ++r) {
        for (int c = 1; c <= grid.Cols && !found; ++c) {
            for (bool across : { true, false }) {
                if (!found && grid.StartsWord(c, r, across)
                    && grid.GetWord(c, r, across).find(EmptyLetter) != std::string::npos) {
                    grid.CursorCol = c;
                    grid.CursorRow = r;
                    grid.Across = across;
                    found = true;
                }
            }
        }
    }

    std::vector<std::unique_ptr<TWordList>> lists;
    try {
        for (const QString &name : listFiles) {
            if (!QFile::exists(name)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
                return 1;
            }
            lists.push_back(std::make_unique<TWordList>(name));
        }
    } catch (const WordListError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const platform::CodePage &codePage = lists.front()->codePage();
    std::vector<double> times;
    int filledRuns = 0;
    long long placed = 0, atLeast = 0;
    for (int run = 0; run < runs; ++run) {
        const std::uint32_t runSeed = seed + std::uint32_t(run);
        // Each fill closes its lists once it has loaded them.
        MergedSource source;
        try {
            for (const auto &list : lists)
                source.parts.push_back(std::make_unique<WordListFillSource>(*list));
        } catch (const WordListError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        const RunResult r = fillOnce(grid, source, o, runSeed);
        if (runs > 1)
            std::printf("seed=%u ", runSeed);
        std::printf(
            "result=%s seconds=%.3f words=%d mean=%.2f restarts=%d ratings=%lld atleast%d=%d\n",
            r.result, r.seconds, r.words, r.mean, r.restarts, static_cast<long long>(r.ratings),
            o.reportScore, r.atLeast);
        // The letters are the list's bytes: shown in its code page.
        std::fputs(codePage.toQString(r.text).toUtf8().constData(), stdout);
        std::fflush(stdout);
        times.push_back(r.seconds);
        filledRuns += r.filled;
        placed += r.words;
        atLeast += r.atLeast;
    }
    if (runs > 1) {
        std::sort(times.begin(), times.end());
        // Nearest rank: the time that half (nine tenths) of the runs stayed within.
        auto rank = [&](int percent) {
            const size_t n = times.size();
            return times[std::min(n - 1, (n * size_t(percent) + 99) / 100 - 1)];
        };
        std::printf("filled=%d of=%d median=%.3f p90=%.3f max=%.3f words=%lld atleast%d=%lld "
                    "share=%.1f%%\n",
                    filledRuns, runs, rank(50), rank(90), times.back(), placed, o.reportScore,
                    atLeast, placed > 0 ? 100.0 * double(atLeast) / double(placed) : 0.0);
    }
    return 0;
}
