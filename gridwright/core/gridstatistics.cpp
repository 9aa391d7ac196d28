#include "gridstatistics.h"

#include "clue.h"
#include "grid.h"

#include <array>
#include <set>

QString TGridStatistics::MeanLengthText() const
{
    const double mean = TotalWords() > 0 ? double(TotalLength) / TotalWords() : 0.0;
    return QString::number(mean, 'f', 2);
}

TGridStatistics CountStatistics(const TGrid &grid)
{
    TGridStatistics stats;
    std::array<bool, 256> used {};
    std::set<QByteArray> complete;
    const auto countWord = [&](const TSquare &square, bool across) {
        ++(across ? stats.AcrossWords : stats.DownWords);
        const TClue *clue = square.Clue(across);
        if (!clue || (clue->Text.isEmpty() && !clue->Link))
            ++stats.Unwritten;
        const QByteArray word = grid.GetWord(QPoint(square.Col, square.Row), across, false);
        if (word.contains(EmptyLetter))
            ++stats.Incomplete;
        else if (!complete.insert(word).second)
            ++stats.Repeats;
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
        if (square.StartsAcross())
            countWord(square, true);
        if (square.StartsDown())
            countWord(square, false);
    }

    std::array<bool, 256> inAlphabet {};
    for (const char c : grid.Alphabet)
        inAlphabet[static_cast<unsigned char>(c)] = true;
    stats.Pangrammatic = true;
    for (int c = 0; c < 256; ++c) {
        if (used[c])
            stats.UsedLetters += char(c);
        if (used[c] != inAlphabet[c])
            stats.Pangrammatic = false;
    }
    return stats;
}
