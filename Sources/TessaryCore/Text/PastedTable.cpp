#include "Text/PastedTable.h"

#include "Base/TextRules.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// What one pass over a pasted text finds: whether it fits the limit in UTF-8 (counted without
// converting, stopping once over), its line feeds and whether it holds a carriage return.
struct Scan {
    bool fits = true;
    bool returns = false;
    qsizetype feeds = 0;
};

// What one block of a text holds: its units past ASCII (those past U+07FF counted twice), its
// line feeds, and whether any is a carriage return or a surrogate.
struct Block {
    unsigned wide = 0;
    unsigned feeds = 0;
    unsigned returns = 0;
    unsigned surrogates = 0;
};

// Whole blocks have a fixed length, so the compiler vectorizes the loop over one.
constexpr qsizetype blockSize = 4096;

Block looked(const char16_t *piece, qsizetype size)
{
    unsigned wide = 0;
    unsigned feeds = 0;
    unsigned returns = 0;
    unsigned surrogates = 0;
    const auto look = [&](char16_t unit) {
        wide += unsigned(unit >= 0x80) + unsigned(unit >= 0x800);
        feeds += unsigned(unit == u'\n');
        returns |= unsigned(unit == u'\r');
        surrogates |= unsigned((unit & 0xF800) == 0xD800);
    };
    if (size == blockSize) {
        for (qsizetype i = 0; i < blockSize; ++i)
            look(piece[i]);
    } else {
        for (qsizetype i = 0; i < size; ++i)
            look(piece[i]);
    }
    return {wide, feeds, returns, surrogates};
}

