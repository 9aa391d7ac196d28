/*
 * Builds the Word List Manager's small dialogs. Each dialog wires its OK and Cancel buttons to
 * accept and reject. Each keeps its controls' enabled state in step with the current choice
 * through a handler that its constructor also calls once. The choice is read through plain getters
 * after exec returns. The add-words dialog keeps its lines as word, tab, score text, which
 * WordLineDelegate draws in two columns, and turns them back into stored bytes through the code
 * page it was given. The character-set dialog maps its radio buttons CharSet0 to CharSet5 onto
 * ListCharSets by position.
 */
#include "listmandialogs.h"

#include "ui_changescdi.h"
#include "ui_changescoredi.h"
#include "ui_charsetdi.h"
#include "ui_editadddi.h"
#include "ui_listnamedi.h"
#include "ui_mergedi.h"
#include "ui_removedi.h"
#include "ui_removewordsdi.h"

#include "gridwright/core/ui/help.h"
#include "gridwright/words/listmanager.h"

#include "platform/codepage.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

// Position i is the value of the radio button named CharSet<i> in TCharSetDi; its constructor and
// CharSet() both walk all six in this order.
const int ListCharSets[6] = { 0, 161, 162, 238, 204, 186 };

namespace {

// Shared by every dialog here: the two buttons close the dialog with Accepted or Rejected, which
// is the result the caller of exec tests.
void connectButtons(QDialog *dialog, QPushButton *ok, QPushButton *cancel)
{
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

void WordLineDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                             const QModelIndex &Index) const
{
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    const QString line = option.text;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // Clearing the text lets the style draw the item's background, selection and focus but no
    // text; the text is then drawn by hand in two parts.
    option.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, option.widget);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
                           .adjusted(2, 0, -2, 0);
    // The score column is as wide as a space and four digits in the item's font, and the word gets
    // the rest, elided at the right. So "CROSSWORD\t40" in a narrow row shows a shortened word,
    // then 40 at the right edge.
    const int scoreWidth = option.fontMetrics.horizontalAdvance(QStringLiteral(" 1000"));
    Painter->save();
    // The pen follows the selection state so the hand-drawn text stays readable on the highlight.
    Painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    Painter->drawText(
        text.adjusted(0, 0, -scoreWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(line.left(tab), Qt::ElideRight, text.width() - scoreWidth));
    // With no tab, indexOf gives -1, left(-1) above yields the whole line as the word, and no
    // score is drawn.
    if (tab >= 0)
        Painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, line.mid(tab + 1));
    Painter->restore();
}

// --- TListNameDi ---

TListNameDi::TListNameDi(QWidget *Parent, Kind Kind, const QStringList &Existing,
                         const QString &Name)
    : QDialog(Parent), ui(std::make_unique<Ui::TListNameDi>()), m_existing(Existing)
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // Only the two conversion kinds show the score; only converting an old list shows the
    // delete-old box.
    const bool converting = Kind == ConvertOld || Kind == ConvertText;
    ui->ScoreLabel->setVisible(converting);
    ui->ScoreVal->setVisible(converting);
    ui->DelOld->setVisible(Kind == ConvertOld);
    switch (Kind) {
    case NewList:
        break;
    case Rename:
        setWindowTitle(QStringLiteral("Rename Word List"));
        ui->OKBtn->setText(QStringLiteral("&Rename"));
        break;
    case ConvertOld:
    case ConvertText:
        setWindowTitle(Kind == ConvertOld ? QStringLiteral("Convert Word List")
                                          : QStringLiteral("Convert text word list"));
        ui->NameLabel->setText(QStringLiteral("&Name for converted list:"));
        break;
    }
    ui->TheName->setText(Name);
    connect(ui->TheName, &QLineEdit::textChanged, this, &TListNameDi::DoChange);
    // Run once after the starting name is set, so OK already reflects whether CheckListName
    // accepts that name.
    DoChange();
}

TListNameDi::~TListNameDi() = default;

QString TListNameDi::Name() const
{
    return ui->TheName->text();
}

int TListNameDi::Score() const
{
    return ui->ScoreVal->value();
}

bool TListNameDi::DeleteOld() const
{
    return ui->DelOld->isChecked();
}

void TListNameDi::DoChange()
{
    // Runs on every edit of the name and judges it against the names fixed at construction; OK is
    // enabled only when no problem is reported.
    const ListNameProblem problem = CheckListName(Name(), m_existing);
    ui->OKBtn->setEnabled(problem == ListNameProblem::None);
    // Why the button stays grey, once there is something to judge.
    ui->OKBtn->setToolTip(ListNameMessage(problem, Name()));
}

// --- TMergeDi ---

TMergeDi::TMergeDi(QWidget *Parent, const QString &Target, const QStringList &Lists)
    : QDialog(Parent), ui(std::make_unique<Ui::TMergeDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // The target list's name is appended to the caption text that comes from the form.
    ui->CaptionText->setText(ui->CaptionText->text() + Target);
    ui->Lists->addItems(Lists);
    connect(ui->Lists, &QListWidget::itemSelectionChanged, this, &TMergeDi::DoChanged);
    // Run once so OK starts disabled until at least one row is chosen.
    DoChanged();
}

