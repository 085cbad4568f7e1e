/*
 * Fetches chosen rows through the engine and turns them into text, or has the engine export them
 * to a path. Row positions are collapsed into ranges over the shown view, and column names pick
 * what is read. Each coroutine then waits on the engine task. An engine error goes to setError
 * while the sheet still exists, and the caller gets an empty result or false.
 */
#include "Model/Sheet/Sheet.h"

#include "Text/Cells.h"

#include <QLocale>

namespace {

constexpr qint64 copyLimit = 100000;

} // namespace

QCoro::Task<std::optional<QString>> Sheet::plainText(QList<qint64> rows,
                                                     std::optional<QList<int>> columns)
{
    if (rows.isEmpty())
        co_return std::nullopt;
    // Exactly 100,000 rows still pass. The same figure goes to the engine call below as its limit.
    if (rows.size() > copyLimit) {
        setError(tr("%1 rows are too many to copy. Export Selected Rows writes them to a file.")
                     .arg(QLocale().toString(qint64(rows.size()))));
        co_return std::nullopt;
    }
    QStringList names;
    if (columns) {
        // Positions outside the base columns are skipped without an error. Hidden columns named
        // here are still copied, unlike in the branch below.
        for (int column : *columns)
            if (column >= 0 && column < m_base.columns.size())
                names.append(m_base.columns[column].name);
    } else {
        for (const ColumnInfo &column : shownColumns())
            names.append(column.name);
    }
    // The sheet may be destroyed during the co_await, so the error path checks this pointer before
    // touching members.
    QPointer<Sheet> self(this);
    try {
        auto task = m_engine.rows(m_shown.name, ranges(rows), names, copyLimit);
        const Rows found = co_await std::move(task);
        co_return CellText::write(found);
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> Sheet::text(QList<qint64> rows, RowText::Format as)
{
    if (rows.isEmpty())
        co_return std::nullopt;
    if (rows.size() > copyLimit) {
        setError(tr("%1 rows are too many to copy. Export Selected Rows writes them to a file.")
                     .arg(QLocale().toString(qint64(rows.size()))));
        co_return std::nullopt;
    }
    // Columns and table name are copied before the wait because RowText::write needs them
    // afterwards, when the sheet may be gone.
    const QList<ColumnInfo> columns = shownColumns();
    QStringList names;
    for (const ColumnInfo &column : columns)
        names.append(column.name);
    const QString table = m_base.name;
    QPointer<Sheet> self(this);
    try {
        auto task = m_engine.rows(m_shown.name, ranges(rows), names, copyLimit);
        const Rows found = co_await std::move(task);
        co_return RowText::write(found, columns, as, true, table);
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
    }
    co_return std::nullopt;
}

// Has no row limit, and reports success only after the engine's task has finished.
QCoro::Task<bool> Sheet::exported(QList<qint64> rows, QString to)
{
    QStringList names;
    for (const ColumnInfo &column : shownColumns())
        names.append(column.name);
    QPointer<Sheet> self(this);
    try {
        auto task = m_engine.exported(m_shown.name, ranges(rows), names, to);
        co_await std::move(task);
        co_return true;
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
    }
    co_return false;
}
