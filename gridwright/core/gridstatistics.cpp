/*
 * Counts what the Statistics dialog shows of a grid in one pass over its squares. Each square adds
 * to the count for its type. Letter squares also mark the used-letter table and decide the
 * interlocking counts. Each word start goes through countWord, which classes the word as
 * unwritten, incomplete, repeated or two-letter. A word counts as written through its own clue or
 * through a clue square whose arrow leads to it; those words are gathered beforehand by
 * wordsCluedInClueSquares. At the end the used letters are compared with the grid's alphabet to
 * give UsedLetters and Pangrammatic.
 */
#include "gridstatistics.h"

#include "clue.h"
#include "grid.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

QString TGridStatistics::MeanLengthText() const
{
    // For example, a total length of 23 over 5 words gives "4.60"; with no words the division is
    // skipped.
    const double mean = TotalWords() > 0 ? double(TotalLength) / TotalWords() : 0.0;
    return QString::number(mean, 'f', 2);
}

namespace {

// Where the word an arrow of a clue square leads to starts, and which way it
// runs. Arrows whose answer would read leftwards or upwards lead to no word
// of the grid.
struct ArrowTarget
{
    TArrowType arrow;
    QPoint step; // from the clue square to the word's first square
    bool across;
};
// For example, with atRightDown the word starts one square to the right of the clue square and
// runs down, and with atUpRight it starts one square up and runs across.
constexpr ArrowTarget ArrowTargets[] = {
    { atRight, { 1, 0 }, true },      { atDown, { 0, 1 }, false },
    { atRightDown, { 1, 0 }, false }, { atDownRight, { 0, 1 }, true },
    { atUpRight, { 0, -1 }, true },   { atLeftDown, { -1, 0 }, false },
};

// A word by its first square's column and row and its direction.
using WordKey = std::tuple<int, int, bool>;

// The words clued by the text of a clue square.
std::set<WordKey> wordsCluedInClueSquares(const TGrid &grid)
{
    std::set<WordKey> clued;
    for (const auto &s : grid.Squares) {
        if (s->SquareType != sqClue)
            continue;
        const auto &square = static_cast<const TClueSquare &>(*s);
        // A clue square whose lines are all empty clues nothing, however many arrows it has.
        const bool hasText = std::any_of(square.AClueLines.begin(), square.AClueLines.end(),
                                         [](const QByteArray &line) { return !line.isEmpty(); });
        if (!hasText)
            continue;
        for (const ArrowTarget &target : ArrowTargets) {
            // ArrowSet holds one bit per arrow type, and each set bit adds its target key. Keys
            // are only looked up by countWord, so a target that starts no such word has no effect.
            if (square.ArrowSet & (1u << target.arrow))
                clued.insert(
                    { square.Col + target.step.x(), square.Row + target.step.y(), target.across });
        }
    }
    return clued;
}

} // namespace

TGridStatistics CountStatistics(const TGrid &grid)
{
    TGridStatistics stats;
    std::array<bool, 256> used {};
    std::set<QByteArray> complete;
    const std::set<WordKey> cluedInSquares = wordsCluedInClueSquares(grid);
    // Called once for each word start. Each call adds to AcrossWords or DownWords and to
    // TotalLength.
    const auto countWord = [&](const TSquare &square, bool across) {
        ++(across ? stats.AcrossWords : stats.DownWords);
        const TClue *clue = square.Clue(across);
        // A clue with no text but a link still counts as written.
        const bool written = (clue && (!clue->Text.isEmpty() || clue->Link))
            || cluedInSquares.count({ square.Col, square.Row, across });
        if (!written)
            ++stats.Unwritten;
        const QByteArray word = grid.GetWord(QPoint(square.Col, square.Row), across, false);
        // Incomplete words are never checked for repeats. Among complete words the first copy
        // enters the set and each later copy counts, so three identical words give 2 repeats.
        if (word.contains(EmptyLetter))
            ++stats.Incomplete;
        else if (!complete.insert(word).second)
            ++stats.Repeats;
        // Two-letter words are counted whether or not they are complete.
        if (word.size() == 2)
            ++stats.TwoLetterWords;
        stats.TotalLength += word.size();
    };

    for (const auto &s : grid.Squares) {
        const TSquare &square = *s;
        switch (square.SquareType) {
        case sqLetter: {
            ++stats.Letters;
            if (square.Letter != EmptyLetter)
                used[static_cast<unsigned char>(square.Letter)] = true;
            const QPoint pos(square.Col, square.Row);
            // A letter square interlocks when both its across and its down runs are at least two
            // squares long; otherwise it counts as non-interlocking.
            if (grid.GetWord(pos, true, false).size() >= 2
                && grid.GetWord(pos, false, false).size() >= 2)
                ++stats.Interlocking;
            else
                ++stats.NonInterlocking;
            break;
        }
        case sqBlock:
            ++stats.Blocks;
            break;
        case sqClue:
            ++stats.ClueSquares;
            break;
        case sqVoid:
        case sqCovered:
            ++stats.Voids;
            break;
        }
        // Word starts are checked for every square type, not only for letters.
        if (square.StartsAcross())
            countWord(square, true);
        if (square.StartsDown())
            countWord(square, false);
    }

    std::array<bool, 256> inAlphabet {};
    for (const char c : grid.Alphabet)
        inAlphabet[static_cast<unsigned char>(c)] = true;
    // Pangrammatic holds only when the used letters equal the alphabet exactly: an unused alphabet
    // letter clears it, and so does a used letter that is outside the alphabet.
    stats.Pangrammatic = true;
    for (int c = 0; c < 256; ++c) {
        // Walking the codes upward gives UsedLetters in character-code order, with each letter
        // once.
        if (used[c])
            stats.UsedLetters += char(c);
        if (used[c] != inAlphabet[c])
            stats.Pangrammatic = false;
    }
    return stats;
}
