#include "Workbook/Workbook.h"

#include "Text/CSVWriter.h"
#include "Workbook/Archive.h"
#include "Workbook/ByteSource.h"
#include "Workbook/Elements.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Workbook {

namespace {

// Bytes no cell, string item or start tag of a real workbook reaches: 32,767 characters
// written as the longest escapes, with rich text runs and their formats around them.
constexpr qsizetype largestUnit = 16 << 20;

// The bytes of a part as they stream in. A step of a scan that can't find what it looks for
// asks for more and starts again from where it began, so every step sees the bytes a scan of
// the whole part would, while only the unit at hand (a cell, a string item) is held.
class Window final {
public:
    explicit Window(ByteSource &source)
        : m_source(source)
    {
    }

    const char *data() const { return m_buffer.constData(); }
    qsizetype size() const { return m_buffer.size(); }
    bool ended() const { return m_ended; }

    // Drops the bytes ahead of keep and appends more, at least as many as are held so that a
    // long unit is read in a few rounds. Positions held by the caller move down by keep,
    // whatever the result. False once the source has nothing more.
    bool more(qsizetype keep)
    {
        if (m_ended)
            return false;
        // A unit that never closes would hold the rest of the part: past what the format's
        // largest cell or string needs, the part is damaged.
        if (m_buffer.size() - keep > largestUnit)
            throw Archive::damaged(m_source.name());
        m_buffer.remove(0, keep);
        const qsizetype wanted = std::max<qsizetype>(256 << 10, m_buffer.size());
        if (!m_source.append(m_buffer, wanted))
            m_ended = true;
        return !m_ended;
    }

    qsizetype find(char byte, qsizetype from, qsizetype to) const
    {
        if (from >= to)
            return -1;
        const void *hit = std::memchr(data() + from, byte, size_t(to - from));
        return hit ? static_cast<const char *>(hit) - data() : -1;
    }
    qsizetype find(QByteArrayView needle, qsizetype from, qsizetype to) const
    {
        if (from >= to)
            return -1;
        const qsizetype at = QByteArrayView(data() + from, to - from).indexOf(needle);
        return at < 0 ? -1 : at + from;
    }
    bool startsWith(qsizetype at, QByteArrayView text) const
    {
        return at + text.size() <= size() &&
               std::memcmp(data() + at, text.data(), size_t(text.size())) == 0;
    }
    QByteArrayView view(qsizetype from, qsizetype to) const
    {
        return QByteArrayView(data() + from, to - from);
    }

private:
    ByteSource &m_source;
    QByteArray m_buffer;
    bool m_ended = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isTagEnd(char c)
{
    return isSpace(c) || c == '/' || c == '>';
}

// The ">" that ends the tag opened at lt, passing over quoted attribute values (which may
// hold ">"); -1 when the window ends first.
qsizetype tagEnd(const Window &w, qsizetype lt, qsizetype to)
{
    const char *d = w.data();
    for (qsizetype p = lt + 1; p < to; ++p) {
        if (d[p] == '>')
            return p;
        if (d[p] == '"' || d[p] == '\'') {
            const qsizetype close = w.find(d[p], p + 1, to);
            if (close < 0)
                return -1;
            p = close;
        }
    }
    return -1;
}

// The attributes of a start tag from lt to its ">" at gt, in either quote form and with any
// white space XML allows, each given to found with its name and value.
template <typename Found>
void attributes(const Window &w, qsizetype lt, qsizetype gt, Found &&found)
{
    const char *d = w.data();
    qsizetype p = lt + 1;
    while (p < gt && !isTagEnd(d[p]))
        ++p;
    for (;;) {
        while (p < gt && isSpace(d[p]))
            ++p;
        const qsizetype name = p;
        while (p < gt && d[p] != '=' && !isTagEnd(d[p]))
            ++p;
        const QByteArrayView attribute = w.view(name, p);
        while (p < gt && isSpace(d[p]))
            ++p;
        if (p >= gt || d[p] != '=')
            return;
        ++p;
        while (p < gt && isSpace(d[p]))
            ++p;
        if (p >= gt || (d[p] != '"' && d[p] != '\''))
            return;
        const qsizetype close = w.find(d[p], p + 1, gt);
        if (close < 0)
            return;
        found(attribute, w.view(p + 1, close));
        p = close + 1;
    }
}

// The names a part's elements are matched on: those of its root element's prefix ("x:" in
// <x:worksheet>), which some writers give the spreadsheet namespace.
struct Names {
    QByteArray prefix;