TMergeDi::~TMergeDi() = default;

QList<int> TMergeDi::SelectedRows() const
{
    // Rows are indices into the names passed to the constructor, in their order, so the caller can
    // map them back to its own lists.
    QList<int> rows;
    for (int i = 0; i < ui->Lists->count(); ++i) {
        if (ui->Lists->item(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

int TMergeDi::ChangeBy() const
{
    return ui->ChangeBy->value();
}

bool TMergeDi::KeepExisting() const
{
    return ui->KeepExisting->isChecked();
}

bool TMergeDi::AdjustOnly() const
{
    return ui->Adjust->isChecked();
}

void TMergeDi::DoChanged()
{
    ui->OKBtn->setEnabled(!SelectedRows().isEmpty());
}

// --- TRemoveDi ---

TRemoveDi::TRemoveDi(QWidget *Parent, const QString &Target, const QStringList &Lists)
    : QDialog(Parent), ui(std::make_unique<Ui::TRemoveDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    ui->CaptionText->setText(ui->CaptionText->text() + Target);
    ui->Lists->addItems(Lists);
    connect(ui->Lists, &QListWidget::itemSelectionChanged, this, &TRemoveDi::DoChanged);
    DoChanged();
}

TRemoveDi::~TRemoveDi() = default;

int TRemoveDi::SelectedRow() const
{
    const auto selected = ui->Lists->selectedItems();
    // Only the first selected item counts; -1 when none, which DoChanged uses to keep OK disabled.
    return selected.isEmpty() ? -1 : ui->Lists->row(selected.first());
}

void TRemoveDi::DoChanged()
{
    ui->OKBtn->setEnabled(SelectedRow() >= 0);
}

// --- TChangeScoreDi ---

TChangeScoreDi::TChangeScoreDi(QWidget *Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TChangeScoreDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    setHelpContext(this, HelpContext::ListScores);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [this] { showHelp(this); });
    // toggled fires both when Button1 is checked and when it is unchecked, so DoClick reruns
    // whenever the choice moves to or from it.
    connect(ui->Button1, &QRadioButton::toggled, this, &TChangeScoreDi::DoClick);
    DoClick();
}

TChangeScoreDi::~TChangeScoreDi() = default;

int TChangeScoreDi::Score() const
{
    return ui->Score->value();
}

bool TChangeScoreDi::SetEqual() const
{
    return ui->Button1->isChecked();
}

int TChangeScoreDi::EqualTo() const
{
    return ui->EqualTo->value();
}

int TChangeScoreDi::ChangeBy() const
{
    return ui->ChangeBy->value();
}

bool TChangeScoreDi::AdjustOnly() const
{
    return ui->Adjust->isChecked();
}

void TChangeScoreDi::DoClick()
{
    // EqualTo is live only for Button1 and ChangeBy only for Button2; with neither checked, both
    // are disabled.
    ui->EqualTo->setEnabled(ui->Button1->isChecked());
    ui->ChangeBy->setEnabled(ui->Button2->isChecked());
}

// --- TChangeScDi ---

TChangeScDi::TChangeScDi(QWidget *Parent) : QDialog(Parent), ui(std::make_unique<Ui::TChangeScDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // All three radios are watched so each change of choice enables only the fields that belong to
    // it.
    for (QRadioButton *radio : { ui->ByRadio, ui->ToRadio, ui->OfRadio })
        connect(radio, &QRadioButton::toggled, this, &TChangeScDi::DoSelected);
    DoSelected();
}

TChangeScDi::~TChangeScDi() = default;

bool TChangeScDi::ByDelta() const
{
    return ui->ByRadio->isChecked();
}

int TChangeScDi::Value() const
{
    // The field read depends on the radio: By gives ByScore, To gives ToScore, otherwise ToValue,
    // the new score for the single score named in OfValue.
    if (ui->ByRadio->isChecked())
        return ui->ByScore->value();
    return ui->ToRadio->isChecked() ? ui->ToScore->value() : ui->ToValue->value();
}

int TChangeScDi::Key() const
{
    return ui->OfRadio->isChecked() ? ui->OfValue->value() : -1;
}

void TChangeScDi::DoSelected()
{
    ui->ByScore->setEnabled(ui->ByRadio->isChecked());
    ui->ToScore->setEnabled(ui->ToRadio->isChecked());
    ui->OfValue->setEnabled(ui->OfRadio->isChecked());
    // The Of choice needs two numbers, the score to match and its replacement, so both fields are
    // enabled together.
    ui->ToValue->setEnabled(ui->OfRadio->isChecked());
}

// --- TEditAddDi ---

TEditAddDi::TEditAddDi(QWidget *Parent, const platform::CodePage &CodePage)
    : QDialog(Parent), ui(std::make_unique<Ui::TEditAddDi>()), m_codePage(CodePage)
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // Enter adds the typed word; only a click adds them all.
    ui->OKBtn->setDefault(false);
    ui->OKBtn->setAutoDefault(false);
    ui->CancelBtn->setAutoDefault(false);
    // Sorting keeps the lines in text order, so a word typed again lands in its sorted place once
    // AddTyped has removed its old line.
    ui->TheWords->setSortingEnabled(true);
    // The delegate is parented to the list widget, which deletes it.
    ui->TheWords->setItemDelegate(new WordLineDelegate(ui->TheWords));
    // The filter turns Enter in the word or score box into AddTyped and Delete in the list into
    // DoDel.
    ui->AddText->installEventFilter(this);
    ui->AddVal->installEventFilter(this);
    ui->TheWords->installEventFilter(this);
    connect(ui->TheWords, &QListWidget::itemDoubleClicked, this, &TEditAddDi::DoSel);
    ui->AddText->setFocus();
}

TEditAddDi::~TEditAddDi() = default;

std::vector<std::string> TEditAddDi::ScoredWords() const
{
    std::vector<std::string> words;
    for (int i = 0; i < ui->TheWords->count(); ++i) {
        // Each line is split at its tab; the word goes back through the code page and the score is
        // appended as one byte. So "CAT\t50" becomes the bytes of CAT followed by one byte of
        // value 50; a missing score reads as 0.
        const QStringList parts = ui->TheWords->item(i)->text().split(QLatin1Char('\t'));
        std::string word = m_codePage.fromQString(parts.first());
        word += char(parts.value(1).toInt());
        words.push_back(std::move(word));
    }
    return words;
}

void TEditAddDi::AddTyped()
{
    // Blank input is ignored without a message, so Enter in an empty box does nothing.
    if (ui->AddText->text().trimmed().isEmpty())
        return;
    const TypedWord typed = ReadTypedWord(ui->AddText->text(), m_codePage);
    // An empty Word means ReadTypedWord refused the text; its reason is shown and the typed text
    // stays for correction.
    if (typed.Word.empty()) {
        platform::errorMessage(this, typed.Why, windowTitle());
        return;
    }
    const QString shown = m_codePage.toQString(typed.Word);
    // A word typed again takes its new score.
    for (QListWidgetItem *item :
         ui->TheWords->findItems(shown + QLatin1Char('\t'), Qt::MatchStartsWith))
        delete item;
    // The score is the spin box's value at the moment Enter is pressed.
    ui->TheWords->addItem(shown + QLatin1Char('\t') + QString::number(ui->AddVal->value()));
    // Only the word is cleared; the score stays for the next word.
    ui->AddText->clear();
}

void TEditAddDi::DoSel()
{
    // A double-click moves the line back into the edit fields and removes it from the list, so
    // Enter re-adds the word, possibly with a changed score.
    QListWidgetItem *item = ui->TheWords->currentItem();
    if (!item)
        return;
    const QStringList parts = item->text().split(QLatin1Char('\t'));
    ui->AddText->setText(parts.first());
    ui->AddVal->setValue(parts.value(1).toInt());
    delete item;
    ui->AddText->setFocus();
    ui->AddText->selectAll();
}

void TEditAddDi::DoDel()
{
    // Deleting the item takes it out of the list widget; with no current item this deletes a null
    // pointer, which does nothing.
    delete ui->TheWords->currentItem();
}

bool TEditAddDi::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if ((Watched == ui->AddText || Watched == ui->AddVal)
            && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            AddTyped();
            // Returning true consumes the key, so the dialog never sees this Enter and cannot
            // close on it.
            return true;
        }
        if (Watched == ui->TheWords && key == Qt::Key_Delete) {
            DoDel();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// --- TRemoveWordsDi ---

TRemoveWordsDi::TRemoveWordsDi(QWidget *Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TRemoveWordsDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // Enter starts a new line in the memo.
    ui->OKBtn->setDefault(false);
    ui->OKBtn->setAutoDefault(false);
}

TRemoveWordsDi::~TRemoveWordsDi() = default;

QStringList TRemoveWordsDi::Lines() const
{
    // Split keeps an empty string for each blank line and one after a final newline; the caller
    // receives them unchanged.
    return ui->RemWords->toPlainText().split(QLatin1Char('\n'));
}

// --- TCharSetDi ---

TCharSetDi::TCharSetDi(QWidget *Parent, int CharSet)
    : QDialog(Parent), ui(std::make_unique<Ui::TCharSetDi>())
{
    ui->setupUi(this);
    connectButtons(this, ui->OKBtn, ui->CancelBtn);
    // When no entry matches CharSet, no radio is checked, and CharSet() returns -1 until the user
    // picks one.
    for (int i = 0; i < 6; ++i) {
        if (ListCharSets[i] == CharSet)
            ui->SetStrs->findChild<QRadioButton *>(QStringLiteral("CharSet%1").arg(i))
                ->setChecked(true);
    }
}

TCharSetDi::~TCharSetDi() = default;

int TCharSetDi::CharSet() const
{
    for (int i = 0; i < 6; ++i) {
        if (ui->SetStrs->findChild<QRadioButton *>(QStringLiteral("CharSet%1").arg(i))->isChecked())
            return ListCharSets[i];
    }
    return -1;
}

bool TCharSetDi::SaveAsDefault() const
{
    return ui->Save->isChecked();
}
