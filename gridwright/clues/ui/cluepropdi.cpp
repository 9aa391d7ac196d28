/*
 * A dialog for a grid's clue layout settings: spacing, numbering, headings, letters, alphabet and
 * print widths. SetGrid must come first; it points the dialog at the grid and fills every field
 * from the grid and the given widths. OK runs CheckValues, which validates through
 * CheckClueProperties and accepts only when there is no problem, keeping the parsed spacings for
 * Values. Values then builds a TCluePropRec from the grid's current properties and the fields,
 * while Widths and SaveAsDefault read the remaining fields. Texts use the code page of the chosen
 * font's character set (m_font, else the grid's), and the alphabet uses the default code page.
 * EditClueProperties and EditCluePropertiesCommand run the whole sequence.
 */
#include "cluepropdi.h"

#include "ui_cluepropdi.h"

#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/help.h"

#include "platform/codepage.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/fontchooser.h"
#include "platform/ui/messagebox.h"

#include <QButtonGroup>
#include <QLocale>

namespace {

// These are bit values ORed into TClueFormat::HeadingStyle, so any combination of the three can be
// stored.
constexpr std::uint8_t HeadingBold = 1;
constexpr std::uint8_t HeadingItalic = 2;
constexpr std::uint8_t HeadingUnderlined = 4;

// The alphabet holds grid letters, which are typed and drawn in this code
// page whatever the fonts' sets.
const platform::CodePage &alphabetCodePage()
{
    return platform::defaultCodePage();
}

QString spacingText(std::int32_t hundredths)
{
    // The stored integer is shown divided by 1000, in the user's locale: 1500 becomes "1.5", or
    // "1,5" where a comma is the decimal sign.
    return QLocale().toString(hundredths * 0.001, 'g', 6);
}

std::optional<TClueFontChoice> askForFont(QWidget *parent, const TClueFontChoice &current)
{
    // The chooser has no Apply button, and its size is limited to MinClueFontSize to
    // MaxClueFontSize. A cancel gives no choice.
    FontChooser dialog(parent);
    dialog.setApplyVisible(false);
    dialog.setCurrentFont(current.Font);
    dialog.setSizeRange(MinClueFontSize, MaxClueFontSize);
    dialog.setColor(current.Color);
    dialog.setCharSet(current.CharSet);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TClueFontChoice { dialog.currentFont(), dialog.color(), dialog.charSet() };
}

} // namespace

// ChooseFont starts as askForFont and can be replaced. ChangeFont does nothing while it is empty.
TCluePropDi::TCluePropDi(QWidget *parent)
    : QDialog(parent), ChooseFont(askForFont), ui(std::make_unique<Ui::TCluePropDi>())
{
    ui->setupUi(this);
    // The button ids are TClueNumbering values, so checkedId converts straight back in Values.
    m_numbering = new QButtonGroup(this);
    m_numbering->addButton(ui->NumberNormal, cnNormal);
    m_numbering->addButton(ui->NumberFirstLetter, cnFirstLetter);
    m_numbering->addButton(ui->NumberPosition, cnPosition);
    m_numbering->addButton(ui->NumberRandom, cnRandom);
    // OK does not accept directly. CheckValues decides whether the dialog closes.
    connect(ui->OKBtn, &QPushButton::clicked, this, &TCluePropDi::CheckValues);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button1, &QPushButton::clicked, this, &TCluePropDi::ChangeFont);
    // The alphabet is upper case as it is typed, as it will be stored.
    connect(ui->AlphabetTxt, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Each character is converted to a code page byte, upper-cased within the code page, and
        // converted back. A character the code page cannot hold stays as typed.
        const platform::CodePage &cp = alphabetCodePage();
        QString upper;
        for (const QChar c : text) {
            bool ok = false;
            const std::string byte = cp.fromQString(QString(c), &ok);
            upper += ok ? cp.toQString(cp.upper(byte)) : QString(c);
        }
        // The text is rewritten only when it changed, keeping the cursor. setText does not emit
        // textEdited, so this handler does not run again.
        if (upper == text)
            return;
        const int cursor = ui->AlphabetTxt->cursorPosition();
        ui->AlphabetTxt->setText(upper);
        ui->AlphabetTxt->setCursorPosition(cursor);
    });
    setHelpContext(this, HelpContext::ClueProperties);
}

TCluePropDi::~TCluePropDi() = default;

platform::CodePage TCluePropDi::textCodePage() const
{
    // A font chosen in this dialog decides the character set. Otherwise the grid's clue font does.
    return platform::CodePage(
        platform::CodePage::fromCharSet(m_font ? m_font->CharSet : Grid->ClueFontCharSet));
}

QByteArray TCluePropDi::encode(const QString &text) const
{
    return QByteArray::fromStdString(textCodePage().fromQString(text));
}

