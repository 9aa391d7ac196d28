#include "cluesqdi.h"

#include "ui_cluesqdi.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/clueediting.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/stringlist.h"

#include "platform/codepage.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace {

// The arrow panel's measures, in pixels.
constexpr int ButtonSize = 24;
constexpr int Gap = 4;
constexpr int SideWordWidth = 90;
// Between an arrow button and the word that runs on from it.
constexpr int WordGap = 5;

platform::CodePage letterCodePage(const TGrid &grid)
{
    return platform::CodePage(platform::CodePage::fromCharSet(grid.GridFontCharSet));
}

} // namespace

TClueSqDi::TClueSqDi(const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TClueSqDi>()), m_settings(settings)
{
    ui->setupUi(this);
    m_choice.fill(-1);
    placeControls();
    for (int b = 0; b < ArrowButtonCount; ++b) {
        const auto button = TArrowButton(b);
        connect(ArrowButton(button), &QToolButton::toggled, this,
                [this, button](bool down) { arrowToggled(button, down); });
    }
    // One of raised and lowered per side; the side's straight arrow moves
    // to where it will be drawn.
    const auto pairUp = [this](QCheckBox *box, QCheckBox *other, TSquareSide side) {
        connect(box, &QCheckBox::toggled, this, [this, other, side](bool on) {
            if (on)
                other->setChecked(false);
            placeSideArrow(side);
        });
    };
    pairUp(ui->RaiseLeft, ui->LowerLeft, sdLeft);
    pairUp(ui->LowerLeft, ui->RaiseLeft, sdLeft);
    pairUp(ui->RaiseRight, ui->LowerRight, sdRight);
    pairUp(ui->LowerRight, ui->RaiseRight, sdRight);
    connect(ui->Memo1, &QTextEdit::textChanged, this, &TClueSqDi::limitLines);
    ui->Memo1->installEventFilter(this);
    connect(ui->Memo1->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, &TClueSqDi::centreText);
    for (QWidget *word : { static_cast<QWidget *>(ui->WordAbove),
                           static_cast<QWidget *>(ui->WordBelow), ui->WordLeft->viewport(),
                           ui->WordRight->viewport(), static_cast<QWidget *>(ui->DataItems) })
        word->installEventFilter(this);
    connect(ui->UseButton, &QPushButton::clicked, this, &TClueSqDi::UseButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TClueSqDi::DoOK);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::ClueSquareEditor);
}

TClueSqDi::~TClueSqDi() = default;

