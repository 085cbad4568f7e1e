/*
 * Turns JSON text into a tree of JSONValue nodes and back, and answers questions about the tree's
 * shape. Reading is a recursive descent over one byte buffer: parse() makes a Reader, top() calls
 * value(), and that hands over to object(), array(), string() or number(), which share one cursor
 * and leave it just past what they read. Failures are thrown through fail(). Writing recurses from
 * write() through writeObject() and writeArray() with a Layout whose level grows with depth, while
 * strings go out through quoted(). The path methods walk the tree by child position, not by key.
 */
#include "JSON/JSONValue.h"

#include "Base/EngineError.h"
#include "JSON/JSONReasons.h"
#include "JSON/JSONScan.h"

#include <algorithm>
#include <cstring>

namespace {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The digit's value, 0 to 15, or -1 for another byte, which code() takes as a broken escape.
inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the scalar as one to four UTF-8 bytes, because string() gathers UTF-8 and decodes it in
// one go at the end. The lead byte carries the length and the top bits, the others six bits each:
// 0xE9 gives 0xC3 0xA9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29. A surrogate must not be
// passed; hex() puts 0xFFFD in its place first.
void appendUtf8(QByteArray &into, char32_t scalar)
{
    if (scalar < 0x80) {
        into.append(char(scalar));
    } else if (scalar < 0x800) {
        into.append(char(0xC0 | (scalar >> 6)));
        into.append(char(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        into.append(char(0xE0 | (scalar >> 12)));
        into.append(char(0x80 | ((scalar >> 6) & 0x3F)));
        into.append(char(0x80 | (scalar & 0x3F)));
    } else {
        into.append(char(0xF0 | (scalar >> 18)));
        into.append(char(0x80 | ((scalar >> 12) & 0x3F)));
        into.append(char(0x80 | ((scalar >> 6) & 0x3F)));
        into.append(char(0x80 | (scalar & 0x3F)));
    }
}

// A cursor over the bytes of one JSON text. Failures count their line within the buffer the
// text was taken from.
class Reader final {
public:
    // Both views are borrowed, so their bytes must outlive the reader.
    Reader(QByteArrayView data, QByteArrayView within)
        : m_bytes(data.data())
        , m_count(data.size())
        , m_within(within)
        , m_offset(within.isNull() ? 0 : data.data() - within.data())
    {
        // With no buffer, or a slice that doesn't lie inside it, the text counts as its own
        // buffer, so that m_offset plus a position stays within m_within.
        if (within.isNull() || m_offset < 0 || m_offset + m_count > within.size()) {
            m_within = data;
            m_offset = 0;
        }
    }

    JSONValue top()
    {
        skipSpace();
        // A UTF-8 byte order mark is no JSON space and would otherwise fail as a value. The length
        // is tested first, so a text of one or two bytes isn't read past its end.
        if (m_count - m_position >= 3 && quint8(m_bytes[m_position]) == 0xEF &&
            quint8(m_bytes[m_position + 1]) == 0xBB && quint8(m_bytes[m_position + 2]) == 0xBF) {
            m_position += 3;
            skipSpace();
        }
        if (m_position >= m_count)
            throw EngineError(JSONReasons::emptyFile());
        // Kept aside until the rest is known: a lone value is returned as it is, not wrapped in an
        // array.
        JSONValue first = value(0);
        skipSpace();
        if (m_position >= m_count)
            return first;
        // Several top-level values, as in JSON Lines: the array of them all.
        std::vector<JSONValue> all;
        all.push_back(std::move(first));
        while (m_position < m_count) {
            // Nothing is required between two values, so {}{} reads as two items. Stray bytes
            // after a value land here too and fail as an expected value.
            all.push_back(value(0));
            skipSpace();
        }
        return JSONValue::array(std::move(all));
    }

private:
    [[noreturn]] void fail(const QString &reason, qsizetype at) const
    {
        // Positions count from the start of the slice, so m_offset moves them into the whole
        // buffer: position 5 of a slice that starts at byte 100 is reported at 105. The clamp
        // keeps a failure past the end at the end.
        throw JSONScan(m_within).failure(reason, m_offset + std::min(at, m_count));
    }

    void skipSpace()
    {
        while (m_position < m_count && isSpace(m_bytes[m_position]))
            ++m_position;
    }

    bool matches(const char *word) const
    {
        const qsizetype size = qsizetype(std::strlen(word));
        // The length test must come first, as it keeps memcmp inside the buffer.
        return m_count - m_position >= size && std::memcmp(m_bytes + m_position, word, size) == 0;
    }

    void word(const char *word)
    {
        if (!matches(word))
            fail(JSONReasons::valueExpected(), m_position);
        // What follows the word isn't looked at; a byte such as the x in nullx is left for the
        // caller to reject.
        m_position += qsizetype(std::strlen(word));
    }

    // Reads the value at the cursor by its first byte. Depth is 0 at the top and grows by one for
    // each object or array around the value.
    JSONValue value(int depth)
    {
        // The readers call each other, so this limit bounds the use of the stack on deeply nested
        // input.
        if (depth > JSONScan::deepest)
            fail(JSONReasons::nestedTooDeep(), m_position);
        skipSpace();
        if (m_position >= m_count)
            fail(JSONReasons::endsEarly(), m_position);
        switch (m_bytes[m_position]) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': return JSONValue::string(string());
        case 'n': word("null"); return JSONValue::null();
        case 't': word("true"); return JSONValue::boolean(true);
        case 'f': word("false"); return JSONValue::boolean(false);
        // Besides numbers this takes NaN, Infinity and any byte that starts no value, which
        // number() rejects.
        default: return number();
        }
    }

    JSONValue object(int depth)
    {
        std::vector<JSONValue::Member> members;
        ++m_position;
        skipSpace();
        // The empty object is settled before the loop, because the loop insists on a key. That is
        // also why {"a":1,} fails: after the comma a key is expected, not a brace.
        if (m_position < m_count && m_bytes[m_position] == '}') {
            ++m_position;
            return JSONValue::object(std::move(members));
        }
        for (;;) {
            skipSpace();
            if (m_position >= m_count || m_bytes[m_position] != '"')
                fail(JSONReasons::keyExpected(), m_position);
            QString key = string();
            skipSpace();
            if (m_position >= m_count || m_bytes[m_position] != ':')
                fail(JSONReasons::colonExpected(), m_position);
            ++m_position;
            JSONValue member = value(depth + 1);
            // Keys aren't compared with earlier ones, so a repeated key adds a second member.
            members.push_back({std::move(key), std::move(member)});
            skipSpace();
            if (m_position >= m_count)
                fail(JSONReasons::objectNotClosed(), m_position);
            const char c = m_bytes[m_position];
            if (c == ',') {
                ++m_position;
                continue;
            }
            if (c == '}') {
                ++m_position;
                return JSONValue::object(std::move(members));
            }
            fail(JSONReasons::commaOrBraceExpected(), m_position);
        }
    }

    JSONValue array(int depth)
    {
        std::vector<JSONValue> items;
        ++m_position;
        skipSpace();
        // As in object(), only the empty list may close here. After a comma the loop wants a
        // value, so [1,] fails at the bracket.
        if (m_position < m_count && m_bytes[m_position] == ']') {
            ++m_position;
            return JSONValue::array(std::move(items));
        }
        for (;;) {
            items.push_back(value(depth + 1));
            skipSpace();
            if (m_position >= m_count)
                fail(JSONReasons::listNotClosed(), m_position);
            const char c = m_bytes[m_position];
            if (c == ',') {
                ++m_position;
                continue;
            }
            if (c == ']') {
                ++m_position;
                return JSONValue::array(std::move(items));
            }
            fail(JSONReasons::commaOrBracketExpected(), m_position);
        }
    }

    // A run of number bytes in any order (1.2.3 and --1 pass), or NaN and Infinity after one.
    JSONValue number()
    {
        // Marks the start, both for the text that is kept and for the position of a failure.
        const qsizetype from = m_position;
        while (m_position < m_count && isNumberByte(m_bytes[m_position]))
            ++m_position;
        // A sign may stand before a name: for -Infinity the loop takes the minus and stops at the
        // I. A run that ends at another byte is done, so 12x gives 12 and leaves the x to the
        // caller.
        const bool named =
            m_position < m_count && (m_bytes[m_position] == 'N' || m_bytes[m_position] == 'I');
        if (m_position == from || named) {
            if (matches("NaN"))
                m_position += 3;
            else if (matches("Infinity"))
                m_position += 8;
            else
                fail(JSONReasons::valueExpected(), from);
        }
        // The source text is kept instead of a double, so 1.50 or a very long integer loses
        // nothing.
        return JSONValue::number(QString::fromUtf8(m_bytes + from, m_position - from));
    }

    // The first double quote or backslash at or after a position, or the count.
    qsizetype stopAt(qsizetype from) const
    {
        while (from < m_count && m_bytes[from] != '"' && m_bytes[from] != '\\')
            ++from;
        return from;
    }

    // Reads the string whose opening quote is at the cursor and leaves the cursor after the
    // closing one. Without a backslash the bytes are decoded straight from the buffer; otherwise
    // they are copied with the escapes resolved, then decoded. Raw line breaks and other control
    // bytes are let through.
    QString string()
    {
        const qsizetype from = m_position + 1;
        qsizetype at = stopAt(from);
        if (at >= m_count)
            fail(JSONReasons::stringNotClosed(), m_count);
        if (m_bytes[at] == '"') {
            m_position = at + 1;
            return QString::fromUtf8(m_bytes + from, at - from);
        }
        // Starts with the plain run before the first backslash. For a\tb that is a; the loop then
        // adds a tab and b.
        QByteArray copied(m_bytes + from, at - from);
        for (;;) {
            if (at >= m_count)
                fail(JSONReasons::stringNotClosed(), m_count);
            const char c = m_bytes[at];
            if (c == '"')
                break;
            if (c != '\\') {
                // Searching by byte is sound in UTF-8, because the bytes of a longer character are
                // all 0x80 or above and can't pass for a quote or backslash.
                const qsizetype next = stopAt(at);
                copied.append(m_bytes + at, next - at);
                at = next;
                continue;
            }
            ++at;
            if (at >= m_count)
                fail(JSONReasons::stringNotClosed(), m_count);
            switch (m_bytes[at]) {
            case 'b': copied.append('\b'); break;
            case 'f': copied.append('\f'); break;
            case 'n': copied.append('\n'); break;
            case 'r': copied.append('\r'); break;
            case 't': copied.append('\t'); break;
            // hex() already gives the position after the escape, so this continues the outer loop
            // and skips the step below.
            case 'u': at = hex(at, copied); continue;
            default:
                copied.append(m_bytes[at]); // a quote, a backslash, a slash, or any other byte
                break;
            }
            ++at;
        }
        m_position = at + 1;
        return QString::fromUtf8(copied);
    }

    // The four digits after a "u" at a position, or -1 when they are not all digits.
    int code(qsizetype u) const
    {
        int result = 0;
        for (qsizetype k = 1; k <= 4; ++k) {
            // There is no bounds check here: the caller must have made sure that u + 4 lies inside
            // the text.
            const int digit = hexDigit(m_bytes[u + k]);
            if (digit < 0)
                return -1;
            // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 14, 233.
            result = result * 16 + digit;
        }
        return result;
    }

    // Reads the escape whose "u" is at a position; gives the position after it.
    qsizetype hex(qsizetype u, QByteArray &into) const
    {
        if (u + 4 >= m_count)
            fail(JSONReasons::stringNotClosed(), m_count);
        const int first = code(u);
        if (first < 0)
            fail(JSONReasons::fourDigits(), u);
        // Characters above 0xFFFF are escaped as two halves, a high one and then a low one.
        if (first >= 0xD800 && first <= 0xDBFF) {
            // A high surrogate joins the low one escaped right after it.
            if (u + 10 < m_count && m_bytes[u + 5] == '\\' && m_bytes[u + 6] == 'u') {
                // The second escape has its backslash at u + 5, its u at u + 6 and its digits up
                // to u + 10, hence the bound above and the u + 11 returned below.
                const int second = code(u + 6);
                if (second >= 0xDC00 && second <= 0xDFFF) {
                    // Each half gives ten bits. For d83d and de00 that is 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    appendUtf8(into, 0x10000 + (char32_t(first - 0xD800) << 10) +
                                         char32_t(second - 0xDC00));
                    return u + 11;
                }
            }
            // A high half without its partner becomes the replacement character. Just this escape
            // is consumed, so whatever follows is read on its own.
            appendUtf8(into, 0xFFFD);
            return u + 5;
        }
        // A low half that gets here had no high one before it and is replaced as well.
        appendUtf8(into, (first >= 0xDC00 && first <= 0xDFFF) ? 0xFFFD : char32_t(first));
        return u + 5;
    }

    const char *m_bytes;
    qsizetype m_count;
    // The buffer that failures count their lines in; the text itself when no enclosing one
    // applies.
    QByteArrayView m_within;
    qsizetype m_offset;
    // An index into m_bytes, not into m_within.
    qsizetype m_position = 0;
};

// Whether a list of records lies anywhere in the value, the value itself included. Searches depth
// first and stops at the first find. Mixed lists are searched too: [1, {"x": [{}]}] holds records
// although the outer list isn't one.
bool holdsRecords(const JSONValue &value)
{
    if (value.kind == JSONValue::Kind::object) {
        for (const auto &member : value.members)
            if (holdsRecords(member.value))
                return true;
        return false;
    }
    if (value.kind == JSONValue::Kind::array) {
        if (value.isRecords())
            return true;
        for (const auto &item : value.items)
            if (holdsRecords(item))
                return true;
    }
    return false;
}

void appendEscape(QString &into, char16_t unit, bool capitals)
{
    static const char lower[] = "0123456789abcdef";
    static const char upper[] = "0123456789ABCDEF";
    const char *digits = capitals ? upper : lower;
    into.append(u"\\u");
    // Takes the unit four bits at a time from the top, so there are always four digits: 0xE9 gives
    // 00e9, or 00E9 with capitals.
    for (int shift = 12; shift >= 0; shift -= 4)
        into.append(QLatin1Char(digits[(unit >> shift) & 0xF]));
}

// The short escape JSON has for unit, or a backslash-u escape for another control character;
// false for a unit that is none of these.
bool appendedControl(QString &out, char16_t unit, const JSONValue::Escapes &escapes)
{
    switch (unit) {
    case u'\t': out.append(u"\\t"); return true;
    case u'\n': out.append(u"\\n"); return true;
    case u'\r': out.append(u"\\r"); return true;
    case u'"': out.append(u"\\\""); return true;
    case u'\\': out.append(u"\\\\"); return true;
    // The slash is settled here even when it stays as it is, so true means that the unit has been
    // written, not that it was escaped.
    case u'/': out.append(escapes.slashes ? u"\\/" : u"/"); return true;
    default: break;
    }
    if (unit >= 0x20)
        return false;
    // Backspace and form feed come out in this long form as well. The digits are lower-case
    // whatever escapes.capitals says.
    appendEscape(out, unit, false);
    return true;
}

// Appends the character at i of text, a surrogate pair whole: escaped past ASCII where escapes
// say so, a lone half of a pair, which has no UTF-8 form, as U+FFFD. The units it took.
qsizetype appendCharacter(QString &out, QStringView text, qsizetype i,
                          const JSONValue::Escapes &escapes)
{
    const char16_t unit = text[i].unicode();
    const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                      QChar::isLowSurrogate(text[i + 1].unicode());
    // Written as ASCII, a lone half of a pair keeps its own code; the replacement further down
    // applies to plain output.
    if (escapes.ascii && unit > 126) {
        appendEscape(out, unit, escapes.capitals);
        if (pair)
            appendEscape(out, text[i + 1].unicode(), escapes.capitals);
    } else if (pair) {
        out.append(text[i]);
        out.append(text[i + 1]);
    } else if (QChar::isSurrogate(unit)) {
        out.append(QChar(QChar::ReplacementCharacter));
    } else {
        out.append(QChar(unit));
    }
    // quoted() steps on by this amount, so the second half of a pair isn't written twice.
    return pair ? 2 : 1;
}

} // namespace

