#pragma once

#include "gridwright/clues/dictionarylib.h"

class TEditDi;

// Binds the outside dictionary when it is installed (at start-up, once the
// clue editor exists); the clue editor, when there is one, and the puzzle
// windows then offer it.
void BindDictionary(TEditDi *editor, const QString &library = TDictionaryLibrary::DefaultName);
// Tells the dictionary that the program ends.
void ReleaseDictionary(TEditDi *editor);
