#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/AgentSQL.h"
#include "Engine/SerialQueue.h"
#include "Engine/SideReads.h"
#include "Engine/Stop.h"
#include "Engine/ViewQuery.h"
#include "Engine/WorkTable.h"
#include "Text/ValueDisplay.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Fixed, not localized: agents read them.
const QString readOnly = QStringLiteral(
    "query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement.");
const QString withdrawn = QStringLiteral("The read was stopped: its request was withdrawn.");
// The setting's least raised value: a LIMIT an agent writes itself is mostly within it.
constexpr qint64 limitedScan = 10000;

EngineError stopped(const Stop &stop, std::chrono::milliseconds within)
{
    if (!stop.expired())
        return EngineError(withdrawn);
    const qint64 seconds = std::max<qint64>(1, (within.count() + 999) / 1000);
    return EngineError(QStringLiteral("The statement ran for %1 seconds, the most an agent's read "
                                      "may take, and was stopped. Ask for less: a narrower WHERE, "
                                      "an aggregate, or fewer rows or columns.")
                           .arg(seconds));
}

// An agent's statement s read on a connection as the text through reads it: its column names
// and up to limit rows as text, and whether there were more.
Engine::ReadResult agentRows(const Connection &c, const QString &s, const QString &through,
                             qint64 limit, Stop &stop, std::chrono::milliseconds within)
{
    if (within.count() > 0)
        stop.setDeadline(std::chrono::steady_clock::now() + within);
    if (stop.requested())
        throw stopped(stop, within);
    const bool checkedByText = AgentSQL::plainlyTables(s);
    if (!checkedByText)
        AgentSQL::checkReach(s, c, readOnly);
    Engine::ReadResult result;
    std::optional<Rows> rows;
    try {
        // The cast keeps each column's name, so the names come with the rows.
        rows = c.rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM (%1\n) LIMIT %2")
                          .arg(through, QString::number(limit + 1)),
                      stop, &result.columns);
    } catch (const EngineError &) {
        // A text DuckDB can't parse is told as the check tells it, not as the read's wrapper.
        if (checkedByText)
            AgentSQL::checkReach(s, c, readOnly);
        throw;
    }
    if (!rows)
        throw stopped(stop, within);
    result.rows = std::move(*rows);
    if (qint64(result.rows.size()) > limit) {
        result.rows.pop_back();
        result.truncated = true;
    }
    return result;
}

