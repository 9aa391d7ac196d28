/*
 * Test helpers for the autofill. MemoryWordSource serves length-filtered records, each the word's
 * letters followed by one score byte. ScriptedRandom replays a script of draws and notes every
 * bound asked for. Small builders make grids and patterns. fillExists is a brute-force check,
 * independent of the fill's own search, that a fill's slots can be filled by backtracking on a
 * copy of its grid. smallFillCase draws a random small grid and word list from the caller's
 * generator, so one seed always gives the same case.
 */
#pragma once

#include "gridwright/words/autofill.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A word list in memory: words and scores, delivered as fill records.
class MemoryWordSource : public FillWordSource
{
public:
    MemoryWordSource() = default;
    MemoryWordSource(std::initializer_list<std::pair<std::string, int>> words)
    {
        for (const auto &[w, s] : words)
            add(w, s);
    }
    // A word added twice keeps only its last score.
    void add(const std::string &word, int score) { m_words[word] = score; }
    // Words come out in ascending byte order because m_words is a std::map. For length 3 and
    // minScore 5, the list BAT 5, CAT 7, COT 1 gives "BAT" then byte 5, then "CAT" then byte 7;
    // COT is dropped.
    std::string LoadWordLen(int length, int minScore) override
    {
        // Counts the calls, so a test can see how often a length was read.
        ++loads;
        std::string records;
        for (const auto &[w, s] : m_words) {
            if (int(w.size()) == length && s >= minScore) {
                records += w;
                records += char(s);
            }
        }
        return records;
    }
    bool contains(const std::string &word) const { return m_words.count(word) > 0; }
    // Uses the same filter and order as LoadWordLen, giving tests the words without parsing
    // records.
    std::vector<std::string> wordsOfLength(int length, int minScore) const
    {
        std::vector<std::string> words;
        for (const auto &[w, s] : m_words) {
            if (int(w.size()) == length && s >= minScore)
                words.push_back(w);
        }
        return words;
    }
    // std::map::at throws std::out_of_range for a word not in the list.
    int score(const std::string &word) const { return m_words.at(word); }
    int loads = 0;

private:
    std::map<std::string, int> m_words; // std::map: ascending byte order
};

// Random numbers from a script (then 0), with the bounds asked for.
class ScriptedRandom : public FillRandom
{
public:
    ScriptedRandom(std::initializer_list<int> values = {}) : m_values(values) { }
    // The scripted value is clamped into 0..bound-1: a script of {3} returns 3 for bound 9 but 1
    // for bound 2. A bound of 0 or less returns 0, yet it still uses up a script value and is
    // noted in bounds. Once the script runs out, every draw is 0.
    int Random(int bound) override
    {
        bounds.push_back(bound);
        int v = 0;
        if (!m_values.empty()) {
            v = m_values.front();
            m_values.pop_front();
        }
        return bound <= 0 ? 0 : std::min(v, bound - 1);
    }
    // Every bound asked for, in call order, so tests can check both how many draws were made and
    // over what range.
    std::vector<int> bounds;

private:
    std::deque<int> m_values;
};

// Cursor columns and rows count from 1, as in completeWords' loops.
inline FillGrid gridFrom(const std::string &text, int col = 1, int row = 1, bool across = true)
{
    FillGrid g;
    FillGrid::fromText(text, g);
    g.CursorCol = col;
    g.CursorRow = row;
    g.Across = across;
    return g;
}

// '?' marks an empty square and becomes EmptyLetter before parsing, so pat("C?T") is C, an empty
// square, then T.
inline FillPattern pat(const std::string &s)
{
    std::string p = s;
    std::replace(p.begin(), p.end(), '?', EmptyLetter);
    return FillPattern::fromString(p);
}

// The words of the grid that have no empty square: a fill never uses them.
inline std::set<std::string> completeWords(const FillGrid &grid)
{
    std::set<std::string> complete;
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c) {
            // Both directions are tried, so a square that starts an across word and a down word
            // adds both.
            for (bool a : { true, false }) {
                const std::string w = grid.GetWord(c, r, a);
                // Only words starting at this square are taken, so the tail of a longer word is
                // never mistaken for a word of its own.
                if (grid.StartsWord(c, r, a) && w.find(EmptyLetter) == std::string::npos)
                    complete.insert(w);
            }
        }
    }
    return complete;
}

