#include "platform/ui/fontchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>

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

} // namespace
