#pragma once

// What an automatic fill sees of a puzzle: the squares' kinds, bars and
// letters, the cursor and the alphabet. The fill works on this copy and hands
// its changes back, so it needs no grid object and no widget.

#include "gridwright/core/cwtypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TGrid;

struct FillGrid
{
    int Cols = 0;
    int Rows = 0;
    std::vector<std::uint8_t> Open; // a letter square (blocks, voids, clue squares end words)
    std::vector<std::uint8_t> LeftBar;
    std::vector<std::uint8_t> TopBar;
    std::string Letters; // EmptyLetter for an empty square
    int CursorCol = 1;
    int CursorRow = 1;
    bool Across = true;
    std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    FillGrid() = default;
    FillGrid(int cols, int rows);
    // Rows of '.' (empty), '#' (block) and letters; false on ragged or
    // unknown input.
    static bool fromText(std::string_view text, FillGrid &grid, std::string *error = nullptr);
    static FillGrid fromGrid(const TGrid &grid);
    std::string toText() const;

    int index(int col, int row) const { return (col - 1) + (row - 1) * Cols; }
    bool inside(int col, int row) const
    {
        return col >= 1 && col <= Cols && row >= 1 && row <= Rows;
    }
    bool isOpen(int col, int row) const { return Open[size_t(index(col, row))]; }
    char letter(int col, int row) const { return Letters[size_t(index(col, row))]; }

    // The first square of the word through (col, row), as the grid reads it.
    void WordStart(int col, int row, bool across, int &startCol, int &startRow) const;
    // The letters of that word (empty for a square that is not a letter square).
    std::string GetWord(int col, int row, bool across) const;
    // (col, row) is a letter square that carries on the word of the square
    // before it (to the left, or above).
    bool ContinuesWord(int col, int row, bool across) const;
    // A word of two or more squares starts here.
    bool StartsWord(int col, int row, bool across) const;
};
