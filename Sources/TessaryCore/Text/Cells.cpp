/*
 * Converts between a block of cells and tab-separated text. Reading splits the text into
 * characters once and moves one index over them: a cell that opens with a quote is tried as
 * quoted, and read as a bare one when its quoting doesn't hold. Writing a block of several cells
 * adds quotes only where reading would otherwise split or misread a cell.
 */
#include "Text/Cells.h"

#include "Base/TextRules.h"

using TextRules::is;

std::optional<CellText::Quoted> CellText::quoted(const std::vector<QStringView> &characters,
                                                 size_t from)
{
    const size_t n = characters.size();
    QString text;
    size_t i = from + 1;
    while (i < n) {
        if (!is(characters[i], u'"')) {
            text.append(characters[i]);
            ++i;
            continue;
        }
        if (i + 1 < n && is(characters[i + 1], u'"')) {
            text.append(u'"');
            i += 2;
            continue;
        }
        // A closing quote counts only at the end of a cell: "a"b is refused, and read then takes
        // it as a bare cell, quotes included.
        if (i + 1 == n || is(characters[i + 1], u'\t') || is(characters[i + 1], u'\n'))
            return Quoted{text, i + 1};
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The unquoted cell starting at character i, up to the next tab or line feed; i is left there.
QString bareCell(const QString &text, const std::vector<QStringView> &characters, size_t &i)
{
    const size_t n = characters.size();
    const size_t start = i;
    while (i < n && !is(characters[i], u'\t') && !is(characters[i], u'\n'))
        ++i;
    if (i == start)
        return QString();
    // The views must point into text itself, as the cell's offsets come from the distance between
    // their pointers.
    const qsizetype from = characters[start].data() - text.data();
    const qsizetype to = characters[i - 1].data() + characters[i - 1].size() - text.data();
    return text.sliced(from, to - from);
}

// Short rows filled with empty cells to the widest.
void padded(QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &r : rows)
        width = std::max(width, r.size());
    for (QStringList &r : rows)
        while (r.size() < width)
            r.append(QString());
}

} // namespace

QList<QStringList> CellText::read(const QString &pasted)
{
    const QString text = TextRules::foldLineEnds(pasted);
    // Walked by user-perceived characters: a quote carrying a combining mark is no quote.
    const std::vector<QStringView> characters = TextRules::characters(text);
    const size_t n = characters.size();

    QList<QStringList> rows;
    QStringList row;
    size_t i = 0;
    while (i < n) {
        std::optional<Quoted> quote;
        if (is(characters[i], u'"'))
            quote = quoted(characters, i);
        if (quote) {
            row.append(std::move(quote->text));
            i = quote->next;
        } else {
            row.append(bareCell(text, characters, i));
        }

        if (i < n && is(characters[i], u'\t')) {
            // A tab ending the text still opens a cell, which the loop would stop short of: a and
            // a tab give two cells, the second empty.
            if (i + 1 == n) {
                row.append(QString());
                break;
            }
            ++i;
            continue;
        }
        // A line feed or the end of the text ends the row.
        rows.append(row);
        row.clear();
        // A final line feed is stepped over and adds no row; a blank line between rows gives one
        // empty cell.
        if (i < n)
            ++i;
    }
    // Only the break after a final tab leaves cells here.
    if (!row.isEmpty())
        rows.append(row);
    padded(rows);
    return rows;
}

QString CellText::write(const Rows &rows)
{
    // A lone cell goes out as it is, unquoted even when it holds tabs or line breaks.
    if (rows.size() == 1 && rows.front().size() == 1)
        return rows.front().front().value_or(QString());

    QString result;
    bool firstRow = true;
    for (const Row &row : rows) {
        if (!firstRow)
            result.append(u'\n');
        firstRow = false;
        bool firstCell = true;
        for (const Cell &cell : row) {
            if (!firstCell)
                result.append(u'\t');
            firstCell = false;
            // Its tab is already written, so a NULL keeps the later cells in their columns.
            if (!cell)
                continue;
            const QString &text = *cell;
            // A quote further in needs no quoting, because read looks for one only at a cell's
            // start: a"b stays as it is.
            const bool quote = text.contains(u'\t') || TextRules::hasLineBreak(text) ||
                               is(TextRules::leadingCharacters(text, 1), u'"');
            if (!quote) {
                result.append(text);
                continue;
            }
            result.append(u'"');
            for (const QChar unit : text) {
                if (unit == u'"')
                    result.append(u'"');
                result.append(unit);
            }
            result.append(u'"');
        }
    }
    return result;
}
