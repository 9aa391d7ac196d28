/*
 * Lets the user join several clue lights into one linked chain. LoadGrid fills the Words list with
 * every light not already linked, and the include and exclude buttons move entries to and from
 * LinkWords, whose order the arrow buttons change. After each change UpdateLinkPreview rebuilds
 * the joined answer, the number text and the word format. SetLinks first checks that every chosen
 * light still starts a word and is unlinked, and only then gives each clue a TLink. The first link
 * holds the number text and the format, and each link points back to the one before and forward to
 * the one after. LinkClues refuses grids numbered by position and reports whether any set was
 * linked.
 */
#include "linkwordsdi.h"

#include "ui_linkwordsdi.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"
#include "gridwright/core/ui/help.h"

#include "platform/codepage.h"
#include "platform/ui/messagebox.h"

namespace {

// What an entry of the lists stands for, kept with the entry: its text
// ("STAR (12A)") only shows it, as the puzzle's direction letters may be
// missing or alike.
struct Entry
{
    QString answer;
    int number = 0;
    bool across = true;
};

// The roles start at Qt::UserRole so they do not clash with Qt's own display roles; each item
// carries its whole Entry through them.
enum EntryRole { AnswerRole = Qt::UserRole, NumberRole, AcrossRole };

Entry entryOf(const QListWidgetItem *item)
{
    return { item->data(AnswerRole).toString(), item->data(NumberRole).toInt(),
             item->data(AcrossRole).toBool() };
}

// For example, answer "STAR", number 12 and letter "A" give the text "STAR (12A)".
QListWidgetItem *itemFor(const Entry &e, const QString &letter)
{
    auto *item = new QListWidgetItem(e.answer + " (" + QString::number(e.number) + letter + ")");
    item->setData(AnswerRole, e.answer);
    item->setData(NumberRole, e.number);
    item->setData(AcrossRole, e.across);
    return item;
}

// Uses the clue font's character set, so the number text and format written into clues share the
// clue text's encoding.
platform::CodePage clueCodePage(const TGrid &grid)
{
    return platform::CodePage(platform::CodePage::fromCharSet(grid.ClueFontCharSet));
}

} // namespace

TLinkWordsDi::TLinkWordsDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TLinkWordsDi>())
{
    ui->setupUi(this);
    connect(ui->IncludeBtn, &QPushButton::clicked, this, &TLinkWordsDi::IncludeBtnClick);
    connect(ui->Words, &QListWidget::itemDoubleClicked, this, &TLinkWordsDi::IncludeBtnClick);
    connect(ui->ExcludeBtn, &QPushButton::clicked, this, &TLinkWordsDi::ExcludeBtnClick);
    // ChangeOrder(-1) moves the current linked word up one place and ChangeOrder(1) moves it down.
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { ChangeOrder(-1); });
    connect(ui->SpeedButton2, &QToolButton::clicked, this, [this] { ChangeOrder(1); });
    connect(ui->FormatTxt, &QLineEdit::editingFinished, this, &TLinkWordsDi::UpdateFormatting);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        // A set that could not be linked stays chosen, to be mended.
        if (SetLinks(false))
            accept();
    });
    // Links the current set but keeps the dialog open; SetLinks then reloads the lists so another
    // set can be built.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { SetLinks(true); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::LinkClues);
    connect(ui->HelpBtn, &QPushButton::clicked, this, &TLinkWordsDi::HelpBtnClick);
}

TLinkWordsDi::~TLinkWordsDi() = default;

QString TLinkWordsDi::directionLetter(bool across) const
{
    // A puzzle saved without its letters shows none rather than a NUL.
    const char letter = across ? AcrossLetter : DownLetter;
    // A nonzero letter is converted through the default code page.
    return letter ? platform::defaultCodePage().toQString(QByteArray(1, letter)) : QString();
}

void TLinkWordsDi::LoadGrid(TGrid &grid)
{
    Grid = &grid;
    AcrossLetter = grid.AcrossLetter;
    DownLetter = grid.DownLetter;
    const platform::CodePage &cp = platform::defaultCodePage();
    int counter = 0;
    // Rows and columns start at 1. The counter goes up once per square that starts a word, so a
    // square starting both ways gives the same number to its across and down entries.
    for (int row = 1; row <= grid.Rows; ++row) {
        for (int col = 1; col <= grid.Cols; ++col) {
            const TSquare *square = grid.SquareAt(col, row);
            // Squares that are not numbered count too, as NumberedSquare counts.
            if (!square->StartsAcross() && !square->StartsDown())
                continue;
            ++counter;
            auto add = [&](bool across) {
                const TClue *clue = square->Clue(across);
                // Lights that already belong to a chain are left out of the list.
                if (clue && clue->Link)
                    return;
                const QByteArray word = grid.GetWord(QPoint(col, row), across, false);
                const Entry e { cp.toQString(
                                    QByteArray::fromStdString(ShowBlanks(word.toStdString()))),
                                counter, across };
                ui->Words->addItem(itemFor(e, directionLetter(across)));
            };
            if (square->StartsAcross())
                add(true);
            if (square->StartsDown())
                add(false);
        }
    }
    SetButtons();
}

