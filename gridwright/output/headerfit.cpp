#include "headerfit.h"

#include "richlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The widest a header is laid out, in twips, however small it is drawn.
constexpr double MaxLayoutWidth = 1 << 24;

// The search for the largest scale a header fits at stops within this
// factor of it, or after so many layouts.
constexpr double CloseEnough = 1.1;
constexpr int MostLayouts = 4;

// Qt's measures of a font go wrong once its ascent reaches 16,384 device
// pixels (it reads as negative): between 800 and 1,000 points at the 1440
// dots an inch of a layout in twips, and lines of such letters are laid out
// over one another. No header has room for letters of even half that, so
// they are set no larger before anything is measured.
constexpr double MaxLetterPoints = 400;

// Paragraph spacing is kept in pixels of a screen of 96 dots an inch.
constexpr double TwipsPerSpacingUnit = 15;

double pointsOf(const QTextCharFormat &format, const QTextDocument &document)
{
    return format.font().resolve(document.defaultFont()).pointSizeF();
}

void boundLetters(QTextDocument &document)
{
    QTextCharFormat bounded;
    bounded.setFontPointSize(MaxLetterPoints);
    std::vector<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty paragraph is as tall as its mark.
        if (pointsOf(block.charFormat(), document) > MaxLetterPoints)
            QTextCursor(block).mergeBlockCharFormat(bounded);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (pointsOf(fragment.charFormat(), document) > MaxLetterPoints)
                ranges.emplace_back(fragment.position(), fragment.position() + fragment.length());
        }
    }
    for (const auto &[from, to] : ranges) {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bounded);
    }
}

// A mark typed after a blank is drawn over it, as a letter of its own; but
// a line that ends there leaves its trailing blanks undrawn, and the mark
// with them, and after a tab the mark can go with the tab. Over a no-break
// space, the usual base for a mark alone, it is drawn wherever it falls:
// a blank before it becomes one, and after a tab or a line break one is
// put in.
void keepMarksOnBlanks(QTextDocument &document)
{
    struct TBase
    {
        int at;
        bool blank;
    };
    std::vector<TBase> bases;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i].isMark() && text[i - 1].isSpace() && text[i - 1] != QChar::Nbsp)
                bases.push_back({ block.position() + int(i), text[i - 1] == QLatin1Char(' ') });
        }
    }
    // From the end, so that the positions before each stay as they were.
    for (auto base = bases.rbegin(); base != bases.rend(); ++base) {
        QTextCursor cursor(&document);
        cursor.setPosition(base->at);
        const QTextCharFormat format = cursor.charFormat();
        if (base->blank)
            cursor.setPosition(base->at - 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::Nbsp), format);
    }
}

// Paragraph spacing of a quarter of the room or more would only leave the
// header's words smaller.
void boundSpacing(QTextDocument &document, double room)
{
    const double most = room / 4 / TwipsPerSpacingUnit;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.topMargin() > most || format.bottomMargin() > most) {
            format.setTopMargin(std::min(format.topMargin(), most));
            format.setBottomMargin(std::min(format.bottomMargin(), most));
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

// A device that draws nothing and keeps the bounds of what would be drawn
// on it: the glyphs of text as Qt draws them on a device without text of its
// own, as outlines (or pictures, for a font of coloured ones), and lines.
class TInkBounds : public QPaintDevice
{
public:
    TInkBounds() : m_engine(*this) { }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QRectF Bounds() const { return m_bounds; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return INT_MAX / 4;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(INT_MAX / 4 / (TwipsPerInch / 25.4));
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return TwipsPerInch;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TInkBounds &device) : QPaintEngine(AllFeatures), m_device(device) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &) override { }
        void drawPath(const QPainterPath &path) override { add(path.boundingRect()); }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
        {
            add(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
        }
        void drawPixmap(const QRectF &rect, const QPixmap &, const QRectF &) override { add(rect); }
        void drawImage(const QRectF &rect, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            add(rect);
        }

    private:
        void add(const QRectF &rect)
        {
            const QRectF mapped = painter()->deviceTransform().mapRect(rect);
            m_device.m_bounds = m_device.m_bounds.isNull() ? mapped : m_device.m_bounds | mapped;
        }

        TInkBounds &m_device;
    };

    mutable Engine m_engine;
    QRectF m_bounds;
};

