/*
 * Parses rich-text bytes in one pass and inserts their text at a QTextCursor with character and
 * block formats. run() scans the input: braces go to openGroup and closeGroup, control words and
 * symbols to controlWord and controlSymbol, and other bytes to textByte. Each Group starts as a
 * copy of its parent, so a closing brace restores the enclosing formatting. Text collects in
 * m_pending while the character state stays the same and goes in with a single insertText. A \par
 * only sets m_breakPending, and the next text makes the new block, so a final paragraph mark adds
 * no empty paragraph.
 */
#include "rtfreader.h"

#include "codepage.h"
#include "rtfformat.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>

namespace platform {

namespace {

// Deeper nesting than any real document uses; groups below it are skipped
// so a damaged file cannot exhaust the stack of group states.
constexpr int MaxDepth = 200;
// One pixel of a 96 dpi screen is 15 twips.
constexpr double TwipsPerPixel = 15.0;
// Used only to derive m_unitsPerTwip from the caller's dots per inch.
constexpr double TwipsPerInch = 1440.0;
// Indents and spacing wider than any paper (22 inches) mean nothing on a
// page, and a paragraph laid out that far apart never ends laying out.
constexpr int MaxParagraphTwips = 31680;

// Clamps a twip value into the range a paragraph can use. For example \li-40000 gives -31680, and
// spacing passes least 0, so \sb-5 gives 0.
int paragraphTwips(int param, int least = -MaxParagraphTwips)
{
    return qBound(least, param, MaxParagraphTwips);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One font table entry. nameBytes collects raw until ';' and finishFont decodes it into name; once
// name is set, later bytes of the entry are ignored.
struct FontEntry
{
    QByteArray nameBytes;
    QString name;
    // 0 and 1 mean the text uses the document's code page rather than one picked from this
    // character set.
    int charSet = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
    QByteArray entry; // raw table entry, empty when it cannot be written back
};

// Compared with == in text(), so that a change to any field starts a new run of inserted text.
struct CharState
{
    int font = -1; // -1: the document's default font
    // Half-points: 24 is 12 points, the size used when no \fs is given.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0; // 0: automatic
    int background = 0;
    int vertical = 0; // 1 superscript, -1 subscript
    bool operator==(const CharState &) const = default;
};

// Indents and spacing are kept in twips, while tab stops are converted to pixels as they are read.
struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    QList<QTextOption::Tab> tabs;
    // Applies only to the next \tx or \tb and then falls back to a left tab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// Where the bytes of the current group go; Skip drops everything up to the group's closing brace.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct Group
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    // Inside the font table: the font number this group defines, and where
    // its entry text starts in the input.
    int fontNumber = -1;
    qsizetype entryStart = -1;
    bool fontTable = false; // the group that holds the whole table
};

class Reader
{
public:
    // m_unitsPerTwip is unitsPerInch / 1440; at 96 dpi \li1440 becomes 96 units. The cursor and
    // the bytes are held by reference and must outlive the Reader.
    Reader(QTextCursor &cursor, const QByteArray &rtf, int unitsPerInch)
        : m_cursor(cursor), m_in(rtf), m_unitsPerTwip(unitsPerInch / TwipsPerInch)
    {
    }

    void run();

private:
    void openGroup();
    bool closeGroup(); // false when the document has ended
    void controlWord(const QByteArray &word, bool hasParam, int param, qsizetype afterParam);
    void controlSymbol(char c);
    void textByte(unsigned char byte);
    void text(QChar c);
    void paragraph();
    void flushText();
    void finish();
    void startPendingBlock();
    void applyBlockFormat();
    const CodePage &codePageOf(int font);
    QTextCharFormat charFormat(const CharState &state);
    QTextBlockFormat blockFormat(const ParaState &para) const;
    void finishFont(Group &g);

    // Callers check that m_groups is not empty first.
    Group &top() { return m_groups.back(); }

