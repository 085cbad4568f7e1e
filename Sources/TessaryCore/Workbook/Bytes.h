/*
 * Reads fields at signed 64-bit positions, so parsers can pass offsets computed from file data
 * without checking them first.
 */
#pragma once

#include <QByteArray>

// Little-endian numbers read from a byte buffer; a field that passes either end reads as 0.
struct Bytes {
    QByteArray bytes;

    qint64 size() const { return bytes.size(); }
    qint64 u16(qint64 position) const
    {
        if (position < 0 || position > size() - 2)
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + position;
        return qint64(p[0]) | qint64(p[1]) << 8;
    }
    qint64 u32(qint64 position) const
    {
        // The whole field must fit: in 10 bytes, u32(6) reads bytes 6 to 9 and u32(7) gives 0, not
        // a partial value.
        if (position < 0 || position > size() - 4)
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + position;
        return qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
    }
    uchar byte(qint64 position) const
    {
        return position < 0 || position >= size() ? 0 : uchar(bytes[qsizetype(position)]);
    }
};
