/*
 * Lets the user choose which word lists a puzzle uses, its default list, the anagram list and the
 * search limits, then writes the choice back into the grid and the settings. The dialog holds the
 * choice in m_choice. Every button handler first changes m_choice, then showLists refills both
 * list boxes and the default-list combo from it. SetItem then restores a selection and refreshes
 * the buttons. EditListUsage builds the dialog, seeds it, runs it, and copies the result back only
 * when the dialog is accepted.
 */
#include "listusagedi.h"

#include "ui_listusagedi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/wordlistregistry.h"

#include "platform/codepage.h"
#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QPushButton>

namespace {

void fillBox(QListWidget *box, const TWordListEntries &lists)
{
    box->clear();
    for (const auto &list : lists)
        box->addItem(list.first);
}

void selectName(QComboBox *box, const QString &name)
{
    // MatchFixedString compares whole names without regard to case; an unknown or empty name gives
    // -1, which leaves the combo with no current item.
    box->setCurrentIndex(box->findText(name, Qt::MatchFixedString));
}

} // namespace

TListUsageDi::TListUsageDi(QWidget *Parent, const TWordListEntries &All,
                           const TWordListEntries &Used, bool UseAllLists,
                           const QString &DefaultList)
    : QDialog(Parent), ui(std::make_unique<Ui::TListUsageDi>()), m_choice(All, Used, UseAllLists)
{
    ui->setupUi(this);
    // Include and IncludeAll report false when not every selected list could be moved; the
    // handlers then call this.
    ShowTooManyLists = [](QWidget *parent) {
        platform::messageBox(parent, TooManyListsMessage(), QStringLiteral("Error"),
                             QMessageBox::Critical);
    };
    for (const auto &list : All)
        ui->AnagList->addItem(list.first);
    // showLists fills DefList from the used lists, so the default can only be selected after it.
    showLists();
    selectName(ui->DefList, DefaultList);
    // Set before the handler is connected: opening moves no list.
    ui->UseAll->setChecked(UseAllLists);
    // Seeds the fields with default-constructed settings and no anagram list; EditListUsage
    // overwrites them with the real ones before exec.
    SetProgramSettings(ListUsageSettings(), QString(), false);
    SetButtons();

    connect(ui->IncludeBtn, &QPushButton::clicked, this, &TListUsageDi::IncludeBtnClick);
    connect(ui->ExcludeBtn, &QPushButton::clicked, this, &TListUsageDi::ExcludeBtnClick);
    connect(ui->IncAllBtn, &QPushButton::clicked, this, &TListUsageDi::IncAllBtnClick);
    // clicked fires only on user action, unlike toggled, so the setChecked(false) calls in the
    // other handlers never reach DoUseAll.
    connect(ui->UseAll, &QCheckBox::clicked, this, &TListUsageDi::DoUseAll);
    setHelpContext(this, HelpContext::ListUsage);
    connect(ui->Buttons, &QDialogButtonBox::helpRequested, this, &TListUsageDi::HelpBtnClick);
}

TListUsageDi::~TListUsageDi() = default;

void TListUsageDi::SetProgramSettings(const ListUsageSettings &Usage, const QString &AnagramList,
                                      bool CheckIntersects)
{
    ui->MinAnagScore->setValue(Usage.MinAnagScore);
    ui->MaxAnags->setValue(Usage.MaxAnags);
    ui->MaxNum->setValue(Usage.MaxNum);
    ui->MinFindScore->setValue(Usage.MinFindScore);
    selectName(ui->AnagList, AnagramList);
    ui->CheckIntersects->setChecked(CheckIntersects);
}

bool TListUsageDi::UseAllLists() const
{
    return ui->UseAll->isChecked();
}

QString TListUsageDi::DefaultList() const
{
    return ui->DefList->currentText();
}

QString TListUsageDi::AnagramList() const
{
    return ui->AnagList->currentText();
}

ListUsageSettings TListUsageDi::Usage() const
{
    ListUsageSettings usage;
    usage.MinAnagScore = ui->MinAnagScore->value();
    usage.MaxAnags = ui->MaxAnags->value();
    usage.MaxNum = ui->MaxNum->value();
    usage.MinFindScore = ui->MinFindScore->value();
    return usage;
}

bool TListUsageDi::CheckIntersects() const
{
    return ui->CheckIntersects->isChecked();
}

bool TListUsageDi::SaveDefault() const
{
    return ui->SaveDefault->isChecked();
}

