#include "textwordfile.h"

#include "wordlist.h"

#include "gridwright/core/cwtypes.h"
#include "gridwright/core/textutils.h"

#include "platform/regularfile.h"

#include <QFile>

#include <algorithm>

namespace {

bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

bool isAscii(std::string_view line)
{
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

[[noreturn]] void fileError(const QString &what, const QFile &file)
{
    throw WordListError(QStringLiteral("%1 \"%2\": %3")
                            .arg(what, file.fileName(), file.errorString())
                            .toStdString());
}

// Checks bytes as UTF-8 block after block, as strictly as the decoder that
// reads the lines (no overlong forms, no surrogates, nothing past U+10FFFF),
// and notes the line of the first byte that is not UTF-8. Lines end as the
// reader ends them: LF, CRLF or CR alone.
class Utf8Check
{
public:
    // False from the first bad byte on.
    bool feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (m_badLine)
                return false;
            const auto b = static_cast<unsigned char>(c);
            if (m_need > 0) {
                if (b < m_low || b > m_high) {
                    m_badLine = m_line;
                    return false;
                }
                --m_need;
                m_low = 0x80;
                m_high = 0xBF;
            } else if (b >= 0x80 && !lead(b)) {
                m_badLine = m_line;
                return false;
            }
            if (b == '\r' || (b == '\n' && !m_afterCr))
                ++m_line;
            m_afterCr = b == '\r';
        }
        return true;
    }
    // The end of the file: a sequence cut off there is no UTF-8 either.
    void finish()
    {
        if (m_need > 0 && !m_badLine)
            m_badLine = m_line;
    }
    int badLine() const { return m_badLine; }

private:
    bool lead(unsigned char b)
    {
        if (b >= 0xC2 && b <= 0xDF) {
            m_need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_need = 2;
            if (b == 0xE0)
                m_low = 0xA0; // shorter forms are overlong
            else if (b == 0xED)
                m_high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_need = 3;
            if (b == 0xF0)
                m_low = 0x90;
            else if (b == 0xF4)
                m_high = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        return true;
    }

    int m_need = 0; // continuation bytes still to come
    unsigned char m_low = 0x80; // the range of the next one
    unsigned char m_high = 0xBF;
    int m_line = 1;
    bool m_afterCr = false;
    int m_badLine = 0;
};

} // namespace

TextWordFile::TextWordFile(const QString &FileName, const platform::CodePage &CodePage)
    : m_fileName(FileName), m_codePage(CodePage)
{
}

bool TextWordFile::lineToBytes(std::string_view line, std::string &bytes, Counts &counts) const
{
    bytes.clear();
    if (m_encoding.Utf8 && !isAscii(line)) {
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        for (QChar ch : text) {
            unsigned char byte;
            if (isControl(ch.unicode())) {
                ++counts.Control;
                return false;
            }
            if (ch.isSurrogate() || !m_codePage.fromUnicode(ch.unicode(), byte)) {
                ++counts.Unstorable;
                return false;
            }
            bytes += char(byte);
        }
        return true;
    }
    for (char c : line) {
        if (isControl(m_codePage.toUnicode(static_cast<unsigned char>(c)))) {
            ++counts.Control;
            return false;
        }
    }
    bytes.assign(line);
    return true;
}

std::string TextWordFile::StoredWord(std::string_view Line, Counts &Counts) const
{
    if (!Line.empty() && Line.back() == '\r')
        Line.remove_suffix(1);
    std::string word;
    if (!lineToBytes(Line, word, Counts))
        return {};
    StripWordPunctuation(word);
    if (word.empty())
        return {};
    if (word.size() > size_t(MaxWordLength)) {
        ++Counts.TooLong;
        return {};
    }
    // Case is mapped one character at a time in the list's code page, so a
    // letter whose capital the code page lacks stays as it is.
    for (char &c : word)
        c = char(m_codePage.upper(static_cast<unsigned char>(c)));
    ++Counts.Words;
    return word;
}

// Lines are read in blocks of this size; a line longer than MaxLineBytes is
// skipped as it is read, so no line, however long, is held whole.
constexpr qint64 ReadBlockSize = 1 << 16;

