/*
 * Turns a control request's text into a list of commands. ParseControlRequest walks the request
 * line by line, peels each bracketed command off the start of a line and hands the text inside the
 * brackets to parseCommand, which matches it against the fixed command forms. The helpers command
 * and invalid build results that set only the kind or only the error, leaving the struct's other
 * defaults. Parsing stops after the first Quit or Invalid command.
 */
#include "controlrequest.h"

#include <QStringList>

namespace {

TControlCommand command(TControlCommand::Kind kind)
{
    TControlCommand c;
    c.Command = kind;
    return c;
}

TControlCommand invalid(const QString &error)
{
    TControlCommand c;
    c.Error = error;
    return c;
}

// Cmd is the text between the brackets. Each command has one exact form, in
// any letter case; anything else in brackets is refused, not guessed at.
TControlCommand parseCommand(const QString &cmd)
{
    const QString upper = cmd.toUpper();
    // Only the test uses upper; the name is cut from cmd, so it keeps its letter case. For
    // open("a.puz"), rest is a.puz"), quote is 5, after is ")" and File becomes a.puz.
    if (upper.startsWith(QLatin1String("OPEN(\""))) {
        // The name runs to the next quote, which ")" ends the command after.
        const QString rest = cmd.mid(6);
        const qsizetype quote = rest.indexOf(QLatin1Char('"'));
        TControlCommand c = command(TControlCommand::Open);
        // Most often a name that held "]" and was cut short there.
        if (quote < 0)
            c.Error = QStringLiteral("[%1]: the file name has no closing quote (a \"]\" ends the "
                                     "command, so a name cannot hold one)")
                          .arg(cmd);
        else if (const QString after = rest.mid(quote + 1); after.contains(QLatin1Char('"')))
            c.Error = QStringLiteral("[%1]: the file name ends at its second quote, where \")]\" "
                                     "must follow (a name cannot hold a quote)")
                          .arg(cmd);
        else if (after != QLatin1String(")"))
            c.Error = QStringLiteral("[%1]: the file name's closing quote must be followed by "
                                     "\")]\", not by \"%2]\"")
                          .arg(cmd, after);
        else if (quote == 0)
            c.Error = QStringLiteral("[%1]: no file name was given").arg(cmd);
        else
            c.File = rest.left(quote);
        // An Open with Error is still returned as an Open command, and ParseControlRequest goes on
        // past it.
        return c;
    }
    if (upper == QLatin1String("CLOSE()"))
        return command(TControlCommand::Close);
    if (upper == QLatin1String("PRINT()"))
        return command(TControlCommand::Print);
    if (upper == QLatin1String("EXPORT()"))
        return command(TControlCommand::Export);
    if (upper.startsWith(QLatin1String("EXPORT("))) {
        bool ok = false;
        // For EXPORT(3), mid(7) gives "3)" and chopped(1) gives "3". Without the closing ")", ok
        // stays false and the command is refused.
        const int item = upper.endsWith(QLatin1Char(')')) ? cmd.mid(7).chopped(1).toInt(&ok) : -1;
        // The item must lie from 0 to ClipboardItemCount - 1, which is 0 to 8.
        if (!ok || item < 0 || item >= ClipboardItemCount)
            return invalid(QStringLiteral("[%1]: the item to copy must be a number from 0 to %2")
                               .arg(cmd, QString::number(ClipboardItemCount - 1)));
        TControlCommand c = command(TControlCommand::CopyToClipboard);
        c.Item = item;
        return c;
    }
    if (upper == QLatin1String("QUIT()"))
        return command(TControlCommand::Quit);
    return invalid(QStringLiteral("[%1] is not a command").arg(cmd));
}

// What was read, for a message: long text is cut short.
QString quoted(const QString &text)
{
    // A 100-character text shows as its first 80 characters followed by "...".
    constexpr qsizetype Longest = 80;
    return QLatin1Char('"')
        + (text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text)
        + QLatin1Char('"');
}

} // namespace

QList<TControlCommand> ParseControlRequest(const QString &request)
{
    QList<TControlCommand> commands;
    // Dropping a trailing '\r' lets lines ended by "\r\n" parse the same as lines ended by "\n".
    for (QString line : request.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Several commands may share a line. Once the rest of the line no longer starts with "[",
        // it is ignored.
        while (line.startsWith(QLatin1Char('['))) {
            // The first "]" ends the command. For "[CLOSE()][PRINT()]", close is 8, the command
            // text is "CLOSE()", and removing 9 characters leaves "[PRINT()]".
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0) {
                commands << invalid(
                    QStringLiteral("%1: the command has no closing \"]\"").arg(quoted(line)));
                // Commands read before the unclosed one are kept ahead of the Invalid one.
                return commands;
            }
            const TControlCommand c = parseCommand(line.mid(1, close - 1));
            line.remove(0, close + 1);
            commands << c;
            if (c.Command == TControlCommand::Quit || c.Command == TControlCommand::Invalid)
                return commands;
        }
    }
    // An empty request and a request whose lines hold no bracketed command get different messages.
    if (commands.isEmpty())
        commands << invalid(request.isEmpty()
                                ? QStringLiteral("The request is empty")
                                : QStringLiteral("%1 holds no command: a command stands in square "
                                                 "brackets at the start of a line, as in [CLOSE()]")
                                      .arg(quoted(request)));
    return commands;
}
