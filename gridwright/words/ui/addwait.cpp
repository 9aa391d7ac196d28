/*
 * Shows progress for a word-list rewrite running on the GUI thread. Started sets up the labels and
 * shows the dialog or, when quiet, only a wait cursor; CountsChanged repaints the numbers at once;
 * StopRequested lets queued clicks run. While m_running is set, Cancel, Escape and closing the
 * window all call StopAdding instead of closing.
 */
#include "addwait.h"

#include "ui_addwait.h"

#include <QApplication>
#include <QCloseEvent>

namespace {

void showNumber(QLabel *label, int value)
{
    label->setText(QString::number(value));
    // The rewrite runs on this thread: paint now, not when it ends.
    label->repaint();
}

} // namespace

TAddWaitDi::TAddWaitDi(QWidget *Owner) : QDialog(Owner), m_ui(new Ui::TAddWaitDi)
{
    m_ui->setupUi(this);
    // Qt deletes the dialog once it closes, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Modeless, yet while it is up nothing else of the program takes input.
    setWindowModality(Qt::ApplicationModal);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TAddWaitDi::DoCancel);
    connect(m_ui->OkBtn, &QPushButton::clicked, this, &TAddWaitDi::DoOK);
}

TAddWaitDi::~TAddWaitDi()
{
    // Pairs a wait cursor set by a quiet start that never reached Finish or Failed.
    restoreCursor();
}

void TAddWaitDi::Started(const RewriteStart &Start)
{
    m_stopped = false;
    m_running = true;
    CloseWhenDone = Start.CloseWhenDone;
    m_clearCaption = Start.ClearCaptionWhenDone;
    m_ui->Label1->setText(Start.Caption);
    m_ui->AddingFrom->setText(Start.Source);
    // Counters is a bit mask; a counter it lacks shows greyed out.
    m_ui->Label4->setEnabled(Start.Counters & AddedCounter);
    m_ui->AddedNumber->setEnabled(Start.Counters & AddedCounter);
    m_ui->Label3->setEnabled(Start.Counters & DuplicateCounter);
    m_ui->NumDup->setEnabled(Start.Counters & DuplicateCounter);
    m_ui->Label5->setEnabled(Start.Counters & RemovedCounter);
    m_ui->RemovedNumber->setEnabled(Start.Counters & RemovedCounter);
    m_ui->Label6->setEnabled(Start.Counters & SkippedCounter);
    m_ui->SkippedNumber->setEnabled(Start.Counters & SkippedCounter);
    if (Start.Quiet) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursorSet = true;
    } else {
        show();
        // Lets the dialog paint before the rewrite keeps the thread busy.
        QCoreApplication::processEvents();
    }
}

void TAddWaitDi::LengthStarted(int L)
{
    SetWordLens(L);
}

void TAddWaitDi::CountsChanged(const RewriteCounts &Counts)
{
    SetAddedNumber(Counts.AddedCount);
    SetNumDup(Counts.DuplicateCount);
    SetRemovedNumber(Counts.RemovedCount);
    showNumber(m_ui->SkippedNumber, Counts.SkippedCount);
    m_ui->ReadAs->setText(Counts.ReadAs);
    m_ui->ReadAs->setVisible(!Counts.ReadAs.isEmpty());
}

bool TAddWaitDi::StopRequested()
{
    // Runs queued events, so a Cancel click made during the rewrite is handled before m_stopped is
    // read.
    QCoreApplication::processEvents();
    return m_stopped;
}

void TAddWaitDi::Finished()
{
    Finish();
}

void TAddWaitDi::Failed()
{
    // Cleared before close, or closeEvent would call StopAdding and keep the window open.
    m_running = false;
    restoreCursor();
    close();
}

void TAddWaitDi::Finish()
{
    // Cleared first for the same reason: a CloseWhenDone close must not be refused.
    m_running = false;
    m_ui->CancelBtn->hide();
    m_ui->OkBtn->show();
    m_ui->OkBtn->setDefault(true);
    // The source and the last length stay: a short rewrite ends before the
    // window is first drawn, and they tell what was done.
    if (m_clearCaption)
        m_ui->Label1->clear();
    restoreCursor();
    if (CloseWhenDone)
        close();
}

void TAddWaitDi::SetAddedNumber(int Value)
{
    showNumber(m_ui->AddedNumber, Value);
}

void TAddWaitDi::SetNumDup(int Value)
{
    showNumber(m_ui->NumDup, Value);
}

void TAddWaitDi::SetRemovedNumber(int Value)
{
    showNumber(m_ui->RemovedNumber, Value);
}

void TAddWaitDi::SetWordLens(int Value)
{
    showNumber(m_ui->WordLens, Value);
}

void TAddWaitDi::DoCancel()
{
    StopAdding();
}

void TAddWaitDi::DoOK()
{
    close();
}

void TAddWaitDi::reject()
{
    // Escape lands here; during a run it calls StopAdding instead of closing.
    if (m_running)
        StopAdding();
    else
        QDialog::reject();
}

void TAddWaitDi::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        StopAdding();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TAddWaitDi::restoreCursor()
{
    // Only a cursor this dialog pushed is popped, and clearing the flag makes a second call do
    // nothing.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    m_cursorSet = false;
}
