/*
 * Edits the cursor square and the selected squares through a modal property box: the box loads the
 * cursor square, each selected square marks where its properties differ, and on Accept the box's
 * square and colours go to the grid, which is then repainted.
 */
#include "cwwin.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/propertybox.h"
#include "ui_cwwin.h"

#include "gridwright/core/grid.h"

#include <algorithm>

void TCWWin::connectSquareProperties()
{
    ui->Squareproperties1->setEnabled(true);
    connect(ui->Squareproperties1, &QAction::triggered, this, &TCWWin::EditSquareProperties);
}

void TCWWin::EditSquareProperties()
{
    // A running fill owns the squares.
    if (Grid->Busy || Grid->EditLocked())
        return;
    TGrid &grid = *Grid;
    TPropertyBox box(grid, this);
    box.LoadSquare(*grid.CursorSquare());
    for (const auto &square : grid.Squares) {
        if (square->Selected)
            box.MarkMixedProperties(*square);
    }
    if (box.runModal() != QDialog::Accepted)
        return;
    ApplySquareProperties(grid, box.PropSquare(), box.chosenColors());
    // A new type can change lines, numbers and rectangles anywhere around.
    GridControl->update();
}
