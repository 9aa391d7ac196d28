#pragma once

// Anagrams from one word list: the words made of exactly the letters of a
// text (single-word anagrams), the shorter words its letters hold (partial
// words), and the sets of partial words that together use every letter
// (multi-word anagrams). A search may run on a worker thread: another thread
// asks it to stop, and it reports its progress and hands over what it found
// as it goes.

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TWordList;

// Most partial words a search keeps; past it the search stops before making
// multi-word anagrams.
constexpr int MaxPartialWords = 32762;
// Most single- and multi-word anagrams a search lists: a long text makes
// more than anyone reads (tens of millions in a few minutes), and each costs
// memory. At this many the program stays at a few hundred MB.
constexpr int MaxAnagramResults = 5'000'000;
// The range of the largest number of words in a multi-word anagram.
constexpr int MinAnagWords = 1;
constexpr int MaxAnagWords = 10;

// Lines of text back to back in blocks of 256 KB, with where each one ends:
// the millions of anagrams that a long text has cost little more than their
// letters, and the text is never copied again as the list grows.
class AnagramLines
{
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Valid until the list is changed.
    std::string_view operator[](std::size_t row) const;
    void append(std::string_view line);
    // Moves the lines of more to the end, leaving more empty: its blocks
    // change hands, and only lines that fit in the room left at the end of
    // this list are copied.
    void append(AnagramLines &&more);
    // Moves out the blocks before the last, which is still being filled.
    AnagramLines takeFullBlocks();
    void clear();

private:
    struct Block
    {
        std::string Text;
        std::vector<std::uint32_t> Ends; // of each line in Text
        std::size_t FirstRow = 0;
    };
    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};

struct AnagramProgress
{
    int Combined = 0; // partial words tried so far as the first word of a set
    int ToCombine = 0; // partial words to try; 0 while the list is read
    int Found = 0; // single- and multi-word anagrams found so far
};

class TAnagFinder
{
public:
    enum class Outcome {
        Complete,
        // More partial words than MaxPartialWords: the words read so far are
        // listed and no multi-word anagram was made.
        TooManyPartialWords,
        // MaxResults anagrams were found and the search stopped there: the
        // text makes more.
        TooManyAnagrams,
        Aborted,
    };

    // MaxAnags is kept within MinAnagWords .. MaxAnagWords; words scoring
    // below MinAnagScore are left out; a search stops once it has found
    // MaxResults anagrams.
    TAnagFinder(TWordList &WordList, int MaxAnags, int MinAnagScore,
                int MaxResults = MaxAnagramResults);

    // One search for the letters of Text (blanks, apostrophes and underscores
    // dropped, upper case). Results go to Output and Partial, which keep what
    // was found when the search stopped early. Throws platform::Error when
    // the list cannot be read.
    Outcome FindAnagrams(std::string_view Text);

    // Any thread. The running search, or the next one, ends as Aborted at its
    // next step; a finder that was asked to stop stays stopped.
    void AbortSearch() { m_abort.store(true, std::memory_order_relaxed); }

    // Single-word anagrams in list order, then multi-word ones, each set once
    // with its words in the order of Partial; less what was taken.
    const AnagramLines &Output() const { return m_output; }
    // The anagrams found since the last call, in the order of Output. On
    // the searching thread (from OnProgress) or once the search has ended.
    AnagramLines takeOutput() { return std::exchange(m_output, {}); }
    // The same less the lines of the block still being filled, so that
    // anagrams found quickly change hands in whole blocks.
    AnagramLines takeFullOutputBlocks() { return m_output.takeFullBlocks(); }
    // Partial words by decreasing length, in list order within a length.
    const std::vector<std::string> &Partial() const { return m_partial; }
    // Combination steps taken by the last search.
    long long Steps() const { return m_steps; }

    // Called on the searching thread after each length read and each
    // partial word tried first, and now and then during deep searches.
    std::function<void(const AnagramProgress &)> OnProgress;

    TWordList &WordList;
    std::string Word; // the letters searched
    const int MaxWords;
    const int MinScore;
    const int MaxResults;

private:
    // A multiset of letters: a count per byte value, their total and a mask
    // of the letters present, for a quick test before the counts.
    struct Pool
    {
        std::array<std::uint8_t, 256> Counts {};
        std::array<std::uint16_t, 64> MaskCounts {};
        std::uint64_t Mask = 0;
        int Total = 0;
    };
    struct Candidate
    {
        std::uint64_t Mask = 0;
        int Length = 0;
        int LetterStart = 0; // into m_letters: (letter, count) pairs
        int LetterEnd = 0;
    };

    static int maskBit(unsigned char c) { return c & 63; }
    bool fits(const Candidate &w, const Pool &pool) const;
    void subtract(Pool &pool, const Candidate &w) const;
    std::string poolKey(const Pool &pool) const;
    void prepareCombination();
    void combine(std::vector<int> &chosen, const Pool &pool, int depth,
                 const std::vector<int> &list);
    void addSet(const std::vector<int> &chosen, int last);
    void addResult(std::string_view line);
    void step();
    void report();

    Pool m_pool;
    std::vector<unsigned char> m_alphabet; // letters of Word, ascending
    std::vector<Candidate> m_candidates; // one per partial word
    std::vector<std::pair<unsigned char, std::uint8_t>> m_letters;
    // Partial words by their sorted letters, indices ascending.
    std::unordered_map<std::string, std::vector<int>> m_byLetters;
    AnagramLines m_output;
    std::vector<std::string> m_partial;
    std::string m_line; // the set being written out
    long long m_steps = 0;
    int m_found = 0;
    int m_combined = 0;
    std::atomic<bool> m_abort { false };
};