    QTextCursor &m_cursor;
    const QByteArray &m_in;
    // Paragraph indents in units of the device the text is laid out for:
    // the layout takes them as they stand, where it scales spacing and tab
    // stops from pixels of a 96 dpi screen to the device.
    double m_unitsPerTwip;
    qsizetype m_pos = 0;
    QList<Group> m_groups;
    int m_overflow = 0; // groups opened beyond MaxDepth
    int m_skipChars = 0; // characters still to skip after \uN
    std::map<int, FontEntry> m_fonts;
    QList<QColor> m_colors; // invalid: automatic
    // Colour components seen since the last ';' of the colour table; -1 means the component was
    // not given.
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_defaultFont = 0;
    // 1252 unless \ansicpg names a supported code page.
    int m_documentCodePage = 1252;
    // Code pages built on first use and kept by number; std::map keeps the returned references
    // valid across later insertions.
    std::map<int, CodePage> m_codePages;
    QString m_pending;
    CharState m_pendingState;
    bool m_ownBlock = false; // the cursor's block was made here (or was empty)
    bool m_breakPending = false; // a \par whose block is made on the next text
    bool m_done = false;
};

// Removing the selection first makes the insert replace it. An empty block (length 1 holds only
// its separator) counts as the reader's own, so its format may be set; text joined to a non-empty
// block leaves that block's format as it was.
void Reader::run()
{
    m_cursor.removeSelectedText();
    m_ownBlock = m_cursor.block().length() <= 1;
    const qsizetype n = m_in.size();
    while (m_pos < n && !m_done) {
        const char c = m_in[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            if (!closeGroup())
                break;
        } else if (c == '\\') {
            // A backslash at the very end of the input is dropped.
            if (m_pos >= n)
                break;
            const char d = m_in[m_pos];
            if (isLetter(d)) {
                const qsizetype start = m_pos;
                while (m_pos < n && isLetter(m_in[m_pos]))
                    ++m_pos;
                // No control word is longer; a longer one is unknown.
                const QByteArray word
                    = m_pos - start <= 32 ? m_in.mid(start, m_pos - start) : QByteArray();
                // A '-' counts as a sign only when a digit follows it; otherwise it is left to be
                // read as text.
                bool negative = false;
                if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n && isDigit(m_in[m_pos + 1])) {
                    negative = true;
                    ++m_pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                while (m_pos < n && isDigit(m_in[m_pos])) {
                    hasParam = true;
                    // Once value reaches 100000000, further digits are consumed but not added, so
                    // the value stays below 10^9 and fits an int.
                    if (value < 100000000)
                        value = value * 10 + (m_in[m_pos] - '0');
                    ++m_pos;
                }
                // The position just after the number, before its delimiting space; a font entry's
                // raw text starts here.
                const qsizetype afterParam = m_pos;
                // One space after a control word is its delimiter, not text.
                if (m_pos < n && m_in[m_pos] == ' ')
                    ++m_pos;
                controlWord(word, hasParam, int(negative ? -value : value), afterParam);
            } else {
                ++m_pos;
                // \'hh is one code-page byte. If only the first hex digit is valid, that digit is
                // consumed and dropped; if neither is, nothing after the quote is consumed.
                if (d == '\'') {
                    const int hi = m_pos < n ? hexValue(m_in[m_pos]) : -1;
                    const int lo = m_pos + 1 < n ? hexValue(m_in[m_pos + 1]) : -1;
                    if (hi >= 0 && lo >= 0) {
                        m_pos += 2;
                        textByte(static_cast<unsigned char>(hi * 16 + lo));
                    } else if (hi >= 0) {
                        ++m_pos; // half a byte is no character
                    }
                } else {
                    controlSymbol(d);
                }
            }
        } else if (c == '\r' || c == '\n' || c == '\0') {
            // Line breaks in the source are not text.
        } else {
            textByte(static_cast<unsigned char>(c));
        }
    }
    // Missing closing braces: the text and block format read so far are put in place as if the
    // outer group had closed.
    if (!m_done && !m_groups.isEmpty())
        finish(); // the document was cut short
}

// The last block gets its format here unless a \par was pending, in which case no empty paragraph
// is made for that mark.
void Reader::finish()
{
    flushText();
    if (m_ownBlock && !m_breakPending)
        applyBlockFormat();
    m_done = true;
}

void Reader::openGroup()
{
    if (m_groups.size() >= MaxDepth) {
        ++m_overflow;
        return;
    }
    m_skipChars = 0;
    Group g = m_groups.isEmpty() ? Group() : top();
    g.fontNumber = -1;
    g.entryStart = -1;
    g.fontTable = false;
    m_groups.append(g);
}

// When a font entry group closes, a name without ';' is finished and the raw entry is kept for
// writing back. With "{\f0\fswiss\fcharset0 Arial;}" the text from after the 0 to before the brace
// becomes "fswiss\fcharset0 Arial;"; "{\f0 Arial;}" starts with a space, so no entry is kept.
// Closing the outermost group finishes the document.
bool Reader::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_groups.isEmpty())
        return false; // a surplus closing brace: nothing after it is read
    m_skipChars = 0;
    Group &g = top();
    if (g.destination == Destination::FontTable && g.fontNumber >= 0) {
        auto &font = m_fonts[g.fontNumber];
        if (font.name.isEmpty() && !font.nameBytes.isEmpty())
            finishFont(g);
        if (g.entryStart >= 0) {
            QByteArray entry = m_in.mid(g.entryStart, m_pos - 1 - g.entryStart);
            if (entry.startsWith('\\') && entry.size() > 1 && isLetter(entry[1]))
                font.entry = entry.mid(1);
        }
    }
    if (m_groups.size() == 1)
        finish();
    m_groups.removeLast();
    return true;
}

