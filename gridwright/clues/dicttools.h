#pragma once

// The dictionary tools the user sets up for the clue editor: programs that
// look the answer up. A tool's command line is split once into a program
// and its arguments; the program runs without a shell, so nothing in the
// answer can change what runs.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class SettingsKey;
}

// One configured tool, with its settings values.
struct TDict
{
    QString Name; // "Dict Name" n; the button's hint is "Look in " + Name
    QString ExeOnly; // "Dict Exe Only" n: the program file, for its icon
    QString ExeName; // "Dict Exe Name" n: the command line, "%s" the answer
    QString DdeService; // "DDE Service" n
    QString DdeTopic; // "DDE Topic" n
};

// "Dict Num" (written as 0 when missing) and each tool's five strings,
// empty when missing.
QList<TDict> ReadDictTools(platform::SettingsKey &key);

// The answer as a tool gets it: lower case, only its letters, blanks,
// hyphens and apostrophes, and no leading hyphen that a program could take
// for an option.
QString DictAnswerText(const QString &answer);

struct TDictCommand
{
    QString program;
    QStringList arguments;
};

// Finds a program named without a folder on the PATH, and checks that one
// named with a folder is an executable file; empty when there is none.
QString findDictProgram(const QString &program);

// The program and arguments of a tool's command line with the answer put
// in place of every "%s" (either case) of an argument, percent-encoded in
// an argument that is a web address. Nothing when the command line is
// empty or its program cannot be found.
std::optional<TDictCommand>
BuildDictCommand(const QString &exeName, const QString &answer,
                 const std::function<QString(const QString &)> &findProgram = findDictProgram);
