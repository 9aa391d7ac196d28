#include "richlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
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

int textWindowLength = 0;

// Characters enough for a window about two million twips tall, a quarter of
// the height past which Qt's layout of one paragraph no longer ends in
// reasonable time; within bounds, as a rich text can have larger letters
// than its default font.
int measuredWindowLength(const QTextDocument &document, int width)
{
    const QFontMetricsF metrics(document.defaultFont(), twipsDevice());
    const double perLine = width / std::max(metrics.averageCharWidth(), 1.0);
    const double lines = 2'000'000 / std::max(metrics.lineSpacing(), 1.0);
    return int(std::clamp(perLine * lines, 20'000.0, 300'000.0));
}

} // namespace

void SetTextWindowLength(int length)
{
    textWindowLength = std::max(length, 0);
}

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

void TTextLines::DropLastLines(int count)
{
    m_lines.resize(std::size_t(std::max(int(m_lines.size()) - count, 0)));
    m_length = End();
}

TLaidOutText::TLaidOutText(std::unique_ptr<QTextDocument> document, int width)
    : m_document(std::move(document)), m_width(width), m_length(TextLength(*m_document))
{
    const int windowLength
        = textWindowLength > 0 ? textWindowLength : measuredWindowLength(*m_document, width);
    if (m_length > windowLength) {
        m_windowLength = windowLength;
        m_text = m_document->toPlainText();
    } else {
        layOut();
    }
}

TLaidOutText::TLaidOutText(TLaidOutText &&) noexcept = default;
TLaidOutText &TLaidOutText::operator=(TLaidOutText &&) noexcept = default;
TLaidOutText::~TLaidOutText() = default;

void TLaidOutText::layOut()
{
    LayOutInTwips(*m_document, m_width);
    m_lines = TTextLines(*m_document);
}

void TLaidOutText::SetWidth(int width)
{
    m_width = width;
    if (Windowed())
        m_window.reset();
    else
        layOut();
}

void TLaidOutText::makeWindow(int start, int length)
{
    const QTextBlock block = m_document->findBlock(start);
    QTextBlockFormat format = block.blockFormat();
    // A window that starts inside a paragraph goes on with its other lines.
    if (start != block.position())
        format.setTextIndent(0);
    for (;;) {
        const int end = std::min(start + length, m_length);
        QTextCursor source(m_document.get());
        source.setPosition(start);
        source.setPosition(end, QTextCursor::KeepAnchor);
        auto window = std::make_unique<QTextDocument>();
        window->setDefaultFont(m_document->defaultFont());
        window->setDefaultTextOption(m_document->defaultTextOption());
        QTextCursor into(window.get());
        into.insertFragment(source.selection());
        QTextCursor(window->begin()).setBlockFormat(format);
        LayOutInTwips(*window, m_width);
        m_window = std::move(window);
        m_windowStart = start;
        m_lines = TTextLines(*m_window);
        m_lastWindow = end >= m_length;
        if (m_lastWindow)
            return;
        m_lines.DropLastLines(2);
        if (m_lines.End() > 0)
            return;
        length *= 2;
    }
}

TTextBand TLaidOutText::FormatRange(int from, int maxHeight)
{
    if (!Windowed())
        return m_lines.FormatRange(from, maxHeight);
    int length = m_windowLength;
    if (!m_window || from < m_windowStart
        || (!m_lastWindow && from >= m_windowStart + m_lines.End()))
        makeWindow(from, length);
    for (;;) {
        TTextBand band = m_lines.FormatRange(from - m_windowStart, maxHeight);
        band.From += m_windowStart;
        band.To += m_windowStart;
        if (m_lastWindow || band.To < m_windowStart + m_lines.End())
            return band;
        // The band ran into the window's last lines: a window that starts
        // with the band holds more, and one that already does is too short
        // for the room.
        if (from == m_windowStart)
            length *= 2;
        makeWindow(from, length);
    }
}

void TLaidOutText::DisplayBand(QPainter &painter, const TTextBand &band, QPoint topLeft) const
{
    if (!Windowed()) {
        ::DisplayBand(painter, *m_document, band, topLeft);
        return;
    }
    TTextBand inWindow = band;
    inWindow.From -= m_windowStart;
    inWindow.To -= m_windowStart;
    ::DisplayBand(painter, *m_window, inWindow, topLeft);
}

QString TLaidOutText::Text(int from, int to) const
{
    const QString &text = Windowed() ? m_text : m_lines.PlainText();
    return text.mid(from, to - from);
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
