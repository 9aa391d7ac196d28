/*
 * Runs the Save as Template dialog. The user picks an existing template name or types a new one.
 * showTemplateDialog runs it modally and hands back the text, with an empty string standing for a
 * cancel.
 */
#include "templatedi.h"

#include "help.h"
#include "ui_templatedi.h"

TTemplateDi::TTemplateDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTemplateDi>())
{
    ui->setupUi(this);
    // OK follows the edit text: it is disabled whenever the text becomes empty and enabled again
    // once something is typed.
    connect(ui->TemName, &QComboBox::editTextChanged, this,
            [this](const QString &text) { ui->OKBtn->setEnabled(!text.isEmpty()); });
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::SaveTemplate);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [this] { showHelp(this); });
}

TTemplateDi::~TTemplateDi() = default;

void TTemplateDi::setNames(const QStringList &names)
{
    ui->TemName->clear();
    ui->TemName->addItems(names);
    // The names are offered as choices, but the edit starts empty rather than showing the first
    // one.
    ui->TemName->setEditText(QString());
}

QString TTemplateDi::typedName() const
{
    return ui->TemName->currentText();
}

QString showTemplateDialog(QWidget *parent, const QStringList &names)
{
    TTemplateDi dialog(parent);
    dialog.setNames(names);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.typedName();
}
