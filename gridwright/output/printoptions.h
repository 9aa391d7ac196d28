#pragma once

// What the Print dialog asks the print run to do.
struct TPrintOptions
{
    bool Headers = true; // on the first page of each copy
    bool EachPage = false; // on every page
    bool Puzzle = true;
    bool CodeGrid = false;
    bool Solution = false;
    bool CodeSol = false;
    bool NumSol = false;
    bool Clues = true;
    bool WithAnswers = false;
    bool FillIn = false;
    bool SeparatePages = false;
    bool Dithered = false; // hashed blocks
    bool Centred = false;
    bool PrintToFile = false;
    bool Collate = false;
    int CopyNum = 1;
};
