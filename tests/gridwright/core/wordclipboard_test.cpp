#include "gridfixture.h"

#include "gridwright/core/history.h"
#include "gridwright/core/wordclipboard.h"

#include <gtest/gtest.h>

namespace {

QByteArray letters(const TGrid &grid, int row)
{
    QByteArray out;
    for (int c = 1; c <= grid.Cols; ++c) {
        const TSquare &s = *grid.SquareAt(c, row);
        out += s.SquareType != sqLetter ? '#' : s.Letter == EmptyLetter ? '.' : s.Letter;
    }
    return out;
}

TEST(WordClipboard, PastedTextBecomesLetters)
{
    const struct
    {
        QString text;
        QByteArray letters;
    } cases[] = {
        { "cat", "CAT" },
        { "c t", QByteArray("C") + EmptyLetter + "T" }, // a blank is an empty square
        { "C?T", QByteArray("C") + EmptyLetter + "T" }, // as Copy word writes it
        { "dog\ncat", "DOG" }, // the first line only
        { "dog\r\ncat", "DOG" },
        { "\ncat", "" },
        { "d\to\x01g\x7f", "DOG" }, // control characters are left out
        { QString::fromUtf8("caf\u00e9"), "CAF\xC9" }, // upper-cased, in the code page
        { QString::fromUtf8("a\u4e00b"), "AB" }, // no byte in the code page
        { "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(PasteWordLetters(c.text), c.letters);
    }
}

TEST(WordClipboard, CopyTakesTheWordAtTheCursor)
{
    // The single letter between blocks has no across word; its down word
    // is copied, '?' for the empty square.
    auto grid = gridFromRows({ "#C#", "#.#", "#T#" });
    grid->CursorPos = QPoint(2, 1);
    grid->Across = true;
    EXPECT_FALSE(WordCommandAcross(*grid));
    EXPECT_EQ(CopyWordText(*grid), "C?T");

    auto across = gridFromRows({ "DO.", "...", "..." });
    across->CursorPos = QPoint(3, 1);
    EXPECT_EQ(CopyWordText(*across), "DO?");
    across->Across = false;
    EXPECT_EQ(CopyWordText(*across), "???");
}

TEST(WordClipboard, PasteWritesIntoTheSlotAsOneUndoStep)
{
    auto grid = gridFromRows({ "....#", ".....", "....." });
    grid->History->Entries.clear();
    grid->CursorPos = QPoint(3, 1);
    PasteWord(*grid, "word");
    EXPECT_EQ(letters(*grid, 1), "WORD#");
    grid->CursorPos = QPoint(4, 1);
    grid->Undo();
    EXPECT_EQ(letters(*grid, 1), "....#");

    // Longer than the slot: it goes on past a bar up to the block.
    grid->SquareAt(3, 2)->LeftBar = true;
    grid->CursorPos = QPoint(1, 2);
    PasteWord(*grid, "abcdefgh");
    EXPECT_EQ(letters(*grid, 2), "ABCDE");

    // Nothing to paste changes nothing.
    const int entries = grid->History->Count();
    PasteWord(*grid, "\x01\x02");
    PasteWord(*grid, QString());
    EXPECT_EQ(grid->History->Count(), entries);
}

} // namespace
