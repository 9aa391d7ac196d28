#include "anagdi.h"

#include "ui_anagdi.h"

TAnagDi *AnagDi = nullptr;

TAnagDi::TAnagDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAnagDi>())
{
    ui->setupUi(this);
}

TAnagDi::~TAnagDi() = default;
