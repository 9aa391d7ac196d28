/*
 * Builds the New dialog's form; the global NewDialog pointer starts null.
 */
#include "newdialog.h"

#include "ui_newdialog.h"

TNewDialog *NewDialog = nullptr;

TNewDialog::TNewDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TNewDialog>())
{
    ui->setupUi(this);
}

TNewDialog::~TNewDialog() = default;
