/*
 * Tests for reading the main settings from a settings key and writing them back at shut-down, plus
 * the switch into the puzzle folder. In each MainSettingsTest, values of various types are written
 * through the fixture's key, then read() runs readMainSettings. The test checks the returned
 * TMainSettings and also reopens the key to see what was persisted. PuzzleDirTest changes the
 * process's current directory and restores it after every test.
 */
#include "testutil.h"

#include "gridwright/core/mainsettings.h"

#include "platform/settingsstore.h"

#include <QDir>

#include <gtest/gtest.h>

using platform::SettingsKey;

namespace {

// Passed to readMainSettings as the program folder; the folder and file strings fall back to it,
// so "/opt/gw/SETTINGS.BIN" is the default settings file.
const QString ProgramDir = QStringLiteral("/opt/gw");

class MainSettingsTest : public ::testing::Test
{
protected:
    // Members initialize in declaration order, so home is set up before key opens SettingsKeyPath.
    TempHome home;
    SettingsKey key { SettingsKeyPath };

    // A fresh TMainSettings on every call, so no field from an earlier read can leak into the next
    // expectation.
    TMainSettings read()
    {
        TMainSettings s;
        readMainSettings(key, s, ProgramDir);
        return s;
    }
};

TEST_F(MainSettingsTest, FirstStartWritesEveryIntegerButNoStringOrList)
{
    // The key starts empty here, so every value read is a missing one.
    const TMainSettings s = read();
    const QStringList integers = { "Use Count",
                                   "Autofind Alternatives",
                                   "Info on open",
                                   "Cursor Colour",
                                   "Selected Background",
                                   "Selected Foreground",
                                   "Top Margin",
                                   "Bottom Margin",
                                   "Left Margin",
                                   "Right Margin",
                                   "Def Database clue",
                                   "Make backups",
                                   "Def char set",
                                   "Clues by direc",
                                   "Auto Lexidor format",
                                   "Check Intersects",
                                   "British English",
                                   "Clue Gutter",
                                   "Clue Width",
                                   "Column Space",
                                   "Recent Files",
                                   "Def X",
                                   "Def Y",
                                   "Window Height",
                                   "Window Width" };
    // The defaults written back reach the file in one write.
    EXPECT_EQ(key.fileWrites(), 1);
    // Read back from the file, as the next start would see it.
    SettingsKey reopened(SettingsKeyPath);
    // The names must be stored as integers; together with the count check below, nothing else may
    // have been written.
    for (const QString &name : integers) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(reopened.valueType(name), SettingsKey::Type::Integer);
    }
    EXPECT_EQ(reopened.valueNames().size(), integers.size());
    // Three defaults are spot-checked through the reopened key, proving the write-back reached the
    // file.
    EXPECT_EQ(reopened.readInteger("Selected Background"), 0x80FFFF);
    EXPECT_EQ(reopened.readInteger("Auto Lexidor format"), 1);
    EXPECT_EQ(reopened.readInteger("Window Height"), 440);

    // The string and list defaults appear only in the returned struct, since none of them was
    // written.
    EXPECT_EQ(s.ListDir, ProgramDir);
    EXPECT_EQ(s.SettingsFile, ProgramDir + "/SETTINGS.BIN");
    EXPECT_EQ(s.DefTemplate, "Default");
    EXPECT_EQ(s.NoClueText, "No Clue");
    EXPECT_EQ(s.ListUsage.MaxNum, 2000);
    EXPECT_TRUE(s.AutoLxdrFormat);
    EXPECT_EQ(s.DefX, 15);
}

TEST_F(MainSettingsTest, ValueOfAnotherTypeIsReplacedByTheDefault)
{
    // A string stored under an integer name is read as absent: the default 50 is used and written
    // back over it.
    key.writeString("Clue Width", "wide");
    const TMainSettings s = read();
    EXPECT_EQ(s.ClueWidth, 50);
    EXPECT_EQ(SettingsKey(SettingsKeyPath).readInteger("Clue Width"), 50);
}

