#pragma once

#include <QString>

// The pages and copies to print as the print options give them, each
// corrected into range rather than refused.
struct PrintRange
{
    // The texts the dialog shows after the corrections.
    QString firstText;
    QString lastText;
    QString copiesText;
    int First = 1;
    int Last = 1;
    int Copies = 1;
};

// More copies than this are taken for a slip of the keyboard.
constexpr int MaxCopies = 99;

// With all set, every page. A first page that is no number or below 1 is 1;
// a last page that is no number or above the count is the count; a first
// page past the last becomes the last; copies that are no number or below 1
// are 1. The numbers are rounded to whole ones and kept within the document.
PrintRange printRange(bool all, const QString &first, const QString &last, const QString &copies,
                      int pageCount);
