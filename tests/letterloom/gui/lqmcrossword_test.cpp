/*
 * Drives the crossword generator through the main window over word lists written to a file in the
 * fixture's home directory. Each test calls open first: it points settings at that directory,
 * writes and loads the list, and only then attaches the crossword. The tests check the messages
 * Create shows, the grid arrays it leaves in the list, and the picture that Show Key draws.
 * Message boxes are answered by ScopedMessageAnswers, whose texts() records every message shown
 * while it lives.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/lqmcrossword.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

// The main window with the crossword attached, over a list of the given words.
class CrosswordWindowTest : public ListTest
{
protected:
    // Must run before any use of window, which is created only here. Each entry in words becomes
    // one record of the list.
    void open(const QStringList &words)
    {
        // INI settings for the user scope go under the fixture's home path, so no run reads or
        // writes settings outside it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QList<WordRecord> records;
        // "WORD=clue" gives a clue of its own, "WORD=" none.
        for (const QString &entry : words) {
            // The word is the text before the first '='. For "CAT=", section 1 gives an empty
            // clue. An entry with no '=', such as "CASTLE", gets "clue for CASTLE".
            const QString word = entry.section(QLatin1Char('='), 0, 0);
            records << rec(word,
                           entry.contains(QLatin1Char('=')) ? entry.section(QLatin1Char('='), 1)
                                                            : QStringLiteral("clue for ") + word);
        }
        // ListPath is set before the window is built and before LoadWordList, which reads the list
        // from that path.
        list.ListPath = writeList(QStringLiteral("L.DAT"), datBytes(records));
        window = std::make_unique<LQM>(list);
        // runWelcome is replaced by a lambda returning false, so nothing interactive runs for it.
        window->runWelcome = [] { return false; };
        ASSERT_TRUE(list.LoadWordList());
        // The crossword is attached only after the list has loaded.
        attachCrossword(*window);
    }

    Letterloom1 list;
    std::unique_ptr<LQM> window;
};

} // namespace

TEST_F(CrosswordWindowTest, CreateMakesACrosswordAndShowDrawsItsPicture)
{
    open({ "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL" });
    {
        // Answering No to the closing question keeps the preview closed. The inner scope limits
        // the recorded texts to what Create shows.
        platform::ScopedMessageAnswers answers({ QMessageBox::No });
        window->CreateCommand_Click();
        EXPECT_EQ(answers.texts(),
                  QStringList { "Puzzle complete. Would you like to view it now?" });
    }
    EXPECT_GE(list.PuzzleWordCount, 3);
    ASSERT_EQ(list.PuzzleArray.size(), 26); // 0..N for N = 25

    window->ShowKeyCommand_Click();
    // Show Key sets ShowKey and draws the picture into BMP.
    EXPECT_TRUE(list.ShowKey);
    // Six inches at the picture's resolution, with letter boxes drawn white.
    const int side = 6 * CrosswordPictureDotsPerInch;
    ASSERT_EQ(window->BMP.size(), QSize(side, side));
    // The far bottom-right pixel is expected in the dark grey outside the letter boxes.
    EXPECT_EQ(window->BMP.pixelColor(side - 1, side - 1), QColor(64, 64, 64));
    // Sampling every 7th pixel in both directions is enough to find a white box, and the loops
    // stop at the first one found.
    bool white = false;
    for (int y = 0; y < side && !white; y += 7)
        for (int x = 0; x < side && !white; x += 7)
            white = window->BMP.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
}

TEST_F(CrosswordWindowTest, AListOfThreeWordsMakesNoCrossword)
{
    open({ "CASTLE", "STONE", "TOWER" });
    platform::ScopedMessageAnswers answers;
    window->CreateCommand_Click();
    EXPECT_EQ(answers.texts(),
              QStringList { "Your word list has fewer than 4 words. You must select a word list "
                            "with at least 4 words to create a puzzle." });
    // The refusal comes before any generation, so the count stays 0 and PuzzleArray stays empty.
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_TRUE(list.PuzzleArray.isEmpty());
}

TEST_F(CrosswordWindowTest, AGridTooSmallForAnyWordSaysSo)
{
    // The shortest word with a clue has four letters; CAT has none, so it
    // cannot go into a crossword.
    open({ "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL", "CAT=" });
    // ArrayDim is found by object name. Three cells is one below the four letters of the shortest
    // word that has a clue, and the message quotes both numbers.
    window->findChild<QLineEdit *>(QStringLiteral("ArrayDim"))->setText(QStringLiteral("3"));
    {
        platform::ScopedMessageAnswers answers({ QMessageBox::No });
        window->CreateCommand_Click();
        EXPECT_EQ(answers.texts(),
                  QStringList { "The grid is too small for any word of this list: it has 3 cells "
                                "across, and the shortest word has 4 letters. Make it at least 4 "
                                "cells across." });
    }
    EXPECT_EQ(list.PuzzleWordCount, 0);
    // After a refused run, Show Key stays disabled because there is no puzzle to show.
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("ShowKeyCommand"))->isEnabled());

    // At exactly 4 cells the shortest word fits, so the same list now makes a puzzle of at least
    // one word.
    window->findChild<QLineEdit *>(QStringLiteral("ArrayDim"))->setText(QStringLiteral("4"));
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    window->CreateCommand_Click();
    EXPECT_EQ(answers.texts(), QStringList { "Puzzle complete. Would you like to view it now?" });
    EXPECT_GE(list.PuzzleWordCount, 1);
}
