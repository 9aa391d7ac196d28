#include "pagesetupdi.h"

#include "ui_pagesetupdi.h"

TPageSetupDi *PageSetupDi = nullptr;

TPageSetupDi::TPageSetupDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPageSetupDi>())
{
    ui->setupUi(this);
}

TPageSetupDi::~TPageSetupDi() = default;
