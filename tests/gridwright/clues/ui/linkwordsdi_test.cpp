/*
 * Drives the link-words dialog, which lists each light of a grid with its number and direction
 * letter and lets the user move lights into an ordered chain. As lights are chosen, the dialog
 * fills the number text, format and preview from the chain's order. SetLinks then writes a clue
 * with a TLink onto each chained light, the first carrying the whole format and number text. If a
 * chosen light has since stopped being a word or joined another chain, it writes nothing and names
 * that light. The grid is built by hand from Rows, with word starts set from neighbouring letter
 * squares.
 */
#include "gridwright/clues/ui/linkwordsdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// S T A R #      1 = (1,1) across STAR and down SOL
// O . # . #      2 = (2,1) down, 3 = (4,1) down
// L I G H T      4 = (1,2) across O?, 5 = (1,3) across LIGHT
// # . # . #
// # . # . #
const char *const Rows[] = { "STAR#", "O.#.#", "LIGHT", "#.#.#", "#.#.#" };

// The dialog's controls, found by their names as the form gives them.
template<class T> T *child(const QDialog &dialog, const char *name)
{
    // Uses EXPECT_TRUE since gtest's ASSERT macros only work in functions returning void, so a
    // missing control is reported by name and null is returned.
    T *w = dialog.findChild<T *>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// Contains is checked first so SquareAt is never asked for a square off the grid. An off-grid
// neighbour counts as no letter, which lets edge squares start words.
bool isLetterAt(const TGrid &g, int col, int row)
{
    return g.Contains(col, row) && g.SquareAt(col, row)->SquareType == sqLetter;
}

class LinkWordsTest : public ::testing::Test
{
protected:
    // '#' makes a block, '.' an empty letter square, and any other character a letter square with
    // that letter. Starts are set in a second pass because each one reads the types of neighbours
    // that may not be set yet in the first pass. For example, (1,2) starts across O? because its
    // left neighbour is off the grid and (2,2) is a letter.
    LinkWordsTest() : grid(5, 5, QString())
    {
        grid.AcrossLetter = 'A';
        grid.DownLetter = 'D';
        for (int row = 1; row <= 5; ++row) {
            for (int col = 1; col <= 5; ++col) {
                TSquare *s = grid.SquareAt(col, row);
                const char c = Rows[row - 1][col - 1];
                s->SquareType = c == '#' ? sqBlock : sqLetter;
                s->Letter = c == '.' || c == '#' ? EmptyLetter : c;
            }
        }
        for (int row = 1; row <= 5; ++row) {
            for (int col = 1; col <= 5; ++col) {
                TSquare *s = grid.SquareAt(col, row);
                const bool open = s->SquareType == sqLetter;
                s->SetStartsAcross(open && !isLetterAt(grid, col - 1, row)
                                   && isLetterAt(grid, col + 1, row));
                s->SetStartsDown(open && !isLetterAt(grid, col, row - 1)
                                 && isLetterAt(grid, col, row + 1));
            }
        }
    }

    void choose(const QString &entry) { chooseIn(dialog, entry); }
    // Static so a test can drive its own dialog and not only the fixture's. It clears the
    // selection, selects exactly one matching entry and includes it. A failed ASSERT here ends
    // only this helper.
    static void chooseIn(TLinkWordsDi &d, const QString &entry)
    {
        const auto found = child<QListWidget>(d, "Words")->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        child<QListWidget>(d, "Words")->clearSelection();
        found.first()->setSelected(true);
        d.IncludeBtnClick();
    }

    QStringList items(QListWidget *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    TClue *clueAt(int col, int row, bool across) { return grid.SquareAt(col, row)->Clue(across); }

    TGrid grid;
    TLinkWordsDi dialog;
};

} // namespace

// NoNumber does not stop the dialog numbering (2,1) as 2D. Entries come sorted by text, and empty
// squares show as '?'. Only Include is enabled while nothing is chosen.
TEST_F(LinkWordsTest, OffersEveryUnlinkedLightWithItsNumber)
{
    grid.SquareAt(2, 1)->NoNumber = true; // still counted by the dialog
    dialog.LoadGrid(grid);
    EXPECT_EQ(items(child<QListWidget>(dialog, "Words")).join(", ").toStdString(),
              "LIGHT (5A), O? (4A), R?H?? (3D), SOL (1D), STAR (1A), T?I?? (2D)");
    EXPECT_TRUE(child<QPushButton>(dialog, "IncludeBtn")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "ExcludeBtn")->isEnabled());
}

