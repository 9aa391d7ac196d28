#pragma once

// The search a fill turns to once its first run has stalled. Every slot keeps
// the words that still fit it and every square the letters that both of its
// words can still take; each placement is followed through the grid until
// nothing more changes, so a dead end shows as soon as it is certain rather
// than when the search reaches it. The slot with the fewest words goes next;
// of its words, the one that leaves its crossings the most words goes first.

#include <cstddef>
#include <cstdint>
#include <vector>

class TAutoFill;
class TAutoWordList;
struct FillSlot;

class FillPropagation
{
public:
    enum Outcome { Filled, Exhausted, Restart, Stopped };

    // Takes the fill's slots and letters as they stand, nothing placed yet.
    explicit FillPropagation(TAutoFill &fill);
    FillPropagation(const FillPropagation &) = delete;
    FillPropagation &operator=(const FillPropagation &) = delete;

    // False when the words use more letters than a square's letter set can
    // hold; the fill then searches without this.
    bool usable() const { return m_usable; }

    // One run from the region as it was. Restart: more than failLimit
    // placements failed (0: no limit), and everything is undone. Exhausted:
    // no fill exists, and everything is undone. Stopped: the user stopped
    // (the words placed stay, or the deepest set of any run replaces them
    // when deeper) or cancelled (everything is undone). Filled: every slot
    // holds a word, each marked in use.
    Outcome run(std::int64_t failLimit);

    // How much a word's score counts against the words it leaves its
    // crossings, per point of score (in natural logarithms of word counts).
    double ScoreWeight = 0;
    // The most a random share adds to a word's standing, so that each run
    // tries the words in a new order.
    double NoiseWeight = 0.5;

private:
    using LetterSet = std::uint64_t;
    static constexpr int MaxLetters = 64;

    struct Slot
    {
        FillSlot *fill = nullptr;
        TAutoWordList *list = nullptr;
        int length = 0;
        std::vector<int> words; // the first `size` are the words still possible
        int size = 0;
        std::vector<int> counts; // [position * letters + letter]: words with it there
        std::vector<int> cell; // per position: index of its square
        std::vector<int> cross; // per position: the crossing slot, or -1
        std::vector<int> crossPos; // per position: the square's position in it
        std::uint64_t dirty = 0; // positions whose square lost letters since the last look
        bool queued = false;
        bool assigned = false;
        double weight = 1; // how often this slot ran out of words
    };
    struct Undo
    {
        int slot; // -1: a square's letters
        int index; // the square, or the slot's earlier size
        LetterSet letters;
    };
    struct Level
    {
        int slot;
        std::vector<std::pair<double, int>> order; // key, record: best first
        std::size_t next = 0;
        std::size_t mark = 0; // undo log size before the placement
        bool placed = false;
        int rec = -1;
        std::vector<char> before; // the slot's letters before the word
    };

    int letterAt(const Slot &s, int rec, int p) const;
    void setLetters(int cell, LetterSet letters);
    void remove(int slot, int at);
    void markDirty(int slot, int position);
    // Drops the words whose letters a square no longer has; false when none is left.
    bool revise(int slot);
    bool propagate();
    void clearQueue();
    // Gives the slot only this word and takes the word from every other slot.
    bool assign(int slot, int rec);
    void undoTo(std::size_t mark);
    int chooseSlot();
    void orderWords(Level &level);
    double logOf(int count);
    void place(Level &level, int rec);
    // Takes the level's word out and undoes all that followed from it.
    void unplace(Level &level, bool show);
    void noteDeepest();
    // Back to the region as it was: every level undone.
    void unwind(bool show);

    TAutoFill &m_fill;
    bool m_usable = true;
    int m_letters = 0;
    std::vector<int> m_letterIndex; // byte -> letter number, or -1
    std::vector<Slot> m_slots;
    std::vector<LetterSet> m_cellLetters;
    std::vector<Undo> m_undo;
    std::vector<int> m_queue;
    std::vector<Level> m_levels;
    int m_depth = -1; // the level being worked on
    std::vector<float> m_log; // natural logarithms of counts
    bool m_rootConsistent = true;
};
