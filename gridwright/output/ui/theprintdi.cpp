#include "theprintdi.h"

#include "ui_theprintdi.h"

TThePrintDi *ThePrintDi = nullptr;

TThePrintDi::TThePrintDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TThePrintDi>())
{
    ui->setupUi(this);
}

TThePrintDi::~TThePrintDi() = default;
