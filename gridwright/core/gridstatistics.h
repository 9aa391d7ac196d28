#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class TGrid;

// What the Statistics dialog shows of a puzzle. Words are counted at their
// word starts, so the parts of a linked clue count once each.
struct TGridStatistics
{
    int AcrossWords = 0;
    int DownWords = 0;
    int Blocks = 0;
    int Letters = 0; // letter squares, empty or not
    int Voids = 0; // covered squares count as voids
    int ClueSquares = 0;
    int Incomplete = 0;
    int Unwritten = 0;
    int TwoLetterWords = 0;
    int Interlocking = 0;
    int NonInterlocking = 0;
    int Repeats = 0;
    std::int64_t TotalLength = 0;
    // Each letter used in the grid once, in character-code order.
    QByteArray UsedLetters;
    bool Pangrammatic = false;

    int TotalWords() const { return AcrossWords + DownWords; }
    // Two decimals; 0.00 for a grid without words.
    QString MeanLengthText() const;
};

TGridStatistics CountStatistics(const TGrid &grid);
