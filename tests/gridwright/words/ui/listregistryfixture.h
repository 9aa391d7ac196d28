#pragma once

// Lists a test made, as the windows that search the program's lists see
// them.

#include "gridwright/words/wordlistregistry.h"

class FixedListRegistry : public TWordListRegistry
{
public:
    TWordListEntries entries;

    TWordListEntries lists() const override { return entries; }
};
