/*
 * Exercises how a dictionary tool's command line is split into a program and arguments with the
 * clue answer put in, how tools are read from the settings and how an edited entry is stored.
 * BuildDictCommand and StoreDictEntry take the program finder as an argument, so most cases run
 * against knownProgram's table instead of the real PATH, while findDictProgram is checked against
 * the real file system.
 */
#include "testutil.h"

#include "gridwright/clues/dicttools.h"

#include "platform/error.h"
#include "platform/notice.h"
#include "platform/settingsstore.h"

#include <gtest/gtest.h>

namespace {

// Programs exist only where the table says so.
QString knownProgram(const QString &program)
{
    // The bare names "dict" and "firefox" resolve under /usr/bin, absolute paths count as present
    // unless they contain "missing", and an empty string means not found.
    if (program == QLatin1String("dict") || program == QLatin1String("firefox"))
        return QStringLiteral("/usr/bin/") + program;
    if (program.startsWith(QLatin1Char('/')) && !program.contains(QLatin1String("missing")))
        return program;
    return QString();
}

TEST(DictCommand, PutsTheAnswerIntoOneArgument)
{
    const struct
    {
        const char *name;
        QString exeName;
        QString answer;
        QString program;
        QStringList arguments;
    } cases[] = {
        { "PathAndPlaceholder", "/opt/dict/dict %s", "NEW YORK", "/opt/dict/dict", { "new york" } },
        { "FoundOnThePath", "dict -d wn %S", "Orbit", "/usr/bin/dict", { "-d", "wn", "orbit" } },
        { "QuotedPathWithBlanks",
          "\"/opt/My Dict/look\" --word=%s",
          "TEA-SET",
          "/opt/My Dict/look",
          { "--word=tea-set" } },
        { "EveryPlaceholder", "dict %s:%s", "AB", "/usr/bin/dict", { "ab:ab" } },
        { "NoPlaceholder", "dict --gui", "ORBIT", "/usr/bin/dict", { "--gui" } },
        { "WebAddress",
          "firefox https://dict.example/find?q=%s&l=en",
          "CAFE AU LAIT",
          "/usr/bin/firefox",
          { "https://dict.example/find?q=cafe%20au%20lait&l=en" } },
        { "WebAddressOddLetters",
          "firefox https://d.example/%s",
          QString::fromUtf8("CAF\u00C9"),
          "/usr/bin/firefox",
          { "https://d.example/caf%C3%A9" } },
        // Attempts to make the answer run something else or reach an option.
        { "Semicolon", "dict %s", "a; rm -rf ~", "/usr/bin/dict", { "a rm -rf" } },
        { "CommandSubstitution", "dict %s", "$(reboot)", "/usr/bin/dict", { "reboot" } },
        { "Backquotes", "dict %s", "`id`", "/usr/bin/dict", { "id" } },
        { "LeadingHyphen", "dict %s", "-rf", "/usr/bin/dict", { "rf" } },
        { "LeadingHyphens", "dict %s", " --exec=x", "/usr/bin/dict", { "execx" } },
        { "Quotes", "dict \"%s\"", "o'clock \" x", "/usr/bin/dict", { "o'clock  x" } },
        { "Percent", "dict %s", "%s%n%x", "/usr/bin/dict", { "snx" } },
        { "Newline", "dict %s", "a\nb", "/usr/bin/dict", { "ab" } },
    };
    // Across the cases the answer is lowercased and always lands in one argument, blanks kept; %s
    // and %S are both replaced wherever they appear. In a web address it is percent-encoded as
    // UTF-8, so "CAFE AU LAIT" becomes cafe%20au%20lait. Shell characters, double quotes, percent
    // signs and newlines are removed and leading blanks and hyphens stripped, so " --exec=x"
    // becomes "execx" and cannot be read as an option.
    for (const auto &c : cases) {
        const auto command = BuildDictCommand(c.exeName, c.answer, knownProgram);
        ASSERT_TRUE(command.has_value()) << c.name;
        EXPECT_EQ(command->program, c.program) << c.name;
        EXPECT_EQ(command->arguments, c.arguments) << c.name;
    }
}

TEST(DictCommand, RefusesWhatCannotRun)
{
    // Refused: an empty or blank line, a program the finder cannot find, and a line whose first
    // word is the placeholder itself.
    for (const char *exeName : { "", "   ", "/opt/missing/dict %s", "nosuchprogram %s", "%s --x" })
        EXPECT_FALSE(BuildDictCommand(QString::fromLatin1(exeName), "ORBIT", knownProgram))
            << exeName;
}

TEST(DictCommand, FindsRealProgramsOnThePath)
{
    // Bare names are searched on PATH and absolute paths come back unchanged, but an existing file
    // such as /etc/passwd is not accepted as a program.
    EXPECT_FALSE(findDictProgram(QStringLiteral("sh")).isEmpty());
    EXPECT_TRUE(findDictProgram(QStringLiteral("no-such-program-here")).isEmpty());
    EXPECT_EQ(findDictProgram(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
    EXPECT_TRUE(findDictProgram(QStringLiteral("/etc/passwd")).isEmpty());
}

TEST(DictTools, ReadFromTheSettings)
{
    TempHome home;
    platform::SettingsKey key(QStringLiteral("\\Software\\Test\\Tools"));
    // TempHome gives the test its own settings, so an empty key yields no tools and its count
    // reads as 0.
    EXPECT_TRUE(ReadDictTools(key).isEmpty());
    EXPECT_EQ(key.readInteger(QStringLiteral("Dict Num")), 0);

    key.writeInteger(QStringLiteral("Dict Num"), 2);
    key.writeString(QStringLiteral("Dict Name0"), QStringLiteral("WordNet"));
    key.writeString(QStringLiteral("Dict Exe Only0"), QStringLiteral("/usr/bin/wn"));
    key.writeString(QStringLiteral("Dict Exe Name0"), QStringLiteral("/usr/bin/wn %s -over"));
    key.writeString(QStringLiteral("DDE Service0"), QString());
    key.writeString(QStringLiteral("Dict Name1"), QStringLiteral("Old"));
    key.writeString(QStringLiteral("DDE Service1"), QStringLiteral("OLDDICT"));
    key.writeString(QStringLiteral("DDE Topic1"), QStringLiteral("Lookup"));
    // Each key carries the tool's index as a suffix and "Dict Num" says how many are read; a key
    // never written reads as an empty string, as tool 1's ExeName shows.
    const QList<TDict> tools = ReadDictTools(key);
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0].Name, QStringLiteral("WordNet"));
    EXPECT_EQ(tools[0].ExeOnly, QStringLiteral("/usr/bin/wn"));
    EXPECT_EQ(tools[0].ExeName, QStringLiteral("/usr/bin/wn %s -over"));
    EXPECT_EQ(tools[1].ExeName, QString());
    EXPECT_EQ(tools[1].DdeService, QStringLiteral("OLDDICT"));
    EXPECT_EQ(tools[1].DdeTopic, QStringLiteral("Lookup"));
}

TEST(DictTools, ProgramOfTheCommandLine)
{
    const struct
    {
        const char *typed;
        const char *program; // null: refused
    } cases[] = {
        { "wn %s -over", "wn" },
        { "/usr/bin/dict", "/usr/bin/dict" },
        { "\"/opt/My Dict/dict\" %s", "/opt/My Dict/dict" },
        { "\"/opt/My Dict/dict\"", "/opt/My Dict/dict" },
        { "  dict\t%s", "dict" },
        // No extension is made up for a program without one.
        { "dict", "dict" },
        { "\"/opt/My Dict/dict %s", nullptr },
        { "\"", nullptr },
    };
    // DictProgramOf takes the first blank-separated word, or the text inside leading double
    // quotes, skipping leading blanks and tabs; an unclosed quote throws platform::Error with the
    // message checked below.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        if (!c.program) {
            try {
                DictProgramOf(typed);
                ADD_FAILURE() << "not refused";
            } catch (const platform::Error &e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("\"Exe name\" entry is not a valid command line"));
            }
            continue;
        }
        EXPECT_EQ(DictProgramOf(typed), QString::fromUtf8(c.program));
    }
}

