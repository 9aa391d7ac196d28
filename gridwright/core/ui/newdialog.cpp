/*
 * Lets the user pick a template and a size for a new puzzle. The list holds the templates row for
 * row. Selecting or clicking a row copies that template's default size into the width and height
 * boxes, and a double click also accepts. Delete in the list removes the template and its file
 * after confirmation. DoCreate refills everything from the settings' default template and size.
 */
#include "newdialog.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/template.h"
#include "help.h"
#include "ui_newdialog.h"

#include "platform/ui/messagebox.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

TNewDialog::TNewDialog(TTemplateList &templates, const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TNewDialog>()), m_templates(templates),
      m_settings(settings)
{
    ui->setupUi(this);
    connect(ui->TemplateList, &QListWidget::currentRowChanged, this, &TNewDialog::DoClick);
    // A click on the template chosen already changes no row, yet brings
    // back its size after the edits changed it.
    connect(ui->TemplateList, &QListWidget::itemClicked, this, &TNewDialog::DoClick);
    connect(ui->TemplateList, &QListWidget::itemDoubleClicked, this, &TNewDialog::DoOK);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setHelpContext(this, HelpContext::NewPuzzle);
    connect(ui->ButtonBox, &QDialogButtonBox::helpRequested, this, [this] { showHelp(this); });
    ui->TemplateList->installEventFilter(this);
    DoCreate();
}

TNewDialog::~TNewDialog() = default;

void TNewDialog::DoCreate()
{
    // Blocked so that clearing and refilling the list fire no DoClick for the rows passed; the
    // size shown comes from the settings, set below.
    const QSignalBlocker blocker(ui->TemplateList);
    ui->TemplateList->clear();
    ui->TemplateList->addItems(m_templates.names());
    const int index = m_templates.indexOf(m_settings.DefTemplate);
    // A default template that is not in the list (indexOf gives -1) falls back to the first row.
    ui->TemplateList->setCurrentRow(index >= 0 ? index : 0);
    ui->WidthEdit->setValue(m_settings.DefX);
    ui->HeightEdit->setValue(m_settings.DefY);
}

void TNewDialog::DoClick()
{
    const int index = selectedIndex();
    // With no row selected (-1), or a row past the templates, the size stays as it is.
    if (index < 0 || index >= m_templates.size())
        return;
    QSize size;
    // A template without default sizes leaves the width and height boxes unchanged.
    if (m_templates.at(index)->GetDefSizes(size)) {
        ui->WidthEdit->setValue(size.width());
        ui->HeightEdit->setValue(size.height());
    }
}

void TNewDialog::DoOK()
{
    // The puzzle is made in the size of the template double-clicked.
    DoClick();
    accept();
}

void TNewDialog::DeleteTemplate(int row)
{
    QListWidget *list = ui->TemplateList;
    // Checked against the list's count, so the last remaining row is never deleted and an
    // out-of-range row does nothing.
    if (list->count() <= 1 || row < 0 || row >= list->count())
        return;
    const QString name = list->item(row)->text();
    if (platform::messageBox(this, QStringLiteral("Are you sure you want to delete %1?").arg(name),
                             QStringLiteral("Delete Template"), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The list stands in the templates' own order; a name can be there twice.
    if (row < m_templates.size()) {
        // Only a row backed by a template deletes a file. A row past the end of the templates is
        // removed from the list alone.
        QFile file(m_templates.at(row)->FileName);
        // A file that stays would bring the template back at the next start.
        if (file.exists() && !file.remove()) {
            platform::errorMessage(this, file.errorString());
            return;
        }
        // The template leaves the list only once its file is gone, so a failed remove leaves both
        // the widget list and the templates unchanged.
        m_templates.removeAt(row);
    }
    delete list->takeItem(row);
    // Selects the row that took the deleted row's place, or the new last row. For example,
    // deleting row 4 of 5 selects row 3. Through currentRowChanged, this also loads that
    // template's size.
    list->setCurrentRow(std::min(row, list->count() - 1));
}

int TNewDialog::selectedIndex() const
{
    return ui->TemplateList->currentRow();
}

int TNewDialog::newWidth() const
{
    return ui->WidthEdit->value();
}

int TNewDialog::newHeight() const
{
    return ui->HeightEdit->value();
}

bool TNewDialog::saveAsDefault() const
{
    return ui->SaveAsDefaultCheck->isChecked();
}

void TNewDialog::setSaveAsDefault(bool value)
{
    ui->SaveAsDefaultCheck->setChecked(value);
}

bool TNewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->TemplateList && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteTemplate(ui->TemplateList->currentRow());
        // Consumed, so the list gets no Delete key press of its own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
