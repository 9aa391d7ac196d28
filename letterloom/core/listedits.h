#pragma once

#include "platform/error.h"
#include "sortedbox.h"
#include "wordrecord.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class Letterloom1;
class QFile;

// A list file that could not be read or written, or is no word list: the
// run time's error number with the description, for Letterloom1::ReportError.
class ListFailure : public platform::Error
{
public:
    ListFailure(int number, const QString &description)
        : platform::Error(description, QStringLiteral("Letterloom")), m_number(number)
    {
    }

    int number() const noexcept { return m_number; }

private:
    int m_number;
};

// The changes the list editors make to word lists: single records written
// straight into the open list files (a deleted entry only flagged), the
// transfer of entries from the current list (the source) to a second list
// (the destination), and new lists. A list is compacted, with its backup,
// when its editor is left. The editors' own messages throw platform::Error,
// failures of the files throw ListFailure.
class ListEdits
{
    Q_DECLARE_TR_FUNCTIONS(ListEdits)

public:
    explicit ListEdits(Letterloom1 &list);

    Letterloom1 &list() { return m_list; }

    // Whether two paths name the same file, whatever links (hard or
    // symbolic) or other spellings lead to it; a file that does not exist
    // yet is compared by its absolute path.
    static bool sameFile(const QString &a, const QString &b);

    // Reads record n of an open list file.
    static WordRecord readRecord(QFile &file, int n);
    // Writes rec as a new record after every record in use in file;
    // returns its number.
    static int appendRecord(QFile &file, const WordRecord &rec);

    // The record an edit writes for a typed word and definition; none when
    // both hold nothing but spaces, so nothing is written. A definition
    // without a word is refused, as are, by name, letters a list cannot hold
    // (stored, each would become '?') and controls.
    static std::optional<WordRecord> typedRecord(const QString &word, const QString &definition);

    // Word-list editor, on the current list and its DatabaseBox. Each
    // returns the box index of the entry selected afterwards (-1 for none).
    // A word and definition of nothing but spaces write nothing and return
    // -1.
    int addEntry(const QString &word, const QString &definition);
    // Rewrites the entry at boxIndex; the record keeps its number.
    int editEntry(int boxIndex, const QString &word, const QString &definition);
    // Flags the entry's record deleted, leaving its texts as stored.
    int deleteEntry(int boxIndex);
    // Leaving the editor: the current list is compacted and reloaded.
    bool leaveEditor();

    // Transfer editor. The source box mirrors the current list; the
    // destination box holds the live entries of DestPath. Item data are
    // record numbers.
    SortedBox sourceBox;
    SortedBox destBox;
    // Refills both boxes from the open lists.
    void refreshBoxes();
    // Opens path as the current list (the source); the destination itself
    // is refused. The previous source is closed either way.
    void openSource(const QString &path);
    // Opens path as the destination, creating an empty list when it does
    // not exist; the current list itself is refused. The previous
    // destination is closed either way. Returns whether the file existed.
    bool openDest(const QString &path);
    // Copies the source entry at sourceIndex unchanged to the end of the
    // destination; returns the new entry's index in destBox.
    int transfer(int sourceIndex);
    // Flags the destination entry's record deleted; returns the entry
    // selected afterwards (-1 for none).
    int deleteDestEntry(int destIndex);
    // A word the source lacks, added to the source, the destination or both.
    void addNewWord(const QString &word, const QString &definition, bool toSource, bool toDest);
    // Leaving the transfer editor: the destination is compacted; when it
    // holds more than one entry it becomes the current list.
    bool leaveTransfer();

    // A new list to enter words into: becomes the current list. An existing
    // file is opened as it is, never emptied; returns whether it existed.
    bool createList(const QString &path);

    // The file a name typed for a new list stands for: a name without an
    // extension is a ".DAT" list.
    static QString withListExtension(const QString &path);

    static QString differentSourceMessage();
    static QString differentDestMessage();
    static QString existsMessage(const QString &path);

private:
    // Refuses chosen with message when it leads to the file open under the
    // name open, the list on the other side of a transfer.
    static void refuseSameFile(const QString &chosen, const QString &open, const QString &message);
    int addToFile(QFile &file, SortedBox &box, const WordRecord &rec);
    int removeAndReselect(SortedBox &box, int index);
    // Returns how many bytes a last record left out of the destination
    // lacks (0: none); *read receives the bytes read.
    int loadDestBox(QByteArray *read = nullptr);

    Letterloom1 &m_list;
};
