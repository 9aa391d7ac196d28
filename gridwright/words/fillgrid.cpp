/*
 * Holds a puzzle as flat row-major arrays addressed by 1-based column and row. It loads the puzzle
 * from a TGrid or from rows of text, writes it back as text, and finds where across and down words
 * run. A word ends at a closed square, at the grid edge, or at a square whose left bar (across) or
 * top bar (down) is set, so a bar belongs to the square after it. WordStart walks back to a word's
 * first square, and GetWord and StartsWord build on it.
 */
#include "fillgrid.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/square.h"

#include <cctype>

// A new grid is all open, unbarred, empty squares; fromText then closes the blocks and fills in
// the letters.
FillGrid::FillGrid(int cols, int rows)
    : Cols(cols), Rows(rows), Open(size_t(cols * rows), 1), LeftBar(size_t(cols * rows), 0),
      TopBar(size_t(cols * rows), 0), Letters(size_t(cols * rows), EmptyLetter)
{
}

// The grid is built in a local copy and moved into grid only at the end. On any failure grid keeps
// its old contents, and error, when given, gets the reason.
bool FillGrid::fromText(std::string_view text, FillGrid &grid, std::string *error)
{
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Trailing carriage returns and spaces are dropped, so text with CRLF line ends or padded
        // rows still loads; row lengths are compared after this.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        lines.push_back(line);
    }
    // Blank lines at the end are ignored, but a blank line inside the grid fails the length check
    // below.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty() || lines.front().empty())
        return fail("the grid is empty");
    // The first row fixes the width: for "#..\n..." the grid is 3 columns by 2 rows.
    FillGrid g(int(lines.front().size()), int(lines.size()));
    for (int r = 0; r < g.Rows; ++r) {
        if (int(lines[size_t(r)].size()) != g.Cols)
            return fail("row " + std::to_string(r + 1) + " has a different length");
        for (int c = 0; c < g.Cols; ++c) {
            const unsigned char ch = lines[size_t(r)][size_t(c)];
            // Text rows and columns count from 0, the grid's from 1.
            const size_t i = size_t(g.index(c + 1, r + 1));
            // Lower-case letters are stored upper-cased, and '.' leaves the square empty.
            if (ch == '#')
                g.Open[i] = 0;
            else if (std::isalpha(ch))
                g.Letters[i] = char(std::toupper(ch));
            else if (ch != '.')
                return fail(std::string("unknown character '") + char(ch) + "' in row "
                            + std::to_string(r + 1));
        }
    }
    grid = std::move(g);
    return true;
}

FillGrid FillGrid::fromGrid(const TGrid &grid)
{
    FillGrid g(grid.Cols, grid.Rows);
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c) {
            const TSquare &sq = *grid.SquareAt(c, r);
            const size_t i = size_t(g.index(c, r));
            // Only letter squares are open, so every other kind of square ends words; its letter
            // is still copied.
            g.Open[i] = sq.SquareType == sqLetter;
            g.LeftBar[i] = sq.LeftBar;
            g.TopBar[i] = sq.TopBar;
            g.Letters[i] = sq.Letter;
        }
    }
    g.CursorCol = grid.CursorPos.x();
    g.CursorRow = grid.CursorPos.y();
    g.Across = grid.Across;
    g.Alphabet = grid.Alphabet.toStdString();
    return g;
}

std::string FillGrid::toText() const
{
    std::string text;
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Cols; ++c) {
            const char ch = letter(c, r);
            // A closed square prints '#' whatever letter it holds. The text drops bars, cursor and
            // alphabet, but it loads back through fromText with the same squares and letters.
            text += !isOpen(c, r) ? '#' : ch == EmptyLetter ? '.' : ch;
        }
        text += '\n';
    }
    return text;
}

void FillGrid::WordStart(int col, int row, bool across, int &startCol, int &startRow) const
{
    // (dc, dr) is the one-square step along the word: (1, 0) across, (0, 1) down.
    const int dc = across ? 1 : 0, dr = across ? 0 : 1;
    // For a closed square the answer is the square after it, which may lie outside the grid;
    // GetWord and StartsWord return before calling it on such a square.
    if (!isOpen(col, row)) {
        startCol = col + dc;
        startRow = row + dr;
        return;
    }
    for (;;) {
        // A bar on the current square's leading edge, the grid edge, or a closed square before it
        // ends the walk. Example: across from (5,3), with (2,3) a block and no bars, the walk
        // visits 5, 4 and 3 and stops at (3,3).
        const bool bar
            = across ? LeftBar[size_t(index(col, row))] : TopBar[size_t(index(col, row))];
        const int pc = col - dc, pr = row - dr;
        if (bar || !inside(pc, pr) || !isOpen(pc, pr))
            break;
        col = pc;
        row = pr;
    }
    startCol = col;
    startRow = row;
}

std::string FillGrid::GetWord(int col, int row, bool across) const
{
    std::string word;
    if (!isOpen(col, row))
        return word;
    int c, r;
    WordStart(col, row, across, c, r);
    const int dc = across ? 1 : 0, dr = across ? 0 : 1;
    // The loop runs at least once, so a one-square word gives one letter. Empty squares add
    // EmptyLetter, so the length always equals the word's square count.
    do {
        word += letter(c, r);
        c += dc;
        r += dr;
    } while (inside(c, r) && isOpen(c, r)
             && !(across ? LeftBar[size_t(index(c, r))] : TopBar[size_t(index(c, r))]));
    return word;
}

bool FillGrid::ContinuesWord(int col, int row, bool across) const
{
    // (pc, pr) is the square before: to the left across, above down. A bar on (col, row) separates
    // the two even when both are open.
    const int pc = col - (across ? 1 : 0), pr = row - (across ? 0 : 1);
    return inside(col, row) && isOpen(col, row) && inside(pc, pr) && isOpen(pc, pr)
        && !(across ? LeftBar[size_t(index(col, row))] : TopBar[size_t(index(col, row))]);
}

bool FillGrid::StartsWord(int col, int row, bool across) const
{
    // (col, row) must lie inside the grid, because isOpen does not check bounds.
    if (!isOpen(col, row))
        return false;
    int c, r;
    WordStart(col, row, across, c, r);
    // A square that is not its word's first square starts nothing. A one-square word starts
    // nothing either, because the next square must continue it.
    if (c != col || r != row)
        return false;
    const int nc = col + (across ? 1 : 0), nr = row + (across ? 0 : 1);
    return inside(nc, nr) && isOpen(nc, nr)
        && !(across ? LeftBar[size_t(index(nc, nr))] : TopBar[size_t(index(nc, nr))]);
}
