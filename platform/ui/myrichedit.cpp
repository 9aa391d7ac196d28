/*
 * Reads and writes the editor's whole document as RTF through the platform RTF writer and reader.
 * SetRtf falls back to plain text in the default code page when the bytes do not insert as RTF.
 * Undo is switched off only around a full replacement.
 */
#include "myrichedit.h"

#include "platform/codepage.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QTextCursor>

TMyRichEdit::TMyRichEdit(QWidget *parent) : QTextEdit(parent) { }

QByteArray TMyRichEdit::GetRtf() const
{
    return platform::writeRtf(*document());
}

void TMyRichEdit::SetRtf(const QByteArray &bytes)
{
    if (!LoadIntoSelection) {
        // Loading replaces the text, so there is nothing to undo back to.
        document()->setUndoRedoEnabled(false);
        clear();
    }
    QTextCursor cursor = textCursor();
    if (!platform::insertRtf(cursor, bytes)) {
        QString text = platform::defaultCodePage().toQString(bytes);
        // Plain text arrives with CRLF line ends, which are turned into single newlines before
        // insertion.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        cursor.insertText(text);
    }
    // Leaves the cursor after the inserted text.
    setTextCursor(cursor);
    if (!LoadIntoSelection)
        document()->setUndoRedoEnabled(true);
}
