#pragma once

#include "generationrun.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Letterloom1;
struct PuzzleCell;

// The smallest and largest column and row that hold a letter; all -1 for a
// grid without letters.
struct GridExtent
{
    int MinColumn = -1;
    int MinRow = -1;
    int MaxColumn = -1;
    int MaxRow = -1;

    bool isEmpty() const { return MaxColumn < 0; }
};

// Lays the words of the open list crosswise on an N x N grid (N = ArrayDim):
// a first word near the centre, then each further word where it makes the
// most crossings, and, when nothing crosses any more and orphans are
// allowed, one word standing apart before the crossing rounds start again.
// The grid goes into the list's PuzzleArray, indexed [column][row]; the
// working arrays and the extent stay here for the picture.
class CrosswordGenerator
{
public:
    // The generator's part of a generation run. False when no word of the
    // list fits the grid, so nothing was placed.
    bool CreateCrossword(Letterloom1 &list, RunContext &run);
    // Allocates the run's arrays for the list and the size and clears the
    // grid, the search copies and the per-word state.
    void startRun(Letterloom1 &list, RunContext &run);

    void InitializeArray();
    void InitializePuzLines();
    void RefreshLines();
    void DownPass(int W);
    void AcrossPass(int W);
    void FitWordAnywhere(int W);
    void CenterPuzzle();

    // Crossings of a word laid over Mask (the cells it would take) between
    // the parallel lines Side1 and Side2, or -1 when it cannot stand there.
    // All four are in capitals and of the word's length.
    static int CheckMatch(std::string_view Word, std::string_view Mask, std::string_view Side1,
                          std::string_view Side2);

    // Word W as the grid compares it: one upper-cased byte of the list's code
    // page per character, without surrounding spaces.
    const std::string &gridWord(int W) const;
    // A word can go into the grid when it has a clue and no blank inside.
    bool isGridWord(int W) const;

    // The centre line (from 1) and the line visited by pass p (from 1) in the
    // two search orders.
    static int centreLine(int N);
    static int lineOrderA(int N, int p);
    static int lineOrderB(int N, int p);

    // Copies of the rows and columns that the searches scan, in capitals,
    // with one empty entry past the last line.
    std::vector<std::string> AcrossLines;
    std::vector<std::string> DownLines;
    std::vector<int> FitScore;
    std::vector<int> FitRow;
    std::vector<int> FitColumn;
    std::vector<int> FitAcross;
    GridExtent Extent;

private:
    void pass(int W, bool across);
    void fitAnywhere(int W, bool across, int &Best);
    void placeWord(int W);
    void tryCrossing(int W);
    bool placeFirstWord(int &range);
    bool placed(int W) const;
    // Line l (from 0) of the search copies; l = N is the empty entry.
    const std::string &line(bool across, int l) const;
    // Whether cell J of line l belongs to a word across or down; cell J of
    // line l is cell (J, l) of a row, (l, J) of a column.
    bool inWord(bool across, int l, int J, bool acrossWord) const
    {
        const size_t index = across ? J + size_t(l) * N : l + size_t(J) * N;
        return m_inWord[index] & (acrossWord ? InAcross : InDown);
    }

    enum : unsigned char { InAcross = 1, InDown = 2 };

    Letterloom1 *m_list = nullptr;
    RunContext *m_run = nullptr;
    int N = 0;
    int C = 0; // the centre line
    int m_toggle = 0;
    // Per word of the run: the word as the grid compares it, and whether it
    // may go into the grid at all.
    std::vector<std::string> m_gridWords;
    std::vector<bool> m_eligible;
    // Per cell (x + y * N): the word flags, copied with the search lines.
    std::vector<unsigned char> m_inWord;
};

// The crossword as the main window's generation run calls it; the picture is
// drawn from gen after the run.
GeneratorSpec crosswordSpec(std::shared_ptr<CrosswordGenerator> gen);
