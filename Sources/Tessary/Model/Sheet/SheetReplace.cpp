/*
 * Rewrites the cells of one column through the engine, counts and previews such rewrites, and
 * appends rows, turning what was written into undoable changes. The paths that write first wait
 * for queued work and then check that the sheet still lives, since it may have gone during the
 * wait. Replacing and assigning log the cells the engine reports as one change. Appending opens a
 * group in m_gathering, adds and fills row after row, and closes the group into one change, also
 * when a row fails.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/Log.h"

#include <QCoreApplication>

namespace {

// Changed cells one replace or assign may make; handed to the engine as its limit.
constexpr qint64 cellLimit = 50000;
constexpr qint64 rowLimit = 50000;
constexpr qint64 sampleSize = 30;

// The text is marked with QT_TRANSLATE_NOOP where it is passed in, since the translation tools
// can't read it from the variable here.
QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

// A replacement's cells changed, or why it failed.
struct Replacing {
    QList<Engine::Replaced> cells;
    std::optional<QString> failure;
};

// Turns a thrown failure into a value, so replace can check that the sheet still exists before it
// sets an error on it.
QCoro::Task<Replacing> replaced(Engine &engine, Engine::Replacement replacement)
{
    Replacing done;
    try {
        auto task = engine.replace(std::move(replacement));
        done.cells = co_await std::move(task);
    } catch (const EngineError &error) {
        done.failure = error.message;
    }
    co_return done;
}

} // namespace

// Gives the cells changed, 0 when nothing matched, and nothing when the sheet is gone, the edit is
// refused or the engine fails. The last two also set the sheet's error.
QCoro::Task<std::optional<qint64>> Sheet::replace(Engine::TextMatch match, QString with, int column)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return std::nullopt;
    // The rows on show are replaced in: a view still being built is waited for.
    const Turn turn = co_await takeTurn(true);
    if (!self)
        co_return std::nullopt;
    // Checked after the waits, as the columns and flags may have changed meanwhile. Indexing
    // m_base.columns below relies on it.
    if (!canEdit(column) || m_restructuring || m_saving) {
        setError(tr("This column can't be edited."));
        co_return std::nullopt;
    }
    const ColumnInfo info = m_base.columns[column];
    // The log names a column by slot, because positions shift. With slots 0, 1, 2 and a column
    // made at position 1, slot 1 is found at position 2.
    const int slot = m_slots.value(column);
    // No view is named when the base itself is on show, and the origin table goes along only once
    // m_moved is set.
    auto replacing =
        replaced(m_engine, {.match = match,
                            .with = with,
                            .in = m_base.name,
                            .view = showsBase() ? std::nullopt : std::optional(m_shown.name),
                            .origin = m_moved ? std::optional(originTable()) : std::nullopt,
                            .column = info,
                            .limit = cellLimit});
    const Replacing done = co_await std::move(replacing);
    if (!self)
        co_return std::nullopt;
    if (done.failure) {
        setError(done.failure);
        co_return std::nullopt;
    }
    if (done.cells.isEmpty())
        co_return 0;
    noteReplaced(done.cells, slot, actionName(QT_TRANSLATE_NOOP("Sheet", "Replace")));
    setError(std::nullopt);
    co_return qint64(done.cells.size());
}

// Takes no turn and waits for no queued work, so it counts in what is on show at the call. A
// column out of range counts 0.
QCoro::Task<qint64> Sheet::count(Engine::TextMatch match, int column)
{
    if (column < 0 || column >= m_base.columns.size())
        co_return 0;
    try {
        auto task = m_engine.count(match, m_base.name,
                                   showsBase() ? std::nullopt : std::optional(m_shown.name),
                                   m_base.columns[column]);
        co_return co_await std::move(task);
    } catch (const EngineError &error) {
        // A count the database fails reads 0; why is kept in the log.
        qCWarning(lcModel) << "count failed:" << error.message;
        co_return 0;
    }
}

// Makes the same engine call as assign but with apply off, and logs nothing. A refusal or an
// engine failure is thrown to the caller; the sheet's error stays as it is.
QCoro::Task<Engine::Assigned> Sheet::preview(QString expression, std::optional<QString> where,
                                             int column)
{
    if (!canEdit(column)) {
        // A refused position may lie outside the columns, so the name is read only within range.
        const QString named = column >= 0 && column < m_base.columns.size()
                                  ? m_base.columns[column].name
                                  : QStringLiteral("That column");
        throw EngineError(named + QStringLiteral(" can't be edited."));
    }
    auto task = m_engine.assign({.expression = expression,
                                 .where = where,
                                 .in = m_base.name,
                                 .column = m_base.columns[column],
                                 .limit = cellLimit,
                                 .sample = sampleSize,
                                 .apply = false});
    co_return co_await std::move(task);
}

// Throws where replace would set the sheet's error; an engine failure passes straight through
// before anything is logged. Gives 0 when no cell changed.
QCoro::Task<qint64> Sheet::assign(QString expression, std::optional<QString> where, int column,
                                  QString name)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    const QString refused = QStringLiteral("This column can't be edited just now.");
    co_await afterQueued();
    if (!self)
        throw EngineError(refused);
    // The condition picks rows of the base and no view is passed, so a view still being built
    // needn't be waited for.
    const Turn turn = co_await takeTurn(false);
    if (!self)
        throw EngineError(refused);
    if (!canEdit(column) || m_restructuring || m_saving)
        throw EngineError(refused);
    const int slot = m_slots.value(column);
    auto task = m_engine.assign({.expression = expression,
                                 .where = where,
                                 .in = m_base.name,
                                 .origin = m_moved ? std::optional(originTable()) : std::nullopt,
                                 .column = m_base.columns[column],
                                 .limit = cellLimit,
                                 .sample = sampleSize,
                                 .apply = true});
    const Engine::Assigned assigned = co_await std::move(task);
    if (!self || assigned.cells.isEmpty())
        co_return 0;
    QList<Edit> edits;
    edits.reserve(assigned.cells.size());
    for (const Engine::CellChange &cell : assigned.cells)
        edits.append({cell.row, cell.id, slot, cell.updated, cell.old});
    record(Change::cells(edits, name));
    registerUndo(name);
    // With the base on show the rows stay where they are. A filtered or sorted view may now need
    // other rows or another order, so it is refreshed.
    if (showsBase())
        raiseContentVersion();
    else
        refresh();
    findLabels();
    setError(std::nullopt);
    co_return qint64(assigned.cells.size());
}

QCoro::Task<Engine::Matching> Sheet::matching(QString condition)
{
    // The ranges name base positions an agent may delete next: an undo or redo still in flight
    // would move the rows under them.
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        throw EngineError(QStringLiteral("The table was closed."));
    auto task = m_engine.matching(condition, m_base.name, rowLimit, sampleSize);
    co_return co_await std::move(task);
}

// A failure ends the run but keeps the rows added so far as one undo step, then throws. If the
// third of five rows can't be added, two stay.
QCoro::Task<qint64> Sheet::appendRows(QList<QMap<QString, Cell>> rows)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return 0;
    // A list that is present but empty opens the group. Until closeGroup resets it, a quiet reload
    // holds back too.
    m_gathering = QList<Change>();
    qint64 added = 0;
    for (const QMap<QString, Cell> &row : rows) {
        auto adding = addRow(true);
        const bool ok = co_await std::move(adding);
        if (!self)
            co_return added;
        if (!ok) {
            // addRow answers false here, so the reason is read from m_error, with a stock text
            // when none is set.
            const QString failure = m_error.value_or(QStringLiteral("The row couldn't be added."));
            co_await closeGroup(added);
            throw EngineError(failure);
        }
        // Counted before it is filled: a row whose cells fail is still in the table and belongs to
        // the group.
        ++added;
        // The new row is the last on show: with 10 rows after the add, its position is 9.
        const std::optional<EngineError> failure = co_await fillAppended(m_shown.rowCount - 1, row);
        if (!self)
            co_return added;
        if (failure) {
            co_await closeGroup(added);
            throw *failure;
        }
    }
    co_await closeGroup(added);
    co_return qint64(rows.size());
}

// Hands a failure back as a value, because appendRows must await closeGroup before it throws and
// C++ allows no co_await in a catch block. Cells without a value and names that match no column
// are passed over.
QCoro::Task<std::optional<EngineError>> Sheet::fillAppended(qint64 position,
                                                            QMap<QString, Cell> row)
{
    QPointer<Sheet> self(this);
    for (auto entry = row.constBegin(); entry != row.constEnd(); ++entry) {
        if (!entry.value())
            continue;
        // Searched afresh for each entry, as an iterator into m_base.columns mustn't be held
        // across the wait in edit.
        const auto found =
            std::find_if(m_base.columns.begin(), m_base.columns.end(),
                         [&](const ColumnInfo &column) { return column.name == entry.key(); });
        if (found == m_base.columns.end())
            continue;
        const int column = int(found - m_base.columns.begin());
        try {
            auto writing = edit(position, column, *entry.value());
            co_await std::move(writing);
        } catch (const EngineError &error) {
            co_return error;
        }
        if (!self)
            co_return std::nullopt;
    }
    co_return std::nullopt;
}

QCoro::Task<void> Sheet::closeGroup(qint64 rows)
{
    const QList<Change> gathered = m_gathering.value_or(QList<Change>());
    // The group is ended before record is called, so the whole goes to the log as one change. An
    // empty group leaves no undo step.
    m_gathering = std::nullopt;
    if (gathered.isEmpty())
        co_return;
    const QString name = rows == 1 ? actionName(QT_TRANSLATE_NOOP("Sheet", "Add Row"))
                                   : actionName(QT_TRANSLATE_NOOP("Sheet", "Add Rows"));
    record(Change::group(std::vector<Change>(gathered.begin(), gathered.end()), name));
    registerUndo(name);
    raiseContentVersion();
}
