/*
 * Lets the user pick word lists and a score change, then applies that change to the puzzle's words
 * in each picked list. The constructor adds one list-box row per entry it keeps, in order, so row
 * i always maps to entry i when SelectedLists collects the chosen lists. The radio buttons decide
 * which spin box can be edited, and the selection decides whether OK is enabled. Both handlers run
 * once at the end of construction so the first state matches the controls.
 */
#include "puzwdscchangedi.h"

#include "addwait.h"
#include "ui_puzwdscchangedi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/puzzlewordscores.h"
#include "gridwright/words/wordlistrewrite.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"

#include <QPushButton>

TPuzWdScChangeDi::TPuzWdScChangeDi(QWidget *Parent, const TWordListEntries &Lists,
                                   const QString &Selected)
    : QDialog(Parent), ui(std::make_unique<Ui::TPuzWdScChangeDi>()), m_lists(Lists)
{
    ui->setupUi(this);
    for (const auto &list : Lists) {
        ui->Lists->addItem(list.first);
        // Names match ignoring case, so every entry whose name matches Selected is preselected,
        // not only the first.
        if (list.first.compare(Selected, Qt::CaseInsensitive) == 0)
            ui->Lists->item(ui->Lists->count() - 1)->setSelected(true);
    }
    connect(ui->ByBut, &QRadioButton::toggled, this, &TPuzWdScChangeDi::ByButClick);
    connect(ui->Lists, &QListWidget::itemSelectionChanged, this, &TPuzWdScChangeDi::ListsClick);
    setHelpContext(this, HelpContext::PuzzleWordScores);
    connect(ui->Buttons, &QDialogButtonBox::helpRequested, this, &TPuzWdScChangeDi::Button1Click);
    ByButClick();
    ListsClick();
}

TPuzWdScChangeDi::~TPuzWdScChangeDi() = default;

std::vector<TWordList *> TPuzWdScChangeDi::SelectedLists() const
{
    std::vector<TWordList *> lists;
    for (int i = 0; i < ui->Lists->count(); ++i) {
        if (ui->Lists->item(i)->isSelected())
            lists.push_back(m_lists[i].second);
    }
    return lists;
}

bool TPuzWdScChangeDi::SetTo() const
{
    return ui->ToBut->isChecked();
}

int TPuzWdScChangeDi::ToScore() const
{
    return ui->SpinEdit2->value();
}

int TPuzWdScChangeDi::ByDelta() const
{
    return ui->SpinEdit1->value();
}

void TPuzWdScChangeDi::ByButClick()
{
    ui->SpinEdit1->setEnabled(ui->ByBut->isChecked());
    ui->SpinEdit2->setEnabled(ui->ToBut->isChecked());
}

void TPuzWdScChangeDi::ListsClick()
{
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(!ui->Lists->selectedItems().isEmpty());
}

void TPuzWdScChangeDi::Button1Click()
{
    showHelp(this);
}

void PuzWdScoreMenClick(TGrid &Grid, QWidget *Parent, const std::function<int(QDialog &)> &Exec)
{
    TPuzWdScChangeDi dialog(Parent, gridHost().WordLists(),
                            platform::defaultCodePage().toQString(Grid.DefaultList));
    // Any result but Accepted, whether from the dialog or from Exec, leaves every list unchanged.
    if ((Exec ? Exec(dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    TWordStringList words;
    GetAllWords(Grid, words);
    // With no words taken from the grid, no list is rewritten and no progress window opens.
    if (words.Count() == 0)
        return;
    for (TWordList *list : dialog.SelectedLists()) {
        // The window frees itself when it closes.
        auto *progress = new TAddWaitDi(Parent);
        ScorePuzzleWords(*list, words, dialog.SetTo(), dialog.ToScore(), dialog.ByDelta(),
                         progress);
    }
}
