#pragma once

#include <QList>
#include <QString>

// One command of a request that another program sends through the control
// channel: bracketed commands such as [OPEN("file")][PRINT()], several to a
// line, the command word in any letter case.
struct TControlCommand
{
    enum Kind {
        Open, // open File as a puzzle in a new window
        Close, // close the active puzzle window
        Print, // the Print command of the active puzzle window
        Export, // the Export dialog of the active puzzle window
        CopyToClipboard, // item Item (from 0) of the Copy to Clipboard submenu
        Quit, // close the main window
        Invalid, // ends the request with Error
    };

    Kind Command = Invalid;
    QString File;
    int Item = -1;
    // Invalid: why. Open: why there is no name to open, naming the command
    // as it was read; empty when there is one.
    QString Error;

    bool operator==(const TControlCommand &) const = default;
};

// The items of the Copy to Clipboard submenu.
constexpr int ClipboardItemCount = 9;

// The commands of a request, in order, up to where the request ends: QUIT
// ends it after itself, and a command that does not parse (one without its
// closing bracket, a word that names no command, an item number that is no
// number from 0 to 8) ends it with an Invalid command. An OPEN whose name
// does not parse is an Open command with Error set. A line that does not
// begin with "[" is ignored, and so is whatever follows a closing bracket that
// is not "["; a request with no command at all is one Invalid command.
QList<TControlCommand> ParseControlRequest(const QString &request);
