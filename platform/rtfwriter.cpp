#include "rtfwriter.h"

#include "codepage.h"
#include "rtfformat.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cctype>
#include <map>

namespace platform {

namespace {

// Pixels of a 96 dpi screen to twips: 10 pixels become 150.
constexpr double TwipsPerPixel = 15.0;

// In the order of code-page bytes 145 to 151, as appendRtfText indexes them.
const char *const NamedBytes[] = { "\\lquote ", "\\rquote ", "\\ldblquote ", "\\rdblquote ",
                                   "\\bullet ", "\\endash ", "\\emdash " };

// Ordered by entry text alone, so runs with the same entry share one font number.
struct FontKey
{
    QByteArray entry;
    int charSet;
    bool operator<(const FontKey &o) const { return entry < o.entry; }
};

// font and halfPoints start at -1, so the first switchTo writes \f and \fs whatever the first run
// holds.
struct RunState
{
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int background = 0;
    int vertical = 0;
};

const char *familyWord(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif:
        return "froman";
    case QFont::SansSerif:
        return "fswiss";
    case QFont::TypeWriter:
        return "fmodern";
    case QFont::Cursive:
        return "fscript";
    case QFont::Decorative:
        return "fdecor";
    default:
        return "fnil";
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc) { }
    QByteArray run();

private:
    RunState stateOf(const QTextCharFormat &format);
    FontKey fontOf(const QTextCharFormat &format) const;
    void switchTo(const RunState &next);
    void paragraphFormat(const QTextBlockFormat &format);
    const CodePage &codePageOf(int font);

    const QTextDocument &m_doc;
    QByteArray m_out;
    // Maps each entry to its place in m_fonts, which is the number written after \f.
    std::map<FontKey, int> m_fontIndex;
    QList<FontKey> m_fonts;
    QList<QRgb> m_colors; // entries 1 and up of the colour table
    std::map<int, CodePage> m_codePages;
    RunState m_state;
    bool m_afterParagraphFormat = false; // text must not run into a control word
};

// Uses the stored entry only when it still names this family and character set; otherwise it
// builds one such as "fswiss\fcharset0 Arial;", without the leading backslash that run() adds.
FontKey Writer::fontOf(const QTextCharFormat &format) const
{
    const QFont font = format.font().resolve(m_doc.defaultFont());
    const QString family = font.family();
    const int charSet = format.property(RtfCharSetProperty).isValid()
        ? format.property(RtfCharSetProperty).toInt()
        : 0;
    const QByteArray entry = format.property(RtfFontEntryProperty).toByteArray();
    if (!entry.isEmpty() && rtfFontEntryIs(entry, family, charSet))
        return { entry, charSet };
    QByteArray name;
    appendRtfText(name, family, CodePage(CodePage::fromCharSet(charSet)));
    return { QByteArray(familyWord(font.styleHint())) + "\\fcharset" + QByteArray::number(charSet)
                 + ' ' + name + ';',
             charSet };
}

// A new font gets the next number. A size not given in points becomes 12 points, and weights from
// DemiBold up count as bold. Colour indices start at 1 because entry 0 of the table is the
// automatic colour; a brush with no style, or no brush property at all, keeps 0.
RunState Writer::stateOf(const QTextCharFormat &format)
{
    RunState s;
    const FontKey key = fontOf(format);
    auto it = m_fontIndex.find(key);
    if (it == m_fontIndex.end()) {
        it = m_fontIndex.emplace(key, int(m_fonts.size())).first;
        m_fonts.append(key);
    }
    s.font = it->second;
    const QFont font = format.font().resolve(m_doc.defaultFont());
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    s.halfPoints = qRound(points * 2);
    s.bold = font.weight() >= QFont::DemiBold;
    s.italic = font.italic();
    s.underline = font.underline();
    s.strike = font.strikeOut();
    auto colorIndex = [this](const QBrush &brush) {
        if (brush.style() == Qt::NoBrush)
            return 0;
        const QRgb rgb = brush.color().rgb();
        qsizetype i = m_colors.indexOf(rgb);
        if (i < 0) {
            m_colors.append(rgb);
            i = m_colors.size() - 1;
        }
        return int(i) + 1;
    };
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        s.color = colorIndex(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        s.background = colorIndex(format.background());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s.vertical = -1;
    return s;
}

// The trailing space ends the last control word so that text cannot extend it. It is also written
// right after a paragraph format, where "\qc" followed by "x" would read as \qcx. When nothing
// changed, nothing is written.
void Writer::switchTo(const RunState &next)
{
    const qsizetype before = m_out.size();
    auto toggle = [this](bool was, bool now, const char *on, const char *off) {
        if (was != now)
            m_out += now ? on : off;
    };
    if (next.font != m_state.font)
        m_out += "\\f" + QByteArray::number(next.font);
    if (next.halfPoints != m_state.halfPoints)
        m_out += "\\fs" + QByteArray::number(next.halfPoints);
    toggle(m_state.bold, next.bold, "\\b", "\\b0");
    toggle(m_state.italic, next.italic, "\\i", "\\i0");
    toggle(m_state.underline, next.underline, "\\ul", "\\ulnone");
    toggle(m_state.strike, next.strike, "\\strike", "\\strike0");
    if (next.color != m_state.color)
        m_out += "\\cf" + QByteArray::number(next.color);
    if (next.background != m_state.background)
        m_out += "\\highlight" + QByteArray::number(next.background);
    if (next.vertical != m_state.vertical)
        m_out += next.vertical > 0 ? "\\super" : next.vertical < 0 ? "\\sub" : "\\nosupersub";
    if (m_out.size() != before || m_afterParagraphFormat)
        m_out += ' ';
    m_afterParagraphFormat = false;
    m_state = next;
}

// \pard resets every paragraph property, so only values other than the defaults follow; left
// alignment and values that round to 0 twips are left out. Each tab type word comes before its
// \tx, as the reader expects.
void Writer::paragraphFormat(const QTextBlockFormat &format)
{
    m_out += "\\pard";
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
        m_out += "\\qc";
        break;
    case Qt::AlignRight:
        m_out += "\\qr";
        break;
    case Qt::AlignJustify:
        m_out += "\\qj";
        break;
    default:
        break;
    }
    auto twips = [this](const char *word, qreal pixels) {
        const int value = qRound(pixels * TwipsPerPixel);
        if (value != 0)
            m_out += QByteArray(word) + QByteArray::number(value);
    };
    twips("\\li", format.leftMargin());
    twips("\\ri", format.rightMargin());
    twips("\\fi", format.textIndent());
    twips("\\sb", format.topMargin());
    twips("\\sa", format.bottomMargin());
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        m_out += "\\tx" + QByteArray::number(qRound(tab.position * TwipsPerPixel));
    }
    m_afterParagraphFormat = true;
}