// This and the factories below set the kind and the one field that belongs to it, leaving the
// others at their defaults. Comparing and writing look at that field alone.
JSONValue JSONValue::object(std::vector<Member> members)
{
    JSONValue value;
    value.kind = Kind::object;
    value.members = std::move(members);
    return value;
}

JSONValue JSONValue::array(std::vector<JSONValue> items)
{
    JSONValue value;
    value.kind = Kind::array;
    value.items = std::move(items);
    return value;
}

JSONValue JSONValue::string(QString text)
{
    JSONValue value;
    value.kind = Kind::string;
    value.content = std::move(text);
    return value;
}

JSONValue JSONValue::number(QString text)
{
    JSONValue value;
    value.kind = Kind::number;
    value.content = std::move(text);
    return value;
}

JSONValue JSONValue::boolean(bool flag)
{
    JSONValue value;
    value.kind = Kind::boolean;
    value.flag = flag;
    return value;
}

JSONValue JSONValue::parse(QByteArrayView data)
{
    return Reader(data, data).top();
}

JSONValue JSONValue::parse(QByteArrayView data, QByteArrayView within)
{
    return Reader(data, within).top();
}

namespace {

// A line break to a depth of indents, in pretty output only.
void lineBreak(QString &into, const JSONValue::Layout &layout, int depth)
{
    if (!layout.pretty)
        return;
    into.append(u'\n');
    for (int i = 0; i < depth; ++i)
        into.append(layout.indent);
}

} // namespace

