#include "metafileplayer.h"

#include "codepage.h"
#include "decodedimage.h"
#include "oldmetafile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace platform {

namespace {

constexpr int RawHeaderSize = 18; // METAHEADER
constexpr int RecordHeaderSize = 6; // size in words, function
constexpr std::uint16_t META_SETWINDOWEXT_FN = 0x020C;
constexpr int EmfHeaderMinSize = 88;
constexpr int HimetricPerInch = 2540;

std::uint16_t u16(const QByteArray &d, qsizetype pos)
{
    return qFromLittleEndian<std::uint16_t>(d.constData() + pos);
}

std::int16_t s16(const QByteArray &d, qsizetype pos)
{
    return qFromLittleEndian<std::int16_t>(d.constData() + pos);
}

std::uint32_t u32(const QByteArray &d, qsizetype pos)
{
    return qFromLittleEndian<std::uint32_t>(d.constData() + pos);
}

std::int32_t s32(const QByteArray &d, qsizetype pos)
{
    return qFromLittleEndian<std::int32_t>(d.constData() + pos);
}

int toPixels(qint64 length, qint64 pixelsPerInch, qint64 unitsPerInch)
{
    const qint64 pixels = (length * pixelsPerInch + unitsPerInch / 2) / unitsPerInch;
    return int(std::clamp<qint64>(pixels, 1, 1 << 20));
}

} // namespace

bool isEnhancedMetafile(const QByteArray &data)
{
    return data.size() >= 44 && u32(data, 0) == 1 && data.mid(40, 4) == " EMF";
}

bool isPlaceableMetafile(const QByteArray &data)
{
    return data.size() >= PlaceableHeaderSize && u32(data, 0) == PlaceableMetafileKey;
}

bool isRawMetafile(const QByteArray &data)
{
    if (data.size() < RawHeaderSize)
        return false;
    const std::uint16_t type = u16(data, 0);
    const std::uint16_t version = u16(data, 4);
    return (type == 1 || type == 2) && u16(data, 2) == 9
        && (version == 0x0100 || version == 0x0300);
}

QByteArray placeableFromRawMetafile(const QByteArray &bits)
{
    int width = 1000;
    int height = 1000;
    for (qsizetype pos = RawHeaderSize; pos + RecordHeaderSize <= bits.size();) {
        const qint64 words = u32(bits, pos);
        if (words < 3 || pos + words * 2 > bits.size())
            break;
        if (u16(bits, pos + 4) == META_SETWINDOWEXT_FN && words >= 5) {
            // Height first, then width.
            height = std::clamp(std::abs(int(s16(bits, pos + 6))), 1, 32767);
            width = std::clamp(std::abs(int(s16(bits, pos + 8))), 1, 32767);
            break;
        }
        pos += words * 2;
    }
    return placeableMetafileHeader(QRect(0, 0, width, height), HimetricPerInch) + bits;
}

QSize metafilePictureSize(const QByteArray &data, int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return {};
    if (isPlaceableMetafile(data)) {
        const int w = s16(data, 10) - s16(data, 6);
        const int h = s16(data, 12) - s16(data, 8);
        const int inch = u16(data, 14);
        if (w <= 0 || h <= 0 || inch == 0)
            return {};
        return QSize(toPixels(w, pixelsPerInch, inch), toPixels(h, pixelsPerInch, inch));
    }
    if (isEnhancedMetafile(data) && data.size() >= EmfHeaderMinSize) {
        // The frame, in hundredths of a millimetre, both corners inside.
        const qint64 w = qint64(s32(data, 32)) - s32(data, 24);
        const qint64 h = qint64(s32(data, 36)) - s32(data, 28);
        if (w > 0 && h > 0)
            return QSize(toPixels(w, pixelsPerInch, HimetricPerInch),
                         toPixels(h, pixelsPerInch, HimetricPerInch));
        // Without a frame, the bounds in device pixels.
        const qint64 bw = qint64(s32(data, 16)) - s32(data, 8) + 1;
        const qint64 bh = qint64(s32(data, 20)) - s32(data, 12) + 1;
        if (bw > 0 && bh > 0)
            return QSize(int(std::min<qint64>(bw, 1 << 20)), int(std::min<qint64>(bh, 1 << 20)));
    }
    return {};
}

} // namespace platform

namespace platform {

namespace {

// Limits that keep a hostile picture from costing more than a picture can
// be worth: coordinates, pen widths, font heights, nesting and bitmaps.
constexpr qreal MaxCoordinate = 1 << 26;
constexpr qreal MaxScale = 1e6;
constexpr qreal MaxPenWidth = 32767;
constexpr qreal MaxFontPixels = 4096;
constexpr int MaxSavedStates = 256;
constexpr int MaxObjects = 65535;
constexpr qint64 MaxBitmapPixels = 1 << 26;
constexpr int MaxBitmapSide = 1 << 15;
constexpr int MaxRegionRects = 4096;
// Clips are areas of the device (see "Areas" below). A clip path may hold so
// many elements, and an area so many points once its curves are flattened.
// For the whole picture, or for all the pictures of one drawing that share
// a budget, three things are bounded: the points of all the areas the clips
// are built from; the points of all the clips handed to the painter, which
// takes each as new work (a PDF writes each point into the page again, some
// 40 bytes held until the page ends); and the work of combining areas
// neither of which is a rectangle. That work grows with the square of the
// edges the two areas have once they are cut where they cross (see
// "Crossing edges" below), so the crossings are counted, within what is
// left of the work, before any arithmetic. The count and Qt's arithmetic
// were seen to take at most a few nanoseconds a unit of work: a budget's
// combinations take about a second at most.
constexpr int MaxClipPathElements = 16384;
constexpr qsizetype MaxClipPoints = 1 << 15;
constexpr int MaxCurvePieces = 256;
constexpr qint64 MaxClipPointsUsed = qint64(1) << 22;
constexpr qint64 MaxClipPointsHanded = qint64(1) << 20;
constexpr qsizetype MaxCombinedPoints = 4096;
constexpr qint64 MaxCombineWork = qint64(1) << 28;
constexpr int MaxDashEntries = 16;
// Device coordinates are kept within this, far beyond any page or screen,
// before they become whole pixels: the sizes between pixels then fit an
// int, however far off a picture puts its shapes and however large it is
// shown.
constexpr qreal MaxDeviceCoordinate = 1 << 28;

// A record's parameters: reads past its end give 0, so a short record is
// harmless; callers check fits() where a short record means nothing to draw.
class Params
{
public:
    Params(const QByteArray &data, qsizetype pos, qsizetype size)
        : m_p(data.constData() + pos), m_n(size)
    {
    }
    qsizetype size() const { return m_n; }
    bool fits(qint64 bytes) const { return bytes >= 0 && bytes <= m_n; }
    const char *at(qsizetype pos) const { return m_p + pos; }
    std::int16_t i16(qsizetype pos) const
    {
        return fits(pos + 2) ? qFromLittleEndian<std::int16_t>(m_p + pos) : 0;
    }
    std::uint16_t u16(qsizetype pos) const
    {
        return fits(pos + 2) ? qFromLittleEndian<std::uint16_t>(m_p + pos) : 0;
    }
    std::int32_t i32(qsizetype pos) const
    {
        return fits(pos + 4) ? qFromLittleEndian<std::int32_t>(m_p + pos) : 0;
    }
    std::uint32_t u32(qsizetype pos) const
    {
        return fits(pos + 4) ? qFromLittleEndian<std::uint32_t>(m_p + pos) : 0;
    }
    float f32(qsizetype pos) const
    {
        return fits(pos + 4) ? qFromLittleEndian<float>(m_p + pos) : 0.0f;
    }
    std::uint8_t u8(qsizetype pos) const { return fits(pos + 1) ? std::uint8_t(m_p[pos]) : 0; }

private:
    const char *m_p;
    qsizetype m_n;
};

qreal clampedTo(qreal v, qreal limit)
{
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0;
}

qreal coord(qreal v)
{
    return clampedTo(v, MaxCoordinate);
}

// A rectangle of the device with its edges brought within reach.
QRectF withinDevice(const QRectF &d)
{
    return QRectF(
        QPointF(clampedTo(d.left(), MaxDeviceCoordinate), clampedTo(d.top(), MaxDeviceCoordinate)),
        QPointF(clampedTo(d.right(), MaxDeviceCoordinate),
                clampedTo(d.bottom(), MaxDeviceCoordinate)));
}

// Areas. A clip is kept as closed polygons in the painter's device
// coordinates, with a fill rule, already cut to the rectangle the picture
// can show. Cutting a polygon to a rectangle, an edge at a time, leaves
// every point inside the rectangle wound round as often as before, so the
// cut area is exact there whatever the fill rule; and it costs no more than
// the polygon's points, however far off they lie. Qt's own path arithmetic
// is kept for what needs it (two areas neither of which is a rectangle) and
// is only ever handed points within reach: far-off points throw it off.

// The part of a closed polygon on one side of a line x = at (vertical) or
// y = at, kept where keep(point) holds.
template<typename Keep>
QPolygonF cutAt(const QPolygonF &polygon, bool vertical, qreal at, Keep keep)
{
    QPolygonF out;
    if (polygon.isEmpty())
        return out;
    out.reserve(polygon.size() + 4);
    QPointF previous = polygon.last();
    bool previousKept = keep(previous);
    for (const QPointF &p : polygon) {
        const bool kept = keep(p);
        if (kept != previousKept) {
            // Where the edge crosses the line, on the line exactly.
            if (vertical) {
                const qreal s = (at - previous.x()) / (p.x() - previous.x());
                out << QPointF(at, previous.y() + s * (p.y() - previous.y()));
            } else {
                const qreal s = (at - previous.y()) / (p.y() - previous.y());
                out << QPointF(previous.x() + s * (p.x() - previous.x()), at);
            }
        }
        if (kept)
            out << p;
        previous = p;
        previousKept = kept;
    }
    return out;
}

QPolygonF cutToRect(const QPolygonF &polygon, const QRectF &r)
{
    QPolygonF cut = cutAt(polygon, true, r.left(), [&](QPointF p) { return p.x() >= r.left(); });
    cut = cutAt(cut, true, r.right(), [&](QPointF p) { return p.x() <= r.right(); });
    cut = cutAt(cut, false, r.top(), [&](QPointF p) { return p.y() >= r.top(); });
    return cutAt(cut, false, r.bottom(), [&](QPointF p) { return p.y() <= r.bottom(); });
}

// A cubic curve from p0 as straight pieces appended to a polygon. The curve
// lies within the hull of its control points, so one whose hull misses the
// rectangle winds round every point in it as the straight line to its end
// does; others are cut into enough pieces that none strays from the curve
// by more than a quarter of a pixel, or MaxCurvePieces.
void appendCurve(QPolygonF &to, QPointF p0, QPointF p1, QPointF p2, QPointF p3, const QRectF &r)
{
    const QRectF hull = QPolygonF({ p0, p1, p2, p3 }).boundingRect();
    if (hull.right() < r.left() || hull.left() > r.right() || hull.bottom() < r.top()
        || hull.top() > r.bottom()) {
        to << p3;
        return;
    }
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const qreal bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const int pieces = int(std::clamp<qreal>(std::ceil(std::sqrt(3 * bend)), 1, MaxCurvePieces));
    for (int k = 1; k <= pieces; ++k) {
        const qreal s = qreal(k) / pieces;
        const qreal t = 1 - s;
        to << t * t * t * p0 + 3 * t * t * s * p1 + 3 * t * s * s * p2 + s * s * s * p3;
    }
}

// A path mapped to the device and cut to a rectangle, as closed polygons
// with the path's fill rule; nothing when it holds more than a clip may.
std::optional<QPainterPath> areaWithin(const QPainterPath &path, const QTransform &toDevice,
                                       const QRectF &r)
{
    if (path.elementCount() > MaxClipPoints)
        return std::nullopt;
    QPainterPath area;
    area.setFillRule(path.fillRule());
    if (r.isEmpty())
        return area;
    qsizetype points = 0;
    QPolygonF polygon;
    auto close = [&] {
        QPolygonF cut = cutToRect(polygon, r);
        polygon.clear();
        // Without points repeated where a corner lay on an edge, so that a
        // rectangle stays four corners.
        cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
        while (cut.size() > 1 && cut.first() == cut.last())
            cut.removeLast();
        if (cut.size() < 3)
            return;
        points += cut.size();
        area.addPolygon(cut);
        area.closeSubpath();
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toDevice.map(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            close();
            polygon << p;
        } else if (e.isCurveTo() && i + 2 < count) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            appendCurve(polygon, polygon.isEmpty() ? p : polygon.last(), p,
                        toDevice.map(QPointF(c2.x, c2.y)), toDevice.map(QPointF(end.x, end.y)), r);
            i += 2;
        } else {
            polygon << p;
        }
        if (points + polygon.size() > MaxClipPoints)
            return std::nullopt;
    }
    close();
    if (points > MaxClipPoints)
        return std::nullopt;
    return area;
}

// The rectangle an area is, when it is one.
std::optional<QRectF> rectangleOf(const QPainterPath &area)
{
    const int count = area.elementCount();
    if (count < 4 || count > 5)
        return std::nullopt;
    const QRectF bounds = area.boundingRect();
    // Its four corners, each once, and back to the first.
    const QPointF first(area.elementAt(0).x, area.elementAt(0).y);
    std::set<std::pair<qreal, qreal>> corners;
    for (int i = 0; i < 4; ++i)
        corners.insert({ area.elementAt(i).x, area.elementAt(i).y });
    if (corners.size() != 4
        || (count == 5 && QPointF(area.elementAt(4).x, area.elementAt(4).y) != first))
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return std::nullopt;
        if ((e.x != bounds.left() && e.x != bounds.right())
            || (e.y != bounds.top() && e.y != bounds.bottom()))
            return std::nullopt;
        // Each edge runs along one side.
        const QPainterPath::Element next = area.elementAt((i + 1) % count);
        if (e.x != next.x && e.y != next.y)
            return std::nullopt;
    }
    return bounds;
}

