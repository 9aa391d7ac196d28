#pragma once

#include "generatorfixture.h"
#include "letterloom/core/crossword.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/matchquiz.h"
#include "letterloom/core/sheets.h"
#include "letterloom/core/wordsearch.h"

// Makes the puzzle of the request's type from the fixture's list, as Create
// does (the crossword with its picture), and builds its sheet into doc.
inline void composeSheet(PageComposer &doc, GeneratorFixture &f, SheetRequest request)
{
    CrosswordGenerator crossword;
    WordSearchGenerator wordSearch;
    switch (request.type) {
    case PuzzleType::Crossword:
        crossword.CreateCrossword(f.list, f.run);
        request.picture = crosswordImage(f.list.PuzzleArray, crossword.Extent, request.key,
                                         PuzzleOptions(), 100);
        break;
    case PuzzleType::WordSearch:
        wordSearch.CreateWordSearch(f.list, f.run);
        break;
    case PuzzleType::Match:
        SetUpMatch(f.list, f.run);
        break;
    case PuzzleType::Quiz:
        SetUpQuiz(f.list, f.run);
        break;
    case PuzzleType::List:
        break;
    }
    RefreshPuzzle(doc, request, f.list, f.random);
}