// The font number always comes from m_state, which stateOf has just registered; code pages are
// cached by number.
const CodePage &Writer::codePageOf(int font)
{
    const int number = CodePage::fromCharSet(m_fonts.value(font).charSet);
    auto it = m_codePages.find(number);
    if (it == m_codePages.end())
        it = m_codePages.emplace(number, CodePage(number)).first;
    return it->second;
}

// A block repeats no \pard when its format equals the previous one. Object replacement characters
// are removed, as the text has no other form for them.
QByteArray Writer::run()
{
    // The text first: the font and colour tables in front of it are known
    // only once every run has been seen.
    QTextBlockFormat previous;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        if (block == m_doc.begin() || block.blockFormat() != previous)
            paragraphFormat(block.blockFormat());
        previous = block.blockFormat();
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            switchTo(stateOf(fragment.charFormat()));
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            appendRtfText(m_out, text, codePageOf(m_state.font));
            any = true;
        }
        // The space is dropped because \par follows directly.
        if (!any) {
            // An empty paragraph keeps the size of its mark.
            switchTo(stateOf(block.charFormat()));
            if (m_out.endsWith(' '))
                m_out.chop(1);
        }
        m_out += "\\par\n";
    }

    // The font table is always written and the colour table only when some run uses a colour; its
    // leading ';' is automatic entry 0, matching the 1-based indices from stateOf.
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        head += "{\\f" + QByteArray::number(i) + '\\' + m_fonts[i].entry + '}';
    head += "}\n";
    if (!m_colors.isEmpty()) {
        head += "{\\colortbl ;";
        for (QRgb rgb : m_colors)
            head += "\\red" + QByteArray::number(qRed(rgb)) + "\\green"
                + QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
        head += "}\n";
    }
    return head + m_out + "}\n";
}

} // namespace

// Re-reads a stored entry: the name is the text at depth 0 up to ';', leaving out control words
// but keeping escaped symbols as written, and \fcharset counts only at depth 0. The family is
// encoded as fontOf would encode it. Example: "fswiss\fcharset0 Arial;" with family Arial and
// character set 0 gives name "Arial" and matches.
bool rtfFontEntryIs(const QByteArray &entry, const QString &family, int charSet)
{
    // The name is the text outside control words and groups, up to the ';'.
    QByteArray name;
    int entryCharSet = 0;
    int depth = 0;
    // The entry is stored without its leading backslash.
    const QByteArray e = '\\' + entry;
    for (qsizetype i = 0; i < e.size(); ++i) {
        const char c = e[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            const qsizetype start = i;
            if (i + 1 < e.size() && std::isalpha(static_cast<unsigned char>(e[i + 1]))) {
                ++i;
                while (i + 1 < e.size() && std::isalpha(static_cast<unsigned char>(e[i + 1])))
                    ++i;
                const QByteArray word = e.mid(start + 1, i - start);
                const qsizetype digits = i + 1;
                while (i + 1 < e.size()
                       && (std::isdigit(static_cast<unsigned char>(e[i + 1])) || e[i + 1] == '-'))
                    ++i;
                if (depth == 0 && word == "fcharset")
                    entryCharSet = e.mid(digits, i + 1 - digits).toInt();
                if (i + 1 < e.size() && e[i + 1] == ' ')
                    ++i;
            } else {
                // \'hh spans the quote and two hex digits; any other symbol spans one character.
                i += (i + 1 < e.size() && e[i + 1] == '\'') ? 3 : 1;
                if (depth == 0)
                    name += e.mid(start, i - start + 1);
            }
        } else if (depth == 0) {
            if (c == ';')
                break;
            name += c;
        }
    }
    QByteArray wanted;
    appendRtfText(wanted, family, CodePage(CodePage::fromCharSet(charSet)));
    return name.trimmed() == wanted && entryCharSet == charSet;
}

QByteArray writeRtf(const QTextDocument &document)
{
    return Writer(document).run();
}

void appendRtfText(QByteArray &out, QStringView text, const CodePage &codePage)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        unsigned char byte = 0;
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator || c == '\n') {
            out += "\\line ";
        } else if (c < 0x20) {
            // Control characters have no place in the text.
        } else if (c < 0x80) {
            out += char(c);
        } else if (codePage.fromUnicode(c, byte)) {
            // Byte 147 gives NamedBytes[2], "\ldblquote ".
            if (byte >= 145 && byte <= 151) {
                out += NamedBytes[byte - 145];
            } else {
                // Byte 233 is written "\'e9": 233 >> 4 is 14 and 233 & 15 is 9.
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        } else {
            // Readers without Unicode show the '?'; \uc1 is the default.
            out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
        }
    }
}

} // namespace platform
