#include "cwwin.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/output/gridrender.h"
#include "ui_cwwin.h"

#include <QEvent>
#include <QPainter>

bool TCWWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->GridHolder && event->type() == QEvent::Paint) {
        QPainter painter(ui->GridHolder);
        DoPaint(painter);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TCWWin::DoPaint(QPainter &canvas)
{
    // The labels sit in the margin, which is one cell wide when they are on.
    if (Grid->SideLabels)
        DrawSideLabels(*Grid, canvas, 0, 0);
    // A void on the edge has no outer line, so only a thick border frames it.
    if (!Grid->ThickBorder && Grid->HasBorderVoids())
        return;
    const QRect area = GridControl->geometry();
    DrawFrame(area.left(), area.top(), area.left() + area.width(), area.top() + area.height(),
              canvas, 1);
}

void TCWWin::DrawFrame(int left, int top, int right, int bottom, QPainter &canvas, int yScale) const
{
    DrawGridFrame(*Grid, left, top, right, bottom, canvas, yScale);
}
