#include "platform/codepage.h"

#include <gtest/gtest.h>

using platform::CodePage;

TEST(CodePage, Upper1252MapsAccentedLettersInPlace)
{
    const CodePage cp(1252);
    struct Case
    {
        unsigned char in, out;
    } cases[] = {
        { 'a', 'A' },   { 'z', 'Z' }, { 'A', 'A' }, { '1', '1' }, { 0xE9, 0xC9 }, // é -> É
        { 0xE0, 0xC0 }, // à -> À
        { 0xF1, 0xD1 }, // ñ -> Ñ
        { 0xFE, 0xDE }, // þ -> Þ
        { 0x9A, 0x8A }, // š -> Š
        { 0x9C, 0x8C }, // œ -> Œ
        { 0xFF, 0x9F }, // ÿ -> Ÿ
        { 0xDF, 0xDF }, // ß has no single upper-case partner
        { 0xB5, 0xB5 }, // µ's partner is not in the code page
        { 0xF7, 0xF7 }, // ÷ is no letter
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp.upper(c.in), c.out) << int(c.in);
}

TEST(CodePage, OtherCodePagesUseTheirOwnLetters)
{
    EXPECT_EQ(CodePage(1251).upper(0xE0), 0xC0); // Cyrillic а -> А
    EXPECT_EQ(CodePage(1253).upper(0xE1), 0xC1); // Greek α -> Α
    EXPECT_EQ(CodePage(1250).upper(0x9A), 0x8A); // š -> Š
    EXPECT_EQ(CodePage(1254).upper(0xFD), 'I'); // dotless ı -> I
    EXPECT_EQ(CodePage(1254).upper(0xE7), 0xC7); // ç -> Ç
    EXPECT_EQ(CodePage(1257).upper(0xE8), 0xC8); // č -> Č
}

TEST(CodePage, EveryByteRoundTripsThroughText)
{
    for (int n : { 1250, 1251, 1252, 1253, 1254, 1257 }) {
        const CodePage cp(n);
        std::string all;
        for (int b = 1; b < 256; ++b)
            all.push_back(char(b));
        bool ok = false;
        EXPECT_EQ(cp.fromQString(cp.toQString(all), &ok), all) << n;
        EXPECT_TRUE(ok) << n;
    }
}

TEST(CodePage, CharactersOutsideBecomeQuestionMarks)
{
    const CodePage cp(1252);
    bool ok = true;
    EXPECT_EQ(cp.fromQString(QStringLiteral("a\u0416b\U0001F600c"), &ok), "a?b?c");
    EXPECT_FALSE(ok);
    EXPECT_EQ(cp.toQString(std::string("\x80\xE9")), QStringLiteral("\u20AC\u00E9"));
}

// What a list or a font cannot hold is named, each character once, so a
// refusal can say which letters to change.
TEST(CodePage, LackedCharactersAreNamedOnceEach)
{
    const CodePage cp(1252);
    const struct
    {
        const char *name;
        QString text;
        QStringList lacked;
        QString names;
    } cases[] = {
        { "all held", QStringLiteral("caf\u00E9 \u20AC \u0081 \u00A0"), {}, QString() },
        { "letters, once each, in order",
          QStringLiteral("\u0141odz \u0151 \u0141 \u0151"),
          { QStringLiteral("\u0141"), QStringLiteral("\u0151") },
          QStringLiteral("\u0141 \u0151") },
        { "a character beyond 16 bits is one",
          QStringLiteral("a\U0001F600b"),
          { QStringLiteral("\U0001F600") },
          QStringLiteral("\U0001F600") },
        { "invisible ones by their code",
          QStringLiteral("a\u0080b\u200Bc\u2003d\u0301e\uE000"),
          { QStringLiteral("\u0080"), QStringLiteral("\u200B"), QStringLiteral("\u2003"),
            QStringLiteral("\u0301"), QStringLiteral("\uE000") },
          QStringLiteral("U+0080 U+200B U+2003 U+0301 U+E000") },
        { "half of a pair by its code",
          QString(QChar(0xD83D)),
          { QString(QChar(0xD83D)) },
          QStringLiteral("U+D83D") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lacked = cp.lacking(c.text);
        EXPECT_EQ(lacked, c.lacked);
        EXPECT_EQ(platform::characterNames(lacked), c.names);
    }
    // Another code page holds other letters.
    EXPECT_TRUE(CodePage(1250).lacking(QStringLiteral("\u0141\u0151")).isEmpty());
}

TEST(CodePage, UnknownNumbersFallBackTo1252)
{
    EXPECT_EQ(CodePage(437).number(), 1252);
    EXPECT_EQ(CodePage::fromCharSet(0), 1252);
    EXPECT_EQ(CodePage::fromCharSet(204), 1251);
    EXPECT_EQ(CodePage::fromCharSet(238), 1250);
}
