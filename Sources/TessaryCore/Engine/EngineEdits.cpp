#include "Engine/Engine.h"

#include "Base/SQLText.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

QString noLongerThere()
{
    return QCoreApplication::translate("Engine", "That row is no longer there.");
}

// "(lo, hi), (lo, hi), ..." of ranges first to first + count - 1.
QString rangeValues(const QList<Engine::RowRange> &ranges, qsizetype first, qsizetype count)
{
    QStringList items;
    for (qsizetype i = first; i < first + count; ++i)
        items.append(u'(' + number(ranges[i].lo) + QStringLiteral(", ") + number(ranges[i].hi) +
                     u')');
    return items.join(QStringLiteral(", "));
}

void fillRanges(const QString &table, const QList<Engine::RowRange> &ranges, const Connection &on)
{
    for (qsizetype start = 0; start < ranges.size(); start += 1000)
        on.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES ") +
                   rangeValues(ranges, start, std::min<qsizetype>(1000, ranges.size() - start)));
}

QString rangeTerms(const QList<Engine::RowRange> &ranges, const QString &key)
{
    QStringList terms;
    for (const Engine::RowRange &range : ranges)
        terms.append(range.lo == range.hi ? key + QStringLiteral(" = ") + number(range.lo)
                                          : key + QStringLiteral(" BETWEEN ") + number(range.lo) +
                                                QStringLiteral(" AND ") + number(range.hi));
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

QString textValue(const Cell &text)
{
    return text ? Engine::literal(*text) : QStringLiteral("NULL");
}

} // namespace

bool Engine::isNested(const QString &type)
{
    const QString upper = type.trimmed().toUpper();
    return upper.startsWith(QLatin1StringView("STRUCT(")) ||
           upper.startsWith(QLatin1StringView("MAP(")) ||
           upper.startsWith(QLatin1StringView("UNION(")) || upper.endsWith(u']');
}

void Engine::transaction(const Connection &on, const std::function<void()> &work)
{
    on.execute(QStringLiteral("BEGIN"));
    try {
        work();
        on.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            on.execute(QStringLiteral("ROLLBACK"));
        } catch (const EngineError &) {
        }
        throw;
    }
}

QCoro::Task<Engine::CellChange> Engine::setCell(QString table, qint64 row,
                                                std::optional<ViewRow> view, ColumnInfo column,
                                                Cell text)
{
    Q_UNUSED(view); // the caller's shown row; the statements need only the base position
    auto future = run([table, row, column, text](Connection &c) {
        const QString read = QStringLiteral("SELECT CAST(") + quote(column.name) +
                             QStringLiteral(" AS VARCHAR) FROM ") + quote(table) +
                             QStringLiteral(" WHERE rowid = ") + number(row);
        const Rows before = c.rows(read);
        if (before.empty())
            throw EngineError(noLongerThere());
        const QString value = text ? QStringLiteral("CAST(") + literal(*text) +
                                         QStringLiteral(" AS ") + column.type + u')'
                                   : QStringLiteral("NULL");
        try {
            if (isNested(column.type)) {
                // An UPDATE would move the row to the end: rebuild in row order instead.
                const Room room(c);
                c.execute(
                    QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(table) +
                    QStringLiteral(" AS SELECT * REPLACE (CASE WHEN rowid = ") + number(row) +
                    QStringLiteral(" THEN ") + value + QStringLiteral(" ELSE ") +
                    quote(column.name) + QStringLiteral(" END AS ") + quote(column.name) +
                    QStringLiteral(") FROM ") + quote(table) + QStringLiteral(" ORDER BY rowid"));
            } else {
                c.execute(QStringLiteral("UPDATE ") + quote(table) + QStringLiteral(" SET ") +
                          quote(column.name) + QStringLiteral(" = ") + value +
                          QStringLiteral(" WHERE rowid = ") + number(row));
            }
        } catch (const EngineError &) {
            throw EngineError(
                QCoreApplication::translate("Engine", "“%1” doesn't fit %2, which holds %3 values.")
                    .arg(text.value_or(QString()), column.name, column.type.toLower()));
        }
        const Rows after = c.rows(read);
        CellChange change;
        change.old = before.front().front();
        change.updated = after.empty() ? Cell() : after.front().front();
        return change;
    });
    co_return co_await future;
}