QList<int> TListUsageDi::selectedRows(QListWidget *Box)
{
    QList<int> rows;
    for (int i = 0; i < Box->count(); ++i) {
        if (Box->item(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

int TListUsageDi::GetFirstSelection(QListWidget *Box)
{
    const QList<int> rows = selectedRows(Box);
    return rows.isEmpty() ? -1 : rows.first();
}

void TListUsageDi::IncludeBtnClick()
{
    // The first selected row is taken before the move, so after the refill the item that slid into
    // that row is selected and repeated clicks walk down the box.
    const int first = GetFirstSelection(ui->SrcList);
    // A set chosen by hand is no longer "use all".
    ui->UseAll->setChecked(false);
    const bool allMoved = m_choice.Include(selectedRows(ui->SrcList));
    showLists();
    if (!allMoved)
        ShowTooManyLists(this);
    SetItem(ui->SrcList, first);
}

void TListUsageDi::ExcludeBtnClick()
{
    const int first = GetFirstSelection(ui->DstList);
    ui->UseAll->setChecked(false);
    m_choice.Exclude(selectedRows(ui->DstList));
    showLists();
    SetItem(ui->DstList, first);
}

void TListUsageDi::IncAllBtnClick()
{
    ui->UseAll->setChecked(false);
    const bool allMoved = m_choice.IncludeAll();
    showLists();
    if (!allMoved)
        ShowTooManyLists(this);
    SetItem(ui->SrcList, 0);
}

void TListUsageDi::DoUseAll(bool checked)
{
    // Unchecking keeps the lists now used; only checking replaces them.
    if (!checked)
        return;
    m_choice.UseAll();
    showLists();
    SetItem(ui->DstList, 0);
}

void TListUsageDi::HelpBtnClick()
{
    showHelp(this);
}

void TListUsageDi::showLists()
{
    fillBox(ui->SrcList, m_choice.Available());
    fillBox(ui->DstList, m_choice.Used());
    // The default list is one of those used; it stays while it is there.
    const QString shown = ui->DefList->currentText();
    ui->DefList->clear();
    for (const auto &list : m_choice.Used())
        ui->DefList->addItem(list.first);
    const int kept = ui->DefList->findText(shown, Qt::MatchFixedString);
    // When the shown name has left the used lists, the first used list becomes the default.
    ui->DefList->setCurrentIndex(kept >= 0 ? kept : 0);
}

void TListUsageDi::SetItem(QListWidget *Box, int Index)
{
    Box->setFocus();
    if (Box->count() > 0) {
        // With 3 rows, Index 5 selects row 2 and Index -1 selects row 0; an empty box gets focus
        // but no selection.
        const int row = std::clamp(Index < 0 ? 0 : Index, 0, Box->count() - 1);
        Box->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    SetButtons();
}

void TListUsageDi::SetButtons()
{
    ui->IncludeBtn->setEnabled(m_choice.CanInclude());
    ui->IncAllBtn->setEnabled(m_choice.CanInclude());
    ui->ExcludeBtn->setEnabled(m_choice.CanExclude());
}

void EditListUsage(TGrid &Grid, const TWordListRegistry &Lists, TMainSettings &Settings,
                   const SettingsKeyOpener &OpenKey, QWidget *Parent,
                   const std::function<int(QDialog &)> &Exec)
{
    const platform::CodePage &names = platform::defaultCodePage();
    TListUsageDi dialog(Parent, Lists.lists(), Grid.PuzzleLists, Grid.UseAllLists,
                        names.toQString(Grid.DefaultList));
    dialog.SetProgramSettings(Settings.ListUsage, Settings.AnagramList, Settings.CheckIntersects);
    // Exec is the test seam; without it the dialog runs modally.
    if ((Exec ? Exec(dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    // The grid is marked modified on any acceptance, even when nothing changed.
    Grid.Modified = true;
    Grid.UseAllLists = dialog.UseAllLists();
    // With "Use all" the first lists by name are those used; kept here too,
    // so the puzzle never goes without a list.
    Grid.PuzzleLists = dialog.UsedLists();
    // The name goes back through the same default code page it was shown with.
    Grid.DefaultList = QByteArray::fromStdString(names.fromQString(dialog.DefaultList()));
    Settings.AnagramList = dialog.AnagramList();
    Settings.CheckIntersects = dialog.CheckIntersects();
    Settings.ListUsage = dialog.Usage();
    if (dialog.SaveDefault()) {
        // Defaults are written only when asked for and when OpenKey yields a key; with no key the
        // save is skipped without a message.
        if (const auto key = OpenKey())
            WriteListUsageDefaults(*key, Settings.ListUsage, Settings.AnagramList,
                                   Settings.CheckIntersects);
    }
}
