/*
 * Loads the main program settings from a settings key at start-up, and stores the window size,
 * puzzle folder and recent files at shutdown. readMainSettings reads each value with its default
 * inside a batch on the key. It also bounds the values that other code relies on: the recent-file
 * list, the puzzle size the New dialog proposes, and the binary list-usage record.
 * writeShutdownSettings stores the count and File_n names in the form readMainSettings reads back.
 * enterPuzzleDir makes the saved puzzle folder current and falls back to the program's Puzzles
 * folder.
 */
#include "mainsettings.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using platform::ReadRegistryInteger;
using platform::SettingsKey;

const QString SettingsKeyPath = QStringLiteral("\\Software\\Velmora\\Gridwright\\4.0");

namespace {

// Any stored value other than 0 reads as true.
bool nonZero(SettingsKey &key, const QString &name, std::int32_t def)
{
    return ReadRegistryInteger(key, name, def) != 0;
}

// Only exactly 1 reads as true, so a stored 2 gives false here but true from nonZero.
bool onlyOne(SettingsKey &key, const QString &name, std::int32_t def)
{
    return ReadRegistryInteger(key, name, def) == 1;
}

ListUsageSettings readListUsage(const SettingsKey &key)
{
    const std::optional<QByteArray> bytes = key.readBinary(QStringLiteral("List Usage"));
    ListUsageSettings usage;
    // A missing value, an empty one or one longer than 16 bytes leaves the record at its defaults.
    if (!bytes || bytes->isEmpty() || bytes->size() > qsizetype(4 * sizeof(std::int32_t)))
        return usage;
    // A shorter value fills only its first bytes; the rest of the record is 0.
    unsigned char record[16] = {};
    std::memcpy(record, bytes->constData(), std::size_t(bytes->size()));
    // The four fields are little-endian 32-bit integers at offsets 0, 4, 8 and 12. For example, a
    // 6-byte value gives MinAnagScore from bytes 0 to 3, only the low two bytes of MaxAnags, and 0
    // for the other two fields.
    usage.MinAnagScore = qFromLittleEndian<std::int32_t>(record);
    usage.MaxAnags = qFromLittleEndian<std::int32_t>(record + 4);
    usage.MaxNum = qFromLittleEndian<std::int32_t>(record + 8);
    usage.MinFindScore = qFromLittleEndian<std::int32_t>(record + 12);
    return usage;
}

} // namespace