// Whether the region's slots can be filled with list words of at least
// minScore, none twice and none complete elsewhere in the grid.
inline bool fillExists(const TAutoFill &fill, const MemoryWordSource &words, int minScore,
                       const std::set<std::string> &complete)
{
    // The search writes into a copy, so the fill's own grid is left untouched.
    FillGrid g = fill.Grid();
    const int n = fill.SlotCount();
    std::set<std::string> used;
    // place(i) fills slots i to n-1. For each list word of the slot's length that is unused, not
    // complete elsewhere and agrees with every letter already in the slot, it writes the word and
    // recurses. When that fails, it puts back the old letters and frees the word. Later slots see
    // earlier placements through g, so crossings constrain them.
    std::function<bool(int)> place = [&](int i) {
        if (i == n)
            return true;
        const FillSlot &s = fill.SlotAt(i);
        // Read after the earlier slots are placed, so crossing letters from them count here.
        const std::string now = g.GetWord(s.Col, s.Row, s.Across);
        for (const std::string &w : words.wordsOfLength(s.Length, minScore)) {
            if (used.count(w) || complete.count(w))
                continue;
            bool fitsNow = true;
            for (int k = 0; k < s.Length && fitsNow; ++k)
                fitsNow = now[size_t(k)] == EmptyLetter || now[size_t(k)] == w[size_t(k)];
            if (!fitsNow)
                continue;
            // Holds the slot's letters from before, given or crossing ones included, so an undo
            // restores exactly those.
            const std::string before = now;
            auto put = [&](const std::string &letters) {
                for (int k = 0; k < s.Length; ++k)
                    g.Letters[size_t(
                        g.index(s.Col + (s.Across ? k : 0), s.Row + (s.Across ? 0 : k)))]
                        = letters[size_t(k)];
            };
            put(w);
            used.insert(w);
            if (place(i + 1))
                return true;
            used.erase(w);
            put(before);
        }
        return false;
    };
    // With no slots, place(0) returns true at once.
    return place(0);
}

// A small random region over the letters A, B and C, some squares given,
// and a random list of words over the same letters.
struct SmallFillCase
{
    FillGrid start;
    MemoryWordSource words;
    int minScore = 0;
};

inline SmallFillCase smallFillCase(std::mt19937 &gen)
{
    // Draws 0..n-1 by modulo, so n must be positive.
    auto pick = [&](int n) { return int(gen() % std::uint32_t(n)); };
    const std::string letters = "ABC";
    SmallFillCase c;
    // Each dimension is 3 to 5 squares.
    const int cols = 3 + pick(3), rows = 3 + pick(3);
    c.start = FillGrid(cols, rows);
    for (size_t i = 0; i < c.start.Letters.size(); ++i) {
        // About 88 in 100 squares are open. Independently, about 8 in 100 get one of A, B or C.
        c.start.Open[i] = pick(100) >= 12;
        c.start.Letters[i] = pick(100) < 8 ? letters[size_t(pick(3))] : EmptyLetter;
    }
    c.start.CursorCol = 1 + pick(cols);
    c.start.CursorRow = 1 + pick(rows);
    c.start.Across = pick(2);
    for (int extra = 10 + pick(60); extra > 0; --extra) {
        // Lengths run from 2 up to the larger dimension: in a 5 by 3 grid, pick(4) gives 0..3, so
        // lengths 2 to 5.
        std::string w(size_t(2 + pick(std::max(cols, rows) - 1)), ' ');
        for (char &ch : w)
            ch = letters[size_t(pick(3))];
        // Scores run from 0 to 100. Of the 10 to 69 words drawn, repeats overwrite one another, so
        // the list may hold fewer.
        c.words.add(w, pick(101));
    }
    // The floor is 0 to 19, so some drawn words fall below it.
    c.minScore = pick(20);
    return c;
}
