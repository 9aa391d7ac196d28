#pragma once

#include <QImage>
#include <QString>

class QByteArray;
class QImageReader;

namespace platform {

// JPEG pictures from outside bytes: files, the clipboard.
//
// A JPEG is decoded in one pass over the whole picture for each of its
// scans, so that a small file in thousands of scans takes minutes to read;
// and its decoder goes on where bytes are missing or garbled, filling the
// picture with grey. Whether a file does either shows only as the decoder
// meets it: bytes that look like no marker to a walk over the file may hold
// scans the decoder finds and decodes. So the JPEG library reads these
// pictures itself, counting the scans as it starts each one, and stops at
// once at a scan past the bound or at a sign of missing or damaged data.

// The most scans a JPEG is read in: a photograph has one, a progressive one
// about ten, a few dozen at most. Qt's reader holds no picture of more than
// 32 Mi pixels (its allocation limit of 128 MB, at four bytes a pixel), and
// the largest in this many scans of the costliest kind is read in about a
// second.
constexpr int MaxJpegScans = 36;

// A JPEG read, or why it was not.
struct JpegPicture
{
    enum Fault {
        None,
        // In more than MaxJpegScans scans.
        TooManyScans,
        // Its bytes end before the picture does.
        CutShort,
        // Its coded data is garbled, or bytes lie between its parts.
        Damaged,
        // The library cannot read it: not a JPEG it knows, or a picture too
        // large to hold.
        Unreadable,
    };

    // Null unless fault is None.
    QImage image;
    Fault fault = Unreadable;

    // Why it was not read, worded to follow "cannot be read: ".
    QString reason() const;
};

// The picture of the JPEG file in bytes, as Qt's own reader gives it (the
// same format and pixels, and the resolution the file gives; not its text
// or colour profile, which the programs do not use), or why it cannot be
// read. A picture too large for Qt's reader to allocate is not read either.
JpegPicture readJpeg(const QByteArray &bytes);

// Whether Qt's reader takes the bytes for a JPEG: by their first two.
bool isJpeg(const QByteArray &bytes);

// The picture of the reader, which reads bytes: a JPEG through readJpeg,
// any other through imageFromData (decodedimage.h). Null when it cannot be
// read, with the reason in *why.
QImage readPicture(QImageReader &reader, const QByteArray &bytes, QString *why);

} // namespace platform