// Crossing edges. Qt's path arithmetic cuts the edges of both areas where
// any two cross, its own or the other's, and then sweeps every cut edge
// across the lines through every point: its time grows with the square of
// the edges and crossings together, a minute or more for two stars of a
// thousand points or a few hundred stripes across as many. Counting the
// crossings first costs at most the square of the points, which the work
// bound already allows for.

// The edges of an area (its curves were flattened as it became one), each
// closed polygon's last edge included.
std::vector<QLineF> edgesOf(const QPainterPath &area)
{
    std::vector<QLineF> edges;
    edges.reserve(size_t(area.elementCount()) + 1);
    QPointF start, last;
    const int count = area.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            if (i > 0 && last != start)
                edges.emplace_back(last, start);
            start = p;
        } else if (p != last) {
            edges.emplace_back(last, p);
        }
        last = p;
    }
    if (count > 0 && last != start)
        edges.emplace_back(last, start);
    return edges;
}

// Which side of the line through a and b the point c lies on.
int sideOf(QPointF a, QPointF b, QPointF c)
{
    const qreal v = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Whether two edges whose bounding boxes meet cross or touch: two that
// only share an end are the joint of a polygon, unless they lie on one line
// and overlap.
bool edgesMeet(const QLineF &s, const QLineF &t)
{
    const QPointF a = s.p1(), b = s.p2(), c = t.p1(), d = t.p2();
    const int c1 = sideOf(a, b, c), c2 = sideOf(a, b, d);
    if (c1 == 0 && c2 == 0) {
        // On one line: whether they overlap by more than a point.
        const bool byX = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
        auto along = [byX](QPointF p) { return byX ? p.x() : p.y(); };
        const qreal from = std::max(std::min(along(a), along(b)), std::min(along(c), along(d)));
        const qreal to = std::min(std::max(along(a), along(b)), std::max(along(c), along(d)));
        return from < to;
    }
    if (a == c || a == d || b == c || b == d)
        return false;
    return c1 * c2 <= 0 && sideOf(c, d, a) * sideOf(c, d, b) <= 0;
}

// The number of pairs of edges of the two areas, each its own or the
// other's, that cross or touch; the count stops once it passes most.
qint64 crossingsOf(const QPainterPath &a, const QPainterPath &b, qint64 most)
{
    std::vector<QLineF> edges = edgesOf(a);
    const std::vector<QLineF> others = edgesOf(b);
    edges.insert(edges.end(), others.begin(), others.end());
    struct Box
    {
        qreal left, right, top, bottom;
        const QLineF *edge;
    };
    std::vector<Box> boxes;
    boxes.reserve(edges.size());
    for (const QLineF &e : edges) {
        boxes.push_back({ std::min(e.x1(), e.x2()), std::max(e.x1(), e.x2()),
                          std::min(e.y1(), e.y2()), std::max(e.y1(), e.y2()), &e });
    }
    // Each edge is tried against those that start across within its width.
    std::sort(boxes.begin(), boxes.end(),
              [](const Box &x, const Box &y) { return x.left < y.left; });
    qint64 found = 0;
    for (auto i = boxes.begin(); i != boxes.end(); ++i) {
        for (auto j = i + 1; j != boxes.end() && j->left <= i->right; ++j) {
            if (j->top > i->bottom || j->bottom < i->top || !edgesMeet(*i->edge, *j->edge))
                continue;
            if (++found > most)
                return found;
        }
    }
    return found;
}

QPainterPath rectangleArea(const QRectF &r)
{
    QPainterPath area;
    if (!r.isEmpty())
        area.addRect(r);
    return area;
}

QColor colorOf(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

bool transformUsable(const QTransform &t)
{
    const qreal v[] = { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() };
    for (qreal x : v) {
        if (!std::isfinite(x) || std::abs(x) > MaxScale * MaxCoordinate)
            return false;
    }
    return std::abs(t.m11()) <= MaxScale && std::abs(t.m12()) <= MaxScale
        && std::abs(t.m21()) <= MaxScale && std::abs(t.m22()) <= MaxScale
        && t.type() <= QTransform::TxShear;
}

// The colours a bitmap's palette indices stand for: the logical palette
// selected, which is the system's twenty colours until a picture makes one.
using Palette = std::vector<QRgb>;

const Palette &defaultPalette()
{
    static const Palette colours = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
        0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
        0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return colours;
}

// The size in bytes of the header and colour table of a device-independent
// bitmap whose table holds palette indices (two bytes each) when byIndex, or
// colours; 0 when the header is not one of a bitmap.
qint64 dibInfoBytes(const char *bmi, qsizetype bmiSize, bool byIndex)
{
    if (bmiSize < 12)
        return 0;
    const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(bmi);
    if (headerSize == 12) {
        const int bitCount = qFromLittleEndian<std::uint16_t>(bmi + 10);
        return 12 + (bitCount <= 8 ? (qint64(1) << std::min(bitCount, 8)) * (byIndex ? 2 : 3) : 0);
    }
    if (headerSize < 40 || headerSize > 124 || bmiSize < 40)
        return 0;
    const int bitCount = qFromLittleEndian<std::uint16_t>(bmi + 14);
    const std::uint32_t used = qFromLittleEndian<std::uint32_t>(bmi + 32);
    const std::uint32_t compression = qFromLittleEndian<std::uint32_t>(bmi + 16);
    qint64 colours = used ? qint64(std::min<std::uint32_t>(used, 1 << 16))
        : bitCount <= 8   ? qint64(1) << std::min(bitCount, 8)
                          : 0;
    if (byIndex)
        return qint64(headerSize) + colours * 2;
    if (compression == 3 && headerSize == 40)
        colours += 3;
    return qint64(headerSize) + colours * 4;
}

// A device-independent bitmap (header, colour table, bits) as an image, or
// a null image when its header does not describe the bytes there are. With
// a palette, the colour table holds indices into it.
QImage dibImage(const char *bmi, qsizetype bmiSize, const char *bits, qsizetype bitsSize,
                const Palette *palette = nullptr)
{
    if (bmiSize < 12 || bitsSize < 0)
        return {};
    const QByteArray info = QByteArray::fromRawData(bmi, bmiSize);
    const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(bmi);
    qint64 width = 0, height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    qint64 colours = 0;
    int colourSize = 4;
    if (headerSize == 12) {
        width = qFromLittleEndian<std::uint16_t>(bmi + 4);
        height = qFromLittleEndian<std::uint16_t>(bmi + 6);
        bitCount = qFromLittleEndian<std::uint16_t>(bmi + 10);
        colourSize = 3;
        colours = bitCount <= 8 ? 1 << bitCount : 0;
    } else if (headerSize >= 40 && headerSize <= 124 && headerSize <= bmiSize) {
        width = qFromLittleEndian<std::int32_t>(bmi + 4);
        height = qFromLittleEndian<std::int32_t>(bmi + 8);
        bitCount = qFromLittleEndian<std::uint16_t>(bmi + 14);
        compression = qFromLittleEndian<std::uint32_t>(bmi + 16);
        const std::uint32_t used = qFromLittleEndian<std::uint32_t>(bmi + 32);
        colours = used ? qint64(used) : bitCount <= 8 ? 1 << bitCount : 0;
        if (compression == 3 && headerSize == 40)
            colours += 3; // the three masks
    } else {
        return {};
    }
    const qint64 rows = std::abs(height);
    if (width <= 0 || rows == 0 || width > MaxBitmapSide || rows > MaxBitmapSide
        || width * rows > MaxBitmapPixels || colours > 256 + 3)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
        && bitCount != 32)
        return {};
    if (compression > 3 || (palette && (compression == 3 || colours == 0)))
        return {};
    const qint64 infoBytes = headerSize + colours * (palette ? 2 : colourSize);
    if (infoBytes > bmiSize)
        return {};
    if (compression == 0 || compression == 3) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (stride * rows > bitsSize)
            return {};
    }
    QByteArray table = info.mid(headerSize, infoBytes - headerSize);
    if (palette) {
        // Each index becomes the colour the palette gives it.
        QByteArray colourTable;
        for (qint64 i = 0; i < colours; ++i) {
            const std::uint16_t index = qFromLittleEndian<std::uint16_t>(bmi + headerSize + 2 * i);
            const QRgb rgb = palette->empty() ? 0 : (*palette)[index % palette->size()];
            colourTable.append(char(qBlue(rgb)));
            colourTable.append(char(qGreen(rgb)));
            colourTable.append(char(qRed(rgb)));
            if (colourSize == 4)
                colourTable.append('\0');
        }
        table = colourTable;
    }
    QByteArray file("BM");
    char word[4];
    const qint64 fileInfoBytes = headerSize + table.size();
    qToLittleEndian(std::uint32_t(14 + fileInfoBytes + bitsSize), word);
    file.append(word, 4);
    file.append(4, '\0');
    qToLittleEndian(std::uint32_t(14 + fileInfoBytes), word);
    file.append(word, 4);
    file.append(info.left(headerSize));
    file.append(table);
    file.append(bits, bitsSize);
    return imageFromData(file, "BMP");
}

