/*
 * Handles start-up arguments: it spots the leading "-E", makes paths absolute, and opens files in
 * turn through a callback that stops at the first failure.
 */
#include "commandline.h"

#include <QDir>

bool startsWithoutPuzzle(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first().toUpper() == QStringLiteral("-E");
}

ArgumentOpenResult openArgumentsInOrder(const QStringList &arguments,
                                        const std::function<bool(const QString &)> &open)
{
    ArgumentOpenResult result;
    for (const QString &argument : arguments) {
        if (!open(argument)) {
            result.failed = argument;
            break;
        }
        ++result.opened;
    }
    return result;
}

QStringList absoluteArguments(const QStringList &arguments, const QString &dir)
{
    QStringList result = arguments;
    // Starting at 1 skips the flag, so for example ["-e", "a.puz"] keeps "-e" as it is and
    // resolves only "a.puz" against dir.
    for (qsizetype i = startsWithoutPuzzle(arguments) ? 1 : 0; i < result.size(); ++i)
        result[i] = QDir(dir).absoluteFilePath(result[i]);
    return result;
}
