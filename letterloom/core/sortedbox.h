#pragma once

#include <QList>
#include <QString>

// The contents of a sorted list control: entries kept in case-insensitive
// order of their text, each with an item number, and a current selection.
// The windows show it; the list module fills it without any widget.
class SortedBox
{
public:
    struct Entry
    {
        QString text;
        int data = 0;
    };

    void clear();
    // Inserts after every entry that compares equal, so equal texts keep the
    // order in which they were added. Returns the new entry's index.
    int addItem(const QString &text, int data);
    void removeAt(int index);
    // Replaces the contents with entries, sorted as addItem would have, in
    // one step (a list of thousands of words loads without quadratic cost).
    void assign(QList<Entry> entries);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry &at(int index) const { return m_entries.at(index); }
    QString text(int index) const { return m_entries.at(index).text; }
    int itemData(int index) const { return m_entries.at(index).data; }
    const QList<Entry> &entries() const { return m_entries; }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; }

private:
    QList<Entry> m_entries;
    int m_current = -1;
};
