/*
 * Draws the two title-page pictures in code at the fixed size. The background is a pale page with
 * faint ruled lines. The title is a dark vertical gradient with the program's name above a centred
 * row of letter tiles.
 */
#include "titlepictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QImage titleBackground()
{
    QImage image(TitlePictureWidth, TitlePictureHeight, QImage::Format_RGB888);
    image.fill(QColor(236, 232, 220));
    QPainter p(&image);
    p.setPen(QColor(220, 214, 198));
    // Faint ruled lines, like a page of an exercise book.
    for (int y = 12; y < image.height(); y += 14)
        p.drawLine(0, y, image.width(), y);
    return image;
}

QImage titlePicture()
{
    QImage image(TitlePictureWidth, TitlePictureHeight, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor(32, 58, 112));
    gradient.setColorAt(1, QColor(12, 24, 56));
    // The gradient fills the whole unfilled image.
    p.fillRect(image.rect(), gradient);

    // A strip of letter tiles under the name.
    const QString tiles = QStringLiteral("LETTERLOOM");
    QFont tileFont(QStringLiteral("Sans Serif"));
    tileFont.setPixelSize(16);
    tileFont.setBold(true);
    p.setFont(tileFont);
    const int tile = 24;
    // Centres the row: 10 tiles of 24 pixels with 4-pixel gaps take 280 pixels, so left is (415 -
    // 280) / 2 = 67 after integer division.
    const int left = (image.width() - tiles.size() * (tile + 4)) / 2;
    for (int i = 0; i < tiles.size(); ++i) {
        const QRect r(left + i * (tile + 4), 94, tile, tile);
        p.fillRect(r, QColor(250, 240, 200));
        p.setPen(QColor(12, 24, 56));
        p.drawText(r, Qt::AlignCenter, tiles.mid(i, 1));
    }

    QFont nameFont(QStringLiteral("Serif"));
    nameFont.setPixelSize(52);
    nameFont.setBold(true);
    p.setFont(nameFont);
    p.setPen(QColor(250, 240, 200));
    // The name box spans y 10 to 86, above the tiles at y 94.
    p.drawText(QRect(0, 10, image.width(), 76), Qt::AlignCenter, QStringLiteral("Letterloom"));
    return image;
}