QCoro::Task<qint64> Engine::identity(QString of, qint64 row)
{
    auto future = run([of, row](Connection &c) {
        const std::optional<qint64> id =
            SQLText::integer(c.scalar(QStringLiteral("SELECT id FROM ") + quote(of) +
                                      QStringLiteral(" WHERE rowid = ") + number(row)));
        if (!id)
            throw EngineError(noLongerThere());
        return *id;
    });
    co_return co_await future;
}

QCoro::Task<Engine::AddedRow> Engine::addRow(QString table, QString origin,
                                             std::optional<QString> view,
                                             std::optional<qint64> after, qint64 id)
{
    auto future = run([table, origin, view, after, id](Connection &c) {
        const Room room(c);
        keepOrigin(origin, table, c);
        const qint64 n = describe(table, c).rowCount;
        AddedRow added;
        transaction(c, [&] {
            if (!view && after && *after >= 0 && *after < n - 1) {
                const QString next = quote(table + QStringLiteral("__tessary_next"));
                const QString originNext = quote(origin + QStringLiteral("__tessary_next"));
                const QString upTo = QStringLiteral(" WHERE rowid <= ") + number(*after);
                const QString past = QStringLiteral(" WHERE rowid > ") + number(*after);
                c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + next +
                          QStringLiteral(" AS SELECT * FROM ") + quote(table) + upTo);
                c.execute(QStringLiteral("INSERT INTO ") + next +
                          QStringLiteral(" DEFAULT VALUES"));
                c.execute(QStringLiteral("INSERT INTO ") + next +
                          QStringLiteral(" SELECT * FROM ") + quote(table) + past);
                c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                          originNext + QStringLiteral(" AS SELECT id FROM ") + quote(origin) +
                          upTo);
                c.execute(QStringLiteral("INSERT INTO ") + originNext +
                          QStringLiteral(" VALUES (") + number(id) + u')');
                c.execute(QStringLiteral("INSERT INTO ") + originNext +
                          QStringLiteral(" SELECT id FROM ") + quote(origin) + past);
                c.execute(QStringLiteral("DROP TABLE ") + quote(table));
                c.execute(QStringLiteral("ALTER TABLE ") + next + QStringLiteral(" RENAME TO ") +
                          quote(table));
                c.execute(QStringLiteral("DROP TABLE ") + quote(origin));
                c.execute(QStringLiteral("ALTER TABLE ") + originNext +
                          QStringLiteral(" RENAME TO ") + quote(origin));
                added.row = *after + 1;
            } else {
                c.execute(QStringLiteral("INSERT INTO ") + quote(table) +
                          QStringLiteral(" DEFAULT VALUES"));
                c.execute(QStringLiteral("INSERT INTO ") + quote(origin) +
                          QStringLiteral(" VALUES (") + number(id) + u')');
                if (view)
                    c.execute(QStringLiteral("INSERT INTO ") + quote(*view) +
                              QStringLiteral(" (__tessary_row) VALUES (") + number(n) + u')');
                added.row = n;
            }
        });
        added.table = describe(table, c);
        if (view)
            added.view = describe(*view, table, c);
        return added;
    });
    co_return co_await future;
}

Engine::Picked Engine::picking(const QList<RowRange> &ranges, const std::optional<QString> &through,
                               const Connection &on)
{
    Picked picked;
    if (ranges.size() <= 300) {
        QStringList terms;
        for (const RowRange &range : ranges)
            terms.append(range.lo == range.hi
                             ? QStringLiteral("rowid = ") + number(range.lo)
                             : QStringLiteral("rowid BETWEEN ") + number(range.lo) +
                                   QStringLiteral(" AND ") + number(range.hi));
        picked.condition = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
        picked.plain = true;
    } else {
        on.execute(QStringLiteral("CREATE OR REPLACE ") + table() +
                   QStringLiteral(" _tessary_ranges (lo BIGINT, hi BIGINT)"));
        fillRanges(QStringLiteral("_tessary_ranges"), ranges, on);
        picked.condition =
            QStringLiteral("rowid IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_ranges)");
        picked.plain = false;
    }
    if (through) {
        picked.condition = QStringLiteral("rowid IN (SELECT __tessary_row FROM ") +
                           quote(*through) + QStringLiteral(" WHERE ") + picked.condition + u')';
        picked.plain = false;
    }
    return picked;
}

