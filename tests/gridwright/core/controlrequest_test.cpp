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

// The commands of a request as short text: "open:name", "close", "print",
// "export", "copy:n", "quit", "error".
QStringList outline(const QList<C> &commands)
{
    QStringList out;
    for (const C &c : commands) {
        switch (c.Command) {
        case C::Open:
            out << "open:" + c.File;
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
        { "", {} },
        // A missing closing bracket ends the whole request silently.
        { "[CLOSE()][PRINT()", { "close" } },
        { "[PRINT(\n[CLOSE()]", {} },
        // A missing closing quote gives an empty name; the name stops at the
        // first quote.
        { R"([OPEN("a.GW4)])", { "open:" } },
        { R"([OPEN("a"b")])", { "open:a" } },
        { R"([OPEN("")])", { "open:" } },
        // The name is cut at the first closing bracket, which ends the command.
        { R"([OPEN("a]b")])", { "open:" } },
        // EXPORT(n): the items of Copy to Clipboard, 0 to 8.
        { "[EXPORT(0)][EXPORT(5)][export(8)]", { "copy:0", "copy:5", "copy:8" } },
        { "[EXPORT(9)][CLOSE()]", { "error" } },
        { "[EXPORT(-1)]", { "error" } },
        { "[EXPORT(x)]", { "error" } },
        { "[EXPORT(]", { "error" } },
        { "[EXPORT(5]", { "error" } },
        { "[EXPORT(99999999999999999999)]", { "error" } },
        // QUIT ends the request after itself.
        { "[QUIT()][OPEN(\"a\")]\n[CLOSE()]", { "quit" } },
        // A word that names no command ends the request with an error.
        { "[CLOSE()][PRINT][CLOSE()]", { "close", "error" } },
        { "[]", { "error" } },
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

} // namespace
