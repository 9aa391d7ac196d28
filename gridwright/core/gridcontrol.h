#pragma once

#include "grid.h"

#include <QFont>
#include <QWidget>

// The on-screen control of a puzzle's grid. It shows the grid's area and
// keeps the letter font; the model tells it what changed.
class TGridControl : public QWidget, public TGridObserver
{
    Q_OBJECT

public:
    TGridControl(TGrid *grid, QWidget *parent = nullptr);
    ~TGridControl() override;

    TGrid *Grid() const { return m_grid; }

    QFont GetGridFont() const { return m_gridFont; }
    void SetGridFont(const QFont &font);

    // The size of one square in pixels; the control takes the grid's size.
    void SetCellSize(int cellSize);

    void squareChanged(TSquare &square) override;
    void cursorMoved(QPoint pos) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TGrid *m_grid;
    QFont m_gridFont;
};
