#include "databaseeditor.h"
#include "ui_databaseeditor.h"

#include "definitionbox.h"
#include "letterloom/core/letterloom1.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"
#include "welcome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

const QString Caption = QStringLiteral("Word List Editor");

// A plain-text box has no maximum length of its own. Text past the maximum
// is taken back as soon as it arrives, so the box never shows more than the
// record will keep.
void limitLength(QPlainTextEdit *edit, int maximum)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximum] {
        const int excess = int(edit->toPlainText().size()) - maximum;
        if (excess <= 0)
            return;
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position();
        // What was just typed or pasted stands before the cursor.
        if (end >= excess) {
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
        }
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

} // namespace

DatabaseEditor::DatabaseEditor(Letterloom1 &list, QWidget *parent)
    : QDialog(parent), chooseListFile(chooseWordListFile), ui(new Ui::DatabaseEditor),
      menuBar(new QMenuBar(this)), m_list(list), m_edits(list)
{
    ui->setupUi(this);
    layout()->setMenuBar(menuBar);
    QMenu *file = menuBar->addMenu(tr("&File"));
    file->addAction(tr("&Open"), this, &DatabaseEditor::OpenMenu_Click);
    file->addAction(tr("E&xit"), this, &DatabaseEditor::ExitMenu_Click);
    menuBar->addAction(tr("&Help"), this, &DatabaseEditor::helpRequested);

    connect(ui->AddButton, &QPushButton::clicked, this, &DatabaseEditor::AddButton_Click);
    connect(ui->EditButton, &QPushButton::clicked, this, &DatabaseEditor::EditButton_Click);
    connect(ui->DeleteButton, &QPushButton::clicked, this, &DatabaseEditor::DeleteButton_Click);
    connect(ui->OKButton, &QPushButton::clicked, this, &DatabaseEditor::OKButton_Click);
    connect(ui->CancelButton, &QPushButton::clicked, this, &DatabaseEditor::CancelButton_Click);
    connect(ui->DatabaseBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling)
            return;
        m_list.DatabaseBox.setCurrentIndex(row);
        followSelection();
        if (!m_entry)
            showSelected();
    });
    // Choosing the entry that is already current changes no row, yet the
    // user may have typed another word into the field since.
    connect(ui->DatabaseBox, &QListWidget::itemClicked, this, &DatabaseEditor::followSelection);
    limitLength(ui->DefinitionBox, WordRecord::DefinitionLength);
    keepOnOneLine(ui->DefinitionBox);
    connect(&m_list, &Letterloom1::listLoaded, this, &DatabaseEditor::fillBox);
    connect(&m_list, &Letterloom1::listClosed, this, &DatabaseEditor::fillBox);
    setEntryState(false);
    fillBox();
}

DatabaseEditor::~DatabaseEditor()
{
    delete ui;
}

void DatabaseEditor::DisableButtons()
{
    ui->AddButton->setEnabled(false);
    ui->EditButton->setEnabled(false);
    ui->DeleteButton->setEnabled(false);
}

void DatabaseEditor::EnableButtons()
{
    ui->AddButton->setEnabled(true);
    ui->EditButton->setEnabled(true);
    ui->DeleteButton->setEnabled(true);
}

void DatabaseEditor::setEntryState(bool entry)
{
    m_entry = entry;
    ui->AddButton->setVisible(!entry);
    ui->EditButton->setVisible(!entry);
    ui->DeleteButton->setVisible(!entry);
    ui->OKButton->setVisible(entry);
    ui->CancelButton->setVisible(entry);
    ui->DatabaseBox->setEnabled(!entry);
    ui->SearchString->setEnabled(!entry);
    // Outside the entry state the word and definition are only shown.
    ui->WordBox->setReadOnly(!entry);
    ui->DefinitionBox->setReadOnly(!entry);
    const QString grey = entry ? QString() : QStringLiteral("background-color: #C0C0C0");
    ui->WordBox->setStyleSheet(grey);
    ui->DefinitionBox->setStyleSheet(grey);
}

void DatabaseEditor::fillBox()
{
    m_filling = true;
    ui->DatabaseBox->clear();
    for (const SortedBox::Entry &e : m_list.DatabaseBox.entries())
        ui->DatabaseBox->addItem(e.text.trimmed());
    ui->DatabaseBox->setCurrentRow(m_list.DatabaseBox.currentIndex());
    m_filling = false;
    followSelection();
    ui->Label4->setText(m_list.ListPath);
    if (m_list.ListPath.isEmpty())
        DisableButtons();
    else
        EnableButtons();
    if (!m_entry)
        showSelected();
}

