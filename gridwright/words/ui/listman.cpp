/*
 * Manages the word lists. It shows them by name, shows the words of one list (whole, or one letter
 * bucket at a time for large lists) and edits a word's text and score. Its menu commands create,
 * rename, delete, merge, import, export and rewrite lists. m_current is the list whose words are
 * shown; DoClearWords re-syncs it with the selection and runs after each command. Single-word
 * edits gather in m_edits and reach the list only through ApplyPendingEdits, usually after
 * AskSaveChanges asks, which most commands call before changing a list. File choosers, dialog
 * execution and progress windows go through replaceable function members.
 */
#include "listman.h"

#include "addwait.h"
#include "listmandialogs.h"
#include "ui_listman.h"

#include "gridwright/core/textutils.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryFile>

#include <algorithm>

namespace {

const QString managerCaption = QStringLiteral("Word Lists");

// Sets a wait cursor for its lifetime; the destructor restores the cursor even when a command
// throws.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The letter selector's rows: "..." below 'A', 'A' to 'Z', "..." above.
int letterRow(unsigned char firstLetterClass)
{
    // For example, 'C' gives row 3. Classes up to 64 give row 0, and anything above 'Z' gives row
    // 27.
    if (firstLetterClass >= 'A' && firstLetterClass <= 'Z')
        return firstLetterClass - 'A' + 1;
    return firstLetterClass <= 64 ? 0 : 27;
}

// Inverse of letterRow for rows 1 to 26 (row 3 gives 'C'). Row 0 gives 1 and row 27 gives 254, the
// values ListWords receives for the two outer rows.
unsigned char rowLetter(int row)
{
    if (row <= 0)
        return 1;
    return row >= 27 ? 254 : static_cast<unsigned char>('A' + row - 1);
}

// Shows the list as it is now once a command ends, however it ends.
class RefreshAfter
{
public:
    // The destructor also runs during unwinding, so a command that throws part-way still refreshes
    // the view.
    explicit RefreshAfter(TWordListDi &window) : m_window(window) { }
    ~RefreshAfter() { m_window.DoClearWords(); }

private:
    TWordListDi &m_window;
};

// Case-insensitive name order. addList keeps m_lists sorted by it, and the list box rows follow
// that order.
bool lessByName(const std::unique_ptr<TWordList> &a, const std::unique_ptr<TWordList> &b)
{
    return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
}

} // namespace

// Default for ChooseOpenFile.
QString ChooseManagerOpenFile(QWidget *Parent, const QString &Title, const QString &Dir,
                              const QString &Filter)
{
    return QFileDialog::getOpenFileName(Parent, Title, Dir, Filter);
}

