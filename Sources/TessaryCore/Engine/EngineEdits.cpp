#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/WorkTable.h"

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
        on.execute(
            QStringLiteral("INSERT INTO %1 VALUES %2")
                .arg(Engine::quote(table),
                     rangeValues(ranges, start, std::min<qsizetype>(1000, ranges.size() - start))));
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

// A text value as SQL; a NUL character, which would end the statement's text, as chr(0).
QString textLiteral(const QString &text)
{
    if (!text.contains(QChar(0)))
        return Engine::literal(text);
    QStringList pieces;
    for (const QString &piece : text.split(QChar(0)))
        pieces.append(Engine::literal(piece));
    return u'(' + pieces.join(QStringLiteral(" || chr(0) || ")) + u')';
}

QString textValue(const Cell &text)
{
    return text ? textLiteral(*text) : QStringLiteral("NULL");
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
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "rollback failed:" << error.message;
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
        const QString read = QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM %2 WHERE rowid = %3")
                                 .arg(quote(column.name), quote(table), number(row));
        const Rows before = c.rows(read);
        if (before.empty())
            throw EngineError(noLongerThere());
        const QString value =
            text ? QStringLiteral("CAST(%1 AS %2)").arg(textLiteral(*text), column.type)
                 : QStringLiteral("NULL");
        try {
            if (isNested(column.type)) {
                // An UPDATE would move the row to the end: rebuild in row order instead.
                const Room room(c);
                c.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT * REPLACE (CASE WHEN rowid = %3 THEN %4 ELSE %5 END AS %5) FROM %2 ORDER BY rowid)")
                              .arg(Engine::table(), quote(table), number(row), value,
                                   quote(column.name)));
                checkpoint(c);
            } else {
                c.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = %4")
                              .arg(quote(table), quote(column.name), value, number(row)));
            }
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "cell change refused:" << error.message;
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
        const std::optional<qint64> id = SQLText::integer(c.scalar(
            QStringLiteral("SELECT id FROM %1 WHERE rowid = %2").arg(quote(of), number(row))));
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
                const QString at = number(*after);
                const QString t = quote(table);
                const QString o = quote(origin);
                c.execute(
                    QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM %3 WHERE rowid <= %4")
                        .arg(Engine::table(), next, t, at));
                c.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(next));
                c.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE rowid > %3")
                              .arg(next, t, at));
                c.execute(
                    QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT id FROM %3 WHERE rowid <= %4")
                        .arg(Engine::table(), originNext, o, at));
                c.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(originNext, number(id)));
                c.execute(QStringLiteral("INSERT INTO %1 SELECT id FROM %2 WHERE rowid > %3")
                              .arg(originNext, o, at));
                c.execute(QStringLiteral("DROP TABLE %1").arg(t));
                c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(next, t));
                c.execute(QStringLiteral("DROP TABLE %1").arg(o));
                c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(originNext, o));
                added.row = *after + 1;
            } else {
                c.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quote(table)));
                c.execute(
                    QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quote(origin), number(id)));
                if (view)
                    c.execute(QStringLiteral("INSERT INTO %1 (__tessary_row) VALUES (%2)")
                                  .arg(quote(*view), number(n)));
                added.row = n;
            }
        });
        if (added.row != n)
            checkpoint(c);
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
        on.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_ranges (lo BIGINT, hi BIGINT)")
                       .arg(table()));
        fillRanges(QStringLiteral("_tessary_ranges"), ranges, on);
        picked.condition =
            QStringLiteral("rowid IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_ranges)");
        picked.plain = false;
    }
    if (through) {
        picked.condition = QStringLiteral("rowid IN (SELECT __tessary_row FROM %1 WHERE %2)")
                               .arg(quote(*through), picked.condition);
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
    return QStringLiteral("%1 IN (SELECT unnest(range(lo, hi + 1)) FROM _tessary_chosen)").arg(key);
}

