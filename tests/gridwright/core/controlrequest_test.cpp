#include "gridwright/core/controlrequest.h"

#include <gtest/gtest.h>

namespace {

using C = TControlCommand;

C open(const QString &file)
{
    C c;
    c.Command = C::Open;
    c.File = file;
    return c;
}

C kind(C::Kind k)
{
    C c;
    c.Command = k;
    return c;
}

C copy(int item)
{
    C c = kind(C::CopyToClipboard);
    c.Item = item;
    return c;
}

// The commands of a request as short text: "open:name", "bad open" (an
// OPEN whose name does not parse), "close", "print", "export", "copy:n",
// "quit", "error".
QStringList outline(const QList<C> &commands)
{
    QStringList out;
    for (const C &c : commands) {
        switch (c.Command) {
        case C::Open:
            out << (c.Error.isEmpty() ? "open:" + c.File : "bad open");
            EXPECT_TRUE(c.Error.isEmpty() != c.File.isEmpty());
            break;
        case C::Close:
            out << "close";
            break;
        case C::Print:
            out << "print";
            break;
        case C::Export:
            out << "export";
            break;
        case C::CopyToClipboard:
            out << "copy:" + QString::number(c.Item);
            break;
        case C::Quit:
            out << "quit";
            break;
        case C::Invalid:
            out << "error";
            EXPECT_FALSE(c.Error.isEmpty());
            break;
        }
    }
    return out;
}

TEST(ControlRequest, Commands)
{
    const struct
    {
        const char *request;
        QStringList expected;
    } cases[] = {
        // An open directly followed by a print runs both.
        { R"([OPEN("/p/a.GW4")][PRINT()])", { "open:/p/a.GW4", "print" } },
        // The command word in any case; the name keeps its own.
        { R"([open("/p/My.gw4")][print()])", { "open:/p/My.gw4", "print" } },
        { R"([Close()][Export()][QuIt()])", { "close", "export", "quit" } },
        // A space after a command ends its line.
        { R"([OPEN("a")] [PRINT()])", { "open:a" } },
        // ... but not the request.
        { "[OPEN(\"a\")] [PRINT()]\n[CLOSE()]", { "open:a", "close" } },
        { "[CLOSE()]\r\n[PRINT()]\r\n", { "close", "print" } },
        // A line that does not begin with a bracket is ignored.
        { "PRINT()\n [CLOSE()]\n[EXPORT()]", { "export" } },
        // A request with no command at all is an error.
        { "", { "error" } },
        { "]", { "error" } },
        { "CLOSE()\n\n", { "error" } },
        // A missing closing bracket ends the whole request with an error.
        { "[CLOSE()][PRINT()", { "close", "error" } },
        { "[PRINT(\n[CLOSE()]", { "error" } },
        { "[", { "error" } },
        { "[[[[", { "error" } },
        { R"([OPEN("a.GW4"))", { "error" } },
        // A file name stands between two quotes, and ")" follows the second.
        { R"([OPEN("a.GW4)])", { "bad open" } },
        { R"([OPEN("a"b.GW4")])", { "bad open" } },
        { R"([OPEN("a.GW4"])", { "bad open" } },
        { R"([OPEN("a.GW4"))])", { "bad open" } },
        { R"([OPEN("")])", { "bad open" } },
        // The name is cut at the first closing bracket, which ends the command.
        { R"([OPEN("a]b")])", { "bad open" } },
        // EXPORT(n): the items of Copy to Clipboard, 0 to 8.
        { "[EXPORT(0)][EXPORT(5)][export(8)]", { "copy:0", "copy:5", "copy:8" } },
        { "[EXPORT(9)][CLOSE()]", { "error" } },
        { "[EXPORT(-1)]", { "error" } },
        { "[EXPORT(x)]", { "error" } },
        { "[EXPORT(]", { "error" } },
        { "[EXPORT(5]", { "error" } },
        { "[EXPORT(5x]", { "error" } },
        { "[EXPORT(5))]", { "error" } },
        { "[EXPORT(99999999999999999999)]", { "error" } },
        // QUIT ends the request after itself.
        { "[QUIT()][OPEN(\"a\")]\n[CLOSE()]", { "quit" } },
        // A word that names no command ends the request with an error.
        { "[CLOSE()][PRINT][CLOSE()]", { "close", "error" } },
        { "[]", { "error" } },
        // Each command has one exact form.
        { "[CLOSE()x]", { "error" } },
        { "[QUIT() ][CLOSE()]", { "error" } },
        { "[PRINT()()]", { "error" } },
        { "[EXPORT())]", { "error" } },
        { "[FORMAT(\"c:\")]", { "error" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(outline(ParseControlRequest(QString::fromUtf8(c.request))), c.expected);
    }
}

