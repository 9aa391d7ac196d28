/*
 * Connects the puzzle window's pattern-editing menu items to the grid. The symmetry items form one
 * exclusive checkable group whose Tag property holds the symmetry value. The flip, remove-blanks,
 * remove-all-blocks and fill-blocks items call the matching grid operations. A symmetry change,
 * removing all blocks and an accepted block fill each set Grid->Modified.
 */
#include "cwwin.h"

#include "fillblockdi.h"
#include "grid.h"
#include "gridcontrol.h"
#include "history.h"
#include "ui_cwwin.h"

#include <QActionGroup>

void TCWWin::connectGridEditing()
{
    auto *symmetry = new QActionGroup(this);
    for (QAction *item : ui->SymMenu->actions()) {
        item->setCheckable(true);
        item->setChecked(item->property("Tag").toInt() == Grid->Symmetry);
        symmetry->addAction(item);
    }
    connect(symmetry, &QActionGroup::triggered, this, &TCWWin::DoChangeSym);
    // A puzzle read from a file brings its own symmetry.
    connect(ui->SymMenu, &QMenu::aboutToShow, this, [this] {
        // The check marks are set again each time the menu opens, so they follow Grid->Symmetry
        // however it was changed.
        for (QAction *item : ui->SymMenu->actions())
            item->setChecked(item->property("Tag").toInt() == Grid->Symmetry);
    });
    for (QAction *item : { ui->Flippattern1, ui->RemoveBlanks1, ui->RemBlockMen, ui->FillBlocks1 })
        item->setEnabled(true);
    connect(ui->Flippattern1, &QAction::triggered, this, [this] {
        Grid->FlipPattern();
        SetCellSize(Grid->CellSize);
    });
    connect(ui->RemoveBlanks1, &QAction::triggered, this, [this] { Grid->RemoveBlanks(); });
    connect(ui->RemBlockMen, &QAction::triggered, this, [this] {
        Grid->RemoveAllBlocks();
        Grid->Modified = true;
    });
    connect(ui->FillBlocks1, &QAction::triggered, this, &TCWWin::FillBlocks1Click);
}

void TCWWin::DoChangeSym(QAction *item)
{
    // The Tag property is read back as the symmetry value. The exclusive group unchecks the other
    // items.
    Grid->SetSymmetry(TSymmetry(item->property("Tag").toInt()));
    item->setChecked(true);
    Grid->Modified = true;
}

void TCWWin::FillBlocks1Click()
{
    // While the grid is locked for editing, the dialog is never shown.
    if (Grid->EditLocked())
        return;
    TFillBlockDi dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        Grid->FillBlocks(dialog.Tag());
        Grid->Modified = true;
    } else {
        // On cancel the grid is left unchanged, but the history is still told that the current
        // operation has ended.
        Grid->History->SetEndOp(true);
    }
}
