/*
 * Handles keyboard and mouse input on the grid control and keeps the cursor square in view. Keys
 * and clicks go to the grid's own KeyDown, GridKeyPress and mouse handlers. Page keys instead
 * scroll the enclosing scroll area, and presses on pictures only emit imageClicked.
 */
#include "gridcontrol.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

// The nearest ancestor that is a QScrollArea, or null.
static QScrollArea *scrollArea(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p))
            return area;
    }
    return nullptr;
}

void TGridControl::scrollToCursor()
{
    QScrollArea *area = scrollArea(this);
    if (!area || !area->widget() || m_grid->CellSize <= 0)
        return;
    const int a = m_grid->CellSize;
    // The centre of the cursor square; e.g. CellSize 20 and cursor (3,2) give (50,30).
    const QPoint centre((m_grid->CursorPos.x() - 1) * a + a / 2,
                        (m_grid->CursorPos.y() - 1) * a + a / 2);
    const QPoint inHolder = mapTo(area->widget(), centre);
    // Scroll values before scrolling, to tell whether ensureVisible moved anything.
    const int h = area->horizontalScrollBar()->value();
    const int v = area->verticalScrollBar()->value();
    // Half a cell plus the control's x offset in its parent, used for both axes.
    const int margin = a / 2 + pos().x();
    area->ensureVisible(inHolder.x(), inHolder.y(), margin, margin);
    // After a click the pointer stays on the square it clicked.
    if (m_grid->WarpMouse
        && (h != area->horizontalScrollBar()->value() || v != area->verticalScrollBar()->value()))
        QCursor::setPos(mapToGlobal(centre));
}

void TGridControl::keyPressEvent(QKeyEvent *event)
{
    TGrid &grid = *m_grid;
    const int key = event->key();
    // Page keys scroll the enclosing scroll area and are consumed even when there is none; while
    // busy or in the puzzle or solution view they fall through to the grid instead.
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && !grid.Busy && !grid.PuzzleView
        && !grid.SolutionView) {
        if (QScrollArea *area = scrollArea(this)) {
            area->verticalScrollBar()->triggerAction(key == Qt::Key_PageUp
                                                         ? QAbstractSlider::SliderPageStepSub
                                                         : QAbstractSlider::SliderPageStepAdd);
        }
        return;
    }
    if (grid.KeyDown(key, event->modifiers()))
        return;
    // Only text typed without Ctrl or Alt goes in as letters; any other key goes on to QWidget.
    if (!event->text().isEmpty()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        grid.GridKeyPress(event->text());
        return;
    }
    QWidget::keyPressEvent(event);
}

TPasteImage *TGridControl::imageUnder(QPoint p) const
{
    // The solution view shows no pictures.
    return m_grid->SolutionView ? nullptr : m_grid->ImageAt(p.x(), p.y());
}

void TGridControl::mousePressEvent(QMouseEvent *event)
{
    // Focus comes first, so the keys that follow reach this control.
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    // A picture takes its own presses: a right click opens its properties.
    if (TPasteImage *image = imageUnder(p)) {
        if (event->button() == Qt::RightButton)
            emit imageClicked(image);
        // Other buttons on a picture are swallowed and never reach the grid.
        return;
    }
    m_grid->MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TGridControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_grid->MouseMove(p.x(), p.y());
}

void TGridControl::mouseReleaseEvent(QMouseEvent *)
{
    m_grid->MouseUp();
}

void TGridControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (TPasteImage *image = imageUnder(p)) {
        if (event->button() == Qt::LeftButton)
            emit imageClicked(image);
        return;
    }
    // The press of a double click moves the cursor as a single press does.
    mousePressEvent(event);
    // The grid's double click comes after the press has moved the cursor.
    if (event->button() == Qt::LeftButton)
        m_grid->GridDblClick();
}

bool TGridControl::focusNextPrevChild(bool)
{
    // Returning false keeps Tab as a key press.
    return false;
}
