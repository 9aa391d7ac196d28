#include "cluesqdi.h"

#include "ui_cluesqdi.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/clueediting.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/mainwin.h"
#include "gridwright/words/stringlist.h"

#include "platform/codepage.h"

#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTextBlock>

namespace {

platform::CodePage letterCodePage(const TGrid &grid)
{
    return platform::CodePage(platform::CodePage::fromCharSet(grid.GridFontCharSet));
}

} // namespace

TClueSqDi::TClueSqDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TClueSqDi>())
{
    ui->setupUi(this);
    m_choice.fill(-1);
    databaseClueRule = [] { return Main ? int(Main->DefDatabaseClue) : 0; };
    for (int b = 0; b < ArrowButtonCount; ++b) {
        const auto button = TArrowButton(b);
        connect(ArrowButton(button), &QToolButton::toggled, this,
                [this, button](bool down) { arrowToggled(button, down); });
    }
    connect(ui->RaiseLeft, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui->LowerLeft->setChecked(false);
    });
    connect(ui->LowerLeft, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui->RaiseLeft->setChecked(false);
    });
    connect(ui->RaiseRight, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui->LowerRight->setChecked(false);
    });
    connect(ui->LowerRight, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui->RaiseRight->setChecked(false);
    });
    connect(ui->Memo1, &QTextEdit::textChanged, this, &TClueSqDi::limitLines);
    ui->Memo1->installEventFilter(this);
    connect(ui->UseButton, &QPushButton::clicked, this, &TClueSqDi::UseButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TClueSqDi::DoOK);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TClueSqDi::~TClueSqDi() = default;

QToolButton *TClueSqDi::ArrowButton(TArrowButton button) const
{
    QToolButton *const buttons[ArrowButtonCount]
        = { ui->UpLeft,   ui->UpClue,   ui->UpRight,   ui->RightUp, ui->RightClue, ui->RightDown,
            ui->DownLeft, ui->DownClue, ui->DownRight, ui->LeftUp,  ui->LeftClue,  ui->LeftDown };
    return buttons[button];
}

