#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <vector>

class TClue;
class TGrid;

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

// The puzzle's words for the printed and copied lists: one per clue, a
// linked clue's chain as one, in row-major order, across before down.
std::vector<TClueRef> PuzzleWords(const TGrid &grid);
// Lengths 2 to 50 (index 0 for 2), each sorted, each text once, with the
// clue's word format put in and '?' for an empty square.
std::vector<QByteArrayList> WordsByLength(const TGrid &grid);
std::vector<TClueRef> SortedClueList(const TGrid &grid);
// The order the puzzle's stored seed gives.
std::vector<TClueRef> RandomClueList(const TGrid &grid);
// The words without an empty square.
QByteArrayList GetAllWords(const TGrid &grid);
// The heading of a fill-in group of words of that length, from the
// puzzle's FillInText.
QByteArray FormatFillInHeading(const TGrid &grid, int length, bool single);
