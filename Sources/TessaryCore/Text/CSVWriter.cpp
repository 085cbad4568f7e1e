/*
 * Builds rows in a memory buffer and sends it to the file in chunks of about a mebibyte. For each
 * row the caller runs beginRow, then field with rising column numbers, then endRow; close sends
 * the remainder. Text has to pass through escaped first, since field copies its bytes unchanged.
 */
#include "Text/CSVWriter.h"

#include "Platform/Files.h"

namespace {
constexpr qsizetype flushAt = 1 << 20;
// The 64 KiB past the threshold usually lets the row that crosses it fit without growing the
// buffer.
constexpr qsizetype reserved = flushAt + (64 << 10);
} // namespace

CSVWriter::CSVWriter(const QString &path)
    : m_path(path)
{
    m_handle = Platform::createPrivateFile(path);
    m_pending.reserve(reserved);
}

CSVWriter::~CSVWriter() = default;

void CSVWriter::beginRow()
{
    m_rowStart = m_pending.size();
    m_commas = 0;
    m_last = -1;
}

void CSVWriter::field(qint64 column, QByteArrayView bytes)
{
    if (m_last >= column)
        return;
    // Cells at columns 0 and 3 come out as a,,,d, and a first cell at column 2 gets two commas
    // ahead of it.
    while (m_commas < column) {
        m_pending.append(',');
        ++m_commas;
    }
    m_pending.append(bytes.data(), bytes.size());
    m_last = column;
    // A row that alone fills the buffer goes out as its fields come, so a row of many wide
    // cells is never held whole; other writes end on a line feed.
    if (m_pending.size() - m_rowStart >= flushAt)
        write();
}

bool CSVWriter::endRow()
{
    if (m_last < 0) {
        m_pending.truncate(m_rowStart);
        return false;
    }
    m_pending.append('\n');
    if (m_pending.size() >= flushAt)
        write();
    return true;
}

void CSVWriter::write()
{
    Platform::writeAll(m_handle.get(), m_pending.constData(), m_pending.size(), m_path);
    m_pending.resize(0); // keeps the reserved capacity
    // The rest of a row flushed midway starts at the front of the emptied buffer.
    m_rowStart = 0;
}

void CSVWriter::close()
{
    if (!m_handle.isOpen())
        return;
    write();
    m_handle.close(m_path);
}

QByteArray CSVWriter::escaped(QStringView text)
{
    return escaped(QByteArrayView(text.toUtf8()));
}

QByteArray CSVWriter::escaped(QByteArrayView utf8)
{
    bool quote = false;
    for (const char c : utf8) {
        if (c == '\n' || c == '\r' || c == '"' || c == ',') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return utf8.toByteArray();
    QByteArray out;
    out.reserve(utf8.size() + 8);
    out.append('"');
    for (const char c : utf8) {
        out.append(c);
        if (c == '"')
            out.append('"');
    }
    out.append('"');
    return out;
}
