#include "crosswordpicture.h"

#include "gridletter.h"
#include "letterloom1.h"
#include "llround.h"
#include "puzzleoptions.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

using letterloom::roundHalfEven;

namespace {

constexpr int TwipsPerInch = 1440;
// Box outlines are one screen pixel wide at 96 dots per inch.
constexpr int OutlineTwips = TwipsPerInch / 96;

// Sizes in the painter's units, which are twips.
QFont fontOfTwips(const QString &family, int twips, bool bold, QFont::StyleHint hint)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(std::max(1, twips));
    font.setBold(bold);
    // Measured as drawn, whatever the device's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont fontOfPoints(const QString &family, int points, bool bold, QFont::StyleHint hint)
{
    return fontOfTwips(family, points * TwipsPerInch / 72, bold, hint);
}

// The clue numbers stay in the top left corner, as printed crosswords have
// them, so the square keeps room for the letter to be written in: never more
// than a third of the square high (the digits then take about a quarter),
// and never larger than their point size, however big the squares.
int clueNumberTwips(int cell)
{
    return std::min(ClueNumberPointSize * TwipsPerInch / 72, cell / 3);
}

// How far in from the box's corner a clue number starts: 30 twips, less in
// boxes too small to spare them, but always clear of the outline.
int clueNumberInset(int cell)
{
    return std::clamp(cell / 10, OutlineTwips, 30);
}

// Where the baseline of a text starts in a box at the origin.
using Placement = std::function<QPointF(const QFontMetricsF &, const QString &)>;

// The font at the largest size up to its own at which every text, placed in
// a box of cell twips, stays inside the box and clear of its outline: where
// the boxes are large the font is kept, where they are small the texts get
// smaller with them, since a text spilling over its box runs into the next.
// What must stay inside is the ink of the text, not its line: a font's line
// is far taller than its letters (some fonts' by more than a third of their
// size), and the line would shrink letters that fit with room to spare.
QFont fittingFont(QFont font, const QStringList &texts, int cell, const Placement &place)
{
    const QRectF room = QRectF(0, 0, cell, cell)
                            .adjusted(OutlineTwips, OutlineTwips, -OutlineTwips, -OutlineTwips);
    const auto fits = [&](int twips) {
        font.setPixelSize(twips);
        const QFontMetricsF metrics(font);
        return std::all_of(texts.begin(), texts.end(), [&](const QString &text) {
            return room.contains(metrics.tightBoundingRect(text).translated(place(metrics, text)));
        });
    };
    int largest = std::max(1, font.pixelSize());
    if (texts.isEmpty() || fits(largest))
        return font;
    // Texts grow with their size, so the sizes that fit are those below
    // the first that does not.
    int low = 1;
    while (low < largest) {
        const int middle = low + (largest - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            largest = middle - 1;
    }
    font.setPixelSize(low);
    return font;
}

double dotsPerInch(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
}

void drawBackground(QPainter &painter, const PuzzleOptions &options)
{
    painter.fillRect(QRect(0, 0, PictureTwips, PictureTwips), options.backgroundColor);
    const QImage &picture = options.backgroundPicture;
    if (picture.isNull())
        return;
    const QSizeF size = twipsSize(picture);
    switch (options.backgroundMode) {
    case BackgroundMode::Tile: {
        // Tiles at their own size: in the picture's pixels for the tiling.
        painter.save();
        double sx = TwipsPerInch / dotsPerInch(picture.dotsPerMeterX());
        double sy = TwipsPerInch / dotsPerInch(picture.dotsPerMeterY());
        // But never smaller than a pixel of the device: a picture may claim
        // any resolution, and at one finer than the device's its copies
        // would be drawn by the billion, each too small to show.
        const QTransform device = painter.deviceTransform();
        const double pixelsPerTwipX = std::hypot(device.m11(), device.m12());
        const double pixelsPerTwipY = std::hypot(device.m21(), device.m22());
        // A device that shows nothing shows no copy either.
        if (pixelsPerTwipX > 0 && pixelsPerTwipY > 0) {
            sx = std::max(sx, 1 / (pixelsPerTwipX * picture.width()));
            sy = std::max(sy, 1 / (pixelsPerTwipY * picture.height()));
            painter.scale(sx, sy);
            Tilepaper(painter,
                      QSize(int(std::ceil(PictureTwips / sx)), int(std::ceil(PictureTwips / sy))),
                      picture);
        }
        painter.restore();
        break;
    }
    case BackgroundMode::UpperLeft:
        painter.drawImage(QRectF(QPointF(0, 0), size), picture);
        break;
    case BackgroundMode::Center: {
        const QPointF corner(roundHalfEven((PictureTwips - size.width()) / 2),
                             roundHalfEven((PictureTwips - size.height()) / 2));
        painter.drawImage(QRectF(corner, size), picture);
        break;
    }
    }
}

// Calls draw(cell, box) for every grid cell that holds a letter, with its box
// in the picture; returns the size of a box, 0 when there are none.
int forEachLetterBox(const QList<QList<PuzzleCell>> &PuzzleArray, const GridExtent &extent,
                     const std::function<void(const PuzzleCell &, const QRect &)> &draw)
{
    // A grid without letters, or one the extent does not belong to, has no
    // boxes.
    const auto holds = [&](int x, int y) {
        return x >= 0 && x < PuzzleArray.size() && y >= 0 && y < PuzzleArray.at(x).size();
    };
    if (extent.isEmpty() || extent.MinColumn > extent.MaxColumn || extent.MinRow > extent.MaxRow
        || !holds(extent.MinColumn, extent.MinRow) || !holds(extent.MaxColumn, extent.MaxRow))
        return 0;

    const int width = extent.MaxColumn - extent.MinColumn;
    const int height = extent.MaxRow - extent.MinRow;
    int Cols = 1 + width;
    int Rows = 1 + height;
    int ColPad = 0;
    int RowPad = 0;
    // The drawn area is square, the shorter side of the grid centred in it.
    if (Cols > Rows) {
        RowPad = int(roundHalfEven((Cols - Rows) / 2.0));
        Rows = Cols;
    } else {
        ColPad = int(roundHalfEven((Rows - Cols) / 2.0));
        Cols = Rows;
    }
    const int Cell = int(roundHalfEven(double(GridTwips) / Cols));
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            if (c < ColPad || r < RowPad || c > ColPad + width || r > RowPad + height)
                continue;
            const PuzzleCell &cell
                = PuzzleArray.at(c + extent.MinColumn - ColPad).at(r + extent.MinRow - RowPad);
            if (cell.Letter != QLatin1Char(' '))
                draw(cell, QRect(c * Cell, r * Cell, Cell, Cell));
        }
    }
    return Cell;
}

} // namespace

