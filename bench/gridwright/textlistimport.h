#pragma once

// The import that wordlist-import times, apart from its command line so that
// tests run the same code.

#include "benchfile.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

struct TextListImport
{
    RewriteCounts Counts;
    int WordsBefore = 0;
    int WordsAfter = 0;
};

// Imports Text into ListPath: into a new list, or, with Into, into a copy of
// Into. The new list is made beside ListPath and takes its place only when
// the import has worked, so a failure leaves no half-made list and keeps a
// list that was there. When Into is ListPath itself (by whatever path), the
// list is changed in place through the usual replacement. Throws
// WordListError.
inline TextListImport importTextList(const QString &Text, const QString &ListPath,
                                     const QString &Into, int Score)
{
    const QString canonicalList = QFileInfo(ListPath).canonicalFilePath();
    const bool inPlace = !Into.isEmpty() && !canonicalList.isEmpty()
        && QFileInfo(Into).canonicalFilePath() == canonicalList;
    const QString work = inPlace ? ListPath : ListPath + QStringLiteral(".part");
    if (!inPlace) {
        QFile::remove(work);
        if (Into.isEmpty()) {
            TWordList::CreateEmptyList(work, "", 0);
        } else if (const QString failed = copyBenchFile(Into, work, platform::MaxOffsetFileBytes);
                   !failed.isEmpty()) {
            // Read as the program reads a list.
            throw WordListError(failed.toStdString());
        }
    }
    TextListImport result;
    try {
        TWordList list(work);
        result.WordsBefore = list.WordCount();
        result.Counts = AddTextFile(list, Text, false, Score, 0, 0, false);
        result.WordsAfter = list.WordCount();
        if (!inPlace
            && std::rename(QFile::encodeName(work).constData(),
                           QFile::encodeName(ListPath).constData())
                != 0)
            throw WordListError(QStringLiteral("Cannot replace \"%1\" by its new version")
                                    .arg(ListPath)
                                    .toStdString());
    } catch (...) {
        if (!inPlace)
            QFile::remove(work);
        throw;
    }
    return result;
}
