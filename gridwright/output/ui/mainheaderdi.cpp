#include "mainheaderdi.h"

#include "ui_mainheaderdi.h"

TMainHeaderDi *MainHeaderDi = nullptr;

TMainHeaderDi::TMainHeaderDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TMainHeaderDi>())
{
    ui->setupUi(this);
}

TMainHeaderDi::~TMainHeaderDi() = default;
