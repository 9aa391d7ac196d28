/*
 * Converts the records of a word list between their fixed bytes and WordRecord, and judges raw
 * bytes as records. Every reader goes through paddedRecord, so a record cut short is read as if it
 * were complete: missing text bytes count as spaces and missing flag bytes come from
 * flagCompletion. ListScan counts a file's records with usedRecords, completes a last one that is
 * whole but for its flag, and finds the first record that faultOf rejects.
 */
#include "wordrecord.h"

#include "platform/codepage.h"

namespace {

QByteArray fixedField(const QString &text, int length)
{
    // The text is cut by bytes after conversion, then padded with spaces to exactly length bytes.
    QByteArray bytes = QByteArray::fromStdString(platform::defaultCodePage().fromQString(text));
    bytes.truncate(length);
    bytes.append(length - bytes.size(), ' ');
    return bytes;
}

QByteArray paddedRecord(QByteArrayView bytes)
{
    // Bytes beyond one record are ignored. Text bytes missing before the flag become spaces, and
    // flagCompletion then supplies the flag. For example, 100 bytes grow to 131 with spaces, then
    // take two zero bytes and read as a live record.
    QByteArray record(bytes.first(qMin<qsizetype>(bytes.size(), WordRecord::Size)).toByteArray());
    if (record.size() < WordRecord::Size - 2)
        record.append(WordRecord::Size - 2 - record.size(), ' ');
    if (record.size() < WordRecord::Size)
        record += WordRecord::flagCompletion(record);
    return record;
}

// A byte that may not stand in a word: the list readers take a file with one
// there for something other than a word list.
bool isControlByte(unsigned code)
{
    return code < 0x20 || code == 0x7f;
}

// A C1 control shows as nothing, so a letter of a printed word would be
// missing. Code page 1252 keeps five of them (U+0081, U+008D, U+008F,
// U+0090, U+009D) as the bytes it leaves undefined, so they would be stored.
bool isC1Control(char16_t code)
{
    return code >= 0x80 && code <= 0x9f;
}

std::int16_t flagOf(const QByteArray &record)
{
    return std::int16_t(std::uint8_t(record[WordRecord::Size - 2])
                        | (std::uint8_t(record[WordRecord::Size - 1]) << 8));
}

} // namespace

QByteArray WordRecord::encode() const
{
    QByteArray out = fixedField(Word, WordLength) + fixedField(Definition, DefinitionLength);
    const auto flag = static_cast<std::uint16_t>(Deleted);
    out.append(char(flag & 0xff));
    out.append(char(flag >> 8));
    return out;
}

QStringList WordRecord::unstorable() const
{
    const platform::CodePage &cp = platform::defaultCodePage();
    QStringList lacked = cp.lacking(Word + Definition);
    const auto refuse = [&lacked](const QString &text, bool inWord) {
        for (const QChar c : text) {
            const QString ch(c);
            // The contains check adds each control character once, even after what lacking
            // returned. Bytes below 0x20 and DEL count only in the word, since the definition may
            // hold them.
            const bool control = isC1Control(c.unicode()) || (inWord && isControlByte(c.unicode()));
            if (control && !lacked.contains(ch))
                lacked << ch;
        }
    };
    refuse(Word, true);
    refuse(Definition, false);
    return lacked;
}

WordRecord WordRecord::decode(QByteArrayView bytes)
{
    const QByteArray record = paddedRecord(bytes);
    const platform::CodePage &cp = platform::defaultCodePage();
    WordRecord r;
    r.Word = trimSpaces(cp.toQString(record.first(WordLength)));
    r.Definition = trimSpaces(cp.toQString(record.sliced(WordLength, DefinitionLength)));
    r.Deleted = flagOf(record);
    return r;
}

QByteArray WordRecord::flagCompletion(QByteArrayView partial)
{
    const qsizetype present = partial.size() - (WordLength + DefinitionLength);
    // present is the number of flag bytes the input holds. With 131 bytes it is 0, which gives two
    // zero bytes. With 132 it is 1: a lone FF is completed to FF FF, and any other byte gets a
    // zero high byte.
    if (present <= 0)
        return QByteArray(2, '\0');
    if (present >= 2)
        return {};
    return QByteArray(1, std::uint8_t(partial.back()) == 0xff ? char(0xff) : '\0');
}

bool WordRecord::isDeletedAt(QByteArrayView bytes)
{
    // A record cut short is never reported deleted here, even one whose single flag byte is FF.
    if (bytes.size() < Size)
        return false;
    return std::uint8_t(bytes[Size - 2]) == 0xff && std::uint8_t(bytes[Size - 1]) == 0xff;
}

QString WordRecord::faultOf(QByteArrayView bytes)
{
    const QByteArray record = paddedRecord(bytes);
    for (int i = 0; i < WordLength; ++i) {
        const auto c = std::uint8_t(record[i]);
        if (isControlByte(c))
            return QStringLiteral("its word holds the control character 0x%1")
                .arg(c, 2, 16, QLatin1Char('0'));
    }
    // A flag cut after its first byte could still have been 0 or -1.
    if (bytes.size() == Size - 1) {
        const auto low = std::uint8_t(bytes.back());
        if (low != 0 && low != 0xff)
            return QStringLiteral("its deleted flag starts with %1, neither 0 nor -1").arg(low);
        return {};
    }
    const std::int16_t flag = flagOf(record);
    if (flag != Live && flag != DeletedFlag)
        return QStringLiteral("its deleted flag is %1, neither 0 nor -1").arg(flag);
    return {};
}

int WordRecord::usedRecords(qint64 fileSize)
{
    // For example, 530 bytes hold 3 whole records and 131 bytes more, whole but for the flag, so
    // 4. 449 bytes leave 50 over, so 3.
    return int(fileSize / Size) + (isWholeButForFlag(fileSize % Size) ? 1 : 0);
}

ListScan::ListScan(QByteArrayView data) : m_data(data)
{
    count = WordRecord::usedRecords(data.size());
    m_wholeRecords = int(data.size() / WordRecord::Size);
    const int partial = int(data.size() % WordRecord::Size);
    // count here is the number of whole records plus one, so offsetOf(count) is where the partial
    // record starts.
    if (WordRecord::isWholeButForFlag(partial))
        m_completedLast = paddedRecord(data.sliced(WordRecord::offsetOf(count)));
    else if (partial > 0)
        missingBytes = WordRecord::Size - partial;
    // Every record start inside the data is checked, a partial last record included. The scan
    // stops at the first fault, after count and the completed record are already set.
    for (int n = 1; WordRecord::offsetOf(n) < data.size(); ++n) {
        const qint64 offset = WordRecord::offsetOf(n);
        fault = WordRecord::faultOf(
            data.sliced(offset, qMin<qsizetype>(WordRecord::Size, data.size() - offset)));
        if (!fault.isEmpty()) {
            faultyRecord = n;
            return;
        }
    }
}

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}
