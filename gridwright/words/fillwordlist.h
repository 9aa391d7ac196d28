#pragma once

// The in-memory candidate lists of an automatic fill: the words of one length
// from a base list (and a theme list) with their scores, and the queries that
// hand out candidates for a slot's pattern in batches.

#include "gridwright/core/cwtypes.h"
#include "wordlist.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

constexpr int MaxCandidates = 95;
constexpr int ThemeScoreBonus = 101;

struct FillSlot;

// A slot's letters, EmptyLetter where a letter is still to be found.
struct FillPattern
{
    int Length = 0;
    std::array<char, MaxWordLength> Letters {};

    static FillPattern fromString(std::string_view word);
    std::string toString() const { return std::string(Letters.data(), size_t(Length)); }
    bool operator==(const FillPattern &other) const
    {
        return Length == other.Length
            && std::memcmp(Letters.data(), other.Letters.data(), size_t(Length)) == 0;
    }
};

// The query state of one slot: its current batch of candidates (record
// indexes) and where the next batch continues.
struct CandidateSet
{
    int Col = 0;
    int Row = 0;
    int Start = 0;
    int Continue = -1;
    int Count = 0;
    FillPattern Pattern;
    std::array<int, MaxCandidates> Candidates {};
    // Only the first batch of a query is handed out again for an unchanged
    // pattern; a later one would hide the words of the earlier batches.
    bool FirstWindow = false;
    FillSlot *Slot = nullptr; // the slot this set belongs to
};

// Where the fill reads a word list: the words of one length scoring at least
// minScore, as records of `length` letters and one score byte, in ascending
// byte order of the letters.
class FillWordSource
{
public:
    virtual ~FillWordSource() = default;
    virtual std::string LoadWordLen(int length, int minScore) = 0;
    // The fill has loaded everything it needs.
    virtual void CloseList() { }
};

// A word list file as the fill reads it: one reader, open from creation
// until the fill closes it. Throws WordListError when the file cannot be
// opened.
class WordListFillSource : public FillWordSource
{
public:
    explicit WordListFillSource(TWordList &list) : m_reader(list.OpenRead()) { }
    std::string LoadWordLen(int length, int minScore) override;
    void CloseList() override { m_reader.reset(); }

private:
    std::optional<WordListReader> m_reader;
};

// The fill's random numbers, injected so that a fill can be replayed.
class FillRandom
{
public:
    virtual ~FillRandom() = default;
    // Uniform in 0..bound-1; 0 when bound is 0 or less.
    virtual int Random(int bound) = 0;
};

class SeededFillRandom : public FillRandom
{
public:
    explicit SeededFillRandom(std::uint32_t seed) : m_gen(seed) { }
    int Random(int bound) override;

private:
    std::mt19937 m_gen;
};

// Sorts the first `limit` positions of `items` by descending score: each
// position takes the highest-scoring item at or after it (the first met on
// equal scores) by a swap; nothing moves once the best remaining score is 0.
void ScoreSort(int *items, int count, int limit, const std::vector<int> &scores);

class TAutoWordList
{
public:
    TAutoWordList(int Length, FillWordSource &List, int MinScore, bool Sorted, FillRandom &random);
    virtual ~TAutoWordList();
    TAutoWordList(const TAutoWordList &) = delete;
    TAutoWordList &operator=(const TAutoWordList &) = delete;

    // Next batch for Pattern into Set; false when there is none. Continue 0
    // asks for the first batch, any other value for the one after the current.
    virtual bool FindCandidates(CandidateSet &Set, const FillPattern &Pattern, int Continue);
    // Whether a first-batch query would hand out Set's batch again.
    bool Reuses(const CandidateSet &Set, const FillPattern &Pattern) const
    {
        return requestKind(Set, Pattern, 0) == Reuse;
    }

    // Sum of the list scores of the words placed by the fill; theme words add
    // to ThemeCount, every counted word to WordCount.
    int SumUsedScores(int &ThemeCount, int &WordCount) const;

    // Whether some record not in use matches Pattern.
    bool HasMatch(const FillPattern &Pattern) const;
    // The records not in use that match Pattern, counted up to at least limit.
    int CountUpTo(const FillPattern &Pattern, int limit) const;

    // Matches not in use; ThemeScore: the sum of the theme matches' scores.
    int CountMatches(const FillPattern &Pattern, std::int64_t &ThemeScore) const;

    // Pangram support: letter counts, bonus changes, the alphabet filter.
    void CountLetters(std::array<int, 256> &Counts) const;
    void AddLetterBonuses(const std::array<int, 256> &Bonuses);
    void ApplyAlphabet(const std::array<int, 256> &Bonuses, std::string_view Alphabet);
    void ClearScores();

    int Count = 0;
    int Length = 0;
    std::array<int, 257> FirstIndex {};
    bool Sorted = false;
    bool Rescored = false;

