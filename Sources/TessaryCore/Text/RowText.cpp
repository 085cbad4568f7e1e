/*
 * Turns rows of nullable cells into one string in one of five formats, chosen in write. The
 * tab-separated, CSV and Markdown writers share their loops and take a cell function as a
 * parameter, so column names are escaped just as cells are. JSON and SQL instead pair each cell
 * with its column, because the column's type decides whether a value stands bare or quoted.
 * Nothing here keeps state, and the output has no line feed at its end.
 */
#include "Text/RowText.h"

#include "Base/SQLText.h"
#include "Base/TextRules.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Upper-cased before comparing, so "boolean" counts as well; the name has to match in full.
bool isBoolean(const ColumnInfo &column)
{
    return column.type.toUpper() == "BOOLEAN"_L1;
}

// This format has no quoting, so a tab or line feed inside a value would start a new cell or row;
// each becomes a space. A null cell gives the same empty text as an empty string.
QString tsvCell(const Cell &cell)
{
    if (!cell)
        return QString();
    QString text = *cell;
    text.replace(u'\t', u' ');
    // Before the single line feeds: a pair becomes one space, where the other order would leave
    // its carriage return behind.
    text.replace("\r\n"_L1, " "_L1);
    text.replace(u'\n', u' ');
    return text;
}

// Quotes only where a reader could split or trim the value: at a comma, a quote, a line break or a
// space at either end. A null cell and an empty string both give an empty field.
QString csvCell(const Cell &cell)
{
    if (!cell)
        return QString();
    const QString &text = *cell;
    const bool quote = text.contains(u',') || text.contains(u'"') ||
                       TextRules::hasLineBreak(text) || text.startsWith(u' ') ||
                       text.endsWith(u' ');
    if (!quote)
        return text;
    QString result = text;
    // Before the outer quotes go on, or those would be doubled too: 5" pipe becomes "5"" pipe".
    result.replace(u'"', "\"\""_L1);
    return u'"' + result + u'"';
}

// A bare pipe would end the cell and a line feed the row, so a|b is written as a\|b and line feeds
// become spaces.
QString markdownCell(const Cell &cell)
{
    if (!cell)
        return QString();
    QString text = *cell;
    text.replace(u'|', "\\|"_L1);
    text.replace("\r\n"_L1, " "_L1);
    text.replace(u'\n', u' ');
    return text;
}

QString markdownLine(const QStringList &cells)
{
    return "| "_L1 + cells.join(" | "_L1) + " |"_L1;
}

// One text for each cell of the row, in order; the row's own length counts, not the number of
// columns.
template <typename Write> QStringList cellsOf(const Row &row, Write write)
{
    QStringList cells;
    cells.reserve(qsizetype(row.size()));
    for (const Cell &cell : row)
        cells.append(write(cell));
    return cells;
}

// Names are wrapped as cells to go through the same function, so a CSV name with a comma is quoted
// in the header line.
template <typename Write> QStringList namesOf(const QList<ColumnInfo> &columns, Write write)
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnInfo &column : columns)
        names.append(write(Cell(column.name)));
    return names;
}

} // namespace

// The comments starting with a colon are handed to translators and have to stay right above their
// translate call.
QString RowText::title(Format format)
{
    switch (format) {
    case Format::tsv:
        //: A format rows are copied or exported as: values separated by tabs
        return QCoreApplication::translate("RowText", "Tab-Separated");
    case Format::csv: return u"CSV"_s;
    case Format::json: return u"JSON"_s;
    case Format::markdown:
        //: A format rows are copied as
        return QCoreApplication::translate("RowText", "Markdown Table");
    case Format::sql:
        //: A format rows are copied as: an SQL INSERT statement
        return QCoreApplication::translate("RowText", "SQL Insert");
    }
    // Reached only by a value outside the enumeration; without a default case, the compiler can
    // warn about a format left out above.
    return QString();
}

QString RowText::rawValue(Format format)
{
    switch (format) {
    case Format::tsv: return u"tsv"_s;
    case Format::csv: return u"csv"_s;
    case Format::json: return u"json"_s;
    case Format::markdown: return u"markdown"_s;
    case Format::sql: return u"sql"_s;
    }
    return QString();
}

// Compares with what rawValue gives, so the two can't drift apart, but a format has to be in
// allCases to be found. Case matters: "CSV" gives none.
std::optional<RowText::Format> RowText::format(QStringView raw)
{
    for (const Format candidate : allCases)
        if (raw == rawValue(candidate))
            return candidate;
    return std::nullopt;
}

// Whether a text can stand unquoted as a number. The characters are tested first, which turns away
// words such as "nan" and "inf" whatever the parser accepts; the finite test then turns away a
// value too large for a double. An empty text passes the loop, so readDouble decides on it.
bool RowText::isPlainNumber(QStringView text)
{
    for (const QChar c : text)
        if (!c.isNumber() && c != u'+' && c != u'-' && c != u'.' && c != u'e' && c != u'E')
            return false;
    const std::optional<double> value = TextRules::readDouble(text);
    return value && std::isfinite(*value);
}

