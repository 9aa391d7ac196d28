// Grid Properties, Statistics and Information of a puzzle window.

#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/gridpropdialog.h"
#include "gridwright/core/ui/infodi.h"
#include "gridwright/core/ui/statdi.h"

#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using platform::ScopedMessageAnswers;

namespace {

// Finds a named descendant of any QObject. When it is missing, a non-fatal failure naming it is
// recorded and null is returned.
template<typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

struct Window : TCWWin
{
    // Defaults to 15×15 squares with 26-pixel cells.
    Window(int cols = 15, int rows = 15) : TCWWin(cols, rows) { SetCellSize(26); }
};

// Answers each dialog the window runs with the next step; the step gets the
// dialog and returns its result.
struct ScopedDialogs
{
    // Installs TCWWin::execPuzzleDialog for this object's lifetime. The steps are copied into the
    // mutable lambda and used first in, first out. Each dialog that reaches a step is counted in
    // shown, and a dialog beyond the list fails the test and is rejected.
    explicit ScopedDialogs(QList<std::function<int(QDialog &)>> steps)
    {
        // The lambda captures this, so the hook must not outlive the object; the destructor clears
        // it.
        TCWWin::execPuzzleDialog = [this, steps](QDialog &dialog) mutable {
            if (steps.isEmpty()) {
                ADD_FAILURE() << "an unexpected dialog";
                return int(QDialog::Rejected);
            }
            ++shown;
            return steps.takeFirst()(dialog);
        };
    }
    // Clearing the static hook stops later dialogs from reaching this object's steps.
    ~ScopedDialogs() { TCWWin::execPuzzleDialog = nullptr; }
    int shown = 0;
};

TEST(GridPropDialog, RomanNumeralsOnlyForSixteenOrFewer)
{
    // A 20×12 grid: Roman numerals are hidden for the 20 columns, which is over 16, but offered
    // for the 12 rows.
    TGridPropDialog dialog;
    TGrid grid(20, 12, QString());
    dialog.setValues(CurrentGridProperties(grid), 20, 12);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "ColRoman")->isHidden());
    EXPECT_FALSE(child<QRadioButton>(&dialog, "RowRoman")->isHidden());
    // The default square size is displayed as "07.00 mm", and values() returns that same text.
    EXPECT_EQ(child<QLineEdit>(&dialog, "PuzSizeBox")->displayText(), "07.00 mm");
    EXPECT_EQ(dialog.values().PuzzleSizeText, "07.00 mm");
}

TEST(GridPropDialog, BarsOrBlocksStayAllowed)
{
    TGridPropDialog dialog;
    TGrid grid(15, 15, QString());
    dialog.setValues(CurrentGridProperties(grid), 15, 15);
    // The two boxes are never both left cleared. Clearing blocks leaves bars checked and disables
    // the block-type group. Clearing bars then turns blocks back on, enables the group and
    // disables the bar width until bars is checked again.
    auto *blocks = child<QCheckBox>(&dialog, "NoBlocksBox");
    auto *bars = child<QCheckBox>(&dialog, "NoBarsBox");
    auto *barWidth = child<QSpinBox>(&dialog, "BarWidthSpin");
    auto *blockType = child<QGroupBox>(&dialog, "DefBlockType");

    blocks->click();
    EXPECT_FALSE(blocks->isChecked());
    EXPECT_TRUE(bars->isChecked());
    EXPECT_FALSE(blockType->isEnabled());
    bars->click();
    EXPECT_FALSE(bars->isChecked());
    EXPECT_TRUE(blocks->isChecked());
    EXPECT_TRUE(blockType->isEnabled());
    EXPECT_FALSE(barWidth->isEnabled());
    bars->click();
    EXPECT_TRUE(barWidth->isEnabled());
}

