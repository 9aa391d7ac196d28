#pragma once

class QFont;

namespace platform {

// Whether the font gives its narrow and wide letters the same advance, so
// that letters set one under another line up in columns. Qt's fixedPitch()
// says only what fontconfig read from the whole font, and a monospaced font
// whose signs beyond the letters have other widths (Noto Sans Mono) is not
// of fixed pitch there, though its letters line up.
bool isMonospaced(const QFont &font);

} // namespace platform