// Font -1 means the default font. A font that is unknown, or has character set 0 or 1, uses the
// document code page; any other font uses the code page of its character set.
const CodePage &Reader::codePageOf(int font)
{
    int number = m_documentCodePage;
    const auto it = m_fonts.find(font < 0 ? m_defaultFont : font);
    if (it != m_fonts.end() && it->second.charSet != 0 && it->second.charSet != 1)
        number = CodePage::fromCharSet(it->second.charSet);
    auto cp = m_codePages.find(number);
    if (cp == m_codePages.end())
        cp = m_codePages.emplace(number, CodePage(number)).first;
    return cp->second;
}

// Trims the name, drops its ';' and decodes it with the font's code page, or the document's for
// character sets 0 and 1. Called at the ';' or, failing that, when the entry's group closes.
void Reader::finishFont(Group &g)
{
    FontEntry &font = m_fonts[g.fontNumber];
    QByteArray bytes = font.nameBytes.trimmed();
    if (bytes.endsWith(';'))
        bytes.chop(1);
    const int cp = (font.charSet == 0 || font.charSet == 1) ? m_documentCodePage
                                                            : CodePage::fromCharSet(font.charSet);
    auto it = m_codePages.find(cp);
    if (it == m_codePages.end())
        it = m_codePages.emplace(cp, CodePage(cp)).first;
    font.name = it->second.toQString(bytes).trimmed();
}

// While fallback characters are being skipped, an escaped backslash or brace is not counted here,
// because textByte counts it.
void Reader::controlSymbol(char c)
{
    if (m_overflow > 0 || m_groups.isEmpty())
        return;
    if (m_skipChars > 0 && c != '\\' && c != '{' && c != '}') {
        --m_skipChars;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(static_cast<unsigned char>(c));
        break;
    case '~':
        text(QChar(0x00A0));
        break;
    case '-':
        text(QChar(0x00AD));
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '*':
        // An optional destination: none of them carries text we show.
        top().destination = Destination::Skip;
        break;
    // A backslash before a line break acts as a paragraph mark.
    case '\r':
    case '\n':
        if (top().destination == Destination::Text)
            paragraph();
        break;
    default:
        break;
    }
}