TEST_F(LinkWordsTest, PreviewShowsNumberTextFormatAndWord)
{
    const struct
    {
        const char *name;
        QStringList chosen;
        const char *number, *format, *preview;
    } cases[] = {
        { "same direction", { "STAR (1A)", "LIGHT (5A)" }, "1/5", "4,5", "STAR LIGHT" },
        { "mixed, the square starts both ways",
          { "LIGHT (5A)", "SOL (1D)" },
          "5/1D",
          "5,3",
          "LIGHT SOL" },
        { "mixed, the square starts one way",
          { "LIGHT (5A)", "T?I?? (2D)" },
          "5/2",
          "5,5",
          "LIGHT T?I??" },
        { "all down",
          { "SOL (1D)", "T?I?? (2D)", "R?H?? (3D)" },
          "1/2/3",
          "3,5,5",
          "SOL T?I?? R?H??" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TLinkWordsDi d;
        d.LoadGrid(grid);
        for (const QString &entry : c.chosen)
            chooseIn(d, entry);
        EXPECT_EQ(child<QLineEdit>(d, "NumText")->text().toStdString(), c.number);
        EXPECT_EQ(child<QLineEdit>(d, "FormatTxt")->text().toStdString(), c.format);
        EXPECT_EQ(child<QLabel>(d, "PreviewTxt")->text().toStdString(), c.preview);
        EXPECT_EQ(child<QPushButton>(d, "Button1")->isEnabled(), c.chosen.size() >= 2);
    }
}

// Selected together, STAR and LIGHT reach the chain in the reverse of their list order, where
// LIGHT comes first. ChangeOrder(-1) moves the current row up, and the number text follows the new
// order.
TEST_F(LinkWordsTest, EntriesMovedTogetherArriveReversedAndCanBeReordered)
{
    dialog.LoadGrid(grid);
    for (const char *e : { "STAR (1A)", "LIGHT (5A)" })
        child<QListWidget>(dialog, "Words")
            ->findItems(e, Qt::MatchExactly)
            .first()
            ->setSelected(true);
    dialog.IncludeBtnClick();
    EXPECT_EQ(items(child<QListWidget>(dialog, "LinkWords")),
              QStringList({ "STAR (1A)", "LIGHT (5A)" }));
    child<QListWidget>(dialog, "LinkWords")->setCurrentRow(1);
    dialog.ChangeOrder(-1);
    EXPECT_EQ(items(child<QListWidget>(dialog, "LinkWords")),
              QStringList({ "LIGHT (5A)", "STAR (1A)" }));
    EXPECT_EQ(child<QLineEdit>(dialog, "NumText")->text(), "5/1");
    dialog.ChangeOrder(-1); // already first: nothing moves
    EXPECT_EQ(items(child<QListWidget>(dialog, "LinkWords")),
              QStringList({ "LIGHT (5A)", "STAR (1A)" }));

    // Excluding every chained light empties the chain, the number text and LinkedWord, and
    // disables Exclude again.
    child<QListWidget>(dialog, "LinkWords")->clearSelection();
    child<QListWidget>(dialog, "LinkWords")->item(0)->setSelected(true);
    child<QListWidget>(dialog, "LinkWords")->item(1)->setSelected(true);
    dialog.ExcludeBtnClick();
    EXPECT_EQ(child<QListWidget>(dialog, "LinkWords")->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(dialog, "NumText")->text().isEmpty());
    EXPECT_TRUE(dialog.LinkedWord.isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog, "ExcludeBtn")->isEnabled());
}

