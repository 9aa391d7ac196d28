/*
 * Asks which spelling to favour. Each button ends the modal loop with its Choice value. Closing or
 * Escape rejects with 0, which ask returns as Cancelled.
 */
#include "installdi.h"

#include "ui_installdi.h"

TInstallDi::TInstallDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TInstallDi>())
{
    ui->setupUi(this);
    connect(ui->BritishButton, &QPushButton::clicked, this, [this] { done(British); });
    connect(ui->AmericanButton, &QPushButton::clicked, this, [this] { done(American); });
    connect(ui->CancelButton, &QPushButton::clicked, this, [this] { done(Cancelled); });
}

TInstallDi::~TInstallDi() = default;

TInstallDi::Choice TInstallDi::ask(QWidget *parent)
{
    TInstallDi dialog(parent);
    return Choice(dialog.exec());
}
