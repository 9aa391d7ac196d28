/*
 * Tests the byte-string text helpers: blanks shown as '?', RTF escaping of high bytes and the
 * platform RTF writer, himetric and twip conversion, and the tabbed form of scored words. It also
 * covers word keys, punctuation stripping and ApplyWordFormat. Words are std::string bytes in a
 * single-byte code page, with 1252 used where one is named. A scored word carries its score as one
 * extra byte after the letters, as scored builds it.
 */
#include "gridwright/core/cwtypes.h"
#include "gridwright/core/textutils.h"
#include "platform/codepage.h"
#include "platform/rtfwriter.h"
#include "testutil.h"

#include <QDir>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// E is a one-byte string holding EmptyLetter, the byte counted as a blank in a word.
const std::string E(1, EmptyLetter);

// char(score) keeps only the low byte. The DOG case with 200 checks that ScoredWordToTabbed reads
// that byte as unsigned.
std::string scored(const std::string &word, int score)
{
    return word + char(score);
}

} // namespace

TEST(Blanks, EmptyLettersShowAsQuestionMarksAndAreCounted)
{
    struct Case
    {
        std::string word, shown;
        int blanks;
    } cases[] = {
        { "", "", 0 },
        { "CAT", "CAT", 0 },
        { E + "A" + E + "T" + E, "?A?T?", 3 },
        { "A?" + E, "A??", 1 }, // a typed '?' is no blank
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShowBlanks(c.word), c.shown) << c.shown;
        EXPECT_EQ(CountBlanks(c.word), c.blanks) << c.shown;
    }
}