// The square in the middle, the arrows round it where the grid draws them
// (a bent arrow leaves the square near the corner it turns away from), the
// words they point at beyond them, and the raise and lower boxes below.
void TClueSqDi::placeControls()
{
    QFrame *square = ui->TheSquare;
    const int size = square->height();
    const int line = ui->WordAbove->fontMetrics().height() + 2;
    const int left = SideWordWidth + Gap + ButtonSize + Gap;
    const int top = line + Gap + ButtonSize + Gap;
    const int right = left + size + Gap;
    const int bottom = top + size + Gap;
    const int width = right + ButtonSize + Gap + SideWordWidth;
    const int middle = (size - ButtonSize) / 2;
    const int far = size - ButtonSize;
    square->move(left, top);
    // A white square, as in the grid, with the words beside it on the
    // dialog's own background.
    square->setBackgroundRole(QPalette::Base);
    for (QPlainTextEdit *word : { ui->WordLeft, ui->WordRight }) {
        QPalette palette = word->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        word->setPalette(palette);
    }
    const auto place
        = [](QWidget *w, int x, int y) { w->setGeometry(x, y, ButtonSize, ButtonSize); };
    place(ui->UpRight, left, top - Gap - ButtonSize);
    place(ui->UpClue, left + middle, top - Gap - ButtonSize);
    place(ui->UpLeft, left + far, top - Gap - ButtonSize);
    place(ui->DownRight, left, bottom);
    place(ui->DownClue, left + middle, bottom);
    place(ui->DownLeft, left + far, bottom);
    place(ui->LeftDown, left - Gap - ButtonSize, top);
    place(ui->LeftClue, left - Gap - ButtonSize, top + middle);
    place(ui->LeftUp, left - Gap - ButtonSize, top + far);
    place(ui->RightDown, right, top);
    place(ui->RightClue, right, top + middle);
    place(ui->RightUp, right, top + far);
    // A side's word beside the middle of the square, where its straight
    // arrow is; a long word runs on to a second line.
    const int wordHeight = 2 * ui->WordLeft->fontMetrics().lineSpacing()
        + 2 * int(ui->WordLeft->document()->documentMargin());
    const int wordTop = top + (size - wordHeight) / 2;
    ui->WordLeft->setGeometry(0, wordTop, SideWordWidth, wordHeight);
    ui->WordRight->setGeometry(right + ButtonSize + Gap, wordTop, SideWordWidth, wordHeight);
    ui->WordAbove->setGeometry(0, 0, width, line);
    ui->WordBelow->setGeometry(0, bottom + ButtonSize + Gap, width, line);

    const int boxes = bottom + ButtonSize + Gap + line + Gap;
    const int boxHeight = ui->RaiseLeft->sizeHint().height();
    const int leftWidth
        = std::max(ui->RaiseLeft->sizeHint().width(), ui->LowerLeft->sizeHint().width());
    const int rightWidth
        = std::max(ui->RaiseRight->sizeHint().width(), ui->LowerRight->sizeHint().width());
    ui->RaiseLeft->setGeometry(0, boxes, leftWidth, boxHeight);
    ui->LowerLeft->setGeometry(0, boxes + boxHeight, leftWidth, boxHeight);
    ui->RaiseRight->setGeometry(width - rightWidth, boxes, rightWidth, boxHeight);
    ui->LowerRight->setGeometry(width - rightWidth, boxes + boxHeight, rightWidth, boxHeight);
    ui->ArrowPanel->setFixedSize(width, boxes + 2 * boxHeight);

    // The text keeps the square's width and is as high as its lines, so
    // that it can be kept in the middle of the square.
    QTextEdit *memo = ui->Memo1;
    const int frame = square->frameWidth();
    memo->setGeometry(frame, frame, size - 2 * frame, size - 2 * frame);
    memo->setLineWrapMode(QTextEdit::FixedPixelWidth);
    memo->setLineWrapColumnOrWidth(memo->width());
    memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // As in the grid, the lines may use the whole square.
    memo->document()->setDocumentMargin(0);
}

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
    spaceLines();
    m_settingText = false;
    ui->Memo1->setFocus();
    if (square.Flags & sfOwnFormat) {
        // The grid's default or no colour at all leave the square as the
        // grid would show it, white with text in the window's colour.
        const QColor text
            = toQColor(square.TextColor == clDefault ? Grid->GridFontColor : square.TextColor);
        const QColor background = toQColor(
            square.BackgroundColor == clDefault ? Grid->ClueSquareColor : square.BackgroundColor);
        QPalette memo = ui->Memo1->palette();
        QPalette panel = ui->TheSquare->palette();
        if (text.isValid())
            memo.setColor(QPalette::Text, text);
        if (background.isValid()) {
            memo.setColor(QPalette::Base, background);
            panel.setColor(QPalette::Base, background);
        }
        ui->Memo1->setPalette(memo);
        ui->TheSquare->setPalette(panel);
    }
    ui->RaiseLeft->setChecked(square.LeftOffset == -1);
    ui->LowerLeft->setChecked(square.LeftOffset == 1);
    ui->RaiseRight->setChecked(square.RightOffset == -1);
    ui->LowerRight->setChecked(square.RightOffset == 1);
    placeSideArrow(sdLeft);
    placeSideArrow(sdRight);
    centreText();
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
    m_words[side] = word;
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
    if (side == sdTop || side == sdBottom)
        placeWordLabel(side);
    // An arrow into a block has no word to look up.
    if (chosen >= 0 && !word.isEmpty() && ArrowButton(TArrowButton(chosen))->isVisibleTo(this))
        ShowStoredClues(word);
}

// The word above or below runs on from its arrow: from its right for an
// arrow bending right, up to its left for one bending left, and centred on
// the straight one; it may use the whole width of the panel.
void TClueSqDi::placeWordLabel(TSquareSide side)
{
    const int chosen = m_choice[side];
    if (chosen < 0)
        return;
    QLabel *label = side == sdTop ? ui->WordAbove : ui->WordBelow;
    const QToolButton *button = ArrowButton(TArrowButton(chosen));
    int left = ui->LowerLeft->x();
    int right = ui->LowerRight->x() + ui->LowerRight->width();
    Qt::Alignment alignment = Qt::AlignHCenter;
    switch (ArrowButtonInfo(TArrowButton(chosen)).Tag) {
    case 1:
        left = button->x() + button->width() + WordGap;
        alignment = Qt::AlignLeft;
        break;
    case 3:
        right = button->x() - WordGap;
        alignment = Qt::AlignRight;
        break;
    }
    label->setGeometry(left, label->y(), std::max(0, right - left), label->height());
    label->setAlignment(alignment | Qt::AlignVCenter);
}

