#pragma once

// A clue database: a text file (".CDB") of entry lines, each the answer, a
// blank and the clue, kept in order of their index keys, with an index file
// (".IND") of the byte range of every key's block beside it. Only the index
// is held in memory; a look-up reads one block.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class TStrings;

struct TStarter
{
    std::int32_t Offset = 0; // of the block's first line in the .CDB
    std::int32_t Size = 0; // of the block, line ends included
};

struct TClueIndexEntry
{
    std::string Key;
    TStarter Starter;
};

// The index key of an entry line: up to its first blank and at most three
// characters, so "A x" has "A ", "AB x" has "AB " and "ABCD x" has "ABC".
// Empty for a line without a blank, which is not indexed.
std::string databaseIndexKey(std::string_view line);

// The key under which the lines of an answer stand.
std::string databaseWordKey(std::string_view word);

// Entry lines are single lines: line breaks and tabs in clue text become
// blanks.
std::string databaseLineText(std::string_view text);

// Removes the first line equal to text, trying the exact line before one
// that differs only in the case of its ASCII letters.
bool removeFirstEntryLine(std::vector<std::string> &lines, std::string_view text);

// Takes apart what follows the answer and its blank in an entry line:
// "clue (format) \(explanation)".
void SplitDatabaseClue(std::string_view Entry, std::string &Format, std::string &Explanation,
                       std::string &ClueText);

class TClueDatabase
{
public:
    // Throws platform::Error when the .CDB cannot be read.
    explicit TClueDatabase(const QString &FileName);
    ~TClueDatabase();

    TClueDatabase(const TClueDatabase &) = delete;
    TClueDatabase &operator=(const TClueDatabase &) = delete;

    QString FileName;

    // In file order, which is byte order of the keys.
    const std::vector<TClueIndexEntry> &Index() const { return m_index; }
    QString IndexFileName() const;

    // A database whose lines are out of order can still be read (up to the
    // bad line) but refuses every change; this names the line.
    bool isValid() const { return m_orderError.isEmpty(); }
    const QString &orderError() const { return m_orderError; }

    // Loads the index file, or rebuilds it when it is missing, older than
    // the database or does not fit it.
    void ReadIndexData();
    // Rebuilds the index from the database and writes the index file.
    void GetIndexData();
    // False when the index file could not be written; the index in memory
    // still serves.
    bool WriteIndexData() const;
    // Reads the index again when the database file changed since it was
    // indexed (another program merged into it).
    void checkCurrent();

    // The clue parts of every line of Word; returns their number.
    int GetClues(std::string_view Word, TStrings &Clues);
    // The lines of the block of Key read from Stream (the open .CDB) in
    // place of Lines' content; 0, and Lines untouched, when Key has none.
    int GetStartClues(std::string_view Key, TStrings &Lines, QIODevice &Stream);

    // Rewrites the database with the Removed lines deleted (the first equal
    // line of each) and the Added lines placed after the other lines of
    // their answers; an added line equal to a stored one replaces it.
    void MergeClues(const TStrings &Added, const TStrings &Removed, bool Reindex = true);
    // Merges another database file into this one; its lines of an answer
    // come after this database's lines of that answer.
    void MergeDatabase(const QString &OtherFile);

private:
    const TClueIndexEntry *findBlock(std::string_view key) const;
    bool readIndexFile(const QString &indexName, qint64 fileSize);
    bool readBlock(const TClueIndexEntry &entry, QIODevice &stream,
                   std::vector<std::string> &lines) const;
    void rememberFileState();
    void refuseChanges() const;

    std::vector<TClueIndexEntry> m_index;
    QString m_orderError;
    qint64 m_indexedSize = -1;
    QDateTime m_indexedTime;
};