void TClueSqDi::SetBox(TGrid &grid, TClueSquare &square)
{
    Grid = &grid;
    Square = &square;
    const QPoint pos(square.Col, square.Row);
    const TArrowChoice choice = ArrowChoiceFromSet(grid, pos, square.ArrowSet);
    for (int b = 0; b < ArrowButtonCount; ++b) {
        const auto button = TArrowButton(b);
        ArrowButton(button)->setVisible(ArrowButtonVisible(grid, pos, button));
        ArrowButton(button)->setChecked(choice[ArrowButtonInfo(button).Side] == b);
    }
    for (int side = 0; side < SquareSideCount; ++side)
        showSideWord(TSquareSide(side));
    const bool right = ArrowButtonVisible(grid, pos, abRightClue);
    ui->RaiseRight->setEnabled(right);
    ui->LowerRight->setEnabled(right);
    const bool left = ArrowButtonVisible(grid, pos, abLeftClue);
    ui->RaiseLeft->setEnabled(left);
    ui->LowerLeft->setEnabled(left);

    QFont font = grid.GetGridFont();
    font.setPointSize(std::max(1, ClueSquareFontSize(ui->TheSquare->height())));
    ui->Memo1->setFont(font);
    const platform::CodePage cp = letterCodePage(grid);
    QStringList lines;
    for (const QByteArray &line : square.AClueLines)
        lines << cp.toQString(line);
    m_settingText = true;
    ui->Memo1->setPlainText(LimitClueLines(lines.join(QLatin1Char('\n'))));
    m_settingText = false;
    QTextCursor all(ui->Memo1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    if (square.Flags & sfOwnFormat) {
        QPalette pal = ui->Memo1->palette();
        pal.setColor(QPalette::Text, toQColor(square.TextColor));
        pal.setColor(QPalette::Base, toQColor(square.BackgroundColor));
        ui->Memo1->setPalette(pal);
        QPalette panel = ui->TheSquare->palette();
        panel.setColor(QPalette::Window, toQColor(square.BackgroundColor));
        ui->TheSquare->setPalette(panel);
    }
    ui->RaiseLeft->setChecked(square.LeftOffset == -1);
    ui->LowerLeft->setChecked(square.LeftOffset == 1);
    ui->RaiseRight->setChecked(square.RightOffset == -1);
    ui->LowerRight->setChecked(square.RightOffset == 1);
}

void TClueSqDi::arrowToggled(TArrowButton button, bool down)
{
    const TSquareSide side = ArrowButtonInfo(button).Side;
    if (down) {
        // At most one arrow per side; all may be up.
        for (int b = 0; b < ArrowButtonCount; ++b) {
            if (b != button && ArrowButtonInfo(TArrowButton(b)).Side == side)
                ArrowButton(TArrowButton(b))->setChecked(false);
        }
        m_choice[side] = button;
    } else if (m_choice[side] == button) {
        m_choice[side] = -1;
    }
    showSideWord(side);
}

void TClueSqDi::showSideWord(TSquareSide side)
{
    if (!Grid)
        return;
    QWidget *shown = nullptr;
    QByteArray word;
    const int chosen = m_choice[side];
    if (chosen >= 0)
        word = ArrowWord(*Grid, QPoint(Square->Col, Square->Row), TArrowButton(chosen));
    const QString text = letterCodePage(*Grid).toQString(word);
    switch (side) {
    case sdTop:
        ui->WordAbove->setText(text);
        shown = ui->WordAbove;
        break;
    case sdBottom:
        ui->WordBelow->setText(text);
        shown = ui->WordBelow;
        break;
    case sdLeft:
        ui->WordLeft->setPlainText(text);
        shown = ui->WordLeft;
        break;
    case sdRight:
        ui->WordRight->setPlainText(text);
        shown = ui->WordRight;
        break;
    }
    shown->setVisible(chosen >= 0);
    // An arrow into a block has no word to look up.
    if (chosen >= 0 && !word.isEmpty() && ArrowButton(TArrowButton(chosen))->isVisibleTo(this))
        ShowStoredClues(word);
}

void TClueSqDi::ShowStoredClues(const QByteArray &word)
{
    if (!Grid || !Grid->ClueDatabase)
        return;
    TMemStringList clues;
    const int n = Grid->ClueDatabase->GetClues(word.toStdString(), clues);
    const platform::CodePage cp(platform::CodePage::fromCharSet(Grid->ClueFontCharSet));
    ui->DataItems->clear();
    for (int i = 0; i < n; ++i) {
        const QByteArray entry = QByteArray::fromStdString(clues.Get(i));
        ui->DataItems->addItem(cp.toQString(entry), entry);
    }
    ui->DataItems->setCurrentIndex(
        PreselectedClue(n, databaseClueRule(), *QRandomGenerator::global()));
    ui->UseButton->setEnabled(n > 0);
}

void TClueSqDi::UseButtonClick()
{
    if (ui->DataItems->currentIndex() < 0)
        return;
    const QByteArray entry = ui->DataItems->currentData().toByteArray();
    std::string format, explanation, clueText;
    SplitDatabaseClue(entry.toStdString(), format, explanation, clueText);
    const platform::CodePage cp(platform::CodePage::fromCharSet(Grid->ClueFontCharSet));
    ui->Memo1->textCursor().insertText(cp.toQString(clueText));
}

bool TClueSqDi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && !ClueLineAllowed(ui->Memo1->toPlainText()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TClueSqDi::limitLines()
{
    if (m_settingText)
        return;
    const QString text = ui->Memo1->toPlainText();
    const QString limited = LimitClueLines(text);
    if (limited == text)
        return;
    // However much was pasted, the square keeps five lines.
    m_settingText = true;
    ui->Memo1->setPlainText(limited);
    ui->Memo1->moveCursor(QTextCursor::End);
    m_settingText = false;
}

void TClueSqDi::DoOK()
{
    Square->ArrowSet = ArrowSetFromChoice(m_choice, Square->ArrowSet);
    Square->LeftOffset = ClueOffset(ui->RaiseLeft->isChecked(), ui->LowerLeft->isChecked());
    Square->RightOffset = ClueOffset(ui->RaiseRight->isChecked(), ui->LowerRight->isChecked());
    accept();
}

QByteArrayList TClueSqDi::ClueLines() const
{
    const platform::CodePage cp = letterCodePage(*Grid);
    QByteArrayList lines;
    for (const QString &line : ui->Memo1->toPlainText().split(QLatin1Char('\n')))
        lines << QByteArray::fromStdString(cp.fromQString(line));
    return lines;
}

bool EditClueSquare(TGrid &grid, TClueSquare &square, QWidget *parent)
{
    TClueSqDi dialog(parent);
    dialog.SetBox(grid, square);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    square.SetClueLines(dialog.ClueLines());
    grid.Modified = true;
    return true;
}
