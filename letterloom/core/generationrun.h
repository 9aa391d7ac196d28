#pragma once

#include <QString>

#include <functional>
#include <memory>

class Letterloom1;

// Where the generators take their random numbers from: next() gives
// 0 <= r < 1. The program seeds one source once; tests script the numbers.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// Seeded once, from the system's entropy, when it is made.
std::unique_ptr<RandomSource> makeSystemRandom();
// The same numbers for the same seed, so runs can be repeated.
std::unique_ptr<RandomSource> makeSeededRandom(quint32 seed);

// What a generator sees of the run it is part of: the random source, the
// event pump that keeps the window alive between words, the Stop request,
// the progress line and the limits the user set.
struct RunContext
{
    RandomSource *random = nullptr;
    std::function<void()> processEvents;
    std::function<bool()> stopRequested;
    std::function<void(const QString &)> setProgress;
    // MaxWordCount, already validated.
    int maxWordCount = 1;
    // ArrayDim (cells across and down), already validated; 0 when the
    // puzzle type has no grid.
    int arrayDim = 0;
    bool allowOrphans = true;

    void pumpEvents() const
    {
        if (processEvents)
            processEvents();
    }
    // "Word Count = n" in the progress dialog.
    void showWordCount(int puzzleWordCount) const;
    // A generator ends its work when enough words stand in the puzzle or
    // the user asked it to stop.
    bool shouldEnd(int puzzleWordCount) const;
};

// One puzzle type's generator as the run frame calls it.
struct GeneratorSpec
{
    // Fewer records than this: the run shows tooFewMessage and ends.
    int minimumWords = 1;
    QString tooFewMessage;
    // Upper line of the progress dialog.
    QString progressTitle;
    QString closingQuestion;
    // The crossword also disables the background controls while it runs.
    bool disablesBackground = false;
    // For a grid: the letters of the shortest word the generator could
    // place, 0 when it could place none. A grid with fewer cells across is
    // refused before the run, as too small for any word.
    std::function<int(const Letterloom1 &)> shortestWord;
    std::function<void(Letterloom1 &, RunContext &)> work;
};

// The letters of the shortest live word of the list that a grid can hold
// (no blank inside it), counting only words with a definition when
// withDefinition is set; 0 when there is none.
int shortestGridWord(const Letterloom1 &list, bool withDefinition);
// What the run says when a grid of arrayDim cells across is narrower than
// the shortest word.
QString gridTooSmallMessage(int arrayDim, int shortestWord);

// Draws the index (into Words) of a word among the first range entries of
// the length-ordering list, so among the range longest words, and marks it
// used. It avoids words drawn before and one-letter words for 50 tries and
// never returns a word already placed. Returns -1 when there is nothing to
// draw: an empty range, or one whose words are all placed.
int PickRandomWord(Letterloom1 &list, const RunContext &run, int range);
