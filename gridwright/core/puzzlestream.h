#pragma once

// Little-endian records of puzzle files (and of every file that shares their
// string and string-list layout). Reads are checked against the bytes there
// are: a record that does not fit throws EReadError instead of reading past
// the end.

#include "platform/error.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <stdexcept>

// A stored record that cannot be what its file says it is.
class EReadError : public platform::Error
{
public:
    explicit EReadError(const char *what) : platform::Error(QString::fromUtf8(what)) { }
};

class TStreamReader
{
public:
    explicit TStreamReader(QByteArray data, qsizetype pos = 0) : m_data(std::move(data)), m_pos(pos)
    {
    }

    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    const QByteArray &data() const { return m_data; }

    std::uint8_t readByte();
    bool readBool() { return readByte() != 0; } // any non-zero value is true
    std::uint16_t readUInt16();
    std::int32_t readInt32();
    std::uint32_t readUInt32() { return std::uint32_t(readInt32()); }
    QByteArray readBytes(qsizetype n);
    void skip(qsizetype n);
    // An int32 length and that many bytes.
    QByteArray readString();
    // A byte that must be one of the count values of an enumeration.
    std::uint8_t readEnum(int count);
    // An int32 that must lie in [low, high].
    std::int32_t readInt32In(std::int32_t low, std::int32_t high);
    // A count of records of at least minSize bytes each, checked against
    // what is left, so that no count can make a reader allocate for records
    // that are not there.
    std::int32_t readCount(qsizetype minSize);

    // Throws unless n more bytes are there.
    void require(qsizetype n) const;

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
};

class TStreamWriter
{
public:
    explicit TStreamWriter(QByteArray &out) : m_out(out) { }

    void writeByte(std::uint8_t value) { m_out.append(char(value)); }
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    void writeUInt16(std::uint16_t value);
    void writeInt32(std::int32_t value);
    void writeUInt32(std::uint32_t value) { writeInt32(std::int32_t(value)); }
    void writeBytes(const QByteArray &bytes) { m_out.append(bytes); }
    void writeString(const QByteArray &text);

    QByteArray &buffer() { return m_out; }

private:
    QByteArray &m_out;
};

// StringListRecord: an int32 count, then each string. The list is cleared
// first.
void ReadStringList(QByteArrayList &list, TStreamReader &in);
void WriteStringList(const QByteArrayList &list, TStreamWriter &out);