struct GdiObject
{
    enum Kind { Empty, Pen, Brush, Font, Palette, Region, Other };
    Kind kind = Empty;
    QPen pen;
    QBrush brush;
    // A pattern of one bit a pixel takes the text colour for 0 and the
    // background colour for 1 where it is drawn.
    bool monoPattern = false;
    QFont font;
    qreal fontHeight = 0; // logical units
    std::vector<QRgb> palette;
    QRegion region; // logical units
};

struct DcState
{
    QPen pen { QBrush(Qt::black), 0 };
    QBrush brush { Qt::white };
    QFont font;
    qreal fontHeight = 12;
    QColor textColor { Qt::black };
    QColor bkColor { Qt::white };
    bool opaqueBackground = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
    int mapMode = 1; // MM_TEXT
    QPointF windowOrg;
    QSizeF windowExt { 1, 1 };
    QPointF viewportOrg;
    QSizeF viewportExt { 1, 1 };
    bool windowExtSet = false;
    QTransform world;
    bool monoBrush = false;
    // The logical palette selected: an object, or -1 for the system's.
    qint64 palette = -1;
    // Whether a clip region has been set, and the clip: an area of the
    // device (see "Areas"), known by a number of its own (0 for none).
    bool clipSet = false;
    QPainterPath clip;
    quint64 clipNumber = 0;
};

enum PenKind { OldPen, CosmeticPen, GeometricPen };

// A pen of a style, width and colour. Dashed and dotted pens of one pixel
// dash in pixels, as the system draws them; an old-style pen wider than
// that draws solid; a geometric pen dashes in lengths of its width, or in
// the lengths given for its own style (logical units).
QPen penOf(int style, qreal width, std::uint32_t colour, PenKind kind = OldPen,
           const QList<qreal> &ownStyle = {})
{
    if ((style & 0xF) == 5) // PS_NULL
        return QPen(Qt::NoPen);
    QPen pen(colorOf(colour));
    pen.setWidthF(std::clamp<qreal>(std::abs(width), 0, MaxPenWidth));
    pen.setCosmetic(width == 0);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    static const QList<qreal> pixelDashes[] = {
        { 18, 6 }, // PS_DASH
        { 3, 3 }, // PS_DOT
        { 9, 6, 3, 6 }, // PS_DASHDOT
        { 9, 3, 3, 3, 3, 3 }, // PS_DASHDOTDOT
    };
    const int dashes = style & 0xF;
    QList<qreal> pattern;
    if (dashes >= 1 && dashes <= 4)
        pattern = pixelDashes[dashes - 1];
    else if (dashes == 7) // PS_USERSTYLE
        pattern = ownStyle;
    else if (dashes == 8 && kind == CosmeticPen) // PS_ALTERNATE
        pattern = { 1, 1 };
    if (pattern.isEmpty() || pattern.size() % 2 != 0)
        return pen;
    if (kind == GeometricPen) {
        if (dashes != 7) {
            static const Qt::PenStyle styles[]
                = { Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine };
            pen.setStyle(styles[dashes - 1]);
            return pen;
        }
        // Qt measures dashes in widths.
        const qreal unit = std::max<qreal>(pen.widthF(), 1);
        for (qreal &length : pattern)
            length /= unit;
    } else {
        if (kind == OldPen && std::abs(width) > 1)
            return pen;
        pen.setWidth(0);
        pen.setCosmetic(true);
    }
    // Lengths the painter can take: none zero, none beyond reason.
    for (qreal &length : pattern)
        length = std::clamp<qreal>(length, 1.0 / 64, MaxCoordinate);
    pen.setDashPattern(pattern);
    return pen;
}

