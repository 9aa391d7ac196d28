#pragma once

#include "crossword.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace letterloom {

// The crossword picture is 6 inches square; the cells share 6 x 1400 twips of
// it, drawn from its top left corner.
constexpr int PictureTwips = 8640;
constexpr int GridTwips = 8400;
// Point size of the clue numbers, small enough for the top left corner of a
// cell; the title page's wipe uses the same number as its stripe width.
constexpr int ClueNumberPointSize = 10;

enum class BackgroundMode { Tile, UpperLeft, Center };

struct CrosswordBackground
{
    QColor color = QColor(64, 64, 64);
    QImage picture; // none when null
    BackgroundMode mode = BackgroundMode::Center;
};

// Draws the picture of a generated grid in twips (the painter maps twips to
// its device): the letters for the key, else the clue numbers. Cells that
// hold a letter are white boxes; the background shows everywhere else.
void MakeCPPicture(QPainter &painter, const PuzzleGrid &grid, const GridExtent &extent, bool Key,
                   const CrosswordBackground &background);

// Covers the picture with copies of the background picture at its own size.
void Tilepaper(QPainter &painter, const QImage &tile);

// The size of a picture in twips, from its own resolution (96 dpi when it
// names none).
QSizeF twipsSize(const QImage &image);

// The picture as an image at the given resolution, for the screen and the
// preview.
QImage crosswordImage(const PuzzleGrid &grid, const GridExtent &extent, bool Key,
                      const CrosswordBackground &background, int dotsPerInch = 96);

} // namespace letterloom
