/*
 * Tests the grid filling dialog TAutoFillDi: its captions, the rules that keep the optimisation
 * buttons, pangram box, theme list and weak-theme box consistent, the checks made by Fill, and the
 * way LoadFromGrid and SaveToGrid carry choices between the dialog and a TGrid. Lists feeds both
 * the base list widget and the theme combo, so one index names the same list in either. Tests load
 * a grid first and then drive the controls by object name; SaveToGrid changes the grid only when
 * SaveCheck is ticked. Message boxes are captured with ScopedMessageAnswers, so their text,
 * caption and icon can be checked without a modal window.
 */
#include "gridwright/core/grid.h"
#include "gridwright/words/ui/autofilldi.h"

#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// "Caf\xe9" is how the puzzle stores the accented name in code page 1252.
const QStringList Lists
    = { QStringLiteral("Default"), QStringLiteral("Second"), QStringLiteral("Café") };

// Same lookup as in the other dialog tests: a missing widget fails the test by name and yields
// null.
template<class T> T *child(const QDialog &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// Indexed by a TFillOptimisation value, so its order has to follow that enum's; the actions
// ClickWeak to ClickNone index it too, by their offset from ClickWeak.
const char *const OptButtons[] = { "OptWeak", "OptStrong", "OptTheme", "OptNone" };

class AutoFillDiTest : public ::testing::Test
{
protected:
    AutoFillDiTest() : grid(3, 3, QStringLiteral("Untitled")) { }

    QRadioButton *optButton(TFillOptimisation opt)
    {
        // The radio button for one optimisation value.
        return child<QRadioButton>(dialog, OptButtons[opt]);
    }
    QCheckBox *panAlph() { return child<QCheckBox>(dialog, "PanAlph"); }
    QCheckBox *weakTheme() { return child<QCheckBox>(dialog, "WeakTheme"); }
    QComboBox *themeList() { return child<QComboBox>(dialog, "ThemeList"); }
    // The base word list widget; its object name is used as it stands.
    QListWidget *baseLists() { return child<QListWidget>(dialog, "TheLIsts"); }

    TGrid grid;
    // Made without a parent, so the fixture owns it and it is destroyed with the fixture.
    TAutoFillDi dialog { nullptr };
};

TEST_F(AutoFillDiTest, FormShowsItsCaptionsAndStartsWithWeakThemeDisabled)
{
    EXPECT_EQ(dialog.windowTitle(), "Grid filling");
    EXPECT_EQ(child<QPushButton>(dialog, "OKBtn")->text(), "&Fill");
    EXPECT_TRUE(child<QPushButton>(dialog, "OKBtn")->isDefault());
    EXPECT_EQ(child<QPushButton>(dialog, "CancelBtn")->text(), "Cancel");
    EXPECT_EQ(optButton(foThemeWords)->text(), "&Theme words");
    EXPECT_EQ(child<QGroupBox>(dialog, "Opt")->title(), "Optimisation");
    EXPECT_FALSE(weakTheme()->isEnabled());
    // The minimum score spin box tops out at 99.
    EXPECT_EQ(child<QSpinBox>(dialog, "MinScore")->maximum(), 99);
}

// The user's actions, applied in order from the puzzle's saved choices.
enum Action {
    ClickWeak,
    ClickStrong,
    ClickTheme,
    ClickNone,
    CheckPangram,
    UncheckPangram,
    PickTheme1
};

// saved and savedPangram are loaded into a fresh grid. actions are then applied in order, and the
// other fields are what the dialog must show afterwards; theme -1 means no theme list is selected.
struct RuleCase
{
    const char *name;
    TFillOptimisation saved;
    bool savedPangram;
    std::vector<Action> actions;
    TFillOptimisation opt;
    bool pangram;
    int theme;
    bool weakThemeEnabled;
};

// The cases cover each rule in both directions. A pangram cannot stay with weak, so checking the
// box under weak moves to strong, and clicking weak unchecks it. Choosing a theme list pulls the
// choice over to theme words, and weak theme is enabled only under theme words.
TEST_F(AutoFillDiTest, RulesKeepTheChoicesConsistent)
{
    const RuleCase cases[] = {
        { "another optimisation clears the theme list",
          foThemeWords,
          false,
          { ClickStrong },
          foStrong,
          false,
          -1,
          false },
        { "theme words enable weak theme",
          foStrong,
          false,
          { ClickTheme },
          foThemeWords,
          false,
          -1,
          true },
        { "leaving theme words disables weak theme",
          foThemeWords,
          false,
          { ClickNone },
          foNone,
          false,
          -1,
          false },
        { "weak unchecks the pangram", foStrong, true, { ClickWeak }, foWeak, false, -1, false },
        { "a pangram under weak switches to strong",
          foWeak,
          false,
          { CheckPangram },
          foStrong,
          true,
          -1,
          false },
        { "a pangram keeps none", foNone, false, { CheckPangram }, foNone, true, -1, false },
        { "a pangram keeps theme words",
          foThemeWords,
          false,
          { PickTheme1, CheckPangram },
          foThemeWords,
          true,
          1,
          true },
        { "unchecking the pangram keeps strong",
          foStrong,
          true,
          { UncheckPangram },
          foStrong,
          false,
          -1,
          false },
        { "picking a theme list switches to theme words",
          foWeak,
          false,
          { PickTheme1 },
          foThemeWords,
          false,
          1,
          true },
        { "a stored pangram under weak loads as strong",
          foWeak,
          true,
          {},
          foStrong,
          true,
          -1,
          false },
    };
    // A new dialog and grid per case, so no state carries from one case to the next.
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        TAutoFillDi d(nullptr);
        TGrid g(3, 3, QString());
        g.FillSettings.Optimisation = c.saved;
        g.FillSettings.Pangrammatic = c.savedPangram;
        // The third argument false loads as for a fresh fill, not one that failed; the title test
        // below shows the other case.
        d.LoadFromGrid(g, Lists, false);
        for (Action a : c.actions) {
            switch (a) {
            case ClickWeak:
            case ClickStrong:
            case ClickTheme:
            case ClickNone:
                // Clicks go through the buttons' signals, so the same rules run as for a user.
                child<QRadioButton>(d, OptButtons[a - ClickWeak])->click();
                break;
            case CheckPangram:
            case UncheckPangram:
                // setChecked fires the box's toggle, so the pangram rules run as for a click.
                child<QCheckBox>(d, "PanAlph")->setChecked(a == CheckPangram);
                break;
            case PickTheme1:
                child<QComboBox>(d, "ThemeList")->setCurrentIndex(1);
                break;
            }
        }
        EXPECT_EQ(d.Optimisation(), c.opt);
        EXPECT_TRUE(child<QRadioButton>(d, OptButtons[c.opt])->isChecked());
        EXPECT_EQ(d.Pangram(), c.pangram);
        EXPECT_EQ(d.ThemeIndex(), c.theme);
        EXPECT_EQ(child<QCheckBox>(d, "WeakTheme")->isEnabled(), c.weakThemeEnabled);
    }
}

