/*
 * Tests the clue-properties rules. ReadSpacing turns centimetre text into hundredths of a
 * millimetre, rounding halves to even and keeping the result within 0 to 2 cm. CheckClueProperties
 * reports the first problem among the two spacings, the across and down letters and the print
 * widths, and each problem has its own message and caption. SetClueProperties and SetClueFont copy
 * values into a TGrid and mark it modified. WriteCluePrintDefaults writes widths that
 * readMainSettings reads back at the next start.
 */
#include "gridwright/clues/clueproperties.h"
#include "gridwright/core/mainsettings.h"

#include "platform/error.h"
#include "platform/settingsstore.h"
#include "testutil.h"

#include <QFont>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct SpacingCase
{
    const char *text;
    // An empty optional means the text is refused.
    std::optional<std::int32_t> expected;
};

class ReadSpacingTest : public ::testing::TestWithParam<SpacingCase>
{
};

TEST_P(ReadSpacingTest, CentimetresToHundredthsOfAMillimetre)
{
    const SpacingCase &c = GetParam();
    EXPECT_EQ(ReadSpacing(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Each centimetre is 1000 hundredths of a millimetre. "0.0015" is 1.5 and "0.0025" is 2.5, and
// both round to the even 2. "2.0004" is 2000.4, which rounds to 2000 and stays in range, while
// "2.001" gives 2001 and is out of range.
INSTANTIATE_TEST_SUITE_P(
    Spacings, ReadSpacingTest,
    ::testing::Values(SpacingCase { "0.25", 250 }, SpacingCase { "2", 2000 },
                      SpacingCase { "0", 0 }, SpacingCase { " 0.5 ", 500 },
                      SpacingCase { ".3", 300 },
                      // An exact half goes to the even neighbour.
                      SpacingCase { "0.0005", 0 }, SpacingCase { "0.0015", 2 },
                      SpacingCase { "0.0025", 2 }, SpacingCase { "0.0026", 3 },
                      // Rounding happens before the range is checked.
                      SpacingCase { "2.0004", 2000 }, SpacingCase { "-0.0004", 0 },
                      SpacingCase { "2.1", std::nullopt }, SpacingCase { "2.001", std::nullopt },
                      SpacingCase { "-0.1", std::nullopt }, SpacingCase { "abc", std::nullopt },
                      SpacingCase { "", std::nullopt }, SpacingCase { "inf", std::nullopt },
                      SpacingCase { "nan", std::nullopt }, SpacingCase { "1e1", std::nullopt }));

// Two spacing texts, the across and down letters, the print width and gutter, and the problem
// expected from them.
struct CheckCase
{
    const char *name;
    const char *numberSpacing;
    const char *clueSpacing;
    const char *across;
    const char *down;
    int clueWidth;
    int gutter;
    TCluePropProblem expected;
};

class CheckCluePropertiesTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckCluePropertiesTest, FirstProblemWins)
{
    const CheckCase &c = GetParam();
    TCluePrintWidths widths;
    widths.ClueWidth = c.clueWidth;
    widths.ClueGutter = c.gutter;
    const TCluePropCheck check = CheckClueProperties(
        QString::fromLatin1(c.numberSpacing), QString::fromLatin1(c.clueSpacing),
        QByteArray(c.across), QByteArray(c.down), widths);
    EXPECT_EQ(check.Problem, c.expected) << c.name;
    // Every problem except None must have a message, and None must have none.
    EXPECT_EQ(CluePropProblemText(check.Problem).isEmpty(),
              check.Problem == TCluePropProblem::None);
}

// With letters A and D and width 80, a gutter of 15 passes but 16 gives NoAnswerSpace. The letters
// are compared with case, so "a" and "A" count as different. The last case has valid spacings,
// equal letters and the 80/16 widths, and reports Letters, so letters are checked before widths.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckCluePropertiesTest,
    ::testing::Values(
        CheckCase { "accepted", "0.25", "0.1", "A", "D", 80, 15, TCluePropProblem::None },
        CheckCase { "no room for answers", "0.25", "0.1", "A", "D", 80, 16,
                    TCluePropProblem::NoAnswerSpace },
        CheckCase { "same letters", "0.25", "0.1", "A", "A", 50, 5, TCluePropProblem::Letters },
        CheckCase { "letters differ in case", "0.25", "0.1", "a", "A", 50, 5,
                    TCluePropProblem::None },
        CheckCase { "empty down letter", "0.25", "0.1", "A", "", 50, 5, TCluePropProblem::Letters },
        CheckCase { "empty across letter", "0.25", "0.1", "", "D", 50, 5,
                    TCluePropProblem::Letters },
        CheckCase { "two-letter across", "0.25", "0.1", "AC", "D", 50, 5,
                    TCluePropProblem::Letters },
        // Both spacings bad: only the first is reported.
        CheckCase { "both spacings bad", "x", "2.1", "A", "A", 80, 16,
                    TCluePropProblem::NumberSpacing },
        CheckCase { "second spacing bad", "0.25", "2.1", "A", "A", 80, 16,
                    TCluePropProblem::ClueSpacing },
        CheckCase { "letters before widths", "0", "2", "A", "A", 80, 16,
                    TCluePropProblem::Letters }),
    [](const auto &info) {
        // GoogleTest parameter names may hold only letters, digits and underscores, so blanks and
        // hyphens become '_'.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Default widths pass here, and the result carries the spacings as read: 250 and 2000.
TEST(CheckClueProperties, GivesTheReadSpacings)
{
    const TCluePropCheck check = CheckClueProperties("0.25", "2", "A", "D", TCluePrintWidths {});
    ASSERT_EQ(check.Problem, TCluePropProblem::None);
    EXPECT_EQ(check.NumberSpacing, 250);
    EXPECT_EQ(check.ClueSpacing, 2000);
}

TEST(CluePropProblem, MessagesAndCaptions)
{
    // Both spacing problems share this one message.
    const QString spacing = QStringLiteral("Spacing values must be numbers less than 2cm");
    EXPECT_EQ(CluePropProblemText(TCluePropProblem::NumberSpacing), spacing);
    EXPECT_EQ(CluePropProblemText(TCluePropProblem::ClueSpacing), spacing);
    EXPECT_EQ(CluePropProblemCaption(TCluePropProblem::ClueSpacing),
              QStringLiteral("Number error"));
    EXPECT_EQ(CluePropProblemText(TCluePropProblem::Letters),
              QStringLiteral("The single letters for Across and Down must be one letter long "
                             "and different"));
    EXPECT_EQ(CluePropProblemText(TCluePropProblem::NoAnswerSpace),
              QStringLiteral("You must leave some space for the answers!"));
    EXPECT_EQ(CluePropProblemCaption(TCluePropProblem::NoAnswerSpace),
              QStringLiteral("Clue Properties"));
    EXPECT_TRUE(CluePropProblemText(TCluePropProblem::None).isEmpty());
}

// A 3x3 grid whose code table is a reordering of its 26-letter alphabet, so a test can tell
// whether the code table was rebuilt.
class SetCluePropertiesTest : public ::testing::Test
{
protected:
    SetCluePropertiesTest() : grid(3, 3, QString())
    {
        grid.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        grid.CodeTable = "QWERTYUIOPASDFGHJKLZXCVBNM";
        grid.AcrossLetter = 'A';
        grid.DownLetter = 'D';
    }

    TGrid grid;
};

TEST_F(SetCluePropertiesTest, StoresEveryValueAndMarksModified)
{
    TCluePropRec props = GetClueProperties(grid);
    props.ClueFormat.NumberSpacing = 250;
    props.ClueFormat.ClueSpacing = 2000;
    props.ClueFormat.BoldNumbers = 1;
    // Heading style is a set of bits; 1|4 is stored and read back as 5.
    props.ClueFormat.HeadingStyle = 1 | 4;
    props.AcrossHeading = "Horizontal";
    props.DownHeading = "Vertical";
    props.ClueNumbering = cnRandom;
    props.AcrossLetter = 'H';
    props.DownLetter = 'V';
    props.LinkedClueText = "See";
    props.FillInText = "%u letters";
    SetClueProperties(grid, props);

    EXPECT_TRUE(grid.Modified);
    EXPECT_EQ(grid.ClueFormat.NumberSpacing, 250);
    EXPECT_EQ(grid.ClueFormat.ClueSpacing, 2000);
    EXPECT_EQ(grid.ClueFormat.BoldNumbers, 1);
    EXPECT_EQ(grid.ClueFormat.HeadingStyle, 5);
    EXPECT_EQ(grid.AcrossHeading, "Horizontal");
    EXPECT_EQ(grid.DownHeading, "Vertical");
    EXPECT_EQ(grid.ClueNumbering, cnRandom);
    EXPECT_EQ(grid.AcrossLetter, 'H');
    EXPECT_EQ(grid.DownLetter, 'V');
    EXPECT_EQ(grid.LinkedClueText, "See");
    EXPECT_EQ(grid.FillInText, "%u letters");
    // The alphabet did not change, so neither does the code.
    EXPECT_EQ(grid.CodeTable, "QWERTYUIOPASDFGHJKLZXCVBNM");
}

// Writing back the very values just read still sets Modified, and with the alphabet unchanged the
// code table stays as it was.
TEST_F(SetCluePropertiesTest, UnchangedValuesStillMarkModified)
{
    SetClueProperties(grid, GetClueProperties(grid));
    EXPECT_TRUE(grid.Modified);
    EXPECT_EQ(grid.CodeTable, "QWERTYUIOPASDFGHJKLZXCVBNM");
}

TEST_F(SetCluePropertiesTest, NewAlphabetMakesANewCodeOfItsLetters)
{
    TCluePropRec props = GetClueProperties(grid);
    props.Alphabet = "ABCDE";
    SetClueProperties(grid, props);
    EXPECT_EQ(grid.Alphabet, "ABCDE");
    QByteArray sorted = grid.CodeTable;
    // Sorting checks that the new code table holds exactly the new letters, whatever their order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABCDE");
}

TEST(SetClueFont, MarksModifiedAndKeepsTheSizeInRange)
{
    struct Case
    {
        int size;
        int expected;
    };
    // Point sizes outside 4 to 36 go to the nearer end, so 2 gives 4 and 72 gives 36, while bold
    // and family are kept.
    for (const Case c :
         { Case { 12, 12 }, Case { 4, 4 }, Case { 36, 36 }, Case { 2, 4 }, Case { 72, 36 } }) {
        TGrid grid(3, 3, QString());
        QFont font(QStringLiteral("Serif"));
        font.setPointSize(c.size);
        font.setBold(true);
        SetClueFont(grid, font);
        EXPECT_TRUE(grid.Modified) << c.size;
        EXPECT_EQ(grid.ClueFont.pointSize(), c.expected) << c.size;
        EXPECT_TRUE(grid.ClueFont.bold());
        EXPECT_EQ(grid.ClueFont.family(), QStringLiteral("Serif"));
    }
}

TEST(WriteCluePrintDefaults, ReadBackAtTheNextStart)
{
    TempHome home;
    TCluePrintWidths widths;
    widths.ClueWidth = 60;
    widths.ClueGutter = 12;
    widths.ColumnSpace = 3;
    {
        platform::SettingsKey key(SettingsKeyPath);
        WriteCluePrintDefaults(key, widths);
    }
    platform::SettingsKey key(SettingsKeyPath);
    TMainSettings settings;
    readMainSettings(key, settings, home.path());
    EXPECT_EQ(settings.ClueWidth, 60);
    EXPECT_EQ(settings.ClueGutter, 12);
    EXPECT_EQ(settings.ColumnSpace, 3);
}

TEST(WriteCluePrintDefaults, AFailedWriteIsReported)
{
    TempHome home;
    platform::SettingsKey key(SettingsKeyPath);
    // The key is opened before the size limit, so the failure must come from the write itself.
    ASSERT_TRUE(key.isOpen());
    // While a FileSizeLimit of 1 is held, writing the defaults must throw platform::Error.
    FileSizeLimit full(1);
    EXPECT_THROW(WriteCluePrintDefaults(key, TCluePrintWidths {}), platform::Error);
}

} // namespace
