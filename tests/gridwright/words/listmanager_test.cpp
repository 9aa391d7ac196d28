// The Word List Manager's work on list files and its collected edits.

#include "gridwright/core/textutils.h"
#include "gridwright/words/listmanager.h"
#include "gridwright/words/wordlist.h"
#include "listbuilder.h"
#include "listcontents.h"
#include "testutil.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char *name;
    QString text;
    ListNameProblem expected;
};

class ListNames : public ::testing::TestWithParam<NameCase>
{
};

// The existing names are Default and Themes. The OtherLetterCase case shows that they are compared
// without regard to letter case.
TEST_P(ListNames, AreJudgedAsFileNames)
{
    const QStringList existing = { QStringLiteral("Default"), QStringLiteral("Themes") };
    EXPECT_EQ(CheckListName(GetParam().text, existing), GetParam().expected);
}

// Per the cases, a name under two characters is too short, and "." also counts as one. Path
// separators, "..", a leading dot, and controls such as tab, newline, DEL and the C1 control
// U+0085 make a name not a file name. Inner dots and accented letters are allowed.
INSTANTIATE_TEST_SUITE_P(
    ListManager, ListNames,
    ::testing::Values(
        NameCase { "Empty", QString(), ListNameProblem::TooShort },
        NameCase { "OneCharacter", QStringLiteral("A"), ListNameProblem::TooShort },
        NameCase { "TwoCharacters", QStringLiteral("AB"), ListNameProblem::None },
        NameCase { "OtherLetterCase", QStringLiteral("dEFAULT"), ListNameProblem::Taken },
        NameCase { "AccentedLetters", QStringLiteral("Élan vital"), ListNameProblem::None },
        NameCase { "Slash", QStringLiteral("a/b"), ListNameProblem::NotAFileName },
        NameCase { "Backslash", QStringLiteral("a\\b"), ListNameProblem::NotAFileName },
        NameCase { "ParentFolder", QStringLiteral("../x"), ListNameProblem::NotAFileName },
        NameCase { "DotDot", QStringLiteral(".."), ListNameProblem::NotAFileName },
        NameCase { "Dot", QStringLiteral("."), ListNameProblem::TooShort },
        NameCase { "LeadingDot", QStringLiteral(".hidden"), ListNameProblem::NotAFileName },
        NameCase { "InnerDot", QStringLiteral("my.words"), ListNameProblem::None },
        NameCase { "Tab", QStringLiteral("a\tb"), ListNameProblem::NotAFileName },
        NameCase { "Newline", QStringLiteral("ab\n"), ListNameProblem::NotAFileName },
        NameCase { "Delete", QStringLiteral("ab\x7f"), ListNameProblem::NotAFileName },
        NameCase { "C1Control", QStringLiteral("ab") + QChar(0x85),
                   ListNameProblem::NotAFileName }),
    [](const auto &info) { return std::string(info.param.name); });

class ListFiles : public ::testing::Test
{
protected:
    TempHome home;

    // Writes a list with description "d" under the temporary home and returns its path. The write
    // is checked, so a failed write fails the test.
    QString makeList(const QString &name, const WordScores &words)
    {
        const QString path = home.file(name + QStringLiteral(".LST"));
        EXPECT_TRUE(
            writeWholeFile(path, buildWordListFile(ScoredWords(words.begin(), words.end()), "d")));
        return path;
    }
};

TEST_F(ListFiles, NewListIsEmptyAndNeverReplacesAFile)
{
    // A new list with no words takes a file of 322 bytes. The description and character set given
    // here are read back through the list object.
    auto list = CreateNewList(home.path(), QStringLiteral("Fresh"), {}, "About", 238);
    EXPECT_EQ(QFileInfo(list->FileName).fileName(), QStringLiteral("Fresh.LST"));
    EXPECT_EQ(QFileInfo(list->FileName).size(), 322);
    EXPECT_EQ(list->WordCount(), 0);
    EXPECT_EQ(list->Description(), "About");
    EXPECT_EQ(list->CharSet(), 238);

    // A file of that name that is no list of the program stays as it was.
    ASSERT_TRUE(writeWholeFile(home.file("Kept.LST"), "precious"));
    // Creating over an existing file throws WordListError and leaves its bytes unchanged. A name
    // that climbs out of the folder throws before any file appears outside the home.
    EXPECT_THROW(CreateNewList(home.path(), QStringLiteral("Kept"), {}, "", 0), WordListError);
    EXPECT_EQ(readWholeFile(home.file("Kept.LST")), QByteArray("precious"));
    EXPECT_THROW(CreateNewList(home.path(), QStringLiteral("../Out"), {}, "", 0), WordListError);
    EXPECT_FALSE(QFile::exists(home.file("../Out.LST")));
}

