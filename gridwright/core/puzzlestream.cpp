/*
 * Every read first calls require, so a record that does not fit throws EReadError before m_pos
 * moves past the data, and every write appends little-endian bytes to the caller's buffer. Strings
 * are an int32 length and then their bytes, and string lists are an int32 count and then each
 * string.
 */
#include "puzzlestream.h"

#include <QtEndian>

void TStreamReader::require(qsizetype n) const
{
    // A negative n is refused so that no length can move the position backwards, and a read of
    // exactly the bytes left still passes.
    if (n < 0 || n > remaining())
        throw EReadError("record runs past the end of the file");
}

std::uint8_t TStreamReader::readByte()
{
    require(1);
    return std::uint8_t(m_data[m_pos++]);
}

std::uint16_t TStreamReader::readUInt16()
{
    require(2);
    const auto value = qFromLittleEndian<std::uint16_t>(m_data.constData() + m_pos);
    m_pos += 2;
    return value;
}

std::int32_t TStreamReader::readInt32()
{
    require(4);
    const auto value = qFromLittleEndian<std::int32_t>(m_data.constData() + m_pos);
    m_pos += 4;
    return value;
}

QByteArray TStreamReader::readBytes(qsizetype n)
{
    require(n);
    QByteArray bytes = m_data.mid(m_pos, n);
    m_pos += n;
    return bytes;
}

void TStreamReader::skip(qsizetype n)
{
    require(n);
    m_pos += n;
}

QByteArray TStreamReader::readString()
{
    const std::int32_t n = readInt32();
    // require would refuse this too, but the length gets its own message here.
    if (n < 0)
        throw EReadError("negative string length");
    return readBytes(n);
}

std::uint8_t TStreamReader::readEnum(int count)
{
    const std::uint8_t value = readByte();
    // For count 3, only the bytes 0, 1 and 2 pass.
    if (value >= count)
        throw EReadError("value out of range");
    return value;
}

std::int32_t TStreamReader::readInt32In(std::int32_t low, std::int32_t high)
{
    const std::int32_t value = readInt32();
    if (value < low || value > high)
        throw EReadError("value out of range");
    return value;
}

std::int32_t TStreamReader::readCount(qsizetype minSize)
{
    const std::int32_t n = readInt32();
    // The product is taken in 64 bits so a huge count cannot overflow it; for example, 1000
    // records of at least 4 bytes need 4000 bytes left.
    if (n < 0 || qint64(n) * minSize > remaining())
        throw EReadError("count larger than the file");
    return n;
}

void TStreamWriter::writeUInt16(std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 2);
}

void TStreamWriter::writeInt32(std::int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 4);
}

void TStreamWriter::writeString(const QByteArray &text)
{
    writeInt32(std::int32_t(text.size()));
    m_out.append(text);
}

void ReadStringList(QByteArrayList &list, TStreamReader &in)
{
    list.clear();
    // Each string takes at least its four-byte length, so four bytes is the least a string can
    // need.
    const std::int32_t count = in.readCount(4);
    for (std::int32_t i = 0; i < count; ++i)
        list.append(in.readString());
}

void WriteStringList(const QByteArrayList &list, TStreamWriter &out)
{
    out.writeInt32(std::int32_t(list.size()));
    for (const QByteArray &text : list)
        out.writeString(text);
}