// \bin is handled before the skip checks because its bytes must be jumped over even inside skipped
// groups; the jump stops at the end of the input.
void Reader::controlWord(const QByteArray &word, bool hasParam, int param, qsizetype afterParam)
{
    if (m_groups.isEmpty())
        return;
    Group &g = top();
    if (word == "bin") {
        // Binary data: its bytes are not RTF and must not be parsed.
        if (hasParam && param > 0)
            m_pos = qMin(m_in.size(), m_pos + qsizetype(param));
        return;
    }
    if (g.destination == Destination::Skip || m_overflow > 0)
        return;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }

    // Destinations whose whole group is dropped; built once and shared by all readers.
    static const QHash<QByteArray, int> skipped = [] {
        QHash<QByteArray, int> h;
        for (const char *w :
             { "pict",     "object",   "info",      "stylesheet",        "header",   "headerl",
               "headerr",  "headerf",  "footer",    "footerl",           "footerr",  "footerf",
               "footnote", "fldinst",  "listtable", "listoverridetable", "revtbl",   "rsidtbl",
               "filetbl",  "pgdsctbl", "xmlnstbl",  "nonshppict",        "template", "annotation",
               "atnid",    "atnauthor" })
            h.insert(w, 0);
        return h;
    }();
    if (skipped.contains(word)) {
        g.destination = Destination::Skip;
        return;
    }

    // \b and \b1 turn a style on, \b0 turns it off.
    const bool on = !hasParam || param != 0;
    CharState &ch = g.chars;
    ParaState &pa = g.para;

    if (g.destination == Destination::FontTable) {
        // \fN starts a fresh entry, so a font number defined twice keeps its later definition. An
        // entry written directly in the \fonttbl group, without braces of its own, keeps no raw
        // text.
        if (word == "f" && hasParam) {
            g.fontNumber = param;
            g.entryStart = g.fontTable ? -1 : afterParam;
            m_fonts[param] = FontEntry();
        } else if (g.fontNumber >= 0) {
            FontEntry &font = m_fonts[g.fontNumber];
            if (word == "fcharset")
                font.charSet = param;
            else if (word == "froman")
                font.hint = QFont::Serif;
            else if (word == "fswiss")
                font.hint = QFont::SansSerif;
            else if (word == "fmodern")
                font.hint = QFont::TypeWriter;
            else if (word == "fscript")
                font.hint = QFont::Cursive;
            else if (word == "fdecor")
                font.hint = QFont::Decorative;
        }
        return;
    }
    // Components wait in m_red, m_green and m_blue until textByte sees the ';' that ends the
    // entry.
    if (g.destination == Destination::ColorTable) {
        if (word == "red")
            m_red = qBound(0, param, 255);
        else if (word == "green")
            m_green = qBound(0, param, 255);
        else if (word == "blue")
            m_blue = qBound(0, param, 255);
        return;
    }

    if (word == "fonttbl") {
        g.destination = Destination::FontTable;
        g.fontTable = true;
    } else if (word == "colortbl") {
        g.destination = Destination::ColorTable;
        // A second colour table replaces the first.
        m_colors.clear();
        m_red = m_green = m_blue = -1;
    } else if (word == "deff") {
        m_defaultFont = param;
    } else if (word == "ansicpg") {
        if (CodePage::isSupported(param))
            m_documentCodePage = param;
    } else if (word == "uc") {
        g.unicodeSkip = qBound(0, param, 10);
    } else if (word == "u") {
        if (!hasParam)
            return;
        text(QChar(char16_t(param < 0 ? param + 65536 : param)));
        // Set after the character, so the fallback characters that follow it, such as '?', are
        // dropped.
        m_skipChars = g.unicodeSkip;
    } else if (word == "par" || word == "page" || word == "sect" || word == "row") {
        paragraph();
    } else if (word == "line") {
        text(QChar::LineSeparator);
    } else if (word == "tab" || word == "cell") {
        text(QLatin1Char('\t'));
    } else if (word == "lquote") {
        text(QChar(0x2018));
    } else if (word == "rquote") {
        text(QChar(0x2019));
    } else if (word == "ldblquote") {
        text(QChar(0x201C));
    } else if (word == "rdblquote") {
        text(QChar(0x201D));
    } else if (word == "bullet") {
        text(QChar(0x2022));
    } else if (word == "endash") {
        text(QChar(0x2013));
    } else if (word == "emdash") {
        text(QChar(0x2014));
    } else if (word == "enspace" || word == "emspace" || word == "qmspace") {
        text(QLatin1Char(' '));
    } else if (word == "plain") {
        // Also resets the font to -1, the default font.
        ch = CharState();
    } else if (word == "f") {
        ch.font = param;
    } else if (word == "fs") {
        // \fs without a number returns to 12 points; other values are held between 1 and 3276
        // half-points.
        ch.halfPoints = hasParam ? qBound(1, param, 3276) : 24;
    } else if (word == "b") {
        ch.bold = on;
    } else if (word == "i") {
        ch.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash"
               || word == "uldashd" || word == "uldashdd" || word == "ulw" || word == "ulwave"
               || word == "ulth") {
        ch.underline = on;
    } else if (word == "ulnone") {
        ch.underline = false;
    } else if (word == "strike" || word == "striked") {
        ch.strike = on;
    } else if (word == "cf") {
        // An index into the colour table; charFormat ignores 0, out-of-range and automatic
        // entries.
        ch.color = param;
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        ch.background = param;
    } else if (word == "super") {
        ch.vertical = 1;
    } else if (word == "sub") {
        ch.vertical = -1;
    } else if (word == "nosupersub") {
        ch.vertical = 0;
    } else if (word == "up") {
        ch.vertical = (!hasParam || param > 0) ? 1 : 0;
    } else if (word == "dn") {
        ch.vertical = (!hasParam || param > 0) ? -1 : 0;
    } else if (word == "pard") {
        pa = ParaState();
    } else if (word == "ql") {
        pa.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        pa.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        pa.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        pa.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        pa.left = paragraphTwips(param);
    } else if (word == "ri") {
        pa.right = paragraphTwips(param);
    } else if (word == "fi") {
        pa.first = paragraphTwips(param);
    } else if (word == "sb") {
        pa.before = paragraphTwips(param, 0);
    } else if (word == "sa") {
        pa.after = paragraphTwips(param, 0);
    } else if (word == "tqr") {
        pa.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        pa.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        pa.nextTabType = QTextOption::DelimiterTab;
    } else if (word == "tx" || word == "tb") {
        // At most 64 stops per paragraph. Positions are converted to pixels: \tx720 becomes 48,
        // and negative positions become 0.
        if (pa.tabs.size() < 64)
            pa.tabs.append(QTextOption::Tab(qMax(0, param) / TwipsPerPixel, pa.nextTabType));
        pa.nextTabType = QTextOption::LeftTab;
    }
    // Everything else (\lang, \viewkind, \protect, \nowidctlpar...) changes
    // nothing that is shown here.
}

