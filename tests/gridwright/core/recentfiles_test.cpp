/*
 * Checks the recent-files helpers through case tables: adding and removing names in a list kept to
 * five entries, latest first, with names matched ignoring case; turning a full path into a short
 * menu name relative to the current folder; and building numbered menu captions. Each table row
 * runs under SCOPED_TRACE, so a failure reports which case broke.
 */
#include "gridwright/core/recentfiles.h"

#include <gtest/gtest.h>

namespace {

// Each step adds (+) or removes (-) a name; the list after the last step.
TEST(RecentFiles, AddAndRemove)
{
    // Each case starts from its own list, applies its steps in order and compares the result with
    // the whole expected list.
    const struct
    {
        const char *label;
        QStringList start;
        QStringList steps;
        QStringList expected;
    } cases[] = {
        { "six closed keep the five latest, latest first",
          {},
          { "+/p/1.GW4", "+/p/2.GW4", "+/p/3.GW4", "+/p/4.GW4", "+/p/5.GW4", "+/p/6.GW4" },
          { "/p/6.GW4", "/p/5.GW4", "/p/4.GW4", "/p/3.GW4", "/p/2.GW4" } },
        { "a listed name moves to the top without a duplicate, case ignored",
          { "/p/1.GW4", "/p/2.GW4", "/p/3.GW4" },
          { "+/P/3.gw4" },
          { "/P/3.gw4", "/p/1.GW4", "/p/2.GW4" } },
        { "the top one added again stays alone at the top",
          { "/p/1.GW4", "/p/2.GW4" },
          { "+/p/1.GW4" },
          { "/p/1.GW4", "/p/2.GW4" } },
        { "a full list takes a listed name without losing the last",
          { "/p/1.GW4", "/p/2.GW4", "/p/3.GW4", "/p/4.GW4", "/p/5.GW4" },
          { "+/p/4.GW4" },
          { "/p/4.GW4", "/p/1.GW4", "/p/2.GW4", "/p/3.GW4", "/p/5.GW4" } },
        { "removal goes by name, case ignored, wherever it stands",
          { "/p/1.GW4", "/p/2.GW4", "/p/3.GW4" },
          { "-/P/2.gw4" },
          { "/p/1.GW4", "/p/3.GW4" } },
        { "removing a name not listed changes nothing",
          { "/p/1.GW4" },
          { "-/p/9.GW4" },
          { "/p/1.GW4" } },
        { "a name that only shares a prefix stays",
          { "/p/1.GW4", "/p/1.GW4.BAK" },
          { "-/p/1.GW4" },
          { "/p/1.GW4.BAK" } },
    };
    // The list is copied from start, so no case sees the changes made by another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QStringList list = c.start;
        for (const QString &step : c.steps) {
            // Any step without a leading '+' counts as a removal; mid(1) drops the sign before the
            // name is passed on.
            if (step.startsWith('+'))
                addRecentName(list, step.mid(1));
            else
                removeRecentName(list, step.mid(1));
        }
        // QStringList equality depends on order, so this checks the latest-first order as well as
        // the names.
        EXPECT_EQ(list, c.expected);
    }
}

// Worked example: "/home/ann/abcde/" is 16 characters, one over the limit, so it is cut after
// "/home/ann/", the last '/' within the first 15, and "..." is added before "/P1".
TEST(RecentFiles, ShortMenuNames)
{
    const struct
    {
        const char *fileName;
        const char *currentDir;
        const char *expected;
    } cases[] = {
        // In the current folder: the base name alone, the folder matched
        // ignoring case.
        { "/home/ann/P1.GW4", "/home/ann", "P1" },
        { "/HOME/Ann/P1.GW4", "/home/ann", "P1" },
        // A short folder (15 characters with its '/') shows whole.
        { "/home/ann/abcd/P1.GW4", "/tmp", "/home/ann/abcd/P1" },
        // A longer one is cut after its last '/' within 15 characters.
        { "/home/ann/abcde/P1.GW4", "/tmp", "/home/ann/.../P1" },
        { "/home/ann/puzzles/sunday/week12/P1.GW4", "/tmp", "/home/ann/.../P1" },
        // No '/' after the third character: the first 15 stay.
        { "/verylongfoldername/P1.GW4", "/tmp", "/verylongfolder.../P1" },
        // Only the last extension goes.
        { "/p/my.puzzle.GW4", "/tmp", "/p/my.puzzle" },
        { "/P1.GW4", "/tmp", "/P1" },
        { "/P1.GW4", "/", "P1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName);
        // The expected names are UTF-8 literals, turned into QString before comparing.
        EXPECT_EQ(ShortMenuName(c.fileName, c.currentDir), QString::fromUtf8(c.expected));
    }
}

// The zero-based index becomes the digit after '&'. A '&' in the shown name is doubled, so Qt
// displays it as a literal character rather than treating it as an accelerator.
TEST(RecentFiles, MenuCaptionsNumberTheItemsAndShowAmpersands)
{
    EXPECT_EQ(recentMenuCaption(0, "/p/a.GW4", "/p"), "&1 a");
    // Index 4 gives "&5", and the '&' in the base name is doubled.
    EXPECT_EQ(recentMenuCaption(4, "/p/Tom & Jerry.GW4", "/p"), "&5 Tom && Jerry");
    // The folder is not the current one, so it stays in the name, and its '&' is doubled as well.
    EXPECT_EQ(recentMenuCaption(1, "/R&D/x.GW4", "/tmp"), "&2 /R&&D/x");
}

} // namespace