void TCluePropDi::SetGrid(TGrid &grid, const TCluePrintWidths &widths)
{
    // Every other method dereferences Grid, so this must run first. Resetting m_font drops any
    // font chosen during an earlier use.
    Grid = &grid;
    m_font.reset();
    const platform::CodePage cp = textCodePage();
    const TClueFormat &format = grid.ClueFormat;
    ui->NumClue->setText(spacingText(format.NumberSpacing));
    ui->BetweenClue->setText(spacingText(format.ClueSpacing));
    ui->BoldNum->setChecked(format.BoldNumbers != 0);
    ui->RightNum->setChecked(format.RightAligned != 0);
    ui->PeriodNum->setChecked(format.WithPeriod != 0);
    // If the grid's numbering is not one of the four ids, no button is checked, and Values keeps
    // the grid's value.
    if (QAbstractButton *button = m_numbering->button(grid.ClueNumbering))
        button->setChecked(true);
    ui->AcText->setText(cp.toQString(grid.AcrossHeading));
    ui->DnText->setText(cp.toQString(grid.DownHeading));
    ui->Bold->setChecked(format.HeadingStyle & HeadingBold);
    ui->Italic->setChecked(format.HeadingStyle & HeadingItalic);
    ui->Underlined->setChecked(format.HeadingStyle & HeadingUnderlined);
    ui->Centred->setChecked(format.CentredHeadings != 0);
    ui->PrintSolLen->setChecked(format.SolutionLengths != 0);
    ui->LinkTxt->setText(cp.toQString(grid.LinkedClueText));
    // A zero letter means there is none and shows as an empty field.
    ui->ATxt->setText(grid.AcrossLetter ? cp.toQString(QByteArray(1, grid.AcrossLetter))
                                        : QString());
    ui->DTxt->setText(grid.DownLetter ? cp.toQString(QByteArray(1, grid.DownLetter)) : QString());
    // The alphabet is decoded in the default code page, unlike the other texts.
    ui->AlphabetTxt->setText(alphabetCodePage().toQString(grid.Alphabet));
    ui->FillInText->setText(cp.toQString(grid.FillInText));
    ui->ClueWidth->setValue(widths.ClueWidth);
    ui->GutterWidth->setValue(widths.ClueGutter);
    ui->ColumnSpace->setValue(widths.ColumnSpace);
    // The dialog always opens on its first page.
    ui->Pages->setCurrentIndex(0);
}

void TCluePropDi::CheckValues()
{
    // A letter the clue font's character set cannot hold counts as missing.
    const auto letter = [this](const QString &text) {
        bool ok = false;
        const std::string bytes = textCodePage().fromQString(text, &ok);
        return ok ? QByteArray::fromStdString(bytes) : QByteArray();
    };
    // Widths() reads the current spin boxes, so the answer-space check sees the values being
    // submitted.
    const TCluePropCheck check
        = CheckClueProperties(ui->NumClue->text(), ui->BetweenClue->text(),
                              letter(ui->ATxt->text()), letter(ui->DTxt->text()), Widths());
    // The parsed spacings are kept only on success. Values writes them into the format.
    if (check.Problem == TCluePropProblem::None) {
        m_numberSpacing = check.NumberSpacing;
        m_clueSpacing = check.ClueSpacing;
        accept();
        return;
    }
    platform::messageBox(this, CluePropProblemText(check.Problem),
                         CluePropProblemCaption(check.Problem), QMessageBox::Critical);
    // Each problem maps to one field. For Letters that is the across letter field.
    QWidget *field = nullptr;
    switch (check.Problem) {
    case TCluePropProblem::None:
        return;
    case TCluePropProblem::NumberSpacing:
        field = ui->NumClue;
        break;
    case TCluePropProblem::ClueSpacing:
        field = ui->BetweenClue;
        break;
    case TCluePropProblem::Letters:
        field = ui->ATxt;
        break;
    case TCluePropProblem::NoAnswerSpace:
        field = ui->ClueWidth;
        break;
    }
    // The page holding the field is shown first, so the focus lands on a visible widget.
    for (int i = 0; i < ui->Pages->count(); ++i) {
        if (ui->Pages->widget(i)->isAncestorOf(field))
            ui->Pages->setCurrentIndex(i);
    }
    field->setFocus();
}

