#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

class TStreamReader;
class TStreamWriter;

// The record that chains the lights of a clue spread over several words.
// Columns and rows are 1-based, so 0 marks either end of the chain.
struct TLink
{
    std::int32_t NextCol = 0;
    std::int32_t NextRow = 0;
    std::int32_t PrevCol = 0;
    std::int32_t PrevRow = 0;
    std::uint8_t PrevAcross = 0;
    std::uint8_t NextAcross = 0;
    QByteArray NumberText;
};

// The clue of one word, owned by the word's first square. Text is kept as
// the stored bytes so that puzzles round-trip unchanged.
class TClue
{
public:
    QByteArray Text;
    QByteArray Format;
    QByteArray Explanation;
    bool PlainText = false;
    std::unique_ptr<TLink> Link;

    // The ClueRecord with its link; link positions must lie in a grid of
    // cols x rows (0 marks the chain's ends).
    void ReadFromStream(TStreamReader &in, int cols, int rows);
    void WriteToStream(TStreamWriter &out) const;
};
