#include "DelimitedText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// An open file descriptor, closed on every path; an error from closing is of no use here.
class OpenFile final {
public:
    explicit OpenFile(const QString &path)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }

    // Reads until count bytes arrived or the file ended; -1 on a read error (errno tells).
    qint64 read(char *buffer, qint64 count) const
    {
        qint64 total = 0;
        while (total < count) {
            const ssize_t got = ::read(m_descriptor, buffer + total, std::size_t(count - total));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (got == 0)
                break;
            total += got;
        }
        return total;
    }

private:
    int m_descriptor;
};

// The line feeds among a chunk's UTF-16 units; last becomes its last unit that is a character.
qint64 wideLineFeeds(QByteArrayView chunk, bool big, bool first, char16_t &last)
{
    qint64 lines = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(chunk.data());
    for (qint64 at = 0; at + 1 < chunk.size(); at += 2) {
        const auto unit =
            char16_t(big ? (bytes[at] << 8) | bytes[at + 1] : (bytes[at + 1] << 8) | bytes[at]);
        // The mark is no character of a line.
        if (!(first && at == 0 && unit == 0xFEFF))
            last = unit;
        if (unit == u'\n')
            ++lines;
    }
    return lines;
}

} // namespace

DelimitedText DelimitedText::read(const QString &path, qint64 byteLimit, int rowLimit)
{
    byteLimit = std::max<qint64>(byteLimit, 0);
    const OpenFile file(path);
    if (!file.isOpen())
        throw std::system_error(errno, std::generic_category());
    QByteArray bytes(qsizetype(byteLimit + 1), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), byteLimit + 1);
    if (got < 0)
        throw std::system_error(errno, std::generic_category());
    // The one byte past the budget tells a file of exactly byteLimit bytes from a longer one.
    const bool cut = got > byteLimit;
    bytes.truncate(qsizetype(cut ? byteLimit : got));

    std::optional<std::uint8_t> delimiter;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"tsv" || extension == u"tab")
        delimiter = '\t';
    return parse(bytes, cut, rowLimit, delimiter);
}

std::optional<qint64> DelimitedText::countLines(const QString &path,
                                                const std::function<bool()> &keepGoing)
{
    constexpr qint64 chunkSize = 1 << 20;
    const OpenFile file(path);
    if (!file.isOpen() || !keepGoing())
        return std::nullopt;
    QByteArray chunk(qsizetype(chunkSize), Qt::Uninitialized);
    qint64 lines = 0;
    // UTF-16 is counted in its units of two bytes: a line feed is one whole unit, and a byte
    // 0x0A alone may be half of another character. Chunks are whole units but the last.
    std::optional<QStringConverter::Encoding> wide;
    char16_t last = u'\n';
    for (bool first = true;; first = false) {
        const qint64 got = file.read(chunk.data(), chunkSize);
        // A read that fails is no end of file: a count cut short there would be a wrong total.
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (first)
            wide = utf16(QByteArrayView(chunk.constData(), got));
        if (!wide) {
            lines += std::count(chunk.constData(), chunk.constData() + got, '\n');
            last = char16_t(static_cast<unsigned char>(chunk[qsizetype(got - 1)]));
        } else {
            lines += wideLineFeeds(QByteArrayView(chunk.constData(), got),
                                   *wide == QStringConverter::Utf16BE, first, last);
        }
        if (!keepGoing())
            return std::nullopt;
        if (got < chunkSize)
            break;
    }
    return lines + (last != u'\n' ? 1 : 0);
}
