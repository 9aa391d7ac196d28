/*
 * A three-level browser for a clue database: starting letters, then the answers under the selected
 * start, then the clues of the selected answer. Each list item shows its text through the code
 * page and keeps the raw bytes in Qt::UserRole, and those bytes drive every lookup. A change of
 * start runs StartChange, which runs WordSelected, which runs SetButs. Lists are refilled with
 * their signals blocked, so each chain runs once and only where it is called. LoadDatabase creates
 * the ClueDatabaseEdits that every other action uses, so it must run first. TDataEditor saves
 * through the browser: DeleteClue for an edited entry, then addLine, then showEntry.
 */
#include "databrowser.h"

#include "ui_databrowser.h"
#include "ui_dataeditor.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/databaseclues.h"
#include "gridwright/core/textutils.h"
#include "gridwright/core/ui/help.h"

#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString databaseCaption = QStringLiteral("Clue Database");

std::string answerOf(const std::string &line)
{
    // The answer is everything before the first blank, e.g. "CAT Pet" gives "CAT". With no blank,
    // find returns npos and the whole line comes back.
    return line.substr(0, line.find(' '));
}

} // namespace

TDataBrowser::TDataBrowser(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDataBrowser>())
{
    ui->setupUi(this);
    connect(ui->StartLets, &QListWidget::currentRowChanged, this, [this] { StartChange(); });
    connect(ui->Words, &QListWidget::currentRowChanged, this, [this] { WordSelected(); });
    connect(ui->Clues, &QListWidget::currentRowChanged, this, [this] { SetButs(); });
    connect(ui->Clues, &QListWidget::itemDoubleClicked, this, [this] { AddButClick(true); });
    connect(ui->AddBut, &QPushButton::clicked, this, [this] { AddButClick(false); });
    connect(ui->EditBut, &QPushButton::clicked, this, [this] { AddButClick(true); });
    connect(ui->DeleteBut, &QPushButton::clicked, this, &TDataBrowser::DeleteClue);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TDataBrowser::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TDataBrowser::reject);
    ui->Clues->installEventFilter(this);
    setHelpContext(this, HelpContext::DatabaseManager);
}

TDataBrowser::~TDataBrowser() = default;

void TDataBrowser::setCharSet(int charSet)
{
    // Every conversion between stored bytes and shown text in this dialog goes through this code
    // page, and TDataEditor reads it through codePage().
    m_codePage = platform::CodePage(platform::CodePage::fromCharSet(charSet));
}

