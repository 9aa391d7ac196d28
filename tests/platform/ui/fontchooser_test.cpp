#include "platform/ui/fontchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

QComboBox *colorBox(FontChooser &chooser)
{
    return chooser.findChild<QComboBox *>(QStringLiteral("ColorBox"));
}

// The letter colour is one of the effects: the sixteen basic colours, and
// a colour of the font's own that is none of them.
TEST(FontChooser, OffersTheColourWithTheEffects)
{
    const struct
    {
        const char *name;
        QColor given;
        int entries;
    } cases[] = {
        { "a basic colour", QColor(0x80, 0, 0), 16 },
        { "black", QColor(Qt::black), 16 },
        { "a colour of its own", QColor(0x12, 0x34, 0x56), 17 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FontChooser chooser;
        chooser.setCurrentFont(QFont(QStringLiteral("Sans")));
        chooser.setColor(c.given);
        QComboBox *box = colorBox(chooser);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->count(), c.entries);
        EXPECT_EQ(chooser.color(), c.given);
    }

    FontChooser chooser;
    chooser.setColor(Qt::black);
    QComboBox *box = colorBox(chooser);
    box->setCurrentIndex(box->findText(QStringLiteral("Red")));
    EXPECT_EQ(chooser.color(), QColor(Qt::red));
    QSignalSpy applied(&chooser, &FontChooser::applied);
    chooser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().at(1).value<QColor>(), QColor(Qt::red));
}

// The script: the character set the font's text is kept in, one of the
// six a word list may have, or a set of the font's own until another is
// chosen.
TEST(FontChooser, OffersTheCharacterSetsOfWordLists)
{
    FontChooser chooser;
    auto *box = chooser.findChild<QComboBox *>(QStringLiteral("CharSetBox"));
    ASSERT_NE(box, nullptr);
    QStringList captions;
    QList<int> sets;
    for (int i = 0; i < box->count(); ++i) {
        captions << box->itemText(i);
        sets << box->itemData(i).toInt();
    }
    EXPECT_EQ(captions,
              QStringList({ "ANSI", "Greek", "Turkish", "East European", "Cyrillic", "Baltic" }));
    EXPECT_EQ(sets, QList<int>({ 0, 161, 162, 238, 204, 186 }));

    const struct
    {
        int given;
        int entries;
    } cases[] = { { 161, 6 }, { 0, 6 }, { 177, 7 }, { 2, 7 }, { 186, 7 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        chooser.setCharSet(c.given);
        EXPECT_EQ(chooser.charSet(), c.given);
        EXPECT_EQ(box->count(), c.entries);
    }
    box->setCurrentIndex(box->findText(QStringLiteral("Cyrillic")));
    EXPECT_EQ(chooser.charSet(), 204);
}

// A face this system lacks is shown as the one standing in for it, but the
// font keeps its own name until the user picks another face.
TEST(FontChooser, AMissingFaceKeepsItsName)
{
    FontChooser chooser;
    QFont missing(QStringLiteral("Gridwright No Such Face"), 10);
    chooser.setCurrentFont(missing);
    chooser.setCharSet(161);
    EXPECT_EQ(chooser.currentFont().family(), missing.family());

    auto *face = chooser.findChild<QFontComboBox *>();
    ASSERT_NE(face, nullptr);
    ASSERT_GT(face->count(), 1);
    const int other = face->currentIndex() == 0 ? 1 : 0;
    face->setCurrentIndex(other);
    EXPECT_EQ(chooser.currentFont().family(), face->currentFont().family());
}

// The clue font's dialog offers the size within its limits, and no Apply.
TEST(FontChooser, SizeWithinLimitsWhenOffered)
{
    FontChooser chooser;
    chooser.setCurrentFont(QFont(QStringLiteral("Sans"), 48));
    EXPECT_EQ(chooser.currentFont().pointSize(), 48); // no size offered: kept
    chooser.setSizeRange(4, 36);
    chooser.setApplyVisible(false);
    chooser.show();
    auto *size = chooser.findChild<QSpinBox *>(QStringLiteral("SizeBox"));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->isVisible());
    EXPECT_EQ(chooser.currentFont().pointSize(), 36);
    size->setValue(11);
    EXPECT_EQ(chooser.currentFont().pointSize(), 11);
    EXPECT_FALSE(
        chooser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->isVisible());
}

} // namespace