TEST(DictTools, StoringAnEntryKeepsTheCommandLineAsTyped)
{
    // Only "wn" resolves; every other name counts as not found.
    const auto finder = [](const QString &program) {
        return program == QLatin1String("wn") ? QStringLiteral("/usr/bin/wn") : QString();
    };
    TDict tool;
    tool.Name = QStringLiteral("WordNet");
    platform::ScopedNotices notices;
    StoreDictEntry(tool, QStringLiteral("wn  %s -over"), QStringLiteral("S"), QStringLiteral("T"),
                   finder);
    // The typed line is kept with its double blank, while ExeOnly gets the finder's answer for the
    // program word.
    EXPECT_EQ(tool.ExeName, QStringLiteral("wn  %s -over"));
    EXPECT_EQ(tool.ExeOnly, QStringLiteral("/usr/bin/wn"));
    EXPECT_EQ(tool.DdeService, QStringLiteral("S"));
    EXPECT_EQ(tool.DdeTopic, QStringLiteral("T"));
    EXPECT_TRUE(notices.notices().isEmpty());

    // A program that cannot be found is kept as typed, and the user told.
    StoreDictEntry(tool, QStringLiteral("\"/opt/x y/dict\" %s"), QString(), QString(), finder);
    // The quoted path the finder rejects is stored without its quotes and raises exactly one
    // Warning notice.
    EXPECT_EQ(tool.ExeOnly, QStringLiteral("/opt/x y/dict"));
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_EQ(notices.notices()[0].icon, platform::NoticeIcon::Warning);

    // The same command line again looks for nothing.
    StoreDictEntry(tool, QStringLiteral("\"/opt/x y/dict\" %s"), QString(), QString(), finder);
    EXPECT_EQ(notices.notices().size(), 1);

    // Refused entries change nothing.
    const TDict before = tool;
    for (const char *typed : { "", "x", "\"/opt/x y/dict %s" }) {
        SCOPED_TRACE(typed);
        // Each of these throws platform::Error before any field is assigned, so DdeService keeps
        // its earlier value and never becomes "new".
        EXPECT_THROW(StoreDictEntry(tool, QString::fromUtf8(typed), QStringLiteral("new"),
                                    QString(), finder),
                     platform::Error);
        EXPECT_EQ(tool.ExeName, before.ExeName);
        EXPECT_EQ(tool.ExeOnly, before.ExeOnly);
        EXPECT_EQ(tool.DdeService, before.DdeService);
    }
}

} // namespace