// How an agent's read sets its connection up. The read adds a LIMIT, and a statement may have its
// own: DuckDB plans a LIMIT past late_materialization_max_rows on a table's scan as a join of the
// rowids of the whole table, several times the read of a 1,000-row table and growing with it.
// Raised past the limit, the scan stops at the rows it needs. Under it, a sort's first rows are
// found by sorting the rowids alone and joining the rows back, slower than DuckDB's own way; so
// a statement with the word ORDER anywhere keeps DuckDB's setting. The rows are the same either
// way.
QStringList sessionFor(const QString &statement, qint64 limit)
{
    static const QRegularExpression orders(QStringLiteral("\\border\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (statement.contains(orders))
        return {};
    return {QStringLiteral("SET SESSION late_materialization_max_rows = %1")
                .arg(std::max<qint64>(limit + 1, limitedScan))};
}

// A page's rows, read a slice of the columns named at a time and joined by their position,
// which comes first in each row; select gives the rows with the columns asked.
Rows sliced(const QStringList &names, const std::function<QString(const QStringList &)> &select,
            const Connection &c)
{
    const QString position = QStringLiteral("__tessary_ord");
    Rows rows;
    QHash<QString, size_t> at;
    for (qsizetype from = 0; from < names.size(); from += Engine::sliceWidth) {
        const QStringList slice = names.mid(from, Engine::sliceWidth);
        QStringList casts{position + QStringLiteral("::VARCHAR")};
        for (const QString &name : slice)
            casts.append(Engine::quote(name) + QStringLiteral("::VARCHAR"));
        // The slice's columns alone in the inner statement too: binding thousands costs more
        // than reading them.
        Rows part = c.rows(QStringLiteral("SELECT %1 FROM (%2)")
                               .arg(casts.join(QStringLiteral(", ")), select(slice)));
        if (from == 0) {
            rows = std::move(part);
            for (size_t row = 0; row < rows.size(); ++row)
                at.insert(rows[row].front().value_or(QString()), row);
            continue;
        }
        // One job reads every slice, so nothing changes the rows in between.
        const auto unread = [] {
            return EngineError(QCoreApplication::translate("Engine", "The rows couldn't be read."));
        };
        if (part.size() != rows.size())
            throw unread();
        for (Row &more : part) {
            const auto found = at.constFind(more.front().value_or(QString()));
            if (found == at.constEnd())
                throw unread();
            Row &whole = rows[*found];
            whole.insert(whole.end(), std::make_move_iterator(more.begin() + 1),
                         std::make_move_iterator(more.end()));
        }
    }
    return rows;
}

} // namespace

QCoro::Task<Rows> Engine::page(QString of, qint64 offset, qint64 limit)
{
    auto future = runMapped([of, offset, limit, views = m_views](Connection &c) {
        const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
        const auto selection = [&](const QStringList &columns) {
            return limit > 0
                       ? rows(of, *views, QList<RowRange>{{offset, offset + limit - 1}}, c, columns)
                       : rows(of, *views, QList<RowRange>(), c, columns);
        };
        // Put in order here, not by DuckDB: its sort of a wide table's values runs out of
        // memory, and a page is a couple of hundred rows.
        std::variant<Rows, QStringList> read =
            c.rowsUnlessWider(QStringLiteral("SELECT __tessary_ord::VARCHAR, COLUMNS(c -> c <> "
                                             "'__tessary_ord')::VARCHAR FROM (%1)")
                                  .arg(selection({})),
                              Engine::sliceWidth + 1);
        // Too wide: the names are the position's, then the columns'.
        if (const QStringList *names = std::get_if<QStringList>(&read))
            read = sliced(names->mid(1), selection, c);
        Rows rows = std::get<Rows>(std::move(read));
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return SQLText::integer(a.front()).value_or(0) <
                   SQLText::integer(b.front()).value_or(0);
        });
        for (Row &row : rows)
            row.erase(row.begin());
        return rows;
    });
    co_return co_await future;
}

QCoro::Task<Engine::ReadResult> Engine::read(QString statement, qint64 limit,
                                             std::shared_ptr<Stop> stop,
                                             std::chrono::milliseconds within)
{
    const std::optional<QString> keepable = ViewQuery::keepable(statement);
    const QString word = ViewQuery::firstWord(statement.trimmed());
    // DuckDB takes a text up to its first NUL: refused before the read through the maps parses
    // it, as the reach check refuses it.
    if (!keepable || word == QLatin1StringView("pragma") || word == QLatin1StringView("explain") ||
        statement.contains(QChar(0)))
        throw EngineError(readOnly);
    if (!stop)
        stop = std::make_shared<Stop>();
    const QString s = *keepable;

    // Rows come in the order the person sees: the tables it reads through their maps where it
    // can, the others put back in row order first. Made on the queue, read beside it: a row
    // added in between may meet the read out of place. A text reading rows by their rowids is
    // read on the queue, where no put-back comes in between to move them.
    std::optional<QString> through;
    // With no work on the queue and no table mapped, the text reads as it is, spared a turn on
    // the queue.
    bool plain = false;
    if (m_sideReads)
        m_queue->whileIdle([&] { plain = m_views->maps.isEmpty(); });
    if (plain) {
        through = s;
    } else if (m_sideReads) {
        auto ordering = runMapped([s, views = m_views](Connection &c) -> std::optional<QString> {
            bool byRowids = false;
            QString text = readThrough(s, c, *views, {}, &byRowids);
            return byRowids ? std::nullopt : std::optional(text);
        });
        through = co_await ordering;
    }
    if (!through) {
        const auto body = [s, limit, stop, within, views = m_views](Connection &c) {
            return agentRows(c, s, readThrough(s, c, *views), limit, *stop, within);
        };
        auto future = runMapped(body);
        co_return co_await future;
    }
    if (stop->requested())
        throw stopped(*stop, within);
    auto result = std::make_shared<ReadResult>();
    auto reading = m_sideReads->run(
        stop, sessionFor(*through, limit),
        [result, s, statement = *through, limit, stop, within](const Connection &c) {
            *result = agentRows(c, s, statement, limit, *stop, within);
        });
    // The engine may be gone when this resumes: only the result is touched.
    co_await reading;
    co_return std::move(*result);
}