void readMainSettings(SettingsKey &key, TMainSettings &s, const QString &programDir)
{
    // The defaults written back reach the file together.
    const SettingsKey::Batch batch(key);
    s.UseCount = ReadRegistryInteger(key, QStringLiteral("Use Count"), 0);
    s.AutofindAlternatives = nonZero(key, QStringLiteral("Autofind Alternatives"), 0);
    s.InfoOnOpen = nonZero(key, QStringLiteral("Info on open"), 0);
    s.CursorColor = TColor(ReadRegistryInteger(key, QStringLiteral("Cursor Colour"), 255));
    s.SelectedBackground
        = TColor(ReadRegistryInteger(key, QStringLiteral("Selected Background"), 0x80FFFF));
    s.SelectedForeground
        = TColor(ReadRegistryInteger(key, QStringLiteral("Selected Foreground"), 128));
    s.TopMargin = ReadRegistryInteger(key, QStringLiteral("Top Margin"), 2500);
    s.BottomMargin = ReadRegistryInteger(key, QStringLiteral("Bottom Margin"), 2300);
    s.LeftMargin = ReadRegistryInteger(key, QStringLiteral("Left Margin"), 2400);
    s.RightMargin = ReadRegistryInteger(key, QStringLiteral("Right Margin"), 2300);
    s.DefDatabaseClue
        = std::uint8_t(ReadRegistryInteger(key, QStringLiteral("Def Database clue"), 0));
    s.MakeBackups = onlyOne(key, QStringLiteral("Make backups"), 0);
    // The field's current value serves as the default, so a missing entry keeps whatever the
    // caller set before.
    s.DefCharSet = ReadRegistryInteger(key, QStringLiteral("Def char set"), s.DefCharSet);
    s.CluesByDirection = onlyOne(key, QStringLiteral("Clues by direc"), 0);
    s.AutoLxdrFormat = onlyOne(key, QStringLiteral("Auto Lexidor format"), 1);
    s.CheckIntersects = nonZero(key, QStringLiteral("Check Intersects"), 0);
    s.BritishEnglish = onlyOne(key, QStringLiteral("British English"), 0);
    s.ClueGutter = ReadRegistryInteger(key, QStringLiteral("Clue Gutter"), 5);
    s.ClueWidth = ReadRegistryInteger(key, QStringLiteral("Clue Width"), 50);
    s.ColumnSpace = ReadRegistryInteger(key, QStringLiteral("Column Space"), 6);

    // The list holds at most five names, so a larger count read from the
    // store must not pull in more; a missing or empty name is no file.
    const int recentCount = ReadRegistryInteger(key, QStringLiteral("Recent Files"), 0);
    s.RecentFiles.clear();
    // A negative count reads no names. Each name keeps its own index, so an empty File_1 is
    // skipped without moving File_2 forward.
    for (int n = 0; n < std::min(recentCount, MaxRecentFiles); ++n) {
        const QString name = key.readString(QStringLiteral("File_%1").arg(n)).value_or(QString());
        if (!name.isEmpty())
            s.RecentFiles << name;
    }

    s.ListUsage = readListUsage(key);

    // These five stand or fall together: one missing or empty value gives
    // all five their defaults.
    const QString names[] = { QStringLiteral("List Dir"), QStringLiteral("Settings File"),
                              QStringLiteral("Template Dir"), QStringLiteral("Def Template"),
                              QStringLiteral("No Clue text") };
    QString values[5];
    bool complete = true;
    for (int i = 0; i < 5; ++i) {
        // Puzzle Dir is read inside this loop but is not part of the group: an empty value stays
        // empty and does not trigger the defaults.
        if (i == 3)
            s.PuzzleDir = key.readString(QStringLiteral("Puzzle Dir")).value_or(QString());
        values[i] = key.readString(names[i]).value_or(QString());
        complete = complete && !values[i].isEmpty();
    }
    // As fallbacks, both folders become the program directory and the settings file becomes
    // SETTINGS.BIN inside it.
    if (!complete) {
        values[0] = programDir;
        values[1] = programDir + QStringLiteral("/SETTINGS.BIN");
        values[2] = programDir;
        values[3] = QStringLiteral("Default");
        values[4] = QStringLiteral("No Clue");
    }
    s.ListDir = values[0];
    s.SettingsFile = values[1];
    s.TemplateDir = values[2];
    s.DefTemplate = values[3];
    s.NoClueText = values[4];

    // The New dialog proposes these, and it accepts only its own range.
    s.DefX = std::clamp(ReadRegistryInteger(key, QStringLiteral("Def X"), 15), MinPuzzleSize,
                        MaxPuzzleSize);
    // For example, a stored Def Y above MaxPuzzleSize is proposed as MaxPuzzleSize.
    s.DefY = std::clamp(ReadRegistryInteger(key, QStringLiteral("Def Y"), 15), MinPuzzleSize,
                        MaxPuzzleSize);
    s.WindowHeight = ReadRegistryInteger(key, QStringLiteral("Window Height"), 440);
    s.WindowWidth = ReadRegistryInteger(key, QStringLiteral("Window Width"), 410);

    const QString anagramList = QStringLiteral("Anagram List");
    // A missing value gives an empty name; one that exists but cannot be read as a string gives
    // "Default".
    if (!key.valueExists(anagramList))
        s.AnagramList.clear();
    else
        s.AnagramList = key.readString(anagramList).value_or(QStringLiteral("Default"));
}

bool enterPuzzleDir(const QString &puzzleDir, const QString &programDir)
{
    // An empty or unusable puzzleDir falls through to the Puzzles folder. The result tells whether
    // either change of folder succeeded.
    if (!puzzleDir.isEmpty() && QDir::setCurrent(puzzleDir))
        return true;
    return QDir::setCurrent(programDir + QStringLiteral("/Puzzles"));
}

void writeShutdownSettings(SettingsKey &key, int width, int height, const QString &puzzleDir,
                           const QStringList &recentFiles)
{
    // All the writes below go through one batch on the key.
    const SettingsKey::Batch batch(key);
    key.writeInteger(QStringLiteral("Window Width"), width);
    key.writeInteger(QStringLiteral("Window Height"), height);
    key.writeString(QStringLiteral("Puzzle Dir"), puzzleDir);
    // The count is written first and then one File_n for each name. readMainSettings loads at most
    // MaxRecentFiles of them however many are stored. Names left over from a longer earlier list
    // lie beyond the new count and are not read.
    key.writeInteger(QStringLiteral("Recent Files"), std::int32_t(recentFiles.size()));
    for (int n = 0; n < recentFiles.size(); ++n)
        key.writeString(QStringLiteral("File_%1").arg(n), recentFiles.at(n));
}
