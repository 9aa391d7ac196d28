// The New Crossword dialog driven with the mouse, as a user chooses a
// template.

#include "tests/gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/newdialog.h"

#include <QDir>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Writes two templates, Big at 15x15 and Small at 9x7, into a temporary home and loads them. Big
// is the default. The dialog is then shown, with its list and width and height spin boxes found by
// object name.
class NewDialogTest : public ::testing::Test
{
protected:
    TempHome home;
    TTemplateList templates;
    TMainSettings settings;
    std::unique_ptr<TNewDialog> dialog;
    QListWidget *list = nullptr;
    QSpinBox *width = nullptr;
    QSpinBox *height = nullptr;

    void SetUp() override
    {
        // Each template is an empty puzzle of the given size, saved with a .CTM suffix. They load
        // back in the order Big, Small.
        for (const auto &[name, size] :
             { std::pair { "Big", QSize(15, 15) }, std::pair { "Small", QSize(9, 7) } }) {
            ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("%1.CTM").arg(name)),
                                       writePuzzle(TGrid(size.width(), size.height(), {}))));
        }
        LoadTemplateFolder(home.path(), templates);
        ASSERT_EQ(templates.names(), (QStringList { "Big", "Small" }));
        // The default template and size are set to Big's 15x15, so row 0 is current at the start.
        settings.DefTemplate = "Big";
        settings.DefX = 15;
        settings.DefY = 15;
        dialog = std::make_unique<TNewDialog>(templates, settings);
        list = dialog->findChild<QListWidget *>("TemplateList");
        width = dialog->findChild<QSpinBox *>("WidthEdit");
        height = dialog->findChild<QSpinBox *>("HeightEdit");
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The centre of a row's item in viewport coordinates, which is where the mouse clicks are
    // sent.
    QPoint centreOf(int row) const { return list->visualItemRect(list->item(row)).center(); }

    void setSize(int w, int h)
    {
        width->setValue(w);
        height->setValue(h);
    }

    QSize size() const { return { width->value(), height->value() }; }
};

// A click on the template chosen already gives back its size after the
// user changed it, as a click on another template does.
TEST_F(NewDialogTest, ClickingATemplateGivesItsSizeEvenWhenItIsChosenAlready)
{
    // The size is changed by hand first, so the click has to overwrite it even though row 0 is
    // already current.
    ASSERT_EQ(list->currentRow(), 0);
    setSize(4, 4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(0));
    EXPECT_EQ(size(), QSize(15, 15));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(size(), QSize(9, 7));
    setSize(20, 30);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(size(), QSize(9, 7));
    // A single click only fills in the size; the dialog stays open.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(NewDialogTest, DoubleClickMakesThePuzzleInTheTemplatesSize)
{
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        // Shown again, because the previous row's accept hid the dialog.
        list->setCurrentRow(row);
        dialog->show();
        setSize(4, 4);
        // A double click's first press and release come as a click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centreOf(row));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->selectedIndex(), row);
        EXPECT_EQ(QSize(dialog->newWidth(), dialog->newHeight()),
                  row == 0 ? QSize(15, 15) : QSize(9, 7));
        // The result is reset so the next row's Accepted is its own.
        dialog->setResult(QDialog::Rejected);
    }
}

} // namespace
