#pragma once

// What the two find-word windows show, without the windows: the matches of a
// pattern, Autofind's crossing filter, the number of columns and the count
// line, and the matches saved as text.

#include "finder.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class CodePage;
}

class TWordList;

// For every letter of a slot: the crossing word's pattern (EmptyLetter for a
// letter still to be found; empty where no word crosses) and the 1-based
// position of the slot's square within it.
using CrossingPatterns = std::vector<std::pair<std::string, int>>;

struct CrossingFilterResult
{
    std::vector<std::string> Words; // in the order of the matches
    int Selected = -1; // the word with the most crossing words, -1 when none
};

// Keeps the matches that leave every incomplete crossing at least one word of
// CrossingList and selects the one whose letters allow the most crossing
// words. A crossing with MaxNum matches or more may have been cut short and
// is not used; without a usable crossing every match stays and the first is
// selected.
CrossingFilterResult filterByCrossings(const std::vector<std::string> &Matches,
                                       const CrossingPatterns &Crossings, TWordList *CrossingList,
                                       const FindLimits &Limits);

// The matches of a typed pattern in the order the "Find Words" list shows
// them (alphabetical): with a run, the words of MinLen to MaxLen letters;
// otherwise those of the pattern's own length.
std::vector<std::string> findWordMatches(TWordList &WordList, std::string_view Pattern, int MinLen,
                                         int MaxLen, const FindLimits &Limits);

// The columns of the "Find Words" list for a typed pattern: short words fit
// more columns, and a run or a long pattern lists one word a line.
int findWordColumns(std::string_view Pattern);

// "No Matches Found", "1 Match Found", "N Matches Found".
QString matchCountText(int Count);

// Writes the words, one a line, as UTF-8 text, replacing the file only once
// the whole text is written. Throws platform::Error when it cannot.
void saveWordsAsText(const QString &FileName, const std::vector<std::string> &Words,
                     const platform::CodePage &CodePage);
// The same for Count words, the i-th given by WordAt(i).
void saveWordsAsText(const QString &FileName, std::size_t Count,
                     const std::function<std::string_view(std::size_t)> &WordAt,
                     const platform::CodePage &CodePage);
