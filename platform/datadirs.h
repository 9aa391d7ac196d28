#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Data the program ships lives in <prefix>/share/<app>, beside the bin
// folder the executable runs from (in the build tree as after install).
QString sharedDataDir(const QString &app);

// The user's writable data folder for app: $XDG_DATA_HOME/<app>, default
// ~/.local/share/<app>. Created on demand; empty when it cannot be.
QString userDataDir(const QString &app);

// Copies a shipped file into the user data folder unless a file of that name
// is already there. Returns the path in the user data folder, or an empty
// string when there is neither a copy nor a shipped file.
QString ensureUserCopy(const QString &app, const QString &relativePath);

// Files in dir whose extension matches ext (without the dot) in either
// letter case, sorted by name.
QStringList filesWithExtension(const QString &dir, const QString &ext);

} // namespace platform