TEST(GridProperties, ABadValueIsRefusedBeforeAnythingIsApplied)
{
    Window window;
    TGrid &grid = *window.Grid;
    grid.Modified = false;
    grid.CursorPos = QPoint(5, 5);
    int okClicks = 0;
    // The step sets zoom 200, a thick border and an out-of-range size of 00.00 mm, then presses OK
    // inside ScopedMessageAnswers, which captures the message text.
    ScopedDialogs dialogs({ [&](QDialog &d) {
        child<QSpinBox>(&d, "ZoomBox")->setValue(200);
        child<QCheckBox>(&d, "ThickBorderCheck")->setChecked(true);
        child<QLineEdit>(&d, "PuzSizeBox")->setText("00.00 mm");
        {
            ScopedMessageAnswers answers;
            child<QPushButton>(&d, "OKBtn")->click();
            EXPECT_EQ(answers.texts(),
                      QStringList { "The puzzle square size must be from 00.01 to 99.99 mm" });
        }
        // Refused: the dialog stays, the grid is as it was.
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        EXPECT_EQ(grid.Zoom, 100);
        EXPECT_FALSE(grid.ThickBorder);
        EXPECT_FALSE(grid.Modified);
        EXPECT_EQ(grid.CursorPos, QPoint(5, 5));

        // Apply with a good size applies all; OK then closes.
        child<QLineEdit>(&d, "PuzSizeBox")->setText("07.00 mm");
        // Button2 applies the settings without closing the dialog, so the zoom is already 200. OK
        // with valid values then accepts.
        child<QPushButton>(&d, "Button2")->click();
        EXPECT_EQ(grid.Zoom, 200);
        ++okClicks;
        child<QPushButton>(&d, "OKBtn")->click();
        return d.result();
    } });
    window.ChangeGridProperties();
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(grid.ThickBorder);
    EXPECT_TRUE(grid.Modified);
    // Applying the grid properties puts the cursor back on (1,1).
    EXPECT_EQ(grid.CursorPos, QPoint(1, 1));
    // 96 * 700 * 200 div 254000 on the offscreen screen's 96 dots per inch.
    const int cell = int(qint64(window.logicalDpiY()) * 700 * 200 / 254000);
    EXPECT_EQ(grid.CellSize, cell);
    // 15 columns of 52 pixels plus one gives 781.
    EXPECT_EQ(window.GridControl->width(), 15 * cell + 1);
}

TEST(GridProperties, NumberedSidesLeaveACellOfMargin)
{
    Window window;
    ScopedDialogs dialogs({ [&](QDialog &d) {
        // Side numbers with alphabetic row labels make the window's margin exactly one cell size.
        child<QCheckBox>(&d, "NumberSides")->setChecked(true);
        child<QRadioButton>(&d, "RowAlphabet")->setChecked(true);
        child<QPushButton>(&d, "OKBtn")->click();
        return d.result();
    } });
    window.ChangeGridProperties();
    EXPECT_TRUE(window.Grid->SideLabels);
    EXPECT_EQ(window.Grid->RowLabelStyle, lsAlphabet);
    EXPECT_EQ(window.Margin, window.Grid->CellSize);
}

TEST(PuzzleInformation, OKStoresTheTextsAndCancelKeepsThem)
{
    Window window;
    TGrid &grid = *window.Grid;
    grid.Title = "Old";
    grid.FileName = "/tmp/puzzle.GW4";
    grid.Modified = false;
    {
        ScopedDialogs dialogs({ [&](QDialog &d) {
            EXPECT_EQ(child<QLabel>(&d, "FileName")->text(), "/tmp/puzzle.GW4");
            EXPECT_EQ(child<QLineEdit>(&d, "Title")->text(), "Old");
            child<QLineEdit>(&d, "Title")->setText("Cancelled");
            return int(QDialog::Rejected);
        } });
        // The inner scope removes the first ScopedDialogs before the second installs the same
        // static hook.
        window.ShowInformation();
    }
    EXPECT_EQ(grid.Title, "Old");
    EXPECT_FALSE(grid.Modified);

    ScopedDialogs dialogs({ [&](QDialog &d) {
        // The accented title typed as UTF-8 comes back in the grid as the single byte 0xE9.
        child<QLineEdit>(&d, "Title")->setText(QString::fromUtf8("Caf\u00e9"));
        child<QLineEdit>(&d, "Author")->setText("Ann");
        child<QLineEdit>(&d, "Copy")->setText("(c) 2026");
        child<QPlainTextEdit>(&d, "Description")->setPlainText("one\ntwo");
        return int(QDialog::Accepted);
    } });
    window.ShowInformation();
    EXPECT_EQ(grid.Title, "Caf\xE9");
    EXPECT_EQ(grid.Author, "Ann");
    EXPECT_EQ(grid.Copyright, "(c) 2026");
    // Line breaks typed as "\n" in the description are stored as "\r\n".
    EXPECT_EQ(grid.Description, "one\r\ntwo");
    EXPECT_TRUE(grid.Modified);
}