void JSONValue::write(QString &into, const Layout &layout) const
{
    switch (kind) {
    case Kind::object: writeObject(into, layout); return;
    case Kind::array: writeArray(into, layout); return;
    case Kind::string: into.append(quoted(content, layout.escapes)); return;
    // Goes out unquoted and unchecked, just as it was read, so NaN is written as NaN.
    case Kind::number: into.append(content); return;
    case Kind::boolean: into.append(flag ? u"true" : u"false"); return;
    case Kind::null: into.append(u"null"); return;
    }
}

void JSONValue::writeObject(QString &into, const Layout &layout) const
{
    if (members.empty()) {
        into.append(u"{}");
        return;
    }
    // The children get a copy one level deeper, while the closing brace still uses the level of
    // the object itself.
    Layout inner = layout;
    ++inner.level;
    into.append(u'{');
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            into.append(layout.comma);
        // In pretty output at level 0, {"a":1} becomes a brace, a break with one indent, "a": 1, a
        // break without indent and the closing brace.
        lineBreak(into, layout, layout.level + 1);
        into.append(quoted(members[i].key, layout.escapes));
        if (layout.pretty)
            into.append(u": ");
        else
            into.append(layout.colon);
        members[i].value.write(into, inner);
    }
    lineBreak(into, layout, layout.level);
    into.append(u'}');
}

