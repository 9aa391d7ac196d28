#include "fontpitch.h"

#include <QFontMetricsF>
#include <QStringView>

#include <algorithm>

namespace platform {

bool isMonospaced(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The narrowest and the widest letters of a proportional font, in both
    // cases, and the blank that parts the letters of a word-search row.
    const QStringView letters = u"iIlmMW ";
    const qreal advance = metrics.horizontalAdvance(letters.front());
    return advance > 0 && std::all_of(letters.begin(), letters.end(), [&](QChar c) {
               return qFuzzyCompare(metrics.horizontalAdvance(c), advance);
           });
}

} // namespace platform
