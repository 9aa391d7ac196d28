/*
 * Tests TColorComboBox: its 16 basic entries, and the optional Default and None entries added at
 * the end. It checks how SetSelectedColor finds an entry, including system colours resolved
 * through the application palette. It also covers the OnGetColorNum and OnGetColor hooks that
 * replace the entry list, the selectedColorChanged signal on a user's choice, and the swatch
 * drawEntry paints. TColor holds 0x00BBGGRR, so Red is 0x0000FF. The fixture pins two palette
 * roles before each test and restores the palette after it.
 */
#include "gridwright/core/colors.h"
#include "gridwright/core/ui/colorcombobox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Lime = 0x00FF00;
constexpr TColor White = 0xFFFFFF;
// A system colour is clSystemColor with an index in the low bits. These cases expect index 5 to
// follow the palette's Base and 18 its ButtonText.
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clBtnText = clSystemColor | 18;

// Returns the text of every entry in box order.
QStringList names(const TColorComboBox &box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result << box.itemText(i);
    return result;
}

// Pins the palette colours the system-colour cases rely on.
class ColorComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldPalette = QApplication::palette();
        QPalette palette = m_oldPalette;
        // Base is white and ButtonText maroon, so clWindow and clBtnText land on the White and
        // Maroon entries.
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::ButtonText, QColor(0x80, 0, 0)); // navy's opposite: maroon
        QApplication::setPalette(palette);
    }
    // Restoring the saved palette keeps the change out of later tests, which share the one
    // application palette.
    void TearDown() override { QApplication::setPalette(m_oldPalette); }

    QPalette m_oldPalette;
};

} // namespace

TEST_F(ColorComboBoxTest, BasicColoursComeFirstInTheirOrder)
{
    // A new box lists the 16 basic colours in this order, each with its TColor, and starts on
    // Black.
    TColorComboBox box;
    const QStringList expected
        = { "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
            "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White" };
    EXPECT_EQ(names(box), expected);
    const TColor colours[]
        = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
            0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(box.EntryColor(i), colours[i]) << i;
    EXPECT_EQ(box.currentText(), "Black");
}

TEST_F(ColorComboBoxTest, DefaultAndNoneEntriesFollowTheSwitches)
{
    // Steps run in order on a fresh box. Default always comes before None, whichever was switched
    // on first, and turning Default off leaves None last. The counts, 16 plus one for each shown
    // extra, show that no entry is added twice.
    struct Step
    {
        bool isDefault, on;
    };
    struct Case
    {
        std::vector<Step> steps;
        QStringList tail;
        int count;
    } cases[] = {
        { {}, { "White" }, 16 },
        { { { true, true } }, { "White", "Default" }, 17 },
        { { { false, true } }, { "White", "None" }, 17 },
        { { { true, true }, { false, true } }, { "Default", "None" }, 18 },
        { { { false, true }, { true, true } }, { "Default", "None" }, 18 },
        { { { false, true }, { true, true }, { true, false } }, { "White", "None" }, 17 },
        { { { true, true }, { true, false } }, { "White" }, 16 },
    };
    for (const auto &c : cases) {
        TColorComboBox box;
        for (const Step &s : c.steps)
            s.isDefault ? box.SetShowDefault(s.on) : box.SetShowNone(s.on);
        const QStringList all = names(box);
        EXPECT_EQ(all.size(), c.count) << all.join(',').toStdString();
        EXPECT_EQ(all.mid(all.size() - c.tail.size()), c.tail) << all.join(',').toStdString();
    }
}

TEST_F(ColorComboBoxTest, SelectedColourFindsTheEntry)
{
    // SelectedColor returns the value set even when no entry matches and the text is empty.
    // clDefault picks the Default entry when it is shown, otherwise the entry for DefaultColor. A
    // system colour picks the entry of its palette colour, and White never picks None.
    struct Case
    {
        const char *what;
        bool showDefault, showNone;
        TColor defaultColor, set;
        QString selected;
    } cases[] = {
        { "exact", true, true, clNone, Red, "Red" },
        { "default entry", true, true, clNone, clDefault, "Default" },
        { "none entry", true, true, clNone, clNone, "None" },
        { "system white", true, true, clNone, clWindow, "White" },
        { "older system mark", false, false, clNone, 0x80000005, "White" },
        { "system maroon", false, false, clNone, clBtnText, "Maroon" },
        { "white is not none", false, true, clNone, White, "White" },
        { "default by its colour", false, false, Red, clDefault, "Red" },
        { "default colour none", false, true, clNone, clDefault, "None" },
        { "no such colour", true, true, clNone, 0x123456, "" },
        { "none hidden", false, false, clNone, clNone, "" },
    };
    for (const auto &c : cases) {
        TColorComboBox box;
        box.SetShowDefault(c.showDefault);
        box.SetShowNone(c.showNone);
        box.SetDefaultColor(c.defaultColor);
        box.SetSelectedColor(c.set);
        EXPECT_EQ(box.currentText(), c.selected) << c.what;
        EXPECT_EQ(box.SelectedColor(), c.set) << c.what;
    }
}

TEST_F(ColorComboBoxTest, RebuildingKeepsTheChoice)
{
    // Changing the switches rebuilds the entries and reselects from the stored colour: Lime is
    // found again. Once None is hidden, clNone has no entry, yet SelectedColor still returns it.
    TColorComboBox box;
    box.SetSelectedColor(Lime);
    box.SetShowDefault(true);
    box.SetShowNone(true);
    EXPECT_EQ(box.currentText(), "Lime");
    box.SetSelectedColor(clNone);
    box.SetShowNone(false);
    // The None entry has gone, so nothing is selected, but the colour stays.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.SelectedColor(), clNone);
}

