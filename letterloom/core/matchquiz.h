#pragma once

#include "generationrun.h"

class Letterloom1;

// Chooses up to MaxWordCount words that have a definition, none twice and no
// two with the same definition (letter case ignored): first by random draws
// over the whole list, then, when the draws end without enough, from the
// longest word to the shortest among those never drawn. With distinctWords
// no word is chosen whose letters, case ignored, stand in the puzzle already,
// even from another record; a list with fewer such words gives fewer rows.
// They go into DefinitionOrder in the order chosen; PuzzleWordCount counts
// them.
void chooseWords(Letterloom1 &list, RunContext &run, bool distinctWords = false);

// Puts the chosen words in shuffled order beside their definitions: row k of
// the word column shows WordOrder[k], whose definition is row
// AnswerNumber[k] - 1. Each word goes to the first free row at or after a
// random one, wrapping round.
void shuffleWords(Letterloom1 &list, RandomSource &random);

// The word-to-definition matching puzzle: the words chosen and shuffled.
void SetUpMatch(Letterloom1 &list, RunContext &run);
// The vocabulary quiz: the words chosen, kept in the order chosen.
void SetUpQuiz(Letterloom1 &list, RunContext &run);

// The two as the main window's generation run calls them.
GeneratorSpec matchSpec();
GeneratorSpec quizSpec();
