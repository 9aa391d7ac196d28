#pragma once

// A print target that keeps the text drawn on it, piece by piece, with where
// each piece went on its page and how much of it its clip let through: what
// reached the paper, without reading any ink back.

#include "gridwright/output/printtarget.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <memory>
#include <vector>

struct TDrawnText
{
    int page;
    QString text;
    // In device pixels of the target, which are twips.
    QRectF box;
    bool clipped;
    QRectF clip;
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
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &) override { }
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
            m_target.drawn.push_back({ m_target.pages, text, toDevice.mapRect(box),
                                       painter->hasClipping(),
                                       toDevice.mapRect(painter->clipBoundingRect()) });
        }

    private:
        TDrawnTextTarget &m_target;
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