TEST_F(MainSettingsTest, TruthinessPerValue)
{
    // Two rules show in the table: Info on open, Autofind Alternatives and Check Intersects treat
    // any nonzero value (2, -1, 7) as true. The other four are true only for exactly 1, so 2 or 3
    // reads as false.
    const struct
    {
        const char *name;
        int stored;
        bool TMainSettings::*field;
        bool expected;
    } cases[] = {
        { "Info on open", 2, &TMainSettings::InfoOnOpen, true },
        { "Info on open", 0, &TMainSettings::InfoOnOpen, false },
        { "Autofind Alternatives", -1, &TMainSettings::AutofindAlternatives, true },
        { "Check Intersects", 7, &TMainSettings::CheckIntersects, true },
        { "Make backups", 2, &TMainSettings::MakeBackups, false },
        { "Make backups", 1, &TMainSettings::MakeBackups, true },
        { "Clues by direc", 2, &TMainSettings::CluesByDirection, false },
        { "Clues by direc", 1, &TMainSettings::CluesByDirection, true },
        { "Auto Lexidor format", 0, &TMainSettings::AutoLxdrFormat, false },
        { "Auto Lexidor format", 2, &TMainSettings::AutoLxdrFormat, false },
        { "British English", 1, &TMainSettings::BritishEnglish, true },
        { "British English", 3, &TMainSettings::BritishEnglish, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " = " << c.stored);
        key.writeInteger(c.name, c.stored);
        // Each case overwrites the value and reads again; the member pointer picks the field under
        // test.
        EXPECT_EQ(read().*c.field, c.expected);
    }
}

TEST_F(MainSettingsTest, FiveStringsAreTakenTogether)
{
    // All five strings are written each time; only No Clue text varies, so its emptiness decides
    // the outcome.
    const auto writeAll = [this](const QString &noClue) {
        key.writeString("List Dir", "/lists");
        key.writeString("Settings File", "/s/SETTINGS.BIN");
        key.writeString("Template Dir", "/templates");
        key.writeString("Def Template", "Blocked");
        key.writeString("No Clue text", noClue);
    };
    writeAll("(none)");
    TMainSettings s = read();
    EXPECT_EQ(s.ListDir, "/lists");
    EXPECT_EQ(s.SettingsFile, "/s/SETTINGS.BIN");
    EXPECT_EQ(s.TemplateDir, "/templates");
    EXPECT_EQ(s.DefTemplate, "Blocked");
    EXPECT_EQ(s.NoClueText, "(none)");

    // One empty string among the five makes all five fall back, not just No Clue text.
    writeAll(QString());
    s = read();
    EXPECT_EQ(s.ListDir, ProgramDir);
    EXPECT_EQ(s.SettingsFile, ProgramDir + "/SETTINGS.BIN");
    EXPECT_EQ(s.TemplateDir, ProgramDir);
    EXPECT_EQ(s.DefTemplate, "Default");
    EXPECT_EQ(s.NoClueText, "No Clue");
    // Nothing is written back.
    EXPECT_EQ(SettingsKey(SettingsKeyPath).readString("List Dir"), "/lists");

    // A missing Template Dir has the same effect: ListDir reverts even though "/lists" is still
    // stored.
    key.deleteValue("Template Dir");
    key.writeString("No Clue text", "(none)");
    EXPECT_EQ(read().ListDir, ProgramDir);
}

