#pragma once

// What a copy, an export or a picture is of: the tags of the "Copy to
// Clipboard" items, and the kinds of the list and picture routines.
namespace OutputKind {
enum : int {
    Puzzle = 0,
    Clues = 1,
    Solution = 2,
    NumberedSolution = 3,
    Answers = 4,
    Explanations = 5,
    CodeGrid = 6,
    CodeSolution = 7,
    FillInWords = 8,
};
} // namespace OutputKind
