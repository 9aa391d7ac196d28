#pragma once

#include "gridwright/core/grid.h"

#include <QFont>
#include <QRegion>
#include <QTimer>
#include <QWidget>

// The on-screen control of a puzzle's grid: paints the grid through its
// painters and repaints only the cells the model reports as changed.
class TGridControl : public QWidget, public TGridObserver
{
    Q_OBJECT

public:
    TGridControl(TGrid *grid, QWidget *parent = nullptr);
    ~TGridControl() override;

    TGrid *Grid() const { return m_grid; }

    QFont GetGridFont() const { return m_grid->GetGridFont(); }
    void SetGridFont(const QFont &font) { m_grid->SetGridFont(font); }

    // The size of one square in pixels; the control takes the grid's size.
    void SetCellSize(int cellSize) { m_grid->SetCellSize(cellSize); }

    // Whether the puzzle window's fill is idle; the cursor shows only then.
    // While a fill runs, changed squares are repainted together, at most
    // every RepaintInterval ms: its tentative letters change thousands of
    // times a second, and a repaint after each would hold the fill up.
    void setFillIdle(bool idle);
    static constexpr int RepaintInterval = 20;

    QSize sizeHint() const override;

    void squareChanged(TSquare &square) override;
    void cursorMoved(QPoint pos) override;
    void statusText(const QString &text) override;
    void gridResized() override;

signals:
    void statusChanged(const QString &text);
    // A square, the cursor or the typing direction changed.
    void stateChanged();
    // A right click or a double click on a picture.
    void imageClicked(TPasteImage *image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Keyboard and mouse editing (gridcontrolinput.cpp).
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Tab changes the typing direction instead of the focus.
    bool focusNextPrevChild(bool next) override;

private:
    // The cell with its lines, bars and a cursor that may reach into it.
    QRect cellArea(QPoint pos) const;
    // The picture shown under a point of the control, or null.
    TPasteImage *imageUnder(QPoint p) const;
    // Scrolls the puzzle window so that the cursor square shows.
    void scrollToCursor();
    void repaintPending();

    TGrid *m_grid;
    QPoint m_shownCursor;
    bool m_fillIdle = true;
    QRegion m_pending; // squares changed during a fill, not yet repainted
    QRegion m_pendingFrame; // the same for the parent's ring round the grid
    QTimer m_repaintTimer;
};