QString Engine::among(const QList<RowRange> &ranges, const QString &key, const Connection &on)
{
    if (ranges.isEmpty())
        return QStringLiteral("false");
    if (ranges.size() <= 300)
        return rangeTerms(ranges, key);
    on.execute(
        QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_chosen (lo BIGINT, hi BIGINT)"));
    fillRanges(QStringLiteral("_tessary_chosen"), ranges, on);
    return key + QStringLiteral(" IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_chosen)");
}

QCoro::Task<Relation> Engine::deleteRows(QString table, QString origin, std::optional<QString> bin,
                                         QList<RowRange> ranges, std::optional<QString> through,
                                         std::optional<QString> listed)
{
    auto future = run([table, origin, bin, ranges, through, listed](Connection &c) {
        const Room room(c);
        keepOrigin(origin, table, c);
        Picked picked = picking(ranges, through, c);
        bool ordered = !picked.plain;
        if (listed) {
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() +
                      QStringLiteral(" _tessary_listed AS SELECT __tessary_pos AS place FROM ") +
                      quote(*listed));
            picked.condition = QStringLiteral("rowid IN (SELECT place FROM _tessary_listed)");
            ordered = true;
        }
        const QString suffix = ordered ? QStringLiteral(" ORDER BY rowid") : QString();
        const QString &condition = picked.condition;
        transaction(c, [&] {
            if (bin)
                c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                          quote(*bin) +
                          QStringLiteral(" AS\nSELECT d.*, i.id AS __tessary_id\nFROM (SELECT "
                                         "rowid AS __tessary_pos, * FROM ") +
                          quote(table) + QStringLiteral(" WHERE ") + condition +
                          QStringLiteral(") d\nJOIN (SELECT rowid AS place, id FROM ") +
                          quote(origin) + QStringLiteral(" WHERE ") + condition +
                          QStringLiteral(") i ON i.place = d.__tessary_pos"));
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                      quote(origin) + QStringLiteral(" AS SELECT id FROM ") + quote(origin) +
                      QStringLiteral(" WHERE NOT (") + condition + u')' + suffix);
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(table) +
                      QStringLiteral(" AS SELECT * FROM ") + quote(table) +
                      QStringLiteral(" WHERE NOT (") + condition + u')' + suffix);
        });
        for (const char *work :
             {"DROP TABLE IF EXISTS _tessary_ranges", "DROP TABLE IF EXISTS _tessary_listed"}) {
            try {
                c.execute(QString::fromLatin1(work));
            } catch (const EngineError &) {
            }
        }
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Engine::RestoredRows> Engine::restoreRows(QString table, QString origin, QString bin)
{
    auto future = run([table, origin, bin](Connection &c) {
        const Room room(c);
        RestoredRows restored;
        restored.first =
            SQLText::integer(
                c.scalar(QStringLiteral("SELECT min(__tessary_pos) FROM ") + quote(bin)))
                .value_or(0);
        // A removed row with former position p and rank k goes right ahead of the surviving
        // row now at p - k + 1; runs of removed rows keep their former order.
        const QString rank = QStringLiteral(
            "__tessary_pos - row_number() OVER (ORDER BY __tessary_pos) + 1, 0, __tessary_pos, ");
        transaction(c, [&] {
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(table) +
                      QStringLiteral(
                          " AS SELECT * EXCLUDE (__tessary_k1, __tessary_k2, __tessary_k3) FROM (\n"
                          "    SELECT rowid AS __tessary_k1, 1 AS __tessary_k2, 0 AS __tessary_k3, "
                          "* FROM ") +
                      quote(table) + QStringLiteral("\n    UNION ALL\n    SELECT ") + rank +
                      QStringLiteral("* EXCLUDE (__tessary_pos, __tessary_id) FROM ") + quote(bin) +
                      QStringLiteral("\n) ORDER BY __tessary_k1, __tessary_k2, __tessary_k3"));
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' +
                      quote(origin) +
                      QStringLiteral(" AS SELECT id FROM (\n"
                                     "    SELECT rowid AS __tessary_k1, 1 AS __tessary_k2, 0 AS "
                                     "__tessary_k3, id FROM ") +
                      quote(origin) + QStringLiteral("\n    UNION ALL\n    SELECT ") + rank +
                      QStringLiteral("__tessary_id FROM ") + quote(bin) +
                      QStringLiteral("\n) ORDER BY __tessary_k1, __tessary_k2, __tessary_k3"));
            c.execute(QStringLiteral("CREATE OR REPLACE ") + Engine::table() + u' ' + quote(bin) +
                      QStringLiteral(" AS SELECT __tessary_pos FROM ") + quote(bin));
        });
        restored.table = describe(table, c);
        return restored;
    });
    co_return co_await future;
}

