/*
 * Covers the custom lookup lists: ParseLookupLines groups a file's lines into captioned submenus,
 * ReadLookupFile reads and decodes the file, LookupShortcut derives a Ctrl key from a caption's
 * ampersand, and ReadLookupSettings lists the configured files with their captions. Parsed menus
 * are compared through describe's one-string form.
 */
#include "testutil.h"

#include "gridwright/clues/lookups.h"

#include "platform/error.h"
#include "platform/settingsstore.h"

#include <gtest/gtest.h>

namespace {

using Menus = QList<TLookupSubmenu>;

// Each submenu becomes "[Caption: item|item]", so a whole list compares as a single string.
std::string describe(const Menus &menus)
{
    std::string out;
    for (const TLookupSubmenu &m : menus)
        out += "[" + m.Caption.toStdString() + ": " + m.Items.join('|').toStdString() + "]";
    return out;
}

TEST(LookupFile, LinesBecomeSubmenus)
{
    const struct
    {
        const char *name;
        QStringList lines;
        std::string menus;
    } cases[] = {
        { "ItemsBeforeTheFirstMenuLine",
          { "Greek letters", "MENU Symbols", "alpha" },
          "[Custom lookup: Greek letters][Symbols: alpha]" },
        { "EmptySubmenusAreDropped",
          { "MENU Empty", "MENU Full", "one", "two", "MENU Last" },
          "[Full: one|two]" },
        { "MenuOnlyInCapitals", { "Menu items", "menus" }, "[Custom lookup: Menu items|menus]" },
        { "CaptionFromTheSixthCharacter",
          { "MENU:Greek", "beta", "MENU", "x" },
          "[Greek: beta][: x]" },
        { "NothingAtAll", {}, "" },
    };
    // Only a line starting with "MENU" in capitals is a menu line, and its caption is the text
    // from index 5, so "MENU:Greek" gives "Greek" and a bare "MENU" gives an empty caption. Items
    // before any menu line go under "Custom lookup", and a menu with no items is dropped.
    for (const auto &c : cases)
        EXPECT_EQ(describe(ParseLookupLines(c.lines)), c.menus) << c.name;
}

TEST(LookupFile, HasNoFixedSize)
{
    QStringList lines;
    for (int menu = 0; menu < 600; ++menu) {
        lines << QStringLiteral("MENU m%1").arg(menu);
        for (int item = 0; item < (menu == 0 ? 1200 : 1); ++item)
            lines << QStringLiteral("i%1").arg(item);
    }
    // One submenu of 1200 items among 600 submenus shows that neither count is capped.
    const Menus menus = ParseLookupLines(lines);
    ASSERT_EQ(menus.size(), 600);
    EXPECT_EQ(menus.first().Items.size(), 1200);
    EXPECT_EQ(menus.last().Caption, QStringLiteral("m599"));
}

TEST(LookupFile, ReadsUtf8OrWindowsText)
{
    TempHome home;
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        { "MENU Greek\r\n\xCE\xB1\r\n\xCE\xB2", { "MENU Greek", "\u03B1", "\u03B2" } },
        { "\xEF\xBB\xBFone\ntwo\n", { "one", "two" } },
        { "\xEF\xBB\xBF"
          "caf\xC3\xA9\n\xFFx\n",
          { "caf\u00E9", "\uFFFDx" } },
        { "caf\xE9\r\n\x97\r\n", { "caf\u00E9", "\u2014" } },
        { "", {} },
        { "\r\n", { "" } },
    };
    // UTF-8 is read with or without a byte order mark, bad bytes after the mark becoming U+FFFD;
    // text that is not UTF-8 is read as a Windows code page. CRLF and LF both end lines, an empty
    // file gives no lines and a lone CRLF gives one empty line.
    for (const auto &c : cases) {
        const QString path = home.file("LOOKUP.TXT");
        ASSERT_TRUE(writeWholeFile(path, c.bytes));
        EXPECT_EQ(ReadLookupFile(path), c.lines) << c.bytes.toStdString();
    }
    EXPECT_THROW(ReadLookupFile(home.file("MISSING.TXT")), platform::Error);
    // Nor a FIFO, which would wait for a writer, or a device without end.
    ASSERT_TRUE(makeFifo(home.file("FIFO.TXT")));
    ASSERT_TRUE(makeZeroLink(home.file("ZERO.TXT")));
    const FifoReleaser releaser({ home.file("FIFO.TXT") });
    // Only regular files are read: the FIFO and the link made by makeZeroLink throw
    // platform::Error just as the missing file does.
    EXPECT_THROW(ReadLookupFile(home.file("FIFO.TXT")), platform::Error);
    EXPECT_THROW(ReadLookupFile(home.file("ZERO.TXT")), platform::Error);
}

TEST(LookupFile, ShortcutFromTheAmpersand)
{
    EXPECT_EQ(LookupShortcut(QStringLiteral("&Greek")), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(LookupShortcut(QStringLiteral("S&ymbols")), QKeySequence(QStringLiteral("Ctrl+Y")));
    // The letter after the first ampersand gives the shortcut; with no ampersand, or one at the
    // very end, there is none.
    EXPECT_EQ(LookupShortcut(QStringLiteral("a&p&q")), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(LookupShortcut(QStringLiteral("Plain")).isEmpty());
    EXPECT_TRUE(LookupShortcut(QStringLiteral("Ends&")).isEmpty());
}

TEST(LookupFile, SettingsListTheFiles)
{
    TempHome home;
    platform::SettingsKey key(QStringLiteral("\\Software\\Test\\Lookups"));
    EXPECT_TRUE(ReadLookupSettings(key).isEmpty());
    EXPECT_EQ(key.readInteger(QStringLiteral("Lookup Count")), 0);

    key.writeInteger(QStringLiteral("Lookup Count"), 2);
    key.writeString(QStringLiteral("Lookup0"), QStringLiteral("/data/greek.txt"));
    key.writeString(QStringLiteral("Lookup Capt0"), QStringLiteral("&Greek"));
    key.writeString(QStringLiteral("Lookup1"), QStringLiteral("/data/sym.txt"));
    const QList<TLookupList> lists = ReadLookupSettings(key);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].FileName, QStringLiteral("/data/greek.txt"));
    EXPECT_EQ(lists[0].Caption, QStringLiteral("&Greek"));
    // Lookup0 has its caption under "Lookup Capt0"; Lookup1 has none, which reads as empty.
    EXPECT_EQ(lists[1].Caption, QString());

    // A damaged count does not send the reader round two thousand million
    // times.
    key.writeInteger(QStringLiteral("Lookup Count"), 2000000000);
    // The list returned holds at most 10 entries however large the stored count is.
    EXPECT_LE(ReadLookupSettings(key).size(), 10);
}

} // namespace
