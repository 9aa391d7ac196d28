#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

// One entry of a ".DAT" word list: a fixed-length record of 133 bytes, the
// word (11 bytes), its definition (120 bytes), both space padded in code page
// 1252, and a little-endian int16 deleted flag (0 live, -1 deleted).
struct WordRecord
{
    static constexpr int WordLength = 11;
    static constexpr int DefinitionLength = 120;
    static constexpr int Size = WordLength + DefinitionLength + 2;
    static constexpr std::int16_t Live = 0;
    static constexpr std::int16_t DeletedFlag = -1;

    QString Word;
    QString Definition;
    std::int16_t Deleted = Live;

    bool isDeleted() const { return Deleted == DeletedFlag; }

    // Cuts and pads both texts to their fields.
    QByteArray encode() const;
    // The characters of the texts that a list cannot hold, each once: those
    // code page 1252 lacks (encode() would store '?' for them), control
    // characters in the word, which would make the file no list, and C1
    // controls in either text, which print as nothing. The whole texts are
    // judged, before encode() cuts them to their fields.
    QStringList unstorable() const;
    // Reads one record; bytes missing at the end of a short record count as
    // spaces (texts) and as the flag those present begin (see
    // flagCompletion). Both texts lose their surrounding spaces.
    static WordRecord decode(QByteArrayView bytes);
    // Whether the record in bytes is flagged deleted, without decoding texts.
    static bool isDeletedAt(QByteArrayView bytes);
    // Why bytes cannot be a record of a word list: a control character in
    // the word, or a deleted flag other than 0 and -1. Empty for a sound
    // record. Fewer bytes than a record are judged as the start of one.
    static QString faultOf(QByteArrayView bytes);

    // Whether a last record that the file holds in part, size bytes of it,
    // is still whole but for its flag: its word and definition are all
    // there, so it is kept. One that lacks part of its texts is left out.
    static bool isWholeButForFlag(qsizetype size)
    {
        return size >= WordLength + DefinitionLength && size < Size;
    }
    // The bytes that complete a record whole but for its flag: the flag
    // those present begin (FF for -1, else 0); none present reads as live,
    // as padding the file with zeros would make it.
    static QByteArray flagCompletion(QByteArrayView partial);

    // The records in use in a file of the given size: the whole ones, and a
    // last one whole but for its flag. Deleted records count.
    static int usedRecords(qint64 fileSize);
    // The record number a new record is written at: the one after every
    // record in use. A last record left out, as it lacks part of its word
    // or definition, is written over.
    static int nextRecordNumber(qint64 fileSize) { return usedRecords(fileSize) + 1; }
    // Byte offset of record n (counted from 1).
    static qint64 offsetOf(int n) { return qint64(n - 1) * Size; }
};

// The records of a list file, checked. Every whole record must be a word
// record. Bytes after the last whole one are a last record that the file
// holds only in part, as when a file was cut short: kept when it is whole
// but for its flag, else left out; either way it must be the start of a
// word record, or the file is no list.
struct ListScan
{
    explicit ListScan(QByteArrayView data);

    // Record n (from 1, at most count); a last record whole but for its
    // flag comes completed.
    QByteArrayView record(int n) const
    {
        if (n > m_wholeRecords)
            return m_completedLast;
        return m_data.sliced(WordRecord::offsetOf(n), WordRecord::Size);
    }

    // The records in use, as WordRecord::usedRecords() counts them.
    int count = 0;
    // How many bytes a last record left out lacks; 0 when none is left out.
    int missingBytes = 0;
    // The first record that is no word record (0 for none), and why.
    int faultyRecord = 0;
    QString fault;

private:
    QByteArrayView m_data;
    int m_wholeRecords = 0;
    QByteArray m_completedLast;
};

// Removes leading and trailing spaces only; line breaks and tabs stay.
QString trimSpaces(const QString &text);
