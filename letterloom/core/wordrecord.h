#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
    // Reads one record; bytes missing at the end of a short record count as
    // spaces (texts) and zero (flag). Both texts lose their surrounding spaces.
    static WordRecord decode(QByteArrayView bytes);
    // Whether the record in bytes is flagged deleted, without decoding texts.
    static bool isDeletedAt(QByteArrayView bytes);
    // Why bytes cannot be a record of a word list: a control character in
    // the word, or a deleted flag other than 0 and -1. Empty for a sound
    // record. Fewer bytes than a record are judged as the start of one.
    static QString faultOf(QByteArrayView bytes);

    // The record count of a file of the given size: size / 133 rounded to
    // the nearest whole number (not truncated); deleted records count.
    static int recordCount(qint64 fileSize);
    // The record number a new record is written at: the one after the last
    // whole record, so that a last record the file holds only in part is
    // written over instead of being padded into a record of its own.
    static int nextRecordNumber(qint64 fileSize);
    // Byte offset of record n (counted from 1).
    static qint64 offsetOf(int n) { return qint64(n - 1) * Size; }
};

// The records of a list file, checked. Every whole record must be a word
// record. Bytes after the last whole one are a last record that the file
// holds only in part, as when a file was cut short; it is left out, and
// must be the start of a word record, or the file is no list.
struct ListScan
{
    explicit ListScan(QByteArrayView data);

    QByteArrayView record(int n) const
    {
        return m_data.sliced(WordRecord::offsetOf(n), WordRecord::Size);
    }

    // By the rule of recordCount(), a last record held in part included.
    int count = 0;
    int wholeRecords = 0;
    // How many bytes the last record lacks; 0 when the file ends whole.
    int missingBytes = 0;
    // The first record that is no word record (0 for none), and why.
    int faultyRecord = 0;
    QString fault;

private:
    QByteArrayView m_data;
};

// Removes leading and trailing spaces only; line breaks and tabs stay.
QString trimSpaces(const QString &text);
