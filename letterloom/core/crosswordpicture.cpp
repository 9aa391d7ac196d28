#include "crosswordpicture.h"

#include "platform/codepage.h"

#include <QFont>
#include <QPainter>

namespace letterloom {

namespace {

constexpr int TwipsPerInch = 1440;
// Box outlines are one screen pixel wide at 96 dots per inch.
constexpr int OutlineTwips = TwipsPerInch / 96;

// Sizes in the painter's units, which are twips.
QFont fontOfPoints(const QString &family, int points, bool bold, QFont::StyleHint hint)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(points * TwipsPerInch / 72);
    font.setBold(bold);
    return font;
}

void drawBackground(QPainter &painter, const CrosswordBackground &background)
{
    painter.fillRect(QRect(0, 0, PictureTwips, PictureTwips), background.color);
    if (background.picture.isNull())
        return;
    const QSizeF size = twipsSize(background.picture);
    switch (background.mode) {
    case BackgroundMode::Tile:
        Tilepaper(painter, background.picture);
        break;
    case BackgroundMode::UpperLeft:
        painter.drawImage(QRectF(QPointF(0, 0), size), background.picture);
        break;
    case BackgroundMode::Center: {
        const QPointF corner(roundHalfEven((PictureTwips - size.width()) / 2),
                             roundHalfEven((PictureTwips - size.height()) / 2));
        painter.drawImage(QRectF(corner, size), background.picture);
        break;
    }
    }
}

} // namespace

QSizeF twipsSize(const QImage &image)
{
    const auto twips = [](int pixels, int dotsPerMeter) {
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
        return double(roundHalfEven(pixels * TwipsPerInch / dpi));
    };
    return QSizeF(twips(image.width(), image.dotsPerMeterX()),
                  twips(image.height(), image.dotsPerMeterY()));
}

void Tilepaper(QPainter &painter, const QImage &tile)
{
    const QSizeF size = twipsSize(tile);
    if (size.width() < 1 || size.height() < 1)
        return;
    for (double X = 0; X <= PictureTwips; X += size.width()) {
        for (double Y = 0; Y <= PictureTwips; Y += size.height())
            painter.drawImage(QRectF(QPointF(X, Y), size), tile);
    }
}

void MakeCPPicture(QPainter &painter, const PuzzleGrid &grid, const GridExtent &extent, bool Key,
                   const CrosswordBackground &background)
{
    painter.save();
    drawBackground(painter, background);
    painter.setFont(
        Key ? fontOfPoints(QStringLiteral("MS Sans Serif"), 12, true, QFont::SansSerif)
            : fontOfPoints(QStringLiteral("MS Serif"), ClueNumberPointSize, false, QFont::Serif));
    // A grid without letters, or one the extent does not belong to, leaves
    // just the background.
    const bool inside = extent.MinColumn >= 0 && extent.MinRow >= 0
        && extent.MaxColumn < grid.size() && extent.MaxRow < grid.size()
        && extent.MinColumn <= extent.MaxColumn && extent.MinRow <= extent.MaxRow;
    if (!inside) {
        painter.restore();
        return;
    }

    const int width = extent.MaxColumn - extent.MinColumn;
    const int height = extent.MaxRow - extent.MinRow;
    int Cols = 1 + width;
    int Rows = 1 + height;
    int ColPad = 0;
    int RowPad = 0;
    // The drawn area is square, the shorter side of the grid centred in it.
    if (Cols > Rows) {
        RowPad = roundHalfEven((Cols - Rows) / 2.0);
        Rows = Cols;
    } else {
        ColPad = roundHalfEven((Rows - Cols) / 2.0);
        Cols = Rows;
    }
    const int Cell = roundHalfEven(double(GridTwips) / Cols);

    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            if (c < ColPad || r < RowPad || c > ColPad + width || r > RowPad + height)
                continue;
            const PuzzleCell &cell
                = grid.at(c + extent.MinColumn - ColPad, r + extent.MinRow - RowPad);
            if (cell.Letter == ' ')
                continue;
            const QRect box(c * Cell, r * Cell, Cell, Cell);
            painter.setPen(QPen(background.color, OutlineTwips));
            painter.setBrush(Qt::white);
            painter.drawRect(box);
            painter.setPen(Qt::black);
            if (Key) {
                const platform::CodePage &codePage = platform::defaultCodePage();
                const QChar letter(codePage.toUnicode(codePage.upper(cell.Letter)));
                painter.drawText(box, Qt::AlignCenter, QString(letter));
            } else if (cell.AcrossWord >= 0 || cell.DownWord >= 0) {
                painter.drawText(box.adjusted(30, 30, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 cell.ClueNumber);
            }
        }
    }
    painter.restore();
}

QImage crosswordImage(const PuzzleGrid &grid, const GridExtent &extent, bool Key,
                      const CrosswordBackground &background, int dotsPerInch)
{
    const int side = roundHalfEven(double(PictureTwips) * dotsPerInch / TwipsPerInch);
    QImage image(side, side, QImage::Format_RGB32);
    const int dotsPerMeter = roundHalfEven(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(dotsPerInch) / TwipsPerInch, double(dotsPerInch) / TwipsPerInch);
    MakeCPPicture(painter, grid, extent, Key, background);
    return image;
}

} // namespace letterloom