QSizeF twipsSize(const QImage &image)
{
    return QSizeF(
        roundHalfEven(image.width() * TwipsPerInch / dotsPerInch(image.dotsPerMeterX())),
        roundHalfEven(image.height() * TwipsPerInch / dotsPerInch(image.dotsPerMeterY())));
}

QList<PictureText> crosswordTexts(const QList<QList<PuzzleCell>> &PuzzleArray,
                                  const GridExtent &extent, bool Key)
{
    QList<std::pair<QString, QRect>> texts;
    const int Cell = forEachLetterBox(
        PuzzleArray, extent, [&](const PuzzleCell &cell, const QRect &box) {
            if (Key) {
                // In capitals of the list's code page, as the grid compares.
                texts.append({ QString(capitalLetter(cell.Letter)), box });
            } else if ((cell.AcrossWord >= 0 || cell.DownWord >= 0) && !cell.ClueNumber.isEmpty()) {
                texts.append({ cell.ClueNumber, box });
            }
        });
    QStringList distinct;
    for (const auto &text : std::as_const(texts))
        if (!distinct.contains(text.first))
            distinct.append(text.first);

    // The key's letters are centred in their boxes by their advance and
    // their line's height; the numbers start at the box's top left corner.
    const int inset = clueNumberInset(Cell);
    const Placement place = Key
        ? Placement([Cell](const QFontMetricsF &metrics, const QString &text) {
              return QPointF((Cell - metrics.horizontalAdvance(text)) / 2,
                             (Cell - metrics.height()) / 2 + metrics.ascent());
          })
        : Placement([inset](const QFontMetricsF &metrics, const QString &) {
              return QPointF(inset, inset + metrics.ascent());
          });
    const QFont font = fittingFont(
        Key ? fontOfPoints(QStringLiteral("MS Sans Serif"), 12, true, QFont::SansSerif)
            : fontOfTwips(QStringLiteral("MS Serif"), clueNumberTwips(Cell), false, QFont::Serif),
        distinct, Cell, place);
    const QFontMetricsF metrics(font);
    QList<PictureText> placed;
    placed.reserve(texts.size());
    for (const auto &[text, box] : std::as_const(texts))
        placed.append({ text, font, box.topLeft() + place(metrics, text), box });
    return placed;
}

void MakeCPPicture(QPainter &painter, const QList<QList<PuzzleCell>> &PuzzleArray,
                   const GridExtent &extent, bool Key, const PuzzleOptions &options)
{
    painter.save();
    drawBackground(painter, options);
    // Black outlines and texts: in the background's colour the squares
    // would vanish into a white or pale background.
    painter.setPen(QPen(Qt::black, OutlineTwips));
    painter.setBrush(Qt::white);
    painter.drawRects(crosswordBoxes(PuzzleArray, extent));
    for (const PictureText &text : crosswordTexts(PuzzleArray, extent, Key)) {
        painter.setFont(text.font);
        painter.drawText(text.origin, text.text);
    }
    painter.restore();
}

QList<QRect> crosswordBoxes(const QList<QList<PuzzleCell>> &PuzzleArray, const GridExtent &extent)
{
    QList<QRect> boxes;
    forEachLetterBox(PuzzleArray, extent,
                     [&](const PuzzleCell &, const QRect &box) { boxes.append(box); });
    return boxes;
}

QImage crosswordImage(const QList<QList<PuzzleCell>> &PuzzleArray, const GridExtent &extent,
                      bool Key, const PuzzleOptions &options, int dotsPerInch)
{
    const int side = int(roundHalfEven(double(PictureTwips) * dotsPerInch / TwipsPerInch));
    QImage image(side, side, QImage::Format_RGB32);
    const int dotsPerMeter = int(roundHalfEven(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(dotsPerInch) / TwipsPerInch, double(dotsPerInch) / TwipsPerInch);
    MakeCPPicture(painter, PuzzleArray, extent, Key, options);
    return image;
}
