#include "findworddi.h"

#include "ui_findworddi.h"

TFindWordDi *FindWordDi = nullptr;

TFindWordDi::TFindWordDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFindWordDi>())
{
    ui->setupUi(this);
}

TFindWordDi::~TFindWordDi() = default;
