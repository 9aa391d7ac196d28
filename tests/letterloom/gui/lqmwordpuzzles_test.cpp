/*
 * Exercises the word search, word match and quiz generators through the main window. A type button
 * selects the generator and Create builds its puzzle into the Letterloom1 list. Show Puzzle and
 * Show Key emit previewRequested with false or true, which the fixture appends to previews. The
 * tests check the closing question, the PuzzleWordCount left in the list, how the size and maximum
 * fields bound a word search, and that a refused run clears what an earlier run left and disables
 * Show Puzzle.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/lqmwordpuzzles.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

// The main window with the word search, match and quiz attached, over a list
// of the given words.
class WordPuzzlesWindowTest : public ListTest
{
protected:
    void open(const QStringList &words)
    {
        // Settings are kept under the fixture's home path, as in the other window tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QList<WordRecord> records;
        for (const QString &word : words)
            records << rec(word, QStringLiteral("clue for ") + word);
        // The list file must exist and ListPath must be set before LoadWordList reads it.
        list.ListPath = writeList(QStringLiteral("L.DAT"), datBytes(records));
        window = std::make_unique<LQM>(list);
        window->runWelcome = [] { return false; };
        ASSERT_TRUE(list.LoadWordList());
        attachWordPuzzles(*window);
        // Connected after the generators are attached, so each preview request appends its key
        // flag. Tests clear previews before the clicks they check.
        QObject::connect(window.get(), &LQM::previewRequested,
                         [this](bool key) { previews << key; });
    }

    // Runs Create and answers the closing question with No; returns every
    // message shown.
    QStringList create()
    {
        // No answers the closing question so that no preview opens. texts() returns every message
        // shown while answers lives, refusals included.
        platform::ScopedMessageAnswers answers({ QMessageBox::No });
        window->CreateCommand_Click();
        return answers.texts();
    }

    QPushButton *showPuzzle() const
    {
        // Looked up by object name on every call, so it reflects the button's current enabled
        // state.
        return window->findChild<QPushButton *>(QStringLiteral("ShowPuzzleCommand"));
    }

    Letterloom1 list;
    std::unique_ptr<LQM> window;
    QList<bool> previews;
};

// Seven words, which is above the match's minimum of four that the refusal message below names.
const QStringList Castle = { "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL" };

} // namespace

TEST_F(WordPuzzlesWindowTest, EachTypeIsCreatedAndShownAsPuzzleAndKey)
{
    open(Castle);
    const struct
    {
        // A pointer to an LQM member function that selects the type; it is called through
        // window.get() with ->*.
        void (LQM::*choose)();
        const char *question;
    } cases[] = {
        { &LQM::WSType_Click, "Puzzle complete. Would you like to view it now?" },
        { &LQM::MatchType_Click, "Puzzle complete. Would you like to view it now?" },
        { &LQM::QuizType_Click, "Quiz complete. Would you like to view it now?" },
    };
    for (const auto &c : cases) {
        // The question text labels the failure output for each type.
        SCOPED_TRACE(c.question);
        (window.get()->*c.choose)();
        EXPECT_EQ(create(), QStringList { QString::fromLatin1(c.question) });
        // In each of the three types, every one of the seven words is expected in the puzzle.
        EXPECT_EQ(list.PuzzleWordCount, Castle.size());
        // Cleared so that only the two show calls below are recorded, in order.
        previews.clear();
        window->ShowPuzzleCommand_Click();
        EXPECT_FALSE(list.ShowKey);
        window->ShowKeyCommand_Click();
        EXPECT_TRUE(list.ShowKey);
        // Show Puzzle emits false and Show Key emits true, matching the ShowKey flag left in the
        // list after each.
        EXPECT_EQ(previews, (QList<bool> { false, true }));
    }
}

TEST_F(WordPuzzlesWindowTest, WordSearchUsesTheSizeAndMaximumOfTheWindow)
{
    open(Castle);
    window->WSType_Click();
    // A size of 9 gives PuzzleArray indices 0 through 9, which is the 10 entries checked below.
    window->findChild<QLineEdit *>(QStringLiteral("ArrayDim"))->setText(QStringLiteral("9"));
    // MaxWordCount bounds how many words the word search places.
    window->findChild<QLineEdit *>(QStringLiteral("MaxWordCount"))->setText(QStringLiteral("3"));
    create();
    EXPECT_EQ(list.PuzzleArray.size(), 10); // 0..N
    EXPECT_GE(list.PuzzleWordCount, 3);
    EXPECT_LE(list.PuzzleWordCount, 4); // the first word comes before any check
    // The test expects the placed words to be the entries of WordPlaced equal to -1 among the
    // first WordCount, one per placed word.
    EXPECT_EQ(list.WordPlaced.first(list.WordCount).count(-1), list.PuzzleWordCount);
}

TEST_F(WordPuzzlesWindowTest, AListOfThreeWordsMakesAQuizButNoMatch)
{
    open({ "CASTLE", "STONE", "TOWER" });
    window->QuizType_Click();
    // The quiz accepts three words; only the match needs four.
    EXPECT_EQ(create(), QStringList { "Quiz complete. Would you like to view it now?" });
    EXPECT_EQ(list.PuzzleWordCount, 3);

    // The refused run leaves no rows of the quiz behind for the match sheet.
    window->MatchType_Click();
    EXPECT_EQ(create(),
              QStringList { "Your word list has fewer than 4 words. You must select a word list "
                            "with at least 4 words to create a word match puzzle." });
    // The refused match leaves PuzzleWordCount at 0 and clears DefinitionOrder, which the quiz run
    // had filled.
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_TRUE(list.DefinitionOrder.isEmpty());

    // Also after a run of the same type that had shown its puzzle.
    window->QuizType_Click();
    create();
    // The successful quiz run enabled Show Puzzle; the next step must turn it off again.
    ASSERT_TRUE(showPuzzle()->isEnabled());
    // Lowering WordCount to 1 in place makes the quiz refuse with its own minimum of 2, without
    // loading another list.
    list.WordCount = 1;
    EXPECT_EQ(create(),
              QStringList { "Your word list has fewer than 2 words. You must select a word list "
                            "with at least 2 words to create a puzzle." });
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_FALSE(showPuzzle()->isEnabled());
}

TEST_F(WordPuzzlesWindowTest, AWordSearchTooSmallForAnyWordSaysSo)
{
    open(Castle);
    window->WSType_Click();
    // Three cells is below the four letters of the shortest word in Castle.
    window->findChild<QLineEdit *>(QStringLiteral("ArrayDim"))->setText(QStringLiteral("3"));
    EXPECT_EQ(create(),
              QStringList { "The grid is too small for any word of this list: it has 3 cells "
                            "across, and the shortest word has 4 letters. Make it at least 4 "
                            "cells across." });
    EXPECT_EQ(list.PuzzleWordCount, 0);
    // A refused word search leaves Show Puzzle disabled.
    EXPECT_FALSE(showPuzzle()->isEnabled());

    // Four cells is the least that fits the shortest word, so the run now succeeds.
    window->findChild<QLineEdit *>(QStringLiteral("ArrayDim"))->setText(QStringLiteral("4"));
    EXPECT_EQ(create(), QStringList { "Puzzle complete. Would you like to view it now?" });
    EXPECT_GE(list.PuzzleWordCount, 1);
}