TEST_F(ListFiles, RenameMovesTheFileAndRefusesATakenName)
{
    const QString path = makeList(QStringLiteral("Old"), { { "CAT", 5 } });
    const QByteArray bytes = readWholeFile(path);
    makeList(QStringLiteral("Other"), { { "DOG", 5 } });
    TWordList list(path);
    const QStringList names = { QStringLiteral("Old"), QStringLiteral("Other") };

    // A name taken under another letter case and a name that is not a file name both throw. The
    // check of the bytes right after shows that neither refusal touched the file.
    EXPECT_THROW(RenameList(list, QStringLiteral("OTHER"), names), WordListError);
    EXPECT_THROW(RenameList(list, QStringLiteral("a/b"), names), WordListError);
    EXPECT_EQ(readWholeFile(path), bytes);

    // A successful rename gives a new list object on the new path with identical bytes, and the
    // old path no longer exists.
    auto renamed = RenameList(list, QStringLiteral("New"), names);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readWholeFile(renamed->FileName), bytes);
    EXPECT_EQ(renamed->GetName(), QStringLiteral("New"));
    EXPECT_EQ(listContents(*renamed), (WordScores { { "CAT", 5 } }));

    // Letter case alone may change.
    auto recased = RenameList(*renamed, QStringLiteral("NEW"), { QStringLiteral("New") });
    EXPECT_EQ(recased->GetName(), QStringLiteral("NEW"));
    EXPECT_EQ(readWholeFile(recased->FileName), bytes);
}

// ReadTypedWord trims spaces, drops apostrophes and hyphens, upper-cases the rest and stores it as
// code-page bytes. Fifty letters is the most it accepts. Too many letters, or a character the code
// page lacks, gives an empty word marked Refused with a reason.
TEST(TypedWords, BecomeWhatTheListStores)
{
    const platform::CodePage cp1252(1252);
    EXPECT_EQ(ReadTypedWord(QStringLiteral(" don't "), cp1252).Word, "DONT");
    EXPECT_EQ(ReadTypedWord(QStringLiteral("x-ray"), cp1252).Word, "XRAY");
    EXPECT_EQ(ReadTypedWord(QStringLiteral("café"), cp1252).Word, "CAF\xC9");
    const TypedWord tooLong = ReadTypedWord(QString(51, QLatin1Char('a')), cp1252);
    EXPECT_EQ(tooLong.Word, "");
    EXPECT_EQ(tooLong.Why, QStringLiteral("A word can have at most 50 letters"));
    EXPECT_EQ(ReadTypedWord(QString(50, QLatin1Char('a')), cp1252).Word, std::string(50, 'A'));
    const TypedWord outside = ReadTypedWord(QStringLiteral("日本"), cp1252);
    EXPECT_EQ(outside.Word, "");
    EXPECT_FALSE(outside.Why.isEmpty());
    EXPECT_TRUE(tooLong.Refused && outside.Refused);
    // Punctuation alone gives no word, but nothing a list could not store.
    const TypedWord nothing = ReadTypedWord(QStringLiteral(" ' - "), cp1252);
    EXPECT_EQ(nothing.Word, "");
    EXPECT_FALSE(nothing.Refused);
}

// Appends the score as one byte after the letters, the form the pending edit lists hold.
std::string scored(const char *word, int score)
{
    return std::string(word) + char(score);
}

