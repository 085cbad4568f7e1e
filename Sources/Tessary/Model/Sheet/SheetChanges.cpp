/*
 * Steps a sheet back and forward through its log of changes. Undo moves the newest change from
 * m_changes to m_undone and redo moves it back, both at once, while the table work is queued
 * through inOrder and runs one job after another. A job waits for a running save, then lets revert
 * or reapply call the engine and show the result. Cell steps that follow each other and have not
 * started are merged into one write. When the engine refuses, the change goes back to the side of
 * the log it came from and the error is set.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/Log.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <QCoreApplication>
#include <QMap>

namespace {

QString columnGone()
{
    return QCoreApplication::translate("Engine", "That column is no longer there.");
}

QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

} // namespace

Sheet::Change Sheet::Change::cell(Edit edit)
{
    return {Cell{std::move(edit)}};
}

// The id goes back to the engine on redo, as it is for one row and negated for several; addAgain
// depends on that sign.
Sheet::Change Sheet::Change::added(qint64 row, qint64 id, qint64 count)
{
    return {Added{row, id, count}};
}

Sheet::Change Sheet::Change::deleted(QString bin, qint64 count)
{
    return {Deleted{std::move(bin), count}};
}

Sheet::Change Sheet::Change::columnAdded(QString name, int index, int key)
{
    return {ColumnAdded{std::move(name), index, key}};
}

Sheet::Change Sheet::Change::columnDeleted(QString bin, QString name, int index, int key)
{
    return {ColumnDeleted{std::move(bin), std::move(name), index, key}};
}

// Unlike columnAdded, this change carries a bin: undo drops the column into it and redo restores
// the column from it, where an added column comes back empty.
Sheet::Change Sheet::Change::columnMade(QString bin, QString name, int index, int key)
{
    return {ColumnMade{std::move(bin), std::move(name), index, key}};
}

Sheet::Change Sheet::Change::columnRenamed(QString from, QString to)
{
    return {ColumnRenamed{std::move(from), std::move(to)}};
}

Sheet::Change Sheet::Change::columnMoved(int from, int to)
{
    return {ColumnMoved{from, to}};
}

Sheet::Change Sheet::Change::cells(QList<Edit> edits, QString name)
{
    return {Cells{std::move(edits), std::move(name)}};
}

Sheet::Change Sheet::Change::duplicated(qint64 first, qint64 count, QString bin)
{
    return {Duplicated{first, count, std::move(bin)}};
}

Sheet::Change Sheet::Change::group(std::vector<Change> members, QString name)
{
    return {Group{std::move(members), std::move(name)}};
}

// A group answers nullopt even when its members have bins, so callers run the log through flat
// first.
std::optional<QString> Sheet::Change::bin() const
{
    if (const auto *deleted = as<Deleted>())
        return deleted->bin;
    if (const auto *column = as<ColumnDeleted>())
        return column->bin;
    if (const auto *made = as<ColumnMade>())
        return made->bin;
    if (const auto *duplicated = as<Duplicated>())
        return duplicated->bin;
    return std::nullopt;
}

// Cells and groups carry a name of their own, and row changes pick singular or plural by count.
// The default branch is what names a single cell edit.
QString Sheet::name(const Change &change)
{
    using C = Change;
    const auto rows = [](qint64 count, const char *one, const char *many) {
        return actionName(count == 1 ? one : many);
    };
    if (const auto *added = change.as<C::Added>())
        return rows(added->count, QT_TRANSLATE_NOOP("Sheet", "Add Row"),
                    QT_TRANSLATE_NOOP("Sheet", "Add Rows"));
    if (const auto *deleted = change.as<C::Deleted>())
        return rows(deleted->count, QT_TRANSLATE_NOOP("Sheet", "Delete Row"),
                    QT_TRANSLATE_NOOP("Sheet", "Delete Rows"));
    if (const auto *duplicated = change.as<C::Duplicated>())
        return rows(duplicated->count, QT_TRANSLATE_NOOP("Sheet", "Duplicate Row"),
                    QT_TRANSLATE_NOOP("Sheet", "Duplicate Rows"));
    if (const auto *cells = change.as<C::Cells>())
        return cells->name;
    if (const auto *group = change.as<C::Group>())
        return group->name;
    switch (change.kind()) {
    case C::Kind::columnAdded:
    case C::Kind::columnMade: return actionName(QT_TRANSLATE_NOOP("Sheet", "Add Column"));
    case C::Kind::columnDeleted: return actionName(QT_TRANSLATE_NOOP("Sheet", "Delete Column"));
    case C::Kind::columnRenamed: return actionName(QT_TRANSLATE_NOOP("Sheet", "Rename Column"));
    case C::Kind::columnMoved: return actionName(QT_TRANSLATE_NOOP("Sheet", "Move Column"));
    default: return actionName(QT_TRANSLATE_NOOP("Sheet", "Edit Cell"));
    }
}

// Groups are replaced by their members in order, at whatever depth: A, group(B, group(C)), D
// becomes A, B, C, D.
std::vector<Sheet::Change> Sheet::flat(const std::vector<Change> &changes)
{
    std::vector<Change> list;
    for (const Change &change : changes) {
        if (const auto *group = change.as<Change::Group>()) {
            for (Change &member : flat(group->members))
                list.push_back(std::move(member));
        } else {
            list.push_back(change);
        }
    }
    return list;
}

QList<Sheet::Change> Sheet::flat(const QList<Change> &changes)
{
    const std::vector<Change> list = flat(std::vector<Change>(changes.begin(), changes.end()));
    return QList<Change>(list.begin(), list.end());
}

void Sheet::record(const Change &change)
{
    // While changes are being gathered they are only collected: the log stays as it is, and so
    // does what can be redone.
    if (m_gathering) {
        m_gathering->append(change);
        return;
    }
    QList<Change> changes = m_changes;
    changes.append(change);
    setChanges(changes);
    // A new change ends the redo side, since the undone changes were made against a table that no
    // longer exists in that form.
    forgetUndone();
}

void Sheet::registerUndo(const QString &name)
{
    registerUndo(name, m_undoManager ? m_undoManager->doing() : UndoManager::Doing::nothing);
}

void Sheet::registerUndo(const QString &name, UndoManager::Doing as)
{
    // No entry is made for a change that is still being gathered, because that change is not in
    // the log yet and undo would take back an older one.
    if (m_gathering || !m_undoManager)
        return;
    // The undo manager may hold the action longer than the sheet lives, so it keeps a guarded
    // pointer and does nothing once the sheet is gone.
    QPointer<Sheet> self(this);
    m_undoManager->registerUndo(
        this,
        [self] {
            if (self)
                self->undo();
        },
        as);
    m_undoManager->setActionName(name);
}

void Sheet::undo()
{
    // Read now and passed along: a step put off until after a save registers its opposite when
    // this call has long returned, and the manager may be doing something else by then.
    const UndoManager::Doing as =
        m_undoManager ? m_undoManager->doing() : UndoManager::Doing::nothing;
    // The person has moved on from a refusal shown before: a failure of this step says its own.
    setError(std::nullopt);
    // A save empties the log once it has written it: a step taken now would revert what the
    // file is about to hold, and the save would forget the step.
    if (m_saving || m_later > 0) {
        // The count keeps the order. As long as one step is still put off, further steps are put
        // off behind it, even if the save has ended meanwhile.
        ++m_later;
        // Closes the open batch, or a later cell step could join it and so run ahead of the step
        // queued here.
        m_cellSteps.reset();
        inOrder([this, as] { return laterStep(false, as); });
        return;
    }
    if (const std::optional<Change> change = takeUndo(as))
        queueStep(*change, false);
}

// Mirrors undo, with the same waiting behind a save, and takes the change from the undone side.
void Sheet::redo()
{
    const UndoManager::Doing as =
        m_undoManager ? m_undoManager->doing() : UndoManager::Doing::nothing;
    setError(std::nullopt);
    if (m_saving || m_later > 0) {
        ++m_later;
        m_cellSteps.reset();
        inOrder([this, as] { return laterStep(true, as); });
        return;
    }
    if (const std::optional<Change> change = takeRedo(as))
        queueStep(*change, true);
}

// The log has already moved when this is called; only the table work is queued. Three quick undos
// of cell edits, made while another job runs, become one batch with three steps and take one place
// in the queue.
void Sheet::queueStep(Change change, bool redo)
{
    if (!change.as<Change::Cell>() && !change.as<Change::Cells>()) {
        // A row or column step closes the batch. A cell edit after it must be written after it,
        // because its row number may only be right once that step has run.
        m_cellSteps.reset();
        if (redo)
            inOrder([this, change] { return redoJob(change); });
        else
            inOrder([this, change] { return undoJob(change); });
        return;
    }
    // A batch takes more steps only until its job starts; after that its texts are being worked
    // out and a new batch is needed.
    if (m_cellSteps && !m_cellSteps->started) {
        m_cellSteps->steps.emplace_back(std::move(change), redo);
        return;
    }
    auto steps = std::make_shared<CellSteps>();
    steps->steps.emplace_back(std::move(change), redo);
    m_cellSteps = steps;
    inOrder([this, steps] { return cellSteps(steps); });
}

QCoro::Task<void> Sheet::cellSteps(std::shared_ptr<CellSteps> steps)
{
    QPointer<Sheet> self(this);
    // From here queueStep can no longer add to this batch. The member is reset only if it still
    // points here, as a newer batch may have taken its place.
    steps->started = true;
    if (m_cellSteps == steps)
        m_cellSteps.reset();
    // A lone step goes the ordinary way, where undoJob or redoJob does its own waiting and puts
    // the change back on failure.
    if (steps->steps.size() == 1) {
        const Change change = steps->steps.front().first;
        if (steps->steps.front().second) {
            auto step = redoJob(change);
            co_await std::move(step);
        } else {
            auto step = undoJob(change);
            co_await std::move(step);
        }
        co_return;
    }
    co_await waitForSave();
    if (!self)
        co_return;
    // The turn is held until this coroutine ends, so it covers the writing and the redraw.
    const std::optional<Turn> paused = pauseBuild();
    auto writing = writeLastTexts(lastTexts(*steps));
    const std::optional<QString> failure = co_await std::move(writing);
    if (!self)
        co_return;
    redrawCells();
    if (!failure)
        co_return;
    giveBack(*steps);
    setError(failure);
}

// Works out what each cell holds after the whole batch, by column key and then row. Later steps
// overwrite earlier ones: if a cell went from a to b to c, undoing twice inserts b and then a, and
// only a is written. Steps must be Cell or Cells, which queueStep sees to; another kind would
// dereference null here.
QMap<int, QMap<qint64, Cell>> Sheet::lastTexts(const CellSteps &steps)
{
    QMap<int, QMap<qint64, Cell>> last;
    for (const auto &[change, redo] : steps.steps) {
        const QList<Edit> edits = change.as<Change::Cell>()
                                      ? QList<Edit>{change.as<Change::Cell>()->edit}
                                      : change.as<Change::Cells>()->edits;
        for (const Edit &edit : edits)
            last[edit.column].insert(edit.row, redo ? edit.text : edit.old);
    }
    return last;
}

// Sends one setCells per column and returns the engine's message on failure. It also returns
// nullopt when the sheet has gone, so the caller has to check the sheet before it trusts the
// answer.
QCoro::Task<std::optional<QString>> Sheet::writeLastTexts(QMap<int, QMap<qint64, Cell>> last)
{
    QPointer<Sheet> self(this);
    try {
        for (auto column = last.cbegin(); column != last.cend(); ++column) {
            // The key of the map is a slot key, not an index: the column may have moved since the
            // edit was logged.
            const std::optional<int> at = position(column.key());
            if (!at)
                throw EngineError(columnGone());
            QList<Engine::CellText> cells;
            for (auto cell = column->cbegin(); cell != column->cend(); ++cell)
                cells.append({cell.key(), cell.value()});
            auto writing = m_engine.setCells(m_base.name, m_base.columns[*at], cells);
            co_await std::move(writing);
            if (!self)
                co_return std::nullopt;
        }
    } catch (const EngineError &error) {
        co_return error.message;
    }
    co_return std::nullopt;
}

void Sheet::giveBack(const CellSteps &steps)
{
    // None of the steps counts: each goes back to the side of the log it came from.
    for (auto step = steps.steps.rbegin(); step != steps.steps.rend(); ++step) {
        QList<Change> changes = m_changes;
        if (step->second) {
            if (!changes.isEmpty())
                changes.removeLast();
            m_undone.append(step->first);
        } else {
            if (!m_undone.isEmpty())
                m_undone.removeLast();
            changes.append(step->first);
        }
        setChanges(changes);
    }
}

// Moves the change across before the engine has done anything, so an undo pressed right after this
// one finds the next older change. The redo action is registered here too. An empty log returns
// nullopt and registers nothing.
std::optional<Sheet::Change> Sheet::takeUndo(UndoManager::Doing as)
{
    if (m_changes.isEmpty())
        return std::nullopt;
    QList<Change> changes = m_changes;
    const Change change = changes.takeLast();
    setChanges(changes);
    m_undone.append(change);
    if (m_undoManager) {
        QPointer<Sheet> self(this);
        m_undoManager->registerUndo(
            this,
            [self] {
                if (self)
                    self->redo();
            },
            as);
        m_undoManager->setActionName(name(change));
    }
    return change;
}

// The change goes back to the end of the log, which is where it was taken from, and its undo is
// registered again.
std::optional<Sheet::Change> Sheet::takeRedo(UndoManager::Doing as)
{
    if (m_undone.isEmpty())
        return std::nullopt;
    const Change change = m_undone.takeLast();
    QList<Change> changes = m_changes;
    changes.append(change);
    setChanges(changes);
    registerUndo(name(change), as);
    return change;
}

// Takes its change only after the save, when the log has its final state; undo and redo merely
// counted the step.
QCoro::Task<void> Sheet::laterStep(bool redo, UndoManager::Doing as)
{
    QPointer<Sheet> self(this);
    co_await waitForSave();
    if (!self)
        co_return;
    // Counted down before the change is taken, so the count is right even if there turns out to be
    // nothing to do.
    --m_later;
    // A save that wrote the log has emptied it: then there is nothing left to take back.
    const std::optional<Change> change = redo ? takeRedo(as) : takeUndo(as);
    if (!change)
        co_return;
    // Run directly and not through inOrder: this coroutine already holds a place in the queue, and
    // a job queued from here would wait for it to end.
    auto step = redo ? redoJob(*change) : undoJob(*change);
    co_await std::move(step);
}

QCoro::Task<void> Sheet::waitForSave()
{
    QPointer<Sheet> self(this);
    // The flag is read again after every signal, since another save may have begun by the time
    // this resumes.
    while (self && m_saving)
        co_await qCoro(this, &Sheet::savingChanged);
}

namespace {

// Steps that touch only cells and rows, which land ahead of a view being built and refresh it.
bool ofRows(const Sheet::Change &change)
{
    using C = Sheet::Change;
    // Flattening means that one column step inside a group makes the whole change count as not of
    // rows.
    for (const C &step : Sheet::flat(std::vector<C>{change}))
        if (!step.as<C::Cell>() && !step.as<C::Cells>() && !step.as<C::Added>() &&
            !step.as<C::Deleted>() && !step.as<C::Duplicated>())
            return false;
    return true;
}

} // namespace

// Does the table work for a change that takeUndo has already moved. Success therefore leaves the
// log alone, and only a failure touches it, taking the change off the undone side and appending it
// to the log again.
QCoro::Task<void> Sheet::undoJob(Change change)
{
    QPointer<Sheet> self(this);
    co_await waitForSave();
    if (!self)
        co_return;
    // Only steps on cells and rows pause the build; a change with a column step in it runs without
    // a pause. The turn lasts until the job ends.
    const std::optional<Turn> paused = ofRows(change) ? pauseBuild() : std::nullopt;
    std::optional<QString> failure;
    try {
        co_await revert(change);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self || !failure)
        co_return;
    if (!m_undone.isEmpty())
        m_undone.removeLast();
    QList<Change> changes = m_changes;
    changes.append(change);
    setChanges(changes);
    setError(failure);
}

// The opposite of undoJob: on failure the change leaves the end of the log, where takeRedo put it,
// and returns to the undone side.
QCoro::Task<void> Sheet::redoJob(Change change)
{
    QPointer<Sheet> self(this);
    co_await waitForSave();
    if (!self)
        co_return;
    const std::optional<Turn> paused = ofRows(change) ? pauseBuild() : std::nullopt;
    std::optional<QString> failure;
    try {
        co_await reapply(change);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self || !failure)
        co_return;
    QList<Change> changes = m_changes;
    if (!changes.isEmpty())
        changes.removeLast();
    setChanges(changes);
    m_undone.append(change);
    setError(failure);
}

// Each job gets a promise whose future the next job waits for. With A running, B waits for A's
// future and leaves its own in m_queued for C. The returned task can be dropped because a QCoro
// task starts at once and runs on without its handle.
void Sheet::inOrder(std::function<QCoro::Task<void>()> job)
{
    // Must be read before m_queued is replaced, or the job would wait for itself.
    QFuture<void> previous = queued();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_queued = done->future();
    chain(previous, std::move(job), done);
}

QCoro::Task<void> Sheet::chain(QFuture<void> previous, std::function<QCoro::Task<void>()> job,
                               std::shared_ptr<QPromise<void>> done)
{
    QPointer<Sheet> self(this);
    co_await previous;
    if (self) {
        try {
            auto task = job();
            co_await std::move(task);
        } catch (const std::exception &error) {
            qCWarning(lcModel) << "an undo step failed:" << error.what();
        }
    }
    // Reached whether the job succeeded, threw or was skipped because the sheet is gone. Without
    // it every later job would wait forever.
    done->finish();
}

// Turns a slot key into the column's present index. m_slots runs parallel to the base's columns,
// so with slots 0, 2, -1 the key 2 gives index 1, and the key 1, whose column is gone, gives
// nullopt. Edits store keys so that they survive moves.
std::optional<int> Sheet::position(int slot) const
{
    const qsizetype index = m_slots.indexOf(slot);
    if (index < 0 || index >= m_base.columns.size())
        return std::nullopt;
    return int(index);
}

void Sheet::redrawCells()
{
    if (showsBase())
        raiseContentVersion();
    else
        refresh();
}

// Rows are named either by ranges, as undo does for added and duplicated rows, or by listed, as
// redo does for a deletion.
QCoro::Task<Relation> Sheet::deleteBaseRows(std::optional<QString> bin,
                                            QList<Engine::RowRange> ranges,
                                            std::optional<QString> listed)
{
    auto task = m_engine.deleteRows(m_base.name, originTable(), bin,
                                    {.ranges = ranges, .through = std::nullopt, .listed = listed});
    co_return co_await std::move(task);
}

// With back set the old text is written, otherwise the new one. A missing column throws an
// EngineError, which the calling job catches like a refusal by the engine.
QCoro::Task<void> Sheet::writeCell(Edit edit, bool back)
{
    QPointer<Sheet> self(this);
    const std::optional<int> column = position(edit.column);
    if (!column)
        throw EngineError(columnGone());
    auto task = m_engine.setCell(m_base.name, edit.row, std::nullopt, m_base.columns[*column],
                                 back ? edit.old : edit.text);
    co_await std::move(task);
    if (self)
        redrawCells();
}

QCoro::Task<void> Sheet::writeCells(QList<Edit> edits, bool back)
{
    QPointer<Sheet> self(this);
    auto writing = set(edits, back);
    co_await std::move(writing);
    if (self)
        redrawCells();
}

QCoro::Task<void> Sheet::revert(Change change)
{
    QPointer<Sheet> self(this);
    using C = Change;
    if (const auto *cell = change.as<C::Cell>()) {
        auto writing = writeCell(cell->edit, true);
        co_await std::move(writing);
    } else if (const auto *cells = change.as<C::Cells>()) {
        auto writing = writeCells(cells->edits, true);
        co_await std::move(writing);
    } else if (const auto *added = change.as<C::Added>()) {
        // The range includes both ends: 3 rows added at row 5 are rows 5 to 7.
        const QList<Engine::RowRange> rows = {{added->row, added->row + added->count - 1}};
        // The view arrives at the row before the removed ones, 4 in that case, and at 0 when they
        // were the first.
        const qint64 arrival = std::max<qint64>(added->row - 1, 0);
        const Relation relation = co_await deleteBaseRows(std::nullopt, rows, std::nullopt);
        if (self)
            settle(relation, arrival);
    } else if (const auto *deleted = change.as<C::Deleted>()) {
        auto task = m_engine.restoreRows(m_base.name, originTable(), deleted->bin);
        const Engine::RestoredRows restored = co_await std::move(task);
        if (self)
            settle(restored.table, restored.first);
    } else if (const auto *duplicated = change.as<C::Duplicated>()) {
        const QList<Engine::RowRange> rows = {
            {duplicated->first, duplicated->first + duplicated->count - 1}};
        const qint64 arrival = std::max<qint64>(duplicated->first - 1, 0);
        // Undoing an addition keeps no copy, but duplicated rows go into their bin, from which
        // redo restores them.
        const Relation relation = co_await deleteBaseRows(duplicated->bin, rows, std::nullopt);
        if (self)
            settle(relation, arrival);
    } else if (const auto *group = change.as<C::Group>()) {
        // Members are undone last to first, since each was made on the table its predecessors left
        // behind.
        for (auto member = group->members.rbegin(); member != group->members.rend(); ++member) {
            co_await revert(*member);
            if (!self)
                co_return;
        }
    } else {
        co_await revertColumn(change);
    }
}

QCoro::Task<void> Sheet::reapply(Change change)
{
    QPointer<Sheet> self(this);
    using C = Change;
    if (const auto *cell = change.as<C::Cell>()) {
        auto writing = writeCell(cell->edit, false);
        co_await std::move(writing);
    } else if (const auto *cells = change.as<C::Cells>()) {
        auto writing = writeCells(cells->edits, false);
        co_await std::move(writing);
    } else if (const auto *added = change.as<C::Added>()) {
        auto adding = addAgain(*added);
        co_await std::move(adding);
    } else if (const auto *deleted = change.as<C::Deleted>()) {
        // A deletion logs a bin and a count but no row numbers, so redo passes no ranges and names
        // the bin as the list of rows, as well as the place they go to.
        const Relation relation =
            co_await deleteBaseRows(deleted->bin, QList<Engine::RowRange>(), deleted->bin);
        if (self)
            settle(relation, 0);
    } else if (const auto *duplicated = change.as<C::Duplicated>()) {
        auto task = m_engine.restoreRows(m_base.name, originTable(), duplicated->bin);
        const Engine::RestoredRows restored = co_await std::move(task);
        if (self)
            settle(restored.table, restored.first);
    } else if (const auto *group = change.as<C::Group>()) {
        for (const Change &member : group->members) {
            co_await reapply(member);
            if (!self)
                co_return;
        }
    } else {
        co_await reapplyColumn(change);
    }
}

// Several rows are asked for by count and negated id, so an id of -12 is sent as 12, while a
// single row sends its id unchanged along with the row before it. The view arrives at the row the
// engine reports.
QCoro::Task<void> Sheet::addAgain(Change::Added added)
{
    QPointer<Sheet> self(this);
    if (added.count == 1) {
        auto task =
            m_engine.addRow(m_base.name, originTable(), std::nullopt, added.row - 1, added.id);
        const Engine::AddedRow made = co_await std::move(task);
        if (self)
            settle(made.table, made.row);
    } else {
        auto task =
            m_engine.addRows(m_base.name, originTable(), std::nullopt, added.count, -added.id);
        const Engine::AddedRows made = co_await std::move(task);
        if (self)
            settle(made.table, made.first);
    }
}

// All edits must belong to one column, because only the first one's is looked up. An empty list
// writes nothing.
QCoro::Task<void> Sheet::set(QList<Edit> edits, bool old)
{
    if (edits.isEmpty())
        co_return;
    const std::optional<int> column = position(edits.first().column);
    if (!column)
        throw EngineError(columnGone());
    QList<Engine::CellText> cells;
    cells.reserve(edits.size());
    for (const Edit &edit : edits)
        cells.append({edit.row, old ? edit.old : edit.text});
    auto task = m_engine.setCells(m_base.name, m_base.columns[*column], cells);
    co_await std::move(task);
}

void Sheet::settle(const Relation &relation, qint64 arrival)
{
    Q_EMIT announced();
    // Asked before setBase replaces the base, since the answer is about what was on screen until
    // now.
    const bool base = showsBase();
    setBase(relation);
    recountPicked();
    if (!base) {
        // The arrival is a row number of the base, which means nothing in another view, so it is
        // dropped there.
        m_arrival = std::nullopt;
        refresh();
        return;
    }
    m_arrival = arrival;
    setShown(relation);
    raiseVersion();
}

void Sheet::forgetUndone()
{
    // Bins are collected before the list is cleared. Those of changes still in the log stay, as
    // undo needs them.
    QStringList tables;
    for (const Change &change : flat(m_undone))
        if (const std::optional<QString> bin = change.bin())
            tables.append(*bin);
    m_undone.clear();
    if (!tables.isEmpty())
        dropTables(tables);
}

QCoro::Task<void> Sheet::dropTables(QStringList tables)
{
    // Every drop is on the engine's queue at once, in order, ahead of any later command.
    std::vector<QCoro::Task<void>> drops;
    for (const QString &table : tables)
        drops.push_back(m_engine.drop(table));
    for (QCoro::Task<void> &drop : drops)
        co_await std::move(drop);
}

// Edits are listed in log order, so of two edits to one cell the later one is newer. Columns added
// since have negative keys and are left out.
Sheet::Ledger Sheet::ledger() const
{
    Ledger ledger;
    for (const Change &change : flat(m_changes)) {
        if (const auto *cell = change.as<Change::Cell>(); cell && cell->edit.column >= 0)
            ledger.edits.append({cell->edit.id, cell->edit.column, cell->edit.text});
        if (const auto *cells = change.as<Change::Cells>())
            for (const Edit &edit : cells->edits)
                if (edit.column >= 0)
                    ledger.edits.append({edit.id, edit.column, edit.text});
        // The bins of deleted rows, deleted columns and duplicated rows count as spent; that of a
        // made column does not.
        if (const std::optional<QString> bin = change.bin();
            bin && !change.as<Change::ColumnMade>())
            ledger.spent.append(*bin);
    }
    return ledger;
}
