#include "lqmwordpuzzles.h"

#include "letterloom/core/matchquiz.h"
#include "letterloom/core/wordsearch.h"
#include "lqm.h"

void attachWordPuzzles(LQM &window)
{
    // The generator lives as long as the window, so its direction counter
    // goes on from run to run.
    window.setGenerator(PuzzleType::WordSearch,
                        wordSearchSpec(std::make_shared<WordSearchGenerator>()));
    window.setGenerator(PuzzleType::Match, matchSpec());
    window.setGenerator(PuzzleType::Quiz, quizSpec());
}