// The surrogate pairs that start among the units from start to end, n units in all.
qsizetype pairsIn(const char16_t *units, qsizetype start, qsizetype end, qsizetype n)
{
    qsizetype pairs = 0;
    for (qsizetype i = start; i < end; ++i)
        if (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            ++pairs;
    return pairs;
}

Scan scan(QStringView text, qint64 limit)
{
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    Scan found;
    qint64 bytes = 0;
    for (qsizetype start = 0; start < n; start += blockSize) {
        const qsizetype size = std::min(blockSize, n - start);
        const Block block = looked(units + start, size);
        found.feeds += block.feeds;
        found.returns = found.returns || block.returns != 0;
        bytes += size + block.wide;
        // A pair is four bytes, not the six its two units counted; a lone surrogate is written
        // as U+FFFD, three bytes, as counted.
        if (block.surrogates != 0)
            bytes -= 2 * pairsIn(units, start, start + size, n);
        if (bytes > limit) {
            found.fits = false;
            return found;
        }
    }
    return found;
}

// The lines of a text split at line feeds, as views into it, read one by one.
class Lines final {
public:
    explicit Lines(QStringView text)
        : m_text(text)
    {
    }
    bool atEnd() const { return m_at > m_text.size(); }
    qsizetype position() const { return m_at; }
    QStringView next()
    {
        qsizetype end = m_text.indexOf(u'\n', m_at);
        if (end < 0)
            end = m_text.size();
        const QStringView line = m_text.sliced(m_at, end - m_at);
        m_at = end + 1;
        return line;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

QString joinedLines(const QStringList &lines)
{
    return lines.join(u'\n') + u'\n';
}

std::optional<PastedTable> markdown(QStringView table)
{
    static const QRegularExpression alignment(QStringLiteral("^:?-{2,}:?$"));
    QList<QStringList> rows;
    for (Lines lines(table); !lines.atEnd();) {
        QStringView rest = TextRules::trimmed(lines.next()).sliced(1);
        if (rest.endsWith(u'|'))
            rest.chop(1);
        QStringList cells;
        for (const QStringView cell : rest.split(u'|'))
            cells.append(TextRules::trimmed(cell).toString());
        const bool aligns = std::all_of(cells.begin(), cells.end(), [](const QString &cell) {
            return alignment.match(cell).hasMatch();
        });
        if (!aligns)
            rows.append(cells);
    }
    if (rows.size() < 2)
        return std::nullopt;

    QStringList out;
    out.reserve(rows.size());
    for (QStringList &cells : rows) {
        for (QString &cell : cells)
            cell.replace(u'\t', u' ');
        out.append(cells.join(u'\t'));
    }
    return PastedTable{joinedLines(out), u'\t', rows.size(), rows.front().size()};
}

// The delimiters of a line outside quotes.
qsizetype delimitersIn(QStringView line, QChar delimiter)
{
    qsizetype found = 0;
    bool inside = false;
    for (const QChar c : line) {
        if (c == u'"')
            inside = !inside;
        else if (c == delimiter && !inside)
            ++found;
    }
    return found;
}

qsizetype feedsIn(QStringView part)
{
    return qsizetype(std::count(part.utf16(), part.utf16() + part.size(), u'\n'));
}

// Where the table is in the text, blank lines at either end left out: from the start of its
// first line to the end of its last. None for a text of blank lines.
std::optional<std::pair<qsizetype, qsizetype>> tableSpan(QStringView all)
{
    qsizetype first = -1;
    for (Lines lines(all); !lines.atEnd();) {
        const qsizetype at = lines.position();
        if (!TextRules::isBlankText(lines.next())) {
            first = at;
            break;
        }
    }
    if (first < 0)
        return std::nullopt;
    qsizetype last = all.size();
    while (true) {
        const qsizetype start = all.lastIndexOf(u'\n', last - 1) + 1;
        if (!TextRules::isBlankText(all.sliced(start, last - start)))
            break;
        last = start - 1;
    }
    return std::pair{first, last};
}

bool isMarkdown(QStringView table)
{
    bool pipes = true;
    for (Lines lines(table); pipes && !lines.atEnd();)
        pipes = TextRules::trimmed(lines.next()).startsWith(u'|');
    return pipes;
}

// The delimiter that splits the first line and at least 80 % of the sample into as many
// fields, tried in the order of how often tables use them; with its count in the first line.
std::optional<std::pair<char16_t, qsizetype>> sharedDelimiter(const QList<QStringView> &sample)
{
    static constexpr std::array<char16_t, 4> candidates = {u'\t', u',', u';', u'|'};
    for (const char16_t candidate : candidates) {
        const qsizetype k = delimitersIn(sample.front(), candidate);
        if (k == 0)
            continue;
        const qsizetype same = std::count_if(sample.begin(), sample.end(), [&](QStringView line) {
            return delimitersIn(line, candidate) == k;
        });
        // At least 80 % of the sample, in whole numbers.
        if (5 * same >= 4 * sample.size())
            return std::pair{candidate, k};
    }
    return std::nullopt;
}

// Lines with no delimiter in common: one column of CSV, each line a quoted field.
QString oneColumn(QStringView table, qsizetype count)
{
    QString quoted;
    quoted.reserve(table.size() + 3 * count);
    for (Lines lines(table); !lines.atEnd();) {
        const QStringView line = lines.next();
        quoted += u'"';
        qsizetype from = 0;
        for (qsizetype at = line.indexOf(u'"'); at >= 0; at = line.indexOf(u'"', from)) {
            quoted += line.sliced(from, at + 1 - from);
            quoted += u'"';
            from = at + 1;
        }
        quoted += line.sliced(from);
        quoted += QStringLiteral("\"\n");
    }
    return quoted;
}

// The lines of the table from first to last in all: the line feeds the scan found, but those
// of the blank lines around the table.
qsizetype linesIn(const Scan &scanned, QStringView all, qsizetype first, qsizetype last)
{
    if (scanned.returns)
        return feedsIn(all.sliced(first, last - first)) + 1;
    return scanned.feeds - feedsIn(all.first(first)) - feedsIn(all.sliced(last)) + 1;
}

// The lines a table's delimiter is read from.
QList<QStringView> firstLines(QStringView table)
{
    QList<QStringView> sample;
    for (Lines lines(table); sample.size() < 50 && !lines.atEnd();)
        sample.append(lines.next());
    return sample;
}

} // namespace

qsizetype PastedTable::count(QStringView line, QChar delimiter)
{
    return delimitersIn(line, delimiter);
}

std::optional<PastedTable> PastedTable::from(const QString &pasted)
{
    const Scan scanned = scan(pasted, limit);
    if (!scanned.fits)
        return std::nullopt;

    // The text stays one string, shared where it can be: up to 200 MiB is read as views into it,
    // never split into a list of lines.
    const QString folded = scanned.returns ? TextRules::foldLineEnds(pasted) : pasted;
    const QStringView all(folded);
    const std::optional<std::pair<qsizetype, qsizetype>> span = tableSpan(all);
    if (!span)
        return std::nullopt;
    const qsizetype first = span->first;
    const qsizetype last = span->second;
    const QStringView table = all.sliced(first, last - first);
    const qsizetype count = linesIn(scanned, all, first, last);
    if (count < 2)
        return std::nullopt;
    if (isMarkdown(table))
        return markdown(table);

    const QList<QStringView> sample = firstLines(table);
    if (const auto shared = sharedDelimiter(sample)) {
        // The lines joined by line feeds, ending with one: the pasted text itself when it is
        // that.
        const bool whole = first == 0 && last + 1 == all.size();
        return PastedTable{whole ? folded : table.toString() + u'\n', shared->first, count,
                           shared->second + 1};
    }
    for (const QStringView line : std::as_const(sample))
        if (line.contains(u'\t'))
            return std::nullopt;
    return PastedTable{oneColumn(table, count), u',', count, 1};
}