// The chain is STAR, LIGHT, SOL, with LIGHT already holding a clue. The first clue gets the
// combined format "4,5,3", the number text, plain text and the flags of (1,1) both ways. LIGHT
// keeps its text with an empty format, while SOL's new clue gets "3".
TEST_F(LinkWordsTest, SetLinksChainsTheLightsInOrder)
{
    grid.SquareAt(1, 3)->AcrossClue = std::make_unique<TClue>();
    clueAt(1, 3, true)->Text = "Shine";
    clueAt(1, 3, true)->PlainText = true;
    dialog.LoadGrid(grid);
    choose("STAR (1A)");
    choose("LIGHT (5A)");
    choose("SOL (1D)");
    grid.Modified = false;
    dialog.SetLinks(false);
    EXPECT_TRUE(grid.Modified);
    EXPECT_TRUE(dialog.LinksSet);

    const TClue *star = clueAt(1, 1, true);
    const TClue *light = clueAt(1, 3, true);
    const TClue *sol = clueAt(1, 1, false);
    ASSERT_TRUE(star && light && sol);
    ASSERT_TRUE(star->Link && light->Link && sol->Link);
    EXPECT_EQ(star->Format, "4,5,3");
    EXPECT_EQ(star->Link->NumberText, "1/5/1D");
    EXPECT_TRUE(star->PlainText);
    EXPECT_TRUE(grid.SquareAt(1, 1)->Flags & sfAcrossClue);
    EXPECT_TRUE(grid.SquareAt(1, 1)->Flags & sfDownClue);
    EXPECT_EQ(light->Text, "Shine") << "an existing clue keeps its text";
    EXPECT_EQ(light->Format, QByteArray());
    EXPECT_EQ(sol->Format, "3");
    EXPECT_TRUE(light->Link->NumberText.isEmpty());
    EXPECT_TRUE(sol->Link->NumberText.isEmpty());

    // Each record names the previous and next light by square and across flag, with zeros at the
    // chain's ends. The middle light points back to (1,1) across and on to (1,1) down.
    const struct
    {
        const char *name;
        const TLink *link;
        int prevCol, prevRow, prevAcross, nextCol, nextRow, nextAcross;
    } records[] = {
        { "first", star->Link.get(), 0, 0, 0, 1, 3, 1 },
        { "middle", light->Link.get(), 1, 1, 1, 1, 1, 0 },
        { "last", sol->Link.get(), 1, 3, 1, 0, 0, 0 },
    };
    for (const auto &r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.link->PrevCol, r.prevCol);
        EXPECT_EQ(r.link->PrevRow, r.prevRow);
        EXPECT_EQ(r.link->PrevAcross, r.prevAcross);
        EXPECT_EQ(r.link->NextCol, r.nextCol);
        EXPECT_EQ(r.link->NextRow, r.nextRow);
        EXPECT_EQ(r.link->NextAcross, r.nextAcross);
    }
}

// A format typed in and applied with UpdateFormatting replaces the computed "4,5", and with no
// comma the preview runs the words together. SetLinks(true) stores that format, then reloads
// without the linked lights and clears the chain and the number text.
TEST_F(LinkWordsTest, EditedFormatWinsAndNewSetStartsWithoutTheLinkedLights)
{
    dialog.LoadGrid(grid);
    choose("STAR (1A)");
    choose("LIGHT (5A)");
    child<QLineEdit>(dialog, "FormatTxt")->setText("9");
    dialog.UpdateFormatting();
    EXPECT_EQ(child<QLabel>(dialog, "PreviewTxt")->text(), "STARLIGHT");
    dialog.SetLinks(true);
    EXPECT_EQ(clueAt(1, 1, true)->Format, "9");
    EXPECT_EQ(items(child<QListWidget>(dialog, "Words")).join(", ").toStdString(),
              "O? (4A), R?H?? (3D), SOL (1D), T?I?? (2D)");
    EXPECT_EQ(child<QListWidget>(dialog, "LinkWords")->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(dialog, "NumText")->text().isEmpty());
}

// A single light makes no link: SetLinks reports false, creates no clue and leaves the grid
// unmodified.
TEST_F(LinkWordsTest, FewerThanTwoLightsMakeNoLinks)
{
    dialog.LoadGrid(grid);
    choose("STAR (1A)");
    dialog.SetLinks(false);
    EXPECT_FALSE(dialog.LinksSet);
    EXPECT_EQ(clueAt(1, 1, true), nullptr);
    EXPECT_FALSE(grid.Modified);
}

// LinkClues returns false after one critical message when clues are numbered by position.
TEST_F(LinkWordsTest, PositionNumberingRefusesLinks)
{
    grid.ClueNumbering = cnPosition;
    platform::ScopedMessageAnswers answers;
    EXPECT_FALSE(LinkClues(grid));
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text,
              "You can't link clues when they are numbered by position");
    EXPECT_EQ(answers.requests()[0].caption, "Link Clues");
    EXPECT_EQ(answers.requests()[0].icon, QMessageBox::Critical);
}

