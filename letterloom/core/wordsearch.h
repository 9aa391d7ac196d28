#pragma once

#include "generationrun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Letterloom1;
struct PuzzleCell;

// One hidden word: its start cell (line, position), the direction it runs in
// and whether its letters go in from the last to the first.
struct WordSearchPlacement
{
    int word = -1;
    int line = 0;
    int position = 0;
    int direction = 0;
    bool reversed = false;
    int length = 0;

    bool operator==(const WordSearchPlacement &) const = default;
};

// Hides words of the open list in an N x N grid (N = ArrayDim): each word is
// tried at random cells in one of four directions in turn, with reverse
// orientation also alternately backwards, and may share cells that hold the
// same letter. The letters go into the list's PuzzleArray, indexed
// [line][position]; the placed words are marked in WordPlaced.
class WordSearchGenerator
{
public:
    // Attempts at random cells before a word is left out.
    static constexpr int Tries = 200;
    static constexpr int DirectionCount = 4;

    void CreateWordSearch(Letterloom1 &list, RunContext &run);
    // Allocates the grid for the list and the size and clears it and the
    // per-word state.
    void startRun(Letterloom1 &list, RunContext &run);
    // Tries to place word W; true when it now stands in the grid.
    bool FitWordSearchWord(int W);

    // True when every letter of Word meets an empty cell or the same letter
    // in Mask. Both are in capitals (gridLetters) and of the word's length.
    static bool CheckWSFit(std::string_view Word, std::string_view Mask);
    // The step (line, position) from one letter to the next in a direction.
    static int lineStep(int direction);
    static int positionStep(int direction);
    // Whether a word of len letters from (line, position) stays in an N x N
    // grid in that direction.
    static bool hasRoom(int N, int line, int position, int direction, int len);

    // The direction of the next attempt. It goes on from word to word and
    // from run to run, so two runs with the same random numbers can differ.
    int NextDirection = 0;
    // Where the run hid its words, in the order they were placed.
    std::vector<WordSearchPlacement> placements;

private:
    bool placeable(int W) const;

    Letterloom1 *m_list = nullptr;
    RunContext *m_run = nullptr;
    int N = 0;
};

// The word search as the main window's generation run calls it.
GeneratorSpec wordSearchSpec(std::shared_ptr<WordSearchGenerator> gen);

// The grid as a sheet prints it, one string per line of N characters in
// capitals: a hidden word's letter where one stands, else on the answer key
// '_' and on the puzzle a filler letter from 'A' to 'Z', each equally likely.
// N is the size the grid was made with (PuzzleArray holds 0..N).
QStringList wordSearchRows(const QList<QList<PuzzleCell>> &grid, bool key, RandomSource &random);