    const char *Word(int rec) const { return m_letters.data() + size_t(rec) * size_t(Length); }
    // The fill's working score: the list score with pangram bonuses, theme
    // words raised by ThemeScoreBonus.
    int Score(int rec) const { return m_score[size_t(rec)]; }
    int ListScore(int rec) const { return m_listScore[size_t(rec)]; }
    bool IsTheme(int rec) const { return m_flags[size_t(rec)] & rfTheme; }
    bool InGrid(int rec) const { return m_flags[size_t(rec)] & rfInGrid; }
    bool InUse(int rec) const { return m_flags[size_t(rec)] & rfInUse; }
    bool Excluded(int rec) const { return m_flags[size_t(rec)] & rfExcluded; }
    // A record that may be handed out: not placed, not in the grid, not excluded.
    bool Available(int rec) const { return testBit(m_avail, rec); }
    void SetInUse(int rec, bool inUse);
    // The word is complete elsewhere in the grid: never handed out.
    void MarkInGrid(int rec);
    // Records whose score is below floor are not handed out until a lower
    // floor is set (the fill's score tiers).
    void SetFloor(int floor);
    // The record with these letters, or -1.
    int Find(std::string_view word) const;

protected:
    enum RecordFlag : std::uint8_t {
        rfInUse = 1,
        rfInGrid = 2,
        rfExcluded = 4,
        rfTheme = 8,
        rfBelowFloor = 16,
    };

    TAutoWordList(int Length, bool Sorted, FillRandom &random);
    // Takes records (letters and a score byte each) and builds the indexes.
    void setRecords(const std::string &records, const std::vector<std::uint8_t> &flags);

    // Query kinds shared by the three lists.
    enum Request { NewQuery, Reuse, Continuation };
    Request requestKind(const CandidateSet &Set, const FillPattern &Pattern, int Continue) const;
    void range(const FillPattern &Pattern, int &first, int &last) const;
    int randomStart(const FillPattern &Pattern, int first, int last);
    // The start both searches share: the records that can match (those with
    // the pattern's first letter, or all), what is asked and, for a new
    // query, the random record the scan starts at. A reused set is sorted
    // again when the scores changed. noMatch: a new query whose first letter
    // no record has.
    struct Query
    {
        Request kind;
        int first, last;
        int start = 0;
        bool noMatch = false;
    };
    Query beginQuery(CandidateSet &Set, const FillPattern &Pattern, int Continue);

    // A compiled pattern: the bit sets of its known letters (the first one
    // is covered by the first-letter range).
    struct Matcher
    {
        const std::uint64_t *sets[MaxWordLength];
        int count = 0;
        bool none = false; // a known letter no record has at that position
        // The words (64 records each) where the rarest known letter occurs:
        // only those need looking at.
        const int *words = nullptr;
        const int *wordsEnd = nullptr;
    };
    Matcher matcher(const FillPattern &Pattern) const;
    std::uint64_t matchWord(const Matcher &m, int w) const
    {
        std::uint64_t bits = m_avail[size_t(w)];
        for (int i = 0; i < m.count && bits; ++i)
            bits &= m.sets[i][w];
        return bits;
    }
    // Calls f(rec) for every available match in [from, to) in ascending
    // order until f returns false; returns the record it stopped at or -1.
    template<typename F> int scan(const Matcher &m, int from, int to, F &&f) const;
    // Calls f(word, bits) with the available matches of each 64-record word
    // in [from, to) that has any, in ascending order, until f returns false.
    template<typename F> bool forEachMatchWord(const Matcher &m, int from, int to, F &&f) const;
    int countMatches(const Matcher &m, int from, int to, std::int64_t *themeSum) const;

    static bool testBit(const std::vector<std::uint64_t> &bits, int i)
    {
        return (bits[size_t(i) >> 6] >> (i & 63)) & 1;
    }
    void updateAvailable(int rec);

    FillRandom &m_random;
    std::vector<char> m_letters;
    std::vector<std::uint8_t> m_listScore;
    std::vector<int> m_score;
    std::vector<std::uint8_t> m_flags;
    int m_words = 0; // 64-bit words per bit set
    std::vector<std::uint64_t> m_avail;
    std::vector<std::uint64_t> m_theme;
    std::vector<std::uint64_t> m_letterSets;
    std::vector<int> m_letterSetAt; // [position * 256 + letter]: offset in m_letterSets, or -1
    // For each letter set, the indexes of its non-zero words.
    std::vector<int> m_nonZero;
    std::vector<int> m_nonZeroAt; // [set]: start in m_nonZero; one more entry ends the last
};

// Hands out all matches best score first, in consecutive windows.
class TOptWordList : public TAutoWordList
{
public:
    TOptWordList(int Length, FillWordSource &List, int MinScore, bool Sorted, FillRandom &random);
    bool FindCandidates(CandidateSet &Set, const FillPattern &Pattern, int Continue) override;

protected:
    TOptWordList(int Length, FillRandom &random);
    std::vector<int> Order;
};

// A best-first list with the words of a theme list merged in.
class TThemeWOrdList : public TOptWordList
{
public:
    TThemeWOrdList(int Length, FillWordSource &BaseList, FillWordSource &ThemeList, int MinScore,
                   FillRandom &random);

private:
    void MergeThemeWords(const std::string &base, const std::string &theme);
};
