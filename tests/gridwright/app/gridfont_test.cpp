// Grid > Font: the letter font of the grid with its colour; Apply tries the
// choice on the active puzzle without marking it changed, OK keeps it.

#include "puzzlewindowfixture.h"

#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"

#include "platform/ui/fontchooser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class GridFontTest : public PuzzleWindowTest
{
protected:
    // Runs Grid > Font, choosing the colour named and pressing button.
    void chooseColor(TCWWin *window, const QString &colour, QDialogButtonBox::StandardButton button,
                     QColor *shown)
    {
        // The chooser is modal, so the trigger below does not return until it closes; the
        // zero-delay timer runs this lambda inside the dialog's own event loop, where the chooser
        // is the active modal widget.
        QTimer::singleShot(0, qApp, [=] {
            auto *dialog = qobject_cast<FontChooser *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *shown = dialog->color();
            // The colour list is found by its object name; findText gives -1 for a name it lacks,
            // and index -1 leaves the box with no current item.
            auto *box = dialog->findChild<QComboBox *>(QStringLiteral("ColorBox"));
            box->setCurrentIndex(box->findText(colour));
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(button)->click();
            // Apply leaves the dialog open, so it is rejected to end the modal loop; the first
            // test expects the applied colour to stay even so.
            if (button == QDialogButtonBox::Apply)
                dialog->reject();
        });
        window->findChild<QAction *>(QStringLiteral("Font1"))->trigger();
    }
};

TEST_F(GridFontTest, TheColourOfTheLettersIsChosenWithTheFont)
{
    TCWWin *window = open(writePuzzleFile({ "CAT", "A#.", "T.." }, QStringLiteral("cat.GW4")));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(main->ActivePuzzle(), window);
    TGrid &grid = *window->Grid;
    grid.GridFontColor = 0x00008000; // green
    // Cleared so that only the chooser can mark the puzzle changed.
    grid.Modified = false;

    QColor shown;
    chooseColor(window, QStringLiteral("Red"), QDialogButtonBox::Apply, &shown);
    EXPECT_EQ(shown, QColor(0, 0x80, 0));
    // The stored value holds red in the low byte and blue in the high one: red comes back as
    // 0x0000FF, and the green 0x008000 above opened as QColor(0, 0x80, 0).
    EXPECT_EQ(grid.GridFontColor, 0x0000FFu);
    EXPECT_FALSE(grid.Modified);

    chooseColor(window, QStringLiteral("Navy"), QDialogButtonBox::Ok, &shown);
    // The second opening starts from the red that Apply left.
    EXPECT_EQ(shown, QColor(Qt::red));
    EXPECT_EQ(grid.GridFontColor, 0x800000u);
    EXPECT_TRUE(grid.Modified);
}

// The script of the letter font is chosen with it and kept with the puzzle.
TEST_F(GridFontTest, TheCharacterSetIsChosenWithTheFont)
{
    const QString path = writePuzzleFile({ "CAT", "A#.", "T.." }, QStringLiteral("cat.GW4"));
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    TGrid &grid = *window->Grid;
    ASSERT_EQ(grid.GridFontCharSet, 0);
    grid.Modified = false;

    int shown = -1;
    // Same timer step as chooseColor; shown is captured by reference because the lambda has run
    // before trigger returns.
    QTimer::singleShot(0, qApp, [&shown] {
        auto *dialog = qobject_cast<FontChooser *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->charSet();
        auto *script = dialog->findChild<QComboBox *>(QStringLiteral("CharSetBox"));
        // Without the script box the dialog is rejected, so the modal loop still ends and the test
        // reports a failure.
        if (!script) {
            ADD_FAILURE() << "the font dialog offers no script";
            dialog->reject();
            return;
        }
        script->setCurrentIndex(script->findText(QStringLiteral("Cyrillic")));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    window->findChild<QAction *>(QStringLiteral("Font1"))->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(grid.GridFontCharSet, 204);
    EXPECT_TRUE(grid.Modified);
}

} // namespace
