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
// Writes them back in the same values.
void WriteDictTools(platform::SettingsKey &key, const QList<TDict> &tools);

// The answer as a tool gets it: lower case, only its letters, blanks,
// hyphens and apostrophes, and no leading hyphen that a program could take
// for an option.
QString DictAnswerText(const QString &answer);

struct TDictCommand
{
    QString program;
    QStringList arguments;
};

// The program of a tool's command line: the text inside a leading pair of
// double quotes, else the text up to the first blank. Throws
// platform::Error when the opening quote is not closed.
QString DictProgramOf(const QString &exeName);

// Finds a program named without a folder on the PATH, and checks that one
// named with a folder is an executable file; empty when there is none.
QString findDictProgram(const QString &program);

// The program and arguments of a tool's command line with the answer put
// in place of every "%s" (either case) of an argument, percent-encoded in
// an argument that is a web address. Nothing when the command line is
// empty or its program cannot be found.
// Takes what the user typed for a tool into it. The command line is kept
// as typed and split only when the tool runs; a new command line also gives
// the tool its program file (its picture comes from there), found on the
// PATH, or as typed when it cannot be found, which the user is told. Throws
// platform::Error, changing nothing, for a command line too short or with
// an unclosed quote.
void StoreDictEntry(TDict &tool, const QString &exeName, const QString &ddeService,
                    const QString &ddeTopic,
                    const std::function<QString(const QString &)> &findProgram = findDictProgram);

std::optional<TDictCommand>
BuildDictCommand(const QString &exeName, const QString &answer,
                 const std::function<QString(const QString &)> &findProgram = findDictProgram);