// The direction of a light goes with its entry: puzzles saved with no
// direction letters, or with one letter for both, link across and down
// lights as they are.
TEST_F(LinkWordsTest, DirectionsHoldWhateverTheLettersAre)
{
    // The entries' suffixes follow the grid's letters, with none shown for 0. Across and down are
    // still kept apart in the links, and SOL still gets only its own down clue.
    const struct
    {
        char across, down;
        QStringList chosen; // STAR, LIGHT and SOL as the list shows them
        const char *number;
    } cases[] = {
        { 'A', 'D', { "STAR (1A)", "LIGHT (5A)", "SOL (1D)" }, "1/5/1D" },
        { 0, 0, { "STAR (1)", "LIGHT (5)", "SOL (1)" }, "1/5/1" },
        { 'X', 'X', { "STAR (1X)", "LIGHT (5X)", "SOL (1X)" }, "1/5/1X" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // Every clue is cleared so the previous case's links do not make its lights look already
        // linked.
        for (const auto &square : grid.Squares) {
            square->AcrossClue.reset();
            square->DownClue.reset();
        }
        grid.AcrossLetter = c.across;
        grid.DownLetter = c.down;
        TLinkWordsDi d;
        d.LoadGrid(grid);
        for (const QString &entry : c.chosen)
            chooseIn(d, entry);
        EXPECT_EQ(child<QLineEdit>(d, "NumText")->text().toStdString(), c.number);
        EXPECT_TRUE(d.SetLinks(false));

        const TClue *star = clueAt(1, 1, true);
        const TClue *light = clueAt(1, 3, true);
        const TClue *sol = clueAt(1, 1, false);
        ASSERT_TRUE(star && light && sol);
        ASSERT_TRUE(star->Link && light->Link && sol->Link);
        EXPECT_EQ(star->Link->NextAcross, 1);
        EXPECT_EQ(light->Link->PrevAcross, 1);
        EXPECT_EQ(light->Link->NextAcross, 0);
        EXPECT_EQ(sol->Link->PrevAcross, 1);
        EXPECT_EQ(sol->Format, "3");
        // Down lights did not get across clues by mistake.
        EXPECT_EQ(clueAt(2, 1, true), nullptr);
    }
}

// A light that has gone or been linked since the dialog read the grid is
// not linked, and neither is the rest of the set; the user is told which
// light and why.
TEST_F(LinkWordsTest, LightsThatCannotBeLinkedAreNamedAndNothingIsLinked)
{
    // Each case copies the fixture grid into a fresh one, so its change cannot reach the fixture
    // or the other case.
    const struct
    {
        const char *name;
        std::function<void(TGrid &)> change;
        const char *message;
    } cases[] = {
        { "no longer a word", [](TGrid &g) { g.SquareAt(1, 3)->SetStartsAcross(false); },
          "5 Across cannot be linked: no word starts there now." },
        { "linked meanwhile",
          [](TGrid &g) {
              g.SquareAt(1, 1)->DownClue = std::make_unique<TClue>();
              g.SquareAt(1, 1)->DownClue->Link = std::make_unique<TLink>();
          },
          "1 Down cannot be linked: it is part of another linked clue." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGrid g(5, 5, QString());
        for (const auto &square : grid.Squares) {
            TSquare *copy = g.SquareAt(square->Col, square->Row);
            copy->SquareType = square->SquareType;
            copy->Letter = square->Letter;
            copy->WordStarts = square->WordStarts;
        }
        g.AcrossLetter = 'A';
        g.DownLetter = 'D';
        TLinkWordsDi d;
        d.LoadGrid(g);
        for (const char *entry : { "STAR (1A)", "LIGHT (5A)", "SOL (1D)" })
            chooseIn(d, entry);
        // The grid is changed after the lights are chosen, so the dialog's list is out of date
        // when SetLinks checks them. Nothing is written, even on STAR, and the chain stays chosen
        // so OK does not accept the dialog.
        c.change(g);
        platform::ScopedMessageAnswers answers;
        EXPECT_FALSE(d.SetLinks(false));
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests()[0].text.toStdString(), c.message);
        EXPECT_EQ(answers.requests()[0].caption, "Link Clues");
        EXPECT_FALSE(d.LinksSet);
        EXPECT_FALSE(g.Modified);
        EXPECT_EQ(g.SquareAt(1, 1)->AcrossClue, nullptr);
        EXPECT_EQ(child<QListWidget>(d, "LinkWords")->count(), 3) << "the set stays chosen";
        child<QPushButton>(d, "OKBtn")->click();
        EXPECT_NE(d.result(), QDialog::Accepted) << "OK keeps the dialog open to mend the set";
    }
}
