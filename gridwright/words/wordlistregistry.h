#pragma once

#include "gridwright/core/gridhost.h"

class QString;
class TWordList;

// The word lists the program has open, as the windows that search them see
// them. The application shell keeps the lists and answers for them.
class TWordListRegistry
{
public:
    virtual ~TWordListRegistry() = default;

    // Every open list under its name, in name order.
    virtual TWordListEntries lists() const = 0;
    // The list of that name, letter case ignored, or null.
    TWordList *find(const QString &name) const;
};
