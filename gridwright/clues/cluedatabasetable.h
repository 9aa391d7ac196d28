#pragma once

// The open clue databases: one object per file, shared by every puzzle that
// names it and counted, so that the last puzzle to let it go frees it.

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

    // The shared database of the file, one more use of it; null after a
    // failure, which the user is told of.
    TClueDatabase *OpenClueDatabase(const QString &FileName);
    // Gives one use back; null is ignored.
    void ReleaseClueDatabase(TClueDatabase *Database);

    int count() const { return int(m_open.size()); }

private:
    struct Entry
    {
        QString key;
        std::unique_ptr<TClueDatabase> database;
    };
    std::vector<Entry> m_open;
};

// Gives one use of a database back to the table that opened it, wherever
// the holder is (a puzzle that closes).
void releaseClueDatabase(TClueDatabase *database);
