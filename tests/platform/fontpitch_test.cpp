// Monospaced as the letters' advances show it, in the fonts the setup
// installs, at a hinted screen size and at the unhinted size of a sheet.

#include "platform/fontpitch.h"
#include "testutil.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

QFont sized(const QString &family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    if (pixels > 100)
        font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TEST(FontPitch, MonospacedFontsAndTheirStandInsLineUpAndProportionalOnesDoNot)
{
    const struct
    {
        const char *family;
        bool monospaced;
    } cases[] = {
        { "DejaVu Sans Mono", true }, { "Nimbus Mono PS", true },
        { "Courier New", true }, // not installed: its metric twin stands in
        { "monospace", true },        { "DejaVu Sans", false },
        { "DejaVu Serif", false },    { "Nimbus Sans", false },
        { "Nimbus Roman", false },    { "Z003", false },
        { "Comic Sans MS", false }, // not installed: a script face stands in
    };
    for (const auto &c : cases) {
        for (const int pixels : { 9, 13, 400 }) {
            for (const bool bold : { false, true }) {
                for (const bool italic : { false, true }) {
                    const QFont font = sized(QString::fromLatin1(c.family), pixels, bold, italic);
                    EXPECT_EQ(platform::isMonospaced(font), c.monospaced)
                        << c.family << " " << pixels << "px" << (bold ? " bold" : "")
                        << (italic ? " italic" : "") << " as "
                        << QFontInfo(font).family().toStdString();
                }
            }
        }
    }
}

// Letters of one advance beside signs of others, as in Noto Sans Mono:
// fontconfig does not call such a font monospaced, yet its letters line
// up. One "i" narrower than the rest is enough to part them.
TEST(FontPitch, TheLettersDecideWhateverTheFontSaysOfItsPitch)
{
    const struct
    {
        const char *family;
        int iAdvance;
        bool monospaced;
    } cases[] = {
        { "Made Letters Mono", 600, true },
        { "Made Narrow I", 500, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        const QString family = QString::fromLatin1(c.family);
        const MadeFont made(family, c.iAdvance);
        ASSERT_TRUE(made.installed());
        for (const int pixels : { 13, 400 }) {
            const QFont font = sized(family, pixels);
            ASSERT_EQ(QFontInfo(font).family(), family);
            EXPECT_FALSE(QFontInfo(font).fixedPitch());
            EXPECT_EQ(platform::isMonospaced(font), c.monospaced) << pixels;
        }
    }
}

} // namespace