void TLinkWordsDi::IncludeBtnClick()
{
    const int first = GetFirstSelection(ui->Words);
    MoveSelected(ui->Words, ui->LinkWords);
    SetItem(ui->Words, first);
}

void TLinkWordsDi::ExcludeBtnClick()
{
    const int first = GetFirstSelection(ui->LinkWords);
    MoveSelected(ui->LinkWords, ui->Words);
    SetItem(ui->LinkWords, first);
}

void TLinkWordsDi::MoveSelected(QListWidget *listBox, QListWidget *destination)
{
    // Walks back to front so that takeItem does not shift the rows still to be visited. As a
    // result, selected items arrive in the destination in reverse of their source order.
    for (int i = listBox->count() - 1; i >= 0; --i) {
        if (listBox->item(i)->isSelected())
            destination->addItem(listBox->takeItem(i));
    }
    // Clears the selection in the destination so the moved items do not stay selected there.
    for (int i = 0; i < destination->count(); ++i)
        destination->item(i)->setSelected(false);
    UpdateLinkPreview();
}

int TLinkWordsDi::GetFirstSelection(QListWidget *listBox) const
{
    for (int i = 0; i < listBox->count(); ++i) {
        if (listBox->item(i)->isSelected())
            return i;
    }
    // Returns 0 when nothing is selected, so SetItem then selects the first row.
    return 0;
}

void TLinkWordsDi::SetItem(QListWidget *listBox, int index)
{
    listBox->setFocus();
    if (listBox->count() > 0) {
        // Clamps to the rows that remain: if the first selection was row 4 and three rows are
        // left, row 2 is selected.
        const int row = qBound(0, index, listBox->count() - 1);
        listBox->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    SetButtons();
}

void TLinkWordsDi::SetButtons()
{
    ui->IncludeBtn->setEnabled(ui->Words->count() > 0);
    ui->ExcludeBtn->setEnabled(ui->LinkWords->count() > 0);
}

void TLinkWordsDi::ChangeOrder(int tag)
{
    QListWidget *list = ui->LinkWords;
    const int row = list->currentRow();
    const int to = row + tag;
    // Does nothing when there is no current row or the move would go past either end.
    if (row < 0 || to < 0 || to >= list->count())
        return;
    list->insertItem(to, list->takeItem(row));
    list->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
    UpdateLinkPreview();
}

void TLinkWordsDi::UpdateLinkPreview()
{
    const int count = ui->LinkWords->count();
    // A link needs at least two words.
    ui->Button1->setEnabled(count >= 2);
    if (count == 0) {
        ui->PreviewTxt->clear();
        ui->NumText->clear();
        ui->FormatTxt->clear();
        LinkedWord.clear();
        return;
    }
    QList<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(entryOf(ui->LinkWords->item(i)));
    const platform::CodePage &cp = platform::defaultCodePage();
    LinkedWord.clear();
    QString format;
    bool mixed = false;
    for (const Entry &e : entries) {
        LinkedWord += QByteArray::fromStdString(cp.fromQString(e.answer));
        // Each answer adds its length: STAR and LIGHT give "4,5,", and the trailing comma is
        // removed below to leave "4,5".
        format += QString::number(e.answer.size()) + ",";
        // Becomes true as soon as any entry runs the other way from the first one.
        mixed = mixed || e.across != entries.first().across;
    }
    QString number = QString::number(entries.first().number);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        number += "/" + QString::number(entries[i].number);
        const TSquare *square = Grid->NumberedSquare(entries[i].number);
        // A direction letter is added only when the directions are mixed and that number starts
        // both ways. For 12 across followed by 3 down, where 3 also starts an across word, the
        // result is "12/3D". The first number never gets a letter.
        if (mixed && square && square->StartsAcross() && square->StartsDown())
            number += directionLetter(entries[i].across);
    }
    format.chop(1);
    ui->FormatTxt->setText(format);
    ui->NumText->setText(number);
    ui->PreviewTxt->setText(
        QString::fromStdString(ApplyWordFormat(LinkedWord.toStdString(), format.toStdString())));
}

