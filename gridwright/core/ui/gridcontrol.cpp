/*
 * Shows a TGrid and turns its observer callbacks into repaints. The control registers itself as
 * the grid's observer, turns changed squares and cursor moves into cell rectangles, and lets the
 * grid paint into them. While a fill runs, changed areas collect in pending regions that a
 * single-shot timer flushes; switching back to idle flushes them at once.
 */
#include "gridcontrol.h"

#include "gridwright/core/colors.h"
#include "gridwright/core/gridhost.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TGridControl::TGridControl(TGrid *grid, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_shownCursor(grid->CursorPos)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(RepaintInterval);
    connect(&m_repaintTimer, &QTimer::timeout, this, &TGridControl::repaintPending);
    m_grid->Observer = this;
    gridResized();
}

TGridControl::~TGridControl()
{
    // Clears the observer only if another control has not taken it over since.
    if (m_grid->Observer == this)
        m_grid->Observer = nullptr;
}

void TGridControl::setFillIdle(bool idle)
{
    if (m_fillIdle == idle)
        return;
    m_fillIdle = idle;
    if (idle) {
        m_repaintTimer.stop();
        // Flushes whatever a fill left pending before the timer would.
        repaintPending();
    }
    // The cursor cell repaints in both directions because the cursor shows only while idle.
    update(cellArea(m_grid->CursorPos));
}

QSize TGridControl::sizeHint() const
{
    return QSize(m_grid->Cols * m_grid->CellSize + 1, m_grid->Rows * m_grid->CellSize + 1);
}

QRect TGridControl::cellArea(QPoint pos) const
{
    const int a = m_grid->CellSize;
    // Positions are 1-based. E.g. CellSize 20, LineWidth 1, BarWidth 3: margin = 3 / 2 + 1 = 2, so
    // cell (1,1) gives a 24 by 24 rectangle from (-2,-2).
    const int margin = std::max(m_grid->LineWidth, m_grid->BarWidth) / 2 + 1;
    return QRect((pos.x() - 1) * a, (pos.y() - 1) * a, a, a)
        .adjusted(-margin, -margin, margin, margin);
}

void TGridControl::squareChanged(TSquare &square)
{
    emit stateChanged();
    const QRect area = cellArea(QPoint(square.Col, square.Row));
    // A void on the edge takes the window's frame away, and back.
    QRegion frame;
    const TGrid &grid = *m_grid;
    if (parentWidget()
        && (square.Col == 1 || square.Row == 1 || square.Col == grid.Cols
            || square.Row == grid.Rows)) {
        // Only the ring round the grid, not the grid under it.
        const int m = grid.BarWidth + 1;
        // geometry() is in the parent's coordinates, which the parent's update needs.
        const QRect inner = geometry();
        frame = QRegion(inner.adjusted(-m, -m, m, m)) - QRegion(inner);
    }
    if (!m_fillIdle) {
        m_pending += area;
        m_pendingFrame += frame;
        // Started only when not already running, so the first change of a burst sets the deadline
        // and later ones join it.
        if (!m_repaintTimer.isActive())
            m_repaintTimer.start();
        return;
    }
    update(area);
    if (!frame.isEmpty())
        parentWidget()->update(frame);
}

void TGridControl::repaintPending()
{
    if (!m_pending.isEmpty())
        update(m_pending);
    if (!m_pendingFrame.isEmpty() && parentWidget())
        parentWidget()->update(m_pendingFrame);
    m_pending = QRegion();
    m_pendingFrame = QRegion();
}

void TGridControl::cursorMoved(QPoint pos)
{
    emit stateChanged();
    update(cellArea(m_shownCursor));
    update(cellArea(pos));
    m_shownCursor = pos;
    scrollToCursor();
}

void TGridControl::statusText(const QString &text)
{
    emit statusChanged(text);
}

void TGridControl::gridResized()
{
    resize(sizeHint());
    update();
}

void TGridControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(gridHost().WindowColor()));
    painter.setClipRegion(event->region());
    m_grid->Paint(painter, m_fillIdle, hasFocus());
}

void TGridControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A selected cursor square shows the cursor only while focused.
    update(cellArea(m_grid->CursorPos));
}

void TGridControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update(cellArea(m_grid->CursorPos));
}