// OK marks the puzzle modified only when a text was changed: a puzzle
// whose information is shown on opening is not "changed" by reading it.
TEST(PuzzleInformation, OKWithoutAChangeLeavesThePuzzleUnmodified)
{
    const struct
    {
        const char *field; // the edit changed, or none
        bool modified;
    } cases[] = {
        { nullptr, false }, { "Title", true },       { "Author", true },
        { "Copy", true },   { "Description", true },
    };
    // Each case uses a fresh window and grid, so Modified from one case cannot carry into the
    // next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field ? c.field : "nothing");
        Window window;
        TGrid &grid = *window.Grid;
        grid.Title = "T";
        grid.Author = "A";
        grid.Copyright = "C";
        grid.Description = "one\r\ntwo";
        grid.Modified = false;
        ScopedDialogs dialogs({ [&](QDialog &d) {
            if (!c.field)
                return int(QDialog::Accepted);
            // Description is a QPlainTextEdit and the other fields are QLineEdits. The plain
            // findChild tries the line edit without failing, and child checks the fallback.
            if (auto *line = d.findChild<QLineEdit *>(c.field))
                line->setText("new");
            else
                child<QPlainTextEdit>(&d, c.field)->setPlainText("new");
            return int(QDialog::Accepted);
        } });
        window.ShowInformation();
        EXPECT_EQ(grid.Modified, c.modified);
        // Only the Description case may change the stored description. c.field is converted to a
        // std::string so the comparison is by text, not by pointer.
        EXPECT_EQ(grid.Description,
                  c.field && std::string(c.field) == "Description" ? "new" : "one\r\ntwo");
    }
}

TEST(PuzzleInformation, StatisticsFromTheInformationDialog)
{
    Window window(3, 3);
    TGrid &grid = *window.Grid;
    // A 3×3 grid holding only the word CAT. The expected figures are six words of length three,
    // nine letter squares, and five of the six words incomplete.
    for (const char *word : { "CAT" })
        grid.PutWord(true, word, true);
    // The grid's letters are exactly the alphabet ACT, so PanAlpha must read "Yes".
    grid.Alphabet = "ACT";
    // The first step presses StatBut inside the information dialog and then rejects it. The
    // statistics dialog opened from there is answered by the second step.
    ScopedDialogs dialogs({ [&](QDialog &info) {
                               child<QPushButton>(&info, "StatBut")->click();
                               return int(QDialog::Rejected);
                           },
                            [&](QDialog &stats) {
                                // Owned by the information dialog while it runs.
                                EXPECT_TRUE(qobject_cast<TInfoDi *>(stats.parentWidget()));
                                EXPECT_EQ(child<QLabel>(&stats, "AcNum")->text(), "3");
                                EXPECT_EQ(child<QLabel>(&stats, "DnNum")->text(), "3");
                                EXPECT_EQ(child<QLabel>(&stats, "TotNum")->text(), "6");
                                EXPECT_EQ(child<QLabel>(&stats, "NumLet")->text(), "9");
                                EXPECT_EQ(child<QLabel>(&stats, "Incomplete")->text(), "5");
                                EXPECT_EQ(child<QLabel>(&stats, "MeanLen")->text(), "3.00");
                                EXPECT_EQ(child<QLabel>(&stats, "UsedLetsLabel")->text(),
                                          "Letters in grid:");
                                EXPECT_EQ(child<QLabel>(&stats, "UsedLets")->text(), "ACT");
                                EXPECT_EQ(child<QLabel>(&stats, "PanAlpha")->text(), "Yes");
                                return int(QDialog::Accepted);
                            } });
    window.ShowInformation();
    // Both the information and the statistics dialog went through the hook.
    EXPECT_EQ(dialogs.shown, 2);

    // On its own it belongs to the puzzle window.
    ScopedDialogs alone({ [&](QDialog &stats) {
        EXPECT_EQ(stats.parentWidget(), &window);
        return int(QDialog::Accepted);
    } });
    window.ShowStatistics();
    EXPECT_EQ(alone.shown, 1);
}

} // namespace
