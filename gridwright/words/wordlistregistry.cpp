/*
 * Finds an open word list by name through lists(), ignoring letter case.
 */
#include "wordlistregistry.h"

TWordList *TWordListRegistry::find(const QString &name) const
{
    for (const auto &[listName, list] : lists()) {
        if (listName.compare(name, Qt::CaseInsensitive) == 0)
            return list;
    }
    return nullptr;
}
