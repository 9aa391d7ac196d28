/*
 * Edits square properties through a TPropSquare working copy. LoadSquare copies a square into it
 * and sets every control. MarkMixedProperties blanks or half-checks the controls where another
 * square differs. Each user action writes into the copy, sets the matching Changed flag and
 * repaints the two previews. The previews are frames whose paint events are caught here and drawn
 * with the grid's own square drawing, in edit and solution views. chosenColors reports which
 * colour boxes hold a definite choice.
 */
#include "propertybox.h"

#include "help.h"
#include "ui_propertybox.h"

#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"

#include <QButtonGroup>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>

// When set, runModal calls this instead of exec.
std::function<int(TPropertyBox &)> TPropertyBox::execBox;

TPropertyBox::TPropertyBox(TGrid &grid, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPropertyBox>()), m_grid(grid),
      m_propSquare(std::make_unique<TPropSquare>(grid))
{
    ui->setupUi(this);
    // Button ids are the TSquareType values. idClicked therefore passes the type straight to
    // ChangeSqType, and LoadSquare finds a button by type.
    m_typeButtons = new QButtonGroup(this);
    m_typeButtons->addButton(ui->LetButton, sqLetter);
    m_typeButtons->addButton(ui->BlockButton, sqBlock);
    m_typeButtons->addButton(ui->VoidButton, sqVoid);
    m_typeButtons->addButton(ui->ClueButton, sqClue);
    connect(m_typeButtons, &QButtonGroup::idClicked, this, &TPropertyBox::ChangeSqType);

    connect(ui->BoldButton, &QToolButton::clicked, this, [this](bool on) {
        m_propSquare->SetBold(on);
        // The Changed flags record which properties the user touched, even a click back to the
        // loaded state.
        m_propSquare->BoldChanged = true;
        repaintPreviews();
    });
    connect(ui->ItalicButton, &QToolButton::clicked, this, [this](bool on) {
        m_propSquare->SetItalic(on);
        m_propSquare->ItalicChanged = true;
        repaintPreviews();
    });
    // The lambdas keep a reference to the copy. LoadSquare loads into this same object and never
    // replaces it.
    TPropSquare &p = *m_propSquare;
    connect(ui->SolVisCheck, &QCheckBox::clicked, this, [this, &p] {
        checkClicked(ui->SolVisCheck, p.VisibleChanged, [&p](bool on) { p.SetLetterVisible(on); });
    });
    connect(ui->SolFormat, &QCheckBox::clicked, this, [this, &p] {
        checkClicked(ui->SolFormat, p.FormatChanged, [&p](bool on) { p.FormatInSolution = on; });
    });
    connect(ui->BlankPuz, &QCheckBox::clicked, this, [this, &p] {
        checkClicked(ui->BlankPuz, p.BlankChanged, [&p](bool on) { p.BlankInPuzzle = on; });
    });
    connect(ui->NoNumber, &QCheckBox::clicked, this, [this, &p] {
        checkClicked(ui->NoNumber, p.NoNumberChanged, [&p](bool on) { p.NoNumber = on; });
    });
    // One box serves as block colour for blocks and as text colour otherwise. Any choice ends the
    // mixed state.
    connect(ui->ForegroundColor, &TColorComboBox::selectedColorChanged, this, [this](TColor c) {
        m_foregroundMixed = false;
        if (m_propSquare->SquareType == sqBlock)
            m_propSquare->SetBlockColor(c);
        else
            m_propSquare->SetTextColor(c);
        repaintPreviews();
    });
    connect(ui->BackgroundColor, &TColorComboBox::selectedColorChanged, this, [this](TColor c) {
        m_backgroundMixed = false;
        m_propSquare->SetBackgroundColor(c);
        repaintPreviews();
    });
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::SquareProperties);

    ui->BackgroundColor->SetShowNone(true);
    ui->EditSq->installEventFilter(this);
    ui->SolSq->installEventFilter(this);
    // The previews are framed in the grid's line colour.
    for (QFrame *frame : { ui->EditSq, ui->SolSq }) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, toQColor(grid.LineColor));
        frame->setPalette(palette);
    }
}

TPropertyBox::~TPropertyBox() = default;

int TPropertyBox::runModal()
{
    return execBox ? execBox(*this) : exec();
}