// The file choosers and progress maker get defaults here and can be replaced afterwards. The event
// filters give TheLists and TheWords their Delete and Enter keys.
TWordListDi::TWordListDi(QWidget *Parent) : QDialog(Parent), ui(std::make_unique<Ui::TWordListDi>())
{
    ui->setupUi(this);
    ChooseOpenFile = &ChooseManagerOpenFile;
    ChooseSaveFile = [](QWidget *parent, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
    };
    MakeProgress = [](QWidget *owner) -> RewriteProgress * { return new TAddWaitDi(owner); };

    ui->TheWords->setItemDelegate(new WordLineDelegate(ui->TheWords));
    ui->TheWords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The word view is at least 16 'M's wide, and the letter selector at most "MMMM" plus 24 px.
    ui->TheWords->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    ui->LetList->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 24);
    ui->TheLists->installEventFilter(this);
    ui->TheWords->installEventFilter(this);
    // The list that shows selected is the one worked on; the box gaining
    // the focus makes a row current without selecting it.
    connect(ui->TheLists, &QListWidget::itemSelectionChanged, this, [this] { DoClearWords(); });
    connect(ui->TheLists, &QListWidget::itemDoubleClicked, this, [this] { DoShowWords(); });
    connect(ui->View, &QPushButton::clicked, this, [this] { command([this] { DoShowWords(); }); });
    // m_updating is set when DoShowWords moves the letter row itself; that path calls DoChangeLet
    // directly, so the slot skips it and the bucket is listed only once.
    connect(ui->LetList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_updating)
            command([this] { DoChangeLet(); });
    });
    connect(ui->TheWords, &QListWidget::currentRowChanged, this, [this] { DoWordSelected(); });
    connect(ui->EditWord, &QLineEdit::textEdited, this, [this] { DoChangeEdit(); });
    // A score change rewrites the current line just as a text edit does.
    connect(ui->WordScore, &QSpinBox::valueChanged, this, [this] { DoChangeEdit(); });
    connect(ui->ListInfoBox, &QPlainTextEdit::textChanged, this, [this] { ChangedInfo(); });
    connect(ui->ChangeInfoButton, &QPushButton::clicked, this,
            [this] { command([this] { DoChangeInfo(); }); });
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    setHelpContext(this, HelpContext::WordListManager);
    connect(ui->Button2, &QPushButton::clicked, this, [this] { showHelp(this); });

    // Each menu action runs its handler through command(), i.e. platform::runCommand with the
    // manager caption.
    const auto bind = [this](QAction *action, void (TWordListDi::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { command([this, handler] { (this->*handler)(); }); });
    };
    bind(ui->Newlist1, &TWordListDi::MakeNewList);
    bind(ui->Rename1, &TWordListDi::Rename1Click);
    bind(ui->DeleteList1, &TWordListDi::DoDelete);
    bind(ui->Addotherlists1, &TWordListDi::DoMerge);
    bind(ui->AddWords1, &TWordListDi::AddWords1Click);
    bind(ui->Addtextfile1, &TWordListDi::DoAddFile);
    bind(ui->Removewordsfrom1, &TWordListDi::DoRemoveWords);
    bind(ui->RemoveWords1, &TWordListDi::RemoveWords1Click);
    bind(ui->ChangeScores1, &TWordListDi::DoChangeScores);
    bind(ui->Characterset1, &TWordListDi::DoCharSet);
    bind(ui->PlainTextMenu, &TWordListDi::DoConvert);
    bind(ui->Plaintexttolist1, &TWordListDi::Plaintexttolist1Click);
    bind(ui->Cluedatabasewordstolist1, &TWordListDi::Cluedatabasewordstolist1Click);
    bind(ui->OldGridwrightlist1, &TWordListDi::ConvertOldList);
    // The buttons trigger the menu actions, so they run the same wrapped handlers.
    connect(ui->NewList, &QPushButton::clicked, ui->Newlist1, &QAction::trigger);
    connect(ui->Delete, &QPushButton::clicked, ui->DeleteList1, &QAction::trigger);
    connect(ui->AddBut, &QPushButton::clicked, ui->AddWords1, &QAction::trigger);
    // Every list command except New list waits until a list is selected.
    enableListCommands(false);
}

TWordListDi::~TWordListDi() = default;

void TWordListDi::SetLists(Lists *WordLists, Lists *Retired)
{
    // The vectors belong to the caller. Removed lists go to Retired when it is given, and nothing
    // starts selected.
    m_lists = WordLists;
    m_retired = Retired;
    fillLists(nullptr);
}

TWordList *TWordListDi::SelectedList() const
{
    const QList<QListWidgetItem *> selected = ui->TheLists->selectedItems();
    // The row indexes m_lists directly, which relies on fillLists adding the names in m_lists
    // order.
    const int row = selected.isEmpty() ? -1 : ui->TheLists->row(selected.first());
    return m_lists && row >= 0 && row < int(m_lists->size()) ? (*m_lists)[size_t(row)].get()
                                                             : nullptr;
}

void TWordListDi::command(const std::function<void()> &Command)
{
    platform::runCommand(this, Command, managerCaption);
}

int TWordListDi::execDialog(QDialog &Dialog)
{
    // A set ExecDialog replaces the modal exec for every dialog a command opens.
    return ExecDialog ? ExecDialog(Dialog) : Dialog.exec();
}

RewriteProgress *TWordListDi::progress()
{
    // Null when MakeProgress is unset.
    return MakeProgress ? MakeProgress(this) : nullptr;
}

QString TWordListDi::shown(std::string_view Bytes) const
{
    // Bytes are decoded with the current list's code page, or the default code page when no list
    // is current; stored is the reverse.
    return m_current ? m_current->codePage().toQString(Bytes)
                     : platform::defaultCodePage().toQString(Bytes);
}

std::string TWordListDi::stored(const QString &Text) const
{
    return m_current ? m_current->codePage().fromQString(Text)
                     : platform::defaultCodePage().fromQString(Text);
}