// What the text draws, in its own twips.
QRectF inkOf(const QTextDocument &document)
{
    TInkBounds ink;
    QPainter painter(&ink);
    document.documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
    painter.end();
    return ink.Bounds();
}

// What the document's lines cover, laid out width twips wide: that width,
// and from its first line's top to its last line's bottom (spacing above
// the one or below the other takes no room). What a line holds past the
// width is left to its ink: Qt can give a line a natural width of millions
// of twips where a tab meets a far indent, with nothing drawn out there.
QRectF linesOf(QTextDocument &document, int width)
{
    document.setTextWidth(width);
    document.documentLayout()->documentSize();
    double top = 0;
    double bottom = 0;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = layout->position().y() + line.y();
            top = first ? lineTop : std::min(top, lineTop);
            bottom = std::max(bottom, lineTop + line.height());
            first = false;
        }
    }
    return QRectF(0, top, width, bottom - top);
}

// The scale the extent fits the box at, no larger than its own size.
double scaleFor(const QRectF &extent, int width, int height)
{
    double scale = 1;
    if (extent.width() > 0)
        scale = std::min(scale, width / extent.width());
    if (extent.height() > 0)
        scale = std::min(scale, height / extent.height());
    return scale;
}

} // namespace

TFittedHeader::TFittedHeader(const QTextDocument &header, int width, int height)
    : m_document(header.clone())
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    boundLetters(*m_document);
    keepMarksOnBlanks(*m_document);
    boundSpacing(*m_document, height);
    FitToColumn(*m_document, width, height);
    LayOutInTwips(*m_document, width);
    // Laid out wider than the box, a header drawn smaller to fill the
    // box's width has fewer lines; it fits when it covers no more than the
    // box at that scale. Drawn smaller than that, any layout fits, only
    // narrower than the box. The largest scale that fits is searched for
    // between the one the first layout's height gives and the last that
    // did not fit; each layout keeps what its paragraphs were shaped into.
    double fitting = 0;
    double failing = 1;
    double scale = 1;
    double best = 0;
    int bestWidth = width;
    for (int layouts = 0; layouts < MostLayouts; ++layouts) {
        const int across = int(std::min(width / scale, MaxLayoutWidth));
        const double drawn = scaleFor(linesOf(*m_document, across), width, height);
        if (drawn > best) {
            best = drawn;
            bestWidth = across;
        }
        if (drawn >= scale * 0.999)
            fitting = scale;
        else
            failing = scale;
        if (fitting == 1 || (fitting > 0 && failing / fitting < CloseEnough))
            break;
        scale = fitting > 0 ? std::sqrt(fitting * failing) : drawn;
    }
    // Letters can reach past their lines: the box holds their ink too.
    m_extent = linesOf(*m_document, bestWidth);
    m_extent |= inkOf(*m_document);
    m_scale = scaleFor(m_extent, width, height);
    m_height = std::min(int(std::ceil(m_extent.height() * m_scale)), height);
}

TFittedHeader::~TFittedHeader() = default;

void TFittedHeader::Draw(QPainter &painter, QPoint topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_extent.topLeft());
    painter.setClipRect(m_extent, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

std::shared_ptr<const TFittedHeader>
THeaderFits::Fit(const QByteArray &rtf, const QTextDocument &header, int width, int height)
{
    const QString text = header.toPlainText();
    for (const TEntry &entry : m_entries) {
        if (entry.width == width && entry.height == height && entry.text == text
            && entry.rtf == rtf)
            return entry.fitted;
    }
    // Each of the three headers at its full height and at its share.
    constexpr std::size_t Kept = 6;
    if (m_entries.size() == Kept)
        m_entries.pop_front();
    m_entries.push_back(
        { rtf, text, width, height, std::make_shared<TFittedHeader>(header, width, height) });
    return m_entries.back().fitted;
}
