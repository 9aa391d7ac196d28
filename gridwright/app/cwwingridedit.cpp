/*
 * Wires the grid's pattern commands: symmetry and view choices as checkable groups whose Tag
 * property holds the TSymmetry or TGridView value, plus flipping, blank and block removal, block
 * filling and clearing letters. Each command acts on Grid directly, and the two that open a dialog
 * check EditLocked first.
 */
#include "cwwin.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/history.h"
#include "gridwright/core/ui/fillblockdi.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "ui_cwwin.h"

#include "platform/ui/messagebox.h"

#include <QActionGroup>
#include <QMenu>

void TCWWin::connectGridEditing()
{
    // A QActionGroup is exclusive by default, so checking one symmetry unchecks the others; the
    // item whose Tag equals Grid->Symmetry starts checked.
    auto *symmetry = new QActionGroup(this);
    for (QAction *item : ui->SymMenu->actions()) {
        item->setCheckable(true);
        item->setChecked(item->property("Tag").toInt() == Grid->Symmetry);
        symmetry->addAction(item);
    }
    connect(symmetry, &QActionGroup::triggered, this, &TCWWin::DoChangeSym);
    auto *view = new QActionGroup(this);
    // Every view item is enabled and joins one exclusive group, with the edit view checked at the
    // start.
    for (QAction *item : ui->Viewpuzzle1->actions()) {
        item->setEnabled(true);
        item->setCheckable(true);
        view->addAction(item);
    }
    ui->Editview1->setChecked(true);
    connect(view, &QActionGroup::triggered, this, &TCWWin::SetPuzzleView);
    // A puzzle read from a file brings its own symmetry.
    connect(ui->SymMenu, &QMenu::aboutToShow, this, [this] {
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
    connect(ui->RemBlockMen, &QAction::triggered, this, [this] { Grid->RemoveAllBlocks(); });
    connect(ui->FillBlocks1, &QAction::triggered, this, &TCWWin::FillBlocks1Click);
    connect(ui->ClearLetters1, &QAction::triggered, this, &TCWWin::DoClearLetters);
}

void TCWWin::DoChangeSym(QAction *item)
{
    // The grid takes the symmetry from the item's Tag, and the puzzle counts as changed even when
    // the same symmetry is picked again.
    Grid->SetSymmetry(TSymmetry(item->property("Tag").toInt()));
    item->setChecked(true);
    Grid->Modified = true;
}

void TCWWin::SetPuzzleView(QAction *item)
{
    item->setChecked(true);
    Grid->SetView(TGridView(item->property("Tag").toInt()));
    // No editing outside the edit view.
    updateCommands();
}

void TCWWin::FillBlocks1Click()
{
    if (Grid->EditLocked())
        return;
    TFillBlockDi dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        Grid->FillBlocks(dialog.Tag());
        Grid->Modified = true;
    } else {
        // A cancelled dialog still marks the end of an operation in the grid's history.
        Grid->History->SetEndOp(true);
    }
}

void TCWWin::DoClearLetters()
{
    if (Grid->EditLocked())
        return;
    if (platform::messageBox(
            this,
            QStringLiteral(
                "Are you sure you want to delete all the letters and clues from this grid?"),
            QStringLiteral("Clear Letters"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // End marks on both sides of the loop keep the clearing of every square apart from the edits
    // before and after it.
    Grid->History->SetEndOp(true);
    for (const auto &square : Grid->Squares)
        Grid->ClearLetterAndClues(*square);
    Grid->History->SetEndOp(true);
    Grid->Modified = true;
    // The commands are refreshed at once so the menus follow the emptied grid.
    updateCommands();
}