// A raised side arrow sits just below the bent arrow at the top of its
// side, a lowered one just above the one at the bottom; else it is centred.
void TClueSqDi::placeSideArrow(TSquareSide side)
{
    const bool left = side == sdLeft;
    QToolButton *straight = ArrowButton(left ? abLeftClue : abRightClue);
    const QToolButton *top = ArrowButton(left ? abLeftDown : abRightDown);
    const QToolButton *bottom = ArrowButton(left ? abLeftUp : abRightUp);
    int y = ui->TheSquare->y() + ui->TheSquare->height() / 2 - straight->height() / 2;
    if ((left ? ui->RaiseLeft : ui->RaiseRight)->isChecked())
        y = top->y() + top->height() + 1;
    else if ((left ? ui->LowerLeft : ui->LowerRight)->isChecked())
        y = bottom->y() - 1 - straight->height();
    straight->move(straight->x(), y);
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
        PreselectedClue(n, m_settings.DefDatabaseClue, *QRandomGenerator::global()));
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
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking a word looks its clues up again, say after the
        // list showed those of another side.
        const QObject *const words[SquareSideCount]
            = { ui->WordAbove, ui->WordRight->viewport(), ui->WordBelow, ui->WordLeft->viewport() };
        for (int side = 0; side < SquareSideCount; ++side) {
            if (watched == words[side] && !m_words[side].isEmpty())
                ShowStoredClues(m_words[side]);
        }
    }
    if (watched == ui->DataItems && event->type() == QEvent::FocusIn) {
        // Reached from the keyboard, the stored clues drop down at once; a
        // click opens them itself, and the list closing hands focus back.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
             || reason == Qt::ShortcutFocusReason)
            && ui->DataItems->count() > 0)
            ui->DataItems->showPopup();
    }
    if (watched == ui->Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && !ClueLineAllowed(shownLines().join(QLatin1Char('\n'))))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TClueSqDi::limitLines()
{
    if (m_settingText)
        return;
    const QStringList shown = shownLines();
    m_settingText = true;
    if (shown.size() > MaxClueLines) {
        // However much was pasted, the square keeps five lines; a long line
        // is broken where the editor wrapped it.
        ui->Memo1->setPlainText(LimitClueLines(shown.join(QLatin1Char('\n'))));
        ui->Memo1->moveCursor(QTextCursor::End);
    }
    spaceLines();
    m_settingText = false;
}

// Five lines fill the square, as in the grid, whatever the font's own line
// spacing.
void TClueSqDi::spaceLines()
{
    const int lineHeight
        = (ui->TheSquare->height() - 2 * ui->TheSquare->frameWidth()) / MaxClueLines;
    for (QTextBlock block = ui->Memo1->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().lineHeightType() == QTextBlockFormat::FixedHeight)
            continue;
        QTextBlockFormat format;
        format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

// The text stays in the middle of the square however many lines it has.
void TClueSqDi::centreText()
{
    QTextEdit *memo = ui->Memo1;
    const int height = int(std::ceil(memo->document()->size().height())) + 2 * memo->frameWidth();
    // Integer division: a text higher than the square is moved up by half
    // the excess, rounded toward zero.
    const int top = (ui->TheSquare->height() - height) / 2;
    memo->setGeometry(memo->x(), top, memo->width(), height);
}

void TClueSqDi::DoOK()
{
    Square->ArrowSet = ArrowSetFromChoice(m_choice, Square->ArrowSet);
    Square->LeftOffset = ClueOffset(ui->RaiseLeft->isChecked(), ui->LowerLeft->isChecked());
    Square->RightOffset = ClueOffset(ui->RaiseRight->isChecked(), ui->LowerRight->isChecked());
    accept();
}

// The lines as the editor shows them, a long line broken where the editor
// wraps it, so that the grid shows the square as it was edited.
QStringList TClueSqDi::shownLines() const
{
    QTextDocument *document = ui->Memo1->document();
    // Asking for the size lays out whatever is not laid out yet.
    document->documentLayout()->documentSize();
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout *layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        if (count == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            QString part = text.mid(line.textStart(), line.textLength());
            part.remove(QChar::LineSeparator);
            // The blank the line was broken at is no part of it.
            if (i + 1 < count) {
                while (part.endsWith(QLatin1Char(' ')))
                    part.chop(1);
            }
            lines << part;
        }
    }
    return lines;
}

QByteArrayList TClueSqDi::ClueLines() const
{
    // An empty square has no lines rather than one empty one.
    if (ui->Memo1->document()->isEmpty())
        return {};
    const platform::CodePage cp = letterCodePage(*Grid);
    QByteArrayList lines;
    for (const QString &line : shownLines())
        lines << QByteArray::fromStdString(cp.fromQString(line));
    return lines;
}

bool EditClueSquare(TGrid &grid, TClueSquare &square, const TMainSettings &settings,
                    QWidget *parent)
{
    TClueSqDi dialog(settings, parent);
    dialog.SetBox(grid, square);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    square.SetClueLines(dialog.ClueLines());
    grid.Modified = true;
    return true;
}
