#pragma once

// The clue editor's look-up data files: text files whose lines become a
// menu of phrases and symbols to insert into a clue. A line beginning
// "MENU" starts a submenu captioned with the rest of the line after one
// more character; every other line is an item of the current submenu,
// which starts as "Custom lookup". Files and submenus may be of any size.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class SettingsKey;
}

struct TLookupSubmenu
{
    QString Caption;
    QStringList Items;
};

// Submenus without items are left out.
QList<TLookupSubmenu> ParseLookupLines(const QStringList &lines);

// The lines of a look-up file, read as UTF-8 when it is (or starts with a
// byte-order mark), else in code page 1252. Throws platform::Error when
// the file cannot be read.
QStringList ReadLookupFile(const QString &fileName);

// Ctrl and the character after the first "&" of a caption, upper-cased;
// empty when there is none.
QKeySequence LookupShortcut(const QString &caption);

struct TLookupList
{
    QString FileName;
    QString Caption;
};

// "Lookup Count" (written as 0 when missing) and each file's "Lookup" and
// "Lookup Capt" value.
QList<TLookupList> ReadLookupSettings(platform::SettingsKey &key);
// Writes them back in the same values.
void WriteLookupSettings(platform::SettingsKey &key, const QList<TLookupList> &lists);
