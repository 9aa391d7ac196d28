#pragma once

// Word lists as the benchmarks read them.

#include "gridwright/words/wordlist.h"

// Throws WordListError unless the list reads as a word list. A list found
// damaged, at its opening or by a search, reads as empty: a search would
// report no matches, a result the list does not have.
inline void checkReadableList(const TWordList &list)
{
    if (!list.Info().HeaderRead)
        throw WordListError(qPrintable(list.FileName + QStringLiteral(" is not a word list")));
    if (list.IsDamaged())
        throw WordListError(qPrintable(
            list.FileName + QStringLiteral(" is damaged: it does not match its own index")));
}
