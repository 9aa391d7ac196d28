#pragma once

// The puzzle's clue, answer, explanation and fill-in lists as rich text, for
// the clipboard and the rich-text export. The text is built as bytes in the
// clue font's code page, with the puzzle's own font table in front, and goes
// through EncodeRtfText once, when the document is whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QMimeData;
class TGrid;

// The document's start: the puzzle's font table, with an entry for the clue
// font added at its end when the table has none, and the number of that
// entry. The document's own group is left open.
struct TRtfHeader
{
    int FontIndex = 0;
    QByteArray Header;
};

// Builds the puzzle's font table for the document (FontNamesChange) and
// the header from it.
TRtfHeader GetRtfHeader(TGrid &grid);

// The list section of a kind that is a list, to go after the header's font
// table; fontIndex is the header's number for the clue font.
QByteArray ClueListRtf(const TGrid &grid, int kind, int fontIndex, bool onePara,
                       const QString &noClueText);

// Plain text as rich-text source: backslashes and braces escaped, so that no
// text can change the document around it, and line breaks as line breaks.
QByteArray EscapeRtfPlainText(QByteArrayView text);

// The whole document of one list (a kind of OutputKind that is a list), as
// the clipboard gets it. The missing-clue text stands where a word has no
// clue.
QByteArray ClueListDocument(TGrid &grid, int kind, const QString &noClueText);

// The list's document on the clipboard.
void CopyCluesToClipboard(TGrid &grid, int kind, const QString &noClueText);
// Puts a finished rich-text document on the clipboard, with its plain text
// beside it.
void CopyRtfToClipboard(const QByteArray &text);

// What a reader shows of a rich-text document, as plain text: paragraphs
// end in a line feed, tabs stay tabs.
QString RtfToPlainText(const QByteArray &rtf);

// The MIME type of rich text on the clipboard.
extern const char *const RtfMimeType;

// A rich-text document for the clipboard: the rich text, and the same
// text plain for programs that take no rich text.
std::unique_ptr<QMimeData> RtfMimeData(const QByteArray &rtf);
