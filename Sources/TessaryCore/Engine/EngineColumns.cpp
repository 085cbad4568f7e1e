#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/TextRules.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {

// Names compare as Unicode text: case folded, canonically equivalent forms equal.
QString comparable(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C)
        .toLower()
        .normalized(QString::NormalizationForm_C);
}

QString noSuchColumn()
{
    return QCoreApplication::translate("Engine", "That column is no longer there.");
}

QStringList quotedNames(const QList<ColumnInfo> &columns, const QString &prefix = {})
{
    QStringList names;
    for (const ColumnInfo &column : columns)
        names.append(prefix + Engine::quote(column.name));
    return names;
}

// The table written again with the bin's values as the column name at at, joined by position.
QString restoring(const QString &table, const QString &name, int at, const QString &bin,
                  const Relation &before, const RowMap *map)
{
    QStringList list = quotedNames(before.columns, QStringLiteral("t."));
    list.insert(std::clamp(at, 0, int(list.size())),
                QStringLiteral("b.value AS ") + Engine::quote(name));
    return QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT %3 FROM %2 t JOIN %4 b ON b.__tessary_pos = %5 ORDER BY b.__tessary_pos)")
        .arg(Engine::table(), Engine::quote(table), list.join(QStringLiteral(", ")),
             Engine::quote(bin),
             map ? Engine::positionExpression(*map, QStringLiteral("t.rowid"))
                 : QStringLiteral("t.rowid"));
}

// The column is back: a bin that can't be dropped is only logged.
void dropBin(const QString &bin, const Connection &on)
{
    try {
        on.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Engine::quote(bin)));
    } catch (const EngineError &error) {
        qCWarning(lcEngine) << "column bin kept:" << error.message;
    }
}

} // namespace

QString Engine::trimmedName(const QString &name)
{
    return TextRules::trimmed(name).toString();
}

void Engine::check(const QString &proposed, const QList<ColumnInfo> &among,
                   const std::optional<QString> &except)
{
    const QString name = trimmedName(proposed);
    if (name.isEmpty())
        throw EngineError(QCoreApplication::translate("Engine", "A column needs a name."));
    const QString lower = comparable(name);
    if (lower.startsWith(QLatin1StringView("__tessary")) || lower == QLatin1StringView("rowid"))
        throw EngineError(
            QCoreApplication::translate("Engine", "“%1” is a name Tessary keeps for itself.")
                .arg(name));
    for (const ColumnInfo &column : among) {
        if (except && column.name == *except)
            continue;
        if (comparable(column.name) == lower)
            throw EngineError(
                QCoreApplication::translate("Engine", "There is already a column named “%1”.")
                    .arg(name));
    }
}

void Engine::reshape(const QString &table, const QStringList &to,
                     const std::optional<QString> &from, const Connection &on)
{
    const Room room(on);
    on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT %3 FROM %4")
                   .arg(Engine::table(), quote(table), to.join(QStringLiteral(", ")),
                        from.value_or(quote(table))));
}

QCoro::Task<Relation> Engine::addColumn(QString table, QString name, std::optional<int> at)
{
    // A column added last leaves every row where it is, so a table's map of positions stays.
    auto future = runMapped([table, name, at, views = m_views](Connection &c) {
        const Relation relation = describe(table, c);
        const QString trimmed = trimmedName(name);
        check(trimmed, relation.columns, std::nullopt);
        const int n = int(relation.columns.size());
        if (!at || *at >= n) {
            c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR")
                          .arg(quote(table), quote(trimmed)));
        } else {
            QStringList list = quotedNames(relation.columns);
            list.insert(std::max(0, *at),
                        QStringLiteral("CAST(NULL AS VARCHAR) AS ") + quote(trimmed));
            // After row edits the table is written again once, in row order with the column.
            if (mapOf(table, *views))
                putBack(table, c, *views, list.join(QStringLiteral(", ")));
            else
                reshape(table, list, std::nullopt, c);
            checkpoint(c);
            // The whole table was written again: its blocks needn't stay in memory.
            letGo(c);
        }
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::dropColumn(QString table, QString name, QString bin)
{
    // A column dropped moves no row: a table's map of positions stays.
    auto future = runMapped([table, name, bin, views = m_views](Connection &c) {
        const Relation relation = describe(table, c);
        if (relation.columns.size() < 2)
            throw EngineError(
                QCoreApplication::translate("Engine", "A table keeps at least one column."));
        const bool exists =
            std::any_of(relation.columns.begin(), relation.columns.end(),
                        [&](const ColumnInfo &column) { return column.name == name; });
        if (!exists)
            throw EngineError(noSuchColumn());
        // The bin keeps each value's position, which holds whatever becomes of the rowids.
        const RowMap *map = mapOf(table, *views);
        const QString keep = QStringLiteral(R"(CREATE OR REPLACE %1 %2 AS
SELECT %3 AS __tessary_pos, %4 AS value FROM %5)")
                                 .arg(Engine::table(), quote(bin),
                                      map ? positionExpression(*map, QStringLiteral("rowid"))
                                          : QStringLiteral("rowid"),
                                      quote(name), quote(table));
        const QString drop =
            QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quote(table), quote(name));
        if (map) {
            c.execute(keep);
            unpinnedDrop(table, c, *views, drop);
        } else {
            transaction(c, [&] {
                c.execute(keep);
                c.execute(drop);
            });
        }
        checkpoint(c);
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::restoreColumn(QString table, QString name, int at, QString bin)
{
    // Through the map: the bin keeps each value's position, which the rows are written in, so
    // a table after row edits is written again once, in row order with the column.
    auto future = runMapped([table, name, at, bin, views = m_views](Connection &c) {
        const Relation before = describe(table, c);
        const RowMap *map = mapOf(table, *views);
        const QString written = restoring(table, name, at, bin, before, map);
        Relation after;
        const auto counted = [&] {
            after = describe(table, c);
            if (after.rowCount != before.rowCount)
                throw EngineError(
                    QCoreApplication::translate("Engine", "The column couldn't be put back."));
        };
        if (map) {
            putBack(table, c, *views, [&](const RowMap &) {
                c.execute(written);
                counted();
            });
        } else {
            transaction(c, [&] {
                {
                    const Room room(c);
                    c.execute(written);
                }
                counted();
            });
        }
        dropBin(bin, c);
        checkpoint(c);
        return after;
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::renameColumn(QString table, QString from, QString to)
{
    // A rename moves no row: a table's map of positions stays.
    auto future = runMapped([table, from, to, views = m_views](Connection &c) {
        const Relation relation = describe(table, c);
        const QString trimmed = trimmedName(to);
        check(trimmed, relation.columns, from);
        unpinned(table, c, *views, [&] {
            c.execute(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                          .arg(quote(table), quote(from), quote(trimmed)));
        });
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::moveColumn(QString table, int from, int to)
{
    auto future = runMapped([table, from, to, views = m_views](Connection &c) {
        const Relation relation = describe(table, c);
        const int n = int(relation.columns.size());
        if (from < 0 || from >= n || to < 0 || to >= n)
            throw EngineError(noSuchColumn());
        QStringList list = quotedNames(relation.columns);
        const QString moved = list.takeAt(from);
        list.insert(to, moved);
        // After row edits the table is written again once, in row order with the column moved.
        if (mapOf(table, *views))
            putBack(table, c, *views, list.join(QStringLiteral(", ")));
        else
            reshape(table, list, std::nullopt, c);
        checkpoint(c);
        letGo(c);
        return describe(table, c);
    });
    co_return co_await future;
}