QBrush brushOf(int style, std::uint32_t colour, int hatch)
{
    switch (style) {
    case 0: // BS_SOLID
        return QBrush(colorOf(colour));
    case 2: { // BS_HATCHED
        static constexpr Qt::BrushStyle hatches[]
            = { Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        return QBrush(colorOf(colour), hatch >= 0 && hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    default: // BS_NULL, and pattern brushes we do not draw
        return QBrush(Qt::NoBrush);
    }
}

QFont fontOf(const QString &face, int weight, bool italic, bool underline, bool strikeOut)
{
    QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
    font.setWeight(QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

// What both formats share: the device context, its objects and the drawing.
class Player
{
public:
    Player(QPainter &painter, const QRectF &target, MetafileBudget &budget)
        : m_painter(painter), m_target(target), m_budget(budget)
    {
    }

    QPainter &m_painter;
    QRectF m_target;
    MetafileBudget &m_budget;
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::vector<GdiObject> m_objects;
    std::set<std::uint32_t> m_freeSlots;
    // Logical to target, without the state's own part.
    QTransform m_toTarget;
    bool m_inPath = false;
    QPainterPath m_path;

    virtual ~Player() = default;
    virtual QTransform logicalToDevice() const = 0;

    QTransform transform() const { return m_dc.world * logicalToDevice() * m_toTarget; }

    // With the clip in the painter and the transform set, or false when
    // either cannot be had and nothing is to be drawn.
    bool setTransform()
    {
        const QTransform t = transform();
        if (!transformUsable(t) || !clipHandedOver())
            return false;
        m_painter.setTransform(t);
        return true;
    }

    // The painter's own state is not saved with the device context's: each
    // drawing sets what it draws with, and a painter restoring its state
    // hands its clip back again, as new work (see "Clipping").
    void saveDc()
    {
        if (m_saved.size() >= MaxSavedStates)
            return;
        m_saved.push_back(m_dc);
    }

    void restoreDc(int relative)
    {
        // Negative: that many states back; positive: that state counted from
        // the first.
        qint64 keep = relative < 0 ? qint64(m_saved.size()) + relative : qint64(relative) - 1;
        if (keep < 0 || keep >= qint64(m_saved.size()))
            return;
        m_dc = m_saved[size_t(keep)];
        m_saved.resize(size_t(keep));
    }

    // Object slots: old metafiles fill the lowest free slot; enhanced ones
    // name theirs.
    void addObject(GdiObject object)
    {
        if (!m_freeSlots.empty()) {
            m_objects[*m_freeSlots.begin()] = std::move(object);
            m_freeSlots.erase(m_freeSlots.begin());
        } else if (m_objects.size() < MaxObjects) {
            m_objects.push_back(std::move(object));
        }
    }

    void putObject(std::uint32_t index, GdiObject object)
    {
        if (index < m_objects.size())
            m_objects[index] = std::move(object);
    }

    void selectObject(std::uint32_t index)
    {
        if (index >= m_objects.size())
            return;
        const GdiObject &o = m_objects[index];
        switch (o.kind) {
        case GdiObject::Pen:
            m_dc.pen = o.pen;
            break;
        case GdiObject::Brush:
            m_dc.brush = o.brush;
            m_dc.monoBrush = o.monoPattern;
            break;
        case GdiObject::Font:
            m_dc.font = o.font;
            m_dc.fontHeight = o.fontHeight;
            break;
        default:
            break;
        }
    }

    void deleteObject(std::uint32_t index)
    {
        if (index < m_objects.size() && m_objects[index].kind != GdiObject::Empty) {
            m_objects[index] = GdiObject();
            m_freeSlots.insert(index);
        }
    }

    const Palette &palette() const
    {
        if (m_dc.palette >= 0 && m_dc.palette < qint64(m_objects.size())
            && m_objects[size_t(m_dc.palette)].kind == GdiObject::Palette)
            return m_objects[size_t(m_dc.palette)].palette;
        return defaultPalette();
    }

    // The brush as it is drawn now: a pattern takes the colours of the
    // moment when it has one bit a pixel, and lies on the device's pixels,
    // not scaled with the picture, as the system's patterns do.
    QBrush currentBrush() const
    {
        QBrush brush = m_dc.brush;
        if (brush.style() != Qt::TexturePattern)
            return brush;
        if (m_dc.monoBrush) {
            QImage pattern = brush.textureImage();
            if (pattern.colorCount() == 2) {
                pattern.setColor(0, m_dc.textColor.rgb());
                pattern.setColor(1, m_dc.bkColor.rgb());
                brush.setTextureImage(pattern);
            }
        }
        bool invertible = false;
        const QTransform toLogical = m_painter.transform().inverted(&invertible);
        if (invertible)
            brush.setTransform(toLogical);
        return brush;
    }

    void prepare(bool fill)
    {
        m_painter.setPen(m_dc.pen);
        m_painter.setBrush(fill ? currentBrush() : QBrush(Qt::NoBrush));
    }

    // A logical palette: version or first entry, count, then the entries
    // (red, green, blue, flags).
    static std::vector<QRgb> paletteEntries(const Params &p, qsizetype countAt, qsizetype entriesAt)
    {
        std::vector<QRgb> entries;
        const int count = p.u16(countAt);
        if (!p.fits(entriesAt + qint64(count) * 4))
            return entries;
        entries.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const qsizetype at = entriesAt + 4 * qsizetype(i);
            entries.push_back(qRgb(p.u8(at), p.u8(at + 1), p.u8(at + 2)));
        }
        return entries;
    }

    // A pattern brush of a bitmap; one of one bit a pixel draws in the text
    // and background colours when mono is set.
    static GdiObject patternBrush(const QImage &pattern, bool mono)
    {
        GdiObject o;
        o.kind = GdiObject::Brush;
        o.brush = pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(pattern);
        o.monoPattern = mono && !pattern.isNull();
        return o;
    }

    // Clipping. The clip the picture starts with (its target within the
    // painter's own clip, as far as the device reaches) bounds every clip
    // it sets. Clips are areas of the device (see "Areas" above), kept in
    // the state and handed to the painter whole, only when something is to
    // be drawn under a clip other than the one the painter holds. They are
    // never read back from the painter: it gives back a clip handed to it
    // in steps, or turned, only by building it as a region line by line,
    // which for a clip far larger than the device takes time and memory
    // without bound.
    QPainterPath m_baseClip;
    QRectF m_bounds; // the base clip's
    quint64 m_clipsMade = 0;
    quint64 m_clipHanded = 0; // the number of the clip the painter holds

    enum ClipMode { ClipAnd = 1, ClipOr = 2, ClipXor = 3, ClipDiff = 4, ClipCopy = 5 };

    // With the painter's transform reset and the target in its clip.
    void beginClipping()
    {
        const bool clipped = m_painter.hasClipping();
        QRectF shown = clipped ? m_painter.clipBoundingRect() : QRectF();
        const QPaintDevice *device = m_painter.device();
        if (device && device->width() > 0 && device->height() > 0) {
            // With a margin of its own size, for a device whose painter
            // counts in other units than its size.
            const qreal margin = std::max(device->width(), device->height());
            const QRectF all = QRectF(0, 0, device->width(), device->height())
                                   .adjusted(-margin, -margin, margin, margin);
            shown = clipped ? shown & all : all;
        }
        shown = withinDevice(shown);
        const std::optional<QPainterPath> base
            = clipped ? areaWithin(m_painter.clipPath(), QTransform(), shown) : std::nullopt;
        m_baseClip = base ? *base : rectangleArea(shown);
        m_bounds = m_baseClip.boundingRect();
    }

    // An area of the picture's or of the device cut to a rectangle, within
    // what all clips may take.
    std::optional<QPainterPath> within(const QPainterPath &path, const QTransform &toDevice,
                                       const QRectF &r)
    {
        if (!spend(m_budget.clipPoints, path.elementCount(), MaxClipPointsUsed))
            return std::nullopt;
        return areaWithin(path, toDevice, r);
    }

    // Two areas combined by Qt's path arithmetic, when they are small
    // enough, cross each other and themselves seldom enough and the picture
    // has not used up its share.
    std::optional<QPainterPath> combined(const QPainterPath &a, const QPainterPath &b, int mode)
    {
        const qint64 n = qint64(a.elementCount()) + b.elementCount();
        qint64 &work = m_budget.combineWork;
        if (n > MaxCombinedPoints || work + n * n > MaxCombineWork)
            return std::nullopt;
        // The count, which costs up to the square of the points.
        work += n * n;
        // The arithmetic: edges and crossings times the cut edges, for each
        // of the two that either but not both takes.
        const qint64 times = mode == ClipXor ? 2 : 1;
        const qint64 left = MaxCombineWork - work;
        auto cost = [&](qint64 crossings) { return times * (n + crossings) * (n + 2 * crossings); };
        const qint64 most = qint64(std::sqrt(double(left) / (2 * times)));
        const qint64 crossings = crossingsOf(a, b, most);
        if (crossings > most || cost(crossings) > left)
            return std::nullopt;
        work += cost(crossings);
        switch (mode) {
        case ClipAnd:
            return a.intersected(b);
        case ClipOr:
            return a.united(b);
        case ClipDiff:
            return a.subtracted(b);
        case ClipXor: {
            // The two parts lie apart, so one path holds both.
            QPainterPath both = a.subtracted(b);
            both.addPath(b.subtracted(a));
            return both;
        }
        default:
            return std::nullopt;
        }
    }

    std::optional<QPainterPath> intersection(const QPainterPath &a, const QPainterPath &b)
    {
        if (const auto r = rectangleOf(b))
            return within(a, QTransform(), *r);
        if (const auto r = rectangleOf(a))
            return within(b, QTransform(), *r);
        return combined(a, b, ClipAnd);
    }

    // An area without a rectangle: its parts in the four bands of the
    // bounds around the rectangle.
    std::optional<QPainterPath> without(const QPainterPath &area, const QRectF &r)
    {
        const QRectF b = m_bounds;
        const QRectF hole = r & b;
        if (hole.isEmpty())
            return area;
        const QRectF bands[] = {
            QRectF(b.topLeft(), QPointF(b.right(), hole.top())),
            QRectF(QPointF(b.left(), hole.bottom()), b.bottomRight()),
            QRectF(QPointF(b.left(), hole.top()), hole.bottomLeft()),
            QRectF(hole.topRight(), QPointF(b.right(), hole.bottom())),
        };
        QPainterPath rest;
        rest.setFillRule(area.fillRule());
        for (const QRectF &band : bands) {
            if (band.isEmpty())
                continue;
            const std::optional<QPainterPath> part = within(area, QTransform(), band);
            if (!part)
                return std::nullopt;
            rest.addPath(*part);
        }
        return rest;
    }

    // Points spent from one of the budget's counts, when it has them.
    static bool spend(qint64 &spent, qint64 points, qint64 most)
    {
        if (spent + points > most)
            return false;
        spent += points;
        return true;
    }

    // The state's clip made a new one.
    void setClip(const QPainterPath &area)
    {
        m_dc.clip = area;
        m_dc.clipSet = true;
        m_dc.clipNumber = ++m_clipsMade;
    }

    // The state's clip in the painter, handed over when it holds another
    // and the budget takes its points.
    bool clipHandedOver()
    {
        if (m_dc.clipNumber == m_clipHanded)
            return true;
        const QPainterPath &area = m_dc.clipSet ? m_dc.clip : m_baseClip;
        if (!spend(m_budget.handedPoints, area.elementCount(), MaxClipPointsHanded))
            return false;
        m_painter.resetTransform();
        if (const auto r = rectangleOf(area))
            m_painter.setClipRect(*r, Qt::ReplaceClip);
        else
            m_painter.setClipPath(area, Qt::ReplaceClip);
        m_clipHanded = m_dc.clipNumber;
        return true;
    }

    // An area of the device, within the bounds, combined with the clip as
    // mode says; a combination that would cost more than a clip is worth
    // leaves the clip as it was.
    void combineClip(const std::optional<QPainterPath> &area, int mode)
    {
        if (!area)
            return;
        const QPainterPath &current = m_dc.clipSet ? m_dc.clip : m_baseClip;
        std::optional<QPainterPath> clip;
        switch (mode) {
        case ClipAnd:
            clip = intersection(current, *area);
            break;
        case ClipCopy:
            clip = intersection(m_baseClip, *area);
            break;
        case ClipDiff:
            if (const auto r = rectangleOf(*area))
                clip = without(current, *r);
            else
                clip = combined(current, *area, ClipDiff);
            break;
        case ClipOr:
        case ClipXor:
            if (const auto joined = combined(current, *area, mode))
                clip = intersection(m_baseClip, *joined);
            break;
        default:
            break;
        }
        if (clip)
            setClip(*clip);
    }

    void resetClip()
    {
        m_dc.clip = QPainterPath();
        m_dc.clipSet = false;
        m_dc.clipNumber = 0;
    }

    // A region as an area of the device: its rectangles in the given
    // coordinates, mapped by toDevice. They may overlap.
    std::optional<QPainterPath> regionArea(const QRegion &region, const QTransform &toDevice)
    {
        QPainterPath area;
        area.setFillRule(Qt::WindingFill);
        for (const QRect &r : region) {
            if (toDevice.isRotating()) {
                area.addPolygon(QPolygonF(QRectF(r)));
                area.closeSubpath();
            } else if (const QRectF d = withinDevice(toDevice.mapRect(QRectF(r))) & m_bounds;
                       !d.isEmpty()) {
                area.addRect(d);
            }
        }
        return within(area, toDevice.isRotating() ? toDevice : QTransform(), m_bounds);
    }

    // The whole pixels a rectangle of the device covers, at least one.
    static QRect wholePixels(const QRectF &r)
    {
        const QRectF d = withinDevice(r);
        const int left = int(std::floor(d.left()));
        const int top = int(std::floor(d.top()));
        const int right = std::max(int(std::floor(d.right())), left + 1);
        const int bottom = std::max(int(std::floor(d.bottom())), top + 1);
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }

    // The area of the device a rectangle of the picture covers, within the
    // bounds; on whole pixels, as a filled rectangle of the same place, when
    // asked and not turned.
    std::optional<QPainterPath> rectArea(const QRectF &r, const QTransform &t, bool whole)
    {
        if (t.isRotating()) {
            QPainterPath turned;
            turned.addPolygon(QPolygonF(r));
            turned.closeSubpath();
            return within(turned, t, m_bounds);
        }
        const QRectF d = whole ? QRectF(wholePixels(t.mapRect(r))) : withinDevice(t.mapRect(r));
        return rectangleArea(d & m_bounds);
    }

    void excludeClip(const QRectF &r)
    {
        const QTransform t = transform();
        if (transformUsable(t))
            combineClip(rectArea(r, t, true), ClipDiff);
    }

    void intersectClip(const QRectF &r)
    {
        const QTransform t = transform();
        if (transformUsable(t))
            combineClip(rectArea(r, t, false), ClipAnd);
    }

    void offsetClip(QPointF offset)
    {
        // Without a clip region of its own there is nothing to move.
        const QTransform t = transform();
        if (!m_dc.clipSet || !transformUsable(t))
            return;
        const QPointF d = t.map(offset) - t.map(QPointF(0, 0));
        // Moved further than the bounds reach, it lies wholly outside them.
        QPainterPath moved;
        if (std::abs(d.x()) < m_bounds.width() && std::abs(d.y()) < m_bounds.height())
            moved = m_dc.clip.translated(d);
        if (const auto clip = intersection(m_baseClip, moved))
            setClip(*clip);
    }

    void polygon(const QPolygonF &points)
    {
        if (m_inPath) {
            m_path.addPolygon(points);
            m_path.closeSubpath();
            return;
        }
        if (points.size() < 2 || !setTransform())
            return;
        prepare(true);
        m_painter.drawPolygon(points, m_dc.fillRule);
    }

    void polyline(const QPolygonF &points)
    {
        if (m_inPath) {
            if (!points.isEmpty()) {
                m_path.moveTo(points.first());
                for (const QPointF &p : points)
                    m_path.lineTo(p);
            }
            return;
        }
        if (points.size() < 2 || !setTransform())
            return;
        prepare(false);
        m_painter.drawPolyline(points);
    }

    void polylineTo(const QPolygonF &points)
    {
        if (points.isEmpty())
            return;
        QPolygonF line;
        line << m_dc.position;
        line += points;
        polyline(line);
        m_dc.position = points.last();
    }

    void bezier(const QPolygonF &points, bool fromCurrent)
    {
        QPainterPath path;
        qsizetype i = 0;
        if (fromCurrent) {
            path.moveTo(m_dc.position);
        } else {
            if (points.isEmpty())
                return;
            path.moveTo(points[0]);
            i = 1;
        }
        for (; i + 2 < points.size(); i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        m_dc.position = path.currentPosition();
        if (m_inPath) {
            m_path.addPath(path);
            return;
        }
        if (!setTransform())
            return;
        prepare(false);
        m_painter.drawPath(path);
    }

    void lineTo(QPointF to)
    {
        polyline(QPolygonF({ m_dc.position, to }));
        m_dc.position = to;
    }

    // Rectangles and ellipses exclude their right and bottom edges.
    static QRectF box(qreal left, qreal top, qreal right, qreal bottom)
    {
        QRectF r = QRectF(QPointF(coord(left), coord(top)), QPointF(coord(right), coord(bottom)))
                       .normalized();
        r.setWidth(std::max<qreal>(r.width() - 1, 0));
        r.setHeight(std::max<qreal>(r.height() - 1, 0));
        return r;
    }

    void rectangle(const QRectF &r, qreal radiusX = 0, qreal radiusY = 0)
    {
        if (m_inPath) {
            m_path.addRect(r);
            return;
        }
        if (!setTransform())
            return;
        prepare(true);
        if (radiusX > 0 && radiusY > 0) {
            m_painter.drawRoundedRect(r, std::min(radiusX / 2, r.width() / 2),
                                      std::min(radiusY / 2, r.height() / 2));
        } else if (m_dc.pen.style() == Qt::NoPen && !m_painter.transform().isRotating()) {
            // Filled without an outline, as grid lines are: on whole pixels
            // and never thinner than one, so a picture shown smaller than
            // it was drawn keeps every line.
            const QRect pixels = wholePixels(m_painter.transform().mapRect(r));
            m_painter.resetTransform();
            m_painter.fillRect(pixels, currentBrush());
        } else {
            m_painter.drawRect(r);
        }
    }

    void ellipse(const QRectF &r)
    {
        if (m_inPath) {
            m_path.addEllipse(r);
            return;
        }
        if (!setTransform())
            return;
        prepare(true);
        m_painter.drawEllipse(r);
    }

    void drawPath(bool stroke, bool fill)
    {
        if (!setTransform())
            return;
        m_painter.setPen(stroke ? m_dc.pen : QPen(Qt::NoPen));
        m_painter.setBrush(fill ? currentBrush() : QBrush(Qt::NoBrush));
        QPainterPath path = m_path;
        path.setFillRule(m_dc.fillRule);
        m_painter.drawPath(path);
        m_path = QPainterPath();
    }

    // A rectangle filled with the brush (a pattern copy).
    void fillRect(const QRectF &r)
    {
        if (!setTransform())
            return;
        m_painter.fillRect(withinReach(r), currentBrush());
    }

    // The rectangle to hand the painter for r. Unless turned, it is brought
    // within reach on the device, and the painter's transform reset for it:
    // the painter counts such rectangles in whole pixels.
    QRectF withinReach(const QRectF &r)
    {
        if (m_painter.transform().isRotating())
            return r;
        const QRectF d = withinDevice(m_painter.transform().mapRect(r));
        m_painter.resetTransform();
        return d;
    }

    // Text is drawn in target pixels, so that a mapping whose y axis grows
    // upwards does not turn the letters over.
    void text(QPointF at, const QString &s)
    {
        if (s.isEmpty())
            return;
        const QTransform t = transform();
        if (!transformUsable(t) || !clipHandedOver())
            return;
        const qreal scale = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
        const qreal pixels = std::abs(m_dc.fontHeight == 0 ? 12 : m_dc.fontHeight) * scale;
        if (!(pixels >= 1) || pixels > MaxFontPixels)
            return;
        QFont font = m_dc.font;
        font.setPixelSize(std::max(1, int(std::lround(pixels))));
        const QFontMetricsF metrics(font, m_painter.device());
        const qreal width = metrics.horizontalAdvance(s);
        QPointF p = t.map(QPointF(coord(at.x()), coord(at.y())));
        const int align = m_dc.textAlign;
        if ((align & 6) == 6) // TA_CENTER
            p.rx() -= width / 2;
        else if (align & 2) // TA_RIGHT
            p.rx() -= width;
        if ((align & 24) == 0) // TA_TOP
            p.ry() += metrics.ascent();
        else if ((align & 24) == 8) // TA_BOTTOM
            p.ry() -= metrics.descent();
        m_painter.resetTransform();
        if (m_dc.opaqueBackground)
            m_painter.fillRect(QRectF(p.x(), p.y() - metrics.ascent(), width, metrics.height()),
                               m_dc.bkColor);
        m_painter.setFont(font);
        m_painter.setPen(m_dc.textColor);
        m_painter.drawText(p, s);
    }

    void image(const QImage &picture, QRectF source, const QRectF &dest, std::uint32_t rop)
    {
        if (picture.isNull() || !setTransform())
            return;
        source = source.normalized().intersected(QRectF(picture.rect()));
        if (source.isEmpty())
            return;
        QImage shown = picture;
        QRectF d = dest;
        if (d.width() < 0 || d.height() < 0) {
            shown = picture.mirrored(d.width() < 0, d.height() < 0);
            if (d.width() < 0)
                source.moveLeft(picture.width() - source.right());
            if (d.height() < 0)
                source.moveTop(picture.height() - source.bottom());
            d = d.normalized();
        }
        m_painter.save();
        if (rop == 0x008800C6) // SRCAND
            m_painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        m_painter.drawImage(d, shown, source);
        m_painter.restore();
    }
};

// ---------------------------------------------------------------------------
// Old-format metafiles.

enum : std::uint16_t {
    META_EOF = 0x0000,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SELECTCLIPREGION = 0x012C,
    META_OFFSETCLIPRGN = 0x0220,
    META_SELECTPALETTE = 0x0234,
    META_EXCLUDECLIPRECT = 0x0415,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

struct WmfRecord
{
    std::uint16_t function;
    qsizetype pos; // parameters
    qsizetype size;
};

class WmfPlayer : public Player
{
public:
    using Player::Player;
    QTransform logicalToDevice() const override
    {
        // The window is mapped onto the whole target.
        const QSizeF ext = m_dc.windowExt;
        return QTransform::fromTranslate(-m_dc.windowOrg.x(), -m_dc.windowOrg.y())
            * QTransform::fromScale(m_target.width() / ext.width(),
                                    m_target.height() / ext.height());
    }

    void play(const QByteArray &data, const std::vector<WmfRecord> &records)
    {
        for (const WmfRecord &r : records)
            record(r.function, Params(data, r.pos, r.size));
    }

private:
    QPointF point(const Params &p, qsizetype pos) const
    {
        // Stored y first.
        return QPointF(p.i16(pos + 2), p.i16(pos));
    }

    QPolygonF points(const Params &p, qsizetype pos, int count) const
    {
        QPolygonF polygon;
        if (count <= 0 || !p.fits(pos + qint64(count) * 4))
            return polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon << QPointF(p.i16(pos + 4 * i), p.i16(pos + 4 * i + 2));
        return polygon;
    }

    void setWindowExt(qreal x, qreal y)
    {
        // Scaled again and again, an extent may run out of what a number
        // holds.
        if (x != 0 && y != 0 && std::isfinite(x) && std::isfinite(y)) {
            m_dc.windowExt = QSizeF(x, y);
            m_dc.windowExtSet = true;
        }
    }

    // A packed bitmap at a place in the record: header and colours (or
    // palette indices), then the bits.
    QImage packedDib(const Params &p, qsizetype at, bool byIndex, bool *bottomUp = nullptr) const
    {
        if (!p.fits(at + 16))
            return {};
        const char *bmi = p.at(at);
        const qsizetype n = p.size() - at;
        const qint64 infoBytes = dibInfoBytes(bmi, n, byIndex);
        if (infoBytes == 0 || infoBytes > n)
            return {};
        if (bottomUp) {
            const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(bmi);
            *bottomUp = headerSize == 12 || qFromLittleEndian<std::int32_t>(bmi + 8) > 0;
        }
        return dibImage(bmi, infoBytes, bmi + infoBytes, n - infoBytes,
                        byIndex ? &palette() : nullptr);
    }

    void dib(const Params &p, qsizetype at, QRectF source, const QRectF &dest, std::uint32_t rop,
             bool byIndex = false)
    {
        bool bottomUp = false;
        const QImage picture = packedDib(p, at, byIndex, &bottomUp);
        if (picture.isNull())
            return;
        // Source rows count from the bottom of a bottom-up bitmap.
        if (bottomUp)
            source.moveTop(picture.height() - source.top() - source.height());
        image(picture, source, dest, rop);
    }

    // The pattern of META_CREATEPATTERNBRUSH: a device bitmap of one bit a
    // pixel (others are not drawn), its rows from the top.
    static QImage monoPattern(const Params &p)
    {
        // Type, width, height, bytes a row, planes, bits a pixel, then 4 bytes
        // of bits pointer and 18 reserved ones before the rows.
        const int width = p.i16(2);
        const int height = p.i16(4);
        const int rowBytes = p.i16(6);
        constexpr qsizetype bitsAt = 32;
        if (p.u8(8) != 1 || p.u8(9) != 1 || width <= 0 || height <= 0 || width > 256 || height > 256
            || rowBytes < (width + 7) / 8 || !p.fits(bitsAt + qint64(rowBytes) * height))
            return {};
        QImage pattern(width, height, QImage::Format_Mono);
        pattern.setColorCount(2);
        for (int y = 0; y < height; ++y)
            std::memcpy(pattern.scanLine(y), p.at(bitsAt + qsizetype(y) * rowBytes),
                        size_t((width + 7) / 8));
        return pattern;
    }

    // A region object: its header, bounds, then scans of a top, a bottom and
    // pairs of left and right edges (logical units).
    static QRegion regionOf(const Params &p)
    {
        const int scans = p.u16(10);
        QVector<QRect> rects;
        qsizetype at = 22;
        for (int i = 0; i < scans; ++i) {
            const int count = p.u16(at);
            if (count % 2 != 0 || !p.fits(at + 6 + qint64(count) * 2 + 2))
                return {};
            const int top = p.i16(at + 2);
            const int bottom = p.i16(at + 4);
            for (int k = 0; k < count / 2; ++k) {
                const int left = p.i16(at + 6 + 4 * k);
                const int right = p.i16(at + 8 + 4 * k);
                if (right > left && bottom > top)
                    rects.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
                if (rects.size() > MaxRegionRects)
                    return {};
            }
            at += 6 + qsizetype(count) * 2 + 2;
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        return region;
    }

    void record(std::uint16_t function, const Params &p)
    {
        switch (function) {
        case META_SAVEDC:
            saveDc();
            break;
        case META_RESTOREDC:
            restoreDc(p.i16(0));
            break;
        case META_SETBKMODE:
            m_dc.opaqueBackground = p.u16(0) == 2;
            break;
        case META_SETMAPMODE:
            m_dc.mapMode = p.u16(0);
            break;
        case META_SETPOLYFILLMODE:
            m_dc.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case META_SETTEXTALIGN:
            m_dc.textAlign = p.u16(0);
            break;
        case META_SETBKCOLOR:
            m_dc.bkColor = colorOf(p.u32(0));
            break;
        case META_SETTEXTCOLOR:
            m_dc.textColor = colorOf(p.u32(0));
            break;
        case META_SETWINDOWORG:
            m_dc.windowOrg = point(p, 0);
            break;
        case META_OFFSETWINDOWORG:
            m_dc.windowOrg += point(p, 0);
            break;
        case META_SETWINDOWEXT:
            setWindowExt(p.i16(2), p.i16(0));
            break;
        case META_SCALEWINDOWEXT:
            // yDenom, yNum, xDenom, xNum
            if (p.i16(0) != 0 && p.i16(4) != 0)
                setWindowExt(m_dc.windowExt.width() * p.i16(6) / p.i16(4),
                             m_dc.windowExt.height() * p.i16(2) / p.i16(0));
            break;
        case META_MOVETO:
            m_dc.position = point(p, 0);
            break;
        case META_LINETO:
            lineTo(point(p, 0));
            break;
        case META_RECTANGLE:
            rectangle(box(p.i16(6), p.i16(4), p.i16(2), p.i16(0)));
            break;
        case META_ROUNDRECT:
            rectangle(box(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.i16(2), p.i16(0));
            break;
        case META_ELLIPSE:
            ellipse(box(p.i16(6), p.i16(4), p.i16(2), p.i16(0)));
            break;
        case META_POLYGON:
            polygon(points(p, 2, p.i16(0)));
            break;
        case META_POLYLINE:
            polyline(points(p, 2, p.i16(0)));
            break;
        case META_POLYPOLYGON: {
            const int count = p.u16(0);
            qint64 at = 2 + qint64(count) * 2;
            if (!p.fits(at))
                break;
            QPainterPath path;
            for (int i = 0; i < count; ++i) {
                const int n = p.u16(2 + 2 * i);
                const QPolygonF part = points(p, at, n);
                if (part.size() != n)
                    return;
                path.addPolygon(part);
                path.closeSubpath();
                at += qint64(n) * 4;
            }
            if (m_inPath) {
                m_path.addPath(path);
                break;
            }
            if (!setTransform())
                break;
            prepare(true);
            path.setFillRule(m_dc.fillRule);
            m_painter.drawPath(path);
            break;
        }
        case META_TEXTOUT: {
            const int n = p.i16(0);
            const qint64 padded = (qint64(n) + 1) / 2 * 2;
            if (n <= 0 || !p.fits(2 + padded + 4))
                break;
            text(point(p, 2 + padded), defaultCodePage().toQString(QByteArray(p.at(2), n)));
            break;
        }
        case META_EXTTEXTOUT: {
            const int n = p.i16(4);
            const int options = p.u16(6);
            const qint64 at = 8 + ((options & 6) ? 8 : 0); // ETO_OPAQUE, ETO_CLIPPED
            if (n <= 0 || !p.fits(at + n))
                break;
            text(point(p, 0), defaultCodePage().toQString(QByteArray(p.at(at), n)));
            break;
        }
        case META_CREATEPENINDIRECT: {
            GdiObject o;
            o.kind = GdiObject::Pen;
            o.pen = penOf(p.u16(0), p.i16(2), p.u32(6));
            addObject(o);
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = brushOf(p.u16(0), p.u32(2), p.u16(6));
            addObject(o);
            break;
        }
        case META_CREATEFONTINDIRECT: {
            GdiObject o;
            o.kind = GdiObject::Font;
            o.fontHeight = p.i16(0);
            QByteArray face;
            for (qsizetype i = 18; i < 18 + 32 && p.fits(i + 1) && p.u8(i); ++i)
                face.append(char(p.u8(i)));
            o.font
                = fontOf(defaultCodePage().toQString(face), p.i16(8), p.u8(10), p.u8(11), p.u8(12));
            addObject(o);
            break;
        }
        case META_CREATEPALETTE: {
            GdiObject o;
            o.kind = GdiObject::Palette;
            o.palette = paletteEntries(p, 2, 4);
            addObject(o);
            break;
        }
        case META_SETPALENTRIES:
            // First entry, count, entries: changes the palette selected.
            if (m_dc.palette >= 0 && m_dc.palette < qint64(m_objects.size())
                && m_objects[size_t(m_dc.palette)].kind == GdiObject::Palette) {
                std::vector<QRgb> &entries = m_objects[size_t(m_dc.palette)].palette;
                const std::vector<QRgb> changed = paletteEntries(p, 2, 4);
                const size_t first = p.u16(0);
                for (size_t i = 0; i < changed.size() && first + i < entries.size(); ++i)
                    entries[first + i] = changed[i];
            }
            break;
        case META_SELECTPALETTE:
            if (p.u16(0) < m_objects.size() && m_objects[p.u16(0)].kind == GdiObject::Palette)
                m_dc.palette = p.u16(0);
            break;
        case META_CREATEPATTERNBRUSH:
            addObject(patternBrush(monoPattern(p), true));
            break;
        case META_DIBCREATEPATTERNBRUSH:
            // Style, colour usage (1: palette indices), packed bitmap.
            addObject(
                patternBrush(p.u16(2) <= 1 ? packedDib(p, 4, p.u16(2) == 1) : QImage(), false));
            break;
        case META_CREATEREGION: {
            GdiObject o;
            o.kind = GdiObject::Region;
            o.region = regionOf(p);
            addObject(o);
            break;
        }
        case META_SELECTCLIPREGION: {
            // A region object becomes the clip; anything else resets it.
            const std::uint16_t index = p.u16(0);
            if (index < m_objects.size() && m_objects[index].kind == GdiObject::Region) {
                const QTransform t = transform();
                if (transformUsable(t))
                    combineClip(regionArea(m_objects[index].region, t), ClipCopy);
            } else {
                resetClip();
            }
            break;
        }
        case META_EXCLUDECLIPRECT:
            excludeClip(box(p.i16(6), p.i16(4), p.i16(2) + 1, p.i16(0) + 1));
            break;
        case META_OFFSETCLIPRGN:
            offsetClip(point(p, 0));
            break;
        case META_SELECTOBJECT:
            selectObject(p.u16(0));
            break;
        case META_DELETEOBJECT:
            deleteObject(p.u16(0));
            break;
        case META_INTERSECTCLIPRECT:
            intersectClip(box(p.i16(6), p.i16(4), p.i16(2) + 1, p.i16(0) + 1));
            break;
        case META_PATBLT:
            if (p.u32(0) == 0x00F00021) // PATCOPY
                fillRect(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)));
            break;
        case META_DIBBITBLT:
            // Without a bitmap it paints the brush.
            if (p.size() <= 16) {
                if (p.u32(0) == 0x00F00021)
                    fillRect(QRectF(p.i16(12), p.i16(10), p.i16(8), p.i16(6)));
            } else {
                dib(p, 16, QRectF(p.i16(6), p.i16(4), p.i16(10), p.i16(8)),
                    QRectF(p.i16(14), p.i16(12), p.i16(10), p.i16(8)), p.u32(0));
            }
            break;
        case META_DIBSTRETCHBLT:
            if (p.size() > 22)
                dib(p, 20, QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)),
                    QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12)), p.u32(0));
            break;
        case META_STRETCHDIB:
            // rop, usage (1: palette indices), source height, width, y, x,
            // destination height, width, y, x, bitmap.
            if (p.u16(4) <= 1)
                dib(p, 22, QRectF(p.i16(12), p.i16(10), p.i16(8), p.i16(6)),
                    QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), p.u32(0), p.u16(4) == 1);
            break;
        default:
            break;
        }
    }
};

// Every record must lie inside the bytes; an end record closes the list.
std::optional<std::vector<WmfRecord>> readWmfRecords(const QByteArray &data, qsizetype start,
                                                     int *objectCount)
{
    if (start + RawHeaderSize > data.size())
        return std::nullopt;
    const int headerWords = u16(data, start + 2);
    if (headerWords < 9)
        return std::nullopt;
    *objectCount = u16(data, start + 10);
    std::vector<WmfRecord> records;
    qsizetype pos = start + qsizetype(headerWords) * 2;
    while (pos < data.size()) {
        if (pos + RecordHeaderSize > data.size())
            return std::nullopt;
        const qint64 words = u32(data, pos);
        if (words < 3 || pos + words * 2 > data.size())
            return std::nullopt;
        const std::uint16_t function = u16(data, pos + 4);
        if (function == META_EOF)
            return records;
        records.push_back({ function, pos + RecordHeaderSize, qsizetype(words * 2 - 6) });
        pos += words * 2;
    }
    // A list that ends with its bytes, without an end record, is whole too.
    return records;
}

bool playWmf(QPainter &painter, const QByteArray &data, const QRectF &target,
             MetafileBudget &budget)
{
    int objects = 0;
    const auto records = readWmfRecords(data, PlaceableHeaderSize, &objects);
    if (!records)
        return false;
    WmfPlayer player(painter, target, budget);
    player.beginClipping();
    player.m_objects.reserve(std::min(objects, 1024));
    // Until the records set a window, the placeable box is the window.
    const int left = s16(data, 6);
    const int top = s16(data, 8);
    const int w = s16(data, 10) - left;
    const int h = s16(data, 12) - top;
    player.m_dc.windowOrg = QPointF(left, top);
    player.m_dc.windowExt = QSizeF(w != 0 ? w : 1, h != 0 ? h : 1);
    player.m_toTarget = QTransform::fromTranslate(target.left(), target.top());
    player.m_dc.opaqueBackground = true;
    player.play(data, *records);
    return true;
}

// ---------------------------------------------------------------------------
// Enhanced metafiles.

enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_OFFSETCLIPRGN = 26,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

struct EmfRecord
{
    std::uint32_t type;
    qsizetype pos; // after type and size
    qsizetype size;
};

class EmfPlayer : public Player
{
public:
    using Player::Player;
    QSizeF m_pixelsPerMm { 96 / 25.4, 96 / 25.4 };

    QTransform logicalToDevice() const override
    {
        const QTransform toOrigin
            = QTransform::fromTranslate(-m_dc.windowOrg.x(), -m_dc.windowOrg.y());
        const QTransform fromOrigin
            = QTransform::fromTranslate(m_dc.viewportOrg.x(), m_dc.viewportOrg.y());
        qreal sx = 1, sy = 1;
        switch (m_dc.mapMode) {
        case 2: // MM_LOMETRIC
            sx = m_pixelsPerMm.width() * 0.1;
            sy = -m_pixelsPerMm.height() * 0.1;
            break;
        case 3: // MM_HIMETRIC
            sx = m_pixelsPerMm.width() * 0.01;
            sy = -m_pixelsPerMm.height() * 0.01;
            break;
        case 4: // MM_LOENGLISH
            sx = m_pixelsPerMm.width() * 0.254;
            sy = -m_pixelsPerMm.height() * 0.254;
            break;
        case 5: // MM_HIENGLISH
            sx = m_pixelsPerMm.width() * 0.0254;
            sy = -m_pixelsPerMm.height() * 0.0254;
            break;
        case 6: // MM_TWIPS
            sx = m_pixelsPerMm.width() * 25.4 / 1440;
            sy = -m_pixelsPerMm.height() * 25.4 / 1440;
            break;
        case 7: // MM_ISOTROPIC
        case 8: // MM_ANISOTROPIC
            sx = m_dc.viewportExt.width() / m_dc.windowExt.width();
            sy = m_dc.viewportExt.height() / m_dc.windowExt.height();
            if (m_dc.mapMode == 7) {
                const qreal s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        default: // MM_TEXT
            break;
        }
        return toOrigin * QTransform::fromScale(sx, sy) * fromOrigin;
    }

    void play(const QByteArray &data, const std::vector<EmfRecord> &records)
    {
        for (const EmfRecord &r : records)
            record(data, r.type, Params(data, r.pos, r.size));
    }

private:
    static QPointF point32(const Params &p, qsizetype pos)
    {
        return QPointF(coord(p.i32(pos)), coord(p.i32(pos + 4)));
    }

    static QRectF rect32(const Params &p, qsizetype pos)
    {
        return box(p.i32(pos), p.i32(pos + 4), p.i32(pos + 8), p.i32(pos + 12));
    }

    // A point list after the 16-byte bounds: count, then points of 16 or 32
    // bits.
    static QPolygonF points(const Params &p, qsizetype countAt, qsizetype pointsAt, bool small)
    {
        const qint64 count = p.u32(countAt);
        const int size = small ? 4 : 8;
        QPolygonF polygon;
        if (count <= 0 || !p.fits(pointsAt + count * size))
            return polygon;
        polygon.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            const qsizetype at = pointsAt + i * size;
            polygon << (small ? QPointF(p.i16(at), p.i16(at + 2)) : point32(p, at));
        }
        return polygon;
    }

    void polyPoly(const Params &p, bool small, bool closed)
    {
        // bounds, number of polygons, total points, counts, points
        const qint64 parts = p.u32(16);
        const qint64 total = p.u32(20);
        const int size = small ? 4 : 8;
        const qint64 pointsAt = 24 + parts * 4;
        if (parts <= 0 || !p.fits(pointsAt + total * size))
            return;
        QPainterPath path;
        qint64 at = 0;
        for (qint64 i = 0; i < parts; ++i) {
            const qint64 n = p.u32(24 + i * 4);
            if (at + n > total)
                return;
            QPolygonF part;
            part.reserve(n);
            for (qint64 j = 0; j < n; ++j) {
                const qsizetype q = pointsAt + (at + j) * size;
                part << (small ? QPointF(p.i16(q), p.i16(q + 2)) : point32(p, q));
            }
            at += n;
            if (closed) {
                path.addPolygon(part);
                path.closeSubpath();
            } else if (!part.isEmpty()) {
                path.moveTo(part.first());
                for (const QPointF &pt : part)
                    path.lineTo(pt);
            }
        }
        if (m_inPath) {
            m_path.addPath(path);
            return;
        }
        if (!setTransform())
            return;
        prepare(closed);
        path.setFillRule(m_dc.fillRule);
        m_painter.drawPath(path);
    }

    void setTransformRecord(const Params &p, std::uint32_t mode)
    {
        const qreal v[] = { p.f32(0), p.f32(4), p.f32(8), p.f32(12), p.f32(16), p.f32(20) };
        for (qreal x : v) {
            if (!std::isfinite(x) || std::abs(x) > MaxCoordinate)
                return;
        }
        const QTransform x(v[0], v[1], v[2], v[3], v[4], v[5]);
        switch (mode) {
        case 0: // EMR_SETWORLDTRANSFORM
            m_dc.world = x;
            break;
        case 1: // MWT_IDENTITY
            m_dc.world = QTransform();
            break;
        case 2: // MWT_LEFTMULTIPLY
            m_dc.world = x * m_dc.world;
            break;
        case 3: // MWT_RIGHTMULTIPLY
            m_dc.world = m_dc.world * x;
            break;
        case 4: // MWT_SET
            m_dc.world = x;
            break;
        default:
            break;
        }
    }

    void blit(const Params &p, bool stretch)
    {
        // bounds, dest x, y, cx, cy, rop, source x, y, transform (24),
        // background, usage, bitmap info offset and size, bits offset and
        // size, and for a stretch the source cx, cy.
        const QRectF dest(p.i32(16), p.i32(20), p.i32(24), p.i32(28));
        const std::uint32_t rop = p.u32(32);
        const std::uint32_t bmiOffset = p.u32(76);
        const std::uint32_t bmiSize = p.u32(80);
        const std::uint32_t bitsOffset = p.u32(84);
        const std::uint32_t bitsSize = p.u32(88);
        if (bmiSize == 0) {
            if (rop == 0x00F00021) // PATCOPY
                fillRect(dest);
            return;
        }
        const QSizeF sourceSize = stretch ? QSizeF(p.i32(92), p.i32(96)) : dest.size();
        const QRectF source(QPointF(p.i32(36), p.i32(40)), sourceSize);
        const std::uint32_t usage = p.u32(72);
        if (usage <= 1)
            bitmap(p, bmiOffset, bmiSize, bitsOffset, bitsSize, source, dest, rop, usage == 1);
    }

    // A bitmap whose header and bits lie at offsets from the start of the
    // record, 8 bytes before the parameters.
    QImage recordDib(const Params &p, qint64 bmiOffset, qint64 bmiSize, qint64 bitsOffset,
                     qint64 bitsSize, bool byIndex) const
    {
        bmiOffset -= 8;
        bitsOffset -= 8;
        if (bmiOffset < 0 || bitsOffset < 0 || !p.fits(bmiOffset + bmiSize)
            || !p.fits(bitsOffset + bitsSize) || bmiSize < 12)
            return {};
        return dibImage(p.at(bmiOffset), bmiSize, p.at(bitsOffset), bitsSize,
                        byIndex ? &palette() : nullptr);
    }

    void bitmap(const Params &p, qint64 bmiOffset, qint64 bmiSize, qint64 bitsOffset,
                qint64 bitsSize, QRectF source, const QRectF &dest, std::uint32_t rop, bool byIndex)
    {
        const QImage picture = recordDib(p, bmiOffset, bmiSize, bitsOffset, bitsSize, byIndex);
        if (picture.isNull())
            return;
        const char *bmi = p.at(bmiOffset - 8);
        const std::uint32_t headerSize = qFromLittleEndian<std::uint32_t>(bmi);
        const bool bottomUp = headerSize == 12 || qFromLittleEndian<std::int32_t>(bmi + 8) > 0;
        if (bottomUp)
            source.moveTop(picture.height() - source.top() - source.height());
        image(picture, source, dest, rop);
    }

    // Size of the region data, mode, then the data: a 32-byte header (its
    // size, type, number of rectangles, ...) and the rectangles in device
    // units of the reference device.
    void selectClipRegion(const Params &p)
    {
        const std::uint32_t dataSize = p.u32(0);
        const int mode = int(p.u32(4));
        if (dataSize == 0) {
            // No region: only a copy makes sense, and it resets the clip.
            if (mode == ClipCopy)
                resetClip();
            return;
        }
        const std::uint32_t count = p.u32(16);
        if (!p.fits(8 + qint64(dataSize)) || p.u32(8) != 32 || count > MaxRegionRects
            || 32 + qint64(count) * 16 > qint64(dataSize))
            return;
        QVector<QRect> rects;
        for (std::uint32_t i = 0; i < count; ++i) {
            const qsizetype at = 8 + 32 + 16 * qsizetype(i);
            const qint64 left = p.i32(at), top = p.i32(at + 4);
            const qint64 right = p.i32(at + 8), bottom = p.i32(at + 12);
            if (right > left && bottom > top)
                rects.append(QRect(QPoint(int(coord(left)), int(coord(top))),
                                   QPoint(int(coord(right - 1)), int(coord(bottom - 1)))));
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        if (!transformUsable(m_toTarget))
            return;
        combineClip(regionArea(region, m_toTarget), mode);
    }

    void textRecord(const Params &p, bool wide)
    {
        // bounds, graphics mode, x and y scale, then the text: reference
        // point, count, string offset (from the record's start), options,
        // rectangle, offset of the spacing.
        const QPointF at = point32(p, 28);
        const qint64 count = p.u32(36);
        const qint64 offset = qint64(p.u32(40)) - 8;
        const qint64 bytes = count * (wide ? 2 : 1);
        if (count <= 0 || offset < 0 || !p.fits(offset + bytes))
            return;
        QString s;
        if (wide) {
            s.reserve(count);
            for (qint64 i = 0; i < count; ++i)
                s.append(QChar(p.u16(offset + 2 * i)));
        } else {
            s = defaultCodePage().toQString(QByteArray(p.at(offset), count));
        }
        text(at, s);
    }

    void record(const QByteArray &, std::uint32_t type, const Params &p)
    {
        switch (type) {
        case EMR_SAVEDC:
            saveDc();
            break;
        case EMR_RESTOREDC:
            restoreDc(p.i32(0));
            break;
        case EMR_SETMAPMODE:
            m_dc.mapMode = int(p.u32(0));
            break;
        case EMR_SETWINDOWEXTEX:
            if (p.i32(0) != 0 && p.i32(4) != 0)
                m_dc.windowExt = QSizeF(p.i32(0), p.i32(4));
            break;
        case EMR_SETWINDOWORGEX:
            m_dc.windowOrg = point32(p, 0);
            break;
        case EMR_SETVIEWPORTEXTEX:
            if (p.i32(0) != 0 && p.i32(4) != 0)
                m_dc.viewportExt = QSizeF(p.i32(0), p.i32(4));
            break;
        case EMR_SETVIEWPORTORGEX:
            m_dc.viewportOrg = point32(p, 0);
            break;
        case EMR_SETBKMODE:
            m_dc.opaqueBackground = p.u32(0) == 2;
            break;
        case EMR_SETPOLYFILLMODE:
            m_dc.fillRule = p.u32(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case EMR_SETTEXTALIGN:
            m_dc.textAlign = int(p.u32(0));
            break;
        case EMR_SETTEXTCOLOR:
            m_dc.textColor = colorOf(p.u32(0));
            break;
        case EMR_SETBKCOLOR:
            m_dc.bkColor = colorOf(p.u32(0));
            break;
        case EMR_SETWORLDTRANSFORM:
            setTransformRecord(p, 0);
            break;
        case EMR_MODIFYWORLDTRANSFORM:
            setTransformRecord(p, p.u32(24));
            break;
        case EMR_MOVETOEX:
            m_dc.position = point32(p, 0);
            if (m_inPath)
                m_path.moveTo(m_dc.position);
            break;
        case EMR_LINETO: {
            const QPointF to = point32(p, 0);
            if (m_inPath) {
                m_path.lineTo(to);
                m_dc.position = to;
            } else {
                lineTo(to);
            }
            break;
        }
        case EMR_RECTANGLE:
            rectangle(rect32(p, 0));
            break;
        case EMR_ROUNDRECT:
            rectangle(rect32(p, 0), p.i32(16), p.i32(20));
            break;
        case EMR_ELLIPSE:
            ellipse(rect32(p, 0));
            break;
        case EMR_POLYGON:
        case EMR_POLYGON16:
            polygon(points(p, 16, 20, type == EMR_POLYGON16));
            break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
            polyline(points(p, 16, 20, type == EMR_POLYLINE16));
            break;
        case EMR_POLYLINETO:
        case EMR_POLYLINETO16:
            if (m_inPath) {
                for (const QPointF &pt : points(p, 16, 20, type == EMR_POLYLINETO16))
                    m_path.lineTo(pt);
                m_dc.position = m_path.currentPosition();
            } else {
                polylineTo(points(p, 16, 20, type == EMR_POLYLINETO16));
            }
            break;
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
            bezier(points(p, 16, 20, type == EMR_POLYBEZIER16), false);
            break;
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16:
            bezier(points(p, 16, 20, type == EMR_POLYBEZIERTO16), true);
            break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYLINE16:
            polyPoly(p, type == EMR_POLYPOLYLINE16, false);
            break;
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16:
            polyPoly(p, type == EMR_POLYPOLYGON16, true);
            break;
        case EMR_BEGINPATH:
            m_inPath = true;
            m_path = QPainterPath();
            m_path.moveTo(m_dc.position);
            break;
        case EMR_ENDPATH:
            m_inPath = false;
            break;
        case EMR_ABORTPATH:
            m_inPath = false;
            m_path = QPainterPath();
            break;
        case EMR_CLOSEFIGURE:
            if (m_inPath)
                m_path.closeSubpath();
            break;
        case EMR_FILLPATH:
            drawPath(false, true);
            break;
        case EMR_STROKEANDFILLPATH:
            drawPath(true, true);
            break;
        case EMR_STROKEPATH:
            drawPath(true, false);
            break;
        case EMR_INTERSECTCLIPRECT:
            intersectClip(box(p.i32(0), p.i32(4), qint64(p.i32(8)) + 1, qint64(p.i32(12)) + 1));
            break;
        case EMR_CREATEPEN: {
            GdiObject o;
            o.kind = GdiObject::Pen;
            o.pen = penOf(int(p.u32(4)), p.i32(8), p.u32(16));
            putObject(p.u32(0), o);
            break;
        }
        case EMR_EXTCREATEPEN: {
            // index, bitmap offsets and sizes, then style, width, brush
            // style, colour, hatch, the number of its own dash lengths and
            // those.
            const std::uint32_t style = p.u32(20);
            const std::uint32_t entries = p.u32(40);
            QList<qreal> ownStyle;
            if (entries <= MaxDashEntries && p.fits(44 + qint64(entries) * 4)) {
                for (std::uint32_t i = 0; i < entries; ++i)
                    ownStyle << p.u32(44 + 4 * i);
            }
            GdiObject o;
            o.kind = GdiObject::Pen;
            o.pen
                = penOf(int(style & 0xFFFF), p.u32(24) > (1u << 26) ? 0 : p.u32(24), p.u32(32),
                        (style & 0x000F0000) == 0x00010000 ? GeometricPen : CosmeticPen, ownStyle);
            putObject(p.u32(0), o);
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = brushOf(int(p.u32(4)), p.u32(8), int(p.u32(12)));
            putObject(p.u32(0), o);
            break;
        }
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            // index, colour usage (1: palette indices), bitmap info offset
            // and size, bits offset and size.
            const std::uint32_t usage = p.u32(4);
            const QImage pattern = usage <= 1
                ? recordDib(p, p.u32(8), p.u32(12), p.u32(16), p.u32(20), usage == 1)
                : QImage();
            putObject(p.u32(0), patternBrush(pattern, type == EMR_CREATEMONOBRUSH));
            break;
        }
        case EMR_CREATEPALETTE: {
            // index, version, count, entries.
            GdiObject o;
            o.kind = GdiObject::Palette;
            o.palette = paletteEntries(p, 6, 8);
            putObject(p.u32(0), o);
            break;
        }
        case EMR_SETPALETTEENTRIES: {
            // index, first entry, count, entries.
            const std::uint32_t index = p.u32(0);
            if (index < m_objects.size() && m_objects[index].kind == GdiObject::Palette) {
                std::vector<QRgb> &entries = m_objects[index].palette;
                const std::uint32_t first = p.u32(4);
                const std::uint32_t count = p.u32(8);
                for (std::uint32_t i = 0; i < count && p.fits(12 + qint64(i + 1) * 4)
                     && qint64(first) + i < qint64(entries.size());
                     ++i)
                    entries[first + i] = qRgb(p.u8(12 + 4 * i), p.u8(13 + 4 * i), p.u8(14 + 4 * i));
            }
            break;
        }
        case EMR_SELECTPALETTE: {
            const std::uint32_t index = p.u32(0);
            if (index & 0x80000000u)
                m_dc.palette = -1; // the system's
            else if (index < m_objects.size() && m_objects[index].kind == GdiObject::Palette)
                m_dc.palette = index;
            break;
        }
        case EMR_EXCLUDECLIPRECT:
            excludeClip(box(p.i32(0), p.i32(4), qint64(p.i32(8)) + 1, qint64(p.i32(12)) + 1));
            break;
        case EMR_OFFSETCLIPRGN:
            offsetClip(point32(p, 0));
            break;
        case EMR_EXTSELECTCLIPRGN:
            selectClipRegion(p);
            break;
        case EMR_SELECTCLIPPATH: {
            // The path closed last becomes the clip, and is used up.
            const QTransform t = transform();
            if (transformUsable(t) && m_path.elementCount() <= MaxClipPathElements) {
                QPainterPath path = m_path;
                path.setFillRule(m_dc.fillRule);
                combineClip(within(path, t, m_bounds), int(p.u32(0)));
            }
            m_path = QPainterPath();
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            GdiObject o;
            o.kind = GdiObject::Font;
            o.fontHeight = p.i32(4);
            QString face;
            for (qsizetype i = 0; i < 32; ++i) {
                const std::uint16_t ch = p.u16(32 + 2 * i);
                if (ch == 0)
                    break;
                face.append(QChar(ch));
            }
            o.font = fontOf(face, p.i32(20), p.u8(24), p.u8(25), p.u8(26));
            putObject(p.u32(0), o);
            break;
        }
        case EMR_SELECTOBJECT: {
            const std::uint32_t index = p.u32(0);
            if (index & 0x80000000u)
                selectStock(index & 0x7FFFFFFFu);
            else
                selectObject(index);
            break;
        }
        case EMR_DELETEOBJECT:
            deleteObject(p.u32(0));
            break;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            textRecord(p, type == EMR_EXTTEXTOUTW);
            break;
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
            blit(p, type == EMR_STRETCHBLT);
            break;
        case EMR_STRETCHDIBITS:
            // bounds, dest x, y, source x, y, cx, cy, bitmap info offset and
            // size, bits offset and size, usage (1: palette indices), rop,
            // dest cx, cy.
            if (p.u32(56) <= 1)
                bitmap(p, p.u32(40), p.u32(44), p.u32(48), p.u32(52),
                       QRectF(p.i32(24), p.i32(28), p.i32(32), p.i32(36)),
                       QRectF(p.i32(16), p.i32(20), p.i32(64), p.i32(68)), p.u32(60),
                       p.u32(56) == 1);
            break;
        default:
            break;
        }
    }

    void selectStock(std::uint32_t stock)
    {
        if (stock <= 5)
            m_dc.monoBrush = false;
        switch (stock) {
        case 0: // WHITE_BRUSH
            m_dc.brush = QBrush(Qt::white);
            break;
        case 1: // LTGRAY_BRUSH
            m_dc.brush = QBrush(QColor(192, 192, 192));
            break;
        case 2: // GRAY_BRUSH
            m_dc.brush = QBrush(QColor(128, 128, 128));
            break;
        case 3: // DKGRAY_BRUSH
            m_dc.brush = QBrush(QColor(64, 64, 64));
            break;
        case 4: // BLACK_BRUSH
            m_dc.brush = QBrush(Qt::black);
            break;
        case 5: // NULL_BRUSH
            m_dc.brush = QBrush(Qt::NoBrush);
            break;
        case 6: // WHITE_PEN
            m_dc.pen = penOf(0, 0, 0xFFFFFF);
            break;
        case 7: // BLACK_PEN
            m_dc.pen = penOf(0, 0, 0);
            break;
        case 8: // NULL_PEN
            m_dc.pen = QPen(Qt::NoPen);
            break;
        default:
            break;
        }
    }
};

std::optional<std::vector<EmfRecord>> readEmfRecords(const QByteArray &data)
{
    std::vector<EmfRecord> records;
    qsizetype pos = 0;
    while (pos < data.size()) {
        if (pos + 8 > data.size())
            return std::nullopt;
        const std::uint32_t type = u32(data, pos);
        const qint64 size = u32(data, pos + 4);
        if (size < 8 || size % 4 != 0 || pos + size > data.size())
            return std::nullopt;
        if (type == EMR_EOF)
            return records;
        if (pos > 0 && type == EMR_HEADER)
            return std::nullopt;
        if (pos > 0)
            records.push_back({ type, pos + 8, qsizetype(size - 8) });
        pos += size;
    }
    return records;
}

bool playEmf(QPainter &painter, const QByteArray &data, const QRectF &target,
             MetafileBudget &budget)
{
    if (data.size() < EmfHeaderMinSize || u32(data, 4) < EmfHeaderMinSize)
        return false;
    const auto records = readEmfRecords(data);
    if (!records)
        return false;
    EmfPlayer player(painter, target, budget);
    player.beginClipping();
    const int handles = u16(data, 56);
    player.m_objects.resize(std::min(handles, MaxObjects));
    // The reference device: its size in pixels and in millimetres.
    const qint64 devW = s32(data, 72), devH = s32(data, 76);
    const qint64 mmW = s32(data, 80), mmH = s32(data, 84);
    if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0)
        player.m_pixelsPerMm = QSizeF(qreal(devW) / mmW, qreal(devH) / mmH);
    // The frame, in hundredths of a millimetre, as reference pixels; the
    // bounds when there is no frame.
    QRectF frame(QPointF(s32(data, 24) * player.m_pixelsPerMm.width() / 100,
                         s32(data, 28) * player.m_pixelsPerMm.height() / 100),
                 QPointF(s32(data, 32) * player.m_pixelsPerMm.width() / 100,
                         s32(data, 36) * player.m_pixelsPerMm.height() / 100));
    if (!(frame.width() > 0 && frame.height() > 0))
        frame = QRectF(QPointF(s32(data, 8), s32(data, 12)),
                       QPointF(qint64(s32(data, 16)) + 1, qint64(s32(data, 20)) + 1));
    if (!(frame.width() > 0 && frame.height() > 0))
        return false;
    player.m_toTarget = QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height())
        * QTransform::fromTranslate(target.left(), target.top());
    player.play(data, *records);
    return true;
}

} // namespace

bool playMetafile(QPainter &painter, const QByteArray &data, const QRectF &target)
{
    MetafileBudget own;
    return playMetafile(painter, data, target, own);
}

bool playMetafile(QPainter &painter, const QByteArray &data, const QRectF &target,
                  MetafileBudget &budget)
{
    if (!target.isValid() || target.isEmpty())
        return false;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    const QTransform outer = painter.transform();
    bool played = false;
    // The player sets transforms relative to the target, which is in the
    // painter's coordinates.
    QRectF device = outer.mapRect(target);
    painter.resetTransform();
    if (transformUsable(outer)) {
        if (isEnhancedMetafile(data))
            played = playEmf(painter, data, device, budget);
        else if (isPlaceableMetafile(data))
            played = playWmf(painter, data, device, budget);
    }
    painter.restore();
    return played;
}

} // namespace platform
