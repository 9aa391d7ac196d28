#include "programicon.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>

QPixmap ExtractProgramIcon(const QString &fileName, int iconIndex)
{
    const QFileInfo info(fileName);
    if (iconIndex != 0 || !info.isFile())
        return {};
    // Desktop themes name a program's icon after its executable; failing
    // that, the desktop's icon for the file itself.
    QIcon icon = QIcon::fromTheme(info.completeBaseName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(info);
    if (icon.isNull())
        return {};
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), 1.0);
    if (pixmap.isNull() || pixmap.size() == QSize(16, 16))
        return pixmap;
    // A theme without a 16-pixel size gives a smaller or oblong picture.
    QPixmap square(16, 16);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    const QPixmap fitted = pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap((16 - fitted.width()) / 2, (16 - fitted.height()) / 2, fitted);
    return square;
}