void TCluePropDi::ChangeFont()
{
    if (!ChooseFont)
        return;
    // The starting choice is the font already chosen in this dialog, else the grid's font, colour
    // and character set.
    const TClueFontChoice current = m_font.value_or(
        TClueFontChoice { Grid->ClueFont, toQColor(Grid->ClueFontColor), Grid->ClueFontCharSet });
    const std::optional<TClueFontChoice> chosen = ChooseFont(this, current);
    if (!chosen)
        return;
    // The letters are checked only when the character set changes.
    if (chosen->CharSet != current.CharSet) {
        // What is typed in this dialog is stored in the new set on OK, so
        // its letters must fit as well.
        const QStringList typed
            = { ui->AcText->text(), ui->DnText->text(), ui->LinkTxt->text(),
                ui->ATxt->text(),   ui->DTxt->text(),   ui->FillInText->text() };
        // If any typed or stored letter would be lost, the choice is refused and m_font stays as
        // it was.
        const QStringList lost = ClueLettersLostIn(*Grid, chosen->CharSet, typed);
        if (!lost.isEmpty()) {
            platform::messageBox(
                this,
                QStringLiteral("The %1 character set has no place for these letters of the "
                               "puzzle's texts:\n%2\nChange them first. The clue font is "
                               "left as it was.")
                    .arg(FontChooser::charSetCaption(chosen->CharSet),
                         platform::characterNames(lost)),
                QStringLiteral("Clue properties"), QMessageBox::Critical);
            return;
        }
    }
    // The chosen font reaches the grid only through Values and SetClueProperties, after OK.
    m_font = chosen;
}

TCluePropRec TCluePropDi::Values() const
{
    const platform::CodePage &cp = alphabetCodePage();
    // Properties that are not set below keep what GetClueProperties gave for the grid.
    TCluePropRec props = GetClueProperties(*Grid);
    // ClueFont stays empty unless a font was chosen in this dialog.
    props.ClueFont = m_font;
    TClueFormat &format = props.ClueFormat;
    format.NumberSpacing = m_numberSpacing;
    format.ClueSpacing = m_clueSpacing;
    format.BoldNumbers = ui->BoldNum->isChecked();
    format.RightAligned = ui->RightNum->isChecked();
    format.WithPeriod = ui->PeriodNum->isChecked();
    format.HeadingStyle = (ui->Bold->isChecked() ? HeadingBold : 0)
        | (ui->Italic->isChecked() ? HeadingItalic : 0)
        | (ui->Underlined->isChecked() ? HeadingUnderlined : 0);
    format.CentredHeadings = ui->Centred->isChecked();
    format.SolutionLengths = ui->PrintSolLen->isChecked();
    // checkedId is -1 when no button is checked, and then the grid's numbering is kept.
    if (m_numbering->checkedId() >= 0)
        props.ClueNumbering = TClueNumbering(m_numbering->checkedId());
    props.AcrossHeading = encode(ui->AcText->text());
    props.DownHeading = encode(ui->DnText->text());
    props.LinkedClueText = encode(ui->LinkTxt->text());
    // Only the first encoded byte is stored, and an empty field gives zero, meaning no letter:
    // "XY" is stored as "X".
    const auto firstByte
        = [](const QByteArray &bytes) { return bytes.isEmpty() ? '\0' : bytes[0]; };
    props.AcrossLetter = firstByte(encode(ui->ATxt->text()));
    props.DownLetter = firstByte(encode(ui->DTxt->text()));
    // The alphabet is upper-cased again in the default code page, covering text the edit handler
    // did not pass through.
    props.Alphabet = QByteArray::fromStdString(cp.upper(cp.fromQString(ui->AlphabetTxt->text())));
    props.FillInText = encode(ui->FillInText->text());
    return props;
}

TCluePrintWidths TCluePropDi::Widths() const
{
    TCluePrintWidths widths;
    widths.ClueWidth = ui->ClueWidth->value();
    widths.ClueGutter = ui->GutterWidth->value();
    widths.ColumnSpace = ui->ColumnSpace->value();
    return widths;
}

bool TCluePropDi::SaveAsDefault() const
{
    return ui->SaveAsDefault->isChecked();
}

// On cancel it returns false and leaves grid, widths and saveAsDefault untouched.
bool EditClueProperties(TGrid &grid, TCluePrintWidths &widths, bool &saveAsDefault, QWidget *parent)
{
    TCluePropDi dialog(parent);
    dialog.SetGrid(grid, widths);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The grid changes only after the dialog has been accepted.
    SetClueProperties(grid, dialog.Values());
    widths = dialog.Widths();
    saveAsDefault = dialog.SaveAsDefault();
    return true;
}

// The widths start from the settings and go back into them on OK whether or not they are saved as
// defaults.
void EditCluePropertiesCommand(TGrid &grid, TMainSettings &settings,
                               const SettingsKeyOpener &openKey, QWidget *parent)
{
    TCluePrintWidths widths;
    widths.ClueWidth = settings.ClueWidth;
    widths.ClueGutter = settings.ClueGutter;
    widths.ColumnSpace = settings.ColumnSpace;
    bool saveAsDefault = false;
    if (!EditClueProperties(grid, widths, saveAsDefault, parent))
        return;
    settings.ClueWidth = widths.ClueWidth;
    settings.ClueGutter = widths.ClueGutter;
    settings.ColumnSpace = widths.ColumnSpace;
    if (saveAsDefault) {
        // The defaults are written only when openKey gives a key, and the writing runs through
        // platform::runCommand with parent.
        platform::runCommand(parent, [&widths, &openKey] {
            if (const auto key = openKey())
                WriteCluePrintDefaults(*key, widths);
        });
    }
}
