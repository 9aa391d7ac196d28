/*
 * Checks that margin text in centimetres, read in the number format of a given locale, becomes
 * hundredths of a millimetre within plus or minus ten centimetres, and that the text shown for a
 * margin reads back as the same value.
 */
#include "gridwright/output/margins.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(Margins, TextToHundredthsOfAMillimetre)
{
    struct Case
    {
        QLocale::Language language;
        const char *text;
        std::optional<int> margin;
    };
    const QLocale::Language english = QLocale::English, german = QLocale::German;
    // Centimetres times a thousand give hundredths of a millimetre, so "2.5" becomes 2500; past
    // the last hundredth, 0.0015 cm is 1.5 and 0.0025 cm is 2.5, and both land on 2. A nullopt
    // marks text that must be refused.
    const Case cases[] = {
        { english, "2.5", 2500 },
        { english, "0", 0 },
        { english, " 1.25 ", 1250 },
        { english, "10", 10000 },
        { english, "-10", -10000 },
        { english, "10.01", std::nullopt },
        { english, "-10.01", std::nullopt },
        { english, "10.0004", 10000 }, // rounds to the limit
        { english, "0.0015", 2 }, // 1.5 to the even neighbour
        { english, "0.0025", 2 }, // 2.5 to the even neighbour
        { english, "1e0", 1000 },
        { english, "", std::nullopt },
        { english, "two", std::nullopt },
        { english, "1,5", std::nullopt }, // not this locale's separator
        { english, "1,500", std::nullopt }, // no group separators either
        { english, "inf", std::nullopt },
        { english, "nan", std::nullopt },
        { german, "2,5", 2500 },
        { german, "2.5", std::nullopt },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(testing::Message()
                     << tc.text << " in " << QLocale::languageToCode(tc.language).toStdString());
        EXPECT_EQ(marginFromText(QString::fromLatin1(tc.text), QLocale(tc.language)), tc.margin);
    }
}

TEST(Margins, ShownAsCentimetresAndReadBackUnchanged)
{
    const QLocale english(QLocale::English), german(QLocale::German);
    EXPECT_EQ(marginText(2500, english), "2.5");
    EXPECT_EQ(marginText(2300, english), "2.3");
    EXPECT_EQ(marginText(2500, german), "2,5");
    EXPECT_EQ(marginText(-10000, english), "-10");
    // Every seventh value from -10000 up to 9999 is written with the German decimal comma and must
    // read back unchanged.
    for (int margin = -10000; margin <= 10000; margin += 7)
        EXPECT_EQ(marginFromText(marginText(margin, german), german), margin) << margin;
}

} // namespace
