#pragma once

// A print target that keeps the text drawn on it, piece by piece, with where
// each piece went on its page and how much of it its clip let through: what
// reached the paper, without reading any ink back.

#include "gridwright/output/printtarget.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Where two long texts part, readably; empty where they do not.
inline std::string firstDifference(const QString &text, const QString &expected)
{
    qsizetype at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    if (at == text.size() && at == expected.size())
        return {};
    return QStringLiteral("at %1: \"%2\" where \"%3\" belongs")
        .arg(at)
        .arg(text.mid(std::max<qsizetype>(at - 20, 0), 60),
             expected.mid(std::max<qsizetype>(at - 20, 0), 60))
        .toStdString();
}

struct TDrawnText
{
    int page;
    QString text;
    // In device pixels of the target, which are twips.
    QRectF box;
    bool clipped;
    QRectF clip;
    // What its glyphs cover, as the device draws them, where the target
    // measures ink: raised or lowered letters, drawn in a smaller font than
    // the box gives, can reach past the box without their ink doing so, and
    // a glyph's ink can reach past its box. Empty for blanks.
    QRectF ink;
    // Whether the clip leaves none, or all, of the text's box.
    bool hidden() const { return clipped && !clip.intersects(box); }
    bool whole() const { return !clipped || clip.adjusted(-2, -2, 2, 2).contains(box); }
};

class TDrawnTextTarget : public TPrintTarget
{
public:
    explicit TDrawnTextTarget(QSize millimetres) : m_millimetres(millimetres), m_device(*this) { }

    QSize PrintableMillimetres() const override { return m_millimetres; }
    // One pixel a twip.
    int Resolution() const override { return 1440; }
    QString PrinterName() const override { return QStringLiteral("Drawn text"); }
    bool BeginDoc(const QString &) override
    {
        m_painter = std::make_unique<QPainter>(&m_device);
        pages = 1;
        return true;
    }
    QPainter &Canvas() override { return *m_painter; }
    void NewPage() override { ++pages; }
    int PageNumber() const override { return pages; }
    void EndDoc() override
    {
        m_painter.reset();
        ended = true;
    }
    void Abort() override { m_painter.reset(); }
    QSizeF PageTwips() const { return QSizeF(m_millimetres) * 1440 / 25.4; }

    int pages = 0;
    bool ended = false;
    std::vector<TDrawnText> drawn;
    // Ink is measured by drawing each glyph's outline, which takes time.
    bool measureInk = false;

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TDrawnTextTarget &target)
            : QPaintEngine(QPaintEngine::AllFeatures), m_target(target)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { addInk(r); }
        void drawImage(const QRectF &r, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            addInk(r);
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &path) override { addInk(path.boundingRect()); }
        Type type() const override { return QPaintEngine::User; }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            QPainter *painter = this->painter();
            // The letters are as tall as the font they are drawn in: a
            // superscript's item gives the ascent of the line's full-size
            // letters, though it is drawn smaller.
            const QFontMetricsF metrics(item.font(), painter->device());
            // Blanks at the end of a line take no room on it.
            const QString text = item.text();
            qsizetype kept = text.size();
            while (kept > 0 && text.at(kept - 1).isSpace())
                --kept;
            const qreal trailing = metrics.horizontalAdvance(text.mid(kept));
            const QRectF box(p.x(), p.y() - metrics.ascent(),
                             std::max(item.width() - trailing, 0.0),
                             metrics.ascent() + metrics.descent());
            const QTransform toDevice = painter->deviceTransform();
            const bool clipped = painter->hasClipping();
            const QRectF clip = toDevice.mapRect(painter->clipBoundingRect());
            // Qt draws the glyphs of a device that has no text of its own
            // as their outlines (or pictures, for a font of coloured
            // ones), through the painter: what that draws is the ink.
            m_ink = QRectF();
            if (m_target.measureInk) {
                m_inText = true;
                QPaintEngine::drawTextItem(p, item);
                m_inText = false;
            }
            m_target.drawn.push_back(
                { m_target.pages, text, toDevice.mapRect(box), clipped, clip, m_ink });
        }

    private:
        void addInk(const QRectF &rect)
        {
            if (m_inText && !rect.isEmpty())
                m_ink |= painter()->deviceTransform().mapRect(rect);
        }

        TDrawnTextTarget &m_target;
        bool m_inText = false;
        QRectF m_ink;
    };

    class Device : public QPaintDevice
    {
    public:
        explicit Device(TDrawnTextTarget &target) : m_target(target), m_engine(target) { }
        QPaintEngine *paintEngine() const override { return &m_engine; }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            const QSizeF page = m_target.PageTwips();
            switch (metric) {
            case PdmWidth:
                return int(page.width());
            case PdmHeight:
                return int(page.height());
            case PdmWidthMM:
                return m_target.m_millimetres.width();
            case PdmHeightMM:
                return m_target.m_millimetres.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 1440;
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
        TDrawnTextTarget &m_target;
        mutable Engine m_engine;
    };

    QSize m_millimetres;
    Device m_device;
    std::unique_ptr<QPainter> m_painter;
};
