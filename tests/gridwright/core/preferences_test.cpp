// The preferences as the next start reads them: every page written through
// the settings key and read back by the readers that start-up uses.

#include "testutil.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/preferences.h"

#include "platform/settingsstore.h"

#include <gtest/gtest.h>

using platform::SettingsKey;

namespace {

const QString ProgramDir = QStringLiteral("/opt/gw");

class PreferencesTest : public ::testing::Test
{
protected:
    TempHome home;

    // What the next start reads, from a key opened afresh.
    TMainSettings nextStart()
    {
        SettingsKey key(SettingsKeyPath);
        TMainSettings s;
        readMainSettings(key, s, ProgramDir);
        return s;
    }

    void save(const TPreferences &p, const TMainSettings &inUse)
    {
        SettingsKey key(SettingsKeyPath);
        writePreferences(key, p, inUse);
    }
};

TEST_F(PreferencesTest, EveryOptionColourAndClueSettingIsReadBack)
{
    const TMainSettings first = nextStart();
    TPreferences p = preferencesOf(first);
    // Each changed from its default, and the colours beyond the basic ones.
    p.AutofindAlternatives = true;
    p.MakeBackups = true;
    p.InfoOnOpen = true;
    p.CursorColor = 0xFF0000;
    p.SelectedBackground = 0x123456;
    p.SelectedForeground = 0x00FF00;
    p.CluesByDirection = true;
    p.DefDatabaseClue = 2;
    p.AutoLxdrFormat = false;
    p.NoClueText = QStringLiteral("(no clue yet)");
    save(p, first);

    const TPreferences back = preferencesOf(nextStart());
    EXPECT_TRUE(back.AutofindAlternatives);
    EXPECT_TRUE(back.MakeBackups);
    EXPECT_TRUE(back.InfoOnOpen);
    EXPECT_EQ(back.CursorColor, 0xFF0000u);
    EXPECT_EQ(back.SelectedBackground, 0x123456u);
    EXPECT_EQ(back.SelectedForeground, 0x00FF00u);
    EXPECT_TRUE(back.CluesByDirection);
    EXPECT_EQ(back.DefDatabaseClue, 2);
    EXPECT_FALSE(back.AutoLxdrFormat);
    EXPECT_EQ(back.NoClueText, QStringLiteral("(no clue yet)"));

    // And back to the defaults: the Booleans are written as 0, not left.
    save(preferencesOf(first), first);
    const TPreferences reset = preferencesOf(nextStart());
    EXPECT_FALSE(reset.AutofindAlternatives);
    EXPECT_FALSE(reset.MakeBackups);
    EXPECT_TRUE(reset.AutoLxdrFormat);
    EXPECT_EQ(reset.CursorColor, 255u);
    EXPECT_EQ(reset.NoClueText, QStringLiteral("No Clue"));
}

TEST_F(PreferencesTest, SavedNoClueTextSurvivesAKeyWithoutTheFolders)
{
    // A first start writes no folder, and the text is read only together
    // with them.
    TMainSettings inUse = nextStart();
    TPreferences p = preferencesOf(inUse);
    p.NoClueText = QStringLiteral("?");
    save(p, inUse);
    const TMainSettings s = nextStart();
    EXPECT_EQ(s.NoClueText, QStringLiteral("?"));
    EXPECT_EQ(s.ListDir, ProgramDir);
    EXPECT_EQ(s.DefTemplate, QStringLiteral("Default"));

    // Folders the user set stay as they are.
    {
        SettingsKey key(SettingsKeyPath);
        key.writeString(QStringLiteral("List Dir"), QStringLiteral("/my/lists"));
    }
    inUse = nextStart();
    save(p, inUse);
    EXPECT_EQ(nextStart().ListDir, QStringLiteral("/my/lists"));
}

TEST_F(PreferencesTest, ApplyChangesOnlyThePreferenceFields)
{
    TMainSettings s;
    s.ClueWidth = 70;
    s.DefX = 21;
    TPreferences p = preferencesOf(s);
    p.InfoOnOpen = true;
    p.SelectedForeground = 0xFFFFFF;
    applyPreferences(p, s);
    EXPECT_TRUE(s.InfoOnOpen);
    EXPECT_EQ(s.SelectedForeground, 0xFFFFFFu);
    EXPECT_EQ(s.ClueWidth, 70);
    EXPECT_EQ(s.DefX, 21);
}

} // namespace
