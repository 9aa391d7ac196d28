#pragma once

#include "gridwright/words/autofill.h"

#include <algorithm>
#include <deque>
#include <map>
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
    void add(const std::string &word, int score) { m_words[word] = score; }
    std::string LoadWordLen(int length, int minScore) override
    {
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
    std::vector<std::string> wordsOfLength(int length, int minScore) const
    {
        std::vector<std::string> words;
        for (const auto &[w, s] : m_words) {
            if (int(w.size()) == length && s >= minScore)
                words.push_back(w);
        }
        return words;
    }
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
    std::vector<int> bounds;

private:
    std::deque<int> m_values;
};

inline FillGrid gridFrom(const std::string &text, int col = 1, int row = 1, bool across = true)
{
    FillGrid g;
    FillGrid::fromText(text, g);
    g.CursorCol = col;
    g.CursorRow = row;
    g.Across = across;
    return g;
}

inline FillPattern pat(const std::string &s)
{
    std::string p = s;
    std::replace(p.begin(), p.end(), '?', EmptyLetter);
    return FillPattern::fromString(p);
}
