#pragma once

#include "crossword.h"

#include <QFont>
#include <QImage>
#include <QList>

class QPainter;
struct PuzzleCell;
struct PuzzleOptions;

// The crossword picture is 6 inches square; the cells share 6 x 1400 twips of
// it, drawn from its top left corner.
constexpr int PictureTwips = 8640;
constexpr int GridTwips = 8400;
// The largest point size of the clue numbers; in smaller cells they are
// smaller still, to keep to the top left corner. The title page's wipe uses
// the same number as its stripe width.
constexpr int ClueNumberPointSize = 10;

// Draws the picture of a generated grid in twips (the painter maps twips to
// its device): the letters for the key, else the clue numbers. Cells that
// hold a letter are white boxes outlined in black; the background colour and
// picture of the options show everywhere else.
void MakeCPPicture(QPainter &painter, const QList<QList<PuzzleCell>> &PuzzleArray,
                   const GridExtent &extent, bool Key, const PuzzleOptions &options);

// A text of the picture (a key letter or a clue number) in its box: drawn
// in font with its baseline starting at origin, so that where its letters
// reach can be measured from the font.
struct PictureText
{
    QString text;
    QFont font;
    QPointF origin;
    QRect box;
};

// The texts that MakeCPPicture draws in the boxes: the letters for the key,
// else the clue numbers, each inside its box and clear of its outline. The
// key's letters are 12 point bold and the numbers at most
// ClueNumberPointSize, made smaller where the boxes are smaller than that.
QList<PictureText> crosswordTexts(const QList<QList<PuzzleCell>> &PuzzleArray,
                                  const GridExtent &extent, bool Key);

// The boxes that MakeCPPicture outlines, in twips of the picture. A sheet
// outlines them again over the picture, as lines: shown smaller than its
// pixels, as a preview shows a page, the picture alone can lose them.
QList<QRect> crosswordBoxes(const QList<QList<PuzzleCell>> &PuzzleArray, const GridExtent &extent);

// The size of a picture in twips, from its own resolution (96 dpi when it
// names none).
QSizeF twipsSize(const QImage &image);

// The picture as an image at the given resolution, for the screen and the
// preview.
QImage crosswordImage(const QList<QList<PuzzleCell>> &PuzzleArray, const GridExtent &extent,
                      bool Key, const PuzzleOptions &options, int dotsPerInch = 96);
