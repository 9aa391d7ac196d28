#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

class QPainter;

namespace platform {

// Pictures kept as Windows metafiles, read from bytes that come from files
// and the clipboard: nothing in them is trusted. Every size, count and
// offset is checked against the bytes there are.

// An enhanced metafile: a first record of type 1 with " EMF" at byte 40.
bool isEnhancedMetafile(const QByteArray &data);
// A placeable old-format metafile: the key $9AC6CDD7 and its 22-byte header.
bool isPlaceableMetafile(const QByteArray &data);
// Old-format metafile bits without the placeable header (memory or disk
// metafile header, version 1 or 3).
bool isRawMetafile(const QByteArray &data);

// Old-format metafile bits in placeable form: the box is the window extent
// the records set (1000 x 1000 when none), at 2540 units per inch.
QByteArray placeableFromRawMetafile(const QByteArray &bits);

// The size the picture is shown at, in pixels at pixelsPerInch: a placeable
// metafile's box in its units per inch, an enhanced metafile's frame in
// hundredths of a millimetre. Empty when the header is damaged.
QSize metafilePictureSize(const QByteArray &data, int pixelsPerInch);

// What the pictures of one drawing have spent between them on their clips:
// the points of the areas the clips are built from, the points of the clips
// handed to the painter, and the work of combining areas. Handed to each
// picture of a drawing in turn, it keeps the drawing's clips within what
// one picture's may cost, however many pictures there are.
struct MetafileBudget
{
    qint64 clipPoints = 0;
    qint64 handedPoints = 0;
    qint64 combineWork = 0;
};

// Draws a placeable or enhanced metafile stretched into target, clipped to
// it. The whole picture is read and checked before anything is drawn: a
// damaged picture draws nothing and gives false. Records the player does
// not know are skipped. A clip that the budget, the picture's own unless
// one is given, cannot take is not made; what would be drawn under a clip
// the painter cannot be handed is not drawn.
bool playMetafile(QPainter &painter, const QByteArray &data, const QRectF &target);
bool playMetafile(QPainter &painter, const QByteArray &data, const QRectF &target,
                  MetafileBudget &budget);

} // namespace platform