TEST(ControlRequest, CommandsCarryTheirArguments)
{
    EXPECT_EQ(ParseControlRequest(R"([OPEN("/p/Tom & Jerry.GW4")][EXPORT(3)])"),
              (QList<C> { open("/p/Tom & Jerry.GW4"), copy(3) }));
    const QList<C> bad = ParseControlRequest("[EXPORT(12)]");
    ASSERT_EQ(bad.size(), 1);
    EXPECT_EQ(bad[0].Error, "[EXPORT(12)]: the item to copy must be a number from 0 to 8");
    EXPECT_EQ(ParseControlRequest("[PRINT]").value(0).Error, "[PRINT] is not a command");
    // An open without a name says why, naming the command as it was read.
    EXPECT_EQ(ParseControlRequest(R"([OPEN("/p/a]b.GW4")])").value(0).Error,
              R"([OPEN("/p/a]: the file name has no closing quote (a "]" ends the command, so a )"
              R"(name cannot hold one))");
    EXPECT_EQ(ParseControlRequest(R"([OPEN("")])").value(0).Error,
              R"([OPEN("")]: no file name was given)");
    EXPECT_TRUE(ParseControlRequest(R"([OPEN("a")])").value(0).Error.isEmpty());
}

// A request that does not parse is refused with what was read, so the
// sender sees where it went wrong.
TEST(ControlRequest, MalformedRequestsNameWhatWasRead)
{
    const struct
    {
        QString request;
        QString error;
    } cases[] = {
        { R"m([OPEN("a.GW4"))m", R"m("[OPEN("a.GW4")": the command has no closing "]")m" },
        { "[", R"m("[": the command has no closing "]")m" },
        { "[CLOSE()][[[[", R"m("[[[[": the command has no closing "]")m" },
        { "]",
          R"m("]" holds no command: a command stands in square brackets at the start of )m"
          "a line, as in [CLOSE()]" },
        { "", "The request is empty" },
        { R"m([OPEN("a"b.GW4")])m",
          R"m([OPEN("a"b.GW4")]: the file name ends at its second quote, where ")]" must )m"
          "follow (a name cannot hold a quote)" },
        // A whole name with something else than ")" after it: the name is
        // not what is wrong.
        { R"m([OPEN("/x/y.GW4") ])m",
          R"m([OPEN("/x/y.GW4") ]: the file name's closing quote must be followed by ")]", )m"
          R"m(not by ") ]")m" },
        { R"m([OPEN("/x/y.GW4"))])m",
          R"m([OPEN("/x/y.GW4"))]: the file name's closing quote must be followed by ")]", )m"
          R"m(not by "))]")m" },
        { R"m([OPEN("/x/y.GW4"])m",
          R"m([OPEN("/x/y.GW4"]: the file name's closing quote must be followed by ")]", )m"
          R"m(not by "]")m" },
        // Long text is cut short.
        { "[" + QString(100, 'x'),
          "\"[" + QString(79, 'x') + R"m(...": the command has no closing "]")m" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        const QList<C> commands = ParseControlRequest(c.request);
        ASSERT_FALSE(commands.isEmpty());
        EXPECT_EQ(commands.last().Error, c.error);
        EXPECT_TRUE(commands.last().File.isEmpty());
    }
}

} // namespace
