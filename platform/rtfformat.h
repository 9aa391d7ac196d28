#pragma once

#include <QTextFormat>

namespace platform {

// What a font table says about a font that QFont cannot hold. The reader puts
// them on the character formats it makes and the writer reads them back, so a
// document read and written again keeps its font table entries word for word.
enum RtfFormatProperty {
    // The Windows character set of the font (\fcharsetN); it picks the code
    // page of the text written in that font.
    RtfCharSetProperty = QTextFormat::UserProperty + 0x5210,
    // The font table entry as it stood after its font number, without the
    // backslash that follows the number ("fswiss\fcharset0 Arial;").
    RtfFontEntryProperty,
};

} // namespace platform
