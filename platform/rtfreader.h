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
// Paragraph indents (\li, \ri, \fi) are set in dots of a device of
// unitsPerInch dots per inch, the one the text will be laid out on: by
// default pixels of a 96 dpi screen, which is what writeRtf takes them as.
// Spacing before and after paragraphs and tab stops stay in those pixels
// whatever the device, as Qt's layout scales them to it.
// Returns false, inserting nothing, when the bytes are not rich text.
bool insertRtf(QTextCursor &cursor, const QByteArray &rtf, int unitsPerInch = 96);

} // namespace platform
