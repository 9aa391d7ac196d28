#include "commandline.h"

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
