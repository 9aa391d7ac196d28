#pragma once

#include "cwtypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class SettingsKey;
}

// Program-wide limits of the word searches, stored as "List Usage".
struct ListUsageSettings
{
    std::int32_t MinAnagScore = 5;
    std::int32_t MaxAnags = 5;
    std::int32_t MaxNum = 2000;
    std::int32_t MinFindScore = 5;
};

// The settings the main window holds for every part of the program, with
// their defaults. All of them are read once at start-up.
struct TMainSettings
{
    std::int32_t UseCount = 0;
    bool AutofindAlternatives = false;
    bool InfoOnOpen = false;
    TColor CursorColor = 255;
    TColor SelectedBackground = 0x80FFFF;
    TColor SelectedForeground = 128;
    std::int32_t TopMargin = 2500; // hundredths of a millimetre
    std::int32_t BottomMargin = 2300;
    std::int32_t LeftMargin = 2400;
    std::int32_t RightMargin = 2300;
    std::uint8_t DefDatabaseClue = 0;
    bool MakeBackups = false;
    std::int32_t DefCharSet = 0;
    bool CluesByDirection = false;
    bool AutoLxdrFormat = true;
    bool CheckIntersects = false;
    bool BritishEnglish = false;
    std::int32_t ClueGutter = 5; // percent
    std::int32_t ClueWidth = 50;
    std::int32_t ColumnSpace = 6;
    QStringList RecentFiles; // most recent first, at most MaxRecentFiles
    ListUsageSettings ListUsage;
    QString ListDir;
    QString SettingsFile;
    QString TemplateDir;
    QString PuzzleDir;
    QString DefTemplate;
    QString NoClueText;
    std::int32_t DefX = 15;
    std::int32_t DefY = 15;
    std::int32_t WindowHeight = 440;
    std::int32_t WindowWidth = 410;
    QString AnagramList;
};

constexpr int MaxRecentFiles = 5;
// The smallest size the New dialog accepts for a puzzle.
constexpr int MinPuzzleSize = 3;

extern const QString SettingsKeyPath;

// Opens the settings key for a window that saves settings as defaults; null
// when the key cannot be opened, the user having been told so.
using SettingsKeyOpener = std::function<std::unique_ptr<platform::SettingsKey>()>;

// Reads every value in the order of the table; integers that are missing or
// of another type get their default written back.
void readMainSettings(platform::SettingsKey &key, TMainSettings &settings,
                      const QString &programDir);

// Makes the saved puzzle folder current, else programDir/Puzzles; returns
// whether either worked.
bool enterPuzzleDir(const QString &puzzleDir, const QString &programDir);

// What shut-down keeps for the next run.
void writeShutdownSettings(platform::SettingsKey &key, int width, int height,
                           const QString &puzzleDir, const QStringList &recentFiles);
