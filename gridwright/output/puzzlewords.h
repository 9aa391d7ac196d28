#pragma once

#include <QByteArray>

#include <cstdint>

class TClue;

// A clue of the puzzle's word lists: the word (a linked clue's whole chain)
// and where its clue is, the row-major index of its first square and its
// direction.
struct TClueRef
{
    QByteArray Word;
    int Index = 0;
    bool Across = true;

    bool operator==(const TClueRef &) const = default;
};

// The generator of the stored random clue order: a seed gives the same order
// on every run and every machine.
class TClueOrderRandom
{
public:
    explicit TClueOrderRandom(std::int32_t seed) : m_state(std::uint32_t(seed)) { }
    // A number from 0 to n - 1.
    int next(int n);

private:
    std::uint32_t m_state;
};

// The shortest and longest words the fill-in lists group.
constexpr int FillInMinLength = 2;
constexpr int FillInMaxLength = 50;

// A later light of a linked clue: its text is the chain's first light's.
bool isSecondaryLight(const TClue *clue);

// The label of the number-th clue (from 1) in an order of its own: A, B, ...
// after the alphabet, then AA, AB, ... (A to Z for a puzzle without one).
QByteArray orderLabel(const QByteArray &alphabet, int number);