void JSONValue::writeArray(QString &into, const Layout &layout) const
{
    if (items.empty()) {
        into.append(u"[]");
        return;
    }
    Layout inner = layout;
    ++inner.level;
    // One nested object or list, even an empty one, puts the items on lines of their own. The
    // number of items doesn't matter.
    const bool flat = layout.pretty && layout.inlined &&
                      std::none_of(items.begin(), items.end(), [](const JSONValue &item) {
                          return item.kind == Kind::object || item.kind == Kind::array;
                      });
    into.append(u'[');
    for (size_t i = 0; i < items.size(); ++i) {
        if (flat) {
            if (i > 0)
                into.append(u", ");
            // The items here are scalars, for which write() needs nothing of the layout but the
            // escapes.
            items[i].write(into, {.escapes = layout.escapes});
            continue;
        }
        if (i > 0)
            into.append(layout.comma);
        lineBreak(into, layout, layout.level + 1);
        items[i].write(into, inner);
    }
    if (!flat)
        lineBreak(into, layout, layout.level);
    into.append(u']');
}

QString JSONValue::text(bool pretty) const
{
    QString out;
    write(out, {.pretty = pretty});
    return out;
}

QString JSONValue::quoted(QStringView text)
{
    return quoted(text, Escapes{});
}

QString JSONValue::quoted(QStringView text, Escapes escapes)
{
    QString out;
    // Room for the text and its two quotes; escapes make it grow further.
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (qsizetype i = 0; i < text.size();) {
        // Quotes, backslashes and control characters must be tried first, since appendCharacter()
        // would pass them on unescaped.
        if (appendedControl(out, text[i].unicode(), escapes))
            ++i;
        else
            i += appendCharacter(out, text, i, escapes);
    }
    out.append(u'"');
    return out;
}

