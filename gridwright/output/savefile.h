#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a new file beside path and renames it into place, so a
// failure leaves whatever was there whole. Throws platform::Error, with the
// caption given, when it cannot.
void saveFileInPlace(const QString &path, const QByteArray &bytes, const QString &caption = {});
