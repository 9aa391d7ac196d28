#pragma once

class LQM;

// Makes the word search, the matching puzzle and the quiz the main window's
// runs for their types. "Show Puzzle" and "Show Key" need nothing drawn
// beforehand for them: their sheets read the list's results.
void attachWordPuzzles(LQM &window);
