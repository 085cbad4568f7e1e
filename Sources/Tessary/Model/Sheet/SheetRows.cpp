/*
 * Adds, deletes and duplicates a sheet's rows in coroutines. A command waits for queued work,
 * takes a turn and checks again that rows may change; a helper coroutine then has the engine do
 * the work, records the change, shows the result and registers the undo step. The helpers turn
 * restructuring on first and off again on failure or success, and an engine failure ends in
 * setError with nothing recorded. The sheet may be destroyed while a coroutine is suspended, so
 * self is tested before members are used again.
 */
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroSignal>

#include <QCoreApplication>

namespace {

// The context must stay "Sheet", the same as in the QT_TRANSLATE_NOOP marks at the callers, or the
// lookup misses the translation.
QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

} // namespace

QString Sheet::binName(int n) const
{
    // Deletes and duplicates draw n from the same counter, m_bins, so their names differ within a
    // sheet: the third ends in _3.
    return QStringLiteral("_bin_") + identifier() + u'_' + QString::number(n);
}

QCoro::Task<bool> Sheet::addRow(bool atEnd)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return false;
    // Held until the coroutine returns, so the turn also spans the awaited insertRow.
    const Turn turn = co_await takeTurn(false);
    if (!self || !canChangeRows())
        co_return false;
    // Added while a view that only sorts is built, the row goes in at once, last in the table,
    // where the view built again after it shows it too: its empty cells sort last. A view that
    // narrows the rows waits for its table, which then shows the row last whatever it keeps.
    const std::optional<Turn> early =
        !showsBase() && !isFiltered() ? pauseBuild() : std::optional<Turn>();
    // One busyChanged need not mean the build is over, so refreshing() is asked again after each;
    // self comes first because the sheet may have gone meanwhile.
    while (!early && self && refreshing())
        co_await qCoro(this, &Sheet::busyChanged);
    if (!self || !canChangeRows())
        co_return false;
    std::optional<qint64> after;
    // A place is passed on only when the base table is showing with exactly one row selected;
    // otherwise after stays empty.
    if (showsBase() && !atEnd && m_selection.size() == 1)
        after = m_selection.first();
    auto task = insertRow(after, early.has_value());
    co_return co_await std::move(task);
}

QCoro::Task<bool> Sheet::insertRow(std::optional<qint64> after, bool early)
{
    QPointer<Sheet> self(this);
    const bool base = showsBase();
    setRestructuring(true);
    // Added rows get negative identities, apart from the file's own rows, which count from 0. With
    // m_added at 4 the new row is -5. A failed insert still uses up its number.
    const qint64 id = -(++m_added);
    std::optional<Engine::AddedRow> added;
    std::optional<QString> failure;
    try {
        auto task =
            m_engine.addRow(m_base.name, originTable(),
                            base || early ? std::nullopt : std::optional(m_shown.name), after, id);
        added = co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (failure) {
        setError(failure);
        setRestructuring(false);
        co_return false;
    }
    // Tells a later save that row order no longer follows the file, so it consults the origin
    // table.
    m_moved = true;
    record(Change::added(added->row, id, 1));
    co_await keepToo(1);
    if (!self)
        co_return false;
    showAdded(*added, early);
    setError(std::nullopt);
    registerUndo(actionName(QT_TRANSLATE_NOOP("Sheet", "Add Row")));
    setRestructuring(false);
    co_return true;
}

// Shows the table with its new row and notes where that row landed. An early add has no view to
// show yet, so it refreshes and takes the table's last position: 101 rows give 100. Otherwise the
// row is last in the view, or at added.row when the base table is showing.
void Sheet::showAdded(const Engine::AddedRow &added, bool early)
{
    Q_EMIT announced();
    setBase(added.table);
    if (early) {
        m_arrival = added.table.rowCount - 1;
        refresh();
    } else {
        setShown(added.view ? *added.view : added.table);
        m_arrival = added.view ? added.view->rowCount - 1 : added.row;
        raiseVersion();
    }
}

QCoro::Task<bool> Sheet::deleteRows(QList<qint64> rows)
{
    return deleteRows(ranges(rows), false);
}

QCoro::Task<bool> Sheet::deleteRows(QList<Engine::RowRange> rows, bool ofTable)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    // Taken before the first wait, because the positions in rows refer to what was showing at the
    // call. If the version differs later, they could name other rows, so the delete is refused;
    // positions of the base table skip that test.
    const qint64 version = m_version;
    co_await afterQueued();
    if (!self)
        co_return false;
    const Turn turn = co_await takeTurn(false);
    if (!self || !canChangeRows() || rows.isEmpty())
        co_return false;
    const QList<qint64> picked = pickedEarly(rows, ofTable);
    const std::optional<Early> early = co_await landEarly(picked);
    if (!self || !canChangeRows())
        co_return false;
    if (!ofTable && m_version != version) {
        setError(rowsChanged());
        co_return false;
    }
    // These positions replace the picked ones and count in the base table, which is why through
    // stays empty below.
    if (early)
        rows = ranges(early->positions);
    const std::optional<QString> through =
        !showsBase() && !ofTable && !early ? std::optional(m_shown.name) : std::nullopt;
    auto task = removeRows(rows, through);
    co_return co_await std::move(task);
}

