#include "editdi.h"

#include "ui_editdi.h"

TEditDi *EditDi = nullptr;

TEditDi::TEditDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TEditDi>())
{
    ui->setupUi(this);
}

TEditDi::~TEditDi() = default;
