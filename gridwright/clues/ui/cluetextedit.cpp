/*
 * A single-paragraph rich-text box for clue text. Line breaks, tabs and separators in any inserted
 * text become blanks, and Return and Enter never reach the editor, so a clue stays one paragraph.
 * Pasted text is rebuilt on the base format, keeping only bold, italic and underline from the
 * source. The free style functions test and set those three styles on the selection, or on the
 * typing format when nothing is selected. Keys that match an enabled dialog action go to that
 * action.
 */
#include "cluetextedit.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

TClueTextEdit::TClueTextEdit(QWidget *parent) : TMyRichEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Qt drops a paragraph's shaping once it is laid out, and each blink of
    // the cursor, each click and each cursor move then analyses and shapes
    // the whole paragraph again to find one place in it. A clue is one
    // paragraph, however long, so its layouts keep what they worked out
    // until the text changes.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int charsAdded) {
                const QTextDocument &doc = *document();
                // The block that holds the end of the inserted text is the last one changed; the
                // walk stops after it, or runs to the document's end if no block holds that
                // position.
                const QTextBlock last = doc.findBlock(position + charsAdded);
                for (QTextBlock block = doc.findBlock(position); block.isValid();
                     block = block.next()) {
                    block.layout()->setCacheEnabled(true);
                    if (block == last)
                        break;
                }
            });
}

// Each such character becomes exactly one blank, so the length stays the same: "a\nb" becomes "a
// b".
QString clueLineText(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

namespace {

bool hasStyle(const QTextCharFormat &format, ClueStyle style)
{
    switch (style) {
    case ClueStyle::Bold:
        // Any weight of DemiBold or heavier counts as bold, matching how pasting folds weights to
        // Bold or Normal.
        return format.fontWeight() >= QFont::DemiBold;
    case ClueStyle::Italic:
        return format.fontItalic();
    case ClueStyle::Underline:
        return format.fontUnderline();
    }
    return false;
}

} // namespace

bool selectionHasStyle(const QTextEdit &edit, ClueStyle style)
{
    const QTextCursor cursor = edit.textCursor();
    // With no selection, the answer is about the format the next typed text would get.
    if (!cursor.hasSelection())
        return hasStyle(edit.currentCharFormat(), style);
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QTextDocument &doc = *edit.document();
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            // Fragments that only touch the selection's edge are skipped: for a selection from 3
            // to 7, a fragment covering 0 to 3 is not looked at.
            if (part.position() + part.length() <= from || part.position() >= to)
                continue;
            if (!hasStyle(part.charFormat(), style))
                return false;
        }
    }
    return true;
}

void setSelectionStyle(QTextEdit &edit, ClueStyle style, bool on)
{
    QTextCharFormat format;
    switch (style) {
    case ClueStyle::Bold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case ClueStyle::Italic:
        format.setFontItalic(on);
        break;
    case ClueStyle::Underline:
        format.setFontUnderline(on);
        break;
    }
    // Only the one property set above changes; any other formatting in the selection stays as it
    // was.
    edit.mergeCurrentCharFormat(format);
}

void TClueTextEdit::insertClueText(const QString &text)
{
    QTextCursor cursor = textCursor();
    // Inserted text takes the format at the cursor, not the source's.
    cursor.insertText(clueLineText(text), currentCharFormat());
    setTextCursor(cursor);
}

bool TClueTextEdit::event(QEvent *event)
{
    // A key the dialog gives a command to (Ctrl+A, Ctrl+K, Ctrl+Del...)
    // goes to that command rather than to the box's own editing keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (QWidget *dialog = window()) {
            const QList<QAction *> actions = dialog->findChildren<QAction *>();
            for (const QAction *action : actions) {
                if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                    // Ignoring the override and still reporting the event handled lets the
                    // shortcut reach the matching action.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return TMyRichEdit::event(event);
}

void TClueTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The ignored key goes on to the parent widgets instead of starting a new paragraph.
        event->ignore();
        return;
    }
    TMyRichEdit::keyPressEvent(event);
}

bool TClueTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasHtml();
}

void TClueTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QTextDocumentFragment fragment = source->hasHtml()
        ? QTextDocumentFragment::fromHtml(source->html())
        : QTextDocumentFragment::fromPlainText(source->text());
    QTextDocument pasted;
    // The fragment is laid into a scratch document so that its paragraphs and runs can be walked
    // one by one.
    QTextCursor(&pasted).insertFragment(fragment);

    QTextCursor cursor = textCursor();
    // One edit block, so a single undo removes the whole paste, including the replaced selection.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    bool firstBlock = true;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        // Source paragraphs are joined by one blank in the base format.
        if (!firstBlock)
            cursor.insertText(QStringLiteral(" "), m_baseFormat);
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const QTextCharFormat from = part.charFormat();
            // Each run starts from the base format; its weight is folded to Bold or Normal.
            QTextCharFormat format = m_baseFormat;
            format.setFontWeight(from.fontWeight() >= QFont::DemiBold ? QFont::Bold
                                                                      : QFont::Normal);
            format.setFontItalic(from.fontItalic());
            format.setFontUnderline(from.fontUnderline());
            // Pictures and other objects have no place in a clue.
            QString text = part.text();
            // Object replacement characters are dropped, so any pictures or objects in the source
            // are not inserted.
            text.remove(QChar::ObjectReplacementCharacter);
            cursor.insertText(clueLineText(text), format);
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}
