/*
 * Shows and collects a puzzle's grid properties: setValues copies a TGridProperties into spin
 * boxes, check boxes, radio groups and colour boxes, and values builds a new one from them. Radio
 * groups map to enums by button position. OK and Apply both hand the dialog to the apply callback,
 * and OK closes only when it succeeds; two click handlers keep bars and blocks from both being
 * turned off.
 */
#include "gridpropdialog.h"

#include "help.h"
#include "ui_gridpropdialog.h"

#include <QRadioButton>

namespace {

// Checks the button at the enum's position; a value outside the group changes nothing and leaves
// any earlier check in place.
template<typename Enum> void check(const QList<QRadioButton *> &buttons, Enum value)
{
    if (int(value) >= 0 && int(value) < buttons.size())
        buttons[int(value)]->setChecked(true);
}

int checkedIndex(const QList<QRadioButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    // 0, the first button, when none is checked.
    return 0;
}

std::optional<TColor> selected(const TColorComboBox &box)
{
    // nullopt when the box shows no entry, e.g. after SetSelectedColor found no match.
    if (box.currentIndex() < 0)
        return std::nullopt;
    return box.EntryColor(box.currentIndex());
}

} // namespace

TGridPropDialog::TGridPropDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TGridPropDialog>())
{
    ui->setupUi(this);
    setHelpContext(this, HelpContext::GridProperties);
    ui->ClueSqCombo->SetShowNone(true);
    // Wide enough for the swatch and the colour's name.
    for (TColorComboBox *box : { ui->BlockColCombo, ui->ClueSqCombo, ui->ColCombo })
        box->setMinimumWidth(box->PictureWidth()
                             + fontMetrics().horizontalAdvance(QStringLiteral("Fuchsia")) + 40);
    // The ranges are set before setValues, so the spin boxes clamp values that fall outside them.
    ui->LetterSizeSpin->setRange(LetterSizeRange.Min, LetterSizeRange.Max);
    ui->LineWidthSpin->setRange(LineWidthRange.Min, LineWidthRange.Max);
    ui->BarWidthSpin->setRange(BarWidthRange.Min, BarWidthRange.Max);
    ui->NumberSizeSpin->setRange(NumberSizeRange.Min, NumberSizeRange.Max);
    ui->ZoomBox->setRange(ZoomRange.Min, ZoomRange.Max);
    // clicked fires only on user clicks, not on the setChecked calls in setValues.
    connect(ui->NoBarsBox, &QCheckBox::clicked, this, &TGridPropDialog::ChangeBarsAllowed);
    connect(ui->NoBlocksBox, &QCheckBox::clicked, this, &TGridPropDialog::NoBlocksBoxClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TGridPropDialog::okClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button2, &QPushButton::clicked, this, &TGridPropDialog::Button2Click);
}

TGridPropDialog::~TGridPropDialog() = default;

void TGridPropDialog::setValues(const TGridProperties &v, int cols, int rows)
{
    ui->LetterSizeSpin->setValue(v.LetterSize);
    ui->LineWidthSpin->setValue(v.LineWidth);
    ui->BarWidthSpin->setValue(v.BarWidth);
    ui->NumberSizeSpin->setValue(v.NumberSize);
    // NoBarsBox is checked when bars are allowed, and NoBlocksBox when blocks are.
    ui->NoBarsBox->setChecked(v.AllowBars);
    ui->NoBlocksBox->setChecked(v.AllowBlocks);
    ui->BarWidthSpin->setEnabled(v.AllowBars);
    ui->DefBlockType->setEnabled(v.AllowBlocks);
    ui->NumberSides->setChecked(v.SideLabels);
    // Roman numerals run out of short labels past 16.
    ui->ColRoman->setVisible(cols <= MaxRomanLabels);
    ui->RowRoman->setVisible(rows <= MaxRomanLabels);
    (v.ClueBlock ? ui->ClueBlockBut : ui->NormalBlockBut)->setChecked(true);
    check({ ui->ColNumbers, ui->ColAlphabet, ui->ColRoman }, v.ColLabelStyle);
    check({ ui->RowNumbers, ui->RowAlphabet, ui->RowRoman }, v.RowLabelStyle);
    check(
        { ui->NumberingNormal, ui->NumberingSequential, ui->NumberingByLetter, ui->NumberingNone },
        v.Numbering);
    ui->ZoomBox->setValue(v.Zoom);
    ui->ThickBorderCheck->setChecked(v.ThickBorder);
    ui->PuzSizeBox->setText(v.PuzzleSizeText);
    ui->SolSizeBox->setText(v.SolutionSizeText);
    // A colour left unset keeps the box's current selection.
    if (v.LineColor)
        ui->ColCombo->SetSelectedColor(*v.LineColor);
    if (v.BlockColor)
        ui->BlockColCombo->SetSelectedColor(*v.BlockColor);
    if (v.ClueSquareColor)
        ui->ClueSqCombo->SetSelectedColor(*v.ClueSquareColor);
}

TGridProperties TGridPropDialog::values() const
{
    TGridProperties v;
    v.LetterSize = ui->LetterSizeSpin->value();
    v.LineWidth = ui->LineWidthSpin->value();
    v.BarWidth = ui->BarWidthSpin->value();
    v.NumberSize = ui->NumberSizeSpin->value();
    v.AllowBars = ui->NoBarsBox->isChecked();
    v.AllowBlocks = ui->NoBlocksBox->isChecked();
    v.SideLabels = ui->NumberSides->isChecked();
    v.ClueBlock = ui->ClueBlockBut->isChecked();
    v.ColLabelStyle = TLabelStyle(checkedIndex({ ui->ColNumbers, ui->ColAlphabet, ui->ColRoman }));
    v.RowLabelStyle = TLabelStyle(checkedIndex({ ui->RowNumbers, ui->RowAlphabet, ui->RowRoman }));
    v.Numbering = TNumbering(checkedIndex({ ui->NumberingNormal, ui->NumberingSequential,
                                            ui->NumberingByLetter, ui->NumberingNone }));
    v.Zoom = ui->ZoomBox->value();
    v.ThickBorder = ui->ThickBorderCheck->isChecked();
    v.PuzzleSizeText = ui->PuzSizeBox->displayText();
    v.SolutionSizeText = ui->SolSizeBox->displayText();
    v.LineColor = selected(*ui->ColCombo);
    v.BlockColor = selected(*ui->BlockColCombo);
    v.ClueSquareColor = selected(*ui->ClueSqCombo);
    return v;
}

// At least one of bars and blocks stays allowed.
void TGridPropDialog::ChangeBarsAllowed()
{
    const bool bars = ui->NoBarsBox->isChecked();
    ui->BarWidthSpin->setEnabled(bars);
    // Turning bars off forces blocks on and re-enables the block type choice.
    if (!bars) {
        ui->NoBlocksBox->setChecked(true);
        ui->DefBlockType->setEnabled(true);
    }
}

void TGridPropDialog::NoBlocksBoxClick()
{
    const bool blocks = ui->NoBlocksBox->isChecked();
    ui->DefBlockType->setEnabled(blocks);
    // The same in reverse: turning blocks off forces bars on.
    if (!blocks) {
        ui->NoBarsBox->setChecked(true);
        ui->BarWidthSpin->setEnabled(true);
    }
}

void TGridPropDialog::Button2Click()
{
    // Apply: without a callback nothing happens, and the dialog stays open whatever the result.
    if (apply)
        apply(*this);
}

void TGridPropDialog::okClick()
{
    // With no callback OK simply accepts; a refusal keeps the dialog open.
    if (!apply || apply(*this))
        accept();
}
