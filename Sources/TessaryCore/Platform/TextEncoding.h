#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

using iconv_t = void *;

namespace Platform {

// Converts bytes from one encoding to another with iconv, piece by piece, so large files
// stream through it. Encoding names are iconv's ("ISO-8859-1", "WINDOWS-1252", "CP936", ...).
class TextConverter final {
public:
    explicit TextConverter(const QByteArray &from,
                           const QByteArray &to = QByteArrayLiteral("UTF-8"));
    ~TextConverter();
    TextConverter(const TextConverter &) = delete;
    TextConverter &operator=(const TextConverter &) = delete;

    // False when iconv knows neither name.
    bool isValid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    // Appends the converted piece to out; a sequence cut at the end of a piece waits for the
    // next one. Give last = true with the final piece. False on bytes the encoding can't read.
    bool convert(QByteArrayView piece, QByteArray &out, bool last);

private:
    iconv_t m_handle;
    QByteArray m_pending;
};

// The text of bytes in the given encoding; absent when they don't read in it.
std::optional<QString> decode(QByteArrayView bytes, const QByteArray &encoding);

// How text goes back into a file that was read in encoding and starts with head: the encoding
// to write and the byte-order mark to put first. UTF-16 keeps the byte order and the mark it
// came with (without a mark, the order iconv read it in); any other encoding is written as
// named, with no mark.
struct WrittenForm {
    QByteArray encoding;
    QByteArray mark;
};
WrittenForm writtenForm(QByteArrayView head, const QByteArray &encoding);

} // namespace Platform