void TextWordFile::detectEncoding(const std::function<void()> &Poll)
{
    platform::RegularFile file(m_fileName, platform::MaxOffsetFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        fileError(QStringLiteral("Cannot open file"), file);
    Utf8Check check;
    std::string block(size_t(ReadBlockSize), '\0');
    bool first = true;
    bool bom = false;
    for (;;) {
        const qint64 n = file.read(block.data(), ReadBlockSize);
        if (n < 0)
            fileError(QStringLiteral("Cannot read file"), file);
        if (n == 0)
            break;
        const std::string_view bytes(block.data(), size_t(n));
        if (first)
            bom = bytes.starts_with("\xEF\xBB\xBF");
        first = false;
        if (!check.feed(bytes))
            break;
        if (Poll)
            Poll();
    }
    check.finish();
    m_encoding.Bom = bom;
    m_encoding.FirstBadLine = check.badLine();
    m_encoding.Utf8 = bom || m_encoding.FirstBadLine == 0;
    m_detected = true;
}

QString TextWordFile::EncodingSummary() const
{
    if (!m_encoding.Utf8) {
        return QStringLiteral("Read as code page %1: the file is not valid UTF-8 (line %2 is the "
                              "first that is not).")
            .arg(m_codePage.number())
            .arg(m_encoding.FirstBadLine);
    }
    if (!m_encoding.Bom)
        return QStringLiteral("Read as UTF-8: the file is valid UTF-8.");
    if (m_encoding.FirstBadLine == 0)
        return QStringLiteral("Read as UTF-8: the file starts with a UTF-8 byte order mark.");
    return QStringLiteral("Read as UTF-8: the file starts with a UTF-8 byte order mark, though "
                          "line %1 is not valid UTF-8.")
        .arg(m_encoding.FirstBadLine);
}

TextWordFile::Counts TextWordFile::ReadWords(const std::function<void(std::string_view)> &OnWord,
                                             const std::function<void()> &Poll)
{
    if (!m_detected)
        detectEncoding(Poll);
    platform::RegularFile file(m_fileName, platform::MaxOffsetFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        fileError(QStringLiteral("Cannot open file"), file);
    Counts counts;
    std::string pending;
    bool pendingTooLong = false;
    bool first = true;
    auto handleLine = [&](std::string_view line) {
        if (first) {
            first = false;
            if (line.starts_with("\xEF\xBB\xBF"))
                line.remove_prefix(3);
        }
        ++counts.Lines;
        const std::string word = StoredWord(line, counts);
        if (!word.empty())
            OnWord(word);
        if (counts.Lines % 100 == 0 && Poll)
            Poll();
    };
    auto lineEnds = [&](std::string_view tail) {
        if (pendingTooLong || pending.size() + tail.size() > size_t(MaxLineBytes)) {
            first = false;
            ++counts.Lines;
            ++counts.TooLong;
            if (counts.Lines % 100 == 0 && Poll)
                Poll();
        } else if (pending.empty()) {
            handleLine(tail);
        } else {
            pending.append(tail);
            handleLine(pending);
        }
        pending.clear();
        pendingTooLong = false;
    };
    std::string chunk(size_t(ReadBlockSize), '\0');
    // LF, CRLF and CR alone (old Mac text) each end a line; a CR that ends
    // one block may be the first half of a CRLF whose LF starts the next.
    bool afterCr = false;
    for (;;) {
        const qint64 n = file.read(chunk.data(), qint64(chunk.size()));
        if (n < 0)
            fileError(QStringLiteral("Cannot read file"), file);
        if (n == 0)
            break;
        std::string_view data(chunk.data(), size_t(n));
        if (afterCr && data.front() == '\n')
            data.remove_prefix(1);
        afterCr = false;
        size_t eol;
        while ((eol = data.find_first_of("\r\n")) != std::string_view::npos) {
            lineEnds(data.substr(0, eol));
            const bool cr = data[eol] == '\r';
            data.remove_prefix(eol + 1);
            if (cr && data.empty())
                afterCr = true;
            else if (cr && data.front() == '\n')
                data.remove_prefix(1);
        }
        if (!pendingTooLong)
            pending.append(data);
        if (pending.size() > size_t(MaxLineBytes)) {
            pending.clear();
            pendingTooLong = true;
        }
        // A file without line ends must not stop Cancel either.
        if (Poll)
            Poll();
    }
    if (!pending.empty() || pendingTooLong)
        lineEnds({});
    return counts;
}
