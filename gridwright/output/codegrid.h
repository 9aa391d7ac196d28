#pragma once

#include <memory>

class TGrid;

// The code key grid of a codeword puzzle: two rows of squares numbered 1 to
// the length of the puzzle's alphabet, square k holding the letter whose
// code is k when the puzzle uses it. It belongs to no window; it borrows the
// puzzle's look so that it prints and renders like the puzzle. Throws
// platform::Error when the puzzle has no alphabet to key.
std::unique_ptr<TGrid> MakeCodeGrid(const TGrid &puzzle);
