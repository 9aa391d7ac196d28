#pragma once

// The new file of a word-list rewrite. It is written under a unique name
// beside the list and only replaces the list once it is complete and on
// disk, so neither a failure nor a cancel can cost the user the old list.

#include <QString>
#include <QTemporaryFile>

#include <string_view>

struct WordListInfo;

class ListReplacement
{
public:
    // Creates the new file beside ListFileName. Throws WordListError.
    explicit ListReplacement(const QString &ListFileName);
    // Removes the new file unless Commit succeeded.
    ~ListReplacement();

    ListReplacement(const ListReplacement &) = delete;
    ListReplacement &operator=(const ListReplacement &) = delete;

    // Appends bytes; throws WordListError when the disk refuses them.
    void Write(std::string_view Bytes);
    // Appends the info block and fills in the header (TWordList::WriteInfo).
    void WriteInfo(WordListInfo &Info);
    qint64 Pos() const { return m_file.pos(); }

    // Flushes the new file to disk and renames it over the list. Throws
    // WordListError and leaves the list untouched when it cannot.
    void Commit();

    QString TempFileName() const { return m_file.fileName(); }

    // Lets tests make the next rewrite fail as a full disk or a refused
    // rename would, with the system's reason for each.
    enum class Fault { None, Write, Rename };
    static void SetFaultForTesting(Fault fault);

private:
    // Throws the error naming the list, with the system's reason.
    [[noreturn]] void fail(const QString &reason) const;

    QString m_listFileName;
    QTemporaryFile m_file;
    bool m_committed = false;
};
