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

// Cmd is the text between the brackets.
TControlCommand parseCommand(const QString &cmd)
{
    const QString upper = cmd.toUpper();
    if (upper.startsWith(QLatin1String("OPEN(\""))) {
        // The name runs to the next quote; without one it is empty.
        const QString rest = cmd.mid(6);
        const qsizetype quote = rest.indexOf(QLatin1Char('"'));
        TControlCommand c = command(TControlCommand::Open);
        c.File = quote < 0 ? QString() : rest.left(quote);
        // Most often a name that held "]" and was cut short there.
        if (quote < 0)
            c.Error = QStringLiteral("[%1]: the file name has no closing quote (a \"]\" ends the "
                                     "command, so a name cannot hold one)")
                          .arg(cmd);
        else if (c.File.isEmpty())
            c.Error = QStringLiteral("[%1]: no file name was given").arg(cmd);
        return c;
    }
    if (upper.startsWith(QLatin1String("CLOSE()")))
        return command(TControlCommand::Close);
    if (upper.startsWith(QLatin1String("PRINT()")))
        return command(TControlCommand::Print);
    if (upper.startsWith(QLatin1String("EXPORT()")))
        return command(TControlCommand::Export);
    if (upper.startsWith(QLatin1String("EXPORT("))) {
        // The number is what stands between "EXPORT(" and the last character.
        const QString number = cmd.mid(7).chopped(cmd.size() > 7 ? 1 : 0);
        bool ok = false;
        const int item = number.toInt(&ok);
        if (!ok || item < 0 || item >= ClipboardItemCount)
            return invalid(QStringLiteral("[%1]: the item to copy must be a number from 0 to %2")
                               .arg(cmd, QString::number(ClipboardItemCount - 1)));
        TControlCommand c = command(TControlCommand::CopyToClipboard);
        c.Item = item;
        return c;
    }
    if (upper.startsWith(QLatin1String("QUIT()")))
        return command(TControlCommand::Quit);
    return invalid(QStringLiteral("[%1] is not a command").arg(cmd));
}

} // namespace

QList<TControlCommand> ParseControlRequest(const QString &request)
{
    QList<TControlCommand> commands;
    for (QString line : request.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        while (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                return commands;
            const TControlCommand c = parseCommand(line.mid(1, close - 1));
            line.remove(0, close + 1);
            commands << c;
            if (c.Command == TControlCommand::Quit || c.Command == TControlCommand::Invalid)
                return commands;
        }
    }
    return commands;
}