QCoro::Task<qint64> Engine::sourceRow(QString of, qint64 row)
{
    auto future = runMapped([of, row, views = m_views](Connection &c) {
        std::optional<qint64> rowid = SQLText::integer(
            c.scalar(QStringLiteral("SELECT __tessary_row FROM %1 WHERE rowid = %2")
                         .arg(quote(of), QString::number(row))));
        // The view lists rowids; the caller edits by base position.
        if (rowid && views->base.contains(of))
            rowid = positionOf(views->base.value(of), *rowid, *views);
        if (!rowid)
            throw EngineError(
                QCoreApplication::translate("Engine", "That row is no longer there."));
        return *rowid;
    });
    co_return co_await future;
}

namespace {

// The columns of text whose values may be labels, up to 80.
QList<ColumnInfo> labelCandidates(const QList<ColumnInfo> &columns)
{
    QList<ColumnInfo> examined;
    for (const ColumnInfo &column : columns) {
        const QString type = column.type.toUpper();
        if (type == QLatin1StringView("VARCHAR") || type.startsWith(QLatin1StringView("ENUM")))
            examined.append(column);
        if (examined.size() == 80)
            break;
    }
    return examined;
}

// One statement for every column: a table opened waits for its labels before its first page,
// and a statement for each of 80 columns would cost that page a good part of a second. Its rows:
// (-1, NULL, rows sampled), then (column, value, count) for up to 14 values of each column.
QString labelsStatement(const QString &of, const QList<ColumnInfo> &examined)
{
    QStringList picked;
    QStringList counted = {QStringLiteral("SELECT -1, NULL, count(*) FROM sample")};
    for (qsizetype at = 0; at < examined.size(); ++at) {
        const QString name = QStringLiteral("c") + QString::number(at);
        picked.append(Engine::quote(examined[at].name) + QStringLiteral(" AS ") + name);
        counted.append(
            QStringLiteral("(SELECT %1, CAST(%2 AS VARCHAR), count(*) FROM sample WHERE %2 IS NOT "
                           "NULL AND CAST(%2 AS VARCHAR) <> '' GROUP BY %2 LIMIT 14)")
                .arg(QString::number(at), name));
    }
    return QStringLiteral("WITH sample AS MATERIALIZED (SELECT %1 FROM %2 LIMIT 5000) %3")
        .arg(picked.join(QStringLiteral(", ")), Engine::quote(of),
             counted.join(QStringLiteral(" UNION ALL ")));
}

Engine::Labels labelsFrom(const Rows &rows, const QList<ColumnInfo> &examined)
{
    qint64 sampled = 0;
    QList<QList<ValueDisplay::Count>> counts(examined.size());
    for (const Row &row : rows) {
        const std::optional<qint64> column = SQLText::integer(row.size() > 0 ? row[0] : Cell());
        const std::optional<qint64> count = SQLText::integer(row.size() > 2 ? row[2] : Cell());
        if (!column || !count)
            continue;
        if (*column < 0)
            sampled = *count;
        else if (*column < counts.size() && row[1])
            counts[*column].append({*row[1], *count});
    }
    Engine::Labels labels;
    for (qsizetype at = 0; at < examined.size(); ++at)
        if (const auto map = ValueDisplay::labels(counts[at], sampled))
            labels.insert(examined[at].name, *map);
    return labels;
}

} // namespace

QCoro::Task<Engine::Labels> Engine::labels(QString of, QList<ColumnInfo> columns)
{
    const QList<ColumnInfo> examined = labelCandidates(columns);
    if (examined.isEmpty())
        co_return Labels();
    const QString statement = labelsStatement(of, examined);
    auto future = runMapped([examined, statement](Connection &c) {
        try {
            return labelsFrom(c.rows(statement), examined);
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "no labels:" << error.message;
            return Labels();
        }
    });
    co_return co_await future;
}
