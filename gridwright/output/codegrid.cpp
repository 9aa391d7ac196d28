/*
 * Builds a separate two-row key grid for a codeword puzzle, copying the puzzle's border, colours,
 * size ratios, fonts, clue settings and square sizes so that it draws like the puzzle. Its squares
 * are then filled from the puzzle's code table, keeping only the letters that appear in the
 * puzzle's letter squares.
 */
#include "codegrid.h"

#include "gridwright/core/grid.h"

#include <platform/error.h>

#include <QSet>

std::unique_ptr<TGrid> MakeCodeGrid(const TGrid &puzzle)
{
    const int n = int(puzzle.Alphabet.size());
    if (n == 0) {
        throw platform::Error(
            QStringLiteral("The puzzle has no alphabet, so it has no code grid.\r\n"
                           "Set its alphabet in the clue properties first."),
            QStringLiteral("Code grid"));
    }
    // Half the alphabet length, rounded up, gives the columns of a two-row grid. An alphabet of 5
    // makes 3 columns and 6 squares, which is one more than the codes.
    auto key = std::make_unique<TGrid>((n + 1) / 2, 2, QString());
    key->ThickBorder = puzzle.ThickBorder;
    key->LineColor = puzzle.LineColor;
    key->BlockColor = puzzle.BlockColor;
    const std::int32_t ratios[4]
        = { puzzle.LetterSize, puzzle.LineWidthRatio, puzzle.NumberSize, puzzle.BarWidthRatio };
    key->SetSizeRatios(ratios);
    key->ClueFormat = puzzle.ClueFormat;
    key->AcrossHeading = puzzle.AcrossHeading;
    key->DownHeading = puzzle.DownHeading;
    key->ClueNumbering = puzzle.ClueNumbering;
    key->AcrossLetter = puzzle.AcrossLetter;
    key->DownLetter = puzzle.DownLetter;
    key->LinkedClueText = puzzle.LinkedClueText;
    key->Alphabet = puzzle.Alphabet;
    key->FillInText = puzzle.FillInText;
    key->ClueFont = puzzle.ClueFont;
    key->SetGridFont(puzzle.GetGridFont());
    key->GridFontColor = puzzle.GridFontColor;
    key->PuzzleSquareSize = puzzle.PuzzleSquareSize;
    key->SolutionSquareSize = puzzle.SolutionSquareSize;
    key->Numbering = nmSequential;

    QSet<char> used;
    for (const auto &s : puzzle.Squares) {
        if (s->SquareType == sqLetter)
            used.insert(s->Letter);
    }
    // Code k is the k-th letter of the code table; a table shorter than the
    // alphabet leaves the codes it lacks empty.
    for (int k = 1; k <= n && k <= puzzle.CodeTable.size(); ++k) {
        const char letter = puzzle.CodeTable[k - 1];
        if (letter != EmptyLetter && used.contains(letter))
            key->Squares[std::size_t(k - 1)]->Letter = letter;
    }
    // With an odd alphabet, the spare last square holds no code, so it is marked to take no
    // number; for 5 codes that is square index 5.
    if (n % 2)
        key->Squares[std::size_t(n)]->NoNumber = true;
    return key;
}
