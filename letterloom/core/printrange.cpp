/*
 * Turns the print dialog's page and copy texts into numbers within the document, correcting each
 * text rather than refusing it. The texts are checked and replaced first. The numbers are then
 * rounded half to even and clamped: last to 1..pageCount, first to 1..last, and copies to
 * 1..MaxCopies.
 */
#include "printrange.h"

#include "llround.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int whole(double value)
{
    // The clamp before the cast keeps the result within int; 1e12 becomes 1e9.
    return int(letterloom::roundHalfEven(std::clamp(value, -1e9, 1e9)));
}

} // namespace

PrintRange printRange(bool all, const QString &first, const QString &last, const QString &copies,
                      int pageCount)
{
    // A page count of 0 or below counts as one page.
    pageCount = std::max(1, pageCount);
    PrintRange r;
    r.firstText = all ? QStringLiteral("1") : first;
    r.lastText = all ? QString::number(pageCount) : last;
    r.copiesText = copies;

    std::optional<double> f = number(r.firstText);
    if (!f || *f < 1) {
        r.firstText = QStringLiteral("1");
        f = 1;
    }
    std::optional<double> l = number(r.lastText);
    if (!l || *l > pageCount) {
        r.lastText = QString::number(pageCount);
        l = pageCount;
    }
    // With first "7" and last "3", first becomes "3".
    if (*f > *l) {
        r.firstText = r.lastText;
        f = l;
    }
    std::optional<double> c = number(r.copiesText);
    if (!c || *c < 1) {
        r.copiesText = QStringLiteral("1");
        c = 1;
    }
    // A last page below 1 or a page past the document has nothing to print.
    r.Last = std::clamp(whole(*l), 1, pageCount);
    // First is clamped after Last, so it never passes it; 2.5 rounds half to even to 2.
    r.First = std::clamp(whole(*f), 1, r.Last);
    r.Copies = std::clamp(whole(*c), 1, MaxCopies);
    return r;
}
