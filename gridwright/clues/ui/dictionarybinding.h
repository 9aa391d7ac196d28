#pragma once

#include "gridwright/clues/dictionarylib.h"

// Binds the outside dictionary when it is installed (at start-up, once the
// clue editor exists); the clue editor and the puzzle windows then offer it.
void BindDictionary(const QString &library = TDictionaryLibrary::DefaultName);
// Tells the dictionary that the program ends.
void ReleaseDictionary();
