#pragma once

class LQM;

// Resolution of the crossword picture that the preview shows and prints.
constexpr int CrosswordPictureDotsPerInch = 300;

// Makes the crossword generator the main window's run for the crossword type,
// and its picture what "Show Puzzle" and "Show Key" draw into BMP.
void attachCrossword(LQM &window);
