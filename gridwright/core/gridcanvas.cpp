/*
 * Drawing helpers over QPainter for the grid painters. They fill a rectangle given by two corners
 * in any order and draw text placed by its top edge, even when y is flipped. They also turn a
 * stored letter byte into text through the default code page and keep a font height at one pixel
 * or more.
 */
#include "gridcanvas.h"

#include "platform/codepage.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace gridcanvas {

void fillRect(QPainter &canvas, int x1, int y1, int x2, int y2, TColor color)
{
    // Corners may come in any order: (10, 20) and (4, 5) give left 4, top 5, width 6 and height
    // 15.
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    if (width == 0 || height == 0)
        return;
    // The painter's brush pattern is kept, and a solid fill is used when the painter has no brush.
    canvas.fillRect(
        QRect(left, top, width, height),
        QBrush(::toQColor(color),
               canvas.brush().style() == Qt::NoBrush ? Qt::SolidPattern : canvas.brush().style()));
}

void textOut(QPainter &canvas, int x, int top, const QString &text, bool centred)
{
    const QFontMetrics metrics = canvas.fontMetrics();
    const int left = centred ? x - metrics.horizontalAdvance(text) / 2 : x;
    // A negative vertical scale means y grows upwards. The text is flipped back locally so it
    // reads upright, and top still marks its top edge.
    if (canvas.worldTransform().m22() < 0) {
        canvas.save();
        canvas.translate(left, top);
        canvas.scale(1, -1);
        canvas.drawText(0, metrics.ascent(), text);
        canvas.restore();
    } else {
        canvas.drawText(left, top + metrics.ascent(), text);
    }
}

QString letterText(char letter)
{
    return QString(
        QChar(platform::defaultCodePage().toUnicode(static_cast<unsigned char>(letter))));
}

int fontPixels(int height)
{
    // A negative height counts by its size, and 0 becomes 1.
    return std::max(std::abs(height), 1);
}

} // namespace gridcanvas
