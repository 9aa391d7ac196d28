/*
 * The fill options dialog works over the main window's list names. LoadFromGrid sets the widgets
 * from the puzzle's stored choices, and the rule slots OptClick, PanAlphClick and ThemeListChange
 * react to every change, including those made while loading. OKBtnClick accepts only a usable
 * combination. SaveToGrid writes the choices back only when Save as default is checked. List names
 * are stored as bytes in the default code page and matched to the list names without regard to
 * case.
 */
#include "autofilldi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/ui/help.h"
#include "platform/codepage.h"
#include "platform/ui/messagebox.h"

#include "ui_autofilldi.h"

#include <QButtonGroup>

namespace {

const char FillCaption[] = "Fill Grid";

// Returns -1 for an empty stored name or for a name no list has.
int indexOfName(const QStringList &names, const QByteArray &stored)
{
    if (stored.isEmpty())
        return -1;
    const QString name = platform::defaultCodePage().toQString(stored);
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// An index outside the names, such as -1 for no choice, is stored as an empty name.
QByteArray nameAt(const QStringList &names, int index)
{
    if (index < 0 || index >= names.size())
        return QByteArray();
    return QByteArray::fromStdString(platform::defaultCodePage().fromQString(names.at(index)));
}

} // namespace

TAutoFillDi::TAutoFillDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAutoFillDi>()), m_opt(new QButtonGroup(this))
{
    ui->setupUi(this);
    setHelpContext(this, HelpContext::GridFilling);
    // The button ids are the TFillOptimisation values, so checkedId converts straight back into an
    // optimisation.
    m_opt->addButton(ui->OptWeak, foWeak);
    m_opt->addButton(ui->OptStrong, foStrong);
    m_opt->addButton(ui->OptTheme, foThemeWords);
    m_opt->addButton(ui->OptNone, foNone);

    // Toggles and index changes also fire when the choices are set from the
    // puzzle, which is what lets the rules mend a stored combination.
    connect(m_opt, &QButtonGroup::idToggled, this, &TAutoFillDi::OptClick);
    connect(ui->PanAlph, &QCheckBox::toggled, this, &TAutoFillDi::PanAlphClick);
    connect(ui->ThemeList, &QComboBox::currentIndexChanged, this, &TAutoFillDi::ThemeListChange);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TAutoFillDi::OKBtnClick);
    connect(ui->TheLIsts, &QListWidget::itemDoubleClicked, this, &TAutoFillDi::OKBtnClick);
}

TAutoFillDi::~TAutoFillDi() = default;

void TAutoFillDi::LoadFromGrid(const TGrid &grid, const QStringList &listNames, bool noFit)
{
    if (noFit)
        setWindowTitle(QStringLiteral("Grid Filling: No fit found. Try again?"));
    // A window manager may cut the title short; the question shows whole.
    ui->NoFitLabel->setVisible(noFit);

    ui->TheLIsts->clear();
    ui->TheLIsts->addItems(listNames);
    ui->ThemeList->clear();
    ui->ThemeList->addItems(listNames);
    // Clearing the theme fires ThemeListChange with -1, which does nothing.
    ui->ThemeList->setCurrentIndex(-1);

    if (!listNames.isEmpty())
        ui->TheLIsts->setCurrentRow(qMax(indexOfName(listNames, grid.FillBaseList), 0));

    const auto optimisation = TFillOptimisation(grid.FillSettings.Optimisation);
    // Setting the optimisation runs OptClick before the pangram box is set. So a stored weak
    // optimisation with pangram set becomes strong, because checking PanAlph then runs
    // PanAlphClick.
    setOptimisation(optimisation);
    if (optimisation == foThemeWords)
        ui->ThemeList->setCurrentIndex(indexOfName(listNames, grid.FillThemeList));
    ui->PanAlph->setChecked(grid.FillSettings.Pangrammatic != 0);
    ui->WeakTheme->setChecked(grid.FillSettings.WeakThemeOnly != 0);
    ui->MinScore->setValue(grid.FillSettings.MinScore);
}

