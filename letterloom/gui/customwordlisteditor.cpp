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

// The procedures whose failures are reported, as the reports name them.
const QString AddLabel = QStringLiteral("CustomWordListEditor - AddButton_Click");
const QString DeleteLabel = QStringLiteral("CustomWordListEditor - DeleteButton.Click");
const QString LoadSourceLabel = QStringLiteral("CustomwordListEditor - LoadSourceDatabase");
const QString LoadDestLabel = QStringLiteral("CustomWordListEditor - LoadDestDatabase");
const QString ExitLabel = QStringLiteral("CustomWordListEditor - ExitMenu_Click");
const QString AddWordLabel = QStringLiteral("AddToDatabase - Command1_Click");

enum class Step { Done, Failed, Refused };

// Runs one step of a procedure. A failure is reported with the procedure's
// label, and the procedure goes on with its next step; one of the editor's
// own messages (a list not chosen, a name refused) is shown as it stands.
Step runStep(QWidget *parent, const QString &label, const std::function<void()> &step)
{
    try {
        step();
        return Step::Done;
    } catch (const ListFailure &failure) {
        Letterloom1::ReportError(label, failure.number(), failure.message());
        return Step::Failed;
    } catch (const std::exception &message) {
        platform::showFailure(parent, message, Caption);
        return Step::Refused;
    }
}

// The row the user has selected in a list, or -1.
int selectedRow(const QListWidget *widget)
{
    const QList<QListWidgetItem *> selected = widget->selectedItems();
    return selected.isEmpty() ? -1 : widget->row(selected.first());
}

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
    // The buttons follow what the user has selected, never the row that
    // merely has the focus: a list that gains the focus makes its first row
    // current without selecting it.
    connect(ui->DatabaseListBox, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRow(ui->DatabaseListBox);
        if (SelectionBusy || row < 0)
            return;
        SelectionBusy = true;
        ui->CustomWordListBox->clearSelection();
        ui->DatabaseListText->setText(ui->DatabaseListBox->item(row)->text());
        ui->AddButton->setEnabled(true);
        ui->DeleteButton->setEnabled(false);
        SelectionBusy = false;
    });
    connect(ui->CustomWordListBox, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectionBusy || selectedRow(ui->CustomWordListBox) < 0)
            return;
        SelectionBusy = true;
        ui->DatabaseListBox->clearSelection();
        ui->AddButton->setEnabled(false);
        ui->DeleteButton->setEnabled(true);
        SelectionBusy = false;
    });
    // A typed word that no entry matches is offered to the word-not-found
    // dialog by Add.
    connect(ui->DatabaseListText, &QLineEdit::textEdited, this, [this](const QString &text) {
        SelectionBusy = true;
        ui->DatabaseListBox->clearSelection();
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
    for (QListWidget *widget : { ui->DatabaseListBox, ui->CustomWordListBox }) {
        widget->clearSelection();
        widget->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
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
    // Refreshing reopens a destination closed by its compaction.
    runStep(this, LoadDestLabel, [this] { m_edits.refreshBoxes(); });
    fillLists();
}

void CustomWordListEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh();
}

void CustomWordListEditor::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Coming back to the editor, also from a dialog it opened, nothing is
    // chosen until the user chooses again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        clearSelections();
}

void CustomWordListEditor::AddButton_Click()
{
    const int row = selectedRow(ui->DatabaseListBox);
    bool askForWord = false;
    // Both lists are checked first; a source entry is copied as it is.
    if (runStep(this, AddLabel, [&] { askForWord = m_edits.transfer(row) < 0; }) == Step::Refused)
        return;
    if (askForWord) {
        AddToDatabase dialog(this);
        dialog.ui->WordBox->setText(ui->DatabaseListText->text().trimmed());
        while (runAddDialog && runAddDialog(dialog)) {
            const QString word = dialog.ui->WordBox->text();
            const QString definition = dialog.ui->DefinitionBox->text();
            // A word or definition refused for its letters comes back in the
            // dialog to be mended; no list takes it.
            if (runStep(this, AddWordLabel, [&] { ListEdits::typedRecord(word, definition); })
                == Step::Refused)
                continue;
            // One step per list, so that a list that cannot take the word
            // does not keep it from the other.
            if (dialog.ui->AddCheckBox0->isChecked())
                runStep(this, AddWordLabel,
                        [&] { m_edits.addNewWord(word, definition, true, false); });
            if (dialog.ui->AddCheckBox1->isChecked())
                runStep(this, AddWordLabel,
                        [&] { m_edits.addNewWord(word, definition, false, true); });
            break;
        }
    }
    ui->DatabaseListText->clear();
    fillLists();
}

void CustomWordListEditor::DeleteButton_Click()
{
    const int row = selectedRow(ui->CustomWordListBox);
    if (row < 0) {
        QApplication::beep();
        return;
    }
    runStep(this, DeleteLabel, [&] { m_edits.deleteDestEntry(row); });
    fillLists();
}

void CustomWordListEditor::OpenSourceMenu_Click()
{
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    runStep(this, LoadSourceLabel, [&] { m_edits.openSource(path); });
    fillLists();
}

void CustomWordListEditor::OpenDestinationMenu_Click()
{
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    runStep(this, LoadDestLabel, [&] { m_edits.openDest(path); });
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
    runStep(this, ExitLabel, [this] { m_edits.leaveTransfer(); });
    QDialog::done(result);
}
