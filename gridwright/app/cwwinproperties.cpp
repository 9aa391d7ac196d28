// Grid > Properties, and the puzzle's Statistics and Information dialogs.

#include "cwwin.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/gridproperties.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/gridpropdialog.h"
#include "gridwright/core/ui/infodi.h"
#include "gridwright/core/ui/statdi.h"
#include "mainwin.h"
#include "ui_cwwin.h"

#include "platform/ui/commandboundary.h"

#include <QScrollBar>

// When set, it runs each dialog of this file in place of QDialog::exec, and what it returns counts
// as the dialog's result.
std::function<int(QDialog &)> TCWWin::execPuzzleDialog;

namespace {

int runDialog(QDialog &dialog)
{
    return TCWWin::execPuzzleDialog ? TCWWin::execPuzzleDialog(dialog) : dialog.exec();
}

// The Information dialog while it runs: Statistics opened from it belongs
// to it.
QPointer<TInfoDi> InfoDi;

} // namespace

void TCWWin::connectProperties()
{
    ui->Properties1->setEnabled(true);
    connect(ui->Properties1, &QAction::triggered, this, &TCWWin::ChangeGridProperties);
}

void TCWWin::ChangeGridProperties()
{
    // Parented to the main window when there is one, otherwise to this puzzle window.
    TGridPropDialog dialog(Main ? static_cast<QWidget *>(Main) : this);
    dialog.setValues(CurrentGridProperties(*Grid), Grid->Cols, Grid->Rows);
    // The dialog's apply hook; its bool is whatever platform::runCommand returns for checking and
    // applying the values.
    dialog.apply = [this](TGridPropDialog &d) { return ApplyGridProperties(d); };
    runDialog(dialog);
}

bool TCWWin::ApplyGridProperties(TGridPropDialog &dialog)
{
    return platform::runCommand(&dialog, [&] {
        // Every value is checked before any is applied.
        const TGridProperties values = dialog.values();
        CheckGridProperties(values, Grid->Cols, Grid->Rows);
        ui->ClientArea->horizontalScrollBar()->setValue(0);
        ui->ClientArea->verticalScrollBar()->setValue(0);
        // The first square no picture covers: a covered square takes no
        // cursor.
        Grid->HomeCursor();
        ::ApplyGridProperties(*Grid, values);
        // Worked out only after the new values are in the grid, since square size, zoom, columns
        // and rows all feed it.
        const int cell = PuzzleCellSize(logicalDpiY(), Grid->PuzzleSquareSize, Grid->Zoom,
                                        Grid->Cols, Grid->Rows);
        // With side labels the margin is one cell wide, say 30 for a 30 cell; without them it is
        // 15.
        Margin = Grid->SideLabels ? cell : 15;
        SetCellSize(cell);
        GridControl->update();
        update();
        updateCommands();
    });
}

void TCWWin::ShowStatistics()
{
    // Parented to the Information dialog while one runs, so Statistics opened from it sits over
    // it; otherwise to this window.
    TStatDi dialog(InfoDi ? static_cast<QWidget *>(InfoDi.data()) : this);
    dialog.showStatistics(*Grid);
    runDialog(dialog);
}

void TCWWin::ShowInformation()
{
    TInfoDi dialog(this);
    const QPointer<TInfoDi> outer = InfoDi;
    // The earlier value is kept and put back when this dialog ends, so the outer Information
    // dialog becomes current again.
    InfoDi = &dialog;
    dialog.setGrid(*Grid);
    connect(&dialog, &TInfoDi::statisticsRequested, this, &TCWWin::ShowStatistics);
    const int result = runDialog(dialog);
    InfoDi = outer;
    // Only on Accept does storeInto run on the grid; any other result leaves the grid as it was.
    if (result == QDialog::Accepted)
        dialog.storeInto(*Grid);
}
