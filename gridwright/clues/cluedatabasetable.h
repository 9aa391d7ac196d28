#pragma once

// The open clue databases: one object per file, shared by every puzzle that
// names it. The puzzles hold it; the table only finds it again by file
// name, so the last puzzle to let it go closes it.

#include <QString>

#include <memory>
#include <vector>

class TClueDatabase;

class TClueDatabaseTable
{
public:
    TClueDatabaseTable();
    ~TClueDatabaseTable();

    TClueDatabaseTable(const TClueDatabaseTable &) = delete;
    TClueDatabaseTable &operator=(const TClueDatabaseTable &) = delete;

    // The database of the file, the one a puzzle already holds when one
    // does; null after a failure, which the user is told of.
    std::shared_ptr<TClueDatabase> OpenClueDatabase(const QString &FileName);

    // The databases that some puzzle holds open.
    int count() const;

private:
    struct Entry
    {
        QString key;
        std::weak_ptr<TClueDatabase> database;
    };
    std::vector<Entry> m_open;
};
