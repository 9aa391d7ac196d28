#pragma once

#include <QPixmap>
#include <QString>

// The small (16 by 16) icon of a program file, or a null pixmap. A program
// carries one icon here, so only index 0 can give one.
QPixmap ExtractProgramIcon(const QString &fileName, int iconIndex);