// A JSON string with its quotes. Units from 0x20 up are copied one by one, so both halves of a
// surrogate pair arrive unchanged.
QString RowText::quoted(QStringView text)
{
    QString result;
    result.reserve(text.size() + 2);
    result.append(u'"');
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\t': result.append("\\t"_L1); break;
        case u'\n': result.append("\\n"_L1); break;
        case u'\r': result.append("\\r"_L1); break;
        case u'"': result.append("\\\""_L1); break;
        case u'\\': result.append("\\\\"_L1); break;
        default:
            if (unit < 0x20)
                result.append("\\u"_L1 + QString::number(unit, 16).rightJustified(4, u'0'));
            else
                result.append(c);
        }
    }
    result.append(u'"');
    return result;
}

QString RowText::json(const Cell &cell, const ColumnInfo &column)
{
    if (!cell)
        return u"null"_s;
    // The cell's own text is returned, not a reprinted double, so long numbers keep all their
    // digits. A "NaN" in a numeric column fails the test and ends up as a quoted string.
    if (column.isNumeric() && isPlainNumber(*cell))
        return *cell;
    if (isBoolean(column) && (*cell == "true"_L1 || *cell == "false"_L1))
        return *cell;
    return quoted(*cell);
}

// Makes the same choices as json, but with SQL's spelling: NULL, TRUE or FALSE, and a literal from
// SQLText for the rest.
QString RowText::sql(const Cell &cell, const ColumnInfo &column)
{
    if (!cell)
        return u"NULL"_s;
    if (column.isNumeric() && isPlainNumber(*cell))
        return *cell;
    if (isBoolean(column) && (*cell == "true"_L1 || *cell == "false"_L1))
        return cell->toUpper();
    return SQLText::literal(*cell);
}

namespace {

// Rows as lines of cells between separators, below a line of names when header is set.
template <typename Write>
QString delimited(const Rows &rows, const QList<ColumnInfo> &columns, bool header, Write write,
                  QChar separator)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.size()) + 1);
    if (header)
        lines.append(namesOf(columns, write).join(separator));
    for (const Row &row : rows)
        lines.append(cellsOf(row, write).join(separator));
    // Joined rather than terminated: two rows give one line feed, and no rows without a header
    // give an empty text.
    return lines.join(u'\n');
}

QString markdownTable(const Rows &rows, const QList<ColumnInfo> &columns)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.size()) + 2);
    lines.append(markdownLine(namesOf(columns, markdownCell)));
    // Markdown needs this line right below the names to see a table; "---:" aligns a numeric
    // column to the right.
    QStringList alignment;
    for (const ColumnInfo &column : columns)
        alignment.append(column.isNumeric() ? u"---:"_s : u"---"_s);
    lines.append(markdownLine(alignment));
    for (const Row &row : rows)
        lines.append(markdownLine(cellsOf(row, markdownCell)));
    return lines.join(u'\n');
}

} // namespace

QString RowText::jsonArray(const Rows &rows, const QList<ColumnInfo> &columns)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.size()));
    for (const Row &row : rows) {
        QStringList members;
        // Stops at the shorter of the two, so neither index runs out of range: three cells and two
        // columns give two members.
        const size_t paired = std::min(row.size(), size_t(columns.size()));
        for (size_t i = 0; i < paired; ++i)
            members.append(quoted(columns[qsizetype(i)].name) + ": "_L1 +
                           json(row[i], columns[qsizetype(i)]));
        lines.append("  {"_L1 + members.join(", "_L1) + u'}');
    }
    return "[\n"_L1 + lines.join(",\n"_L1) + "\n]"_L1;
}

QString RowText::insert(const Rows &rows, const QList<ColumnInfo> &columns, const QString &table)
{
    QStringList names;
    // Names are quoted as identifiers, while the values below go through sql and are written as
    // literals.
    for (const ColumnInfo &column : columns)
        names.append(SQLText::quote(column.name));
    QStringList lines;
    lines.reserve(qsizetype(rows.size()));
    for (const Row &row : rows) {
        QStringList values;
        const size_t paired = std::min(row.size(), size_t(columns.size()));
        for (size_t i = 0; i < paired; ++i)
            values.append(sql(row[i], columns[qsizetype(i)]));
        lines.append("  ("_L1 + values.join(", "_L1) + u')');
    }
    return "INSERT INTO "_L1 + SQLText::quote(table) + " ("_L1 + names.join(", "_L1) +
           ") VALUES\n"_L1 + lines.join(",\n"_L1) + u';';
}

QString RowText::write(const Rows &rows, const QList<ColumnInfo> &columns, Format as, bool header,
                       const QString &table)
{
    switch (as) {
    case Format::tsv: return delimited(rows, columns, header, tsvCell, u'\t');
    case Format::csv: return delimited(rows, columns, header, csvCell, u',');
    case Format::json: return jsonArray(rows, columns);
    case Format::markdown: return markdownTable(rows, columns);
    case Format::sql: return insert(rows, columns, table);
    }
    return QString();
}
