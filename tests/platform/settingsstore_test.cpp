/*
 * Tests SettingsKey, which keeps the typed values under a backslash-separated key path in a text
 * file below a configuration root, each test inside a temporary home from TempHome. Integers are
 * stored as dword, binary as comma-separated hex and strings in quotes; values written by one key
 * object are read back through a new one, so every check goes through the file. Further tests
 * cover files written by other means, damaged lines that are skipped yet kept, a path that tries
 * to leave the root, an unreadable file, batched writes and ReadRegistryInteger writing its
 * default back.
 */
#include "platform/settingsstore.h"
#include "testutil.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::SettingsKey;

namespace {
const QString kKey = QStringLiteral("\\Software\\Maker\\Program\\4.0");

// The key's file as something else wrote it; its path.
QString writeKeyFile(const QByteArray &bytes)
{
    {
        SettingsKey key(kKey); // creates the folder
    }
    // The bytes replace the whole file, so the test controls every line the key will read.
    const QString file = SettingsKey::fileForKey(kKey);
    EXPECT_TRUE(writeWholeFile(file, bytes));
    return file;
}
} // namespace

TEST(SettingsStore, ValuesPersistWithTheirTypes)
{
    TempHome home;
    {
        SettingsKey key(kKey);
        ASSERT_TRUE(key.isOpen());
        // -5 is stored as a 32-bit dword in two's complement, fffffffb, which is 2^32 - 5, and
        // reads back as -5.
        EXPECT_TRUE(key.writeInteger(QStringLiteral("Use Count"), -5));
        EXPECT_TRUE(
            key.writeString(QStringLiteral("List Dir"), QStringLiteral("C:\\a \"b\"\nc é")));
        EXPECT_TRUE(key.writeBinary(QStringLiteral("List Usage"), QByteArray("\x05\x00\xff", 3)));
        // An empty binary value still exists: it reads back as an empty array, not as missing.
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

// Every value, and every name, reads back as it was written, whatever
// characters it holds; each one is a line of its own in the file.
TEST(SettingsStore, StringsReadBackWhateverTheyHold)
{
    const QString texts[] = {
        QStringLiteral("a\rb"),
        QStringLiteral("\r"),
        QStringLiteral("ends in a line break\r\n"),
        QStringLiteral("\r\r\n\n\rx"),
        QStringLiteral("\"quoted\" and \"\""),
        QStringLiteral("C:\\dir\\"),
        QStringLiteral("\\n \\r \\\" written out"),
        QStringLiteral("tab\there, = and ; # ["),
        QString::fromUtf8(
            "\xC3\xA9 \xC3\xBC \xE6\xBC\xA2 \xF0\x9F\x98\x80 \xE2\x80\xA8 \xEF\xBB\xBF"),
        QString(QChar(0)) + QStringLiteral("nul and \x01\x7F"),
        QStringLiteral("  spaces  "),
        QString(),
    };
    TempHome home;
    {
        SettingsKey key(kKey);
        for (int i = 0; i < int(std::size(texts)); ++i) {
            EXPECT_TRUE(key.writeString(QStringLiteral("V%1").arg(i), texts[i]));
            // Each text is also used inside a name, so names need the same escaping as values; the
            // empty QString gives the name " name".
            EXPECT_TRUE(key.writeString(texts[i] + QStringLiteral(" name"), QStringLiteral("x")));
        }
    }
    SettingsKey key(kKey);
    for (int i = 0; i < int(std::size(texts)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(key.readString(QStringLiteral("V%1").arg(i)), texts[i]);
        EXPECT_EQ(key.readString(texts[i] + QStringLiteral(" name")), QStringLiteral("x"));
    }
    EXPECT_EQ(key.valueNames().size(), 2 * int(std::size(texts)));
    // With 12 texts this is 24 values and 24 line feeds, so no line feed inside any value or name
    // may reach the file unescaped.
    EXPECT_EQ(readWholeFile(key.fileName()).count('\n'), 2 * int(std::size(texts)));
}

// Files written before carriage returns were escaped held them raw inside
// their values; files that passed through an editor may end their lines with
// a carriage return too.
TEST(SettingsStore, FilesWrittenBeforeReadAsTheyWereMeant)
{
    TempHome home;
    // Dir uses the escapes for backslash, quote and line feed with é in raw UTF-8; Raw holds
    // literal carriage returns inside its quotes, which must survive; Edited and Count end with a
    // carriage return before the line feed, which is dropped. dword 0000000c reads as 12.
    writeKeyFile("\"Dir\"=\"C:\\\\a \\\"b\\\"\\nc \xC3\xA9\"\n"
                 "\"Raw\"=\"one\rtwo\r\"\n"
                 "\"Edited\"=\"x\"\r\n"
                 "\"Count\"=dword:0000000c\r\n");
    SettingsKey key(kKey);
    EXPECT_EQ(key.readString(QStringLiteral("Dir")), QString::fromUtf8("C:\\a \"b\"\nc \xC3\xA9"));
    EXPECT_EQ(key.readString(QStringLiteral("Raw")), QStringLiteral("one\rtwo\r"));
    EXPECT_EQ(key.readString(QStringLiteral("Edited")), QStringLiteral("x"));
    EXPECT_EQ(key.readInteger(QStringLiteral("Count")), 12);
}

TEST(SettingsStore, WrongTypeReadsAsMissing)
{
    TempHome home;
    SettingsKey key(kKey);
    key.writeString(QStringLiteral("Def X"), QStringLiteral("15"));
    // Though "15" would parse as a number, a string is never read as an integer or as binary.
    EXPECT_FALSE(key.readInteger(QStringLiteral("Def X")).has_value());
    EXPECT_FALSE(key.readBinary(QStringLiteral("Def X")).has_value());
    EXPECT_TRUE(key.readString(QStringLiteral("Def X")).has_value());
}

TEST(SettingsStore, ReadRegistryIntegerWritesTheDefaultBack)
{
    TempHome home;
    SettingsKey key(kKey);
    // Missing, Wrong (a string) and Present cover the three cases: the default comes back for the
    // first two, the stored value for the last.
    key.writeString(QStringLiteral("Wrong"), QStringLiteral("x"));
    key.writeInteger(QStringLiteral("Present"), 7);

    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Missing"), 15), 15);
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Wrong"), 3), 3);
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Present"), 99), 7);

    // A new key sees the defaults written back as integers; the string under Wrong has been
    // replaced.
    SettingsKey again(kKey);
    EXPECT_EQ(again.readInteger(QStringLiteral("Missing")), 15);
    EXPECT_EQ(again.readInteger(QStringLiteral("Wrong")), 3);
    EXPECT_EQ(again.readInteger(QStringLiteral("Present")), 7);
}

TEST(SettingsStore, DamagedLinesAreSkipped)
{
    TempHome home;
    // A has bad hex digits, C an entry of three digits, D no closing quote, and the first line is
    // no value at all; each is skipped without losing B between them, which reads as 10.
    writeKeyFile("garbage\n\"A\"=dword:zz\n\"B\"=dword:0000000a\n\"C\"=hex:1,2,300\n"
                 "\"D\"=\"unterminated\n");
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
    // With the key closed the default of 4 still comes back.
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("A"), 4), 4);
}

TEST(SettingsStore, KeyPathCannotLeaveTheConfigRoot)
{
    TempHome home;
    const QString file = SettingsKey::fileForKey(QStringLiteral("\\Software\\..\\..\\etc\\x"));
    // Whatever .. components the key path holds, the file stays under configRoot() and no ..
    // survives into it.
    EXPECT_TRUE(file.startsWith(SettingsKey::configRoot() + QLatin1Char('/')));
    EXPECT_FALSE(file.contains(QStringLiteral("..")));
}

// Lines the store cannot read stay in the file, where they were, through
// every later write; a value written under the name of a damaged line takes
// that line's place.
TEST(SettingsStore, LinesItCannotReadAreKept)
{
    TempHome home;
    const QByteArray damaged = "; a note\n"
                               "\"A\"=dword:zz\n"
                               "\n"
                               "\"B\"=dword:0000000a\n"
                               "\"C\"=hex:1,2,300\n"
                               "garbage\n"
                               "\"D\"=\"unterminated\n";
    const QString file = writeKeyFile(damaged);
    {
        SettingsKey key(kKey);
        EXPECT_TRUE(key.writeInteger(QStringLiteral("E"), 5));
        EXPECT_EQ(key.valueNames(), QStringList({ QStringLiteral("B"), QStringLiteral("E") }));
    }
    // Only B and E are listed as values, yet the file keeps the note, the blank line and every
    // damaged line byte for byte, with E appended at the end.
    EXPECT_EQ(readWholeFile(file), damaged + "\"E\"=dword:00000005\n");
    {
        SettingsKey key(kKey);
        // A is a damaged line, so it reads as missing and the default 3 is written back, taking
        // A's line in place while every other line stays where it was.
        EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("A"), 3), 3);
    }
    EXPECT_EQ(readWholeFile(file),
              "; a note\n\"A\"=dword:00000003\n\n\"B\"=dword:0000000a\n\"C\"=hex:1,2,300\n"
              "garbage\n\"D\"=\"unterminated\n\"E\"=dword:00000005\n");
}

