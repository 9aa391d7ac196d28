/*
 * Copies the Preferences dialog's fields between TMainSettings and TPreferences, field for field
 * in both directions, and saves them as start-up defaults. writePreferences stores the booleans as
 * the integers 0 and 1 and the colours as 32-bit integers.
 */
#include "preferences.h"

#include "mainsettings.h"

#include "platform/settingsstore.h"

TPreferences preferencesOf(const TMainSettings &s)
{
    TPreferences p;
    p.AutofindAlternatives = s.AutofindAlternatives;
    p.MakeBackups = s.MakeBackups;
    p.InfoOnOpen = s.InfoOnOpen;
    p.CursorColor = s.CursorColor;
    p.SelectedBackground = s.SelectedBackground;
    p.SelectedForeground = s.SelectedForeground;
    p.CluesByDirection = s.CluesByDirection;
    p.DefDatabaseClue = s.DefDatabaseClue;
    p.AutoLxdrFormat = s.AutoLxdrFormat;
    p.NoClueText = s.NoClueText;
    return p;
}

void applyPreferences(const TPreferences &p, TMainSettings &s)
{
    s.AutofindAlternatives = p.AutofindAlternatives;
    s.MakeBackups = p.MakeBackups;
    s.InfoOnOpen = p.InfoOnOpen;
    s.CursorColor = p.CursorColor;
    s.SelectedBackground = p.SelectedBackground;
    s.SelectedForeground = p.SelectedForeground;
    s.CluesByDirection = p.CluesByDirection;
    s.DefDatabaseClue = p.DefDatabaseClue;
    s.AutoLxdrFormat = p.AutoLxdrFormat;
    s.NoClueText = p.NoClueText;
}

void writePreferences(platform::SettingsKey &key, const TPreferences &p, const TMainSettings &inUse)
{
    // The batch object lives until the function returns, so every write below, the companion
    // strings included, falls within it.
    const platform::SettingsKey::Batch batch(key);
    key.writeInteger(QStringLiteral("Autofind Alternatives"), p.AutofindAlternatives ? 1 : 0);
    key.writeInteger(QStringLiteral("Info on open"), p.InfoOnOpen ? 1 : 0);
    key.writeInteger(QStringLiteral("Auto Lexidor format"), p.AutoLxdrFormat ? 1 : 0);
    key.writeInteger(QStringLiteral("Make backups"), p.MakeBackups ? 1 : 0);
    key.writeInteger(QStringLiteral("Clues by direc"), p.CluesByDirection ? 1 : 0);
    key.writeInteger(QStringLiteral("Cursor Colour"), std::int32_t(p.CursorColor));
    key.writeInteger(QStringLiteral("Selected Background"), std::int32_t(p.SelectedBackground));
    key.writeInteger(QStringLiteral("Selected Foreground"), std::int32_t(p.SelectedForeground));
    key.writeInteger(QStringLiteral("Def Database clue"), p.DefDatabaseClue);
    key.writeString(QStringLiteral("No Clue text"), p.NoClueText);

    // The entries hold references into inUse rather than copies; each pairs a value name with the
    // string in use for it.
    const struct
    {
        const char *name;
        const QString &value;
    } companions[] = {
        { "List Dir", inUse.ListDir },
        { "Settings File", inUse.SettingsFile },
        { "Template Dir", inUse.TemplateDir },
        { "Def Template", inUse.DefTemplate },
    };
    for (const auto &c : companions) {
        const QString name = QLatin1String(c.name);
        // A companion already saved with a non-empty value keeps it; only a missing, unreadable or
        // empty one takes the value in use.
        if (key.readString(name).value_or(QString()).isEmpty())
            key.writeString(name, c.value);
    }
}
