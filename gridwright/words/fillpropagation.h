#pragma once

// The search a fill turns to once its first run has stalled. Every slot keeps
// the words that still fit it and every square the letters that both of its
// words can still take; each placement is followed through the grid until
// nothing more changes, so a dead end shows as soon as it is certain rather
// than when the search reaches it. The slot with the fewest words goes next;
// of its words, the one that leaves its crossings the most words goes first.
// A slot's words are kept as a bit set over the words it started from, with
// one such set per position and letter, so that a square losing a letter
// costs one pass over a set however many words go with it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
    double NoiseWeight = 0.2;
    // A word scoring below the preferred score (see prefer) goes after
    // those at or above it unless it leaves its crossings this many times
    // more words (as a natural logarithm), and counts for OtherWordShare of
    // a word in what a crossing keeps.
    double BelowPreferredCost = 10;
    double OtherWordShare = 0.005;
    // Words scoring at least score go first, and what a crossing keeps is
    // counted in them. Set before the first run; 0: every word alike.
    void prefer(int score);

private:
    using LetterSet = std::uint64_t;
    using Bits = std::uint64_t;
    static constexpr int MaxLetters = 64;

    // The words a slot starts from, shared by the slots of one length that
    // start from the same letters: their records, and for each position and
    // letter the set of them (one bit each) with that letter there.
    struct Words
    {
        std::vector<int> recs; // ascending
        int words = 0; // 64-bit words per set
        std::vector<Bits> sets; // [(position * letters + letter) * words + w]
        std::vector<Bits> preferred; // the words at or above the preferred score
    };
    struct Slot
    {
        FillSlot *fill = nullptr;
        TAutoWordList *list = nullptr;
        int length = 0;
        const Words *start = nullptr;
        std::vector<Bits> live; // the words still possible
        int size = 0; // how many
        std::vector<LetterSet> known; // per position: the letters they may have there
        // [position * letters + letter]: the 64-bit word of `live` where a
        // word with that letter there was last found.
        std::vector<int> residue;
        std::vector<int> cell; // per position: index of its square
        std::vector<int> cross; // per position: the crossing slot, or -1
        std::vector<int> crossPos; // per position: the square's position in it
        std::uint64_t dirty = 0; // positions whose square lost letters since the last look
        int savedAt = -1; // the step whose undo log holds this slot's state before it
        bool queued = false;
        bool assigned = false;
        double weight = 1; // how often this slot ran out of words
    };
    struct Undo
    {
        int slot; // -1: a square's letters
        int index; // the square
        LetterSet letters;
        int savedAt = 0; // slot: the earlier step
        int size = 0;
        std::size_t offset = 0; // slot: where its words and letters are kept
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

    const Bits *set(const Slot &s, int position, int letter) const
    {
        return s.start->sets.data()
            + std::size_t(position * m_letters + letter) * std::size_t(s.start->words);
    }
    const Words *wordsFor(TAutoWordList &list, const std::string &pattern);
    // Keeps the slot's state for the undo log, once per step.
    void save(int slot);
    void setLetters(int cell, LetterSet letters);
    void markDirty(int slot, int position);
    // Fills m_nonZero from the slot's words.
    void findNonZero(const Slot &s);
    // The letters the slot's words still have at each position; squares
    // that lose letters pass the change to their crossing slots.
    void resupport(int slot);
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
    std::vector<Bits> m_saved; // the slot states the undo log refers to
    int m_step = 0;
    std::vector<int> m_nonZero; // scratch: indexes of a set's non-zero words
    // scratch: the logarithm of the words left to a crossing, per position and letter
    std::vector<double> m_keep;
    int m_preferred = 0;
    std::vector<std::unique_ptr<Words>> m_words;
    std::map<std::pair<const TAutoWordList *, std::string>, const Words *> m_wordsFor;
    std::vector<int> m_queue;
    std::vector<Level> m_levels;
    int m_depth = -1; // the level being worked on
    std::vector<float> m_log; // natural logarithms of counts
    bool m_rootConsistent = true;
};