void TLinkWordsDi::UpdateFormatting()
{
    // Applies the edited format to the LinkedWord bytes gathered by the last preview.
    const platform::CodePage &cp = platform::defaultCodePage();
    ui->PreviewTxt->setText(cp.toQString(
        ApplyWordFormat(LinkedWord.toStdString(), cp.fromQString(ui->FormatTxt->text()))));
}

bool TLinkWordsDi::SetLinks(bool selectNewSet)
{
    // With nothing to link this counts as success, so OK still closes the dialog.
    if (ui->LinkWords->count() < 2 || !Grid)
        return true;
    QList<Entry> entries;
    QList<TSquare *> squares;
    // Every entry is checked before anything is changed, so a refusal leaves the grid as it was.
    for (int i = 0; i < ui->LinkWords->count(); ++i) {
        const Entry e = entryOf(ui->LinkWords->item(i));
        TSquare *square = Grid->NumberedSquare(e.number);
        // The lights were read when the dialog opened; one that has gone or
        // was linked since would make a broken chain, so nothing is linked.
        QString refusal;
        if (!square || !(e.across ? square->StartsAcross() : square->StartsDown()))
            refusal = QStringLiteral("no word starts there now");
        else if (const TClue *clue = square->Clue(e.across); clue && clue->Link)
            refusal = QStringLiteral("it is part of another linked clue");
        if (!refusal.isEmpty()) {
            platform::messageBox(
                this,
                QStringLiteral("%1 %2 cannot be linked: %3.")
                    .arg(e.number)
                    .arg(e.across ? QStringLiteral("Across") : QStringLiteral("Down"), refusal),
                QStringLiteral("Link Clues"), QMessageBox::Warning);
            return false;
        }
        entries.append(e);
        squares.append(square);
    }

    Grid->Modified = true;
    const platform::CodePage cp = clueCodePage(*Grid);
    TLink *previous = nullptr;
    QPoint previousPos;
    bool previousAcross = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool isAcross = entries[i].across;
        TSquare *square = squares[i];
        const QPoint pos(square->Col, square->Row);
        auto link = std::make_unique<TLink>();
        // The head link holds the number text from NumText. Each later link records the position
        // and direction of the one before, and the one before gets this link's position as its
        // next.
        if (!previous) {
            link->NumberText = QByteArray::fromStdString(cp.fromQString(ui->NumText->text()));
        } else {
            link->PrevCol = previousPos.x();
            link->PrevRow = previousPos.y();
            link->PrevAcross = previousAcross;
            previous->NextCol = pos.x();
            previous->NextRow = pos.y();
            previous->NextAcross = isAcross;
        }
        std::unique_ptr<TClue> &clue = isAcross ? square->AcrossClue : square->DownClue;
        // A light with no clue gets a new plain-text clue whose format is its word length, and the
        // square's clue flag for that direction is set.
        if (!clue) {
            clue = std::make_unique<TClue>();
            clue->Format = QByteArray::number(Grid->GetWord(pos, isAcross, false).size());
            clue->PlainText = true;
            square->Flags |= isAcross ? sfAcrossClue : sfDownClue;
        }
        // Only the head clue takes the edited format from FormatTxt.
        if (!previous)
            clue->Format = QByteArray::fromStdString(cp.fromQString(ui->FormatTxt->text()));
        // The clue owns the link; previous keeps a plain pointer to it so the next pass can set
        // its forward fields.
        clue->Link = std::move(link);
        previous = clue->Link.get();
        previousPos = pos;
        previousAcross = isAcross;
    }
    LinksSet = true;
    // Reloading leaves out the lights just linked, as LoadGrid skips linked clues.
    if (selectNewSet) {
        ui->Words->clear();
        ui->LinkWords->clear();
        LoadGrid(*Grid);
        UpdateLinkPreview();
    }
    return true;
}

void TLinkWordsDi::HelpBtnClick()
{
    showHelp(this);
}

bool LinkClues(TGrid &grid, QWidget *parent)
{
    // Clues numbered by position cannot be linked, so the dialog never opens for such a grid.
    if (grid.ClueNumbering == cnPosition) {
        platform::messageBox(parent, "You can't link clues when they are numbered by position",
                             "Link Clues", QMessageBox::Critical);
        return false;
    }
    TLinkWordsDi dialog(parent);
    dialog.LoadGrid(grid);
    dialog.exec();
    // True if any set was linked during the run, including sets linked with Button1 before Cancel
    // was pressed.
    return dialog.LinksSet;
}
