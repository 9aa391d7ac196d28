/*
 * Reads look-up files into lines, groups those lines into submenus, derives a menu shortcut from a
 * caption, and stores the list of look-up files as numbered settings values. ReadLookupFile
 * decodes and splits a file, and ParseLookupLines turns its result into the submenus. The settings
 * functions mirror those of the dictionary tools: the stored count is clamped to the number of
 * values the key holds, and missing strings read as empty.
 */
#include "lookups.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/regularfile.h"
#include "platform/settingsstore.h"

#include <QStringDecoder>

#include <algorithm>

QList<TLookupSubmenu> ParseLookupLines(const QStringList &lines)
{
    QList<TLookupSubmenu> menus;
    // Lines that come before any "MENU" line are collected under this caption.
    TLookupSubmenu current { QStringLiteral("Custom lookup"), {} };
    // A submenu is kept only if it has items: two "MENU" lines in a row drop the first one.
    const auto close = [&] {
        if (!current.Items.isEmpty())
            menus.append(current);
    };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("MENU"))) {
            close();
            // Any line starting with those four letters counts, "MENUS" included. "MENU Greek"
            // gives the caption "Greek", and a bare "MENU" gives an empty caption.
            current = { line.mid(5), {} };
        } else {
            current.Items.append(line);
        }
    }
    close();
    return menus;
}

QStringList ReadLookupFile(const QString &fileName)
{
    // Failing to open and failing to read both throw, with the file name and the device's error
    // text.
    platform::RegularFile file(fileName, platform::MaxWholeFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const std::optional<QByteArray> read = file.readWhole();
    if (!read)
        throw platform::Error(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray &bytes = *read;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // hasError is checked only after the whole file has been decoded, so any invalid sequence
    // anywhere triggers the fallback.
    QString text = utf8.decode(bytes);
    // A byte-order mark says UTF-8 however the rest reads: a stray bad
    // byte becomes one replacement character, not a whole file of mojibake.
    if (utf8.hasError() && !bytes.startsWith("\xEF\xBB\xBF"))
        text = platform::CodePage(1252).toQString(bytes);
    // After UTF-8 decoding, a leading mark is a single U+FEFF character, and it is removed here.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    // CRLF is replaced first so that it becomes one line end, not two: "a\r\nb\rc\n" gives "a",
    // "b" and "c".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line end of the last line opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QKeySequence LookupShortcut(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // A caption with no "&", or with "&" as its last character, gives an empty shortcut.
    if (amp < 0 || amp + 1 >= caption.size())
        return {};
    // "Sym&bols" gives Ctrl+B. Only the first "&" is looked at.
    const QChar key = caption.at(amp + 1).toUpper();
    return QKeySequence(QStringLiteral("Ctrl+") + key);
}

QList<TLookupList> ReadLookupSettings(platform::SettingsKey &key)
{
    QList<TLookupList> lists;
    // A count the key cannot hold values for is damaged; each entry needs
    // at least one value of its own.
    const int count
        = std::min(platform::ReadRegistryInteger(key, QStringLiteral("Lookup Count"), 0),
                   int(key.valueNames().size()));
    // Index n reads "Lookup" n as the file name and "Lookup Capt" n as the caption.
    for (int n = 0; n < count; ++n) {
        const QString number = QString::number(n);
        lists.append(
            { key.readString(QStringLiteral("Lookup") + number).value_or(QString()),
              key.readString(QStringLiteral("Lookup Capt") + number).value_or(QString()) });
    }
    return lists;
}

void WriteLookupSettings(platform::SettingsKey &key, const QList<TLookupList> &lists)
{
    // All writes happen while the Batch, created first, is alive. Higher indices left from a
    // longer list stay in the key but are not read.
    const platform::SettingsKey::Batch batch(key);
    key.writeInteger(QStringLiteral("Lookup Count"), std::int32_t(lists.size()));
    for (int n = 0; n < lists.size(); ++n) {
        const QString number = QString::number(n);
        key.writeString(QStringLiteral("Lookup Capt") + number, lists[n].Caption);
        key.writeString(QStringLiteral("Lookup") + number, lists[n].FileName);
    }
}
