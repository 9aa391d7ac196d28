#pragma once

#include <QByteArray>

class QTextCursor;

namespace platform {

// True when the bytes are a rich-text document rather than plain text.
bool isRtf(const QByteArray &bytes);

// Inserts a rich-text document at the cursor, replacing its selection, and
// leaves the cursor after the inserted text. Reads font and colour tables,
// bold, italic, underline, strike-out, size, colour, highlight, super- and
// subscript, paragraph alignment, indents, spacing and tab stops, tabs, line
// and paragraph breaks, code-page bytes in the code page of the font's
// character set and Unicode characters. Unknown control words are ignored and
// unknown destinations, pictures and objects are skipped. Damaged input never
// fails: nesting is bounded, surplus closing braces end the document, missing
// ones are supplied. A final paragraph mark makes no empty paragraph, so a
// document inserted into a line continues that line.
// Returns false, inserting nothing, when the bytes are not rich text.
bool insertRtf(QTextCursor &cursor, const QByteArray &rtf);

} // namespace platform
