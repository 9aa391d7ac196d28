/*
 * Checks printRange, which corrects the all-pages choice and the first, last and copies texts
 * against the document's page count. It gives back the texts to show and the numbers to print
 * with.
 */
#include "letterloom/core/printrange.h"

#include <gtest/gtest.h>

TEST(PrintRangeTest, EntriesAreCorrectedIntoTheDocument)
{
    const struct
    {
        // When set, the page boxes give way to 1 and the page count, and only the copies text is
        // read.
        bool all;
        QString first, last, copies;
        int pages;
        // The texts need not match the numbers: "2.5" and "3.5" stay as written while 2 and 4 are
        // used, a last page of "0" is shown as "0" for both boxes but prints page 1, and 100000
        // copies stay as text while the number is capped at MaxCopies.
        QString firstText, lastText, copiesText;
        int First, Last, Copies;
    } cases[] = {
        { false, "abc", "3", "1", 3, "1", "3", "1", 1, 3, 1 },
        { false, "1", "99", "1", 3, "1", "3", "1", 1, 3, 1 },
        { false, "3", "2", "1", 3, "2", "2", "1", 2, 2, 1 },
        { false, "1", "1", "0", 3, "1", "1", "1", 1, 1, 1 },
        { false, "9", "12", "1", 20, "9", "12", "1", 9, 12, 1 },
        { false, "0", "", "x", 4, "1", "4", "1", 1, 4, 1 },
        { false, "2.5", "3.5", "2", 5, "2.5", "3.5", "2", 2, 4, 2 },
        // All pages, whatever stands in the boxes.
        { true, "7", "2", "3", 5, "1", "5", "3", 1, 5, 3 },
        // Copies are capped; a last page of 0 still prints the first page.
        { false, "1", "2", "100000", 3, "1", "2", "100000", 1, 2, MaxCopies },
        { false, "1", "0", "1", 3, "0", "0", "1", 1, 1, 1 },
        { false, "1", "inf", "nan", 3, "1", "3", "1", 1, 3, 1 },
    };
    for (const auto &c : cases) {
        // Names the row by its inputs in any failure.
        SCOPED_TRACE((c.first + " to " + c.last + " x" + c.copies).toStdString());
        const PrintRange r = printRange(c.all, c.first, c.last, c.copies, c.pages);
        EXPECT_EQ(r.firstText, c.firstText);
        EXPECT_EQ(r.lastText, c.lastText);
        EXPECT_EQ(r.copiesText, c.copiesText);
        EXPECT_EQ(r.First, c.First);
        EXPECT_EQ(r.Last, c.Last);
        EXPECT_EQ(r.Copies, c.Copies);
    }
}