// In the font table, bytes go into the name until its ';'. In the colour table, ';' ends an entry:
// "\red255;" becomes (255, 0, 0) and a bare ';' an automatic colour. Other control bytes except
// tab are dropped, and text bytes are decoded in the code page of the current font.
void Reader::textByte(unsigned char byte)
{
    if (m_groups.isEmpty())
        return;
    Group &g = top();
    if (g.destination == Destination::Skip || m_overflow > 0)
        return;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (g.destination == Destination::FontTable) {
        if (g.fontNumber >= 0) {
            FontEntry &font = m_fonts[g.fontNumber];
            if (font.name.isEmpty()) {
                font.nameBytes.append(char(byte));
                if (byte == ';')
                    finishFont(g);
            }
        }
        return;
    }
    if (g.destination == Destination::ColorTable) {
        if (byte == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(QColor(qMax(m_red, 0), qMax(m_green, 0), qMax(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    }
    if (byte < 0x20 && byte != '\t')
        return;
    text(QChar(codePageOf(g.chars.font).toUnicode(byte)));
}

// The first character after a \par creates the pending block, so a mark at the end of the document
// makes no paragraph. Characters with the same state join the same pending run.
void Reader::text(QChar c)
{
    if (m_groups.isEmpty() || top().destination != Destination::Text)
        return;
    if (m_breakPending)
        startPendingBlock();
    if (top().chars != m_pendingState) {
        flushText();
        m_pendingState = top().chars;
    }
    m_pending.append(c);
}

void Reader::flushText()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, charFormat(m_pendingState));
    m_pending.clear();
}

// Only a block made here, or one that was empty, gets the paragraph's format; an empty paragraph
// also takes the mark's character format so its height follows the mark's size.
void Reader::paragraph()
{
    if (m_breakPending)
        startPendingBlock();
    flushText();
    if (m_ownBlock) {
        applyBlockFormat();
        // An empty paragraph keeps the size and font of its mark.
        if (m_cursor.block().length() <= 1)
            m_cursor.setBlockCharFormat(charFormat(top().chars));
    }
    m_breakPending = true;
}

// Pending text is flushed first so that it stays in the old block; the new block takes the current
// paragraph and character formats.
void Reader::startPendingBlock()
{
    flushText();
    m_breakPending = false;
    m_cursor.insertBlock(blockFormat(top().para), charFormat(top().chars));
    m_ownBlock = true;
}

void Reader::applyBlockFormat()
{
    if (!m_groups.isEmpty())
        m_cursor.setBlockFormat(blockFormat(top().para));
}

// Indents are scaled to the device, while spacing goes to pixels: \li1440 is 96 units at 96 dpi,
// and \sb240 is 16 pixels.
QTextBlockFormat Reader::blockFormat(const ParaState &para) const
{
    QTextBlockFormat f;
    f.setAlignment(para.alignment);
    f.setLeftMargin(para.left * m_unitsPerTwip);
    f.setRightMargin(para.right * m_unitsPerTwip);
    f.setTextIndent(para.first * m_unitsPerTwip);
    f.setTopMargin(para.before / TwipsPerPixel);
    f.setBottomMargin(para.after / TwipsPerPixel);
    if (!para.tabs.isEmpty())
        f.setTabPositions(para.tabs);
    return f;
}

// Font family, style hint, character set and raw entry are set only for a font whose name is
// known; the last two let writeRtf give the entry back unchanged. 24 half-points become 12 points.
QTextCharFormat Reader::charFormat(const CharState &state)
{
    QTextCharFormat f;
    const auto font = m_fonts.find(state.font < 0 ? m_defaultFont : state.font);
    if (font != m_fonts.end() && !font->second.name.isEmpty()) {
        f.setFontFamilies({ font->second.name });
        f.setFontStyleHint(font->second.hint);
        f.setProperty(RtfCharSetProperty, font->second.charSet);
        if (!font->second.entry.isEmpty())
            f.setProperty(RtfFontEntryProperty, font->second.entry);
    }
    f.setFontPointSize(state.halfPoints / 2.0);
    f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state.italic);
    f.setFontUnderline(state.underline);
    f.setFontStrikeOut(state.strike);
    if (state.color > 0 && state.color < m_colors.size() && m_colors[state.color].isValid())
        f.setForeground(m_colors[state.color]);
    if (state.background > 0 && state.background < m_colors.size()
        && m_colors[state.background].isValid())
        f.setBackground(m_colors[state.background]);
    if (state.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

} // namespace

bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

// One edit block, so the whole insertion undoes in one step.
bool insertRtf(QTextCursor &cursor, const QByteArray &rtf, int unitsPerInch)
{
    if (!isRtf(rtf))
        return false;
    cursor.beginEditBlock();
    Reader(cursor, rtf, unitsPerInch).run();
    cursor.endEditBlock();
    return true;
}

} // namespace platform
