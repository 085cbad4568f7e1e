/*
 * Converts text through iconv in pieces, and settles the byte order in which UTF-16 goes back to a
 * file. convert puts what the last piece left in m_pending before the new one, so pieces must come
 * in order. decode is the case of a single, final piece, and writtenForm uses it to learn iconv's
 * own order.
 */
#include "Platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

namespace Platform {

TextConverter::TextConverter(const QByteArray &from, const QByteArray &to)
    : m_handle(iconv_open(to.constData(), from.constData()))
{
}

TextConverter::~TextConverter()
{
    if (isValid())
        iconv_close(m_handle);
}

bool TextConverter::convert(QByteArrayView piece, QByteArray &out, bool last)
{
    if (!isValid())
        return false;
    QByteArray input = m_pending;
    input.append(piece.data(), piece.size());
    m_pending.clear();

    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char buffer[16384];
    while (inLeft > 0) {
        char *cursor = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(m_handle, &in, &inLeft, &cursor, &outLeft);
        out.append(buffer, qsizetype(cursor - buffer));
        if (done != size_t(-1))
            break;
        // The buffer is full; iconv has moved in and inLeft past what it converted, so the next
        // round goes on from there.
        if (errno == E2BIG)
            continue;
        // In UTF-8, E2 82 at the end of one piece waits here for the AC that completes the euro
        // sign.
        if (errno == EINVAL && !last) { // cut sequence: keep it for the next piece
            m_pending = QByteArray(in, qsizetype(inLeft));
            return true;
        }
        return false;
    }
    // An encoding with shift states may need closing bytes to return to its first state; a null
    // input asks iconv for them.
    if (last) {
        char *cursor = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_handle, nullptr, nullptr, &cursor, &outLeft);
        out.append(buffer, qsizetype(cursor - buffer));
    }
    return true;
}

std::optional<QString> decode(QByteArrayView bytes, const QByteArray &encoding)
{
    TextConverter converter(encoding);
    QByteArray utf8;
    if (!converter.convert(bytes, utf8, true))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

WrittenForm writtenForm(QByteArrayView head, const QByteArray &encoding)
{
    if (encoding != "UTF-16")
        return {encoding, {}};
    if (head.startsWith("\xFE\xFF"))
        return {QByteArrayLiteral("UTF-16BE"), QByteArrayLiteral("\xFE\xFF")};
    if (head.startsWith("\xFF\xFE"))
        return {QByteArrayLiteral("UTF-16LE"), QByteArrayLiteral("\xFF\xFE")};
    // Without a mark, iconv reads UTF-16 in an order of its own choosing: asked once.
    static const bool bigEndian =
        decode(QByteArrayView("\x00\x41", 2), encoding) == QStringLiteral("A");
    // The bytes 00 41 are "A" in big-endian order and U+4100 in little-endian.
    return {bigEndian ? QByteArrayLiteral("UTF-16BE") : QByteArrayLiteral("UTF-16LE"), {}};
}

} // namespace Platform
