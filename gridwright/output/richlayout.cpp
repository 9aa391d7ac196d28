#include "richlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace {

// A device of 1440 dots per inch: text laid out for it is measured in twips.
QPaintDevice *twipsDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

struct Line
{
    int from;
    int to;
    int top;
    int bottom;
};

std::vector<Line> linesOf(const QTextDocument &document)
{
    std::vector<Line> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int top = int(std::floor(at.y() + line.y()));
            const int bottom = int(std::ceil(at.y() + line.y() + line.height()));
            lines.push_back({ block.position() + line.textStart(),
                              block.position() + line.textStart() + line.textLength(), top,
                              bottom });
        }
    }
    return lines;
}

} // namespace

void LayOutInTwips(QTextDocument &document, int width)
{
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(twipsDevice());
    document.setTextWidth(width);
}

int TextLength(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

TTextBand FormatRange(const QTextDocument &document, int from, int maxHeight)
{
    const std::vector<Line> lines = linesOf(document);
    TTextBand band;
    band.From = from;
    band.To = from;
    std::size_t first = 0;
    while (first < lines.size() && lines[first].to <= from
           && lines[first].to < TextLength(document))
        ++first;
    if (first == lines.size())
        return band;
    band.Top = lines[first].top;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].bottom - band.Top > maxHeight)
            break;
        band.Height = lines[i].bottom - band.Top;
        band.To = lines[i].to;
    }
    // The last line ends before the final paragraph mark; a band that holds
    // it holds all the text.
    if (band.Height > 0 && band.To >= lines.back().to)
        band.To = TextLength(document);
    return band;
}

void DisplayBand(QPainter &painter, const QTextDocument &document, const TTextBand &band,
                 QPoint topLeft)
{
    if (band.Height <= 0)
        return;
    painter.save();
    painter.translate(topLeft.x(), topLeft.y() - band.Top);
    const QRectF clip(0, band.Top, document.textWidth() + 1, band.Height);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void SetParagraphIndents(QTextCursor &cursor, int firstLine, int otherLines)
{
    QTextBlockFormat format;
    format.setLeftMargin(otherLines);
    format.setTextIndent(firstLine - otherLines);
    cursor.mergeBlockFormat(format);
}

int TextWidthTwips(const QString &text, const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font, twipsDevice()).horizontalAdvance(text)));
}