void TPropertyBox::LoadSquare(const TSquare &square)
{
    m_propSquare->LoadSquare(square);
    // Mixed state is cleared here; only MarkMixedProperties sets it again.
    m_backgroundMixed = m_foregroundMixed = false;
    setUpControls();
    setUpColorBoxes();
    // Without sfOwnFormat, the boxes keep what setUpColorBoxes chose: Default, or None for a
    // non-clue background.
    if (square.Flags & sfOwnFormat) {
        ui->ForegroundColor->SetSelectedColor(square.SquareType == sqBlock ? square.BlockColor
                                                                           : square.TextColor);
        ui->BackgroundColor->SetSelectedColor(square.BackgroundColor);
    }
    // setChecked emits no idClicked, so ChangeSqType does not run and reset the copy.
    m_typeButtons->button(m_propSquare->SquareType)->setChecked(true);
    repaintPreviews();
}

void TPropertyBox::setUpControls()
{
    const TPropSquare &p = *m_propSquare;
    const bool letter = p.SquareType == sqLetter;
    // Bold, italic, solution visibility and numbering apply only to letter squares; format and
    // blank stay enabled for every type.
    for (QWidget *w :
         { static_cast<QWidget *>(ui->BoldButton), static_cast<QWidget *>(ui->ItalicButton),
           static_cast<QWidget *>(ui->SolVisCheck), static_cast<QWidget *>(ui->NoNumber) })
        w->setEnabled(letter);
    // A non-letter square shows bold and italic unchecked, whatever the copy holds.
    ui->BoldButton->setChecked(letter && p.Bold);
    ui->ItalicButton->setChecked(letter && p.Italic);
    const struct
    {
        QCheckBox *box;
        bool value;
    } boxes[] = { { ui->SolVisCheck, p.LetterVisible() },
                  { ui->SolFormat, p.FormatInSolution },
                  { ui->BlankPuz, p.BlankInPuzzle },
                  { ui->NoNumber, p.NoNumber } };
    for (const auto &b : boxes) {
        const QSignalBlocker blocker(b.box);
        // Clearing tristate returns a box half-checked by MarkMixedProperties for an earlier load
        // to plain on and off.
        b.box->setTristate(false);
        b.box->setChecked(b.value);
    }
}

void TPropertyBox::setUpColorBoxes()
{
    const TSquareType type = m_propSquare->SquareType;
    TColorComboBox *back = ui->BackgroundColor;
    TColorComboBox *fore = ui->ForegroundColor;
    // Only clue squares offer a Default background (the grid's clue square colour); other types
    // start at None.
    back->SetDefaultColor(m_grid.ClueSquareColor);
    back->SetShowDefault(type == sqClue);
    back->SetSelectedColor(type == sqClue ? clDefault : clNone);
    // The Default foreground is the grid's block colour for blocks and its font colour otherwise.
    // Void squares get no foreground choice, so that box keeps its selection.
    fore->SetDefaultColor(type == sqBlock ? m_grid.BlockColor : m_grid.GridFontColor);
    fore->SetShowDefault(type != sqVoid);
    if (type != sqVoid)
        fore->SetSelectedColor(clDefault);
    back->setVisible(type != sqBlock);
    ui->BackLabel->setVisible(type != sqBlock);
    fore->setVisible(type != sqVoid);
    ui->TextColLabel->setVisible(type != sqVoid);
    ui->TextColLabel->setText(type == sqBlock ? QStringLiteral("&Block colour:")
                                              : QStringLiteral("&Text:"));
}

void TPropertyBox::MarkMixedProperties(const TSquare &square)
{
    TMixedProperties mixed;
    ::MarkMixedProperties(*m_propSquare, square, mixed);
    if (mixed.Background) {
        m_backgroundMixed = true;
        // Index -1 shows an empty box, which chosenColors treats as no choice.
        ui->BackgroundColor->setCurrentIndex(-1);
    }
    if (mixed.Foreground) {
        m_foregroundMixed = true;
        ui->ForegroundColor->setCurrentIndex(-1);
    }
    if (mixed.Type) {
        // An exclusive group cannot be emptied while it is exclusive.
        m_typeButtons->setExclusive(false);
        for (QAbstractButton *button : m_typeButtons->buttons())
            button->setChecked(false);
        m_typeButtons->setExclusive(true);
    }
    if (mixed.Bold)
        ui->BoldButton->setChecked(false);
    if (mixed.Italic)
        ui->ItalicButton->setChecked(false);
    const struct
    {
        bool differs;
        QCheckBox *box;
    } boxes[] = { { mixed.Visible, ui->SolVisCheck },
                  { mixed.NoNumber, ui->NoNumber },
                  { mixed.Blank, ui->BlankPuz },
                  { mixed.Format, ui->SolFormat } };
    for (const auto &b : boxes) {
        if (b.differs) {
            const QSignalBlocker blocker(b.box);
            // Half-checked shows that the squares differ; the first click in checkClicked returns
            // the box to two states.
            b.box->setTristate(true);
            b.box->setCheckState(Qt::PartiallyChecked);
        }
    }
}

