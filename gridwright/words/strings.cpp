/*
 * Supplies the two orders, byte-wise ASCII-folded CompareText and locale-collated AnsiCompareText,
 * and the TStrings defaults that build on the virtual Add, Get and PutObject.
 */
#include "strings.h"

#include "platform/codepage.h"

#include <QCollator>

namespace {

unsigned char foldAscii(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are taken as unsigned, so bytes of 0x80 and above sort after ASCII; "abc" against
        // "ABD" gives 'C' minus 'D', which is -1.
        const int d = foldAscii(a[i]) - foldAscii(b[i]);
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    // A collator is costly to make; each thread keeps its own because
    // QCollator is not safe to share.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const platform::CodePage &cp = platform::defaultCodePage();
    // Both sides are decoded through the default code page before collation.
    return collator.compare(cp.toQString(a), cp.toQString(b));
}

int TStrings::AddObject(std::string_view S, void *Object)
{
    const int index = Add(S);
    // The base PutObject does nothing, so a list without objects drops Object.
    PutObject(index, Object);
    return index;
}

void *TStrings::GetObject(int) const
{
    return nullptr;
}

void TStrings::PutObject(int, void *) { }

void TStrings::AddStrings(const TStrings &Source)
{
    for (int i = 0; i < Source.Count(); ++i)
        AddObject(Source.Get(i), Source.GetObject(i));
}

int TStrings::IndexOf(std::string_view S) const
{
    for (int i = 0; i < Count(); ++i) {
        if (AnsiCompareText(Get(i), S) == 0)
            return i;
    }
    return -1;
}