struct FillCase
{
    const char *name;
    TFillOptimisation opt;
    int base;
    int theme;
    const char *message; // nullptr: the dialog accepts
};

TEST_F(AutoFillDiTest, FillChecksTheThemeListBeforeClosing)
{
    const FillCase cases[] = {
        { "theme words without a theme list", foThemeWords, 0, -1,
          "You must select a theme word list to optimise for theme words" },
        { "the base list as theme list", foThemeWords, 1, 1,
          "You can't use a list for both the theme and the base word list" },
        { "a different theme list", foThemeWords, 1, 2, nullptr },
        { "strong without theme", foStrong, 2, -1, nullptr },
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.name);
        TAutoFillDi d(nullptr);
        d.LoadFromGrid(grid, Lists, false);
        child<QListWidget>(d, "TheLIsts")->setCurrentRow(c.base);
        child<QRadioButton>(d, OptButtons[c.opt])->click();
        child<QComboBox>(d, "ThemeList")->setCurrentIndex(c.theme);

        platform::ScopedMessageAnswers answers;
        // OKBtnClick runs the checks that the Fill button runs.
        d.OKBtnClick();
        if (c.message) {
            ASSERT_EQ(answers.requests().size(), 1);
            EXPECT_EQ(answers.requests()[0].text, c.message);
            EXPECT_EQ(answers.requests()[0].caption, "Fill Grid");
            EXPECT_EQ(answers.requests()[0].icon, QMessageBox::Critical);
            // A dialog that never closed also reports Rejected, so this shows that Fill did not
            // accept.
            EXPECT_EQ(d.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(answers.requests().isEmpty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.BaseIndex(), c.base);
            EXPECT_EQ(d.ThemeIndex(), c.theme);
        }
    }
}

