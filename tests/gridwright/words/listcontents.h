#pragma once

// Every word of a list with its score, read back through the list's reader.

#include "gridwright/words/wordlist.h"

#include <map>
#include <string>

using WordScores = std::map<std::string, int>;

inline WordScores listContents(TWordList &list)
{
    WordScores out;
    WordListReader reader = list.OpenRead();
    for (int L = 1; L <= MaxWordLength; ++L) {
        reader.ReadWordLen(
            L, 0,
            [&](std::string_view w) {
                out[std::string(w.substr(0, w.size() - 1))] = static_cast<unsigned char>(w.back());
            },
            WordShape::Scored, 0, 0);
    }
    return out;
}