QList<qint64> Sheet::pickedEarly(const QList<Engine::RowRange> &rows, bool ofTable) const
{
    // Rows picked on the first rows of a view still being built go at once, by their base
    // positions; the view is built again after them.
    QList<qint64> picked;
    // Ranges include hi. Collecting stops one past leadingRows, enough to tell that there are too
    // many without expanding a huge range; the list is then cleared, which means no early delete.
    for (const Engine::RowRange &range : rows)
        for (qint64 row = range.lo; row <= range.hi && picked.size() <= leadingRows; ++row)
            picked.append(row);
    if (ofTable || showsBase() || picked.size() > leadingRows)
        picked.clear();
    return picked;
}

// Needs at least one range, since the first one's lo is handed to settle.
QCoro::Task<bool> Sheet::removeRows(QList<Engine::RowRange> rows, std::optional<QString> through)
{
    QPointer<Sheet> self(this);
    setRestructuring(true);
    const QString bin = binName(++m_bins);
    const qint64 before = m_base.rowCount;
    std::optional<Relation> relation;
    std::optional<QString> failure;
    try {
        auto task =
            m_engine.deleteRows(m_base.name, originTable(), bin,
                                {.ranges = rows, .through = through, .listed = std::nullopt});
        relation = co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (failure) {
        setError(failure);
        setRestructuring(false);
        co_return false;
    }
    m_moved = true;
    // Counted from the tables rather than the ranges: 100 rows before and 97 after record 3.
    const qint64 removed = before - relation->rowCount;
    record(Change::deleted(bin, removed));
    settle(*relation, rows.first().lo);
    setError(std::nullopt);
    registerUndo(removed == 1 ? actionName(QT_TRANSLATE_NOOP("Sheet", "Delete Row"))
                              : actionName(QT_TRANSLATE_NOOP("Sheet", "Delete Rows")));
    setRestructuring(false);
    co_return true;
}

QCoro::Task<bool> Sheet::duplicateRows(QList<qint64> rows)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    const qint64 version = m_version;
    co_await afterQueued();
    if (!self)
        co_return false;
    const Turn turn = co_await takeTurn(true);
    if (!self || !canChangeRows() || rows.isEmpty())
        co_return false;
    if (m_version != version) {
        setError(rowsChanged());
        co_return false;
    }
    auto task = copyRows(std::move(rows));
    co_return co_await std::move(task);
}

QCoro::Task<bool> Sheet::copyRows(QList<qint64> rows)
{
    QPointer<Sheet> self(this);
    setRestructuring(true);
    // The engine call below isn't given this name; it links the recorded change to its entry in
    // m_copyStarts.
    const QString bin = binName(++m_bins);
    const bool base = showsBase();
    // Copies take the negative identities that follow the last one used. With m_added at 4, three
    // copies start at 5 and are -5, -6 and -7; m_added then becomes 7, so the next added row is
    // -8. A failed call leaves m_added alone.
    const qint64 start = m_added + 1;
    std::optional<Engine::DuplicatedRows> copies;
    std::optional<QString> failure;
    try {
        auto task = m_engine.duplicateRows(m_base.name, originTable(),
                                           base ? std::nullopt : std::optional(m_shown.name),
                                           ranges(rows), start, copiesTable());
        copies = co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (failure) {
        setError(failure);
        setRestructuring(false);
        co_return false;
    }
    // The JSON save looks the start up by bin to work out each copy's identity again.
    m_copyStarts.insert(bin, start);
    m_added += copies->count;
    m_moved = true;
    record(Change::duplicated(copies->first, copies->count, bin));
    auto keeping = keepToo(copies->count);
    co_await std::move(keeping);
    if (!self)
        co_return false;
    landCopies(*copies);
    co_return true;
}

// Runs without suspending, and ends the restructuring that copyRows began.
void Sheet::landCopies(const Engine::DuplicatedRows &copies)
{
    Q_EMIT announced();
    setBase(copies.table);
    setShown(copies.view ? *copies.view : copies.table);
    // The copies are the view's last rows, so the first sits at the row count less their number:
    // 50 rows with 3 copies give 47.
    m_arrival = copies.view ? copies.view->rowCount - copies.count : copies.first;
    raiseVersion();
    setError(std::nullopt);
    registerUndo(copies.count == 1 ? actionName(QT_TRANSLATE_NOOP("Sheet", "Duplicate Row"))
                                   : actionName(QT_TRANSLATE_NOOP("Sheet", "Duplicate Rows")));
    setRestructuring(false);
}
