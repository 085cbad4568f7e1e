#pragma once

#include <QByteArray>
#include <QString>

// Bytes that arrive piece by piece, such as a zip entry inflated as it is read.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Appends about `wanted` more bytes to buffer; false when the source has ended and nothing
    // was appended. Throws when the bytes can't be had (a damaged entry).
    virtual bool append(QByteArray &buffer, qsizetype wanted) = 0;
    // The part's name, for the sentence about a damaged part.
    virtual QString name() const { return {}; }
};

// The whole of a buffer as a source.
class WholeSource final : public ByteSource {
public:
    explicit WholeSource(QByteArrayView bytes, QString name = {})
        : m_bytes(bytes)
        , m_name(std::move(name))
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
    QString name() const override { return m_name; }

private:
    QByteArrayView m_bytes;
    QString m_name;
    bool m_done = false;
};
