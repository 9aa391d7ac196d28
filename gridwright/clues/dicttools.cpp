#include "dicttools.h"

#include "platform/settingsstore.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

QList<TDict> ReadDictTools(platform::SettingsKey &key)
{
    QList<TDict> tools;
    // A count the key cannot hold values for is damaged; each entry needs
    // at least one value of its own.
    const int count = std::min(platform::ReadRegistryInteger(key, QStringLiteral("Dict Num"), 0),
                               int(key.valueNames().size()));
    const auto text = [&key](const char *name, int n) {
        return key.readString(QLatin1String(name) + QString::number(n)).value_or(QString());
    };
    for (int n = 0; n < count; ++n) {
        tools.append({ text("Dict Name", n), text("Dict Exe Only", n), text("Dict Exe Name", n),
                       text("DDE Service", n), text("DDE Topic", n) });
    }
    return tools;
}

QString DictAnswerText(const QString &answer)
{
    QString text;
    for (const QChar c : answer.toLower()) {
        if (c.isLetter() || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('\''))
            text += c;
    }
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('-')))
        text = text.mid(1).trimmed();
    return text;
}

QString findDictProgram(const QString &program)
{
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

std::optional<TDictCommand>
BuildDictCommand(const QString &exeName, const QString &answer,
                 const std::function<QString(const QString &)> &findProgram)
{
    QStringList parts = QProcess::splitCommand(exeName);
    if (parts.isEmpty())
        return std::nullopt;
    TDictCommand command;
    command.program = findProgram(parts.takeFirst());
    if (command.program.isEmpty())
        return std::nullopt;
    const QString word = DictAnswerText(answer);
    static const QRegularExpression placeholder(QStringLiteral("%s"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression webAddress(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    for (QString argument : std::as_const(parts)) {
        if (argument.contains(placeholder)) {
            const QString inserted = argument.contains(webAddress)
                ? QString::fromLatin1(QUrl::toPercentEncoding(word))
                : word;
            // Plain replacement: nothing of the answer is read as a format.
            QString result;
            qsizetype from = 0;
            for (auto it = placeholder.globalMatch(argument); it.hasNext();) {
                const auto match = it.next();
                result += argument.mid(from, match.capturedStart() - from) + inserted;
                from = match.capturedEnd();
            }
            argument = result + argument.mid(from);
        }
        command.arguments.append(argument);
    }
    return command;
}