QStringList TWordListDi::listNames() const
{
    QStringList names;
    if (m_lists) {
        for (const auto &list : *m_lists)
            names << list->GetName();
    }
    return names;
}

// others and names are filled in parallel, so row i of a dialog built from names is others[i].
QStringList TWordListDi::otherListNames(std::vector<TWordList *> &others) const
{
    QStringList names;
    for (const auto &list : *m_lists) {
        if (list.get() != m_current) {
            others.push_back(list.get());
            names << list->GetName();
        }
    }
    return names;
}

void TWordListDi::fillLists(TWordList *Select)
{
    // Rebuilding the box selects nothing until Select is chosen again.
    const QSignalBlocker blocker(ui->TheLists);
    ui->TheLists->clear();
    int row = -1;
    if (m_lists) {
        for (size_t i = 0; i < m_lists->size(); ++i) {
            ui->TheLists->addItem((*m_lists)[i]->GetName());
            if ((*m_lists)[i].get() == Select)
                row = int(i);
        }
    }
    ui->TheLists->setCurrentRow(row);
}

TWordList *TWordListDi::addList(std::unique_ptr<TWordList> List)
{
    TWordList *added = List.get();
    // upper_bound puts the new list after any equal name. For example, "Beta" goes between "alpha"
    // and "Delta". The returned pointer stays owned by m_lists.
    const auto at = std::upper_bound(m_lists->begin(), m_lists->end(), List, lessByName);
    m_lists->insert(at, std::move(List));
    fillLists(added);
    DoClearWords();
    return added;
}

void TWordListDi::retire(TWordList *List)
{
    const auto it = std::find_if(m_lists->begin(), m_lists->end(),
                                 [List](const auto &list) { return list.get() == List; });
    if (it == m_lists->end())
        return;
    // Moving the owner into m_retired keeps the object alive, which lets Rename1Click pass the old
    // pointer to ListReplaced after retiring it.
    if (m_retired)
        m_retired->push_back(std::move(*it));
    else
        (void)it->release(); // still held by whoever gave the lists
    m_lists->erase(it);
}

void TWordListDi::enableListCommands(bool Enable)
{
    for (QAction *action : ui->WordListMenu->actions()) {
        // New list needs no selected list, so it stays enabled.
        if (action != ui->Newlist1)
            action->setEnabled(Enable);
    }
    ui->PlainTextMenu->setEnabled(Enable);
    for (QWidget *w : { static_cast<QWidget *>(ui->Delete), static_cast<QWidget *>(ui->View),
                        static_cast<QWidget *>(ui->AddBut) })
        w->setEnabled(Enable);
}

void TWordListDi::DoClearWords()
{
    // The selection is read first, but m_current changes only after pending edits are offered.
    // AskSaveChanges therefore still writes them to the list they were made on.
    TWordList *selected = SelectedList();
    if (m_edits.HasPending())
        command([this] { AskSaveChanges(); });
    m_edits.Clear();
    // m_updating keeps the info box fill from enabling the change-info button through ChangedInfo.
    m_updating = true;
    ui->TheWords->clear();
    ui->LetList->hide();
    ClearEditFields();
    m_current = selected;
    if (selected) {
        // The count is kept separately, so DeleteSelectedWord can lower it without reading the
        // list.
        m_shownCount = selected->WordCount();
        ShowWordCount();
        ui->ListInfoBox->setPlainText(shown(selected->Description()));
    } else {
        ui->CountText->clear();
        ui->ListInfoBox->clear();
    }
    m_updating = false;
    enableListCommands(selected != nullptr);
    ui->EditWord->setEnabled(false);
    ui->WordScore->setEnabled(false);
    ui->ChangeInfoButton->setEnabled(false);
}

void TWordListDi::ShowWordCount()
{
    ui->CountText->setText(QStringLiteral("%1 Words").arg(m_shownCount));
}

void TWordListDi::ClearEditFields()
{
    m_editRefused = false;
    // The caller's m_updating is restored, not cleared, because DoClearWords calls this with it
    // already set. Resetting m_editRefused lets the next refused word be reported again.
    const bool updating = m_updating;
    m_updating = true;
    ui->EditWord->clear();
    ui->WordScore->setValue(50);
    m_updating = updating;
}

