#pragma once

// Re-scoring the words of a puzzle in word lists: the puzzle's complete
// words, each once, handed to the lists' rewrite.

#include <string>
#include <vector>

class TGrid;
class TWordStringList;

// Every complete word of the puzzle: from each square in row order the word
// starting across, then the one starting down, a linked clue's whole chain
// once (the secondary parts of a link give none). Words with an empty square
// and words longer than a list holds are left out. In ascending byte order,
// each word once, the order in which a list stores them.
std::vector<std::string> CompletePuzzleWords(const TGrid &Grid);

// The same words as a string list for ScorePuzzleWords.
void GetAllWords(const TGrid &Grid, TWordStringList &List);
