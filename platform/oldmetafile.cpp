/*
 * Records what a QPainter draws as old-format metafile bytes through a paint device and its
 * engine. The engine turns each drawing call into records appended to one buffer. It writes pen,
 * brush and font objects only when the key describing them differs from the one selected, and
 * places each new object in the lowest free slot of the table. The first begin writes the mapping,
 * window and text set-up records. finish appends the end record once and puts the nine-word
 * header, with total size, table size and largest record, in front; placeableMetafileHeader builds
 * the separate 22-byte prefix.
 */
#include "oldmetafile.h"

#include "codepage.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTextItem>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Record functions of the old metafile format.
enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETTEXTALIGN = 0x012E,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_POLYPOLYGON = 0x0538,
    META_TEXTOUT = 0x0521,
    META_STRETCHDIB = 0x0F43,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
};

enum : std::uint16_t {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5
};
enum : std::uint16_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : std::uint16_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};
enum : std::uint16_t { TRANSPARENT = 1, ALTERNATE = 1, WINDING = 2, TA_BASELINE = 24 };
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr int DIB_RGB_COLORS = 0;
constexpr int FaceNameLength = 32; // with its terminating zero
// 16000 fits the one signed 16-bit word that holds a point count.
constexpr int MaxPoints = 16000; // keeps a record's count and size in range
// All the bitmaps of one picture together: a page at 300 dots per inch.
constexpr qint64 MaxBitmapPixels = qint64(1) << 23;

std::int16_t clamp16(qreal v)
{
    // Rounds to the nearest unit, then clamps: 40000.4 gives 32767 and -2.5 gives -3.
    return std::int16_t(std::clamp<qreal>(std::round(v), -32768, 32767));
}

// How many whole units a length covers, as a bitmap's side: 1 to 32767.
int drawnUnits(qreal length)
{
    // For example 10.2 gives 11, 0.3 gives 1, and an infinite or NaN length gives 1.
    return std::isfinite(length) ? int(std::clamp<qreal>(std::ceil(length), 1, 32767)) : 1;
}

// A size shrunk, keeping its shape, to at most so many pixels (at least 1 x 1).
QSize withinPixels(QSize size, qint64 pixels)
{
    // The area is taken in 64 bits so two large sides cannot overflow it.
    const qint64 area = qint64(size.width()) * size.height();
    if (area <= pixels)
        return size;
    // Both sides shrink by the square root of the ratio: 4000 x 3000 (12M) within 3M pixels gives
    // f = 0.5 and 2000 x 1500.
    const double f = std::sqrt(double(pixels) / double(area));
    return QSize(std::max(int(size.width() * f), 1), std::max(int(size.height() * f), 1));
}

std::uint32_t colorRef(const QColor &color)
{
    // Packs red into the low byte, then green and blue, and drops alpha: pure red becomes
    // 0x0000FF.
    const QRgb rgb = color.rgb();
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8
        | std::uint32_t(qBlue(rgb)) << 16;
}

// One record being built: a word count, the function, the parameters.
class Record
{
public:
    // The function is the first word of the parameters; write puts the 32-bit size in words in
    // front of them.
    explicit Record(std::uint16_t function) { word(function); }
    Record &word(qint64 v)
    {
        // Only the low 16 bits are kept, low byte first, so -1 goes out as FF FF.
        const std::uint16_t w = std::uint16_t(v);
        m_bytes.append(char(w & 0xFF)).append(char(w >> 8));
        return *this;
    }
    // Low word first, as all the format's 32-bit values.
    Record &dword(std::uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
    Record &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        // Padding to an even length keeps the record whole words, since write counts its size as
        // bytes divided by two.
        if (b.size() % 2)
            m_bytes.append('\0');
        return *this;
    }
    const QByteArray &params() const { return m_bytes; }

private:
    QByteArray m_bytes; // function and parameters
};

// Compared with the pen last selected, so an unchanged pen writes nothing; width 0 stands for a
// cosmetic pen.
struct PenKey
{
    std::uint16_t style = PS_SOLID;
    std::int16_t width = 0;
    std::uint32_t color = 0;
    bool operator==(const PenKey &) const = default;
};

