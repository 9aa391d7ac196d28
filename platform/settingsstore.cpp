/*
 * Keeps one settings key as a regedit-style text file under the config root, read once into memory
 * and rewritten whole on each change. load splits the file into Line entries in file order and a
 * map from value name to typed Value, and setValue keeps the two in step, so writeFile can rebuild
 * the file in its old order with unreadable lines left where they were. Every write goes through
 * save, which runs writeFile at once or, while a Batch lives, defers it to the end of the
 * outermost batch. A key that failed to open refuses every write, and readers see only the map.
 */
#include "settingsstore.h"
#include "savecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

// Quotes and backslashes are escaped as regedit escapes them; line breaks
// become \n and \r, so that a value is one line of the file whatever it holds.
QString quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Example: the text a"b followed by a line feed becomes "a\"b\n", quotes included, which
    // unquote turns back into the same text.
    for (QChar ch : text) {
        if (ch == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (ch == QLatin1Char('\r')) {
            out += QLatin1String("\\r");
        } else {
            if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += ch;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted string starting at pos (on the opening quote); returns the
// index after the closing quote, or -1.
qsizetype unquote(const QString &line, qsizetype pos, QString &out)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return -1;
    out.clear();
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        // A backslash takes the next character as it is, except n and r, which become a line feed
        // and a carriage return; a backslash as the last character is copied, and with no closing
        // quote after it the call fails.
        if (ch == QLatin1Char('\\') && i + 1 < line.size()) {
            const QChar next = line.at(++i);
            out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                : next == QLatin1Char('r')  ? QChar(QLatin1Char('\r'))
                                            : next;
        } else if (ch == QLatin1Char('"')) {
            return i + 1;
        } else {
            out += ch;
        }
    }
    // No closing quote on the line: the caller treats the line as unreadable.
    return -1;
}

} // namespace

QString SettingsKey::configRoot()
{
    // An empty XDG_CONFIG_HOME counts as unset.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg;
    return QDir::homePath() + QLatin1String("/.config");
}

