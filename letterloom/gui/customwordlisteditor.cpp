#include "customwordlisteditor.h"
#include "ui_addtodatabase.h"
#include "ui_customwordlisteditor.h"

#include "definitionbox.h"
#include "letterloom/core/letterloom1.h"
#include "platform/ui/commandboundary.h"
#include "welcome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

namespace {

const QString Caption = QStringLiteral("Word Transfer");

void fillWidget(QListWidget *widget, const SortedBox &box)
{
    widget->clear();
    for (const SortedBox::Entry &e : box.entries())
        widget->addItem(e.text.trimmed());
}

} // namespace

AddToDatabase::AddToDatabase(QWidget *parent) : QDialog(parent), ui(new Ui::AddToDatabase)
{
    ui->setupUi(this);
    keepOnOneLine(ui->DefinitionBox);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

AddToDatabase::~AddToDatabase()
{
    delete ui;
}

CustomWordListEditor::CustomWordListEditor(Letterloom1 &list, QWidget *parent)
    : QDialog(parent), chooseListFile(chooseWordListFile),
      runAddDialog([](AddToDatabase &d) { return d.exec() == QDialog::Accepted; }),
      ui(new Ui::CustomWordListEditor), menuBar(new QMenuBar(this)), m_list(list), m_edits(list)
{
    ui->setupUi(this);
    layout()->setMenuBar(menuBar);
    QMenu *file = menuBar->addMenu(tr("&File"));
    file->addAction(tr("Open &Source Word List"), this,
                    &CustomWordListEditor::OpenSourceMenu_Click);
    file->addAction(tr("Open &Destination Word List"), this,
                    &CustomWordListEditor::OpenDestinationMenu_Click);
    file->addAction(tr("E&xit"), this, &CustomWordListEditor::ExitMenu_Click);
    menuBar->addAction(tr("&Help"), this, &CustomWordListEditor::helpRequested);

    connect(ui->AddButton, &QPushButton::clicked, this, &CustomWordListEditor::AddButton_Click);
    connect(ui->DeleteButton, &QPushButton::clicked, this,
            &CustomWordListEditor::DeleteButton_Click);
    connect(ui->DatabaseListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (SelectionBusy || row < 0)
            return;
        SelectionBusy = true;
        ui->CustomWordListBox->setCurrentRow(-1);
        ui->DatabaseListText->setText(ui->DatabaseListBox->item(row)->text());
        ui->AddButton->setEnabled(true);
        ui->DeleteButton->setEnabled(false);
        SelectionBusy = false;
    });
    connect(ui->CustomWordListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (SelectionBusy || row < 0)
            return;
        SelectionBusy = true;
        ui->DatabaseListBox->setCurrentRow(-1);
        ui->AddButton->setEnabled(false);
        ui->DeleteButton->setEnabled(true);
        SelectionBusy = false;
    });
    // A typed word that no entry matches is offered to the word-not-found
    // dialog by Add.
    connect(ui->DatabaseListText, &QLineEdit::textEdited, this, [this](const QString &text) {
        SelectionBusy = true;
        ui->DatabaseListBox->setCurrentRow(-1);
        SelectionBusy = false;
        ui->AddButton->setEnabled(!text.trimmed().isEmpty());
    });
}

CustomWordListEditor::~CustomWordListEditor()
{
    delete ui;
}

void CustomWordListEditor::clearSelections()
{
    SelectionBusy = true;
    ui->DatabaseListBox->setCurrentRow(-1);
    ui->CustomWordListBox->setCurrentRow(-1);
    SelectionBusy = false;
    ui->AddButton->setEnabled(false);
    ui->DeleteButton->setEnabled(false);
}

void CustomWordListEditor::fillLists()
{
    SelectionBusy = true;
    fillWidget(ui->DatabaseListBox, m_edits.sourceBox);
    fillWidget(ui->CustomWordListBox, m_edits.destBox);
    SelectionBusy = false;
    ui->SourceName->setText(m_list.ListPath);
    ui->DestinationName->setText(m_list.DestPath);
    clearSelections();
}

void CustomWordListEditor::refresh()
{
    platform::runCommand(
        this, [this] { m_edits.refreshBoxes(); }, Caption);
    fillLists();
}

void CustomWordListEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh();
}

void CustomWordListEditor::AddButton_Click()
{
    const int row = ui->DatabaseListBox->currentRow();
    bool askForWord = false;
    // Both lists are checked first; a source entry is copied as it is.
    if (!platform::runCommand(
            this, [&] { askForWord = m_edits.transfer(row) < 0; }, Caption))
        return;
    if (askForWord) {
        AddToDatabase dialog(this);
        dialog.ui->WordBox->setText(ui->DatabaseListText->text().trimmed());
        if (runAddDialog && runAddDialog(dialog)) {
            platform::runCommand(
                this,
                [&] {
                    m_edits.addNewWord(dialog.ui->WordBox->text(), dialog.ui->DefinitionBox->text(),
                                       dialog.ui->AddCheckBox0->isChecked(),
                                       dialog.ui->AddCheckBox1->isChecked());
                },
                Caption);
        }
    }
    ui->DatabaseListText->clear();
    fillLists();
}

void CustomWordListEditor::DeleteButton_Click()
{
    const int row = ui->CustomWordListBox->currentRow();
    if (row < 0) {
        QApplication::beep();
        return;
    }
    platform::runCommand(
        this, [&] { m_edits.deleteDestEntry(row); }, Caption);
    fillLists();
}

void CustomWordListEditor::OpenSourceMenu_Click()
{
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    platform::runCommand(
        this, [&] { m_edits.openSource(path); }, Caption);
    fillLists();
}

void CustomWordListEditor::OpenDestinationMenu_Click()
{
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    platform::runCommand(
        this, [&] { m_edits.openDest(path); }, Caption);
    fillLists();
}

void CustomWordListEditor::ExitMenu_Click()
{
    close();
}

void CustomWordListEditor::closeEvent(QCloseEvent *event)
{
    // Disabled while a puzzle is being generated from the current list.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CustomWordListEditor::done(int result)
{
    // Every way out leaves the destination compacted.
    if (!isEnabled())
        return;
    platform::runCommand(
        this, [this] { m_edits.leaveTransfer(); }, Caption);
    QDialog::done(result);
}
