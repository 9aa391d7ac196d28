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
    // record; a short last record is judged as decode() reads it.
    static QString faultOf(QByteArrayView bytes);

    // The record count of a file of the given size: size / 133 rounded to
    // the nearest whole number (not truncated); deleted records count.
    static int recordCount(qint64 fileSize);
    // The record number a new record is written at.
    static int nextRecordNumber(qint64 fileSize);
    // Byte offset of record n (counted from 1).
    static qint64 offsetOf(int n) { return qint64(n - 1) * Size; }
};

// Removes leading and trailing spaces only; line breaks and tabs stay.
QString trimSpaces(const QString &text);
