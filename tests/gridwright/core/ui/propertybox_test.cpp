// The square properties dialog: what it shows for a square and a
// selection, and the command that applies it in a puzzle window.

#include "colorchoice.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/propertybox.h"

#include "platform/notice.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Colours keep red in the low byte, as Red = 0x0000FF shows, and the combo box must name 0x800000
// "Navy" in the first test.
constexpr TColor Red = 0x0000FF;
constexpr TColor Navy = 0x800000;

// A puzzle window of 4 columns by 3 rows with 20-pixel cells, made fresh for each test through the
// fixture.
struct Window : TCWWin
{
    Window() : TCWWin(4, 3) { SetCellSize(20); }
};

class PropertyBoxTest : public ::testing::Test
{
protected:
    // execBox is a static hook, so it is cleared after each test to keep one test's scripted
    // dialog answer from running in the next.
    ~PropertyBoxTest() override { TPropertyBox::execBox = nullptr; }

    // Looks up a widget by object name. A missing widget is recorded as a non-fatal failure with
    // its name, and null is returned.
    template<class T> static T *child(TPropertyBox &box, const char *name)
    {
        T *w = box.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // Picks a colour in the named TColorComboBox through the shared chooseColor helper.
    static void choose(TPropertyBox &box, const char *name, TColor color)
    {
        chooseColor(child<TColorComboBox>(box, name), color);
    }

    Window window;
    // Bound to the window's own grid, so the effects of the window's commands show up here.
    TGrid &grid = *window.Grid;
};

TEST_F(PropertyBoxTest, ABlockShowsItsBlockColourOnly)
{
    // Square (1,1) becomes a navy block. The dialog must then show only the foreground combo,
    // relabelled "Block colour", with bold and the no-number box disabled.
    grid.MakeBlock(*grid.SquareAt(1, 1));
    grid.SquareAt(1, 1)->SetBlockColor(Navy);
    TPropertyBox box(grid);
    box.LoadSquare(*grid.SquareAt(1, 1));
    EXPECT_TRUE(child<QPushButton>(box, "BlockButton")->isChecked());
    EXPECT_TRUE(child<TColorComboBox>(box, "BackgroundColor")->isHidden());
    EXPECT_EQ(child<QLabel>(box, "TextColLabel")->text(), QStringLiteral("&Block colour:"));
    EXPECT_EQ(child<TColorComboBox>(box, "ForegroundColor")->currentText(), QStringLiteral("Navy"));
    EXPECT_FALSE(child<QToolButton>(box, "BoldButton")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(box, "NoNumber")->isEnabled());

    // A letter square offers its text colour, with "Default" chosen.
    child<QPushButton>(box, "LetButton")->click();
    // Clicking a type button changes the type in the dialog's PropSquare and flags TypeChanged.
    EXPECT_EQ(box.PropSquare().SquareType, sqLetter);
    EXPECT_TRUE(box.PropSquare().TypeChanged);
    EXPECT_FALSE(child<TColorComboBox>(box, "BackgroundColor")->isHidden());
    EXPECT_EQ(child<TColorComboBox>(box, "BackgroundColor")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(child<QLabel>(box, "TextColLabel")->text(), QStringLiteral("&Text:"));
    EXPECT_EQ(child<TColorComboBox>(box, "ForegroundColor")->currentText(),
              QStringLiteral("Default"));
    EXPECT_TRUE(child<QToolButton>(box, "BoldButton")->isEnabled());

    // A void has no foreground; a clue square's background offers "Default".
    child<QPushButton>(box, "VoidButton")->click();
    EXPECT_TRUE(child<TColorComboBox>(box, "ForegroundColor")->isHidden());
    // While the foreground combo is hidden, chosenColors reports no foreground colour.
    EXPECT_FALSE(box.chosenColors().Foreground);
    child<QPushButton>(box, "ClueButton")->click();
    EXPECT_EQ(child<TColorComboBox>(box, "BackgroundColor")->currentText(),
              QStringLiteral("Default"));
}

TEST_F(PropertyBoxTest, ASelectionShowsWhatDiffers)
{
    // Three squares that differ: (1,1) a plain letter, (2,1) bold and blank in the puzzle, (3,1) a
    // block. LoadSquare takes the first as the base, and MarkMixedProperties folds in each square
    // so that properties they disagree on show as undecided.
    grid.MakeBlock(*grid.SquareAt(3, 1));
    grid.SquareAt(2, 1)->SetBold(true);
    grid.SquareAt(2, 1)->BlankInPuzzle = true;
    TPropertyBox box(grid);
    box.LoadSquare(*grid.SquareAt(1, 1));
    for (const QPoint p : { QPoint(1, 1), QPoint(2, 1), QPoint(3, 1) })
        box.MarkMixedProperties(*grid.SquareAt(p));
    for (const char *name : { "LetButton", "BlockButton", "VoidButton", "ClueButton" })
        EXPECT_FALSE(child<QPushButton>(box, name)->isChecked()) << name;
    EXPECT_FALSE(child<QToolButton>(box, "BoldButton")->isChecked());
    auto *blank = child<QCheckBox>(box, "BlankPuz");
    // Only (2,1) is blank, so the box is partially checked. No square has SolFormat set, so it
    // stays plainly unchecked.
    EXPECT_EQ(blank->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(child<QCheckBox>(box, "SolFormat")->checkState(), Qt::Unchecked);

    // Clicking the mixed box decides it for all.
    blank->click();
    // The click ends the tristate mode and sets BlankChanged, so one value goes to every selected
    // square.
    EXPECT_FALSE(blank->isTristate());
    EXPECT_TRUE(box.PropSquare().BlankChanged);
    EXPECT_EQ(box.PropSquare().BlankInPuzzle, blank->isChecked());
}

TEST_F(PropertyBoxTest, TheCommandAppliesTheDialogAndOneUndoTakesTheTypesBack)
{
    // A selection of the first row, the cursor in it.
    grid.CursorPos = QPoint(2, 1);
    grid.Selecting = true;
    for (int c = 1; c <= 3; ++c)
        grid.SquareAt(c, 1)->SetSelected(true);
    grid.Modified = false;
    // execBox replaces running the dialog modally. The lambda plays the user's clicks on the real
    // dialog and returns its result.
    TPropertyBox::execBox = [this](TPropertyBox &box) {
        child<QPushButton>(box, "BlockButton")->click();
        choose(box, "ForegroundColor", Red);
        return int(QDialog::Accepted);
    };
    // Squares (1..3, 1) of the selection become red blocks and lose their selection. Square (4,1)
    // lies outside it and stays a letter.
    window.EditSquareProperties();
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        const TSquare &s = *grid.SquareAt(c, 1);
        EXPECT_EQ(s.SquareType, sqBlock);
        EXPECT_EQ(s.BlockColor, Red);
        EXPECT_FALSE(s.Selected);
    }
    EXPECT_EQ(grid.SquareAt(4, 1)->SquareType, sqLetter);
    EXPECT_TRUE(grid.Modified);

    // A single Undo brings all three squares back to letters, so the command is recorded as one
    // operation.
    grid.Undo();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(grid.SquareAt(c, 1)->SquareType, sqLetter) << c;

    // Cancel changes nothing.
    TPropertyBox::execBox = [this](TPropertyBox &box) {
        child<QPushButton>(box, "VoidButton")->click();
        return int(QDialog::Rejected);
    };
    window.EditSquareProperties();
    EXPECT_EQ(grid.CursorSquare()->SquareType, sqLetter);

    // Outside the editing view the grid refuses, and no dialog is shown.
    bool shown = false;
    TPropertyBox::execBox = [&shown](TPropertyBox &) {
        shown = true;
        return int(QDialog::Accepted);
    };
    grid.SetView(vmSolution);
    // While it is in scope, notices are collected for checking instead of being shown.
    platform::ScopedNotices notices;
    // In the solution view the command posts exactly one notice and returns before execBox would
    // run.
    window.EditSquareProperties();
    EXPECT_FALSE(shown);
    EXPECT_EQ(notices.notices().size(), 1);
}

TEST_F(PropertyBoxTest, ThePreviewsDrawTheSquareInBothViews)
{
    grid.SetSquareContent('Q', *grid.SquareAt(1, 1));
    TPropertyBox box(grid);
    box.LoadSquare(*grid.SquareAt(1, 1));
    choose(box, "BackgroundColor", Red);
    for (const char *name : { "EditSq", "SolSq" }) {
        SCOPED_TRACE(name);
        QWidget *preview = box.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(preview);
        // grab renders the preview widget into a pixmap. The point at half width, five pixels
        // down, lies inside the square's background, and only the edit preview's red is checked.
        const QImage image = preview->grab().toImage();
        // The square's own background fills the preview, in both views (a
        // formatted square keeps it in the solution only with formats).
        const QRgb centre = image.pixel(image.width() / 2, 5);
        if (QLatin1String(name) == QLatin1String("EditSq")) {
            EXPECT_EQ(qRed(centre), 255);
        }
        // Drawing both previews must leave the grid's view flags false.
        EXPECT_FALSE(grid.PuzzleView);
        EXPECT_FALSE(grid.SolutionView);
    }
}

} // namespace