struct BrushKey
{
    std::uint16_t style = BS_SOLID;
    std::uint32_t color = 0xFFFFFF;
    std::uint16_t hatch = 0;
    bool operator==(const BrushKey &) const = default;
};

// face holds the family in the default code page, cut to 31 bytes.
struct FontKey
{
    std::int16_t height = 0;
    std::int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QByteArray face;
    bool operator==(const FontKey &) const = default;
};

} // namespace

// Paint engine behind TOldMetaFileCanvas. It follows pen, brush and transform through updateState,
// maps all geometry itself into logical units, and keeps the records, the object table and the
// selection state until finish.
class OldMetafileEngine : public QPaintEngine
{
public:
    OldMetafileEngine(QSize extent, int dotsPerInch)
        : QPaintEngine(PaintEngineFeatures(AllFeatures) & ~PerspectiveTransform),
          m_dotsPerInch(dotsPerInch), m_extent(extent)
    {
    }

    bool begin(QPaintDevice *) override
    {
        // After finish no painter can begin again, so nothing can be added to a closed picture.
        if (m_closed)
            return false;
        // The set-up records go out only once, so later painters on the same device append to the
        // same picture. The format takes parameters last to first, hence height before width here.
        if (!m_started) {
            m_started = true;
            write(Record(META_SETMAPMODE).word(MM_ANISOTROPIC));
            write(Record(META_SETWINDOWORG).word(0).word(0));
            write(Record(META_SETWINDOWEXT).word(m_extent.height()).word(m_extent.width()));
            write(Record(META_SETBKMODE).word(TRANSPARENT));
            write(Record(META_SETTEXTALIGN).word(TA_BASELINE));
        }
        // Each painter starts from the defaults a player starts from.
        m_pen = QPen();
        m_brush = QBrush();
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        // Only pen, brush and transform are followed; clip and other state changes are ignored.
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // An axis-aligned rectangle stays one RECTANGLE record, whose parameters run bottom,
            // right, top, left.
            if (!m_transform.isRotating()) {
                selectPenAndBrush();
                const QRectF r = m_transform.mapRect(rects[i]);
                // A rectangle drawn without a pen leaves out its right and
                // bottom edges; one more unit covers what Qt would fill.
                const int extra = m_selectedPen.style == PS_NULL ? 1 : 0;
                write(Record(META_RECTANGLE)
                          .word(clamp16(r.bottom() + extra))
                          .word(clamp16(r.right() + extra))
                          .word(clamp16(r.top()))
                          .word(clamp16(r.left())));
            } else {
                // A rotated or sheared rectangle is not axis-aligned, so it goes out as the closed
                // polygon of its corners.
                const QPolygonF polygon(rects[i]);
                drawPolygon(polygon.constData(), int(polygon.size()), OddEvenMode);
            }
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        if (m_transform.isRotating()) {
            // The base engine turns the ellipse into a path and draws it through drawPath.
            QPaintEngine::drawEllipse(rect);
            return;
        }
        selectPenAndBrush();
        const QRectF r = m_transform.mapRect(rect);
        write(Record(META_ELLIPSE)
                  .word(clamp16(r.bottom()))
                  .word(clamp16(r.right()))
                  .word(clamp16(r.top()))
                  .word(clamp16(r.left())));
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        const QPolygonF polygon
            = m_transform.map(QPolygonF(QList<QPointF>(points, points + count)));
        // A polyline is drawn with the pen only, so no brush is selected for it.
        if (mode == PolylineMode) {
            polyline(polygon);
            return;
        }
        selectPenAndBrush();
        setFillMode(mode == WindingMode ? WINDING : ALTERNATE);
        Record record(META_POLYGON);
        // Points past MaxPoints are dropped: a 20000-point polygon keeps its first 16000.
        const int n = std::min(count, MaxPoints);
        record.word(n);
        for (int i = 0; i < n; ++i)
            record.word(clamp16(polygon[i].x())).word(clamp16(polygon[i].y()));
        write(record);
    }

