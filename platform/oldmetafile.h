#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

namespace platform {

class OldMetafileEngine;

// The first four bytes of a placeable metafile file.
constexpr std::uint32_t PlaceableMetafileKey = 0x9AC6CDD7;
constexpr int PlaceableHeaderSize = 22;
// Mapping mode of a picture whose two axes scale independently.
constexpr int MM_ANISOTROPIC = 8;

// The 22 bytes that put a picture's size in front of the metafile bits in a
// ".WMF" file: key, handle 0, the bounding box (16 bits each, signed),
// the units per inch, reserved 0 and the exclusive or of the ten words
// before it. Values outside 16 bits are the caller's to avoid: only their low
// 16 bits are kept.
QByteArray placeableMetafileHeader(const QRect &box, int unitsPerInch);

// A paint device that records what a QPainter draws as an old-format
// (Windows 3.x) metafile: pens, brushes and fonts as objects, rectangles,
// polygons, polylines, ellipses, text and bitmaps as records. The picture's
// logical size is its window extent in the mapping mode MM_ANISOTROPIC, so
// whoever plays it scales it to the size the picture is shown at.
//
// Coordinates are whole logical units between -32768 and 32767; anything
// beyond is clamped. Arcs and other curves reach the device as paths and are
// recorded as polylines. Clipping is not recorded. A bitmap is recorded at no
// more pixels than the logical units it is drawn over, and the bitmaps of one
// picture together at no more than some 8 million pixels; beyond that they
// are shrunk.
class TOldMetaFileCanvas : public QPaintDevice
{
public:
    // extent: the window extent in logical units; dotsPerInch: logical units
    // per inch, for fonts sized in points.
    TOldMetaFileCanvas(QSize extent, int dotsPerInch);
    ~TOldMetaFileCanvas() override;
    TOldMetaFileCanvas(const TOldMetaFileCanvas &) = delete;
    TOldMetaFileCanvas &operator=(const TOldMetaFileCanvas &) = delete;

    QPaintEngine *paintEngine() const override;

    // The finished metafile bits (header, records, end record). The painter
    // must have ended; nothing drawn afterwards is recorded.
    QByteArray CloseMetaFile();

    QSize extent() const { return m_extent; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_extent;
    int m_dotsPerInch;
    std::unique_ptr<OldMetafileEngine> m_engine;
};

} // namespace platform