TEST_F(MainSettingsTest, ListUsageByLength)
{
    const QByteArray sixteen = QByteArray::fromHex("0a000000"
                                                   "14000000"
                                                   "e8030000"
                                                   "1e000000");
    // Sixteen bytes fill the four fields in order, while eight fill only the first two and zero
    // the rest. Any other length (empty, seventeen) gives the defaults 5, 5, 2000, 5. So does a
    // string value, even one spelling out those same numbers.
    const struct
    {
        const char *label;
        QByteArray bytes;
        bool binary;
        ListUsageSettings expected;
    } cases[] = {
        { "empty", QByteArray(), true, { 5, 5, 2000, 5 } },
        { "eight bytes", sixteen.left(8), true, { 10, 20, 0, 0 } },
        { "sixteen bytes", sixteen, true, { 10, 20, 1000, 30 } },
        { "seventeen bytes", sixteen + '\x01', true, { 5, 5, 2000, 5 } },
        { "string", QByteArray(), false, { 5, 5, 2000, 5 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.binary)
            key.writeBinary("List Usage", c.bytes);
        else
            key.writeString("List Usage", "5,5,2000,5");
        const ListUsageSettings u = read().ListUsage;
        EXPECT_EQ(u.MinAnagScore, c.expected.MinAnagScore);
        EXPECT_EQ(u.MaxAnags, c.expected.MaxAnags);
        EXPECT_EQ(u.MaxNum, c.expected.MaxNum);
        EXPECT_EQ(u.MinFindScore, c.expected.MinFindScore);
    }
    // The last case wrote the string form, and reading leaves it a string.
    EXPECT_EQ(SettingsKey(SettingsKeyPath).valueType("List Usage"), SettingsKey::Type::String);
}

TEST_F(MainSettingsTest, RecentFilesAreAtMostFiveAndNeverEmpty)
{
    // The count says 8, but only File_0 to File_4 are considered. File_1 is empty and File_2 is
    // missing, so both are skipped, leaving entries 0, 3 and 4.
    key.writeInteger("Recent Files", 8);
    for (int n = 0; n < 8; ++n)
        key.writeString(QStringLiteral("File_%1").arg(n), QStringLiteral("/p/%1.GW4").arg(n));
    key.writeString("File_1", QString());
    key.deleteValue("File_2");
    EXPECT_EQ(read().RecentFiles, (QStringList { "/p/0.GW4", "/p/3.GW4", "/p/4.GW4" }));

    // A negative count yields no entries rather than failing.
    key.writeInteger("Recent Files", -3);
    EXPECT_TRUE(read().RecentFiles.isEmpty());
}

TEST_F(MainSettingsTest, DefaultSizeStaysInTheNewDialogsRange)
{
    const struct
    {
        int stored, expected;
    } cases[] = { { 40, 40 }, { 3, 3 },     { 100, 100 }, { 2, 3 },
                  { 0, 3 },   { 101, 100 }, { -5, 3 },    { 100000, 100 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        key.writeInteger("Def X", c.stored);
        key.writeInteger("Def Y", c.stored);
        const TMainSettings s = read();
        EXPECT_EQ(s.DefX, c.expected);
        EXPECT_EQ(s.DefY, c.expected);
    }
}

TEST_F(MainSettingsTest, AnagramList)
{
    // An absent or empty Anagram List gives an empty string. A string is taken as it is. An
    // integer gives "Default" and, unlike the integer settings, is not rewritten, so its type
    // stays Integer.
    EXPECT_EQ(read().AnagramList, QString());
    key.writeString("Anagram List", QString());
    EXPECT_EQ(read().AnagramList, QString());
    key.writeString("Anagram List", "Big");
    EXPECT_EQ(read().AnagramList, "Big");
    key.writeInteger("Anagram List", 4);
    EXPECT_EQ(read().AnagramList, "Default");
    EXPECT_EQ(SettingsKey(SettingsKeyPath).valueType("Anagram List"), SettingsKey::Type::Integer);
}

TEST_F(MainSettingsTest, ShutDownWritesSizeFolderAndRecentFiles)
{
    key.writeString("File_3", "/old/stays.GW4");
    // Window size, Puzzle Dir, the count and File_0..File_n-1 are written together in a single
    // file write.
    writeShutdownSettings(key, 500, 420, "/home/me/puzzles", { "/a.GW4", "/b.GW4" });
    EXPECT_EQ(key.fileWrites(), 2); // one for File_3, one for the shut-down
    SettingsKey reopened(SettingsKeyPath);
    EXPECT_EQ(reopened.readInteger("Window Width"), 500);
    EXPECT_EQ(reopened.readInteger("Window Height"), 420);
    EXPECT_EQ(reopened.readString("Puzzle Dir"), "/home/me/puzzles");
    EXPECT_EQ(reopened.readInteger("Recent Files"), 2);
    EXPECT_EQ(reopened.readString("File_1"), "/b.GW4");
    // Entries beyond the new count are left in place, not deleted.
    EXPECT_EQ(reopened.readString("File_3"), "/old/stays.GW4");
}

class PuzzleDirTest : public ::testing::Test
{
protected:
    // enterPuzzleDir changes the process's current directory. Restoring it in TearDown keeps later
    // tests from running inside a temporary directory that has since been removed.
    QString saved = QDir::currentPath();
    QTemporaryDir dir;
    void TearDown() override { QDir::setCurrent(saved); }
};

TEST_F(PuzzleDirTest, FallsBackToThePuzzlesFolderThenStays)
{
    const QString program = dir.filePath("program");
    QDir().mkpath(program + "/Puzzles");
    QDir().mkpath(dir.filePath("mine"));

    // An existing folder is entered as given.
    ASSERT_TRUE(enterPuzzleDir(dir.filePath("mine"), program));
    // Paths are compared in canonical form, so links in the temporary path do not matter.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("mine")).canonicalPath());

    // A folder that does not exist falls back to Puzzles under the program folder.
    ASSERT_TRUE(enterPuzzleDir(dir.filePath("gone"), program));
    EXPECT_EQ(QDir::currentPath(), QDir(program + "/Puzzles").canonicalPath());

    QDir::setCurrent(dir.filePath("mine"));
    // If neither folder exists, the call reports failure and the current directory stays where it
    // was.
    EXPECT_FALSE(enterPuzzleDir(dir.filePath("gone"), dir.filePath("nowhere")));
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("mine")).canonicalPath());
}

} // namespace
