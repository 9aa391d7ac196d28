#pragma once

#include <cstdint>

class QPainter;
class TSquare;

// Draws the arrows of arrowSet (bit n = TArrowType n) from square, with the
// painter's pen and brush. Clue squares and pictures with an arrow share it.
void DrawArrows(QPainter &canvas, const TSquare &square, std::uint16_t arrowSet, int rightOffset,
                int leftOffset);