void TAutoFillDi::SaveToGrid(TGrid &grid, const QStringList &listNames) const
{
    if (!SaveAsDefault())
        return;
    grid.FillSettings.MinScore = MinScoreValue();
    grid.FillBaseList = nameAt(listNames, BaseIndex());
    grid.FillSettings.Pangrammatic = Pangram();
    grid.FillSettings.Optimisation = Optimisation();
    grid.FillSettings.WeakThemeOnly = WeakThemeOnly();
    // The theme list is stored only with theme optimisation, so another optimisation clears any
    // stored theme.
    grid.FillThemeList
        = Optimisation() == foThemeWords ? nameAt(listNames, ThemeIndex()) : QByteArray();
}

int TAutoFillDi::BaseIndex() const
{
    return ui->TheLIsts->currentRow();
}

int TAutoFillDi::ThemeIndex() const
{
    return ui->ThemeList->currentIndex();
}

int TAutoFillDi::MinScoreValue() const
{
    return ui->MinScore->value();
}

void TAutoFillDi::setMinScore(int score)
{
    ui->MinScore->setValue(score);
}

TFillOptimisation TAutoFillDi::Optimisation() const
{
    const int id = m_opt->checkedId();
    // With no button checked, the optimisation counts as weak.
    return id < 0 ? foWeak : TFillOptimisation(id);
}

bool TAutoFillDi::Pangram() const
{
    return ui->PanAlph->isChecked();
}

bool TAutoFillDi::WeakThemeOnly() const
{
    return ui->WeakTheme->isChecked();
}

bool TAutoFillDi::SaveAsDefault() const
{
    return ui->SaveCheck->isChecked();
}

void TAutoFillDi::OKBtnClick()
{
    // Without any list there is nothing to fill from; the fill would start
    // on a list that does not exist.
    if (BaseIndex() < 0) {
        platform::errorMessage(this,
                               QStringLiteral("You must select a base word list to fill the grid"),
                               QString::fromLatin1(FillCaption));
        return;
    }
    if (Optimisation() == foThemeWords && ThemeIndex() < 0) {
        platform::errorMessage(
            this, QStringLiteral("You must select a theme word list to optimise for theme words"),
            QString::fromLatin1(FillCaption));
        return;
    }
    // This applies whenever a theme list is chosen, whatever the optimisation.
    if (ThemeIndex() >= 0 && ThemeIndex() == BaseIndex()) {
        platform::errorMessage(
            this, QStringLiteral("You can't use a list for both the theme and the base word list"),
            QString::fromLatin1(FillCaption));
        return;
    }
    accept();
}

void TAutoFillDi::OptClick(int index, bool checked)
{
    // idToggled fires for the button being unchecked as well; only the newly checked one applies
    // the rules.
    if (!checked)
        return;
    if (index != foThemeWords)
        ui->ThemeList->setCurrentIndex(-1);
    ui->WeakTheme->setEnabled(index == foThemeWords);
    // Weak optimisation and pangram exclude each other. Choosing weak unchecks pangram, and
    // checking pangram under weak raises the optimisation to strong.
    if (index == foWeak)
        ui->PanAlph->setChecked(false);
}

void TAutoFillDi::PanAlphClick(bool checked)
{
    if (checked && Optimisation() == foWeak)
        setOptimisation(foStrong);
}

void TAutoFillDi::ThemeListChange(int index)
{
    // Choosing a theme list selects theme optimisation. The -1 that OptClick sets is ignored, so
    // the two slots don't trigger each other endlessly.
    if (index >= 0)
        setOptimisation(foThemeWords);
}

void TAutoFillDi::setOptimisation(TFillOptimisation value)
{
    // A value with no button changes nothing.
    if (QAbstractButton *button = m_opt->button(value))
        button->setChecked(true);
}
