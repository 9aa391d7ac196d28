/*
 * Keeps entries in case-insensitive order of their text and keeps m_current on the same entry
 * through inserts and removals; assign replaces everything and clears the selection.
 */
#include "sortedbox.h"

#include <algorithm>

void SortedBox::clear()
{
    m_entries.clear();
    m_current = -1;
}

int SortedBox::addItem(const QString &text, int data)
{
    const auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), text,
                                      [](const QString &t, const Entry &e) {
                                          return t.compare(e.text, Qt::CaseInsensitive) < 0;
                                      });
    const int index = int(pos - m_entries.begin());
    m_entries.insert(index, Entry { text, data });
    // An insert at or before the selection moves the selection on. For example, with current 3 and
    // an insert at 2, current becomes 4.
    if (m_current >= index)
        ++m_current;
    return index;
}

void SortedBox::removeAt(int index)
{
    m_entries.removeAt(index);
    // Removing the selected entry leaves nothing selected.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
}

void SortedBox::assign(QList<Entry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    m_entries = std::move(entries);
    m_current = -1;
}
