/*
 * Moves clue text between a TClue and a rich-text editor. StoreClueText decides how a clue is
 * stored. ContentCharFormat folds the formats of all fragments into one TCharFormat whose Mask
 * keeps only the attributes every fragment shares, and HasDefaultFormat compares that result with
 * the grid's clue font. Text that matches and fits the clue code page is stored as plain bytes;
 * anything else is stored as RTF. LoadClueText reverses this: plain text goes through SetEditText,
 * and rich text goes through SetRtf behind the grid's RTF font table. An explanation may be
 * appended in the clue font.
 */
#include "clueedit.h"

#include "gridwright/clues/cluetext.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "platform/ui/myrichedit.h"

#include "platform/codepage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The editor's "selection attributes" (and with defaultToo its default
// font) become the clue font.
void applyClueFont(TMyRichEdit &edit, const TGrid &grid, bool defaultToo)
{
    // The editor's default font is replaced only when defaultToo is set. The current character
    // format is set either way.
    if (defaultToo)
        edit.document()->setDefaultFont(grid.ClueFont);
    const QTextCharFormat format = clueCharFormat(grid);
    // An empty editor's only line mark takes the font too, or a clue of empty
    // lines would count as formatted.
    if (edit.document()->isEmpty())
        QTextCursor(edit.document()).setBlockCharFormat(format);
    // The current format is what newly typed text takes, so typing starts in the clue font.
    edit.setCurrentCharFormat(format);
}

} // namespace

