#include "cluetext.h"

#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"

#include "platform/rtfformat.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The position of the brace that closes the group opening at p, reading
// escapes as escapes, or -1.
qsizetype closingBrace(const QByteArray &rtf, qsizetype p)
{
    int depth = 0;
    for (qsizetype i = p; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i;
    }
    return -1;
}

// The table entry as the puzzle keeps it: the text after the backslash that
// follows the font number, up to the entry's closing brace.
QByteArray fontEntry(const QByteArray &rtf, qsizetype open, qsizetype close)
{
    const qsizetype slash = rtf.indexOf('\\', open + 2);
    if (slash >= 0 && slash < close)
        return rtf.mid(slash + 1, close - slash - 1);
    // An entry with no family word ("{\f0 Arial;}") gets one, so that the
    // table rebuilt from it is still rich text.
    qsizetype name = open + 2;
    while (name < close && (isLetter(rtf[name]) || isDigit(rtf[name])))
        ++name;
    return "fnil " + rtf.mid(name, close - name).trimmed();
}

} // namespace

platform::CodePage clueCodePage(const TGrid &grid)
{
    return platform::CodePage(platform::CodePage::fromCharSet(grid.ClueFontCharSet));
}

QTextCharFormat clueCharFormat(const TGrid &grid)
{
    QTextCharFormat format;
    format.setFont(grid.ClueFont);
    const QColor color = toQColor(grid.ClueFontColor);
    if (color.isValid())
        format.setForeground(color);
    format.setProperty(platform::RtfCharSetProperty, grid.ClueFontCharSet);
    // Text typed in the clue font is written with the puzzle's own entry for
    // that font, so storing it adds no second entry for the same font.
    for (const QByteArray &entry : grid.FontNames) {
        if (platform::rtfFontEntryIs(entry, grid.ClueFont.family(), grid.ClueFontCharSet)) {
            format.setProperty(platform::RtfFontEntryProperty, entry);
            break;
        }
    }
    return format;
}

qsizetype MatchingBrace(const QByteArray &text, qsizetype p)
{
    int depth = 1;
    for (qsizetype i = p + 1; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i;
    }
    return -1;
}

namespace {

// The body of a whole rich-text stream, its font numbers those that
// puzzleFont gives for the entries of the stream's font table.
QByteArray clueBody(const QByteArray &rtf,
                    const std::function<int(const QByteArray &entry)> &puzzleFont)
{
    // Position in the stream's font table -> index in the puzzle's FontNames.
    QList<int> map;
    qsizetype bodyStart = rtf.startsWith('{') ? 1 : 0;
    const qsizetype table = rtf.indexOf("{\\fonttbl");
    if (table >= 0) {
        qsizetype p = table + 9;
        while (p < rtf.size() && rtf[p] != '}') {
            if (rtf[p] != '{') {
                ++p; // line breaks between entries
                continue;
            }
            const qsizetype close = MatchingBrace(rtf, p);
            if (close < 0)
                break;
            map.append(puzzleFont(fontEntry(rtf, p, close)));
            p = close + 1;
        }
        bodyStart = qMin(p + 1, rtf.size());
    }
    // The body ends with the brace that closes the document; a stream cut
    // short loses its last character instead.
    const qsizetype documentEnd = closingBrace(rtf, 0);
    const qsizetype bodyEnd = documentEnd >= bodyStart ? documentEnd + 1 : rtf.size() - 1;
    const QByteArray body = rtf.mid(bodyStart, qMax<qsizetype>(0, bodyEnd - bodyStart));

    // Font numbers are renumbered token by token, so that text which only
    // looks like a font reference ("\\f1", a typed backslash) stays as it is.
    QByteArray out = "{";
    out.reserve(body.size() + 16);
    for (qsizetype i = 0; i < body.size();) {
        const char c = body[i];
        if (c != '\\' || i + 1 >= body.size()) {
            out += c;
            ++i;
            continue;
        }
        if (!isLetter(body[i + 1])) {
            const qsizetype n = body[i + 1] == '\'' ? 4 : 2;
            out += body.mid(i, n);
            i += n;
            continue;
        }
        qsizetype j = i + 1;
        while (j < body.size() && isLetter(body[j]))
            ++j;
        if (j - i == 2 && body[i + 1] == 'f' && j < body.size() && isDigit(body[j])) {
            qsizetype k = j;
            while (k < body.size() && isDigit(body[k]))
                ++k;
            bool ok = false;
            const int n = body.mid(j, k - j).toInt(&ok);
            // A font the table does not list becomes the first one.
            const int mapped = ok && n < map.size() ? map[n] : 0;
            out += "\\f" + QByteArray::number(mapped);
            i = k;
        } else {
            out += body.mid(i, j - i);
            i = j;
        }
    }
    return out;
}

} // namespace

void RemapClueFonts(TGrid &grid, QByteArray &rtf)
{
    bool added = false;
    rtf = clueBody(rtf, [&](const QByteArray &entry) {
        qsizetype index = grid.FontNames.indexOf(entry);
        if (index < 0) {
            grid.FontNames.append(entry);
            index = grid.FontNames.size() - 1;
            added = true;
        }
        return int(index);
    });
    if (added)
        grid.FontNamesChange();
}

QByteArray RebuiltClueBody(const TGrid &grid, const QByteArray &body, int fallbackFont)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    platform::insertRtf(cursor, RtfFontTableOf(grid.FontNames) + body.mid(1));
    return clueBody(platform::writeRtf(document), [&](const QByteArray &entry) {
        const qsizetype index = grid.FontNames.indexOf(entry);
        return index < 0 ? fallbackFont : int(index);
    });
}
