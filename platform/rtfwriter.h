#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QTextDocument;

namespace platform {

class CodePage;

// The whole document as a rich-text stream of a fixed shape that clue storage
// and the clue lists cut apart: the header with the font table, the colour
// table when a colour is used, one "\pard" in front of the text, "\par" at the
// end of every paragraph (so the last control word is a "\par"), the closing
// brace and one line feed.
QByteArray writeRtf(const QTextDocument &document);

// Appends text as rich-text source: backslashes and braces escaped, tabs and
// line breaks as control words, bytes 145 to 151 of the code page by their
// names ("\endash "), other bytes from 128 up as \'hh, and characters the code
// page lacks as \uN followed by '?' for readers without Unicode.
// Whether a font table entry, as kept without its font number
// ("fswiss\fcharset0 Arial;"), names this font in this character set.
bool rtfFontEntryIs(const QByteArray &entry, const QString &family, int charSet);

void appendRtfText(QByteArray &out, QStringView text, const CodePage &codePage);

} // namespace platform
