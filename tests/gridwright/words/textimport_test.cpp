#include "bench/gridwright/listbuilder.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "listcontents.h"
#include "testutil.h"

#include <gtest/gtest.h>

// Which lines of a text file become which stored words, and which are
// skipped and counted.
TEST(TextImportTest, LinesBecomeStoredWords)
{
    const std::string fifty(50, 'q');
    const std::string fiftyOne(51, 'q');
    struct Case
    {
        const char *name;
        QByteArray text;
        qint32 charSet;
        std::vector<std::string> words; // added, each with score 40
        int skipped;
    };
    const Case cases[] = {
        { "apostrophes, hyphens and blanks go",
          "don't\nx-ray\n  cat  \nwho?\nup_to\n",
          0,
          { "DONT", "XRAY", "CAT", "WHO", "UPTO" },
          0 },
        { "blank lines are no words and no skips", "\n   \n' - \nemu\n", 0, { "EMU" }, 0 },
        { "fifty letters are kept, fifty-one skipped",
          QByteArray::fromStdString(fifty + "\n" + fiftyOne + "\n"),
          0,
          { std::string(50, 'Q') },
          1 },
        { "a long line whose blanks leave fifty letters",
          QByteArray::fromStdString(fifty.substr(0, 25) + "   " + fifty.substr(25) + "\n"),
          0,
          { std::string(50, 'Q') },
          0 },
        { "UTF-8 accented words map into the code page",
          "caf\xC3\xA9\n\xC3\xA9t\xC3\xA9\n",
          0,
          { "CAF\xC9", "\xC9T\xC9" },
          0 },
        { "a byte-order mark is not part of the first word",
          "\xEF\xBB\xBF"
          "ant\nbee\n",
          0,
          { "ANT", "BEE" },
          0 },
        { "not UTF-8: read in the list's code page",
          "caf\xE9\nna\xEFve\n",
          0,
          { "CAF\xC9", "NA\xCFVE" },
          0 },
        { "case maps letter by letter: 1252 has no capital sharp s",
          "stra\xC3\x9F"
          "e\n",
          0,
          { "STRA\xDF"
            "E" },
          0 },
        { "a Cyrillic list stores Cyrillic words in its own code page",
          "\xD0\xBA\xD0\xBE\xD1\x82\n",
          204,
          { "\xCA\xCE\xD2" },
          0 },
        { "characters outside the code page are skipped",
          "\xCE\xB1\xCE\xB2\xCE\xB3\nok\n",
          0,
          { "OK" },
          1 },
        { "tabs and other control characters are skipped",
          "\t\ncat\t5\nb\x01"
          "ee\nyak\n",
          0,
          { "YAK" },
          3 },
        { "duplicates are stored once", "dog\nDOG\nDog\ndog\n", 0, { "DOG" }, 0 },
        { "CRLF line ends and no final line end",
          "owl\r\nelk\r\ngnu",
          0,
          { "OWL", "ELK", "GNU" },
          0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listPath = home.file(QStringLiteral("L.LST"));
        ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({}, "", c.charSet)));
        const QString textPath = home.file(QStringLiteral("words.txt"));
        ASSERT_TRUE(writeWholeFile(textPath, c.text));
        TWordList list(listPath);
        const RewriteCounts counts = AddTextFile(list, textPath, false, 40, 0, 0, false);
        WordScores expected;
        for (const std::string &w : c.words)
            expected[w] = 40;
        EXPECT_EQ(listContents(list), expected);
        EXPECT_EQ(counts.AddedCount, int(expected.size()));
        EXPECT_EQ(counts.SkippedCount, c.skipped);
    }
}

// Words the list has: set to a score, or changed by a delta; with adjust
// only nothing new comes in.
TEST(TextImportTest, WordsTheListHas)
{
    struct Case
    {
        const char *name;
        bool setEqual;
        int equalTo, changeBy;
        bool adjustOnly;
        WordScores expected;
        int duplicates;
    };
    const Case cases[] = {
        { "set equal",
          true,
          90,
          0,
          false,
          { { "CAT", 90 }, { "DOG", 40 }, { "EMU", 90 }, { "APE", 5 } },
          2 },
        { "change by -50",
          false,
          0,
          -50,
          false,
          { { "CAT", 0 }, { "DOG", 40 }, { "EMU", 10 }, { "APE", 5 } },
          2 },
        { "adjust only", false, 0, 10, true, { { "CAT", 40 }, { "DOG", 40 }, { "EMU", 70 } }, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listPath = home.file(QStringLiteral("L.LST"));
        ASSERT_TRUE(writeWholeFile(
            listPath, buildWordListFile({ { "CAT", 30 }, { "DOG", 40 }, { "EMU", 60 } })));
        const QString textPath = home.file(QStringLiteral("words.txt"));
        ASSERT_TRUE(writeWholeFile(textPath, "emu\nape\ncat\n"));
        TWordList list(listPath);
        const RewriteCounts counts
            = AddTextFile(list, textPath, c.setEqual, 5, c.equalTo, c.changeBy, c.adjustOnly);
        EXPECT_EQ(listContents(list), c.expected);
        EXPECT_EQ(counts.DuplicateCount, c.duplicates);
        EXPECT_EQ(counts.ReadCount, 3);
    }
}

TEST(TextImportTest, AMissingTextFileFailsWithItsName)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 } })));
    const QByteArray before = readWholeFile(listPath);
    TWordList list(listPath);
    try {
        AddTextFile(list, home.file(QStringLiteral("nothere.txt")), false, 5, 0, 0, false);
        ADD_FAILURE() << "no error";
    } catch (const WordListError &e) {
        EXPECT_NE(std::string(e.what()).find("nothere.txt"), std::string::npos);
    }
    EXPECT_EQ(readWholeFile(listPath), before);
}
