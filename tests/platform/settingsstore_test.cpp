#include "platform/settingsstore.h"
#include "testutil.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::SettingsKey;

namespace {
const QString kKey = QStringLiteral("\\Software\\Maker\\Program\\4.0");
}

TEST(SettingsStore, ValuesPersistWithTheirTypes)
{
    TempHome home;
    {
        SettingsKey key(kKey);
        ASSERT_TRUE(key.isOpen());
        EXPECT_TRUE(key.writeInteger(QStringLiteral("Use Count"), -5));
        EXPECT_TRUE(key.writeString(QStringLiteral("List Dir"), QStringLiteral("C:\\a \"b\"\nc é")));
        EXPECT_TRUE(key.writeBinary(QStringLiteral("List Usage"), QByteArray("\x05\x00\xff", 3)));
        EXPECT_TRUE(key.writeBinary(QStringLiteral("Empty"), QByteArray()));
    }
    SettingsKey key(kKey);
    EXPECT_EQ(key.readInteger(QStringLiteral("Use Count")), -5);
    EXPECT_EQ(key.readString(QStringLiteral("List Dir")), QStringLiteral("C:\\a \"b\"\nc é"));
    EXPECT_EQ(key.readBinary(QStringLiteral("List Usage")), QByteArray("\x05\x00\xff", 3));
    EXPECT_EQ(key.readBinary(QStringLiteral("Empty")), QByteArray());
    EXPECT_TRUE(key.fileName().endsWith(QStringLiteral("config/Maker/Program/4.0.reg")));
    const QByteArray text = readWholeFile(key.fileName());
    EXPECT_TRUE(text.contains("\"Use Count\"=dword:fffffffb")) << text.constData();
    EXPECT_TRUE(text.contains("\"List Usage\"=hex:05,00,ff")) << text.constData();
}

TEST(SettingsStore, WrongTypeReadsAsMissing)
{
    TempHome home;
    SettingsKey key(kKey);
    key.writeString(QStringLiteral("Def X"), QStringLiteral("15"));
    EXPECT_FALSE(key.readInteger(QStringLiteral("Def X")).has_value());
    EXPECT_FALSE(key.readBinary(QStringLiteral("Def X")).has_value());
    EXPECT_TRUE(key.readString(QStringLiteral("Def X")).has_value());
}

TEST(SettingsStore, ReadRegistryIntegerWritesTheDefaultBack)
{
    TempHome home;
    SettingsKey key(kKey);
    key.writeString(QStringLiteral("Wrong"), QStringLiteral("x"));
    key.writeInteger(QStringLiteral("Present"), 7);

    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Missing"), 15), 15);
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Wrong"), 3), 3);
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Present"), 99), 7);

    SettingsKey again(kKey);
    EXPECT_EQ(again.readInteger(QStringLiteral("Missing")), 15);
    EXPECT_EQ(again.readInteger(QStringLiteral("Wrong")), 3);
    EXPECT_EQ(again.readInteger(QStringLiteral("Present")), 7);
}

TEST(SettingsStore, DamagedLinesAreSkipped)
{
    TempHome home;
    const QString file = SettingsKey::fileForKey(kKey);
    {
        SettingsKey key(kKey); // creates the folder
    }
    ASSERT_TRUE(writeWholeFile(file, "garbage\n\"A\"=dword:zz\n\"B\"=dword:0000000a\n\"C\"=hex:1,2,300\n"
                                     "\"D\"=\"unterminated\n"));
    SettingsKey key(kKey);
    EXPECT_FALSE(key.valueExists(QStringLiteral("A")));
    EXPECT_EQ(key.readInteger(QStringLiteral("B")), 10);
    EXPECT_FALSE(key.valueExists(QStringLiteral("C")));
    EXPECT_FALSE(key.valueExists(QStringLiteral("D")));
}

TEST(SettingsStore, KeyThatCannotBeCreatedRefusesWrites)
{
    TempHome home;
    // A file where the folder should be makes the folder impossible.
    ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("config/Maker")), "x"));
    SettingsKey key(kKey);
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(key.writeInteger(QStringLiteral("A"), 1));
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("A"), 4), 4);
}

TEST(SettingsStore, KeyPathCannotLeaveTheConfigRoot)
{
    TempHome home;
    const QString file = SettingsKey::fileForKey(QStringLiteral("\\Software\\..\\..\\etc\\x"));
    EXPECT_TRUE(file.startsWith(SettingsKey::configRoot() + QLatin1Char('/')));
    EXPECT_FALSE(file.contains(QStringLiteral("..")));
}
