/*
 * Bytes below 0x80 are ASCII, and each code page carries one table for the upper half, chosen by
 * highHalf. The constructor builds the case and letter tables for all 256 bytes from those
 * characters, so upper(), lower() and isAlpha() are lookups. fromUnicode() searches the table, and
 * fromQString() and lacking() call it once per character, treating a surrogate pair as one
 * character that never has a byte.
 */
#include "codepage.h"

#include "codepage_tables.h"

#include <QChar>

namespace platform {

namespace {

const char16_t *highHalf(int number)
{
    switch (number) {
    case 1250:
        return detail::kCp1250High;
    case 1251:
        return detail::kCp1251High;
    case 1253:
        return detail::kCp1253High;
    case 1254:
        return detail::kCp1254High;
    case 1257:
        return detail::kCp1257High;
    default:
        return detail::kCp1252High;
    }
}

} // namespace

CodePage::CodePage(int number)
    : m_number(isSupported(number) ? number : 1252), m_high(highHalf(m_number))
{
    for (int b = 0; b < 256; ++b) {
        m_upper[b] = m_lower[b] = static_cast<unsigned char>(b);
        const QChar ch(toUnicode(static_cast<unsigned char>(b)));
        m_alpha[b] = ch.isLetter();
        // A case partner counts only when it is a single character that
        // this code page can store; otherwise the byte stays as it is.
        unsigned char mapped;
        // toUpper of one QChar gives one UTF-16 unit; when that unit has no byte here, the byte
        // keeps itself.
        if (fromUnicode(ch.toUpper().unicode(), mapped))
            m_upper[b] = mapped;
        if (fromUnicode(ch.toLower().unicode(), mapped))
            m_lower[b] = mapped;
    }
}

bool CodePage::isSupported(int number)
{
    switch (number) {
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1257:
        return true;
    default:
        return false;
    }
}

int CodePage::fromCharSet(int charSet)
{
    switch (charSet) {
    case 238:
        return 1250; // EASTEUROPE
    case 204:
        return 1251; // RUSSIAN
    case 161:
        return 1253; // GREEK
    case 162:
        return 1254; // TURKISH
    case 186:
        return 1257; // BALTIC
    default:
        return 1252; // ANSI, DEFAULT and everything else
    }
}

char16_t CodePage::toUnicode(unsigned char byte) const
{
    // For example, 0x41 gives U+0041 and 0x80 gives the table's first entry.
    return byte < 0x80 ? char16_t(byte) : m_high[byte - 0x80];
}

bool CodePage::fromUnicode(char16_t ch, unsigned char &byte) const
{
    if (ch < 0x80) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    // A search of all 128 entries; if a character were listed twice, the lower byte would win.
    for (int i = 0; i < 128; ++i) {
        if (m_high[i] == ch) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string CodePage::upper(std::string_view bytes) const
{
    std::string result(bytes);
    // Byte for byte, so the length never changes.
    for (char &c : result)
        c = static_cast<char>(m_upper[static_cast<unsigned char>(c)]);
    return result;
}

QString CodePage::toQString(std::string_view bytes) const
{
    QString result;
    // Exactly one UTF-16 unit per byte.
    result.reserve(qsizetype(bytes.size()));
    for (char c : bytes)
        result.append(QChar(toUnicode(static_cast<unsigned char>(c))));
    return result;
}

QString CodePage::toQString(const QByteArray &bytes) const
{
    return toQString(std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::string CodePage::fromQString(const QString &text, bool *ok) const
{
    std::string result;
    // A pair gives one '?', so one byte per unit is always enough.
    result.reserve(size_t(text.size()));
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        unsigned char b;
        if (fromUnicode(ch.unicode(), b)) {
            result.push_back(static_cast<char>(b));
            continue;
        }
        // One '?' per character, also for a surrogate pair.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // For example, "a" then a character beyond 16 bits gives "a?" and clears *ok; a lone
        // surrogate gets its own '?'.
        result.push_back('?');
        all = false;
    }
    if (ok)
        *ok = all;
    return result;
}

QStringList CodePage::lacking(const QString &text) const
{
    QStringList lacked;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const QString ch = text.sliced(i, pair ? 2 : 1);
        if (pair)
            ++i;
        unsigned char byte;
        // A pair is always lacking, since fromUnicode takes a single 16-bit unit; contains() keeps
        // each character once.
        if ((pair || !fromUnicode(ch.front().unicode(), byte)) && !lacked.contains(ch))
            lacked << ch;
    }
    return lacked;
}

const CodePage &defaultCodePage()
{
    // Built once, on the first call.
    static const CodePage cp(1252);
    return cp;
}

QString characterNames(const QStringList &characters)
{
    QStringList names;
    for (const QString &ch : characters) {
        if (ch.isEmpty())
            continue;
        // A two-unit string is taken as a pair; other lengths use only their first unit.
        const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch.at(0), ch.at(1))
                                             : char32_t(ch.front().unicode());
        if (QChar::isPrint(code) && !QChar::isSpace(code) && !QChar::isMark(code))
            names << ch;
        else
            names << QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    }
    return names.join(QLatin1Char(' '));
}

} // namespace platform
