/*
 * Checks that each of the four fill-block tags has its own caption, and that a tag set on the
 * dialog reads back unchanged.
 */
#include "gridwright/core/ui/fillblockdi.h"

#include <gtest/gtest.h>

namespace {

TEST(FillBlockDi, FillBlocksCaptionsNameTheirStartSquare)
{
    TFillBlockDi dialog;
    const QString expected[]
        = { "Fill from (&1,1)", "Fil&ll from (2,1)", "&Fill from (1,2)", "Fill from (&2,2)" };
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_EQ(dialog.Caption(tag), expected[tag]);
        dialog.SetTag(tag);
        EXPECT_EQ(dialog.Tag(), tag);
    }
}

} // namespace
