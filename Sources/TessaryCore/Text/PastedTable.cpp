#include "Text/PastedTable.h"

#include "Base/TextRules.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// Counted without converting, stopping as soon as the text is over the limit.
bool fitsLimit(const QString &text, qint64 limit)
{
    if (qint64(text.size()) * 3 <= limit)
        return true;
    qint64 bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3; // a lone surrogate is written as U+FFFD
        }
        if (bytes > limit)
            return false;
    }
    return true;
}

QString joinedLines(const QStringList &lines)
{
    return lines.join(u'\n') + u'\n';
}

std::optional<PastedTable> markdown(const QStringList &lines)
{
    static const QRegularExpression alignment(QStringLiteral("^:?-{2,}:?$"));
    QList<QStringList> rows;
    for (const QString &line : lines) {
        QStringView rest = TextRules::trimmed(line).sliced(1);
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

} // namespace

qsizetype PastedTable::count(QStringView line, QChar delimiter)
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

std::optional<PastedTable> PastedTable::from(const QString &pasted)
{
    if (!fitsLimit(pasted, limit))
        return std::nullopt;

    QStringList lines = TextRules::foldLineEnds(pasted).split(u'\n');
    qsizetype first = 0;
    qsizetype last = lines.size();
    while (first < last && TextRules::isBlankText(lines[first]))
        ++first;
    while (last > first && TextRules::isBlankText(lines[last - 1]))
        --last;
    lines = lines.mid(first, last - first);
    if (lines.size() < 2)
        return std::nullopt;

    const bool pipes = std::all_of(lines.begin(), lines.end(), [](const QString &line) {
        return TextRules::trimmed(line).startsWith(u'|');
    });
    if (pipes)
        return markdown(lines);

    const qsizetype sampled = std::min<qsizetype>(lines.size(), 50);
    static constexpr std::array<char16_t, 4> candidates = {u'\t', u',', u';', u'|'};
    for (const char16_t candidate : candidates) {
        const qsizetype k = count(lines.front(), candidate);
        if (k == 0)
            continue;
        qsizetype same = 0;
        for (qsizetype i = 0; i < sampled; ++i)
            if (count(lines[i], candidate) == k)
                ++same;
        // At least 80 % of the sample, in whole numbers.
        if (5 * same >= 4 * sampled)
            return PastedTable{joinedLines(lines), candidate, lines.size(), k + 1};
    }

    for (qsizetype i = 0; i < sampled; ++i)
        if (lines[i].contains(u'\t'))
            return std::nullopt;
    QStringList quoted;
    quoted.reserve(lines.size());
    for (const QString &line : lines) {
        QString field = line;
        field.replace(u'"', QStringLiteral("\"\""));
        quoted.append(u'"' + field + u'"');
    }
    return PastedTable{joinedLines(quoted), u',', lines.size(), 1};
}
