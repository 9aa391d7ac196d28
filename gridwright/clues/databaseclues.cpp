/*
 * Turns the puzzle's clues into clue-database entry lines, and keeps the database manager's view
 * of one start together with the additions and deletions queued until OK. FormatClueForDatabase
 * builds one line from an answer and a clue, and puzzleDatabaseLines walks the grid to call it
 * once per starting word. ClueDatabaseEdits reads the file's blocks for a start through the
 * database's index, then lays the queued changes over them. m_added and m_deleted never hold the
 * same line: each of addLine and deleteLine removes the line from the other list. apply hands both
 * lists to MergeClues in one call.
 */
#include "databaseclues.h"

#include "cluedatabase.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/cwtypes.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"
#include "gridwright/words/stringlist.h"
#include "gridwright/words/strings.h"

#include "platform/codepage.h"
#include "platform/regularfile.h"
#include "platform/rtfreader.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// A line with no blank yields the whole line as its answer.
std::string_view answerOf(std::string_view line)
{
    return line.substr(0, line.find(' '));
}

// Removes only the first exactly equal element and reports whether there was one.
bool eraseExact(std::vector<std::string> &lines, std::string_view text)
{
    auto it = std::find(lines.begin(), lines.end(), text);
    if (it == lines.end())
        return false;
    lines.erase(it);
    return true;
}

} // namespace

std::string FormatClueForDatabase(TGrid &grid, std::string_view Answer, const TClue &Clue)
{
    // An answer with an empty square (or anything that would end it early)
    // would be stored under letters that are not the answer's.
    if (Clue.Text.isEmpty() || Answer.empty()
        || Answer.find_first_of(std::string_view("\x07 \t\r\n", 5)) != std::string_view::npos)
        return {};
    // Rich clues go through a QTextDocument so that only their plain text reaches the database,
    // converted to bytes in the clue font's code page.
    std::string text;
    if (Clue.PlainText) {
        text = Clue.Text.toStdString();
    } else {
        // The stored body has no font table of its own, so the grid's table is needed to read it;
        // FontNamesChange is called first when that table is still empty.
        if (grid.RtfFontTable.isEmpty())
            grid.FontNamesChange();
        QTextDocument document;
        QTextCursor cursor(&document);
        // mid(1) drops the body's opening brace, so the grid's table, which opens the group, and
        // the body form one stream.
        platform::insertRtf(cursor, grid.RtfFontTable + Clue.Text.mid(1));
        const platform::CodePage codePage(platform::CodePage::fromCharSet(grid.ClueFontCharSet));
        text = codePage.fromQString(document.toPlainText());
    }
    std::string line = databaseLineText(std::string(Answer) + ' ' + text);
    if (line.back() == ' ')
        line.pop_back();
    // A format equal to the answer's length adds nothing: for "HOUSE" a format "5" is left out,
    // while "2,3" gives " (2,3)".
    if (!Clue.Format.isEmpty() && Clue.Format.toStdString() != std::to_string(Answer.size()))
        line += " (" + Clue.Format.toStdString() + ')';
    if (!Clue.Explanation.isEmpty())
        line += " \\(" + databaseLineText(Clue.Explanation.toStdString()) + ')';
    return line;
}

