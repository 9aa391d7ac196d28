#include "finder.h"

#include "strings.h"
#include "wordlist.h"

#include "gridwright/core/textutils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char Run = '*';

// True when the letters at word meet part: each letter the same letter,
// each EmptyLetter any letter.
bool fitsAt(const char *word, std::string_view part)
{
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != EmptyLetter && part[i] != word[i])
            return false;
    }
    return true;
}

// A pattern that starts with a letter needs only that letter's bucket.
std::string candidateBlock(WordListReader &reader, int L, char first)
{
    if (first == EmptyLetter || first == Run)
        return reader.GetWordBlock(L);
    return reader.GetLetterBlock(L, static_cast<unsigned char>(first));
}

} // namespace

TFinder::TFinder(std::string_view Pattern, TWordList &WordList) : WordList(WordList)
{
    this->Pattern = MakeWordKey(Pattern, WordList.codePage());
    if (this->Pattern.size() > size_t(MaxWordLength))
        this->Pattern.resize(MaxWordLength);
    for (char &c : this->Pattern) {
        if (c == '?' || c == '-' || c == '.')
            c = EmptyLetter;
    }
    HasStar = this->Pattern.find(Run) != std::string::npos;
    MinLength = std::max<int>(1,
                              int(std::count_if(this->Pattern.begin(), this->Pattern.end(),
                                                [](char c) { return c != Run; })));
    InitPatCode();
}

void TFinder::InitPatCode()
{
    m_steps.clear();
    if (!HasStar) {
        m_steps.push_back({ StepKind::Head, Pattern });
        return;
    }
    // Split at the runs; consecutive runs leave empty parts between them,
    // which match nothing and are dropped.
    std::vector<std::string> parts(1);
    for (char c : Pattern) {
        if (c == Run)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (!parts.front().empty())
        m_steps.push_back({ StepKind::Head, parts.front() });
    if (!parts.back().empty())
        m_steps.push_back({ StepKind::Tail, parts.back() });
    const size_t firstFloating = m_steps.size();
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        if (!parts[i].empty())
            m_steps.push_back({ StepKind::Floating, parts[i] });
    }
    int need = 0;
    for (size_t i = m_steps.size(); i-- > firstFloating;) {
        m_steps[i].NeedAfter = need;
        need += int(m_steps[i].Letters.size());
    }
}

bool TFinder::Matches(std::string_view Word) const
{
    const int n = int(Word.size());
    if (!HasStar)
        return n == int(Pattern.size()) && fitsAt(Word.data(), Pattern);
    // With this many letters the head, the tail and every floating part fit
    // without overlapping.
    if (n < MinLength)
        return false;
    int pos = 0; // first letter not yet met
    int limit = n; // where the tail starts
    for (const MatchStep &step : m_steps) {
        const int len = int(step.Letters.size());
        switch (step.Kind) {
        case StepKind::Head:
            if (!fitsAt(Word.data(), step.Letters))
                return false;
            pos = len;
            break;
        case StepKind::Tail:
            limit = n - len;
            if (!fitsAt(Word.data() + limit, step.Letters))
                return false;
            break;
        case StepKind::Floating: {
            // The first place is always the best: a part of fixed length
            // placed earlier leaves the most room for the parts after it.
            const int last = limit - step.NeedAfter - len;
            const char first = step.Letters[0];
            for (;; ++pos) {
                if (pos > last)
                    return false;
                if (first != EmptyLetter) {
                    // Jump to the next place where the part's first letter is.
                    const void *at = std::memchr(Word.data() + pos, first, size_t(last - pos + 1));
                    if (!at)
                        return false;
                    pos = int(static_cast<const char *>(at) - Word.data());
                }
                if (fitsAt(Word.data() + pos, step.Letters))
                    break;
            }
            pos += len;
            break;
        }
        }
    }
    return true;
}

void TFinder::GetFoundWords(TStrings &Strings, const FindLimits &Limits)
{
    Strings.Clear();
    const int L = int(Pattern.size());
    if (L == 0 || HasStar)
        return;
    WordListReader reader = WordList.OpenRead();
    const std::string block = candidateBlock(reader, L, Pattern[0]);

    // Positions are 1-based as in the entries. r is where the last rejected
    // word failed: an entry sharing more than r letters with it fails there
    // too and is skipped without decoding.
    int r = 1;
    while (r < L && Pattern[r - 1] == EmptyLetter)
        ++r;
    std::string word(size_t(L), '\0');
    int added = 0;
    const char *p = block.data();
    const char *end = p + block.size();
    while (p < end) {
        const int shared = static_cast<unsigned char>(p[0]);
        const int score = static_cast<unsigned char>(p[1]);
        const char *letters = p + 2; // from position shared on
        p += L - shared + 3;
        if (shared > r)
            continue;
        int k = shared;
        for (; k <= L; ++k) {
            const char c = letters[k - shared];
            word[k - 1] = c;
            if (Pattern[k - 1] != EmptyLetter && Pattern[k - 1] != c)
                break;
        }
        if (k <= L) {
            r = k;
            continue;
        }
        r = L + 1;
        if (score >= Limits.MinFindScore) {
            Strings.Add(word);
            if (++added >= Limits.MaxNum)
                break;
        }
    }
}

void TFinder::GetPatternMatches(TStrings &Strings, int MinLen, int MaxLen, const FindLimits &Limits)
{
    WordListReader reader = WordList.OpenRead();
    MatchCount = 0;
    for (int L = std::max(MinLen, MinLength); L <= std::min(MaxLen, MaxWordLength); ++L) {
        GetPatternOfLen(reader, Strings, L, Limits);
        if (MatchCount >= Limits.MaxNum)
            break;
    }
}

void TFinder::GetPatternOfLen(WordListReader &Reader, TStrings &Strings, int L,
                              const FindLimits &Limits)
{
    if (L < 1 || L > MaxWordLength || MatchCount >= Limits.MaxNum)
        return;
    const std::string block = candidateBlock(Reader, L, Pattern.empty() ? Run : Pattern[0]);
    forEachEntry(block, L, [&](std::string_view word, int score) {
        if (score < Limits.MinFindScore || !Matches(word))
            return true;
        Strings.Add(word);
        return ++MatchCount < Limits.MaxNum;
    });
}
