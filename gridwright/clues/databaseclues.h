#pragma once

// The puzzle's side of a clue database: its clues as entry lines, and the
// pending additions and deletions of the database manager, which reach the
// file in one merge.

#include <string>
#include <string_view>
#include <vector>

class TClue;
class TClueDatabase;
class TGrid;

// The entry line of a clue: the answer, a blank, the clue as plain text, a
// format that is not just the answer's length and the explanation. Empty
// for a clue without text and for an answer with a square still empty.
std::string FormatClueForDatabase(TGrid &grid, std::string_view Answer, const TClue &Clue);

// The entry lines of every clue of the puzzle, square by square in rows,
// the across clue of a square before its down clue. A linked clue gives one
// line, from its first part, under the answer of the whole chain.
std::vector<std::string> puzzleDatabaseLines(TGrid &grid);

// The entry line the entry dialog makes: the answer without blanks and
// punctuation, a blank, the clue, "(format)" and "\(explanation)".
std::string databaseEntryLine(std::string_view word, std::string_view clue, std::string_view format,
                              std::string_view explanation);

// The start under which the manager lists an entry line: the index key
// when it is shorter than three characters, else its first two.
std::string databaseStart(std::string_view line);

// What the database manager shows and the changes it keeps until OK. Lines
// are compared whole and exactly: a pending deletion of one clue never
// takes another that merely begins the same way.
class ClueDatabaseEdits
{
public:
    explicit ClueDatabaseEdits(TClueDatabase &database);

    TClueDatabase &database() const { return m_database; }

    // The starts of the stored blocks, in index order.
    std::vector<std::string> storedStarts() const;

    // Reads the lines of a start, with the pending changes applied.
    void loadStart(std::string_view start);
    const std::vector<std::string> &startLines() const { return m_startLines; }
    // The answers of the lines shown, each once, in line order.
    std::vector<std::string> answers() const;
    // What follows the answer and its blank in each line of the answer.
    std::vector<std::string> clues(std::string_view answer) const;

    // The index in startLines() of the line that is exactly answer, a blank
    // and clue, or -1.
    int findLine(std::string_view answer, std::string_view clue) const;

    void deleteLine(std::string_view line);
    // Queues a new line (an identical pending line is not added twice).
    void addLine(const std::string &line);

    bool pending() const { return !m_added.empty() || !m_deleted.empty(); }
    const std::vector<std::string> &added() const { return m_added; }
    const std::vector<std::string> &deleted() const { return m_deleted; }

    // Writes the pending changes in one merge. On failure it throws and
    // keeps them, so nothing the user entered is lost.
    void apply();

private:
    TClueDatabase &m_database;
    std::string m_start;
    std::vector<std::string> m_startLines;
    std::vector<std::string> m_added;
    std::vector<std::string> m_deleted;
};