std::optional<qsizetype> JSONValue::count() const
{
    if (kind == Kind::object)
        return qsizetype(members.size());
    if (kind == Kind::array)
        return qsizetype(items.size());
    return std::nullopt;
}

std::optional<JSONValue::Child> JSONValue::child(qsizetype at) const
{
    // The comparisons below are signed, so a negative position would pass them and index out of
    // bounds.
    if (at < 0)
        return std::nullopt;
    if (kind == Kind::object && at < qsizetype(members.size()))
        return Child{members[size_t(at)].key, &members[size_t(at)].value};
    if (kind == Kind::array && at < qsizetype(items.size()))
        return Child{std::nullopt, &items[size_t(at)]};
    return std::nullopt;
}

// An empty path gives the value itself. The result points into this tree and isn't the caller's to
// delete.
const JSONValue *JSONValue::value(const QList<qsizetype> &path) const
{
    const JSONValue *current = this;
    for (const qsizetype at : path) {
        const auto next = current->child(at);
        if (!next)
            return nullptr;
        current = next->value;
    }
    return current;
}

bool JSONValue::isRecords() const
{
    // all_of is true for an empty list, hence the separate test.
    return kind == Kind::array && !items.empty() &&
           std::all_of(items.begin(), items.end(),
                       [](const JSONValue &item) { return item.kind == Kind::object; });
}