void TWordListDi::showLines(const TStrings &Lines)
{
    // Blocked signals keep clearing and filling from running DoWordSelected once per row.
    const QSignalBlocker blocker(ui->TheWords);
    ui->TheWords->clear();
    QStringList items;
    items.reserve(Lines.Count());
    for (int i = 0; i < Lines.Count(); ++i)
        items << shown(Lines.Get(i));
    ui->TheWords->addItems(items);
    ui->TheWords->setCurrentRow(-1);
}

void TWordListDi::DoShowWords()
{
    if (!m_current)
        return;
    const BusyCursor busy;
    // processEvents lets the wait cursor appear before a long listing. Lists of
    // ListByLetterThreshold words or more open on the letter bucket of their first letter class.
    QCoreApplication::processEvents();
    if (m_current->WordCount() >= ListByLetterThreshold) {
        m_updating = true;
        ui->LetList->show();
        ui->LetList->setCurrentRow(letterRow(m_current->FirstLetterClass()));
        m_updating = false;
        DoChangeLet();
        return;
    }
    ui->LetList->hide();
    TSortWordStringList lines;
    lines.Sorted = true;
    m_current->ListWords(lines, 0);
    showLines(lines);
}

void TWordListDi::DoChangeLet()
{
    if (!m_current)
        return;
    const unsigned char letter = rowLetter(ui->LetList->currentRow());
    TSortWordStringList lines;
    lines.Sorted = true;
    m_current->ListWords(lines, letter);
    // m_edits receives the bucket's lines and its letter before they are shown.
    m_edits.ApplyToBucket(lines, letter);
    showLines(lines);
    ClearEditFields();
    ui->EditWord->setEnabled(false);
    ui->WordScore->setEnabled(false);
}

void TWordListDi::DoWordSelected()
{
    QListWidgetItem *item = ui->TheWords->currentItem();
    if (!item) {
        ClearEditFields();
        ui->EditWord->setEnabled(false);
        ui->WordScore->setEnabled(false);
        return;
    }
    // Lines are "word<TAB>score". A line without a tab gives score 0 through value(1).toInt().
    const QStringList parts = item->text().split(QLatin1Char('\t'));
    m_editRefused = false;
    // setValue fires valueChanged; m_updating keeps DoChangeEdit from treating the fill as an
    // edit.
    m_updating = true;
    ui->EditWord->setText(parts.first());
    ui->WordScore->setValue(parts.value(1).toInt());
    m_updating = false;
    ui->EditWord->setEnabled(true);
    ui->WordScore->setEnabled(true);
}

void TWordListDi::DoChangeEdit()
{
    QListWidgetItem *item = ui->TheWords->currentItem();
    // An empty score box, or a fill in progress, changes nothing.
    if (m_updating || !item || !m_current || ui->WordScore->text().isEmpty())
        return;
    const TypedWord typed = ReadTypedWord(ui->EditWord->text(), m_current->codePage());
    // A word the list cannot hold leaves the line as it was, and what was
    // typed stays in the box to be mended. The user is told once, not at
    // every key until it is mended.
    if (typed.Refused) {
        if (!m_editRefused) {
            m_editRefused = true;
            platform::errorMessage(this, typed.Why, windowTitle());
        }
        return;
    }
    m_editRefused = false;
    // ChangeWord takes the old line as bytes and returns the new line, which replaces the shown
    // one.
    const std::string line
        = m_edits.ChangeWord(stored(item->text()), typed.Word, ui->WordScore->value());
    item->setText(shown(line));
}

void TWordListDi::DeleteSelectedWord()
{
    const int row = ui->TheWords->currentRow();
    if (row < 0 || !m_current)
        return;
    const std::string line = stored(ui->TheWords->item(row)->text());
    // The word is the part before the tab. Only a non-empty word becomes a pending removal, but
    // the row is removed from the view either way.
    const std::string word = line.substr(0, line.find('\t'));
    if (!word.empty())
        m_edits.RemoveWord(word);
    delete ui->TheWords->takeItem(row);
    --m_shownCount;
    ShowWordCount();
    // The row that moves into place becomes current. For example, deleting row 2 of 5 selects the
    // former row 3 at index 2, while deleting the last row leaves none selected.
    if (row < ui->TheWords->count()) {
        ui->TheWords->setCurrentRow(row);
        DoWordSelected();
    } else {
        ui->TheWords->setCurrentRow(-1);
        ClearEditFields();
        ui->EditWord->setEnabled(false);
        ui->WordScore->setEnabled(false);
    }
}

