/*
 * Splits the program's lists between the dialog's two boxes and moves rows across them. Row
 * numbers are cleaned by validRows first, and every list returning to Available goes through
 * makeAvailable's sorted insert, so Available keeps case-insensitive name order while Used keeps
 * the order of adding. WriteListUsageDefaults packs the search limits into one binary settings
 * value.
 */
#include "listusage.h"

#include "platform/settingsstore.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Case-insensitive; the first match, or -1 for none.
int indexOfName(const TWordListEntries &lists, const QString &name)
{
    for (int i = 0; i < lists.size(); ++i) {
        if (lists[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Rows in ascending order, each once, only those that exist.
QList<int> validRows(QList<int> rows, int count)
{
    // Rows {3,1,3,9} with count 4 become {1,3}; the ascending order lets callers remove from the
    // back without shifting rows still to come.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    return rows;
}

} // namespace

ListUsageChoice::ListUsageChoice(const TWordListEntries &All, const TWordListEntries &Used,
                                 bool UseAll)
{
    m_available = All;
    if (UseAll) {
        // Qualified because the bool parameter hides the method; with m_used still empty this
        // takes the first MaxPuzzleLists lists.
        ListUsageChoice::UseAll();
        return;
    }
    for (const auto &list : Used) {
        // A puzzle file may name a list twice, or more lists than fit.
        if (indexOfName(m_used, list.first) >= 0 || m_used.size() >= MaxPuzzleLists)
            continue;
        m_used.append(list);
        const int row = indexOfName(m_available, list.first);
        if (row >= 0)
            m_available.removeAt(row);
    }
}

void ListUsageChoice::makeAvailable(const QPair<QString, TWordList *> &list)
{
    // Needs Available already sorted; a list whose name compares equal to an existing one goes
    // before it.
    const auto at = std::lower_bound(m_available.begin(), m_available.end(), list,
                                     [](const auto &a, const auto &b) {
                                         return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
                                     });
    m_available.insert(at, list);
}

bool ListUsageChoice::Include(QList<int> Rows)
{
    Rows = validRows(Rows, int(m_available.size()));
    bool refused = false;
    QList<int> moved;
    for (int row : std::as_const(Rows)) {
        // With 14 used and rows {0,2,5}, row 0 moves, then the loop stops and Include returns
        // false with rows 2 and 5 left in Available.
        if (m_used.size() >= MaxPuzzleLists) {
            refused = true;
            break;
        }
        m_used.append(m_available[row]);
        moved.append(row);
    }
    // Highest row first, so the lower recorded rows still point at their lists.
    for (auto it = moved.crbegin(); it != moved.crend(); ++it)
        m_available.removeAt(*it);
    return !refused;
}

bool ListUsageChoice::IncludeAll()
{
    QList<int> rows;
    for (int i = 0; i < m_available.size(); ++i)
        rows.append(i);
    return Include(rows);
}

void ListUsageChoice::Exclude(QList<int> Rows)
{
    Rows = validRows(Rows, int(m_used.size()));
    // With every row chosen the lowest stays, so rows {0,1,2} of three move only rows 1 and 2.
    if (!Rows.isEmpty() && Rows.size() == m_used.size())
        Rows.removeFirst();
    for (auto it = Rows.crbegin(); it != Rows.crend(); ++it) {
        makeAvailable(m_used[*it]);
        m_used.removeAt(*it);
    }
}

void ListUsageChoice::UseAll()
{
    for (const auto &list : std::as_const(m_used))
        makeAvailable(list);
    // Every used list is back in Available at this point, so Used becomes the first MaxPuzzleLists
    // names, or all of them when there are fewer.
    m_used = m_available.mid(0, MaxPuzzleLists);
    m_available.remove(0, m_used.size());
}

QString TooManyListsMessage()
{
    return QStringLiteral("You can only select up to %1 lists").arg(MaxPuzzleLists);
}

void WriteListUsageDefaults(platform::SettingsKey &Key, const ListUsageSettings &Usage,
                            const QString &AnagramList, bool CheckIntersects)
{
    // Four 32-bit little-endian integers at offsets 0, 4, 8 and 12 fill the 16 bytes, so the
    // record's layout does not depend on the machine's byte order.
    QByteArray record(16, '\0');
    auto *bytes = reinterpret_cast<uchar *>(record.data());
    qToLittleEndian<std::int32_t>(Usage.MinAnagScore, bytes);
    qToLittleEndian<std::int32_t>(Usage.MaxAnags, bytes + 4);
    qToLittleEndian<std::int32_t>(Usage.MaxNum, bytes + 8);
    qToLittleEndian<std::int32_t>(Usage.MinFindScore, bytes + 12);
    const platform::SettingsKey::Batch batch(Key);
    Key.writeBinary(QStringLiteral("List Usage"), record);
    Key.writeString(QStringLiteral("Anagram List"), AnagramList);
    Key.writeInteger(QStringLiteral("Check Intersects"), CheckIntersects ? 1 : 0);
}
