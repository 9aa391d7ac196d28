/*
 * Turns the finder's results into what the find-word windows show: the sorted matches of a typed
 * pattern, Autofind's filter of matches by their crossing words, the list's column count and count
 * line, and a text export. filterByCrossings runs a separate TFinder over each incomplete crossing
 * pattern against CrossingList and scores each match by how many crossing words its letters allow.
 * findWordMatches picks GetPatternMatches or GetFoundWords by whether the pattern has a run. The
 * vector overload of saveWordsAsText hands the other overload an accessor over the vector.
 */
#include "findwords.h"

#include "strings.h"
#include "wordlist.h"
#include "wordstringlist.h"

#include "gridwright/core/cwtypes.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/savecommit.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

std::vector<std::string> items(const TStrings &list)
{
    std::vector<std::string> out;
    out.reserve(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

} // namespace

CrossingFilterResult filterByCrossings(const std::vector<std::string> &Matches,
                                       const CrossingPatterns &Crossings, TWordList *CrossingList,
                                       const FindLimits &Limits)
{
    // weight[w] sums the crossing-word counts that match w's letters allow; 0 means the match is
    // dropped, or, before the first usable crossing, not yet scored.
    std::vector<long long> weight(Matches.size(), 0);
    bool first = true;
    bool anyLeft = !Matches.empty();
    // Crossing p belongs to the slot's letter p; the loop stops early once every match is dropped.
    for (size_t p = 0; CrossingList && anyLeft && p < Crossings.size(); ++p) {
        const auto &[pattern, position] = Crossings[p];
        // A crossing without an EmptyLetter is complete or empty and constrains nothing; the
        // square's position must lie inside the pattern.
        if (pattern.find(EmptyLetter) == std::string::npos || position < 1
            || position > int(pattern.size()))
            continue;
        TFinder finder(pattern, *CrossingList);
        TMemWordStringList crossing;
        finder.GetFoundWords(crossing, Limits);
        if (crossing.Count() >= Limits.MaxNum)
            continue;
        // counts[b] is how many crossing words have byte b at the slot's square.
        std::array<long long, 256> counts {};
        for (int i = 0; i < crossing.Count(); ++i) {
            const std::string &word = crossing.Get(i);
            if (int(word.size()) >= position)
                ++counts[static_cast<unsigned char>(word[size_t(position - 1)])];
        }
        anyLeft = false;
        for (size_t w = 0; w < Matches.size(); ++w) {
            const long long c
                = p < Matches[w].size() ? counts[static_cast<unsigned char>(Matches[w][p])] : 0;
            // Example: counts of 3 for the match's 'A' at crossing 0 and 4 for its 'T' at crossing
            // 2 give weight 7; a count of 0 at any usable crossing zeroes the weight for good.
            if (first)
                weight[w] = c;
            else if (weight[w] != 0)
                weight[w] = c == 0 ? 0 : weight[w] + c;
            anyLeft = anyLeft || weight[w] != 0;
        }
        first = false;
    }

    CrossingFilterResult result;
    if (first) {
        result.Words = Matches;
        result.Selected = Matches.empty() ? -1 : 0;
        return result;
    }
    long long best = 0;
    for (size_t w = 0; w < Matches.size(); ++w) {
        if (weight[w] == 0)
            continue;
        // Strict > keeps the earliest of equally weighted words selected; Selected indexes Words,
        // not Matches.
        if (weight[w] > best) {
            best = weight[w];
            result.Selected = int(result.Words.size());
        }
        result.Words.push_back(Matches[w]);
    }
    return result;
}

std::vector<std::string> findWordMatches(TWordList &WordList, std::string_view Pattern, int MinLen,
                                         int MaxLen, const FindLimits &Limits)
{
    TFinder finder(Pattern, WordList);
    TMemWordStringList found;
    if (finder.HasStar)
        finder.GetPatternMatches(found, MinLen, MaxLen, Limits);
    else
        finder.GetFoundWords(found, Limits);
    std::vector<std::string> words = items(found);
    // stable_sort keeps words that AnsiCompareText finds equal in the finder's order.
    std::stable_sort(words.begin(), words.end(), [](const std::string &a, const std::string &b) {
        return AnsiCompareText(a, b) < 0;
    });
    return words;
}

int findWordColumns(std::string_view Pattern)
{
    const size_t n = Pattern.size();
    // By length, 1-5 characters give 5 columns, 6-9 give 4, 10-13 give 3 and 14-20 give 2.
    if (Pattern.find('*') != std::string_view::npos || n > 20)
        return 1;
    if (n <= 5)
        return 5;
    if (n <= 9)
        return 4;
    if (n <= 13)
        return 3;
    return 2;
}

QString matchCountText(int Count)
{
    if (Count == 0)
        return QStringLiteral("No Matches Found");
    return QString::number(Count)
        + (Count == 1 ? QStringLiteral(" Match Found") : QStringLiteral(" Matches Found"));
}

void saveWordsAsText(const QString &FileName, const std::vector<std::string> &Words,
                     const platform::CodePage &CodePage)
{
    saveWordsAsText(
        FileName, Words.size(), [&](std::size_t i) { return std::string_view(Words[i]); },
        CodePage);
}

void saveWordsAsText(const QString &FileName, std::size_t Count,
                     const std::function<std::string_view(std::size_t)> &WordAt,
                     const platform::CodePage &CodePage)
{
    // QSaveFile only replaces FileName when commitSaveFile succeeds; a failed open and a failed
    // commit both reach the throw, with the file's error text.
    QSaveFile file(FileName);
    if (file.open(QIODevice::WriteOnly)) {
        for (std::size_t i = 0; i < Count; ++i)
            file.write(CodePage.toQString(WordAt(i)).toUtf8() + '\n');
        if (platform::commitSaveFile(file))
            return;
    }
    throw platform::Error(QStringLiteral("Could not write %1:\n%2")
                              .arg(QDir::toNativeSeparators(FileName), file.errorString()));
}
