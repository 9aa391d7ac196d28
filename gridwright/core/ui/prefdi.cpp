/*
 * Sets up the preferences dialog's form; PrefDi is a global pointer, null until assigned.
 */
#include "prefdi.h"

#include "ui_prefdi.h"

TPrefDi *PrefDi = nullptr;

TPrefDi::TPrefDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TPrefDi>())
{
    ui->setupUi(this);
}

TPrefDi::~TPrefDi() = default;
