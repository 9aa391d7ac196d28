#pragma once

#include <QString>

#include <optional>

class QLocale;

// Page margins are kept in hundredths of a millimetre and edited in
// centimetres as the user's locale writes numbers.
constexpr int MaxMargin = 10000; // 10 cm either way

// The text an edit shows for a margin.
QString marginText(int hundredths, const QLocale &locale);

// The margin an edit's text stands for, rounded to the nearest hundredth of
// a millimetre (a half to the even neighbour); none when the text is not a
// number in the locale's own form or lies beyond 10 cm either way.
std::optional<int> marginFromText(const QString &text, const QLocale &locale);