    void drawPath(const QPainterPath &path) override
    {
        // Subpaths come back already mapped by the transform, with curves flattened into points.
        const QList<QPolygonF> polygons = path.toSubpathPolygons(m_transform);
        if (polygons.isEmpty())
            return;
        if (m_brush.style() == Qt::NoBrush) {
            for (const QPolygonF &polygon : polygons)
                polyline(polygon);
            return;
        }
        selectPenAndBrush();
        setFillMode(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
        Record record(META_POLYPOLYGON);
        QList<int> counts;
        int total = 0;
        for (const QPolygonF &polygon : polygons) {
            // The point limit is shared by all subpaths: 10000 and 8000 points give counts 10000
            // and 6000, and a third subpath stops the loop.
            const int n = std::min(int(polygon.size()), MaxPoints - total);
            if (n <= 0)
                break;
            counts.append(n);
            total += n;
        }
        // Layout: number of polygons, each polygon's count, then every point in order.
        record.word(counts.size());
        for (int n : counts)
            record.word(n);
        for (int i = 0; i < counts.size(); ++i) {
            for (int j = 0; j < counts[i]; ++j)
                record.word(clamp16(polygons[i][j].x())).word(clamp16(polygons[i][j].y()));
        }
        write(record);
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        selectFont(item.font());
        const std::uint32_t color = colorRef(m_pen.color());
        // Text colour comes from the pen and is written only the first time or when it changes.
        if (!m_textColorSet || color != m_textColor) {
            write(Record(META_SETTEXTCOLOR).dword(color));
            m_textColor = color;
            m_textColorSet = true;
        }
        const QPointF at = m_transform.map(p);
        // At most MaxPoints characters are encoded; the record holds the byte count, the bytes
        // padded to even, then y before x.
        const std::string bytes = defaultCodePage().fromQString(text.left(MaxPoints));
        Record record(META_TEXTOUT);
        record.word(qint64(bytes.size()));
        record.bytes(QByteArray::fromStdString(bytes));
        record.word(clamp16(at.y())).word(clamp16(at.x()));
        write(record);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr) override
    {
        // Pixmaps go through the image path so both are recorded alike.
        drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags) override
    {
        // The source part is widened to whole pixels and copied only when it is not the whole
        // image.
        const QRect part = sr.toAlignedRect();
        QImage source = part == image.rect() ? image : image.copy(part);
        if (source.isNull())
            return;
        const QRectF d = m_transform.mapRect(r);
        // A bitmap is kept at no more pixels than the units it is drawn over,
        // and all of a picture's bitmaps together within a budget: a small
        // picture may claim a huge bitmap (a few bytes of run-length coding
        // for millions of pixels), and it would be recorded at full size on
        // every copy. The record's sizes are 16 bits besides.
        const QSize fit
            = source.size().boundedTo(QSize(drawnUnits(d.width()), drawnUnits(d.height())));
        // Clamping the budget to 1 makes every bitmap after an exhausted budget 1 x 1. For
        // example, 4000 x 3000 drawn over 800 x 600 units fits within 8388608 pixels and keeps 800
        // x 600.
        const QSize kept = withinPixels(fit, std::max<qint64>(m_bitmapPixelsLeft, 1));
        if (kept != source.size()) {
            // Smoothing reads every source pixel: a far smaller bitmap is
            // first taken down to twice its size by sampling.
            if (source.width() > 4 * kept.width() || source.height() > 4 * kept.height())
                source = source.scaled(kept * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            source = source.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // The budget is charged with the size actually kept, and may go below zero.
        m_bitmapPixelsLeft -= qint64(source.width()) * source.height();
        // The DIB written has no alpha, so transparent parts are flattened onto white first.
        if (source.hasAlphaChannel()) {
            QImage opaque(source.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, source);
            painter.end();
            source = opaque;
        }
        source = source.convertToFormat(QImage::Format_RGB888);
        const int w = source.width();
        const int h = source.height();
        // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
        const int stride = (w * 3 + 3) & ~3;
        QByteArray dib;
        dib.reserve(40 + stride * h);
        auto put32 = [&dib](std::uint32_t v) {
            char b[4];
            qToLittleEndian(v, b);
            dib.append(b, 4);
        };
        auto put16 = [&dib](std::uint16_t v) {
            char b[2];
            qToLittleEndian(v, b);
            dib.append(b, 2);
        };
        // A 40-byte info header: size, width, positive height (rows bottom-up), one plane, 24
        // bits, no compression, image size, then zero resolutions and colour counts.
        put32(40);
        put32(std::uint32_t(w));
        put32(std::uint32_t(h));
        put16(1);
        put16(24);
        put32(0); // BI_RGB
        put32(std::uint32_t(stride * h));
        put32(0);
        put32(0);
        put32(0);
        put32(0);
        // Bottom-up rows of blue, green, red.
        for (int y = h - 1; y >= 0; --y) {
            const uchar *line = source.constScanLine(y);
            QByteArray row(stride, '\0');
            for (int x = 0; x < w; ++x) {
                // RGB888 stores red, green, blue; the DIB wants blue, green, red.
                row[x * 3] = char(line[x * 3 + 2]);
                row[x * 3 + 1] = char(line[x * 3 + 1]);
                row[x * 3 + 2] = char(line[x * 3]);
            }
            dib.append(row);
        }
        Record record(META_STRETCHDIB);
        // Parameters last to first: raster operation, colour usage, source height, width, y, x,
        // then destination height, width, top, left, then the DIB.
        record.dword(SRCCOPY)
            .word(DIB_RGB_COLORS)
            .word(h)
            .word(w)
            .word(0)
            .word(0)
            .word(clamp16(d.height()))
            .word(clamp16(d.width()))
            .word(clamp16(d.top()))
            .word(clamp16(d.left()))
            .bytes(dib);
        write(record);
    }

    QByteArray finish()
    {
        // The end record is written once, so a second call returns the same bytes.
        if (!m_closed) {
            write(Record(META_EOF));
            m_closed = true;
        }
        QByteArray out;
        auto put16 = [&out](std::uint16_t v) {
            char b[2];
            qToLittleEndian(v, b);
            out.append(b, 2);
        };
        auto put32 = [&out](std::uint32_t v) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        };
        // Nine header words: type, header size, version, total size in words, object table size,
        // largest record in words, and a zero parameter count.
        constexpr int HeaderWords = 9;
        put16(1); // a memory metafile
        put16(HeaderWords);
        put16(0x0300);
        // The total counts header and records in words: 100 bytes of records give 9 + 50 = 59.
        put32(std::uint32_t(HeaderWords + m_records.size() / 2));
        // Slots are reused and the table grows only when none is free, so its size is the most
        // objects ever live at once.
        put16(std::uint16_t(m_objectSlots.size()));
        put32(m_maxRecordWords);
        put16(0);
        return out + m_records;
    }

private:
    void write(const Record &record)
    {
        // Records written after the end record are dropped.
        if (m_closed)
            return;
        // Two words for the size field itself plus the function and parameters: the end record is
        // 3 words.
        const std::uint32_t words = std::uint32_t(2 + record.params().size() / 2);
        char size[4];
        qToLittleEndian(words, size);
        m_records.append(size, 4).append(record.params());
        m_maxRecordWords = std::max(m_maxRecordWords, words);
    }

    void polyline(const QPolygonF &polygon)
    {
        if (polygon.size() < 2)
            return;
        selectPen();
        // A long line goes out in pieces that share their end points.
        for (int start = 0; start < polygon.size() - 1; start += MaxPoints - 1) {
            const int n = std::min(int(polygon.size()) - start, MaxPoints);
            Record record(META_POLYLINE);
            record.word(n);
            for (int i = start; i < start + n; ++i)
                record.word(clamp16(polygon[i].x())).word(clamp16(polygon[i].y()));
            write(record);
        }
    }

    void setFillMode(std::uint16_t mode)
    {
        if (mode != m_fillMode) {
            write(Record(META_SETPOLYFILLMODE).word(mode));
            m_fillMode = mode;
        }
    }

    // Objects take the lowest free slot of the table, as a player's table
    // fills them.
    int createObject(const Record &record)
    {
        // Finds the lowest slot not in use.
        auto free = std::find(m_objectSlots.begin(), m_objectSlots.end(), false);
        int index = int(free - m_objectSlots.begin());
        if (free == m_objectSlots.end())
            m_objectSlots.push_back(true);
        else
            *free = true;
        write(record);
        write(Record(META_SELECTOBJECT).word(index));
        return index;
    }

    // The new object is created and selected before the old one is deleted, so it never takes the
    // slot of the object still selected. With the pen in slot 0 and the brush in slot 1, a new pen
    // takes slot 2 and frees slot 0.
    void replaceObject(int &current, const Record &create)
    {
        const int old = current;
        current = createObject(create);
        if (old >= 0) {
            write(Record(META_DELETEOBJECT).word(old));
            m_objectSlots[old] = false;
        }
    }

    // The square root of the determinant's size is the mean of the axis scales: scales of 2 and 8
    // give 4.
    qreal scale() const { return std::sqrt(std::abs(m_transform.determinant())); }

    void selectPen()
    {
        PenKey key;
        switch (m_pen.style()) {
        case Qt::NoPen:
            key.style = PS_NULL;
            break;
        case Qt::DashLine:
            key.style = PS_DASH;
            break;
        case Qt::DotLine:
            key.style = PS_DOT;
            break;
        case Qt::DashDotLine:
            key.style = PS_DASHDOT;
            break;
        case Qt::DashDotDotLine:
            key.style = PS_DASHDOTDOT;
            break;
        default:
            key.style = PS_SOLID;
            break;
        }
        // A null pen keeps width and colour at zero, so every null pen compares equal.
        if (key.style != PS_NULL) {
            key.color = colorRef(m_pen.color());
            // A scaled pen's width follows the transform: 1.5 at scale 4 gives 6.
            key.width = m_pen.isCosmetic() ? 0 : clamp16(m_pen.widthF() * scale());
        }
        // Index -1 means nothing is selected yet, so the first call always writes a pen.
        if (m_penIndex >= 0 && key == m_selectedPen)
            return;
        m_selectedPen = key;
        replaceObject(m_penIndex,
                      Record(META_CREATEPENINDIRECT)
                          .word(key.style)
                          .word(key.width)
                          .word(0)
                          .dword(key.color));
    }

    void selectPenAndBrush()
    {
        selectPen();
        BrushKey key;
        key.color = colorRef(m_brush.color());
        switch (m_brush.style()) {
        case Qt::NoBrush:
            // Null brushes drop their colour so that any two compare equal.
            key = BrushKey { BS_NULL, 0, 0 };
            break;
        case Qt::HorPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_HORIZONTAL;
            break;
        case Qt::VerPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_VERTICAL;
            break;
        case Qt::CrossPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_CROSS;
            break;
        case Qt::FDiagPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_FDIAGONAL;
            break;
        case Qt::BDiagPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_BDIAGONAL;
            break;
        case Qt::DiagCrossPattern:
            key.style = BS_HATCHED;
            key.hatch = HS_DIAGCROSS;
            break;
        default:
            // Dense patterns, gradients and textures fill in their colour.
            if (const QGradient *gradient = m_brush.gradient();
                gradient && !gradient->stops().isEmpty())
                key.color = colorRef(gradient->stops().first().second);
            break;
        }
        if (m_brushIndex >= 0 && key == m_selectedBrush)
            return;
        m_selectedBrush = key;
        replaceObject(
            m_brushIndex,
            Record(META_CREATEBRUSHINDIRECT).word(key.style).dword(key.color).word(key.hatch));
    }

    void selectFont(const QFont &font)
    {
        FontKey key;
        // Pixel size wins when set; otherwise points become units: 12 points at 96 units per inch
        // gives 16.
        qreal pixels
            = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dotsPerInch / 72.0;
        // A negative height asks for the character height, as Qt sizes fonts.
        key.height = clamp16(-pixels * scale());
        key.weight = std::int16_t(std::clamp(int(font.weight()), 1, 1000));
        key.italic = font.italic();
        key.underline = font.underline();
        key.strikeOut = font.strikeOut();
        // The face is cut to 31 bytes so the zero that ends it fits in 32.
        key.face = QByteArray::fromStdString(defaultCodePage().fromQString(font.family()))
                       .left(FaceNameLength - 1);
        if (m_fontIndex >= 0 && key == m_selectedFont)
            return;
        m_selectedFont = key;
        QByteArray face = key.face;
        // Padded with zeros to exactly 32 bytes.
        face.append(FaceNameLength - face.size(), '\0');
        Record record(META_CREATEFONTINDIRECT);
        // Height, width 0, escapement 0, orientation 0, then weight.
        record.word(key.height).word(0).word(0).word(0).word(key.weight);
        QByteArray flags;
        flags.append(char(key.italic))
            .append(char(key.underline))
            .append(char(key.strikeOut))
            .append(char(0)) // ANSI_CHARSET: the text is written in code page 1252
            .append(char(0)) // OUT_DEFAULT_PRECIS
            .append(char(0)) // CLIP_DEFAULT_PRECIS
            .append(char(0)) // DEFAULT_QUALITY
            .append(char(0)); // DEFAULT_PITCH | FF_DONTCARE
        record.bytes(flags).bytes(face);
        replaceObject(m_fontIndex, record);
    }

    int m_dotsPerInch;
    QSize m_extent;
    // Every record written so far, without the header that finish puts in front.
    QByteArray m_records;
    std::uint32_t m_maxRecordWords = 0;
    // One entry per slot of the object table, true while an object lives there.
    std::vector<bool> m_objectSlots;
    bool m_started = false;
    bool m_closed = false;

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;

    // -1 until the first object of each kind is selected.
    int m_penIndex = -1;
    int m_brushIndex = -1;
    int m_fontIndex = -1;
    PenKey m_selectedPen;
    BrushKey m_selectedBrush;
    FontKey m_selectedFont;
    std::uint16_t m_fillMode = ALTERNATE; // a player's default
    std::uint32_t m_textColor = 0;
    bool m_textColorSet = false;
    // Shared by all bitmaps of the picture and reduced by each one as it is recorded.
    qint64 m_bitmapPixelsLeft = MaxBitmapPixels;
};

QByteArray placeableMetafileHeader(const QRect &box, int unitsPerInch)
{
    // Key in two words, handle, box left, top, right, bottom, units per inch, two reserved words
    // and the checksum.
    std::uint16_t words[11] = {
        std::uint16_t(PlaceableMetafileKey & 0xFFFF),
        std::uint16_t(PlaceableMetafileKey >> 16),
        0, // handle
        std::uint16_t(box.left()),
        std::uint16_t(box.top()),
        std::uint16_t(box.left() + box.width()),
        std::uint16_t(box.top() + box.height()),
        std::uint16_t(unitsPerInch),
        0,
        0, // reserved
        0,
    };
    // The checksum is the exclusive or of the ten words before it.
    for (int i = 0; i < 10; ++i)
        words[10] ^= words[i];
    QByteArray out(PlaceableHeaderSize, '\0');
    for (int i = 0; i < 11; ++i)
        qToLittleEndian(words[i], out.data() + 2 * i);
    return out;
}

// Each side of the extent is held between 1 and 32767, so 40000 x 0 becomes 32767 x 1; dots per
// inch is at least 1.
TOldMetaFileCanvas::TOldMetaFileCanvas(QSize extent, int dotsPerInch)
    : m_extent(extent.boundedTo(QSize(32767, 32767)).expandedTo(QSize(1, 1))),
      m_dotsPerInch(std::max(dotsPerInch, 1)),
      m_engine(std::make_unique<OldMetafileEngine>(m_extent, m_dotsPerInch))
{
}

TOldMetaFileCanvas::~TOldMetaFileCanvas() = default;

QPaintEngine *TOldMetaFileCanvas::paintEngine() const
{
    return m_engine.get();
}

QByteArray TOldMetaFileCanvas::CloseMetaFile()
{
    // The painter must have ended before the bits are taken.
    Q_ASSERT(!m_engine->isActive());
    return m_engine->finish();
}

int TOldMetaFileCanvas::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_extent.width();
    case PdmHeight:
        return m_extent.height();
    case PdmWidthMM:
        // Millimetres from units: 1000 units at 96 per inch give 264.
        return int(m_extent.width() * 25.4 / m_dotsPerInch);
    case PdmHeightMM:
        return int(m_extent.height() * 25.4 / m_dotsPerInch);
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace platform
