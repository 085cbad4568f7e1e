#include "Engine/ViewQuery.h"

#include "Base/SQLText.h"

namespace ViewQuery {

namespace {

QString listRows(const QString &list, const std::optional<QString> &origin)
{
    if (origin)
        return QStringLiteral("SELECT rowid FROM ") + SQLText::quote(*origin) +
               QStringLiteral(" WHERE id IN (SELECT r FROM ") + SQLText::quote(list) + u')';
    return QStringLiteral("SELECT r FROM ") + SQLText::quote(list);
}

// The view's condition (empty when nothing narrows the rows) and its order, ties broken by
// position so every statement over the same request puts the rows in the same order.
struct Clauses {
    QString where;
    QString order;
    bool sorted = false;
    bool listed = false; // a row list narrows the rows through a join
};

Clauses clauses(const Request &request, const Placing &placing)
{
    const auto &[from, filters, sorts, search, columns, keeping, hiding, origin] = request;
    QStringList conditions;
    for (const Filter &filter : filters)
        if (filter.isComplete())
            conditions.append(filter.sql());
    if (keeping)
        conditions.append(QStringLiteral("rowid IN (") + listRows(*keeping, origin) + u')');
    if (hiding)
        conditions.append(QStringLiteral("rowid NOT IN (") + listRows(*hiding, origin) + u')');
    const QString needle = SQLText::trimSpaces(search);
    if (!needle.isEmpty() && !columns.isEmpty()) {
        QStringList terms;
        for (const QString &column : columns)
            terms.append(QStringLiteral("CAST(") + SQLText::quote(column) +
                         QStringLiteral(" AS VARCHAR)"));
        conditions.append(QStringLiteral("contains(lower(concat_ws(chr(31), ") +
                          terms.join(QStringLiteral(", ")) + QStringLiteral(")), lower(") +
                          SQLText::literal(needle) + QStringLiteral("))"));
    }
    QStringList order;
    for (const Sort &sort : sorts)
        order.append(SQLText::quote(sort.column) +
                     (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) +
                     QStringLiteral(" NULLS LAST"));
    order.append(placing.order);
    return {conditions.isEmpty()
                ? QString()
                : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
            QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")), !sorts.isEmpty(),
            keeping || hiding};
}

// The rows' position and every column the view shows, from its table.
QString shownColumns(const Request &request, const Placing &placing)
{
    QString columns = QStringLiteral("SELECT rowid AS __tessary_ord, *");
    if (!placing.hidden.isEmpty()) {
        QStringList names;
        for (const QString &name : placing.hidden)
            names.append(SQLText::quote(name));
        columns += QStringLiteral(" EXCLUDE (") + names.join(QStringLiteral(", ")) + u')';
    }
    return columns + QStringLiteral(" FROM ") + SQLText::quote(request.from);
}

// A filter's condition joined to another with AND, or that condition alone.
QString whereAlso(const Clauses &parts)
{
    return parts.where.isEmpty() ? QStringLiteral(" WHERE ")
                                 : parts.where + QStringLiteral(" AND ");
}

// A filter over a scan that meets the rows in position order only where scanOrder holds: those
// rows are read by a scan that stops at the limit, the others apart in order.
First inScanOrder(const Clauses &parts, const QString &columns, const QString &scanOrder,
                  qint64 limit)
{
    const QString count = QString::number(limit);
    const QString where = whereAlso(parts);
    return {columns + where + scanOrder + QStringLiteral(" LIMIT ") + count, std::nullopt, limit,
            columns + where + QStringLiteral("NOT (") + scanOrder + u')' + parts.order +
                QStringLiteral(" LIMIT ") + count};
}

// The first key's value at the limit, found by a top-N on that key alone, leaves the few rows
// at or before it to order in full, ties broken by position.
QString narrowedBySortKey(const Request &request, const Clauses &parts, const QString &columns,
                          qint64 limit)
{
    const Sort &key = request.sorts.first();
    const QString column = SQLText::quote(key.column);
    const QString bound =
        QStringLiteral("(SELECT ") + column + QStringLiteral(" FROM ") +
        SQLText::quote(request.from) + parts.where + QStringLiteral(" ORDER BY ") + column +
        (key.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) +
        QStringLiteral(" NULLS LAST LIMIT 1 OFFSET ") + QString::number(limit - 1) + u')';
    return columns + whereAlso(parts) + column +
           (key.ascending ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + bound + parts.order +
           QStringLiteral(" LIMIT ") + QString::number(limit);
}

} // namespace

std::optional<QString> select(const Request &request, const Placing &placing)
{
    const Clauses parts = clauses(request, placing);
    if (parts.where.isEmpty() && !parts.sorted)
        return std::nullopt;
    return QStringLiteral("SELECT rowid AS __tessary_row FROM ") + SQLText::quote(request.from) +
           parts.where + parts.order;
}

std::optional<First> first(const Request &request, qint64 limit, const Placing &placing)
{
    const Clauses parts = clauses(request, placing);
    if (parts.where.isEmpty() && !parts.sorted)
        return std::nullopt;
    const QString columns = shownColumns(request, placing);
    const QString count = QString::number(limit);
    if (!parts.sorted && !parts.listed && !placing.scanned && placing.inScanOrder)
        return inScanOrder(parts, columns, *placing.inScanOrder, limit);
    // A scan that only filters keeps table order by itself and stops at the limit, where that
    // order is the rows' own; a join keeps no order.
    const bool ordered = parts.sorted || parts.listed || !placing.scanned;
    First statements{columns + parts.where + (ordered ? parts.order : QString()) +
                         QStringLiteral(" LIMIT ") + count,
                     std::nullopt, limit};
    if (parts.sorted)
        statements.narrowed = narrowedBySortKey(request, parts, columns, limit);
    return statements;
}

std::optional<QString> count(const Request &request)
{
    const Clauses parts = clauses(request, {});
    if (parts.where.isEmpty())
        return std::nullopt;
    return QStringLiteral("SELECT count(*) FROM ") + SQLText::quote(request.from) + parts.where;
}

QString firstWord(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const char32_t c = text[end].isHighSurrogate() && end + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[end], text[end + 1])
                               : char32_t(text[end].unicode());
        if (!QChar::isLetter(c))
            break;
        end += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return text.left(end).toLower();
}

std::optional<QString> keepable(const QString &statement)
{
    QString text = statement.trimmed();
    while (text.endsWith(u';')) {
        text.chop(1);
        text = text.trimmed();
    }
    static const QStringList kept = {QStringLiteral("select"), QStringLiteral("with"),
                                     QStringLiteral("from"), QStringLiteral("values"),
                                     QStringLiteral("table")};
    static const QStringList wrapped = {QStringLiteral("describe"), QStringLiteral("show"),
                                        QStringLiteral("summarize"), QStringLiteral("pragma"),
                                        QStringLiteral("explain")};
    const QString word = firstWord(text);
    if (kept.contains(word))
        return text;
    // A line comment at the end would swallow a closing parenthesis on its line.
    if (wrapped.contains(word))
        return QStringLiteral("SELECT * FROM (") + text + QStringLiteral("\n)");
    return std::nullopt;
}

} // namespace ViewQuery