QCoro::Task<void> Engine::setCells(QString table, ColumnInfo column, QList<CellText> cells)
{
    auto future = run([table, column, cells](Connection &c) {
        QList<KeyedText> keyed;
        keyed.reserve(cells.size());
        for (const CellText &cell : cells)
            keyed.append({cell.row, cell.text});
        try {
            set(keyed, table, column.name, column.type, QStringLiteral("rowid"), c);
        } catch (const EngineError &) {
            throw EngineError(
                QCoreApplication::translate(
                    "Engine", "Some of those values don't fit %1, which holds %2 values.")
                    .arg(column.name, column.type.toLower()));
        }
    });
    co_await future;
}

void Engine::set(const QList<KeyedText> &cells, const QString &in, const QString &column,
                 const QString &type, const QString &key, const Connection &on)
{
    if (cells.isEmpty())
        return;
    std::optional<EngineError> failure;
    try {
        on.execute(
            QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_cells (k BIGINT, v VARCHAR)"));
        for (qsizetype start = 0; start < cells.size(); start += 500) {
            QStringList items;
            for (qsizetype i = start; i < std::min<qsizetype>(start + 500, cells.size()); ++i)
                items.append(u'(' + number(cells[i].key) + QStringLiteral(", ") +
                             textValue(cells[i].text) + u')');
            on.execute(QStringLiteral("INSERT INTO _tessary_cells VALUES ") +
                       items.join(QStringLiteral(", ")));
        }
        if (isNested(type)) {
            // An UPDATE would move each changed row to the end: rebuild in row order, the last
            // value given for a key winning as it would in a row of updates.
            const QString keyref = key == QLatin1StringView("rowid")
                                       ? QStringLiteral("t.rowid")
                                       : QStringLiteral("t.") + quote(key);
            const Room room(on);
            on.execute(
                QStringLiteral("CREATE OR REPLACE ") + table() + u' ' + quote(in) +
                QStringLiteral(
                    " AS SELECT t.* REPLACE (CASE WHEN x.k IS NOT NULL THEN CAST(x.v AS ") +
                type + QStringLiteral(") ELSE t.") + quote(column) + QStringLiteral(" END AS ") +
                quote(column) + QStringLiteral(") FROM ") + quote(in) +
                QStringLiteral(
                    " t LEFT JOIN (SELECT k, v FROM _tessary_cells QUALIFY row_number() OVER "
                    "(PARTITION BY k ORDER BY rowid DESC) = 1) x ON ") +
                keyref + QStringLiteral(" = x.k ORDER BY t.rowid"));
        } else {
            const QString keyref = key == QLatin1StringView("rowid")
                                       ? quote(in) + QStringLiteral(".rowid")
                                       : quote(in) + u'.' + quote(key);
            on.execute(QStringLiteral("UPDATE ") + quote(in) + QStringLiteral(" SET ") +
                       quote(column) + QStringLiteral(" = CAST(x.v AS ") + type +
                       QStringLiteral(") FROM _tessary_cells x WHERE ") + keyref +
                       QStringLiteral(" = x.k"));
        }
    } catch (const EngineError &error) {
        failure = error;
    }
    try {
        on.execute(QStringLiteral("DROP TABLE IF EXISTS _tessary_cells"));
    } catch (const EngineError &) {
    }
    if (failure)
        throw *failure;
}