TEST_F(ColorComboBoxTest, FormEventsChangeTheEntries)
{
    TColorComboBox box;
    // OnGetColorNum sets the entry count, and OnGetColor may rename or recolour entries. Index 1
    // keeps its basic colour 0x000080 under the new name. rebuildItems is called so that the hooks
    // are consulted.
    box.OnGetColorNum = [](TColorComboBox *, int &count) { count = 20; };
    box.OnGetColor = [](TColorComboBox *, int index, TColor &color, QString &name) {
        if (index == 1)
            name = "Dark red";
        if (index >= 18) {
            color = 0x102030 + TColor(index);
            name = QString("Custom %1").arg(index);
        }
    };
    box.rebuildItems();
    ASSERT_EQ(box.count(), 20);
    EXPECT_EQ(box.itemText(1), "Dark red");
    EXPECT_EQ(box.EntryColor(1), 0x000080u);
    EXPECT_EQ(box.itemText(19), "Custom 19");
    // 0x102030 + 19 is the colour the hook gave entry 19, so selection finds hooked entries too.
    box.SetSelectedColor(0x102030 + 19);
    EXPECT_EQ(box.currentIndex(), 19);
}

TEST_F(ColorComboBoxTest, ChoosingAnEntrySetsTheColourAndTellsTheForm)
{
    TColorComboBox box;
    box.SetShowDefault(true);
    std::vector<TColor> told;
    QObject::connect(&box, &TColorComboBox::selectedColorChanged,
                     [&](TColor color) { told.push_back(color); });
    // Only activated, as a user's pick sends it, leads to selectedColorChanged. Index 9 is Red and
    // index 16 is the Default entry shown by SetShowDefault(true).
    box.SetSelectedColor(Lime); // a program's choice is no user's choice
    box.setCurrentIndex(9);
    emit box.activated(9);
    box.setCurrentIndex(16);
    emit box.activated(16);
    EXPECT_EQ(told, (std::vector<TColor> { Red, clDefault }));
    EXPECT_EQ(box.SelectedColor(), clDefault);
}

TEST_F(ColorComboBoxTest, PictureWidthReadsNegativeAsDefault)
{
    // A negative width reads back as the default 32, but zero is kept and turns the swatch off, as
    // the drawing test shows.
    TColorComboBox box;
    EXPECT_EQ(box.PictureWidth(), 32);
    box.SetPictureWidth(-5);
    EXPECT_EQ(box.PictureWidth(), 32);
    box.SetPictureWidth(0);
    EXPECT_EQ(box.PictureWidth(), 0);
}

TEST_F(ColorComboBoxTest, EntriesAreDrawnWithTheirSwatch)
{
    TColorComboBox box;
    box.SetShowDefault(true);
    box.SetShowNone(true);
    box.SetDefaultColor(Lime);
    QRect formRect;
    // The hook records the rect it is passed, which must be the whole item rect given to
    // drawEntry.
    box.OnDrawItem = [&](TColorComboBox *, QPainter *, int, const QRect &rect, QStyle::State) {
        formRect = rect;
    };

    // Scans every pixel for an exact match, for use where no single pixel is known to hold the
    // colour.
    auto contains = [](const QImage &image, const QColor &color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };

    // The swatch spans x 3..34 and y 5..18 of a 200 by 24 item.
    struct Case
    {
        int index;
        int pictureWidth;
        QColor atSwatch;
    } cases[] = {
        { 9, 32, Qt::red },
        { 9, -1, Qt::red }, // a negative width reads as 32
        { 16, 32, Qt::green }, // "Default" paints DefaultColor
        { 17, 32, Qt::white }, // "None" is an empty frame
    };
    for (const auto &c : cases) {
        box.SetPictureWidth(c.pictureWidth);
        // A white RGB32 image makes painted pixels stand out. The inside of the None frame also
        // stays white, which is what its case checks.
        QImage image(200, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        box.drawEntry(&painter, c.index, image.rect(), QStyle::State_None);
        painter.end();
        EXPECT_EQ(image.pixelColor(18, 12), c.atSwatch) << c.index << " " << c.pictureWidth;
        EXPECT_EQ(image.pixelColor(18, 1), QColor(Qt::white)) << c.index; // the margin
        EXPECT_EQ(formRect, image.rect());
    }

    // With width zero, no red pixel appears anywhere for the Red entry, not just at the usual
    // swatch spot.
    box.SetPictureWidth(0);
    QImage bare(200, 24, QImage::Format_RGB32);
    bare.fill(Qt::white);
    QPainter painter(&bare);
    box.drawEntry(&painter, 9, bare.rect(), QStyle::State_None);
    painter.end();
    EXPECT_FALSE(contains(bare, Qt::red));

    // The closed box shows the chosen colour's swatch too.
    box.SetPictureWidth(32);
    box.SetSelectedColor(Red);
    box.resize(200, 30);
    // grab renders the closed widget, so the red found there comes from the box painting its
    // current entry.
    EXPECT_TRUE(contains(box.grab().toImage(), Qt::red));
}

// colorToRgb leaves plain colours and clNone as they are and resolves system colours through the
// palette; index 200 gives 0. toQColor swaps the bytes into a QColor and returns an invalid one
// for clNone and clDefault.
TEST(Colors, SystemColoursResolveAndOthersPassThrough)
{
    EXPECT_EQ(colorToRgb(Red), Red);
    EXPECT_EQ(colorToRgb(clNone), clNone);
    EXPECT_EQ(colorToRgb(clSystemColor | 200), 0u);
    EXPECT_EQ(toQColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_FALSE(toQColor(clNone).isValid());
    EXPECT_FALSE(toQColor(clDefault).isValid());
    const QColor base = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(toQColor(clWindow), base);
}
