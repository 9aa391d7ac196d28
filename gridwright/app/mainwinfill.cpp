#include "cwwin.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "mainwin.h"
#include "ui_cwwin.h"
#include "ui_mainwin.h"

#include "gridwright/core/grid.h"
#include "gridwright/words/fillthread.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

void TMain::connectFillControls()
{
    ui->AutoFindButton->setEnabled(true);
    connect(ui->AutoFindButton, &QToolButton::clicked, this, &TMain::DoAutoFill);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { DoAbortFill(FillCmdStop); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { DoAbortFill(FillCmdCancel); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { DoAbortFill(FillCmdRefill); });
    connect(ui->FillPriority, &QSlider::valueChanged, this, &TMain::DoChangePriority);
    connect(ui->MdiArea, &QMdiArea::subWindowActivated, this, &TMain::showWindowFill);
    dropFillButtonKeys();
}

// The buttons show the letters of the puzzle window's Fill menu keys (Alt+S,
// Alt+P, Alt+R), and the menu carries out those keys. A button that also
// claimed its letter would make each key ambiguous, and an ambiguous key does
// nothing at all.
void TMain::dropFillButtonKeys()
{
    for (QPushButton *button : { ui->Button1, ui->Button2, ui->Button3 })
        button->setShortcut(QKeySequence());
}

void TMain::SetFillToolbar(TFillState Mode)
{
    TCWWin *active = ActivePuzzle();
    if (active)
        active->ui->RefillMenu->setEnabled(Mode == flFinished);
    ui->Button1->setText(Mode == flFilling ? QStringLiteral("&Stop") : QStringLiteral("Acce&pt"));
    dropFillButtonKeys();

    const QList<QWidget *> fillControls
        = { ui->Label1, ui->FillPriority, ui->Button1, ui->Button2, ui->Button3 };
    // A tool-bar control hidden while it holds the focus hands it on down the
    // focus chain, into whichever puzzle comes next, and that one would come
    // to the front; the puzzle whose fill this is keeps it instead.
    if (active && ui->ToolBar->isAncestorOf(QApplication::focusWidget()))
        active->GridControl->setFocus();
    if (Mode == flIdle) {
        for (QWidget *w : std::as_const(m_hiddenForFill))
            w->show();
        m_hiddenForFill.clear();
    } else if (m_hiddenForFill.isEmpty()) {
        const QList<QWidget *> controls
            = ui->ToolBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : controls) {
            if (!fillControls.contains(w) && !w->isHidden()) {
                m_hiddenForFill << w;
                w->hide();
            }
        }
    }
    ui->Button1->setVisible(Mode != flIdle);
    ui->Button2->setVisible(Mode != flIdle);
    ui->Button3->setVisible(Mode == flFinished);
    ui->FillPriority->setVisible(Mode == flFilling);
    ui->Label1->setVisible(Mode != flIdle);
    // The label stands after the last button shown (the layout's order).
    if (Mode == flFilling)
        ui->Label1->setText(QStringLiteral("Fill Priority"));
    else if (Mode == flFinished)
        ui->Label1->setText(active ? active->FillCaption : QString());
    // The File commands a fill held back come back with it, whether or not
    // the menu is opened again before a shortcut is used.
    FileMenuClick();
}

void TMain::DoAutoFill()
{
    if (TCWWin *active = ActivePuzzle())
        active->AutoFillMenuClick();
}

void TMain::DoAbortFill(int tag)
{
    if (TCWWin *active = ActivePuzzle())
        active->FillCommand(tag);
}

void TMain::DoChangePriority(int position)
{
    if (TCWWin *active = ActivePuzzle())
        active->SetFillPriority(position);
}

void TMain::showWindowFill(QMdiSubWindow *sub)
{
    auto *window = sub ? qobject_cast<TCWWin *>(sub->widget()) : nullptr;
    SetFillToolbar(window ? window->FillState : flIdle);
    // The panels speak of the active puzzle only, and of nothing when none is.
    if (!window || !window->Fill) {
        StatusPanel0->clear();
        StatusPanel1->clear();
        if (window)
            window->Grid->UpdateStatus();
        return;
    }
    StatusPanel1->setText(window->Fill->StatusText);
    const QSignalBlocker quiet(ui->FillPriority);
    ui->FillPriority->setValue(window->Fill->Priority());
    window->ShowFillTime();
}
