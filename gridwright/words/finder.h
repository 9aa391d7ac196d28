#pragma once

// Pattern search over one word list. A pattern holds letters, unknown letters
// (EmptyLetter, typed as '?', '-' or '.') that stand for exactly one letter,
// and runs ('*') that stand for any number of letters, none included.
// Matches go to a string list in file order: bytes ascending within a length,
// lengths ascending.

#include <string>
#include <string_view>
#include <vector>

class TStrings;
class TWordList;
class WordListReader;

// The word-search limits of the program's list usage settings, read at the
// time of each search.
struct FindLimits
{
    int MaxNum = 2000; // most matches one search lists
    int MinFindScore = 5; // lowest score of a listed word
};

class TFinder
{
public:
    // Normalises the pattern (in the list's character set) and, when it has
    // a run, compiles it.
    TFinder(std::string_view Pattern, TWordList &WordList);

    // For a pattern without runs: replaces the content of Strings by the
    // words of the pattern's length that fit.
    void GetFoundWords(TStrings &Strings, const FindLimits &Limits);
    void GetWords(TStrings &Strings, const FindLimits &Limits) { GetFoundWords(Strings, Limits); }
    // Adds the words of every length from MinLen to MaxLen that fit; the
    // MaxNum limit counts matches of all lengths together.
    void GetPatternMatches(TStrings &Strings, int MinLen, int MaxLen, const FindLimits &Limits);
    // Adds the fitting words of length L read through an open reader.
    void GetPatternOfLen(WordListReader &Reader, TStrings &Strings, int L,
                         const FindLimits &Limits);

    // The compiled matcher: true when the word fits the whole pattern.
    bool Matches(std::string_view Word) const;

    TWordList &WordList;
    std::string Pattern; // normalised, at most MaxWordLength characters
    int MinLength = 1; // characters other than '*', at least 1
    bool HasStar = false;
    int MatchCount = 0; // matches found by GetPatternMatches

private:
    void InitPatCode();

    // The compiled matcher is a list of steps run in order, each meeting a
    // part of the pattern between runs with letters of the word.
    enum class StepKind {
        Head, // the part before the first run, at the word's start
        Tail, // the part after the last run, at the word's end
        Floating, // a part between two runs, at the first place it fits
    };
    struct MatchStep
    {
        StepKind Kind;
        std::string Letters; // letters and EmptyLetters
        // Letters the floating parts after this one still need, so that a
        // search leaves room for them.
        int NeedAfter = 0;
    };
    std::vector<MatchStep> m_steps;
};
