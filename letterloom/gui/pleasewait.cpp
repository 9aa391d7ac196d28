#include "pleasewait.h"
#include "ui_pleasewait.h"

PleaseWait::PleaseWait(QWidget *parent) : QDialog(parent), ui(new Ui::PleaseWait)
{
    ui->setupUi(this);
    // Modal while shown, so nothing else can start inside a run; the run
    // keeps the events flowing so that Stop works.
    setWindowModality(Qt::ApplicationModal);
    connect(ui->CancelCommand, &QPushButton::clicked, this, &PleaseWait::CancelCommand_Click);
}

PleaseWait::~PleaseWait()
{
    delete ui;
}

void PleaseWait::CancelCommand_Click()
{
    emit stopRequested();
    hide();
}

void PleaseWait::reject()
{
    CancelCommand_Click();
}
