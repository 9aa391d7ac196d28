/*
 * Tests how clues become clue-database lines and how ClueDatabaseEdits holds pending additions and
 * deletions over a TClueDatabase file. FormatClueForDatabase and databaseEntryLine build lines of
 * the answer, the clue text, an optional format in brackets and an optional backslash-bracketed
 * explanation. puzzleDatabaseLines gives one line per complete clued word of a grid. The fixture
 * writes a small sorted CRLF file, opens the database over it and the edits over the database, and
 * apply writes all pending changes in one merge.
 */
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/databaseclues.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/cwtypes.h"
#include "gridwright/core/gridfixture.h"

#include "platform/error.h"
#include "platform/notice.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Marks the clue PlainText, so its text is used as it stands; the rich-text case below leaves the
// flag unset.
TClue plainClue(const char *text, const char *format = "", const char *explanation = "")
{
    TClue clue;
    clue.Text = text;
    clue.Format = format;
    clue.Explanation = explanation;
    clue.PlainText = true;
    return clue;
}

// A format equal to the answer's length ("5" for ORBIT) is dropped, but "3,5" is kept. One
// trailing blank goes, "\r\n" becomes two blanks and a tab one. An empty text, or an EmptyLetter
// in the answer, gives an empty string, meaning no entry.
TEST(FormatClueForDatabase, EntryLines)
{
    TGrid grid(3, 3, QString());
    const struct
    {
        const char *name;
        std::string answer;
        TClue clue;
        std::string line;
    } cases[] = {
        { "plain clue", "ORBIT", plainClue("Path of a planet"), "ORBIT Path of a planet" },
        { "a format that is the length is left out", "ORBIT", plainClue("Path", "5"),
          "ORBIT Path" },
        { "other formats stay", "ICECREAM", plainClue("Cold treat", "3,5"),
          "ICECREAM Cold treat (3,5)" },
        { "explanation", "ORBIT", plainClue("Path", "", "astronomy"), "ORBIT Path \\(astronomy)" },
        { "one trailing blank goes", "ORBIT", plainClue("Path "), "ORBIT Path" },
        { "line breaks and tabs become blanks", "ORBIT", plainClue("Path\r\nof a\tplanet"),
          "ORBIT Path  of a planet" },
        { "no text, no line", "ORBIT", plainClue(""), "" },
        { "an empty square, no line", std::string("ORB") + EmptyLetter + "T", plainClue("Path"),
          "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatClueForDatabase(grid, c.answer, c.clue), c.line) << c.name;

    TClue rich;
    rich.Text = "{\\f0 Path of a \\b planet\\b0\\par}";
    // The braces and control words of the rich text are dropped, leaving only its words.
    EXPECT_EQ(FormatClueForDatabase(grid, "ORBIT", rich), "ORBIT Path of a planet");
}

TEST(FormatClueForDatabase, PuzzleLinesGoSquareBySquareAcrossBeforeDown)
{
    // The third column reads T, empty, T, so that down word is incomplete and its clue gives no
    // line. Lines follow square order, and a square's across clue comes before its down clue.
    auto grid = gridFromRows({ "CAT", "A#.", "BET" });
    grid->SquareAt(1, 1)->AcrossClue = std::make_unique<TClue>(plainClue("Pet"));
    grid->SquareAt(1, 1)->DownClue = std::make_unique<TClue>(plainClue("Taxi"));
    grid->SquareAt(3, 1)->DownClue = std::make_unique<TClue>(plainClue("Unfinished"));
    grid->SquareAt(1, 3)->AcrossClue = std::make_unique<TClue>(plainClue("Wager"));
    EXPECT_EQ(puzzleDatabaseLines(*grid), (Lines { "CAT Pet", "CAB Taxi", "BET Wager" }));
}

TEST(FormatClueForDatabase, LinkedClueGivesOneLineFromItsFirstPart)
{
    // 1 across CAT linked with 2 down TOT. The second part keeps the text it
    // had before linking, which is no longer anyone's clue.
    auto grid = gridFromRows({ "CAT", "A#O", "BET" });
    TClue &first = setPlainClue(*grid, 1, 1, true, "Pet and small child");
    first.Format = "3,3";
    setPlainClue(*grid, 1, 1, false, "Taxi");
    setPlainClue(*grid, 3, 1, false, "Old clue for 2 Down").Format = "3";
    setPlainClue(*grid, 1, 3, true, "Wager");
    linkClues(*grid, QPoint(1, 1), true, QPoint(3, 1), false, "1/2");
    // The joined answer CATTOT takes the first part's text and its format "3,3", and the old 2
    // Down text gives no line.
    EXPECT_EQ(puzzleDatabaseLines(*grid),
              (Lines { "CATTOT Pet and small child (3,3)", "CAB Taxi", "BET Wager" }));
}

// The manager's pending changes over a small database.
class ClueDatabaseEditsTest : public ::testing::Test
{
protected:
    ClueDatabaseEditsTest()
    {
        // The lines are sorted, and "ORBIT Path" is a prefix of the line after it, which the
        // whole-line matching test needs.
        writeWholeFile(path,
                       "A Article\r\nAB Abbr\r\nABC Letters\r\nABCDE First five\r\n"
                       "ORBIT Path\r\nORBIT Path of a planet\r\n");
        database = std::make_unique<TClueDatabase>(path);
        edits = std::make_unique<ClueDatabaseEdits>(*database);
    }

    TempHome home;
    // Initialised from home, so home must stay declared before path.
    const QString path = home.file(QStringLiteral("CLUES.CDB"));
    std::unique_ptr<TClueDatabase> database;
    std::unique_ptr<ClueDatabaseEdits> edits;
};

TEST_F(ClueDatabaseEditsTest, StartsAnswersAndClues)
{
    // Starts are the answers' first two letters, and a one-letter answer is padded with a blank,
    // as in "A ".
    EXPECT_EQ(edits->storedStarts(), (Lines { "A ", "AB", "OR" }));
    edits->loadStart("AB");
    EXPECT_EQ(edits->answers(), (Lines { "AB", "ABC", "ABCDE" }));
    edits->loadStart("A ");
    EXPECT_EQ(edits->answers(), (Lines { "A" }));
    edits->loadStart("OR");
    EXPECT_EQ(edits->clues("ORBIT"), (Lines { "Path", "Path of a planet" }));
}

TEST_F(ClueDatabaseEditsTest, PendingChangesMatchWholeLines)
{
    edits->loadStart("OR");
    // "ORBIT Path" begins "ORBIT Path of a planet": deleting the longer one
    // must not take the shorter.
    const int at = edits->findLine("ORBIT", "Path of a planet");
    // Index 1 within the lines loaded for the start OR.
    ASSERT_EQ(at, 1);
    edits->deleteLine(edits->startLines()[size_t(at)]);
    EXPECT_EQ(edits->clues("ORBIT"), (Lines { "Path" }));
    EXPECT_EQ(edits->deleted(), (Lines { "ORBIT Path of a planet" }));
    // Part of a clue's text finds no line.
    EXPECT_EQ(edits->findLine("ORBIT", "Path of a"), -1);
}

TEST_F(ClueDatabaseEditsTest, AddingThenDeletingBeforeOk)
{
    // Unlike FormatClueForDatabase, databaseEntryLine keeps the answer's case and keeps a format
    // that equals the length.
    const std::string line = databaseEntryLine("orbit", "Path of a moon", "5", "");
    EXPECT_EQ(line, "orbit Path of a moon (5)");
    const std::string upper = databaseEntryLine("ORBIT", "Path of a moon", "", "");
    edits->addLine(upper);
    // Adding the same line twice stores it once.
    edits->addLine(upper);
    EXPECT_EQ(edits->added(), (Lines { upper }));
    edits->loadStart("OR");
    EXPECT_EQ(edits->clues("ORBIT"), (Lines { "Path", "Path of a planet", "Path of a moon" }));
    // Deleting a line that was added but not yet applied takes it out of the additions and puts it
    // in the deletions.
    edits->deleteLine(upper);
    EXPECT_TRUE(edits->added().empty());
    EXPECT_EQ(edits->deleted(), (Lines { upper }));
    // Added again: out of the deletions, back in the additions.
    edits->addLine(upper);
    EXPECT_TRUE(edits->deleted().empty());
    EXPECT_EQ(edits->added(), (Lines { upper }));
}

TEST_F(ClueDatabaseEditsTest, EntryLines)
{
    // A hyphen is dropped from the answer. Below, a trailing blank is trimmed, a tab becomes one
    // blank and "\r\n" two.
    EXPECT_EQ(databaseEntryLine("WELL-BEING", "Health", "", ""), "WELLBEING Health");
    EXPECT_EQ(databaseEntryLine("ORBIT", "Path ", "5", "astronomy"),
              "ORBIT Path (5) \\(astronomy)");
    EXPECT_EQ(databaseEntryLine("ORBIT", "Path\tof\r\na planet", "", ""),
              "ORBIT Path of  a planet");
    EXPECT_EQ(databaseStart("ORBIT Path"), "OR");
    EXPECT_EQ(databaseStart("AB Abbr"), "AB");
    EXPECT_EQ(databaseStart("A Article"), "A ");
}

TEST_F(ClueDatabaseEditsTest, OkWritesEverythingInOneMergeAndNothingWhenNothingIsPending)
{
    const QByteArray before = readWholeFile(path);
    // With nothing pending, apply leaves the file unchanged, byte for byte.
    edits->apply();
    EXPECT_EQ(readWholeFile(path), before);

    // Editing: the old line deleted, the new one added.
    edits->loadStart("OR");
    edits->deleteLine("ORBIT Path");
    edits->addLine("ORBIT Curved path");
    edits->addLine("ORE Rock");
    edits->apply();
    EXPECT_FALSE(edits->pending());
    // The deleted line is gone and the new ORBIT line follows the kept one, so the file stays in
    // order.
    EXPECT_EQ(readWholeFile(path),
              "A Article\r\nAB Abbr\r\nABC Letters\r\nABCDE First five\r\n"
              "ORBIT Path of a planet\r\nORBIT Curved path\r\nORE Rock\r\n");
}

TEST_F(ClueDatabaseEditsTest, FailedOkKeepsThePendingChanges)
{
    // Another program left the file out of order: the merge is refused.
    writeWholeFile(path, "ORBIT Path\r\nABC Letters\r\n");
    edits->addLine("ORE Rock");
    edits->deleteLine("ORBIT Path");
    platform::ScopedNotices notices;
    // apply throws, and the checks after it show both pending lists kept and the file untouched,
    // so the user can try again.
    EXPECT_THROW(edits->apply(), platform::Error);
    EXPECT_EQ(edits->added(), (Lines { "ORE Rock" }));
    EXPECT_EQ(edits->deleted(), (Lines { "ORBIT Path" }));
    EXPECT_EQ(readWholeFile(path), "ORBIT Path\r\nABC Letters\r\n");
}

} // namespace
