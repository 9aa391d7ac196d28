#pragma once

// Which word lists a puzzle searches, and the program-wide limits of word
// searches and anagrams. A puzzle uses at most MaxPuzzleLists lists and
// always keeps at least one while there is one to keep.

#include "gridwright/core/gridhost.h"
#include "gridwright/core/mainsettings.h"

#include <QList>
#include <QString>

namespace platform {
class SettingsKey;
}

constexpr int MaxPuzzleLists = 15;

// The two boxes of the "Word List Usage" dialog: the lists the puzzle could
// use, in name order, and those it uses, in the order chosen.
class ListUsageChoice
{
public:
    // All: every list of the program in name order. With UseAll the puzzle
    // uses the first MaxPuzzleLists of them; otherwise Used, without repeats
    // and cut to MaxPuzzleLists.
    ListUsageChoice(const TWordListEntries &All, const TWordListEntries &Used, bool UseAll);

    const TWordListEntries &Available() const { return m_available; }
    const TWordListEntries &Used() const { return m_used; }

    // Moves the rows of Available to the end of Used, in their order, while
    // Used has room. False when some had to stay for want of room.
    bool Include(QList<int> Rows);
    bool IncludeAll();
    // Moves the rows of Used back to Available; when every row is chosen,
    // the first stays, so the puzzle keeps a list.
    void Exclude(QList<int> Rows);
    // Used becomes the first MaxPuzzleLists lists by name.
    void UseAll();

    bool CanInclude() const { return !m_available.isEmpty(); }
    bool CanExclude() const { return m_used.size() > 1; }

private:
    void makeAvailable(const QPair<QString, TWordList *> &list);

    TWordListEntries m_available;
    TWordListEntries m_used;
};

// The message shown when more lists are chosen than a puzzle can use.
QString TooManyListsMessage();

// Stores the limits, the anagram list and the crossing check as the
// program's defaults ("List Usage", "Anagram List", "Check Intersects").
void WriteListUsageDefaults(platform::SettingsKey &Key, const ListUsageSettings &Usage,
                            const QString &AnagramList, bool CheckIntersects);
