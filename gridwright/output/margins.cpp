#include "margins.h"

#include <QLocale>

#include <cmath>

QString marginText(int hundredths, const QLocale &locale)
{
    return locale.toString(hundredths / 1000.0, 'g', QLocale::FloatingPointShortest);
}

std::optional<int> marginFromText(const QString &text, const QLocale &locale)
{
    // Group separators would let "1,5" pass as 15 where the comma is not
    // the decimal separator.
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double centimetres = strict.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(centimetres))
        return std::nullopt;
    // A half written in decimals is rarely a half in binary; one that close
    // is taken as the half it was written as, and goes to the even neighbour.
    const double thousandths = centimetres * 1000;
    const double below = std::floor(thousandths);
    double value = std::nearbyint(thousandths);
    if (std::abs(thousandths - below - 0.5) < 1e-6)
        value = std::fmod(below, 2) == 0 ? below : below + 1;
    if (value > MaxMargin || value < -MaxMargin)
        return std::nullopt;
    return int(value);
}
