#pragma once

#include "colors.h"
#include <QString>

class QPainter;

// Drawing primitives of the grid painters. Coordinates are the painters'
// own: rectangles run from their first to their second corner, excluding the
// far edges, and y may grow upwards when the caller's transform flips it.
namespace gridcanvas {

// Fills the rectangle between two corners in either order with the
// painter's brush style in color.
void fillRect(QPainter &canvas, int x1, int y1, int x2, int y2, TColor color);

// Writes text with its top at top, centred on x or starting at x, upright
// even when the painter's transform turns y upwards.
void textOut(QPainter &canvas, int x, int top, const QString &text, bool centred);

// The square's letter as the user sees it.
QString letterText(char letter);

// The pixel height for a font asked for as a character height; a zero
// height would make Qt fall back to a default size.
int fontPixels(int height);

} // namespace gridcanvas