QString SettingsKey::fileForKey(const QString &keyPath)
{
    // Example: "\Software\Maker\Program\4.0" splits into Software, Maker, Program, 4.0 (both
    // slashes are separators, and the empty parts of doubled or leading ones are dropped), so the
    // file is <root>/Maker/Program/4.0.reg.
    QStringList parts = QString(keyPath)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only a leading Software, in any case, is dropped; one further in stays part of the path.
    if (!parts.isEmpty()
        && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // Keep a key inside the config root whatever its text says.
    parts.removeAll(QLatin1String(".."));
    parts.removeAll(QLatin1String("."));
    // A path that names nothing, such as an empty one or "\Software" alone, maps to settings.reg
    // in the root.
    if (parts.isEmpty())
        parts << QLatin1String("settings");
    return configRoot() + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1String(".reg");
}

SettingsKey::SettingsKey(const QString &keyPath, bool create) : m_fileName(fileForKey(keyPath))
{
    const QFileInfo info(m_fileName);
    // A path that exists but is a folder, or a file that fails to load, leaves the key closed; a
    // missing file opens the key empty only with create set and a writable folder, and the first
    // write makes the file.
    if (info.exists()) {
        m_open = info.isFile() && load();
    } else if (create) {
        m_open = QDir().mkpath(info.absolutePath()) && QFileInfo(info.absolutePath()).isWritable();
    }
}

SettingsKey::Batch::Batch(SettingsKey &key) : m_key(key)
{
    // Batches nest by count; while it is above zero, save only marks a write as pending.
    ++m_key.m_batchDepth;
}

SettingsKey::Batch::~Batch()
{
    // Only the end of the outermost batch writes, and only if a write came in; a batch with no
    // writes leaves the file untouched.
    if (--m_key.m_batchDepth == 0 && m_key.m_pendingWrite)
        m_key.writeFile();
}

bool SettingsKey::load()
{
    QFile file(m_fileName);
    // An open or read error returns false, which keeps the key closed.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // A UTF-8 byte order mark is dropped and is not written back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // One final line feed ends the last line rather than starting an empty one; an empty file
    // yields no lines at all.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    // Lines end at line feeds only: a carriage return that older files hold
    // inside a value is part of it. One at the end of a line comes from an
    // editor that ends lines with both.
    const QList<QByteArray> lines = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    for (QByteArrayView raw : lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        QString name;
        const qsizetype pos = unquote(line, 0, name);
        // A line of another kind, or a value this store cannot read, stays
        // in the file as it is.
        auto keep = [&] { m_lines.append({ pos < 0 ? QString() : name, true, line }); };
        // Only "name"= right after the closing quote makes a value line; any other line is kept,
        // with no name, or with the name when the quote parsed.
        if (pos < 0 || pos >= line.size() || line.at(pos) != QLatin1Char('=')) {
            keep();
            continue;
        }
        const QString rest = line.mid(pos + 1);
        Value value;
        // Example: dword:ffffffff reads as 4294967295 and is stored as the qint32 -1; a number
        // past 32 bits fails toUInt and the line is kept.
        if (rest.startsWith(QLatin1String("dword:"))) {
            bool ok = false;
            const quint32 v = rest.mid(6).toUInt(&ok, 16);
            if (!ok) {
                keep();
                continue;
            }
            value = { Type::Integer, QVariant::fromValue(qint32(v)) };
        } else if (rest.startsWith(QLatin1String("hex:"))) {
            QByteArray bytes;
            bool ok = true;
            // hex: with nothing after it is an empty byte array; each comma-separated part must be
            // hex up to ff, so hex:05,00 gives two bytes and hex:05,zz keeps the line.
            const QString body = rest.mid(4).trimmed();
            if (!body.isEmpty()) {
                for (const QString &part : body.split(QLatin1Char(','))) {
                    const uint b = part.trimmed().toUInt(&ok, 16);
                    ok = ok && b <= 255;
                    if (!ok)
                        break;
                    bytes.append(char(b));
                }
            }
            if (!ok) {
                keep();
                continue;
            }
            value = { Type::Binary, QVariant(bytes) };
        } else {
            // Anything else must be one quoted string right after the equals sign; text after its
            // closing quote is ignored.
            QString text;
            if (unquote(rest, 0, text) < 0) {
                keep();
                continue;
            }
            value = { Type::String, QVariant(text) };
        }
        // A name that appears twice keeps the position of its first line and the value of the last
        // one read.
        setValue(name, value);
    }
    return true;
}

void SettingsKey::setValue(const QString &name, Value value)
{
    // Only a new name adds a line, so rewriting a value keeps it where it was in the file.
    if (!m_values.contains(name)) {
        // A value written where a line of that name could not be read takes
        // that line's place.
        auto it = std::find_if(m_lines.begin(), m_lines.end(),
                               [&](const Line &l) { return l.kept && l.name == name; });
        if (it != m_lines.end())
            *it = { name, false, QString() };
        else
            m_lines.append({ name, false, QString() });
    }
    m_values.insert(name, value);
}

bool SettingsKey::save()
{
    // Inside a batch the write is only marked pending and reported as done.
    if (m_batchDepth > 0) {
        m_pendingWrite = true;
        return true;
    }
    return writeFile();
}

bool SettingsKey::writeFile()
{
    m_pendingWrite = false;
    // Counts attempts, including those whose file cannot be opened.
    ++m_fileWrites;
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    // Lines go out in m_lines order; a value line whose name has no value left is skipped.
    for (const Line &entry : std::as_const(m_lines)) {
        if (entry.kept) {
            // Once the name has a value again, the damaged line has no say.
            if (entry.name.isEmpty() || !m_values.contains(entry.name))
                out += entry.raw.toUtf8() + '\n';
            continue;
        }
        const auto it = m_values.constFind(entry.name);
        if (it == m_values.constEnd())
            continue;
        const Value &value = *it;
        QString line = quote(entry.name) + QLatin1Char('=');
        switch (value.type) {
        case Type::Integer:
            // Example: 5 is written dword:00000005 and -1 dword:ffffffff; the value is taken as
            // unsigned and padded to eight lowercase hex digits.
            line += QStringLiteral("dword:%1")
                        .arg(quint32(value.data.value<qint32>()), 8, 16, QLatin1Char('0'));
            break;
        case Type::String:
            line += quote(value.data.toString());
            break;
        case Type::Binary: {
            QStringList bytes;
            // Each byte as two lowercase hex digits: bytes 5, 0, 0, 0 give hex:05,00,00,00, and an
            // empty array gives hex: alone, which load reads back as empty.
            for (char c : value.data.toByteArray())
                bytes << QStringLiteral("%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
            line += QLatin1String("hex:") + bytes.join(QLatin1Char(','));
            break;
        }
        }
        out += line.toUtf8() + '\n';
    }
    // A short write returns false before commit, so the old file stays in place.
    return file.write(out) == out.size() && commitSaveFile(file);
}

bool SettingsKey::valueExists(const QString &name) const
{
    return m_values.contains(name);
}

std::optional<SettingsKey::Type> SettingsKey::valueType(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it->type;
}

std::optional<std::int32_t> SettingsKey::readInteger(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd() || it->type != Type::Integer)
        return std::nullopt;
    return it->data.value<qint32>();
}

std::optional<QString> SettingsKey::readString(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd() || it->type != Type::String)
        return std::nullopt;
    return it->data.toString();
}

std::optional<QByteArray> SettingsKey::readBinary(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd() || it->type != Type::Binary)
        return std::nullopt;
    return it->data.toByteArray();
}

bool SettingsKey::writeInteger(const QString &name, std::int32_t value)
{
    if (!m_open)
        return false;
    setValue(name, { Type::Integer, QVariant::fromValue(qint32(value)) });
    return save();
}

bool SettingsKey::writeString(const QString &name, const QString &value)
{
    if (!m_open)
        return false;
    setValue(name, { Type::String, QVariant(value) });
    return save();
}

bool SettingsKey::writeBinary(const QString &name, const QByteArray &value)
{
    if (!m_open)
        return false;
    setValue(name, { Type::Binary, QVariant(value) });
    return save();
}

bool SettingsKey::deleteValue(const QString &name)
{
    // A name held only by an unreadable line is not a value, so the call returns false and leaves
    // that line; otherwise every line of the name goes, kept ones included.
    if (!m_open || !m_values.remove(name))
        return false;
    m_lines.removeIf([&](const Line &l) { return l.name == name; });
    return save();
}

QStringList SettingsKey::valueNames() const
{
    // Names in file order, from value lines only; kept lines are left out even when they carry a
    // name.
    QStringList names;
    for (const Line &l : m_lines) {
        if (!l.kept)
            names << l.name;
    }
    return names;
}

std::int32_t ReadRegistryInteger(SettingsKey &key, const QString &name, std::int32_t def)
{
    // A missing value or one of another type is replaced by the default; on a closed key that
    // write fails and the default is still returned.
    if (const auto value = key.readInteger(name))
        return *value;
    key.writeInteger(name, def);
    return def;
}

} // namespace platform