TCharFormat ContentCharFormat(const TMyRichEdit &edit)
{
    // Mask bits are only ever cleared here. The result's Mask is the default TCharFormat's Mask,
    // minus every attribute that differs between fragments.
    TCharFormat result;
    const QTextDocument &doc = *edit.document();
    const QColor defaultColor = edit.palette().color(QPalette::Text);
    bool first = true;
    // Text made only of empty lines has the format of its first line mark.
    QList<QTextCharFormat> formats;
    // Empty blocks contribute no fragments, so they leave the comparison unaffected whenever any
    // text exists.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats.append(it.fragment().charFormat());
    }
    if (formats.isEmpty())
        formats.append(doc.begin().charFormat());
    for (const QTextCharFormat &f : formats) {
        // Properties a fragment does not set come from the document's default font.
        const QFont font = f.font().resolve(doc.defaultFont());
        TCharFormat here;
        // DemiBold weight or heavier counts as bold.
        here.Bold = font.weight() >= QFont::DemiBold;
        here.Italic = font.italic();
        here.Underline = font.underline();
        here.StrikeOut = font.strikeOut();
        here.Offset = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
            : f.verticalAlignment() == QTextCharFormat::AlignSubScript           ? -1
                                                                                 : 0;
        here.FaceName = font.family();
        // Height is in twentieths of a point: 10.5 pt gives 210.
        here.Height = qRound(font.pointSizeF() * 20);
        // A fragment without its own foreground takes the palette's text colour.
        here.Color = toTColor(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                          : defaultColor);
        if (first) {
            result = here;
            first = false;
            continue;
        }
        // Every fragment is compared with the first, not with its neighbour: bold, normal, bold
        // clears the bold bit.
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

bool HasDefaultFormat(const TCharFormat &format, const QFont &clueFont, TColor clueFontColor,
                      const TMyRichEdit &edit)
{
    // If any attribute differs between fragments, the text cannot be plain.
    if ((format.Mask & TCharFormat::cfmAll) != TCharFormat::cfmAll)
        return false;
    // The stored colour is compared with the clue font colour converted to RGB.
    if (format.Color != colorToRgb(clueFontColor))
        return false;
    if (format.Bold != clueFont.bold() || format.Italic != clueFont.italic()
        || format.Underline != clueFont.underline() || format.StrikeOut != clueFont.strikeOut())
        return false;
    // Raised or lowered text and a size between whole points are formatting
    // that plain text would lose.
    if (format.Offset != 0 || format.Height != clueFont.pointSize() * 20)
        return false;
    // The family is compared by exact string.
    if (format.FaceName != clueFont.family())
        return false;
    // An object replacement character marks an embedded object, which plain text cannot hold.
    return !edit.document()->toRawText().contains(QChar::ObjectReplacementCharacter);
}

void StoreClueText(TClue &clue, TMyRichEdit &edit, TGrid &grid)
{
    // The puzzle is marked modified on every store, even when the text is unchanged.
    grid.Modified = true;
    // An empty editor is stored as empty plain text.
    if (edit.document()->isEmpty()) {
        clue.PlainText = true;
        clue.Text.clear();
        return;
    }
    if (HasDefaultFormat(ContentCharFormat(edit), grid.ClueFont, grid.ClueFontColor, edit)) {
        QString text = edit.document()->toRawText();
        // Both separators become CRLF, so paragraphs "a" and "b" are stored as "a\r\nb".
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
    // The editor's RTF passes through RemapClueFonts with this grid before it is stored.
    RemapClueFonts(grid, rtf);
    clue.PlainText = false;
    clue.Text = rtf;
}

void LoadClueText(const TClue &clue, TMyRichEdit &edit, TGrid &grid, const QByteArray &explanation,
                  bool keepFont)
{
    const platform::CodePage cp = clueCodePage(grid);
    // For an empty clue the editor is cleared and given the clue font, unless keepFont is set or
    // the editor is loading into its selection. In those cases the editor is left alone.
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
        // The CRLF line ends of stored plain text become single newlines in the editor.
        QString text = cp.toQString(clue.Text);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // A blank is added first unless the text already ends in one: "Cap" and "hint" give "Cap
        // (hint)".
        if (!explanation.isEmpty())
            text += (text.endsWith(' ') ? "(" : " (") + cp.toQString(explanation) + ")";
        SetEditText(text, edit);
        return;
    }
    // The font table is built only when the grid does not have one yet.
    if (grid.RtfFontTable.isEmpty())
        grid.FontNamesChange();
    // The first byte of the stored RTF is dropped, and the grid's font table goes in front of the
    // rest.
    edit.SetRtf(grid.RtfFontTable + clue.Text.mid(1));
    if (!explanation.isEmpty()) {
        QTextCursor cursor = edit.textCursor();
        // A blank is already present only if the character just before the cursor is one.
        const bool blank = cursor.position() > 0
            && edit.document()->characterAt(cursor.position() - 1) == QLatin1Char(' ');
        const QTextCharFormat format = clueCharFormat(grid);
        // The explanation is inserted in the clue font format, whatever format the stored text
        // ended with.
        cursor.insertText((blank ? "(" : " (") + cp.toQString(explanation) + ")", format);
        edit.setTextCursor(cursor);
        edit.setCurrentCharFormat(format);
    }
}

void SetEditText(const QString &text, TMyRichEdit &edit)
{
    // The format is taken before clearing, so the new text keeps the format the editor had.
    const QTextCharFormat format = edit.currentCharFormat();
    if (edit.LoadIntoSelection) {
        QTextCursor cursor = edit.textCursor();
        // Inserting at a cursor with a selection replaces the selected text, and undo stays
        // available for it.
        cursor.insertText(text, format);
        edit.setTextCursor(cursor);
        return;
    }
    // Loading replaces the text, so there is nothing to undo back to.
    edit.document()->setUndoRedoEnabled(false);
    edit.clear();
    QTextCursor cursor = edit.textCursor();
    // The block format is set too, so empty lines carry the format that ContentCharFormat reads
    // from the first line mark.
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    edit.setTextCursor(cursor);
    edit.setCurrentCharFormat(format);
    // Turning undo off and back on leaves an empty undo history.
    edit.document()->setUndoRedoEnabled(true);
}