TPropColors TPropertyBox::chosenColors() const
{
    // A colour counts only if its box is shown, not mixed, and has a row selected. For example, a
    // block hides the background box, so its first value is false.
    return { !ui->BackgroundColor->isHidden() && !m_backgroundMixed
                 && ui->BackgroundColor->currentIndex() >= 0,
             !ui->ForegroundColor->isHidden() && !m_foregroundMixed
                 && ui->ForegroundColor->currentIndex() >= 0 };
}

void TPropertyBox::ChangeSqType(int type)
{
    // Resets the mixed state and rebuilds the controls, so the colour boxes return to the new
    // type's defaults.
    m_propSquare->SetType(TSquareType(type));
    m_backgroundMixed = m_foregroundMixed = false;
    setUpControls();
    setUpColorBoxes();
    repaintPreviews();
}

void TPropertyBox::checkClicked(QCheckBox *box, bool &changed, const std::function<void(bool)> &set)
{
    // Once the user chose, the mixed state is no longer offered.
    const bool on = box->checkState() != Qt::Unchecked;
    box->setTristate(false);
    box->setChecked(on);
    set(on);
    changed = true;
    // NoNumber is the only box whose click does not repaint the previews.
    if (box != ui->NoNumber)
        repaintPreviews();
}

void TPropertyBox::repaintPreviews()
{
    ui->EditSq->update();
    ui->SolSq->update();
}

bool TPropertyBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && (watched == ui->EditSq || watched == ui->SolSq)) {
        auto *frame = static_cast<QFrame *>(watched);
        // Painting on the frame is allowed only during its paint event, which is why it happens
        // inside the filter.
        QPainter painter(frame);
        if (watched == ui->EditSq)
            PaintEdit(painter);
        else
            PaintPuz(painter);
        // The painter is ended before the frame's own paint handler opens another painter on the
        // same widget.
        painter.end();
        // The frame is drawn over the square.
        return QDialog::eventFilter(watched, event);
    }
    return QDialog::eventFilter(watched, event);
}

void TPropertyBox::PaintEdit(QPainter &painter)
{
    paintPreview(painter, false);
}

void TPropertyBox::PaintPuz(QPainter &painter)
{
    paintPreview(painter, true);
}

void TPropertyBox::paintPreview(QPainter &painter, bool solution)
{
    QFrame *frame = solution ? ui->SolSq : ui->EditSq;
    const QRect inner = frame->contentsRect();
    const int a = inner.width();
    // Clears to the Base colour before the square is drawn over it.
    painter.fillRect(inner, palette().color(QPalette::Base));
    painter.translate(inner.topLeft());

    // The square is drawn as the grid draws it in that view, at the
    // preview's size, for the moment.
    const QScopedValueRollback puzzleView(m_grid.PuzzleView, !solution);
    const QScopedValueRollback solutionView(m_grid.SolutionView, solution);
    const QScopedValueRollback numbersRoom(m_grid.RoomForNumbers, !solution);
    const QScopedValueRollback yScale(m_grid.YScale, 1);
    QFont font = m_grid.GridFont;
    // The font scales by preview width over cell size: for example, 12 pixels at cell size 30 in a
    // 45-wide preview gives 12 * 45 / 30 = 18. The max calls keep the divisor and the result at 1
    // or more.
    const int cell = std::max(1, m_grid.CellSize);
    // pixelSize() is -1 for fonts sized in points, so those scale by point size instead.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * a / cell));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * a / cell));
    painter.setFont(font);
    TPropSquare &p = *m_propSquare;
    // After the translate, the square sits at the origin, filling the preview's contents
    // rectangle.
    p.Rect = { 0, 0, a, inner.height() };
    p.Draw(a, m_grid.LetterHeight(painter), painter);
}
