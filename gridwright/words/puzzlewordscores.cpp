/*
 * Walks every square of the grid for words that start across or down and keeps the complete ones
 * in a std::set, which removes repeats and gives ascending byte order. GetAllWords copies that
 * result into a string list.
 */
#include "puzzlewordscores.h"

#include "wordstringlist.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/square.h"

#include <set>

std::vector<std::string> CompletePuzzleWords(const TGrid &Grid)
{
    std::set<std::string> words;
    for (int row = 1; row <= Grid.Rows; ++row) {
        for (int col = 1; col <= Grid.Cols; ++col) {
            const TSquare *square = Grid.SquareAt(col, row);
            for (const bool across : { true, false }) {
                if (!(across ? square->StartsAcross() : square->StartsDown()))
                    continue;
                const TClue *clue = square->Clue(across);
                // A clue linked with a nonzero PrevCol gives no word of its own.
                if (clue && clue->Link && clue->Link->PrevCol != 0)
                    continue;
                const QByteArray word = Grid.GetWord(QPoint(col, row), across, true);
                // Empty, over-long and partly filled words are left out.
                if (word.isEmpty() || word.size() > MaxWordLength || word.contains(EmptyLetter))
                    continue;
                words.insert(word.toStdString());
            }
        }
    }
    return { words.begin(), words.end() };
}

void GetAllWords(const TGrid &Grid, TWordStringList &List)
{
    List.Clear();
    for (const std::string &word : CompletePuzzleWords(Grid))
        List.Add(word);
}
