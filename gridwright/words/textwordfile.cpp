#include "textwordfile.h"

#include "wordlist.h"

#include "gridwright/core/cwtypes.h"
#include "gridwright/core/textutils.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QStringDecoder>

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

} // namespace

TextWordFile::TextWordFile(const QString &FileName, const platform::CodePage &CodePage)
    : m_fileName(FileName), m_codePage(CodePage)
{
}

bool TextWordFile::lineToBytes(std::string_view line, std::string &bytes, Counts &counts) const
{
    bytes.clear();
    if (m_utf8 && !isAscii(line)) {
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
    QStringDecoder decoder(QStringDecoder::Utf8);
    std::string block(size_t(ReadBlockSize), '\0');
    bool first = true;
    bool bom = false;
    for (;;) {
        const qint64 n = file.read(block.data(), ReadBlockSize);
        if (n < 0)
            fileError(QStringLiteral("Cannot read file"), file);
        if (n == 0)
            break;
        if (first)
            bom = std::string_view(block.data(), size_t(n)).starts_with("\xEF\xBB\xBF");
        first = false;
        // The decoder keeps a sequence cut by the block's end for the next
        // block; the text itself is not kept.
        (void)QString(decoder.decode(QByteArrayView(block.data(), n)));
        if (decoder.hasError())
            break;
        if (Poll)
            Poll();
    }
    // A sequence cut off by the end of the file is no UTF-8 either.
    if (!decoder.hasError())
        (void)QString(decoder.decode(QByteArrayView("\n")));
    m_utf8 = bom || !decoder.hasError();
    m_detected = true;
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
