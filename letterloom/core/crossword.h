#pragma once

#include <QString>

#include <string>
#include <vector>

namespace letterloom {

// One cell of a generated grid. Letter is a space for an empty cell; the word
// fields hold an index into the list's words, -1 for none (0 is a word).
struct PuzzleCell
{
    char Letter = ' ';
    bool InDownWord = false;
    bool InAcrossWord = false;
    int AcrossWord = -1;
    int DownWord = -1;
    QString ClueNumber;
};

// The square grid of a run, addressed (x, y) with x the column and y the row,
// both 0 .. size - 1.
class PuzzleGrid
{
public:
    PuzzleGrid() = default;
    explicit PuzzleGrid(int size) : m_size(size), m_cells(size_t(size) * size) { }

    int size() const { return m_size; }
    PuzzleCell &at(int x, int y) { return m_cells[size_t(y) * m_size + x]; }
    const PuzzleCell &at(int x, int y) const { return m_cells[size_t(y) * m_size + x]; }

private:
    int m_size = 0;
    std::vector<PuzzleCell> m_cells;
};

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

// What the generator reads of the open list and writes back into it.
struct CrosswordWords
{
    std::vector<std::string> Words;
    std::vector<std::string> Definitions;
    // Indexes into Words of the live words, longest word first.
    std::vector<int> lengthOrder;
    // Per word: drawn already in this run, and standing in the grid.
    std::vector<bool> WordUsed;
    std::vector<bool> WordPlaced;
};

// What a generation run offers the generator: the word draw, the Stop
// request, the progress line and the event pump.
class GenerationContext
{
public:
    virtual ~GenerationContext() = default;
    // Index of a word among the first range entries of the length order, or
    // -1 when nothing can be drawn.
    virtual int PickRandomWord(int range) = 0;
    virtual bool stopRequested() = 0;
    virtual void setProgress(const QString &text) = 0;
    virtual void processEvents() = 0;
};

struct CrosswordSettings
{
    int size = 25; // N, the cells across and down
    int maxWordCount = 1;
    bool allowOrphans = true;
};

// Lays the words of a list crosswise on an N x N grid: a first word near the
// centre, then each further word where it makes the most crossings, and,
// when nothing crosses any more and orphans are allowed, one word standing
// apart before the crossing rounds start again.
class CrosswordGenerator
{
public:
    CrosswordGenerator(CrosswordWords &words, GenerationContext &context,
                       const CrosswordSettings &settings);

    // The whole run after the frame's checks. False when no word of the list
    // fits the grid at all, so nothing was placed.
    bool CreateCrossword();
    // Allocates the run's arrays for the list and the size and clears the
    // grid, the search copies and the per-word state.
    void startRun();

    void InitializeArray();
    void InitializePuzLines();
    void RefreshLines();
    void DownPass(int W);
    void AcrossPass(int W);
    void FitWordAnywhere(int W);
    void CenterPuzzle();

    // Crossings of a word laid over Mask (the cells it would take) between
    // the parallel lines Side1 and Side2, or -1 when it cannot stand there.
    // All four are upper-cased already, of the word's length.
    static int CheckMatch(const std::string &Word, const std::string &Mask,
                          const std::string &Side1, const std::string &Side2);

    // The word of W as the grid compares it: upper-cased byte by byte,
    // without surrounding spaces.
    std::string gridWord(int W) const;
    // A word can go into the grid when it has a clue and no blank inside.
    bool isGridWord(int W) const;

    // The centre line (1-based) and the line visited by pass p (1-based) in
    // the two search orders.
    static int centreLine(int N);
    static int lineOrderA(int N, int p);
    static int lineOrderB(int N, int p);

    int size() const { return N; }

    PuzzleGrid PuzzleArray;
    int PuzzleWordCount = 0;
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
    void placeWord(int W);
    void tryCrossing(int W);
    bool placeFirstWord(int &range);
    void pass(int W, bool across);
    void fitAnywhere(int W, bool across, int &Best);
    // Line l (0-based) of the search copies; l = N is the empty entry.
    const std::string &line(bool across, int l) const;
    PuzzleCell &cell(bool across, int l, int J);

    CrosswordWords &m_words;
    GenerationContext &m_context;
    CrosswordSettings m_settings;
    int N = 0;
    int m_toggle = 0;
};

// Rounds to the nearest whole number, an exact half to the even neighbour.
int roundHalfEven(double value);

} // namespace letterloom