// Bytes 0x91 to 0x97 become named RTF control words, each ending with a space. Other bytes of 0x80
// and above become a backslash, an apostrophe and two lower-case hex digits. ASCII, including
// braces and backslash, is left as it is.
TEST(RtfText, HighBytesBecomeControlWordsOrHexEscapes)
{
    struct Case
    {
        std::string in, out;
    } cases[] = {
        { "plain {text} \\ ~", "plain {text} \\ ~" },
        { "\x96", "\\endash " },
        { "\xE9", "\\'e9" },
        { "a\x96\xE9z", "a\\endash \\'e9z" },
        { "\x91\x92\x93\x94\x95\x96\x97",
          "\\lquote \\rquote \\ldblquote \\rdblquote \\bullet \\endash \\emdash " },
        // The neighbours of the named range are escaped like any other byte.
        { "\x90\x98\x80\xFF", "\\'90\\'98\\'80\\'ff" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodeRtfText(c.in), c.out) << c.out;
}

TEST(RtfText, EscapeRtfBracesTouchesOnlyBraces)
{
    EXPECT_EQ(EscapeRtfBraces("{a}\\b\xE9{{"), "\\{a\\}\\b\xE9\\{\\{");
    EXPECT_EQ(EscapeRtfBraces(""), "");
}

// What the rich-text editor writes (through the platform's writer) must be
// what these helpers make of the same bytes, since the clue lists mix the two.
TEST(RtfText, EscapesMatchTheRichTextEditorsWriter)
{
    // Backslashes in each sample are doubled by hand, because EscapeRtfBraces and EncodeRtfText
    // leave them alone. The result must equal what appendRtfText writes after decoding the bytes
    // through code page 1252.
    const char *const samples[] = {
        "plain {braces} and back\\slash",
        "\x91quoted\x92 \x93twice\x94 \x95 \x96 \x97",
        "caf\xe9 \x80 \xa0 \xff \x85",
    };
    for (const char *sample : samples) {
        std::string escaped;
        for (const char c : std::string(sample)) {
            if (c == '\\')
                escaped += '\\';
            escaped += c;
        }
        QByteArray ours;
        platform::appendRtfText(ours, platform::CodePage(1252).toQString(std::string_view(sample)),
                                platform::CodePage(1252));
        EXPECT_EQ(ours.toStdString(), EncodeRtfText(EscapeRtfBraces(escaped))) << sample;
    }
}

TEST(Units, ConversionsTruncateTowardZero)
{
    struct Case
    {
        int himetric, twips;
    } toTwips[] = {
        { 2540, 1440 },
        { 100, 56 },
        { -100, -56 },
        { 1, 0 },
        { -1, 0 },
        { 0, 0 },
        { 127, 72 },
        // Large lengths must not overflow on the way.
        { 100'000'000, 56'692'913 },
    };
    for (const auto &c : toTwips)
        EXPECT_EQ(TwipsFromHimetric(c.himetric), c.twips) << c.himetric;

    struct Back
    {
        int twips, himetric;
    } toHimetric[] = {
        { 1440, 2540 }, { 56, 98 }, { -56, -98 }, { 1, 1 }, { -1, -1 }, { 72, 127 },
    };
    for (const auto &c : toHimetric)
        EXPECT_EQ(HimetricFromTwips(c.twips), c.himetric) << c.twips;
}

// The tabbed form is the word, a tab and the score in decimal. Bytes above 0x7F in the word pass
// through unchanged both ways.
TEST(ScoredWords, TabbedFormRoundTrips)
{
    struct Case
    {
        std::string scored, tabbed;
    } cases[] = {
        { scored("CAT", 50), "CAT\t50" },
        { scored("ZOO", 0), "ZOO\t0" },
        { scored("\xC9T\xC9", 100), "\xC9T\xC9\t100" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ScoredWordToTabbed(c.scored), c.tabbed);
        EXPECT_EQ(TabbedToScoredWord(c.tabbed), c.scored);
    }
    // Fill scores above 100 still display as numbers, never negative.
    EXPECT_EQ(ScoredWordToTabbed(scored("DOG", 200)), "DOG\t200");
    EXPECT_EQ(ScoredWordToTabbed(""), "");
}

// Spaces around the score and a leading plus sign are accepted, and the word before the tab may
// contain spaces or be empty.
TEST(ScoredWords, ScoreIsReadAfterTheFirstTab)
{
    EXPECT_EQ(TabbedToScoredWord("A B\t 7 "), scored("A B", 7));
    EXPECT_EQ(TabbedToScoredWord("CAT\t+9"), scored("CAT", 9));
    EXPECT_EQ(TabbedToScoredWord("\t5"), scored("", 5));
}

// ConvertError is thrown for an empty, non-numeric, fractional or partly numeric score, a second
// tab, no tab at all, or a score outside 0 to 100. The twenty-digit case checks that a huge number
// is refused rather than wrapped into range.
TEST(ScoredWords, BadOrOutOfRangeScoresAreRefused)
{
    for (const char *tabbed : { "CAT\t", "CAT\tfifty", "CAT\t5x", "CAT\t1.5", "CAT\t5\t6", "CAT",
                                "CAT\t101", "CAT\t-1", "CAT\t256", "CAT\t99999999999999999999999" })
        EXPECT_THROW(TabbedToScoredWord(tabbed), ConvertError) << tabbed;
}

// Keys drop spaces, apostrophes and underscores and upper-case bytes through the code page. With
// code page 1251 the two high bytes move down by 0x20. A key is cut to 255 bytes, and dropped
// spaces do not count, so 300 spaces and b give just B.
TEST(WordKeys, MakeWordKeyDropsBlanksApostrophesUnderscoresAndUpperCases)
{
    struct Case
    {
        std::string in, out;
    } cases[] = {
        { "o'clock_now", "OCLOCKNOW" },
        { "well-to-do?", "WELL-TO-DO?" }, // hyphens and wildcards stay for patterns
        { "caf\xE9 cr\xE8me",
          "CAF\xC9"
          "CR\xC8ME" },
        { "\xFF\x9A\xDF", "\x9F\x8A\xDF" }, // ß has no single upper-case letter
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeWordKey(c.in), c.out) << c.in;

    EXPECT_EQ(MakeWordKey("\xE0\xFF", platform::CodePage(1251)), "\xC0\xDF"); // а я
    EXPECT_EQ(MakeWordKey(std::string(300, 'a') + "b").size(), 255u);
    EXPECT_EQ(MakeWordKey(std::string(300, ' ') + "b"), "B");
}

// Hyphens, '?', apostrophes, underscores and spaces are removed from the string passed in, and the
// same text is returned; high bytes stay.
TEST(WordKeys, StripWordPunctuationChangesTheWordInPlace)
{
    struct Case
    {
        std::string in, out;
    } cases[] = {
        { "well-to-do?", "welltodo" },
        { "o'clock_now ", "oclocknow" },
        { "?-' _", "" },
        { "caf\xE9", "caf\xE9" },
    };
    for (const auto &c : cases) {
        std::string word = c.in;
        EXPECT_EQ(StripWordPunctuation(word), c.out) << c.in;
        EXPECT_EQ(word, c.out) << c.in;
    }
}

// Each number takes that many letters, and each ',' or '-' becomes a space or a hyphen. Leftover
// letters are appended and other characters such as brackets are copied. Separators appear even
// when the word runs out, so AB with 3,5 gives 'AB '. For example, 2,2-4 on ABCDEFGH gives 'AB
// CD-EFGH'.
TEST(WordFormat, SeparatorsGoBetweenTheParts)
{
    struct Case
    {
        std::string word, format, out;
    } cases[] = {
        { "ABCDEFGH", "3,5", "ABC DEFGH" },
        { "ABCDEFGH", "3-5", "ABC-DEFGH" },
        { "ABCD", "3,5", "ABC D" },
        { "ABCDEFGHIJ", "3,5", "ABC DEFGHIJ" },
        { "ABCDEFGH", "(3,5)", "(ABC DEFGH)" },
        { "ABCDEFGH", "8", "ABCDEFGH" },
        { "ABCDEFGH", "", "ABCDEFGH" },
        { "ABCDEFGH", "2,2-4", "AB CD-EFGH" },
        { "AB", "3,5", "AB " },
        { "", "3,5", " " },
        { "ABCDEFGH", "3,,5", "ABC  DEFGH" },
        { "ABCDEFGH", "0,3", " ABCDEFGH" },
        { "A" + E + "C" + E, "2-2", "A?-C?" },
        { "A" + E, "", "A?" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyWordFormat(c.word, c.format), c.out) << c.word << " " << c.format;
}

// A count larger than the rest of the word takes all remaining letters. The 2^64 + 1 and 2^32 + 3
// cases would take 1 and 3 letters if the count wrapped. Twenty zeros then 5 reads as 0: no
// letters, a space, then A for the 1, and the rest appended.
TEST(WordFormat, LongRunsOfDigitsDoNotOverflow)
{
    const std::string word = "ABCDEFGH";
    struct Case
    {
        std::string format, out;
    } cases[] = {
        { std::string(40, '9') + ",2", "ABCDEFGH " },
        { "2," + std::string(40, '9'), "AB CDEFGH" },
        { "18446744073709551617,1", "ABCDEFGH " }, // 2^64 + 1 would wrap to 1
        { "4294967299-1", "ABCDEFGH-" }, // 2^32 + 3 would wrap to 3
        // Digits past the twentieth are not kept.
        { std::string(20, '0') + "5,1", " ABCDEFGH" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyWordFormat(word, c.format), c.out) << c.format;
}
