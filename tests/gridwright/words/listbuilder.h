/*
 * Produces the bytes of a word-list file entirely in memory. The words are first ordered by length
 * and then by bytes, and repeats are removed. For each length, prefix-compressed word records are
 * appended after a reserved header area of WordListHeaderSize zero bytes. The records' offsets go
 * into that length's index, grouped by the first byte of each word. The collected info (character
 * set, description, index and word count) is then handed to TWordList::WriteInfo through a QBuffer
 * placed at the end of the bytes.
 */
#pragma once

// Builds the bytes of a word-list file from scored words, for tests; the
// program itself changes lists only through its rewrites.

#include "gridwright/words/wordlist.h"

#include <QBuffer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using ScoredWords = std::vector<std::pair<std::string, int>>;

inline QByteArray buildWordListFile(ScoredWords words, std::string_view description = {},
                                    qint32 charSet = 0)
{
    // Lengths ascending, bytes ascending within a length; a word given twice
    // keeps its first score.
    std::stable_sort(words.begin(), words.end(), [](const auto &a, const auto &b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size()
                                                : a.first < b.first;
    });
    // std::unique keeps the first element of each run of equal words, and the stable sort keeps
    // the given order within a run. Together they leave the first score given for a repeated word.
    words.erase(std::unique(words.begin(), words.end(),
                            [](const auto &a, const auto &b) { return a.first == b.first; }),
                words.end());

    WordListInfo info;
    info.CharSet = charSet;
    info.Description = description;
    QByteArray bytes(WordListHeaderSize, '\0');
    for (size_t i = 0; i < words.size();) {
        const int L = int(words[i].first.size());
        LengthIndex &index = info.Index[L].emplace();
        int k = 0;
        const std::string *previous = nullptr;
        for (; i < words.size() && int(words[i].first.size()) == L; ++i) {
            const std::string &word = words[i].first;
            // Index entry k gets the offset of the first word whose first byte reaches
            // FirstLetterBounds[k]. Entries for bounds that no word of this length reaches are
            // filled at the end of the length.
            while (k < 28 && FirstLetterBounds[k] <= static_cast<unsigned char>(word[0]))
                index[k++] = qint32(bytes.size());
            int p = 1;
            // Counts the bytes shared with the previous word, capped at L-1 so each record keeps
            // at least one byte of its own. For CAB followed by CAT, p becomes 3 and the record is
            // byte 3, the score, then "T".
            while (previous && p < L && (*previous)[p - 1] == word[p - 1])
                ++p;
            bytes += char(p);
            // The score takes a single byte, right after the prefix count.
            bytes += char(words[i].second);
            bytes += QByteArray::fromStdString(word.substr(size_t(p - 1)));
            previous = &word;
            ++info.WordCount;
        }
        // Every remaining entry, including any after the 28 first-letter entries, points just past
        // this length's last record.
        while (k < LengthIndexEntries)
            index[k++] = qint32(bytes.size());
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(bytes.size());
    TWordList::WriteInfo(buffer, info);
    buffer.close();
    return bytes;
}
