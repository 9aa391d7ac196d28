#pragma once

#include <QString>
#include <QStringList>

// The recently closed puzzles shown at the foot of the File menu, most
// recent first. Names are compared ignoring letter case, so one file never
// shows twice in two spellings.

// Puts fileName first, dropping an earlier entry of the same name and
// whatever falls beyond the list's length.
void addRecentName(QStringList &list, const QString &fileName);
// Drops the entry of that name, wherever it stands; false when there is none.
bool removeRecentName(QStringList &list, const QString &fileName);

// The short form of a recent file for the menu: its base name when it lies
// in currentDir, else its folder (shortened to about 15 characters) and base
// name.
QString ShortMenuName(const QString &fileName, const QString &currentDir);
// The text of recent-file item index (from 0): its number as the item's
// mnemonic, then the short name with any '&' shown as itself.
QString recentMenuCaption(int index, const QString &fileName, const QString &currentDir);
