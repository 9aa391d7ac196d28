#pragma once

#include "gridwright/core/ui/colorcombobox.h"

#include <gtest/gtest.h>

// Picks the entry of a colour box that has this colour, as a user would.
inline void chooseColor(TColorComboBox *box, TColor color)
{
    ASSERT_TRUE(box);
    for (int i = 0; i < box->count(); ++i) {
        if (box->EntryColor(i) == color) {
            box->setCurrentIndex(i);
            emit box->activated(i);
            return;
        }
    }
    ADD_FAILURE() << "no entry for " << color;
}
