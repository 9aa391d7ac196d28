#pragma once

// What the Word List Manager does to lists apart from its windows: names of
// new lists, the list files themselves, the single-word edits collected
// before they are written, and the head words of a clue database.

#include "wordstringlist.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class CodePage;
}

class QFileDevice;
class TWordList;

// Lists with at least this many words are shown one first-letter bucket at
// a time.
constexpr int ListByLetterThreshold = 3000;

// Why a name cannot be a list's: it names the file, so nothing that would
// put the file elsewhere or hide it is taken.
enum class ListNameProblem {
    None,
    TooShort, // fewer than 2 characters
    Taken, // another list has it, letter case ignored
    NotAFileName, // a path separator, a control character, "." or "..", a leading dot
};

ListNameProblem CheckListName(const QString &Name, const QStringList &Existing);
QString ListNameMessage(ListNameProblem Problem, const QString &Name);

// The file of a list of that name in Dir.
QString ListFilePath(const QString &Dir, const QString &Name);

// Writes a new list without words under Name in Dir and opens it. Refuses a
// name CheckListName refuses and a file that exists already, so no file is
// ever overwritten. Throws WordListError.
std::unique_ptr<TWordList> CreateNewList(const QString &Dir, const QString &Name,
                                         const QStringList &Existing, std::string_view Description,
                                         qint32 CharSet);

// Gives a list's file its new name and opens it there. Throws WordListError
// and leaves the file as it was when the name is refused or taken.
std::unique_ptr<TWordList> RenameList(const TWordList &List, const QString &NewName,
                                      const QStringList &Existing);

// A word a user typed, as the list stores it (punctuation stripped, upper
// case, in the list's code page).
struct TypedWord
{
    std::string Word; // empty when the text gives none
    QString Why; // why it gives none
    // The text holds what no list can store (a letter outside the character
    // set, a control character, too many letters), not just blanks and
    // punctuation.
    bool Refused = false;
};

TypedWord ReadTypedWord(const QString &Text, const platform::CodePage &CodePage);

// The manager's single-word edits to one list, written together later:
// scored words to add or re-score, and words to remove. A word is in one of
// the two at most.
class WordListEdits
{
public:
    WordListEdits();

    TScoredWordStringList PendingAdded;
    TScoredWordStringList PendingRemoved;

    bool HasPending() const { return PendingAdded.Count() > 0 || PendingRemoved.Count() > 0; }
    void Clear();

    // The word of the display line OldLine (none when empty) becomes Word
    // with Score (removed when Word is empty); returns the new display line.
    std::string ChangeWord(std::string_view OldLine, std::string_view Word, int Score);
    void AddWord(std::string_view ScoredWord);
    void RemoveWord(std::string_view Word);

    // Display lines of one first-letter bucket (#1 below 'A', the letter,
    // #254 above 'Z') as the list will be once the edits are written.
    void ApplyToBucket(TStrings &Lines, unsigned char Letter) const;
};

// The first letter of a scored or display word belongs to the bucket
// Letter (#1 below 'A', the letter, #254 above 'Z').
bool InLetterBucket(unsigned char First, unsigned char Letter);

// Writes the head words of a clue database (the text before each line's
// first blank) to an open text file, one a line, each run of equal head
// words once, and flushes it. Throws WordListError when either file fails.
void WriteClueHeadWords(const QString &DatabaseFile, QFileDevice &Out);

// Deletes the per-length files of an old list (the extensions X2 to X20).
void DeleteOldListFiles(const QString &OldFileName);
