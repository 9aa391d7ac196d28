#pragma once

// Little-endian pieces for bytes written by hand.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

inline QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(std::uint16_t(v), b.data());
    return b;
}

inline QByteArray le32(std::int64_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(std::uint32_t(v), b.data());
    return b;
}
