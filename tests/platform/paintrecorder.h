#pragma once

// A paint device that draws nothing and records what its painter is handed,
// so that a test sees what reaches a painter rather than what lands in the
// pixels.

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QSize>

// Keeps every image the painter is handed and every pattern of the brushes
// it is given, and the number of points of every clip it is handed
// (restored ones too, which a painter hands its engine again): a clip
// rectangle has four.
class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size) : m_size(size), m_engine(*this) { }

    QPaintEngine *paintEngine() const override { return &m_engine; }

    QList<QImage> images;
    QList<qint64> clips;

    // The points of all the clips handed.
    qint64 clipPoints() const
    {
        qint64 points = 0;
        for (const qint64 n : clips)
            points += n;
        return points;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder &recorder) : QPaintEngine(AllFeatures), m_recorder(recorder)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if ((state.state() & DirtyBrush) && state.brush().style() == Qt::TexturePattern)
                m_recorder.images.append(state.brush().textureImage());
            if (state.state() & DirtyClipPath)
                m_recorder.clips.append(state.clipPath().elementCount());
            if (state.state() & DirtyClipRegion)
                m_recorder.clips.append(4 * qint64(state.clipRegion().rectCount()));
        }
        void drawImage(const QRectF &, const QImage &image, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            m_recorder.images.append(image);
        }
        void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override
        {
            m_recorder.images.append(pixmap.toImage());
        }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }

    private:
        PaintRecorder &m_recorder;
    };

    QSize m_size;
    mutable Engine m_engine;
};
