#include "cluetext.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/myrichedit.h"

#include "platform/codepage.h"
#include "platform/rtfformat.h"
#include "platform/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QByteArray FontTableHeader = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";

TColor rgbOf(const QColor &color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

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

// The editor's "selection attributes" (and with defaultToo its default
// font) become the clue font.
void applyClueFont(TMyRichEdit &edit, const TGrid &grid, bool defaultToo)
{
    if (defaultToo)
        edit.document()->setDefaultFont(grid.ClueFont);
    const QTextCharFormat format = clueCharFormat(grid);
    // An empty editor's only line mark takes the font too, or a clue of empty
    // lines would count as formatted.
    if (edit.document()->isEmpty())
        QTextCursor(edit.document()).setBlockCharFormat(format);
    edit.setCurrentCharFormat(format);
}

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

void TGrid::FontNamesChange()
{
    RtfFontIndex = -1;
    RtfFontTable = FontTableHeader;
    const platform::CodePage cp = clueCodePage(*this);
    const QByteArray clueEntry
        = QByteArray::fromStdString(cp.fromQString(ClueFont.family())).left(31) + ';';
    for (qsizetype i = 0; i < FontNames.size(); ++i) {
        RtfFontTable += "{\\f" + QByteArray::number(i) + '\\' + FontNames[i] + '}';
        if (FontNames[i] == clueEntry)
            RtfFontIndex = int(i);
    }
    RtfFontTable += '}';
}

TCharFormat ContentCharFormat(const TMyRichEdit &edit)
{
    TCharFormat result;
    const QTextDocument &doc = *edit.document();
    const QColor defaultColor = edit.palette().color(QPalette::Text);
    bool first = true;
    // Text made only of empty lines has the format of its first line mark.
    QList<QTextCharFormat> formats;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats.append(it.fragment().charFormat());
    }
    if (formats.isEmpty())
        formats.append(doc.begin().charFormat());
    for (const QTextCharFormat &f : formats) {
        const QFont font = f.font().resolve(doc.defaultFont());
        TCharFormat here;
        here.Bold = font.weight() >= QFont::DemiBold;
        here.Italic = font.italic();
        here.Underline = font.underline();
        here.StrikeOut = font.strikeOut();
        here.Offset = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
            : f.verticalAlignment() == QTextCharFormat::AlignSubScript           ? -1
                                                                                 : 0;
        here.FaceName = font.family();
        here.Height = qRound(font.pointSizeF() * 20);
        here.Color = rgbOf(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                       : defaultColor);
        if (first) {
            result = here;
            first = false;
            continue;
        }
        auto same = [&result](bool equal, unsigned bit) {
            if (!equal)
                result.Mask &= ~bit;
        };
        same(here.Bold == result.Bold, TCharFormat::cfmBold);
        same(here.Italic == result.Italic, TCharFormat::cfmItalic);
        same(here.Underline == result.Underline, TCharFormat::cfmUnderline);
        same(here.StrikeOut == result.StrikeOut, TCharFormat::cfmStrikeOut);
        same(here.Offset == result.Offset, TCharFormat::cfmOffset);
        same(here.FaceName == result.FaceName, TCharFormat::cfmFace);
        same(here.Height == result.Height, TCharFormat::cfmSize);
        same(here.Color == result.Color, TCharFormat::cfmColor);
    }
    return result;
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

void RemapClueFonts(TGrid &grid, QByteArray &rtf)
{
    // Position in the stream's font table -> index in the puzzle's FontNames.
    QList<int> map;
    bool added = false;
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
            const QByteArray entry = fontEntry(rtf, p, close);
            qsizetype index = grid.FontNames.indexOf(entry);
            if (index < 0) {
                grid.FontNames.append(entry);
                index = grid.FontNames.size() - 1;
                added = true;
            }
            map.append(int(index));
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
    rtf = out;
    if (added)
        grid.FontNamesChange();
}

bool HasDefaultFormat(const TCharFormat &format, const QFont &clueFont, TColor clueFontColor,
                      const TMyRichEdit &edit)
{
    if ((format.Mask & TCharFormat::cfmAll) != TCharFormat::cfmAll)
        return false;
    if (format.Color != colorToRgb(clueFontColor))
        return false;
    if (format.Bold != clueFont.bold() || format.Italic != clueFont.italic()
        || format.Underline != clueFont.underline() || format.StrikeOut != clueFont.strikeOut())
        return false;
    // Raised or lowered text and a size between whole points are formatting
    // that plain text would lose.
    if (format.Offset != 0 || format.Height != clueFont.pointSize() * 20)
        return false;
    if (format.FaceName != clueFont.family())
        return false;
    return !edit.document()->toRawText().contains(QChar::ObjectReplacementCharacter);
}

void StoreClueText(TClue &clue, TMyRichEdit &edit, TGrid &grid)
{
    grid.Modified = true;
    if (edit.document()->isEmpty()) {
        clue.PlainText = true;
        clue.Text.clear();
        return;
    }
    if (HasDefaultFormat(ContentCharFormat(edit), grid.ClueFont, grid.ClueFontColor, edit)) {
        QString text = edit.document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
        text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        bool ok = false;
        const std::string bytes = clueCodePage(grid).fromQString(text, &ok);
        // Characters the clue font's code page lacks survive only as rich text.
        if (ok) {
            clue.PlainText = true;
            clue.Text = QByteArray::fromStdString(bytes);
            return;
        }
    }
    QByteArray rtf = edit.GetRtf();
    RemapClueFonts(grid, rtf);
    clue.PlainText = false;
    clue.Text = rtf;
}

void LoadClueText(const TClue &clue, TMyRichEdit &edit, TGrid &grid, const QByteArray &explanation,
                  bool keepFont)
{
    const platform::CodePage cp = clueCodePage(grid);
    if (clue.Text.isEmpty()) {
        if (!keepFont && !edit.LoadIntoSelection) {
            edit.clear();
            applyClueFont(edit, grid, false);
        }
        return;
    }
    if (clue.PlainText) {
        if (!keepFont)
            applyClueFont(edit, grid, true);
        QString text = cp.toQString(clue.Text);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!explanation.isEmpty())
            text += (text.endsWith(' ') ? "(" : " (") + cp.toQString(explanation) + ")";
        SetEditText(text, edit);
        return;
    }
    if (grid.RtfFontTable.isEmpty())
        grid.FontNamesChange();
    edit.SetRtf(grid.RtfFontTable + clue.Text.mid(1));
    if (!explanation.isEmpty()) {
        QTextCursor cursor = edit.textCursor();
        const bool blank = cursor.position() > 0
            && edit.document()->characterAt(cursor.position() - 1) == QLatin1Char(' ');
        const QTextCharFormat format = clueCharFormat(grid);
        cursor.insertText((blank ? "(" : " (") + cp.toQString(explanation) + ")", format);
        edit.setTextCursor(cursor);
        edit.setCurrentCharFormat(format);
    }
}

void SetEditText(const QString &text, TMyRichEdit &edit)
{
    const QTextCharFormat format = edit.currentCharFormat();
    if (edit.LoadIntoSelection) {
        QTextCursor cursor = edit.textCursor();
        cursor.insertText(text, format);
        edit.setTextCursor(cursor);
        return;
    }
    // Loading replaces the text, so there is nothing to undo back to.
    edit.document()->setUndoRedoEnabled(false);
    edit.clear();
    QTextCursor cursor = edit.textCursor();
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    edit.setTextCursor(cursor);
    edit.setCurrentCharFormat(format);
    edit.document()->setUndoRedoEnabled(true);
}
