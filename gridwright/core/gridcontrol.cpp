/*
 * Registers itself as its grid's observer, repaints on every square change or cursor move the grid
 * reports, sizes itself to the grid's columns and rows times the square size, and paints only the
 * palette background with an outline.
 */
#include "gridcontrol.h"

#include <QPaintEvent>
#include <QPainter>

TGridControl::TGridControl(TGrid *grid, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_gridFont(QStringLiteral("Arial"))
{
    m_grid->Observer = this;
    setFocusPolicy(Qt::StrongFocus);
}

TGridControl::~TGridControl()
{
    // The observer is cleared only while it is still this control, so an observer set later is not
    // dropped.
    if (m_grid->Observer == this)
        m_grid->Observer = nullptr;
}

void TGridControl::SetGridFont(const QFont &font)
{
    m_gridFont = font;
    update();
}

void TGridControl::SetCellSize(int cellSize)
{
    m_grid->CellSize = cellSize;
    // A 15-column grid of 20-pixel squares gives a width of 15 * 20 + 1 = 301 pixels.
    resize(m_grid->Cols * cellSize + 1, m_grid->Rows * cellSize + 1);
}

void TGridControl::squareChanged(TSquare &)
{
    update();
}

void TGridControl::cursorMoved(QPoint)
{
    update();
}

void TGridControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().base());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