void DatabaseEditor::showSelected()
{
    const int row = m_list.DatabaseBox.currentIndex();
    if (row < 0 || row >= m_list.DatabaseBox.count()) {
        ui->WordBox->clear();
        ui->DefinitionBox->clear();
        return;
    }
    platform::runCommand(
        this,
        [&] {
            const WordRecord rec
                = ListEdits::readRecord(m_list.ListFile, m_list.DatabaseBox.itemData(row));
            ui->WordBox->setText(rec.Word);
            ui->DefinitionBox->setPlainText(rec.Definition);
        },
        Caption);
}

void DatabaseEditor::followSelection()
{
    // As in a combo box, the chosen entry becomes the field's text, which is
    // what Add, Edit and Delete look for.
    const int row = m_list.DatabaseBox.currentIndex();
    if (row >= 0 && row < m_list.DatabaseBox.count())
        ui->SearchString->setText(m_list.DatabaseBox.text(row).trimmed());
}

bool DatabaseEditor::rowNamesSearchText(int row) const
{
    const SortedBox &box = m_list.DatabaseBox;
    if (row < 0 || row >= box.count())
        return false;
    const QString key = trimSpaces(ui->SearchString->text());
    return key.compare(trimSpaces(box.text(row)), Qt::CaseInsensitive) == 0;
}

int DatabaseEditor::findSearchText()
{
    // The chosen entry is the one meant, even when its word is in the list
    // more than once: the search finds an entry only for another word.
    int found = m_list.DatabaseBox.currentIndex();
    if (!rowNamesSearchText(found)) {
        found = Letterloom1::FindWordInBox(ui->SearchString->text(), m_list.DatabaseBox);
        // Of equal entries the first, wherever the search happened to land.
        while (found > 0 && rowNamesSearchText(found - 1))
            --found;
    }
    if (found >= 0) {
        m_list.DatabaseBox.setCurrentIndex(found);
        ui->DatabaseBox->setCurrentRow(found);
    }
    return found;
}

void DatabaseEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The field starts empty but for the word of the entry shown as chosen,
    // which is then the one Edit and Delete act on.
    ui->SearchString->clear();
    fillBox();
}

void DatabaseEditor::AddButton_Click()
{
    const int found = findSearchText();
    ui->WordBox->clear();
    ui->DefinitionBox->clear();
    if (found < 0)
        ui->WordBox->setText(ui->SearchString->text().trimmed().left(WordRecord::WordLength));
    setEntryState(true);
    EditMode = false;
    ui->WordBox->setFocus();
}

void DatabaseEditor::EditButton_Click()
{
    const int found = findSearchText();
    if (found < 0) {
        QApplication::beep();
        return;
    }
    showSelected();
    setEntryState(true);
    EditMode = true;
    EditRecord = m_list.DatabaseBox.itemData(found);
    ui->WordBox->setFocus();
}

void DatabaseEditor::OKButton_Click()
{
    const QString word = ui->WordBox->text();
    const QString definition = ui->DefinitionBox->toPlainText();
    // A word or definition refused for its letters stays in the boxes, to
    // be mended or cancelled.
    if (!platform::runCommand(
            this, [&] { ListEdits::typedRecord(word, definition); }, Caption))
        return;
    platform::runCommand(
        this,
        [&] {
            if (EditMode)
                m_edits.editEntry(m_list.DatabaseBox.currentIndex(), word, definition);
            else
                m_edits.addEntry(word, definition);
        },
        Caption);
    setEntryState(false);
    fillBox();
}

void DatabaseEditor::CancelButton_Click()
{
    setEntryState(false);
    if (EditMode) {
        showSelected();
    } else {
        ui->WordBox->clear();
        ui->DefinitionBox->clear();
    }
}

void DatabaseEditor::DeleteButton_Click()
{
    const bool chosen = rowNamesSearchText(m_list.DatabaseBox.currentIndex());
    const int found = findSearchText();
    if (found < 0) {
        QApplication::beep();
        return;
    }
    // A typed word that is in the list more than once does not say which
    // entry to delete: the one now shown is deleted only when confirmed.
    if (!chosen && rowNamesSearchText(found + 1)
        && platform::messageBox(this,
                                tr("%1 is in the list more than once. Delete the entry shown?")
                                    .arg(trimSpaces(ui->SearchString->text())),
                                Caption, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
            != QMessageBox::Yes)
        return;
    platform::runCommand(
        this, [&] { m_edits.deleteEntry(found); }, Caption);
    fillBox();
}

void DatabaseEditor::OpenMenu_Click()
{
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    setEntryState(false);
    platform::runCommand(
        this, [&] { m_edits.openSource(path); }, Caption);
    fillBox();
}

void DatabaseEditor::ExitMenu_Click()
{
    close();
}

void DatabaseEditor::closeEvent(QCloseEvent *event)
{
    // Disabled while a puzzle is being generated from the list.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DatabaseEditor::done(int result)
{
    // Every way out (Exit, the frame, Escape) leaves the list compacted.
    if (!isEnabled())
        return;
    setEntryState(false);
    m_edits.leaveEditor();
    QDialog::done(result);
}
