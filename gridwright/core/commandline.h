#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// "-E" as the first argument, in any letter case: start without a puzzle.
bool startsWithoutPuzzle(const QStringList &arguments);

struct ArgumentOpenResult
{
    int opened = 0;
    QString failed; // the argument that could not be opened, if any
};

// Opens the arguments in order until one fails; the ones after it are left.
ArgumentOpenResult openArgumentsInOrder(const QStringList &arguments,
                                        const std::function<bool(const QString &)> &open);

// The file arguments as absolute paths from dir, the folder the program was
// started in; a leading "-E" stays as it is.
QStringList absoluteArguments(const QStringList &arguments, const QString &dir);