QCoro::Task<Relation> Engine::deleteRows(QString table, QString origin, std::optional<QString> bin,
                                         RowsAt at)
{
    auto future = run([table, origin, bin, at](Connection &c) {
        const Room room(c);
        {
            // Dropped ahead of the checkpoint, which then writes out what they took.
            const WorkTable rangesTable(c, QStringLiteral("_tessary_ranges"));
            const WorkTable listedTable(c, QStringLiteral("_tessary_listed"));
            keepOrigin(origin, table, c);
            Picked picked = picking(at.ranges, at.through, c);
            bool ordered = !picked.plain;
            if (at.listed) {
                c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_listed AS SELECT "
                                         "__tessary_pos AS place FROM %2")
                              .arg(Engine::table(), quote(*at.listed)));
                picked.condition = QStringLiteral("rowid IN (SELECT place FROM _tessary_listed)");
                ordered = true;
            }
            const QString suffix = ordered ? QStringLiteral(" ORDER BY rowid") : QString();
            const QString &condition = picked.condition;
            transaction(c, [&] {
                if (bin)
                    c.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT d.*, i.id AS __tessary_id
FROM (SELECT rowid AS __tessary_pos, * FROM %3 WHERE %5) d
JOIN (SELECT rowid AS place, id FROM %4 WHERE %5) i ON i.place = d.__tessary_pos)")
                                  .arg(Engine::table(), quote(*bin), quote(table), quote(origin),
                                       condition));
                const QString keep =
                    QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %2 WHERE NOT (%4)%5");
                c.execute(keep.arg(Engine::table(), quote(origin), QStringLiteral("id"), condition,
                                   suffix));
                c.execute(keep.arg(Engine::table(), quote(table), QStringLiteral("*"), condition,
                                   suffix));
            });
        }
        checkpoint(c);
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
                c.scalar(QStringLiteral("SELECT min(__tessary_pos) FROM %1").arg(quote(bin))))
                .value_or(0);
        // A removed row with former position p and rank k goes right ahead of the surviving
        // row now at p - k + 1; runs of removed rows keep their former order.
        const QString merge = QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT %3 FROM (
    SELECT rowid AS __tessary_k1, 1 AS __tessary_k2, 0 AS __tessary_k3, %4 FROM %2
    UNION ALL
    SELECT __tessary_pos - row_number() OVER (ORDER BY __tessary_pos) + 1, 0, __tessary_pos, %5 FROM %6
) ORDER BY __tessary_k1, __tessary_k2, __tessary_k3)");
        transaction(c, [&] {
            c.execute(
                merge.arg(Engine::table(), quote(table),
                          QStringLiteral("* EXCLUDE (__tessary_k1, __tessary_k2, __tessary_k3)"),
                          QStringLiteral("*"),
                          QStringLiteral("* EXCLUDE (__tessary_pos, __tessary_id)"), quote(bin)));
            c.execute(merge.arg(Engine::table(), quote(origin), QStringLiteral("id"),
                                QStringLiteral("id"), QStringLiteral("__tessary_id"), quote(bin)));
            c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT __tessary_pos FROM %2")
                          .arg(Engine::table(), quote(bin)));
        });
        checkpoint(c);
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
            if (isNested(column.type))
                checkpoint(c);
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "cell changes refused:" << error.message;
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
    const WorkTable work(on, QStringLiteral("_tessary_cells"));
    on.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE _tessary_cells (k BIGINT, v VARCHAR)"));
    for (qsizetype start = 0; start < cells.size(); start += 500) {
        QStringList items;
        for (qsizetype i = start; i < std::min<qsizetype>(start + 500, cells.size()); ++i)
            items.append(u'(' + number(cells[i].key) + QStringLiteral(", ") +
                         textValue(cells[i].text) + u')');
        on.execute(QStringLiteral("INSERT INTO _tessary_cells VALUES %1")
                       .arg(items.join(QStringLiteral(", "))));
    }
    if (isNested(type)) {
        // An UPDATE would move each changed row to the end: rebuild in row order, the last
        // value given for a key winning as it would in a row of updates.
        const QString keyref = key == QLatin1StringView("rowid")
                                   ? QStringLiteral("t.rowid")
                                   : QStringLiteral("t.") + quote(key);
        const Room room(on);
        on.execute(QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT t.* REPLACE (CASE WHEN x.k IS NOT NULL THEN CAST(x.v AS %3) ELSE t.%4 END AS %4)
FROM %2 t LEFT JOIN (
    SELECT k, v FROM _tessary_cells QUALIFY row_number() OVER (PARTITION BY k ORDER BY rowid DESC) = 1
) x ON %5 = x.k ORDER BY t.rowid)")
                       .arg(table(), quote(in), type, quote(column), keyref));
    } else {
        const QString keyref = key == QLatin1StringView("rowid")
                                   ? quote(in) + QStringLiteral(".rowid")
                                   : quote(in) + u'.' + quote(key);
        on.execute(QStringLiteral("UPDATE %1 SET %2 = CAST(x.v AS %3) FROM _tessary_cells x "
                                  "WHERE %4 = x.k")
                       .arg(quote(in), quote(column), type, keyref));
    }
}
