/*
 * Paints the frame round the puzzle window's grid. An event filter on the grid's holder widget
 * takes over its painting, and DrawFrame fills four strips in the grid's line colour around the
 * grid control's rectangle.
 */
#include "cwwin.h"

#include "gridcontrol.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/gridcanvas.h"
#include "ui_cwwin.h"

#include <QEvent>
#include <QPainter>

bool TCWWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->GridHolder && event->type() == QEvent::Paint) {
        QPainter painter(ui->GridHolder);
        DoPaint(painter);
        // Returning true stops the holder's own painting.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TCWWin::DoPaint(QPainter &canvas)
{
    // A void on the edge has no outer line, so only a thick border frames it.
    if (!Grid->ThickBorder && Grid->HasBorderVoids())
        return;
    const QRect area = GridControl->geometry();
    DrawFrame(area.left(), area.top(), area.left() + area.width(), area.top() + area.height(),
              canvas, 1);
}

void TCWWin::DrawFrame(int left, int top, int right, int bottom, QPainter &canvas, int yScale) const
{
    const int lw = Grid->LineWidth;
    // t is the frame's thickness; h is how far it reaches past the left and top edges, g past the
    // right and bottom. E.g. LineWidth 1, BarWidth 3, thick border: h = 3 - 1 = 2, g = 3 - 0 - 1 =
    // 2.
    const int t = Grid->ThickBorder ? Grid->BarWidth : lw;
    const int h = t - (lw + 1) / 2;
    const int g = t - lw / 2 - 1;
    const int y = yScale;
    const TColor color = Grid->LineColor;
    canvas.save();
    canvas.setBrush(Qt::SolidPattern);
    using gridcanvas::fillRect;
    fillRect(canvas, left - h, (top - h) * y, left, y * (bottom + g), color);
    fillRect(canvas, left - h, (top - h) * y, right + g, y * top, color);
    fillRect(canvas, left - h, y * bottom, right + g, y * (bottom + g), color);
    fillRect(canvas, right, (top - h) * y, right + g, y * (bottom + g), color);
    canvas.restore();
}
