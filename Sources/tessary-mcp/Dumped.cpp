/*
 * Checks and writes JSON text byte by byte, without building a tree. The check is a recursive
 * descent over one shared position that moves forward through the text; the first byte out of form
 * makes each level return false, and nothing is repaired or skipped. Writing a string uses the
 * same table of short escapes and the same UTF-8 test as the check, so what quoted() gives is
 * accepted by isDumped(). Keep the two sides in step when changing either.
 */
#include "Dumped.h"

#include <cstddef>

namespace Dumped {

std::size_t characterLength(std::string_view text)
{
    // Reads past the end give 0, which is below every lower bound for a following byte, so a
    // sequence cut short fails in the loop below.
    const auto byte = [&](std::size_t i) { return i < text.size() ? (unsigned char)text[i] : 0u; };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the byte after the lead
    if (lead < 0x80)
        return text.empty() ? 0 : 1;
    // 0x80 to 0xC1 and 0xF5 upwards fall through to 0: following bytes, leads of overlong two-byte
    // forms, and leads beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // E0 and F0 get a higher floor against overlong forms, ED a lower ceiling against surrogates
    // (ED A0 80 would be U+D800), and F4 one that stops at U+10FFFF.
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

namespace {

// The escape dump() writes for a control character, a quote or a backslash.
std::string_view shortEscape(unsigned char c)
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
    }
}

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    // Needs a character isLowerHex() has accepted; 'f' gives 15.
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Reads one value after another from the text, recursively.
class Scanner final {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    // Trailing bytes make it false. The position is never reset, so a Scanner serves for one call.
    bool whole() { return value(0) && m_at == m_text.size(); }

private:
    // Containers nested deeper than this go the long way, through the parser.
    static constexpr int deepest = 64;

    // Moves on only when the character matches, so callers can try one after another.
    bool take(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    bool value(int depth)
    {
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at]) {
        // depth counts the containers already open: the 64th is entered, the 65th refused, which
        // bounds the recursion.
        case '{': return depth < deepest && object(depth + 1);
        case '[': return depth < deepest && array(depth + 1);
        case '"': return string(nullptr);
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return number();
        }
    }

    bool word(std::string_view spelled)
    {
        if (m_text.substr(m_at, spelled.size()) != spelled)
            return false;
        m_at += spelled.size();
        return true;
    }

    bool object(int depth)
    {
        take('{');
        if (take('}'))
            return true;
        std::string previous;
        for (bool first = true;; first = false) {
            std::string key;
            // Keys are compared decoded, and an equal key fails too, since parsing would keep one
            // of the two. `first` lets an empty first key through, which would otherwise count as
            // not greater than the empty `previous`.
            if (!string(&key) || (!first && key <= previous) || !take(':') || !value(depth))
                return false;
            previous = std::move(key);
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool array(int depth)
    {
        take('[');
        if (take(']'))
            return true;
        for (;;) {
            // "[1,]" fails here: at the bracket value() falls to number(), which finds no digit.
            if (!value(depth))
                return false;
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    // A string; decoded, when given, gets its bytes.
    bool string(std::string *decoded)
    {
        if (!take('"'))
            return false;
        while (m_at < m_text.size()) {
            const unsigned char c = (unsigned char)m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c == '\\') {
                if (!escape(decoded))
                    return false;
                continue;
            }
            const std::size_t length = c < 0x20 ? 0 : characterLength(m_text.substr(m_at));
            if (length == 0)
                return false;
            if (decoded)
                decoded->append(m_text.substr(m_at, length));
            m_at += length;
        }
        return false;
    }

    // One escape, only as dump() writes it.
    bool escape(std::string *decoded)
    {
        const std::string_view rest = m_text.substr(m_at);
        static constexpr std::string_view letters = "\"\\bfnrt";
        static constexpr std::string_view meant = "\"\\\b\f\n\r\t";
        // The two tables run in parallel, position by position. "\/" is in neither and is refused,
        // as dump() leaves a slash bare.
        if (const std::size_t at = rest.size() > 1 ? letters.find(rest[1]) : letters.npos;
            at != letters.npos) {
            if (decoded)
                *decoded += meant[at];
            m_at += 2;
            return true;
        }
        // \u00xx, for a control character with no short escape.
        if (rest.size() < 6 || !rest.starts_with("\\u00") || !isLowerHex(rest[4]) ||
            !isLowerHex(rest[5]))
            return false;
        const int unit = hexValue(rest[4]) * 16 + hexValue(rest[5]);
        if (unit >= 0x20 || !shortEscape((unsigned char)unit).empty())
            return false;
        if (decoded)
            *decoded += char(unit);
        m_at += 6;
        return true;
    }

    bool number()
    {
        const bool negative = take('-');
        const std::size_t digits = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        const std::size_t count = m_at - digits;
        // Eighteen digits always fit a signed 64-bit integer. "0" passes; "007" and "-0" don't.
        if (count == 0 || count > 18 || (m_text[digits] == '0' && (count > 1 || negative)))
            return false;
        // A fraction or an exponent is written back as the number it reads as.
        return m_at == m_text.size() ||
               (m_text[m_at] != '.' && m_text[m_at] != 'e' && m_text[m_at] != 'E');
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

bool isDumped(std::string_view text)
{
    return Scanner(text).whole();
}

std::optional<std::string> quoted(std::string_view text)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 2);
    out += '"';
    // Runs of characters that need no escape go in whole.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = (unsigned char)text[at];
        if (c >= 0x20 && c != '"' && c != '\\') {
            const std::size_t length = c < 0x80 ? 1 : characterLength(text.substr(at));
            if (length == 0)
                return std::nullopt;
            at += length;
            continue;
        }
        // `plain` marks where the uncopied run starts. For a"b the quote at 1 copies "a", the run
        // restarts at 2, and the last append adds "b".
        out.append(text.substr(plain, at - plain));
        if (const std::string_view spelled = shortEscape(c); !spelled.empty()) {
            out += spelled;
        } else {
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 0xf];
        }
        plain = ++at;
    }
    out.append(text.substr(plain));
    out += '"';
    return out;
}

} // namespace Dumped
