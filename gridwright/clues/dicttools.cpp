/*
 * Reads and writes the configured dictionary tools as numbered settings values, cleans an answer
 * for lookup, and turns a tool's command line into a program and an argument list. StoreDictEntry
 * checks what the user typed: DictProgramOf picks the program out of the command line, and a
 * finder function resolves it to a file. BuildDictCommand splits the command line with
 * QProcess::splitCommand, resolves its first part with the same kind of finder, and puts the
 * cleaned answer in place of each "%s". The finder is a parameter, so any function with the same
 * signature can stand in for the PATH search that findDictProgram does.
 */
#include "dicttools.h"

#include "platform/error.h"
#include "platform/notice.h"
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
    // Each value name is the base name followed by the decimal index, so "Dict Name" and 2 give
    // "Dict Name2". A missing value reads as an empty string.
    const auto text = [&key](const char *name, int n) {
        return key.readString(QLatin1String(name) + QString::number(n)).value_or(QString());
    };
    // The count is clamped: if "Dict Num" says 50 but the key holds only 12 values, at most 12
    // entries are read.
    for (int n = 0; n < count; ++n) {
        // The braced list follows TDict's field order: Name, ExeOnly, ExeName, DdeService,
        // DdeTopic.
        tools.append({ text("Dict Name", n), text("Dict Exe Only", n), text("Dict Exe Name", n),
                       text("DDE Service", n), text("DDE Topic", n) });
    }
    return tools;
}

void WriteDictTools(platform::SettingsKey &key, const QList<TDict> &tools)
{
    // The Batch is created first and lives until the function returns, so the count and every tool
    // value are written while it exists.
    const platform::SettingsKey::Batch batch(key);
    // Values of higher indices written earlier by a longer list stay in the key, but reading stops
    // at the count.
    key.writeInteger(QStringLiteral("Dict Num"), std::int32_t(tools.size()));
    for (int n = 0; n < tools.size(); ++n) {
        const QString number = QString::number(n);
        const TDict &tool = tools[n];
        key.writeString(QStringLiteral("Dict Exe Name") + number, tool.ExeName);
        key.writeString(QStringLiteral("Dict Exe Only") + number, tool.ExeOnly);
        key.writeString(QStringLiteral("Dict Name") + number, tool.Name);
        key.writeString(QStringLiteral("DDE Service") + number, tool.DdeService);
        key.writeString(QStringLiteral("DDE Topic") + number, tool.DdeTopic);
    }
}

QString DictAnswerText(const QString &answer)
{
    QString text;
    // Lower-casing comes first, so the filter sees lower-case characters. Digits and every
    // punctuation mark except the three kept are dropped: "Rock & Roll!" becomes "rock  roll",
    // with its inner double blank kept.
    for (const QChar c : answer.toLower()) {
        if (c.isLetter() || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('\''))
            text += c;
    }
    text = text.trimmed();
    // Trimming again after each hyphen is cut means that " - -x" ends as "x".
    while (text.startsWith(QLatin1Char('-')))
        text = text.mid(1).trimmed();
    return text;
}

QString findDictProgram(const QString &program)
{
    // A name without a slash is searched on PATH by QStandardPaths::findExecutable, which gives an
    // empty string when nothing is found. A name with a slash is taken relative to the current
    // directory when it is not absolute.
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString DictProgramOf(const QString &commandLine)
{
    const QString exeName = commandLine.trimmed();
    // A quoted program may contain blanks: "\"C:/Dict Tools/look.exe\" %s" gives C:/Dict
    // Tools/look.exe.
    if (exeName.startsWith(QLatin1Char('"'))) {
        const qsizetype close = exeName.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            throw platform::Error(QStringLiteral("\"Exe name\" entry is not a valid command line"),
                                  QStringLiteral("Error"));
        return exeName.mid(1, close - 1);
    }
    // Without quotes, the program ends at the first whitespace: "wn %s -over" gives "wn". An empty
    // command line gives an empty string.
    qsizetype end = 0;
    while (end < exeName.size() && !exeName.at(end).isSpace())
        ++end;
    return exeName.left(end);
}

void StoreDictEntry(TDict &tool, const QString &exeName, const QString &ddeService,
                    const QString &ddeTopic,
                    const std::function<QString(const QString &)> &findProgram)
{
    // Both throws happen before any field is assigned, so a rejected entry leaves the tool exactly
    // as it was.
    if (exeName.size() < 2)
        throw platform::Error(
            QStringLiteral("You must specify a name for the executable for a dictionary"),
            QStringLiteral("Error"));
    // Only a changed command line is parsed and searched, so an unchanged one keeps its ExeOnly
    // even if that program has since gone.
    if (exeName != tool.ExeName) {
        const QString program = DictProgramOf(exeName);
        const QString found = findProgram(program);
        // A program that cannot be found only produces a warning. The entry is still stored, and
        // ExeOnly takes the program text as typed.
        if (found.isEmpty())
            platform::notify(QStringLiteral("Could not find the program \"%1\".\r\nCheck you used "
                                            "the correct full path and name")
                                 .arg(program),
                             QStringLiteral("Error"), platform::NoticeIcon::Warning);
        tool.ExeOnly = found.isEmpty() ? program : found;
        tool.ExeName = exeName;
    }
    // The DDE values are stored on every successful call, even when the command line is unchanged.
    tool.DdeService = ddeService;
    tool.DdeTopic = ddeTopic;
}

std::optional<TDictCommand>
BuildDictCommand(const QString &exeName, const QString &answer,
                 const std::function<QString(const QString &)> &findProgram)
{
    // splitCommand honours double quotes, so a quoted program with blanks stays one part. A blank
    // command line gives no parts.
    QStringList parts = QProcess::splitCommand(exeName);
    if (parts.isEmpty())
        return std::nullopt;
    TDictCommand command;
    // takeFirst removes the program, so parts holds only the arguments.
    command.program = findProgram(parts.takeFirst());
    if (command.program.isEmpty())
        return std::nullopt;
    const QString word = DictAnswerText(answer);
    // The patterns are compiled once and shared by all calls. The case-insensitive option makes
    // "%S" match as well.
    static const QRegularExpression placeholder(QStringLiteral("%s"),
                                                QRegularExpression::CaseInsensitiveOption);
    // This matches an argument that begins with a scheme (letters, digits, "+", "." or "-")
    // followed by "://".
    static const QRegularExpression webAddress(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    for (QString argument : std::as_const(parts)) {
        if (argument.contains(placeholder)) {
            // In such an argument a blank in the answer becomes %20 and an apostrophe %27, while
            // letters and hyphens stay as they are.
            const QString inserted = argument.contains(webAddress)
                ? QString::fromLatin1(QUrl::toPercentEncoding(word))
                : word;
            // Plain replacement: nothing of the answer is read as a format.
            QString result;
            qsizetype from = 0;
            // Text between matches is copied as it is, and each match is replaced by the inserted
            // text, which is never scanned again. With the word "tea", "q=%s+%S" becomes
            // "q=tea+tea".
            for (auto it = placeholder.globalMatch(argument); it.hasNext();) {
                const auto match = it.next();
                result += argument.mid(from, match.capturedStart() - from) + inserted;
                from = match.capturedEnd();
            }
            argument = result + argument.mid(from);
        }
        // An argument without a placeholder passes through unchanged. The answer only ever lands
        // inside existing arguments, never as a new argument or as the program.
        command.arguments.append(argument);
    }
    return command;
}
