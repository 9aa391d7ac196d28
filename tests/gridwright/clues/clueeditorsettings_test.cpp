// The clue editor's look-up files and dictionary tools as the next start
// reads them: written through the settings key and read back.

#include "testutil.h"

#include "gridwright/clues/dicttools.h"
#include "gridwright/clues/lookups.h"
#include "gridwright/core/mainsettings.h"

#include "platform/settingsstore.h"

#include <gtest/gtest.h>

using platform::SettingsKey;

namespace {

class ClueEditorSettingsTest : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F(ClueEditorSettingsTest, LookupFilesAreReadBackInOrder)
{
    const QList<TLookupList> lists = {
        { QStringLiteral("/data/symbols.txt"), QStringLiteral("&Symbols") },
        { QStringLiteral("/data/my phrases.txt"), QStringLiteral("Phrases") },
    };
    {
        // This key sits in its own block, so it is destroyed before the reading key is opened, as
        // it would be between two starts.
        SettingsKey key(SettingsKeyPath);
        WriteLookupSettings(key, lists);
    }
    SettingsKey key(SettingsKeyPath);
    const QList<TLookupList> back = ReadLookupSettings(key);
    ASSERT_EQ(back.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].FileName, lists[i].FileName);
        EXPECT_EQ(back[i].Caption, lists[i].Caption);
    }

    // Fewer files later: the count decides, older entries are not read.
    WriteLookupSettings(key, lists.mid(1));
    // lists.mid(1) wrote only the second entry, so a fresh key reads one list, "Phrases", even
    // though two entries were written earlier.
    SettingsKey again(SettingsKeyPath);
    const QList<TLookupList> one = ReadLookupSettings(again);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].Caption, QStringLiteral("Phrases"));
}

TEST_F(ClueEditorSettingsTest, DictionaryToolsAreReadBackInOrder)
{
    // Seven tools, with DDE service and topic set only on tool 3, so the others check that empty
    // strings come back empty.
    QList<TDict> tools(7);
    for (int n = 0; n < tools.size(); ++n) {
        tools[n].Name = QStringLiteral("Tool %1").arg(n);
        tools[n].ExeOnly = QStringLiteral("/usr/bin/tool%1").arg(n);
        tools[n].ExeName = QStringLiteral("\"/usr/bin/tool%1\" --look %s").arg(n);
    }
    tools[3].DdeService = QStringLiteral("SERVICE");
    tools[3].DdeTopic = QStringLiteral("Topic");
    {
        SettingsKey key(SettingsKeyPath);
        WriteDictTools(key, tools);
    }
    SettingsKey key(SettingsKeyPath);
    const QList<TDict> back = ReadDictTools(key);
    ASSERT_EQ(back.size(), tools.size());
    for (int n = 0; n < tools.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(back[n].Name, tools[n].Name);
        EXPECT_EQ(back[n].ExeOnly, tools[n].ExeOnly);
        EXPECT_EQ(back[n].ExeName, tools[n].ExeName);
        EXPECT_EQ(back[n].DdeService, tools[n].DdeService);
        EXPECT_EQ(back[n].DdeTopic, tools[n].DdeTopic);
    }

    // Writing an empty list must clear the tools, and the count under "Dict Num" must read 0.
    WriteDictTools(key, {});
    SettingsKey again(SettingsKeyPath);
    EXPECT_TRUE(ReadDictTools(again).isEmpty());
    EXPECT_EQ(again.readInteger(QStringLiteral("Dict Num")), 0);
}

} // namespace