TEST_F(AutoFillDiTest, WithoutAnyListFillSaysSoInsteadOfClosing)
{
    // With no lists at all there is no base row to fall back to.
    dialog.LoadFromGrid(grid, {}, false);
    EXPECT_EQ(dialog.BaseIndex(), -1);
    platform::ScopedMessageAnswers answers;
    dialog.OKBtnClick();
    // Fill explains instead of accepting; the result stays Rejected.
    EXPECT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(AutoFillDiTest, DoubleClickOnABaseListFills)
{
    dialog.LoadFromGrid(grid, Lists, false);
    platform::ScopedMessageAnswers answers;
    // The signal is emitted directly, as a double click would, and accepts without any message.
    emit baseLists()->itemDoubleClicked(baseLists()->item(2));
    EXPECT_TRUE(answers.requests().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AutoFillDiTest, LoadShowsTheSavedChoices)
{
    // The braces fill MinScore, Optimisation, WeakThemeOnly and Pangrammatic, in the order the
    // round-trip test below reads them back.
    grid.FillSettings = { 30, foThemeWords, 1, 0 };
    grid.FillBaseList = "second"; // list names match in either case
    // The stored form of the accented name is matched to the third entry of Lists.
    grid.FillThemeList = "Caf\xe9";
    dialog.LoadFromGrid(grid, Lists, false);

    EXPECT_EQ(dialog.windowTitle(), "Grid filling");
    EXPECT_EQ(dialog.BaseIndex(), 1);
    EXPECT_EQ(dialog.Optimisation(), foThemeWords);
    EXPECT_EQ(dialog.ThemeIndex(), 2);
    EXPECT_TRUE(dialog.WeakThemeOnly());
    EXPECT_TRUE(weakTheme()->isEnabled());
    EXPECT_FALSE(dialog.Pangram());
    EXPECT_EQ(dialog.MinScoreValue(), 30);
    // The theme combo offers every list name.
    EXPECT_EQ(themeList()->count(), Lists.size());
}

TEST_F(AutoFillDiTest, LoadFallsBackToTheFirstListAndIgnoresAThemeOutsideThemeWords)
{
    // The stored theme index is 1, yet it is ignored under strong; the pangram flag is 1.
    grid.FillSettings = { 5, foStrong, 0, 1 };
    grid.FillBaseList = "Gone";
    grid.FillThemeList = "Second";
    // true marks a reload after a fill that found no fit, which changes the title.
    dialog.LoadFromGrid(grid, Lists, true);

    EXPECT_EQ(dialog.windowTitle(), "Grid Filling: No fit found. Try again?");
    // A base list that is no longer present falls back to the first one.
    EXPECT_EQ(dialog.BaseIndex(), 0);
    EXPECT_EQ(dialog.ThemeIndex(), -1);
    EXPECT_EQ(dialog.Optimisation(), foStrong);
    EXPECT_TRUE(dialog.Pangram());
    EXPECT_FALSE(weakTheme()->isEnabled());
}

TEST_F(AutoFillDiTest, SaveRoundTripsThroughAnotherPuzzle)
{
    grid.FillSettings = { 42, foThemeWords, 1, 1 };
    grid.FillBaseList = "Second";
    grid.FillThemeList = "Caf\xe9";
    dialog.LoadFromGrid(grid, Lists, false);
    // Without this tick SaveToGrid leaves the grid's choices alone, as the last test shows.
    child<QCheckBox>(dialog, "SaveCheck")->setChecked(true);

    TGrid other(3, 3, QString());
    // The target grid was never loaded, so every field checked below can only have come from the
    // dialog.
    dialog.SaveToGrid(other, Lists);
    EXPECT_EQ(other.FillSettings.MinScore, 42);
    EXPECT_EQ(other.FillSettings.Optimisation, foThemeWords);
    EXPECT_EQ(other.FillSettings.WeakThemeOnly, 1);
    EXPECT_EQ(other.FillSettings.Pangrammatic, 1);
    EXPECT_EQ(other.FillBaseList, "Second");
    // The theme name is written back in the stored form, the same bytes that were loaded.
    EXPECT_EQ(other.FillThemeList, "Caf\xe9");
    // Storing fill choices does not mark the puzzle as modified.
    EXPECT_FALSE(other.Modified);
}

TEST_F(AutoFillDiTest, SaveClearsTheThemeNameOutsideThemeWords)
{
    grid.FillSettings = { 0, foThemeWords, 0, 0 };
    grid.FillBaseList = "Default";
    grid.FillThemeList = "Second";
    dialog.LoadFromGrid(grid, Lists, false);
    optButton(foNone)->click();
    child<QCheckBox>(dialog, "SaveCheck")->setChecked(true);

    dialog.SaveToGrid(grid, Lists);
    EXPECT_EQ(grid.FillSettings.Optimisation, foNone);
    // Leaving theme words also drops the stored theme list name, while the base list stays.
    EXPECT_TRUE(grid.FillThemeList.isEmpty());
    EXPECT_EQ(grid.FillBaseList, "Default");
    EXPECT_FALSE(grid.Modified);
}

TEST_F(AutoFillDiTest, SaveWithoutSaveAsDefaultKeepsThePuzzlesChoices)
{
    grid.FillSettings = { 7, foStrong, 0, 0 };
    grid.FillBaseList = "Second";
    dialog.LoadFromGrid(grid, Lists, false);
    // Changes made without SaveCheck ticked: row 0 and none must not reach the grid.
    baseLists()->setCurrentRow(0);
    optButton(foNone)->click();

    dialog.SaveToGrid(grid, Lists);
    EXPECT_EQ(grid.FillSettings.Optimisation, foStrong);
    EXPECT_EQ(grid.FillBaseList, "Second");
}

} // namespace