std::vector<std::string> puzzleDatabaseLines(TGrid &grid)
{
    std::vector<std::string> lines;
    for (int row = 1; row <= grid.Rows; ++row) {
        for (int col = 1; col <= grid.Cols; ++col) {
            const TSquare *square = grid.SquareAt(col, row);
            for (const bool across : { true, false }) {
                const TClue *clue = square->Clue(across);
                // Each square is asked for both directions, but only a square that starts a word
                // in that direction gives a line.
                if (!clue || !(across ? square->StartsAcross() : square->StartsDown()))
                    continue;
                // A later part of a linked clue keeps whatever text it had
                // before linking; the chain's clue is its first part's.
                if (clue->Link && clue->Link->PrevCol != 0)
                    continue;
                const QByteArray word = grid.GetWord(QPoint(col, row), across, true);
                std::string line = FormatClueForDatabase(grid, word.toStdString(), *clue);
                if (!line.empty())
                    lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

std::string databaseEntryLine(std::string_view word, std::string_view clue, std::string_view format,
                              std::string_view explanation)
{
    std::string answer(word);
    // StripWordPunctuation runs on the answer only; the clue text keeps its punctuation.
    StripWordPunctuation(answer);
    std::string line = databaseLineText(answer + ' ' + std::string(clue));
    auto addPart = [&](std::string_view open, std::string_view part) {
        if (part.empty())
            return;
        // A separating blank is added only when the line does not already end with one.
        if (line.back() != ' ')
            line += ' ';
        line += std::string(open) + databaseLineText(part) + ')';
    };
    addPart("(", format);
    addPart("\\(", explanation);
    return line;
}

std::string databaseStart(std::string_view line)
{
    const std::string key = databaseIndexKey(line);
    // For example, a key "AB" stays "AB", and a key "ABCD" gives "AB".
    return key.size() < 3 ? key : key.substr(0, 2);
}

ClueDatabaseEdits::ClueDatabaseEdits(TClueDatabase &database) : m_database(database) { }

std::vector<std::string> ClueDatabaseEdits::storedStarts() const
{
    std::vector<std::string> starts;
    for (const TClueIndexEntry &entry : m_database.Index()) {
        // Only neighbouring entries with the same start are merged, so the result follows the
        // order of the index.
        const std::string start = entry.Key.size() < 3 ? entry.Key : entry.Key.substr(0, 2);
        if (starts.empty() || starts.back() != start)
            starts.push_back(start);
    }
    return starts;
}

void ClueDatabaseEdits::loadStart(std::string_view start)
{
    m_start = start;
    m_startLines.clear();
    // An empty start shows nothing, and the pending changes are not laid over it either.
    if (start.empty())
        return;
    m_database.checkCurrent();
    platform::RegularFile file(m_database.FileName, platform::MaxOffsetFileBytes);
    if (file.open(QIODevice::ReadOnly)) {
        TStringList block;
        for (const TClueIndexEntry &entry : m_database.Index()) {
            // Keys of two or more characters are matched on their first two. A one-character start
            // takes only the key that is exactly that character.
            if (std::string_view(entry.Key).substr(0, 2) != start
                && !(start.size() == 1 && entry.Key == start))
                continue;
            if (m_database.GetStartClues(entry.Key, block, file) == 0)
                continue;
            for (int i = 0; i < block.Count(); ++i)
                m_startLines.push_back(block.Get(i));
        }
    }
    // Queued additions come after the file's lines. Queued deletions are taken out last, so a line
    // the file holds and the user deleted does not show.
    for (const std::string &line : m_added)
        if (databaseStart(line) == start)
            m_startLines.push_back(line);
    for (const std::string &line : m_deleted)
        removeFirstEntryLine(m_startLines, line);
}

std::vector<std::string> ClueDatabaseEdits::answers() const
{
    std::vector<std::string> result;
    for (const std::string &line : m_startLines) {
        // A line with no blank has no clue part, so it gives no answer.
        if (line.find(' ') == std::string::npos)
            continue;
        const std::string answer(answerOf(line));
        if (std::find(result.begin(), result.end(), answer) == result.end())
            result.push_back(answer);
    }
    return result;
}

std::vector<std::string> ClueDatabaseEdits::clues(std::string_view answer) const
{
    std::vector<std::string> result;
    // The blank in the prefix keeps answer "CAT" from taking the lines of "CATS".
    const std::string prefix = std::string(answer) + ' ';
    for (const std::string &line : m_startLines)
        if (std::string_view(line).starts_with(prefix))
            result.push_back(line.substr(prefix.size()));
    return result;
}

int ClueDatabaseEdits::findLine(std::string_view answer, std::string_view clue) const
{
    const std::string line = std::string(answer) + ' ' + std::string(clue);
    const auto it = std::find(m_startLines.begin(), m_startLines.end(), line);
    return it == m_startLines.end() ? -1 : int(it - m_startLines.begin());
}

void ClueDatabaseEdits::deleteLine(std::string_view line)
{
    // A line added in this run never reached the file: forgetting it is
    // enough, but the deletion is kept too in case the file holds the same
    // line already.
    eraseExact(m_added, line);
    if (std::find(m_deleted.begin(), m_deleted.end(), line) == m_deleted.end())
        m_deleted.emplace_back(line);
    // The shown lines are updated at once, without reloading the start.
    eraseExact(m_startLines, line);
}

void ClueDatabaseEdits::addLine(const std::string &line)
{
    // Re-adding a line that was deleted in this run cancels that deletion. The line shows in
    // startLines only after the next loadStart of its start.
    eraseExact(m_deleted, line);
    if (std::find(m_added.begin(), m_added.end(), line) == m_added.end())
        m_added.push_back(line);
}

void ClueDatabaseEdits::apply()
{
    if (!pending())
        return;
    TStringList added;
    TStringList deleted;
    for (const std::string &line : m_added)
        added.Add(line);
    for (const std::string &line : m_deleted)
        deleted.Add(line);
    m_database.MergeClues(added, deleted, true);
    // The lists are emptied only after MergeClues returns.
    m_added.clear();
    m_deleted.clear();
}
