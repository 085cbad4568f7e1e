#pragma once

#include <QByteArray>

// Bytes that arrive piece by piece, such as a zip entry inflated as it is read.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Appends about `wanted` more bytes to buffer; false when the source has ended and nothing
    // was appended. Throws when the bytes can't be had (a damaged entry).
    virtual bool append(QByteArray &buffer, qsizetype wanted) = 0;
};

// The whole of a buffer as a source.
class WholeSource final : public ByteSource {
public:
    explicit WholeSource(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    bool append(QByteArray &buffer, qsizetype) override
    {
        if (m_done)
            return false;
        m_done = true;
        buffer.append(m_bytes.data(), m_bytes.size());
        return !m_bytes.isEmpty();
    }

private:
    QByteArrayView m_bytes;
    bool m_done = false;
};
