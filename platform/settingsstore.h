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
// Every write rewrites the file atomically, or, inside a Batch, once for the
// whole batch. Lines the store does not understand are kept as they are.
class SettingsKey
{
public:
    enum class Type { Integer, String, Binary };

    // Holds back the file writes of the key while it lives and writes the
    // file once at its end (nested batches: at the end of the outermost).
    class Batch
    {
    public:
        explicit Batch(SettingsKey &key);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsKey &m_key;
    };

    // Opens the key, creating its folder when create is set. isOpen() tells
    // whether that worked; a key that is not open reads nothing and refuses
    // every write. A file that exists but cannot be read leaves the key
    // closed, so that no write replaces settings that were never read.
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

    // How many times this key has written its file.
    int fileWrites() const { return m_fileWrites; }

    // Where keys are kept: $XDG_CONFIG_HOME, or ~/.config.
    static QString configRoot();
    static QString fileForKey(const QString &keyPath);

private:
    struct Value
    {
        Type type;
        QVariant data;
    };

    // One line of the file: a value, or a line kept as it was read (with
    // the value name it seems to carry, if any).
    struct Line
    {
        QString name;
        bool kept = false;
        QString raw;
    };

    bool load();
    void setValue(const QString &name, Value value);
    bool save();
    bool writeFile();

    QString m_fileName;
    bool m_open = false;
    QList<Line> m_lines;
    QMap<QString, Value> m_values;
    int m_batchDepth = 0;
    bool m_pendingWrite = false;
    int m_fileWrites = 0;
};

// The integer stored under name; when it cannot be read (missing, other
// type) the default is written under name and returned.
std::int32_t ReadRegistryInteger(SettingsKey &key, const QString &name, std::int32_t def);

} // namespace platform