// A batch of writes reaches the file once, at its end.
TEST(SettingsStore, BatchWritesTheFileOnce)
{
    TempHome home;
    SettingsKey key(kKey);
    key.writeInteger(QStringLiteral("Before"), 1);
    // The file as it was before the batch must stay unchanged while the batch is open;
    // fileWrites() already counts that first write as 1.
    const QByteArray before = readWholeFile(key.fileName());
    {
        const SettingsKey::Batch batch(key);
        {
            // Batches nest: the inner one ending writes nothing, and the file is written only when
            // the outer one ends, once, raising the count to 2 with the deletion and all 31 writes
            // in it.
            const SettingsKey::Batch inner(key);
            for (int i = 0; i < 30; ++i)
                EXPECT_TRUE(key.writeInteger(QStringLiteral("V%1").arg(i), i));
        }
        EXPECT_TRUE(key.writeString(QStringLiteral("S"), QStringLiteral("x")));
        EXPECT_TRUE(key.deleteValue(QStringLiteral("Before")));
        EXPECT_EQ(readWholeFile(key.fileName()), before);
        EXPECT_EQ(key.fileWrites(), 1);
    }
    EXPECT_EQ(key.fileWrites(), 2);
    SettingsKey again(kKey);
    EXPECT_EQ(again.readInteger(QStringLiteral("V29")), 29);
    EXPECT_EQ(again.readString(QStringLiteral("S")), QStringLiteral("x"));
    EXPECT_FALSE(again.valueExists(QStringLiteral("Before")));
}

// Settings that exist but cannot be read are never replaced by defaults.
TEST(SettingsStore, FileThatCannotBeReadLeavesTheKeyClosed)
{
    TempHome home;
    const QString file = SettingsKey::fileForKey(kKey);
    {
        SettingsKey key(kKey);
        key.writeInteger(QStringLiteral("Use Count"), 1);
    }
    const QByteArray before = readWholeFile(file);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    QFile probe(file);
    // If this user can still read the file the test proves nothing, so permissions are restored
    // before skipping.
    if (probe.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this user reads files whatever their permissions";
    }
    SettingsKey key(kKey);
    EXPECT_FALSE(key.isOpen());
    // The key stays closed, so the default 0 comes back and is not written over the unreadable
    // settings.
    EXPECT_EQ(platform::ReadRegistryInteger(key, QStringLiteral("Use Count"), 0), 0);
    // Read permission is restored first so readWholeFile can check that the file is unchanged.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readWholeFile(file), before);
}
