#pragma once

#include <QImage>

class QByteArray;
class QImageReader;

namespace platform {

// Pictures decoded from bytes that come from outside: files, the clipboard,
// bitmaps inside metafiles. Such a bitmap may give its pixels indices past
// the colours it lists, and Qt's painters look an index up in the image's
// colour table without a bound, so such a pixel would be drawn from
// whatever memory lies beyond the table. Every image decoded from outside
// bytes is had through one of these, which give it a colour table that
// covers every index its depth allows when, and only when, a pixel needs
// it; the extra colours are black. An image whose pixels all lie within
// its table comes back untouched.

// The decoded image, mended as above.
QImage drawableImage(QImage image);
// QImage::fromData, mended as above.
QImage imageFromData(const QByteArray &data, const char *format = nullptr);
// QImageReader::read, mended as above; the reader keeps its error.
QImage readImage(QImageReader &reader);

} // namespace platform
