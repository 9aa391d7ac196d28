#include "richlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

} // namespace

void LayOutInTwips(QTextDocument &document, int width)
{
    // Each paragraph keeps what it was shaped into: drawing it a band at a
    // time would otherwise shape the whole paragraph again for every band.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(twipsDevice());
    document.setTextWidth(width);
}

int TextLength(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

TTextLines::TTextLines(const QTextDocument &document)
    : m_length(TextLength(document)), m_text(document.toPlainText())
{
    // Lays out whatever of the document is still waiting to be.
    document.documentLayout()->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int top = int(std::floor(at.y() + line.y()));
            const int bottom = int(std::ceil(at.y() + line.y() + line.height()));
            m_lines.push_back({ block.position() + line.textStart(),
                                block.position() + line.textStart() + line.textLength(), top,
                                bottom, i });
        }
    }
}

TTextBand TTextLines::FormatRange(int from, int maxHeight) const
{
    TTextBand band;
    band.From = from;
    band.To = from;
    // Lines end in order: the first that goes past from holds it.
    const auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](const Line &line) {
        return line.to <= from && line.to < m_length;
    });
    if (first == m_lines.end())
        return band;
    band.Top = first->top;
    band.FirstLineBottom = first->bottom;
    band.FirstLineInParagraph = first->inParagraph;
    for (auto line = first; line != m_lines.end(); ++line) {
        if (line->bottom - band.Top > maxHeight)
            break;
        band.Height = line->bottom - band.Top;
        band.To = line->to;
        band.LastLineTop = line->top;
    }
    // The last line ends before the final paragraph mark; a band that holds
    // it holds all the text.
    if (band.Height > 0 && band.To >= m_lines.back().to)
        band.To = m_length;
    return band;
}

TTextBand FormatRange(const QTextDocument &document, int from, int maxHeight)
{
    return TTextLines(document).FormatRange(from, maxHeight);
}

void DisplayBand(QPainter &painter, const QTextDocument &document, const TTextBand &band,
                 QPoint topLeft)
{
    if (band.Height <= 0)
        return;
    painter.save();
    painter.translate(topLeft.x(), topLeft.y() - band.Top);
    const qreal width = document.textWidth() + 1;
    painter.setClipRect(QRectF(0, band.Top, width, band.Height), Qt::IntersectClip);
    // The layout draws each line that touches its clip, and the line above
    // it in the same paragraph, clipped away or not; a PDF keeps the text of
    // them all. A band that starts inside a paragraph is drawn line by line;
    // any other through the layout, clipped from the middle of its first
    // line to the middle of its last one, which touches only its own lines.
    if (band.FirstLineInParagraph > 0) {
        painter.setPen(Qt::black);
        int skip = band.FirstLineInParagraph;
        for (QTextBlock block = document.findBlock(band.From);
             block.isValid() && block.position() < band.To; block = block.next(), skip = 0) {
            const QTextLayout *layout = block.layout();
            for (int i = skip; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (block.position() + line.textStart() >= band.To)
                    break;
                line.draw(&painter, layout->position());
            }
        }
    } else {
        const qreal top = (band.Top + band.FirstLineBottom) / 2.0;
        const qreal bottom = (band.LastLineTop + band.Top + band.Height) / 2.0;
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, width, std::max(bottom - top, 1.0));
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
    }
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
