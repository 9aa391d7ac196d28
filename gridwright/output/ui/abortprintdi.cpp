#include "abortprintdi.h"

#include "ui_abortprintdi.h"

TAbortPrintDi::TAbortPrintDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAbortPrintDi>())
{
    ui->setupUi(this);
    // No system menu: the only way out is Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCursor(Qt::WaitCursor);
    ui->CancelBtn->setCursor(Qt::ArrowCursor);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TAbortPrintDi::DoAbort);
}

TAbortPrintDi::~TAbortPrintDi() = default;

void TAbortPrintDi::setMessages(const QString &name, const QString &printer)
{
    ui->NameTxt->setText(name);
    ui->PrinterTxt->setText(printer);
}

QString TAbortPrintDi::nameText() const
{
    return ui->NameTxt->text();
}

QString TAbortPrintDi::printerText() const
{
    return ui->PrinterTxt->text();
}

void TAbortPrintDi::DoAbort()
{
    emit aborted();
}

void TAbortPrintDi::reject()
{
    // Escape cancels the print rather than hiding the window under it.
    DoAbort();
}
