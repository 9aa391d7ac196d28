/*
 * Tests the start-up helpers case by case. startsWithoutPuzzle decides from the command line
 * whether to start with no puzzle, and absoluteArguments resolves arguments against a start
 * folder. openArgumentsInOrder hands each argument to an opener callback and stops at the first
 * failure. fitMainWindow works out the main window's rectangle from the grid size, the frame and
 * the free screen area. Each case runs under SCOPED_TRACE, so a failing expectation names its
 * input.
 */
#include "gridwright/core/commandline.h"
#include "gridwright/core/windowfit.h"

#include <gtest/gtest.h>

namespace {

// The switch counts only as the first argument, in either case, and must be exactly -E or -e. A
// trailing -E, a longer -Ex or a bare E still leaves a puzzle to open.
TEST(CommandLine, NoPuzzleSwitch)
{
    const struct
    {
        QStringList args;
        bool noPuzzle;
    } cases[] = {
        { {}, false },
        { { "-E" }, true },
        { { "-e" }, true },
        { { "-E", "a.GW4" }, true },
        { { "a.GW4", "-E" }, false },
        { { "-Ex" }, false },
        { { "E" }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(startsWithoutPuzzle(c.args), c.noPuzzle);
    }
}

// Relative names are joined to /start and absolute ones are kept. A switch passes through
// unchanged only in first place, so a later -E is treated as a file name and becomes /start/-E.
TEST(CommandLine, FileArgumentsAreResolvedFromTheStartFolder)
{
    const struct
    {
        QStringList args;
        QStringList resolved;
    } cases[] = {
        { {}, {} },
        { { "a.GW4", "sub/b", "/abs/c.GW4" }, { "/start/a.GW4", "/start/sub/b", "/abs/c.GW4" } },
        { { "-e", "a.GW4" }, { "-e", "/start/a.GW4" } },
        { { "a.GW4", "-E" }, { "/start/a.GW4", "/start/-E" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(absoluteArguments(c.args, "/start"), c.resolved);
    }
}

// The opener records each name it is given and fails for names in missing. So tried shows where
// opening stopped, and opened counts only the successes before the failure. For example, a, b, c
// with b missing tries a and b, opens 1 and reports b.
TEST(CommandLine, ArgumentsOpenInOrderUntilOneFails)
{
    const struct
    {
        QStringList args;
        QStringList missing;
        QStringList tried;
        int opened;
        QString failed;
    } cases[] = {
        { {}, {}, {}, 0, {} },
        { { "a", "b", "c" }, {}, { "a", "b", "c" }, 3, {} },
        { { "a", "b", "c" }, { "b" }, { "a", "b" }, 1, "b" },
        { { "a", "b" }, { "a" }, { "a" }, 0, "a" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList tried;
        const ArgumentOpenResult r = openArgumentsInOrder(c.args, [&](const QString &name) {
            tried << name;
            return !c.missing.contains(name);
        });
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(r.failed, c.failed);
    }
}

// The outer width is grid plus two margins plus one, plus frameExtra, raised to at least 400. The
// height adds chromeHeight as well: 600 by 300 gives 641 by 421. At x 700 the right edge would
// reach 1341, so x becomes 1000 - 641 = 359.
TEST(WindowFit, Arithmetic)
{
    // Screen 1000 x 700 free; frame adds 10 across and 30 down.
    const struct
    {
        const char *label;
        QSize grid;
        QRect frame;
        QRect expected;
    } cases[] = {
        // 15 x 15 squares of 26: a client area of 391 + 30 + 1 = 422 by 422 + 60.
        { "fits", { 391, 391 }, { 100, 50, 300, 300 }, { 100, 50, 432, 512 } },
        { "narrow grid gets the minimum width",
          { 200, 200 },
          { 100, 50, 300, 300 },
          { 100, 50, 400, 321 } },
        { "exactly the minimum", { 359, 100 }, { 100, 50, 300, 300 }, { 100, 50, 400, 221 } },
        { "one more than the minimum", { 360, 100 }, { 100, 50, 300, 300 }, { 100, 50, 401, 221 } },
        { "wider than the screen", { 1500, 300 }, { 100, 50, 300, 300 }, { 0, 50, 1000, 421 } },
        { "right edge beyond the screen",
          { 600, 300 },
          { 700, 50, 300, 300 },
          { 359, 50, 641, 421 } },
        { "taller than the screen", { 300, 900 }, { 100, 50, 300, 300 }, { 100, 0, 400, 700 } },
        { "bottom edge beyond the screen",
          { 300, 400 },
          { 100, 400, 300, 300 },
          { 100, 179, 400, 521 } },
        // A narrow window is not moved back onto the screen.
        { "narrow window off the right",
          { 100, 100 },
          { 800, 50, 300, 300 },
          { 800, 50, 400, 221 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WindowFitInput in;
        in.gridSize = c.grid;
        in.margin = 15;
        in.chromeHeight = 60;
        in.frame = c.frame;
        in.frameExtra = QSize(10, 30);
        in.maxWidth = 1000;
        in.maxHeight = 700;
        EXPECT_EQ(fitMainWindow(in), c.expected);
    }
}

} // namespace