    QByteArray open(const char *name) const { return '<' + prefix + name; }
    QByteArray close(const char *name) const { return "</" + prefix + name + '>'; }
    // Whether the tag at lt is the named element's start tag, or with closing its end tag.
    // Byte by byte: it runs for every tag of a sheet.
    bool at(const Window &w, qsizetype lt, std::string_view name, bool closing = false) const
    {
        const char *d = w.data();
        qsizetype p = lt + 1;
        if (closing) {
            if (p >= w.size() || d[p] != '/')
                return false;
            ++p;
        }
        const qsizetype end = p + prefix.size() + qsizetype(name.size());
        if (end >= w.size())
            return false;
        for (const char c : prefix)
            if (d[p++] != c)
                return false;
        for (const char c : name)
            if (d[p++] != c)
                return false;
        return isTagEnd(d[end]);
    }
    // Bytes after a "<" enough to tell the longest name matched.
    qsizetype longest() const { return 12 + prefix.size(); }

    // The prefix of the part's root element, read from the start of the window.
    static Names of(Window &w)
    {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype lt = w.find('<', pos, w.size());
            const qsizetype gt = lt < 0 ? -1 : w.find('>', lt, w.size());
            if (gt < 0) {
                if (w.more(lt < 0 ? w.size() : lt)) {
                    pos = 0;
                    continue;
                }
                return {};
            }
            const char next = w.data()[lt + 1];
            if (next == '?' || next == '!') {
                pos = gt + 1; // the declaration, a comment or a document type
                continue;
            }
            qsizetype end = lt + 1;
            while (end < gt && !isTagEnd(w.data()[end]))
                ++end;
            const QByteArrayView name = w.view(lt + 1, end);
            const qsizetype colon = name.indexOf(':');
            Names names;
            if (colon > 0 && colon < 64)
                names.prefix = name.first(colon + 1).toByteArray();
            return names;
        }
    }
};

// The digits of a text read in order as a decimal number, other characters passed over;
// absent when there are too many of them.
std::optional<qint64> digitsOf(QByteArrayView text)
{
    qint64 value = 0;
    int count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        if (++count > 18)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The column of a cell reference's letters (A is 0), absent past the last column a sheet has.
std::optional<qint64> columnOf(QByteArrayView reference)
{
    constexpr qint64 lastColumn = 16384; // XFD
    qint64 number = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z')
            break;
        number = number * 26 + (c - 'A' + 1);
        if (number > lastColumn)
            return std::nullopt;
    }
    if (number < 1)
        return std::nullopt;
    return number - 1;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A scalar value from digits in a base, when it is one a text may hold.
std::optional<char32_t> scalar(QStringView digits, int base)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * char32_t(base) + char32_t(digit);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

void appendScalar(QString &out, char32_t value)
{
    out.append(QStringView(QChar::fromUcs4(value)));
}

} // namespace

namespace {

// The text of a string item between its tags: its runs' texts, phonetic runs left out.
QString itemText(const Window &w, const Names &names, qsizetype from, qsizetype close,
                 const QByteArray &phoneticClose, const QByteArray &textClose)
{
    QString text;
    for (qsizetype p = from; p < close;) {
        const qsizetype lt = w.find('<', p, close);
        if (lt < 0)
            break;
        if (names.at(w, lt, "rPh")) {
            const qsizetype end = w.find(phoneticClose, lt, close);
            p = end < 0 ? close : end + phoneticClose.size();
        } else if (names.at(w, lt, "t")) {
            const qsizetype gt = tagEnd(w, lt, close);
            if (gt < 0)
                break;
            if (w.data()[gt - 1] == '/') {
                p = gt + 1;
                continue;
            }
            const qsizetype end = w.find(textClose, gt + 1, close);
            text += unescape(w.view(gt + 1, end < 0 ? close : end));
            p = end < 0 ? close : end + textClose.size();
        } else {
            const qsizetype gt = tagEnd(w, lt, close);
            p = gt < 0 ? close : gt + 1;
        }
    }
    return text;
}

// The character an entity's name between "&" and ";" stands for, or none.
std::optional<char32_t> entity(QStringView name)
{
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (name.startsWith(u"#x"))
        return scalar(name.mid(2), 16);
    if (name.startsWith(u'#'))
        return scalar(name.mid(1), 10);
    return std::nullopt;
}

// The entity starting at i (on its "&"), and the length of its name; none when there is none.
std::optional<std::pair<char32_t, qsizetype>> entityAt(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    // No entity is longer than "&#x10FFFF;": looking further would cost the square of a text of
    // many "&".
    const qsizetype length =
        QStringView(text).sliced(i + 1, std::min<qsizetype>(10, n - i - 1)).indexOf(u';');
    if (length < 0)
        return std::nullopt;
    const std::optional<char32_t> value = entity(QStringView(text).sliced(i + 1, length));
    if (!value)
        return std::nullopt;
    return std::pair{*value, length};
}

// The character an escape "_xHHHH_" starting at i stands for, or none.
std::optional<char32_t> hexEscapeAt(const QString &text, qsizetype i)
{
    if (!(i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
          isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_'))
        return std::nullopt;
    return scalar(QStringView(text).sliced(i + 2, 4), 16);
}

} // namespace

QString unescape(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (!text.contains(u'&') && !text.contains(QLatin1StringView("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            if (const auto found = entityAt(text, i)) {
                appendScalar(out, found->first);
                i += found->second + 1;
                continue;
            }
        } else if (c == u'_') {
            if (const auto value = hexEscapeAt(text, i)) {
                appendScalar(out, *value);
                i += 6;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QByteArray number(QByteArrayView value)
{
    if (value.size() <= 15 && !value.contains('e') && !value.contains('E'))
        return value.toByteArray();
    const char *begin = value.data();
    const char *end = begin + value.size();
    if (begin != end && *begin == '+')
        ++begin;
    double number = 0;
    const auto read = std::from_chars(begin, end, number);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(number))
        return value.toByteArray();
    return plain(number);
}

namespace {

// Where the next item's open tag starts, from pos on, the window read on until it holds the
// tag's whole name; -1 at the part's end.
qsizetype nextItemOpen(Window &w, const Names &names, const QByteArray &itemOpen, qsizetype &pos)
{
    for (;;) {
        const qsizetype si = w.find(itemOpen, pos, w.size());
        if (si < 0) {
            const qsizetype keep = std::max<qsizetype>(pos, w.size() - itemOpen.size() + 1);
            if (!w.more(keep))
                return -1;
            pos = 0;
            continue;
        }
        if (si + itemOpen.size() >= w.size() && w.more(si)) {
            pos = 0;
            continue;
        }
        if (names.at(w, si, "si"))
            return si;
        pos = si + 1;
    }
}

} // namespace

void sharedStrings(ByteSource &part, const std::function<void(const QString &)> &item)
{
    Window w(part);
    const Names names = Names::of(w);
    const QByteArray itemOpen = names.open("si");
    const QByteArray itemClose = names.close("si");
    const QByteArray phoneticClose = names.close("rPh");
    const QByteArray textClose = names.close("t");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype si = nextItemOpen(w, names, itemOpen, pos);
        if (si < 0)
            return;
        const qsizetype gt = tagEnd(w, si, w.size());
        const bool empty = gt >= 0 && w.data()[gt - 1] == '/';
        const qsizetype close = gt < 0 || empty ? -1 : w.find(itemClose, gt + 1, w.size());
        if (gt < 0 || (!empty && close < 0)) {
            if (w.more(si)) {
                pos = 0;
                continue;
            }
            return;
        }
        if (empty) {
            item(QString());
            pos = gt + 1;
            continue;
        }
        item(itemText(w, names, gt + 1, close, phoneticClose, textClose));
        pos = close + itemClose.size();
    }
}

QStringList sharedStrings(QByteArrayView part)
{
    WholeSource source(part);
    QStringList result;
    sharedStrings(source, [&](const QString &text) { result.append(text); });
    return result;
}

std::vector<DateKind> dateKinds(const Elements &styles)
{
    QHash<qint64, DateKind> custom;
    for (const Elements::Element &element : styles.elements) {
        if (element.name != u"numFmt")
            continue;
        const auto id = wholeNumber(element.attributes.value(QStringLiteral("numFmtId")));
        const auto code = element.attributes.constFind(QStringLiteral("formatCode"));
        if (id && code != element.attributes.constEnd())
            custom.insert(*id, kind(*code));
    }
    std::vector<DateKind> kinds;
    for (const Elements::Element &element : styles.elements) {
        if (element.name != u"xf" || element.parent != u"cellXfs")
            continue;
        const qint64 id =
            wholeNumber(element.attributes.value(QStringLiteral("numFmtId"))).value_or(0);
        const auto found = custom.constFind(id);
        kinds.push_back(found != custom.constEnd() ? *found : builtInKind(id));
    }
    return kinds;
}

namespace {

// One pass over a worksheet's XML from "<sheetData": rows become CSV lines, cells fields at
// their columns. Only the element at hand is held.
class SheetScan final {
public:
    SheetScan(ByteSource &part, const SharedTable &shared, const std::vector<DateKind> &kinds,
              bool date1904, CSVWriter &writer)
        : m_w(part)
        , m_shared(shared)
        , m_kinds(kinds)
        , m_date1904(date1904)
        , m_writer(writer)
    {
    }

    // The number of lines written.
    qint64 run()
    {
        m_names = Names::of(m_w);
        m_cellClose = m_names.close("c");
        m_valueOpen = m_names.open("v");
        m_valueClose = m_names.close("v");
        m_textOpen = m_names.open("t");
        m_textClose = m_names.close("t");
        if (!findSheetData())
            return 0;
        for (;;) {
            const qsizetype lt = m_w.find('<', m_pos, m_w.size());
            if (lt < 0) {
                if (m_w.more(m_w.size())) {
                    m_pos = 0;
                    continue;
                }
                break;
            }
            // Enough bytes after "<" to tell the tag, unless the part ends first.
            if (m_w.size() - lt < m_names.longest() && !m_w.ended()) {
                m_w.more(lt);
                m_pos = 0;
                continue;
            }
            if (m_w.size() - lt - 1 < 2)
                break;
            const Next next = element(lt);
            if (next == Next::refill) {
                if (m_w.more(lt)) {
                    m_pos = 0;
                    continue;
                }
                break;
            }
            if (next == Next::end)
                break;
        }
        endRow();
        return m_lines;
    }

private:
    // What an element's step asks for: go on from m_pos, more bytes to hold the element at
    // hand whole, or the end of the rows.
    enum class Next { on, refill, end };

    bool findSheetData()
    {
        const QByteArray sheetData = m_names.open("sheetData");
        for (;;) {
            const qsizetype at = m_w.find(sheetData, 0, m_w.size());
            if (at >= 0) {
                m_pos = at;
                return true;
            }
            if (!m_w.more(std::max<qsizetype>(0, m_w.size() - sheetData.size() + 1)))
                return false;
        }
    }

    Next element(qsizetype lt)
    {
        if (m_names.at(m_w, lt, "row", true)) {
            endRow();
            m_pos = lt + 1;
            return Next::on;
        }
        if (m_names.at(m_w, lt, "sheetData", true))
            return Next::end;
        if (m_names.at(m_w, lt, "row"))
            return rowStart(lt);
        if (!m_names.at(m_w, lt, "c") || !m_rowOpen) {
            m_pos = lt + 1;
            return Next::on;
        }
        return cell(lt);
    }

    Next rowStart(qsizetype lt)
    {
        const qsizetype gt = tagEnd(m_w, lt, m_w.size());
        if (gt < 0)
            return Next::refill;
        endRow();
        if (m_w.data()[gt - 1] != '/') {
            m_writer.beginRow();
            m_rowOpen = true;
        }
        m_pos = gt + 1;
        return Next::on;
    }

    void endRow()
    {
        if (!m_rowOpen)
            return;
        if (m_writer.endRow())
            ++m_lines;
        m_rowOpen = false;
        m_running = 0;
    }

    // A cell: its start tag, and unless it closes itself, its content up to "</c>".
    Next cell(qsizetype lt)
    {
        const char *d = m_w.data();
        const qsizetype gt = tagEnd(m_w, lt, m_w.size());
        const bool empty = gt >= 0 && d[gt - 1] == '/';
        const qsizetype close = gt < 0 || empty ? -1 : m_w.find(m_cellClose, gt + 1, m_w.size());
        if (gt < 0 || (!empty && close < 0))
            return Next::refill;
        std::optional<QByteArrayView> reference, type, style;
        attributes(m_w, lt, gt, [&](QByteArrayView name, QByteArrayView value) {
            if (name == "r")
                reference = value;
            else if (name == "t")
                type = value;
            else if (name == "s")
                style = value;
        });
        qint64 column = m_running;
        if (reference) {
            if (const auto found = columnOf(*reference))
                column = *found;
        }
        m_running = column + 1;
        if (empty) {
            m_pos = gt + 1;
            return Next::on;
        }
        m_pos = close + m_cellClose.size();
        if (type && *type == "inlineStr")
            inlineString(column, gt + 1, close);
        else
            value(column, type, style, gt + 1, close);
        return Next::on;
    }

    // An inline string's runs of text, written without a copy when there is one plain run.
    void inlineString(qint64 column, qsizetype from, qsizetype close)
    {
        const char *d = m_w.data();
        QString text;
        int runs = 0;
        QByteArrayView single;
        for (qsizetype p = from; p < close;) {
            const qsizetype t = m_w.find(m_textOpen, p, close);
            if (t < 0 || t + m_textOpen.size() >= close)
                break;
            if (!isTagEnd(d[t + m_textOpen.size()])) {
                p = t + m_textOpen.size();
                continue;
            }
            const qsizetype gt = tagEnd(m_w, t, close);
            if (gt < 0)
                break;
            if (d[gt - 1] == '/') {
                p = gt + 1;
                continue;
            }
            const qsizetype end = m_w.find(m_textClose, gt + 1, close);
            single = m_w.view(gt + 1, end < 0 ? close : end);
            text += unescape(single);
            ++runs;
            p = end < 0 ? close : end + m_textClose.size();
        }
        if (runs == 1) {
            bool plain = true;
            for (const char c : single)
                plain =
                    plain && c != '\n' && c != '\r' && c != '"' && c != '&' && c != ',' && c != '_';
            if (plain) {
                if (!single.isEmpty())
                    m_writer.field(column, single);
                return;
            }
        }
        if (!text.isEmpty())
            m_writer.field(column, CSVWriter::escaped(QStringView(text)));
    }

    // A cell of one value: a number or date, a shared string, a boolean, or text.
    void value(qint64 column, std::optional<QByteArrayView> type,
               std::optional<QByteArrayView> styleText, qsizetype from, qsizetype close)
    {
        const char *d = m_w.data();
        const qsizetype v = m_w.find(m_valueOpen, from, close);
        if (v < 0)
            return;
        const qsizetype vEnd = tagEnd(m_w, v, close);
        if (vEnd < 0 || d[vEnd - 1] == '/')
            return;
        const qsizetype vClose = m_w.find(m_valueClose, vEnd + 1, close);
        if (vClose < 0 || vClose == vEnd + 1)
            return;
        const QByteArrayView value = m_w.view(vEnd + 1, vClose);

        if (!type || *type == "n") {
            const qint64 style = styleText ? digitsOf(*styleText).value_or(0) : 0;
            if (style < qint64(m_kinds.size()) && m_kinds[size_t(style)] != DateKind::none)
                m_writer.field(column, date(value, m_kinds[size_t(style)], m_date1904));
            else if (value.size() <= 15 && !value.contains('e') && !value.contains('E'))
                m_writer.field(column, value);
            else
                m_writer.field(column, number(value));
        } else if (*type == "s") {
            const auto index = digitsOf(value);
            if (index && *index < m_shared.size() && !m_shared.at(*index).isEmpty())
                m_writer.field(column, m_shared.at(*index));
        } else if (*type == "b") {
            m_writer.field(column,
                           value.front() == '1' ? QByteArrayView("true") : QByteArrayView("false"));
        } else {
            const QString text = unescape(value);
            if (!text.isEmpty())
                m_writer.field(column, CSVWriter::escaped(QStringView(text)));
        }
    }

    Window m_w;
    Names m_names;
    QByteArray m_cellClose;
    QByteArray m_valueOpen;
    QByteArray m_valueClose;
    QByteArray m_textOpen;
    QByteArray m_textClose;
    const SharedTable &m_shared;
    const std::vector<DateKind> &m_kinds;
    bool m_date1904;
    CSVWriter &m_writer;
    qsizetype m_pos = 0;
    qint64 m_lines = 0;
    bool m_rowOpen = false;
    qint64 m_running = 0; // the column of the next cell without a reference
};

} // namespace

qint64 scan(ByteSource &part, const SharedTable &shared, const std::vector<DateKind> &kinds,
            bool date1904, CSVWriter &writer)
{
    return SheetScan(part, shared, kinds, date1904, writer).run();
}

qint64 scan(QByteArrayView part, const SharedTable &shared, const std::vector<DateKind> &kinds,
            bool date1904, CSVWriter &writer)
{
    WholeSource source(part);
    return scan(source, shared, kinds, date1904, writer);
}

} // namespace Workbook
