/*
 * Adds, deletes, renames and moves columns, and steps those changes back and forward. A new change
 * goes through reshape, which waits for queued steps, takes a turn, runs the engine call and then
 * logs the change and registers its undo. Undo and redo come in through revertColumn and
 * reapplyColumn and log nothing, because the log has already moved. Both ways update m_slots just
 * as the engine changed the columns and then call adopt, which takes the new table and brings
 * filters, sorts and hidden columns along.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/TextRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

// The target is the index after the slot has been taken out: moving 0 to 2 in a, b, c, d gives b,
// c, a, d. A source out of range changes nothing, and the target is clamped.
void moveSlot(QList<int> &slots, int from, int to)
{
    if (from < 0 || from >= slots.size())
        return;
    const int slot = slots.takeAt(from);
    slots.insert(std::clamp<qsizetype>(to, 0, slots.size()), slot);
}

void insertSlot(QList<int> &slots, int at, int key)
{
    // An index equal to the size is allowed and appends.
    slots.insert(std::clamp<qsizetype>(at, 0, slots.size()), key);
}

void removeSlot(QList<int> &slots, int at)
{
    if (at >= 0 && at < slots.size())
        slots.removeAt(at);
}

} // namespace

// The name is the same every time. It takes columns whose addition is undone; redo adds those
// empty and does not read this bin.
QString Sheet::spareBin() const
{
    return QStringLiteral("_bin_") + identifier() + QStringLiteral("_spare");
}

// Compares without regard to case: with Column and column 2 present, the result is column 3.
QString Sheet::freshColumnName() const
{
    QSet<QString> taken;
    for (const ColumnInfo &column : m_base.columns)
        taken.insert(column.name.toLower());
    //: The name a new column is given, in lower case; it becomes the column's heading in the file
    const QString first = tr("column");
    if (!taken.contains(first.toLower()))
        return first;
    for (int n = 2;; ++n) {
        //: The name a second, third… new column is given, in lower case
        const QString candidate = tr("column %1").arg(n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

// Runs one new column change from start to end and returns whether it was made. The body does the
// engine call and returns the change to log.
QCoro::Task<bool> Sheet::reshape(QString name, std::function<QCoro::Task<Change>()> body)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    // Queued undo and redo steps finish first, so the body works on the columns they leave.
    co_await afterQueued();
    if (!self)
        co_return false;
    const Turn turn = co_await takeTurn(false);
    // Checked after the waits, as the sheet may have changed its state during them.
    if (!self || !canChangeRows())
        co_return false;
    // The view is built again after the change: one in flight is left, not waited for.
    const bool stopped = stopRefresh();
    setRestructuring(true);
    std::optional<Change> change;
    std::optional<QString> failure;
    try {
        // The bodies are coroutine lambdas that read their captures from the closure while
        // suspended. The closure has to outlive the task, which it does as a parameter kept in
        // this coroutine's frame.
        auto task = body();
        change = co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    // If the sheet went away, the body returned an empty Change, which must not be logged.
    if (!self)
        co_return false;
    if (failure) {
        auto failing = reshapeFailed(stopped, *failure);
        co_await std::move(failing);
        co_return false;
    }
    // Logged before the undo is registered, so the entry has a change to take back.
    record(*change);
    m_reshaped = true;
    setError(std::nullopt);
    registerUndo(name);
    setRestructuring(false);
    co_return true;
}

QCoro::Task<void> Sheet::reshapeFailed(bool stopped, QString failure)
{
    QPointer<Sheet> self(this);
    setRestructuring(false);
    // If no refresh was cut short there is nothing to ask again, and the failure is shown at once.
    if (stopped) {
        // The refresh left behind is asked again; its landing would clear the failure.
        refresh();
        auto refreshed = sameRows(m_version);
        co_await std::move(refreshed);
        if (!self)
            co_return;
    }
    setError(failure);
}

QCoro::Task<std::optional<QString>> Sheet::addColumn(std::optional<int> after)
{
    const QString name = freshColumnName();
    // The new column goes right after the given one, so after 1 means index 2; without a value the
    // engine gets no index and the slot goes to the end.
    const std::optional<int> at = after ? std::optional(*after + 1) : std::nullopt;
    auto body = [this, name, at]() -> QCoro::Task<Change> {
        QPointer<Sheet> self(this);
        auto task = m_engine.addColumn(m_base.name, name, at);
        const Relation relation = co_await std::move(task);
        if (!self)
            co_return Change();
        // Keys of added columns count down from -1, so they never meet one another, and the ledger
        // can tell them by their sign.
        const int key = -(++m_addedColumns);
        const int place =
            int(std::min<qsizetype>(at.value_or(int(m_slots.size())), m_slots.size()));
        insertSlot(m_slots, place, key);
        adopt(relation, std::nullopt, std::nullopt);
        co_return Change::columnAdded(name, place, key);
    };
    QPointer<Sheet> self(this);
    auto task = reshape(actionName(QT_TRANSLATE_NOOP("Sheet", "Add Column")), body);
    const bool done = co_await std::move(task);
    if (!self || !done)
        co_return std::nullopt;
    reveal(name);
    co_return name;
}

void Sheet::reveal(const QString &column)
{
    m_revealed = column;
    // The counter goes up even when the same column is revealed twice, so the second request is
    // noticed too.
    ++m_revealing;
    Q_EMIT revealingChanged();
}

QCoro::Task<bool> Sheet::deleteColumn(int column)
{
    if (column < 0 || column >= m_base.columns.size())
        co_return false;
    const QString name = m_base.columns[column].name;
    auto body = [this, name, column]() -> QCoro::Task<Change> {
        // Numbered inside the body, so a deletion that never gets its turn uses up no bin.
        const QString bin = binName(++m_bins);
        QPointer<Sheet> self(this);
        auto task = m_engine.dropColumn(m_base.name, name, bin);
        const Relation relation = co_await std::move(task);
        if (!self)
            co_return Change();
        // Read before the slot is removed and kept in the change. Undo puts the same key back, and
        // older cell edits in the log find their column again.
        const int key = m_slots.value(column);
        removeSlot(m_slots, column);
        adopt(relation, name, std::nullopt);
        co_return Change::columnDeleted(bin, name, column, key);
    };
    auto task = reshape(actionName(QT_TRANSLATE_NOOP("Sheet", "Delete Column")), body);
    co_return co_await std::move(task);
}

QCoro::Task<bool> Sheet::renameColumn(int column, QString to)
{
    if (column < 0 || column >= m_base.columns.size())
        co_return false;
    const QString from = m_base.columns[column].name;
    // Trimmed as the engine keeps it: the log, filters and sorts name the stored column.
    const QString name = TextRules::trimmed(to).toString();
    // An unchanged name counts as done but is not logged. The comparison is exact, so a change of
    // case alone goes through.
    if (name == from)
        co_return true;
    auto body = [this, from, name]() -> QCoro::Task<Change> {
        QPointer<Sheet> self(this);
        auto task = m_engine.renameColumn(m_base.name, from, name);
        const Relation relation = co_await std::move(task);
        if (!self)
            co_return Change();
        adopt(relation, std::nullopt, QPair<QString, QString>(from, name));
        co_return Change::columnRenamed(from, name);
    };
    auto task = reshape(actionName(QT_TRANSLATE_NOOP("Sheet", "Rename Column")), body);
    co_return co_await std::move(task);
}

QCoro::Task<bool> Sheet::moveColumn(int from, int to)
{
    const qsizetype count = m_base.columns.size();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        co_return false;
    auto body = [this, from, to]() -> QCoro::Task<Change> {
        QPointer<Sheet> self(this);
        auto task = m_engine.moveColumn(m_base.name, from, to);
        const Relation relation = co_await std::move(task);
        if (!self)
            co_return Change();
        moveSlot(m_slots, from, to);
        adopt(relation, std::nullopt, std::nullopt);
        co_return Change::columnMoved(from, to);
    };
    auto task = reshape(actionName(QT_TRANSLATE_NOOP("Sheet", "Move Column")), body);
    co_return co_await std::move(task);
}

// Takes the engine's new table after a column change. m_slots must already match its columns,
// since position reads the two side by side.
void Sheet::adopt(const Relation &relation, const std::optional<QString> &gone,
                  const std::optional<QPair<QString, QString>> &renamed)
{
    followColumns(gone, renamed);
    // Asked before setBase, while the old base can still be compared with what is shown.
    const bool base = showsBase();
    setBase(relation);
    // Keeps the view at the topmost selected row: a selection of 7, 3 and 5 gives 3, and none
    // gives no arrival.
    m_arrival = m_selection.isEmpty()
                    ? std::nullopt
                    : std::optional(*std::min_element(m_selection.begin(), m_selection.end()));
    findLabels();
    // Only a plain view of the base can show the new table directly; with filters or sorts the
    // view has to be built again.
    if (base && !isFiltered() && m_sorts.isEmpty()) {
        setShown(relation);
        raiseVersion();
    } else {
        refresh();
    }
}

// Works on copies and hands them over at the end, so a deleted column's filters and sorts go
// together and a renamed one's carry on under the new name.
void Sheet::followColumns(const std::optional<QString> &gone,
                          const std::optional<QPair<QString, QString>> &renamed)
{
    QList<Filter> filters = m_filters;
    QList<Sort> sorts = m_sorts;
    QSet<QString> hidden = m_hidden;
    if (gone) {
        filters.removeIf([&](const Filter &filter) { return filter.column == *gone; });
        sorts.removeIf([&](const Sort &sort) { return sort.column == *gone; });
        hidden.remove(*gone);
    }
    if (renamed) {
        for (Filter &filter : filters)
            if (filter.column == renamed->first)
                filter.column = renamed->second;
        for (Sort &sort : sorts)
            if (sort.column == renamed->first)
                sort.column = renamed->second;
        // The new name is hidden only if the old one was; remove tells whether it was there.
        if (hidden.remove(renamed->first))
            hidden.insert(renamed->second);
    }
    setFilters(filters);
    // The one refresh below covers the sorts too; setSorts would run one of its own.
    if (sorts != m_sorts) {
        m_sorts = sorts;
        Q_EMIT sortsChanged();
    }
    setHidden(hidden);
}

// Shared by undoing an addition and redoing a deletion. The index is the logged one, which fits
// because steps run in log order and the columns stand as they did then.
QCoro::Task<void> Sheet::takeColumn(QString name, int index, QString bin)
{
    QPointer<Sheet> self(this);
    auto task = m_engine.dropColumn(m_base.name, name, bin);
    const Relation relation = co_await std::move(task);
    if (!self)
        co_return;
    removeSlot(m_slots, index);
    adopt(relation, name, std::nullopt);
}

QCoro::Task<void> Sheet::bringColumn(QString name, int index, int key, std::optional<QString> bin)
{
    QPointer<Sheet> self(this);
    // Without a bin the column comes back empty, as it was added.
    auto task = bin ? m_engine.restoreColumn(m_base.name, name, index, *bin)
                    : m_engine.addColumn(m_base.name, name, index);
    const Relation relation = co_await std::move(task);
    if (!self)
        co_return;
    // The column gets its logged key back, not a new one, so edits made to it earlier still point
    // to it.
    insertSlot(m_slots, index, key);
    adopt(relation, std::nullopt, std::nullopt);
}

QCoro::Task<void> Sheet::nameColumn(QString from, QString to)
{
    QPointer<Sheet> self(this);
    auto task = m_engine.renameColumn(m_base.name, from, to);
    const Relation relation = co_await std::move(task);
    if (!self)
        co_return;
    adopt(relation, std::nullopt, QPair<QString, QString>(from, to));
}

QCoro::Task<void> Sheet::placeColumn(int from, int to)
{
    QPointer<Sheet> self(this);
    auto task = m_engine.moveColumn(m_base.name, from, to);
    const Relation relation = co_await std::move(task);
    if (!self)
        co_return;
    moveSlot(m_slots, from, to);
    adopt(relation, std::nullopt, std::nullopt);
}

// Each step is the opposite of the logged one: a rename swaps its names, and a move from 1 to 4
// runs from 4 to 1.
QCoro::Task<void> Sheet::revertColumn(Change change)
{
    using C = Change;
    if (const auto *added = change.as<C::ColumnAdded>()) {
        // An added column goes to the spare bin, while a made one goes to its own, so that redo
        // can bring its texts back.
        auto step = takeColumn(added->name, added->index, spareBin());
        co_await std::move(step);
    } else if (const auto *deleted = change.as<C::ColumnDeleted>()) {
        auto step = bringColumn(deleted->name, deleted->index, deleted->key, deleted->bin);
        co_await std::move(step);
    } else if (const auto *made = change.as<C::ColumnMade>()) {
        auto step = takeColumn(made->name, made->index, made->bin);
        co_await std::move(step);
    } else if (const auto *renamed = change.as<C::ColumnRenamed>()) {
        auto step = nameColumn(renamed->toName, renamed->fromName);
        co_await std::move(step);
    } else if (const auto *moved = change.as<C::ColumnMoved>()) {
        auto step = placeColumn(moved->to, moved->from);
        co_await std::move(step);
    }
}

// Repeats the logged step. A deleted column goes into the same bin as the first time, so a later
// undo finds it there.
QCoro::Task<void> Sheet::reapplyColumn(Change change)
{
    using C = Change;
    if (const auto *added = change.as<C::ColumnAdded>()) {
        auto step = bringColumn(added->name, added->index, added->key, std::nullopt);
        co_await std::move(step);
    } else if (const auto *deleted = change.as<C::ColumnDeleted>()) {
        auto step = takeColumn(deleted->name, deleted->index, deleted->bin);
        co_await std::move(step);
    } else if (const auto *made = change.as<C::ColumnMade>()) {
        auto step = bringColumn(made->name, made->index, made->key, made->bin);
        co_await std::move(step);
    } else if (const auto *renamed = change.as<C::ColumnRenamed>()) {
        auto step = nameColumn(renamed->fromName, renamed->toName);
        co_await std::move(step);
    } else if (const auto *moved = change.as<C::ColumnMoved>()) {
        auto step = placeColumn(moved->from, moved->to);
        co_await std::move(step);
    }
}
