#pragma once

#include <QImage>

class QByteArray;
class QString;

namespace platform {

// Pictures decoded from bytes that come from outside: files, the clipboard,
// bitmaps inside metafiles. Every picture decoded from outside bytes is had
// through imageFromData, so that each of its pixels is defined and draws
// the same on every run:
// - A pixel the data does not set (a bitmap cut short, run-length codes
//   that end early or step past its edge) has every bit zero, as in a
//   bitmap just made: colour index 0, or black (with alpha, transparent).
//   The part of a GIF's screen that its first picture leaves uncovered
//   takes the background colour of the table the picture's colours come
//   from. An icon whose bitmap lists more colours than a table can hold is
//   refused, as Qt refuses most such icons.
// - A pixel may give a colour index past the colours its picture lists,
//   and Qt's painters look an index up in the image's colour table without
//   a bound, so such a pixel would be drawn from whatever memory lies
//   beyond the table. The table is filled out to every index the image's
//   depth allows when, and only when, a pixel needs it; the extra colours
//   are black.
// An image whose pixels are all set and all within its table comes back
// as Qt decodes it.

// The decoded image with its colour table filled out as above.
QImage drawableImage(QImage image);

// The picture the bytes hold, in the format named (as QImageReader names
// formats) or, without one, in the format the bytes show; a null image,
// with the reason in *error when asked, when they hold none.
QImage imageFromData(const QByteArray &data, const char *format = nullptr,
                     QString *error = nullptr);

} // namespace platform
