#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace platform {

// One key of the per-user settings store, standing in for a registry key.
// The key "\Software\Maker\Program\4.0" lives in
// $XDG_CONFIG_HOME/Maker/Program/4.0.reg as regedit-style lines:
//   "Use Count"=dword:00000000
//   "List Dir"="/home/me/lists"
//   "List Usage"=hex:05,00,00,00
// Every write rewrites the file atomically.
class SettingsKey
{
public:
    enum class Type { Integer, String, Binary };

    // Opens the key, creating its folder when create is set. isOpen() tells
    // whether that worked; a key that is not open reads nothing and refuses
    // every write.
    explicit SettingsKey(const QString &keyPath, bool create = true);

    bool isOpen() const { return m_open; }
    QString fileName() const { return m_fileName; }

    bool valueExists(const QString &name) const;
    std::optional<Type> valueType(const QString &name) const;

    // A value of another type reads as missing.
    std::optional<std::int32_t> readInteger(const QString &name) const;
    std::optional<QString> readString(const QString &name) const;
    std::optional<QByteArray> readBinary(const QString &name) const;

    bool writeInteger(const QString &name, std::int32_t value);
    bool writeString(const QString &name, const QString &value);
    bool writeBinary(const QString &name, const QByteArray &value);
    bool deleteValue(const QString &name);

    QStringList valueNames() const;

    // Where keys are kept: $XDG_CONFIG_HOME, or ~/.config.
    static QString configRoot();
    static QString fileForKey(const QString &keyPath);

private:
    struct Value {
        Type type;
        QVariant data;
    };

    void load();
    bool save();

    QString m_fileName;
    bool m_open = false;
    QList<QString> m_order;
    QMap<QString, Value> m_values;
};

// The integer stored under name; when it cannot be read (missing, other
// type) the default is written under name and returned.
std::int32_t ReadRegistryInteger(SettingsKey &key, const QString &name, std::int32_t def);

} // namespace platform