// An empty path means that this value is the list; no path at all means that none was found. For
// {"a": {"b": [{}]}} the first round steps into a and the second finds b, giving 0, 0.
std::optional<QList<qsizetype>> JSONValue::tablePath() const
{
    if (isRecords())
        return QList<qsizetype>{};
    QList<qsizetype> path;
    const JSONValue *current = this;
    for (int searched = 0; searched < 7; ++searched) {
        if (current->kind != Kind::object || current->members.empty())
            return std::nullopt;
        const auto &members = current->members;
        // Direct members are tried before any deeper object, so a list at this level wins over a
        // nested one that is written earlier: {"a": {"b": [{}]}, "c": [{}]} gives 1.
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i].value.isRecords()) {
                path.append(qsizetype(i));
                return path;
            }
        }
        const auto next = std::find_if(members.begin(), members.end(), [](const Member &member) {
            return member.value.kind == Kind::object && holdsRecords(member.value);
        });
        if (next == members.end())
            return std::nullopt;
        path.append(qsizetype(next - members.begin()));
        current = &next->value;
    }
    return std::nullopt;
}

// Compares as written: the order of members counts, and so does the spelling of numbers, so 1 and
// 1.0 differ.
bool operator==(const JSONValue &a, const JSONValue &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case JSONValue::Kind::object: return a.members == b.members;
    case JSONValue::Kind::array: return a.items == b.items;
    case JSONValue::Kind::string:
    case JSONValue::Kind::number: return a.content == b.content;
    case JSONValue::Kind::boolean: return a.flag == b.flag;
    case JSONValue::Kind::null: return true;
    }
    return false;
}