// Copies a TStrings into a vector so gtest can compare and print whole lists.
std::vector<std::string> items(const TStrings &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

TEST(WordListEdits, ScoreAloneStaysAnAdditionLettersMakeARemoval)
{
    WordListEdits edits;
    // ChangeWord takes the old display line "WORD\tscore" plus the new letters and score, and
    // returns the new display line. With only the score changed, it records just an addition
    // carrying the new score.
    EXPECT_EQ(edits.ChangeWord("CAT\t30", "CAT", 70), "CAT\t70");
    EXPECT_EQ(items(edits.PendingAdded), std::vector { scored("CAT", 70) });
    EXPECT_TRUE(items(edits.PendingRemoved).empty());

    // Then the letters change: CAT goes, COT comes.
    EXPECT_EQ(edits.ChangeWord("CAT\t70", "COT", 70), "COT\t70");
    EXPECT_EQ(items(edits.PendingAdded), std::vector { scored("COT", 70) });
    ASSERT_EQ(edits.PendingRemoved.Count(), 1);
    // Only the letters of the removal are checked. The bytes after them are not part of this
    // expectation.
    EXPECT_EQ(edits.PendingRemoved.Get(0).substr(0, 3), "CAT");

    // Back to CAT: it is no longer removed.
    edits.ChangeWord("COT\t70", "CAT", 10);
    EXPECT_EQ(items(edits.PendingAdded), std::vector { scored("CAT", 10) });
    EXPECT_TRUE(items(edits.PendingRemoved).size() == 1
                && edits.PendingRemoved.Get(0).substr(0, 3) == "COT");

    // An emptied word is a removal.
    EXPECT_EQ(edits.ChangeWord("CAT\t10", "", 10), "\t10");
    EXPECT_EQ(edits.PendingAdded.Count(), 0);
    EXPECT_EQ(edits.PendingRemoved.Count(), 2);
    EXPECT_TRUE(edits.HasPending());
    edits.Clear();
    EXPECT_FALSE(edits.HasPending());
}

// ApplyToBucket rewrites one first-letter bucket of sorted "WORD\tscore" lines. Removed words drop
// out, re-scored words take their new score and additions are inserted in byte order, while
// buckets for other letters are untouched. Per the cases, the digit-led 2ND goes to bucket 1 and
// the word led by byte 0xC9 to bucket 254.
TEST(WordListEdits, BucketShowsTheListAsItWillBe)
{
    WordListEdits edits;
    edits.AddWord(scored("BEE", 40));
    edits.AddWord(scored("ANT", 12)); // re-scored
    edits.AddWord(scored("2ND", 9));
    edits.AddWord(scored("\xC9T\xC9", 9));
    edits.RemoveWord("APE");
    struct Case
    {
        unsigned char letter;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        { 'A', { "ANT\t30", "APE\t5", "ASP\t7" }, { "ANT\t12", "ASP\t7" } },
        { 'B', {}, { "BEE\t40" } },
        { 1, { "1ST\t3" }, { "1ST\t3", "2ND\t9" } },
        { 254, {}, { "\xC9T\xC9\t9" } },
        { 'C', { "CAT\t1" }, { "CAT\t1" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.letter));
        TWordStringList lines;
        lines.Sorted = true;
        for (const std::string &line : c.before)
            lines.Add(line);
        edits.ApplyToBucket(lines, c.letter);
        EXPECT_EQ(items(lines), c.after);
    }
}

// WriteClueHeadWords writes each line's first space-separated field followed by "\n". A run of
// consecutive lines with the same head word gives it once, a blank line stays blank, and a repeat
// after other lines is written again. A missing database throws WordListError.
TEST(ClueHeadWords, EachRunOfAHeadWordOnce)
{
    TempHome home;
    const QString database = home.file("CLUES.CDB");
    ASSERT_TRUE(writeWholeFile(database,
                               "BET Wager\r\nCAB Taxi\r\nCAB Hire car\r\nCAT Pet\r\n"
                               "LONER\r\n\r\nCAB Again\r\n"));
    // The temporary file is made inside the test home, so it is removed with it.
    QTemporaryFile out(home.file("words-XXXXXX.txt"));
    ASSERT_TRUE(out.open());
    WriteClueHeadWords(database, out);
    EXPECT_EQ(readWholeFile(out.fileName()), QByteArray("BET\nCAB\nCAT\nLONER\n\nCAB\n"));

    EXPECT_THROW(WriteClueHeadWords(home.file("MISSING.CDB"), out), WordListError);
}

} // namespace
