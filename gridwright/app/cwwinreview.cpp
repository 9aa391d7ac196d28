// The puzzle window's Review/edit clues command.

#include "gridwright/output/ui/reviewdi.h"

#include "ui_cwwin.h"

#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "mainwin.h"

#include <QApplication>

void TCWWin::connectClueReview()
{
    ui->ReviewCluesMenu->setEnabled(true);
    connect(ui->ReviewCluesMenu, &QAction::triggered, this, &TCWWin::ReviewCluesMenuClick);
}

void TCWWin::ReviewCluesMenuClick()
{
    if (FillState != flIdle || Grid->EditLocked())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TReviewDi window(*Grid, Main ? Main->editDi() : nullptr, this);
    QApplication::restoreOverrideCursor();
    if (execReviewWindow)
        execReviewWindow(window);
    else
        window.exec();
    // The clue editor may have moved the cursor and changed the grid.
    GridControl->update();
}
