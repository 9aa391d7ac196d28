#pragma once

// The program-wide settings that Options > Preferences edits, apart from
// the clue editor's look-up files and dictionary tools.

#include "cwtypes.h"

#include <QString>

#include <cstdint>

namespace platform {
class SettingsKey;
}
struct TMainSettings;

struct TPreferences
{
    bool AutofindAlternatives = false;
    bool MakeBackups = false;
    bool InfoOnOpen = false;
    TColor CursorColor = 255;
    TColor SelectedBackground = 0x80FFFF;
    TColor SelectedForeground = 128;
    bool CluesByDirection = false;
    std::uint8_t DefDatabaseClue = 0; // 0 oldest, 1 most recent, 2 random
    bool AutoLxdrFormat = true;
    QString NoClueText;
};

TPreferences preferencesOf(const TMainSettings &settings);
void applyPreferences(const TPreferences &preferences, TMainSettings &settings);

// Writes the preferences as the defaults of the next start. inUse holds the
// folders and template name in use: "No Clue text" is read only together
// with them, so any of them missing from the key is written too, else the
// saved text would be dropped at the next start.
void writePreferences(platform::SettingsKey &key, const TPreferences &preferences,
                      const TMainSettings &inUse);