void TWordListDi::ChangedInfo()
{
    // Ignores fills made while m_updating is set, so only user typing enables the button.
    if (!m_updating && m_current)
        ui->ChangeInfoButton->setEnabled(true);
}

void TWordListDi::DoChangeInfo()
{
    if (!m_current)
        return;
    std::string description = stored(ui->ListInfoBox->toPlainText());
    // The description is cut to at most 255 bytes after conversion to the list's code page.
    description.resize(std::min<size_t>(description.size(), 255));
    m_current->WriteDescription(description);
    ui->ChangeInfoButton->setEnabled(false);
}

void TWordListDi::AskSaveChanges()
{
    // Yes writes the edits quietly; No drops them. Either way none stay pending.
    if (!m_edits.HasPending() || !m_current)
        return;
    const auto answer = platform::messageBox(
        this, QStringLiteral("Do you want to save changes to %1?").arg(m_current->GetName()),
        QStringLiteral("Confirm"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        ApplyPendingEdits(true);
    else
        m_edits.Clear();
}

void TWordListDi::ApplyPendingEdits(bool Quiet)
{
    if (!m_edits.HasPending() || !m_current)
        return;
    // UpdateWords gets both pending sets at once, and they are cleared afterwards.
    UpdateWords(*m_current, m_edits.PendingAdded, m_edits.PendingRemoved, Quiet, progress());
    m_edits.Clear();
}

bool TWordListDi::ConfirmCharSets(TWordList &List1, TWordList &List2)
{
    // Lists with equal character sets pass without a question.
    if (List1.CharSet() == List2.CharSet())
        return true;
    return platform::messageBox(this,
                                QStringLiteral("Word lists %1 and %2 \nhave different character "
                                               "sets. Using them together\nmay cause "
                                               "unpredictable results. Continue anyway?")
                                    .arg(List1.GetName(), List2.GetName()),
                                QStringLiteral("Word Lists"), QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void TWordListDi::MakeNewList()
{
    TListNameDi dialog(this, TListNameDi::NewList, listNames());
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    // The new list is inserted in name order and selected.
    addList(CreateNewList(ListDir, dialog.Name(), listNames(), {}, DefCharSet));
}

void TWordListDi::Rename1Click()
{
    TWordList *list = m_current;
    if (!list)
        return;
    // Pending edits are settled first, because the renamed list replaces this object.
    AskSaveChanges();
    QStringList others = listNames();
    others.removeAll(list->GetName());
    TListNameDi dialog(this, TListNameDi::Rename, others, list->GetName());
    if (execDialog(dialog) != QDialog::Accepted || dialog.Name() == list->GetName())
        return;
    std::unique_ptr<TWordList> renamed = RenameList(*list, dialog.Name(), listNames());
    retire(list);
    // m_current is cleared because the retired object has left m_lists; addList then selects the
    // renamed list.
    m_current = nullptr;
    TWordList *now = addList(std::move(renamed));
    if (ListReplaced)
        ListReplaced(list, now);
}

void TWordListDi::DoDelete()
{
    TWordList *list = m_current;
    if (!list)
        return;
    if (platform::messageBox(
            this, QStringLiteral("Are you sure you want to delete %1?").arg(list->GetName()),
            QStringLiteral("Confirm"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A delete failure counts only when the file still exists, so an already-missing file lets the
    // list go.
    if (!list->DeleteListFile() && QFileInfo::exists(list->FileName))
        throw WordListError(QStringLiteral("Cannot delete file \"%1\"").arg(list->FileName));
    // Edits to a deleted list are dropped without asking.
    m_edits.Clear();
    retire(list);
    m_current = nullptr;
    fillLists(nullptr);
    DoClearWords();
}

void TWordListDi::DoMerge()
{
    TWordList *list = m_current;
    if (!list)
        return;
    AskSaveChanges();
    std::vector<TWordList *> others;
    TMergeDi dialog(this, list->GetName(), otherListNames(others));
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    std::vector<TWordList *> chosen;
    // Each chosen list is confirmed separately; declined ones are left out, and nothing runs if
    // none remain.
    for (int row : dialog.SelectedRows()) {
        if (ConfirmCharSets(*list, *others[size_t(row)]))
            chosen.push_back(others[size_t(row)]);
    }
    if (chosen.empty())
        return;
    // Created only once a merge will run, so the refresh follows the merge even if it throws.
    const RefreshAfter refresh(*this);
    MergeLists(*list, chosen, dialog.ChangeBy(), dialog.KeepExisting(), dialog.AdjustOnly(),
               progress());
}

void TWordListDi::AddWords1Click()
{
    if (!m_current)
        return;
    TEditAddDi dialog(this, m_current->codePage());
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    // AskSaveChanges is not called here, so any edits already pending are written together with
    // the added words.
    for (const std::string &word : dialog.ScoredWords())
        m_edits.AddWord(word);
    ApplyPendingEdits(false);
    DoClearWords();
}

void TWordListDi::DoAddFile()
{
    ChooseTextFile(false);
}

void TWordListDi::DoRemoveWords()
{
    TWordList *list = m_current;
    if (!list)
        return;
    AskSaveChanges();
    std::vector<TWordList *> others;
    TRemoveDi dialog(this, list->GetName(), otherListNames(others));
    // A dialog accepted with no row selected does nothing.
    if (execDialog(dialog) != QDialog::Accepted || dialog.SelectedRow() < 0)
        return;
    TWordList &other = *others[size_t(dialog.SelectedRow())];
    if (!ConfirmCharSets(*list, other))
        return;
    RemoveListWords(*list, other, progress());
    DoClearWords();
}

void TWordListDi::RemoveWords1Click()
{
    if (!m_current)
        return;
    TRemoveWordsDi dialog(this);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    // Each line is read as a typed word; lines whose Word comes back empty are skipped.
    for (const QString &line : dialog.Lines()) {
        const std::string word = ReadTypedWord(line, m_current->codePage()).Word;
        if (!word.empty())
            m_edits.RemoveWord(word);
    }
    ApplyPendingEdits(false);
    DoClearWords();
}

void TWordListDi::DoChangeScores()
{
    if (!m_current)
        return;
    AskSaveChanges();
    TChangeScDi dialog(this);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    ChangeScores(*m_current, dialog.ByDelta(), dialog.Value(), dialog.Key());
    DoClearWords();
}

void TWordListDi::DoCharSet()
{
    if (!m_current)
        return;
    TCharSetDi dialog(this, m_current->CharSet());
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    // Placed before the early return, so the view refreshes even when nothing changes.
    const RefreshAfter refresh(*this);
    // No set chosen (the list has none of the six): nothing changes.
    const int charSet = dialog.CharSet();
    if (charSet < 0)
        return;
    // The header is rewritten only for a different set. The default is saved whenever asked, even
    // when it equals the list's set.
    if (charSet != m_current->CharSet())
        m_current->WriteHeader(charSet);
    if (dialog.SaveAsDefault()) {
        DefCharSet = charSet;
        if (SaveDefaultCharSet)
            SaveDefaultCharSet(charSet);
    }
}

void TWordListDi::DoConvert()
{
    if (!m_current)
        return;
    // The text shows the list with the edits the user has made to it.
    AskSaveChanges();
    // Proposes a file named after the list, with ".txt", in the folder of the list's file.
    const QString proposed = QFileInfo(m_current->FileName).path() + QLatin1Char('/')
        + m_current->GetName() + QStringLiteral(".txt");
    const QString fileName
        = ChooseSaveFile(this, proposed, QStringLiteral("Text File (*.txt *.TXT)"));
    if (fileName.isEmpty())
        return;
    const BusyCursor busy;
    ExportText(*m_current, fileName);
}

void TWordListDi::Plaintexttolist1Click()
{
    ChooseTextFile(true);
}

void TWordListDi::ChooseTextFile(bool ToNewList)
{
    // Converting to a new list needs no selected list; adding to one does.
    if (!ToNewList && !m_current)
        return;
    AskSaveChanges();
    const QString fileName
        = ChooseOpenFile(this,
                         ToNewList ? QStringLiteral("Convert plain text word list")
                                   : QStringLiteral("Add Text File"),
                         QString(), QStringLiteral("Text Files (*.txt *.TXT);;All files (*)"));
    if (fileName.isEmpty())
        return;
    // completeBaseName drops only the last suffix, so "words.en.txt" proposes "words.en".
    ImportTextFile(ToNewList, fileName, QFileInfo(fileName).completeBaseName());
}

void TWordListDi::ImportTextFile(bool ToNewList, const QString &FileName, const QString &SourceName)
{
    // Adding to the current list first asks how imported words are scored.
    if (!ToNewList) {
        TChangeScoreDi dialog(this);
        if (execDialog(dialog) != QDialog::Accepted)
            return;
        const RefreshAfter refresh(*this);
        AddTextFile(*m_current, FileName, dialog.SetEqual(), dialog.Score(), dialog.EqualTo(),
                    dialog.ChangeBy(), dialog.AdjustOnly(), progress());
        return;
    }
    TListNameDi dialog(this, TListNameDi::ConvertText, listNames(), SourceName);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    const std::string description = platform::defaultCodePage().fromQString(
        QStringLiteral("List converted from ") + SourceName);
    // The new list is added and selected before the import, so RefreshAfter shows it once the
    // import ends.
    TWordList *list = addList(
        CreateNewList(ListDir, dialog.Name(), listNames(), description.substr(0, 255), DefCharSet));
    const RefreshAfter refresh(*this);
    AddTextFile(*list, FileName, true, dialog.Score(), 0, 0, false, progress());
}

void TWordListDi::Cluedatabasewordstolist1Click()
{
    const QString database
        = ChooseOpenFile(this, QStringLiteral("Convert database head words to list"), ListDir,
                         QStringLiteral("Clues database (*.CDB *.cdb)"));
    if (database.isEmpty())
        return;
    AskSaveChanges();
    // A name of its own in the temporary folder, never beside a list, and
    // removed however the import ends.
    QTemporaryFile words(QDir::tempPath() + QStringLiteral("/gridwright-headwords-XXXXXX.txt"));
    if (!words.open())
        throw WordListError(
            QStringLiteral("Cannot create a temporary file: %1").arg(words.errorString()));
    {
        const BusyCursor busy;
        WriteClueHeadWords(database, words);
    }
    // Closed before the import so that its contents are flushed. QTemporaryFile still removes the
    // file when it goes out of scope.
    words.close();
    ImportTextFile(true, words.fileName(), QFileInfo(database).completeBaseName());
}

void TWordListDi::ConvertOldList()
{
    AskSaveChanges();
    const QString oldFile
        = ChooseOpenFile(this, QStringLiteral("Open old word list to convert"), QString(),
                         QStringLiteral("Old Gridwright list (*.x7 *.X7)"));
    if (oldFile.isEmpty())
        return;
    const QString base = QFileInfo(oldFile).completeBaseName();
    TListNameDi dialog(this, TListNameDi::ConvertOld, listNames(), base);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    const std::string description = platform::defaultCodePage().fromQString(
        QStringLiteral("List converted from old ") + base);
    // The list stays outside m_lists until the conversion succeeds.
    std::unique_ptr<TWordList> list = CreateNewList(ListDir, dialog.Name(), listNames(),
                                                    description.substr(0, 255), DefCharSet);
    try {
        ConvertOld(*list, oldFile, dialog.Score(), progress());
    } catch (...) {
        // Nothing of a conversion that did not finish is left behind.
        list->DeleteListFile();
        throw;
    }
    addList(std::move(list));
    // Old files are removed only on request, and only after the new list is in place.
    if (dialog.DeleteOld())
        DeleteOldListFiles(oldFile);
}

bool TWordListDi::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        // Delete on the list box deletes the selected list, and Enter shows its words; returning
        // true consumes the key.
        if (Watched == ui->TheLists && key == Qt::Key_Delete) {
            command([this] { DoDelete(); });
            return true;
        }
        if (Watched == ui->TheLists && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            command([this] { DoShowWords(); });
            return true;
        }
        // Delete on the word view removes only the current word, as a pending edit.
        if (Watched == ui->TheWords && key == Qt::Key_Delete) {
            DeleteSelectedWord();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TWordListDi::done(int Result)
{
    // Pending edits are saved or dropped; the window closes either way.
    command([this] { AskSaveChanges(); });
    m_edits.Clear();
    QDialog::done(Result);
}
