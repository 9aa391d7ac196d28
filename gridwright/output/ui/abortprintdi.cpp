#include "abortprintdi.h"

#include "ui_abortprintdi.h"

TAbortPrintDi *AbortPrintDi = nullptr;

TAbortPrintDi::TAbortPrintDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAbortPrintDi>())
{
    ui->setupUi(this);
}

TAbortPrintDi::~TAbortPrintDi() = default;