std::string TDataBrowser::selectedData(const QListWidget *list) const
{
    const QListWidgetItem *item = list->currentItem();
    // With no current item the result is empty, and WordSelected treats that as "no answer".
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TDataBrowser::selectRow(QListWidget *list, int row)
{
    // Signals are blocked so the caller chooses which refresh runs after the selection moves.
    const QSignalBlocker blocker(list);
    // The row is clamped to the last item. For example, deleting row 2 of 3 leaves 2 items, so row
    // 1 is selected. An empty list gives -1, which clears the selection.
    list->setCurrentRow(std::min(row, list->count() - 1));
}

void TDataBrowser::LoadDatabase(TClueDatabase &Database)
{
    // Replaces any earlier edit session, together with its pending changes.
    m_edits = std::make_unique<ClueDatabaseEdits>(Database);
    {
        const QSignalBlocker blocker(ui->StartLets);
        ui->StartLets->clear();
        // Starts are listed in the order storedStarts gives. showEntry later places new starts by
        // comparing bytes.
        for (const std::string &start : m_edits->storedStarts()) {
            auto *item = new QListWidgetItem(m_codePage.toQString(start), ui->StartLets);
            item->setData(Qt::UserRole, QByteArray::fromStdString(start));
        }
    }
    // The list's signals were blocked, so the first start is selected and loaded explicitly.
    selectRow(ui->StartLets, 0);
    StartChange();
}

void TDataBrowser::StartChange()
{
    {
        const QSignalBlocker clues(ui->Clues);
        const QSignalBlocker words(ui->Words);
        ui->Clues->clear();
        ui->Words->clear();
    }
    // An empty selection passes an empty start.
    m_edits->loadStart(selectedData(ui->StartLets));
    std::vector<std::string> answers = m_edits->answers();
    // Answers are ordered by byte value, not by the shown text.
    std::sort(answers.begin(), answers.end());
    int reselect = 0;
    {
        const QSignalBlocker blocker(ui->Words);
        for (const std::string &answer : answers) {
            // The count before appending is the row the matching item is about to take. The
            // default row is 0.
            if (answer == ReselectWord)
                reselect = ui->Words->count();
            auto *item = new QListWidgetItem(m_codePage.toQString(answer), ui->Words);
            item->setData(Qt::UserRole, QByteArray::fromStdString(answer));
        }
    }
    // Cleared so the reselection applies to this one refill only.
    ReselectWord.clear();
    selectRow(ui->Words, reselect);
    WordSelected();
}

void TDataBrowser::WordSelected()
{
    {
        const QSignalBlocker blocker(ui->Clues);
        ui->Clues->clear();
        const std::string answer = selectedData(ui->Words);
        if (!answer.empty()) {
            for (const std::string &clue : m_edits->clues(answer)) {
                auto *item = new QListWidgetItem(m_codePage.toQString(clue), ui->Clues);
                item->setData(Qt::UserRole, QByteArray::fromStdString(clue));
            }
        }
    }
    // The clue list was filled with its signals blocked, so the buttons are updated here.
    SetButs();
}

void TDataBrowser::SetButs()
{
    const bool selected = ui->Clues->currentItem() != nullptr;
    ui->EditBut->setEnabled(selected);
    ui->DeleteBut->setEnabled(selected);
}

void TDataBrowser::DeleteClue()
{
    const int clueRow = ui->Clues->currentRow();
    if (clueRow < 0)
        return;
    // findLine gives the line's index in startLines(), or a negative number when the pair is not
    // found; in that case nothing is removed.
    const int at = m_edits->findLine(selectedData(ui->Words), selectedData(ui->Clues));
    if (at < 0)
        return;
    m_edits->deleteLine(m_edits->startLines()[size_t(at)]);
    {
        const QSignalBlocker blocker(ui->Clues);
        delete ui->Clues->takeItem(clueRow);
    }
    // The next clue moves up into the same row, or the last clue is selected when the deleted one
    // was last.
    if (ui->Clues->count() > 0) {
        selectRow(ui->Clues, clueRow);
        SetButs();
        return;
    }
    // The answer has no clue left: it goes, and so does a start with no
    // answer left.
    const int wordRow = ui->Words->currentRow();
    {
        const QSignalBlocker blocker(ui->Words);
        delete ui->Words->takeItem(wordRow);
    }
    // Same pattern one level up: a neighbouring answer is selected and its clues are reloaded.
    if (ui->Words->count() > 0) {
        selectRow(ui->Words, wordRow);
        WordSelected();
        return;
    }
    const int startRow = ui->StartLets->currentRow();
    {
        const QSignalBlocker blocker(ui->StartLets);
        delete ui->StartLets->takeItem(startRow);
    }
    // With no starts left, every list is empty and SetButs disables Edit and Delete.
    if (ui->StartLets->count() > 0) {
        selectRow(ui->StartLets, startRow);
        StartChange();
    } else {
        SetButs();
    }
}

void TDataBrowser::AddButClick(bool editing)
{
    // The editor is a modal child of the browser and lives only for this call.
    TDataEditor editor(this);
    editor.ui->Clue->setFont(ui->Group->font());
    editor.ui->Explanation->addItems(m_explanations);
    // Clears the edit text after the items are added, so no explanation starts out chosen.
    editor.ui->Explanation->setEditText(QString());
    // Edit with no clue selected falls back to a new entry, and EditIndex stays -1.
    if (editing && ui->Clues->currentItem()) {
        const std::string answer = selectedData(ui->Words);
        const std::string clue = selectedData(ui->Clues);
        // SaveEntry only checks whether this is -1. The actual deletion re-finds the line from the
        // browser's current selection.
        editor.EditIndex = m_edits->findLine(answer, clue);
        editor.ui->Word->setText(m_codePage.toQString(answer));
        std::string format, explanation, text;
        // The stored clue is split into format, explanation and text, each converted for its own
        // field.
        SplitDatabaseClue(clue, format, explanation, text);
        editor.ui->Clue->setText(m_codePage.toQString(text));
        editor.ui->Format->setText(m_codePage.toQString(format));
        editor.ui->Explanation->setEditText(m_codePage.toQString(explanation));
    }
    // Tests install execEditor so the dialog can be answered without a modal loop.
    if (execEditor)
        execEditor(editor);
    else
        editor.exec();
}

void TDataBrowser::showEntry(const std::string &line)
{
    const QByteArray start = QByteArray::fromStdString(databaseStart(line));
    int row = 0;
    // Linear scan for the first start whose bytes are not less than the line's start. Inserting
    // there keeps the byte order.
    while (row < ui->StartLets->count()
           && ui->StartLets->item(row)->data(Qt::UserRole).toByteArray() < start)
        ++row;
    // The start is missing when the scan ran off the end or stopped on a different start.
    if (row == ui->StartLets->count()
        || ui->StartLets->item(row)->data(Qt::UserRole).toByteArray() != start) {
        const QSignalBlocker blocker(ui->StartLets);
        auto *item = new QListWidgetItem(m_codePage.toQString(start.toStdString()));
        item->setData(Qt::UserRole, start);
        ui->StartLets->insertItem(row, item);
    }
    selectRow(ui->StartLets, row);
    const std::string answer = answerOf(line);
    // StartChange selects this answer when it refills the word list.
    ReselectWord = answer;
    StartChange();
    // The new entry is the last of its clues: pending lines follow the
    // stored ones.
    const QByteArray clue = QByteArray::fromStdString(line.substr(answer.size() + 1));
    for (int i = ui->Clues->count() - 1; i >= 0; --i) {
        if (ui->Clues->item(i)->data(Qt::UserRole).toByteArray() == clue) {
            selectRow(ui->Clues, i);
            break;
        }
    }
    // selectRow blocked the clue list's signals, so the buttons are updated by hand.
    SetButs();
}

void TDataBrowser::OKBtnClick()
{
    // With nothing pending, OK closes at once and the file is not touched.
    if (m_edits && m_edits->pending()) {
        const QString caption = windowTitle();
        setWindowTitle(QStringLiteral("Updating database..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // runCommand reports whether apply finished. On false the dialog stays open with its edits
        // still pending.
        const bool written = platform::runCommand(
            this, [this] { m_edits->apply(); }, databaseCaption);
        // The cursor and title are restored on both outcomes, before the early return.
        QApplication::restoreOverrideCursor();
        setWindowTitle(caption);
        if (!written)
            return;
    }
    accept();
}

void TDataBrowser::reject()
{
    // The question is asked only when edits are pending; No keeps the dialog open.
    if (m_edits && m_edits->pending()
        && platform::messageBox(
               this, QStringLiteral("Database has changed. Are you sure you want to cancel?"),
               databaseCaption, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::No)
        return;
    QDialog::reject();
}

bool TDataBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Delete and Enter on the clue list are consumed, so the list's own handling of those keys
    // never runs.
    if (watched == ui->Clues && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteClue();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddButClick(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TDataEditor::TDataEditor(TDataBrowser *browser)
    : QDialog(browser), ui(std::make_unique<Ui::TDataEditor>()), Browser(browser)
{
    ui->setupUi(this);
    // Answers are stored in capitals, as the grid holds them.
    connect(ui->Word, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, so the position is saved and put back. textEdited
        // fires only on user edits, so this does not loop, while textChanged still fires for
        // ChangeWord.
        const int cursor = ui->Word->cursorPosition();
        ui->Word->setText(text.toUpper());
        ui->Word->setCursorPosition(cursor);
    });
    connect(ui->Word, &QLineEdit::textChanged, this, &TDataEditor::ChangeWord);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TDataEditor::OKBtnClick);
    connect(ui->NewBut, &QPushButton::clicked, this, &TDataEditor::NewButClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::DatabaseManager);
}

TDataEditor::~TDataEditor() = default;

std::string TDataEditor::bytes(const QString &text) const
{
    return Browser->codePage().fromQString(text);
}

std::string TDataEditor::answer() const
{
    std::string word = bytes(ui->Word->text());
    // The word is stripped of punctuation, so "A-B" counts as two characters and enables OK.
    return StripWordPunctuation(word);
}

void TDataEditor::ChangeWord()
{
    // Blanks and punctuation do not count: they are not stored.
    ui->OKBtn->setEnabled(answer().size() > 1);
}

void TDataEditor::OKBtnClick()
{
    // SaveEntry runs before accept, so the browser has its lists updated before this dialog
    // closes.
    SaveEntry();
    accept();
}

void TDataEditor::NewButClick()
{
    // Save New stores the current entry only when it is valid, then clears the fields for the next
    // one.
    if (answer().size() > 1)
        SaveEntry();
    // Set to -1 so the following save adds a line rather than replacing one.
    EditIndex = -1;
    ui->Word->clear();
    ui->Explanation->setEditText(QString());
    ui->Format->clear();
    ui->Clue->clear();
    ui->Word->setFocus();
}

void TDataEditor::SaveEntry()
{
    // Each field is converted to bytes in the browser's code page before the line is built.
    const std::string line
        = databaseEntryLine(bytes(ui->Word->text()), bytes(ui->Clue->text()),
                            bytes(ui->Format->text()), bytes(ui->Explanation->currentText()));
    // DeleteClue removes the browser's current clue, which is the one that was opened for editing.
    if (EditIndex != -1)
        Browser->DeleteClue();
    Browser->edits().addLine(line);
    // Shows the new line and selects its clue. A line added under a new start also adds that start
    // to the list.
    Browser->showEntry(line);
}
