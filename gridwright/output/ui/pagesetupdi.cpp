/*
 * Edits four page margins held in m_margins. Each time the dialog shows, showEvent writes them
 * into four line edits as locale text. OK parses all four back and accepts only when every one
 * parses.
 */
#include "pagesetupdi.h"

#include "ui_pagesetupdi.h"

#include "gridwright/output/margins.h"
#include "platform/ui/messagebox.h"

#include <QLocale>

TPageSetupDi::TPageSetupDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPageSetupDi>())
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TPageSetupDi::CheckValues);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPageSetupDi::~TPageSetupDi() = default;

// index must be 0 to 3, which map to Edit1 through Edit4.
QLineEdit *TPageSetupDi::edit(int index) const
{
    QLineEdit *const edits[] = { ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4 };
    return edits[index];
}

void TPageSetupDi::setMargins(const Margins &margins)
{
    // The value is only stored; the edits are refilled at the next show.
    m_margins = margins;
}

void TPageSetupDi::showEvent(QShowEvent *event)
{
    // The edits are filled before the base showEvent, so the dialog appears with them already set.
    for (int i = 0; i < 4; ++i)
        edit(i)->setText(marginText(m_margins[std::size_t(i)], QLocale()));
    QDialog::showEvent(event);
}

void TPageSetupDi::CheckValues()
{
    // Values are parsed into a copy, so a failure part-way through leaves m_margins as it was.
    Margins taken;
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> margin = marginFromText(edit(i)->text(), QLocale());
        // The first field that fails to parse takes focus, and the dialog stays open.
        if (!margin) {
            platform::messageBox(this,
                                 QStringLiteral("Margin values must be numbers less than 10cm"),
                                 QStringLiteral("Number error"), QMessageBox::Critical);
            edit(i)->setFocus();
            return;
        }
        taken[std::size_t(i)] = *margin;
    }
    m_margins = taken;
    accept();
}
