/*
 * Turns a sheet's filters, sorts, search and picked rows into the rows on show. refresh() takes a
 * new number from m_asked, and the coroutines it starts compare theirs after a wait and drop out
 * once a newer refresh has begun. query() reads the leading rows first and shows them, then
 * settleView() corrects the count and waits for the view table that replaces them. Until then
 * page() answers from the leading rows where it can, and landEarly() lets a change go first by
 * stopping the build, which awaitBuild() starts again afterwards.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/SQLText.h"
#include "Engine/Stop.h"
#include "Engine/ViewQuery.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

bool Sheet::isFiltered() const
{
    // Looks at m_searched, the trimmed text of the last refresh, not at m_search: a search still
    // being typed, or one of spaces only, filters nothing.
    return activeFilters() > 0 || !m_searched.isEmpty() || picksRows();
}

int Sheet::activeFilters() const
{
    return int(std::count_if(m_filters.begin(), m_filters.end(),
                             [](const Filter &filter) { return filter.isComplete(); }));
}

bool Sheet::picksRows() const
{
    // Keeping no rows at all is still a pick, so m_keptRows counts once it is set, even to 0;
    // hiding 0 rows is none.
    return m_keptRows || m_hiddenRows > 0;
}

QList<ColumnInfo> Sheet::shownColumns() const
{
    QList<ColumnInfo> columns;
    for (const ColumnInfo &column : m_base.columns)
        if (!m_hidden.contains(column.name))
            columns.append(column);
    return columns;
}

std::optional<QString> Sheet::frozenKey() const
{
    if (!m_url)
        return std::nullopt;
    // A title that differs from the file name is added, which keeps the sheets of one file apart:
    // a sheet "Sales" of /data/book.xlsx gets "frozen:/data/book.xlsx#Sales", while one titled
    // "book.xlsx" gets no suffix.
    QString key = QStringLiteral("frozen:") + *m_url;
    if (m_title != QFileInfo(*m_url).fileName())
        key += u'#' + m_title;
    return key;
}

void Sheet::refresh()
{
    // From here on, whatever an earlier refresh still has under way is stale and leaves the sheet
    // alone when it comes back.
    const qint64 token = ++m_asked;
    stopBuilding();
    m_searched = SQLText::trimSpaces(m_search);
    setInspected(std::nullopt);
    // Hidden columns go into the request as well: hiding one changes what shownColumns() lists,
    // not what the query is given.
    QStringList columns;
    for (const ColumnInfo &column : m_base.columns)
        columns.append(column.name);
    const bool picking = m_keptRows || m_hiddenRows >= 1;
    ViewQuery::Request request{
        .from = m_base.name,
        .filters = m_filters,
        .sorts = m_sorts,
        .search = m_searched,
        .columns = columns,
        .keeping = m_keptRows ? std::optional<QString>(keepTable()) : std::nullopt,
        .hiding = m_hiddenRows >= 1 ? std::optional<QString>(hideTable()) : std::nullopt,
        .origin = picking ? std::optional<QString>(originTable()) : std::nullopt};
    // With nothing to narrow, order or pick there is no query, and the base table is shown as it
    // is. The version goes up only if something else was on show, so a needless refresh doesn't
    // make row numbers stale.
    if (!ViewQuery::select(request)) {
        setError(std::nullopt);
        setSeconds(std::nullopt);
        if (m_shown != m_base) {
            setShown(m_base);
            raiseVersion();
        }
        // Last: a change waiting for the refresh finds the rows it was asked on gone.
        setRefreshing(false);
        return;
    }
    // Set before query() is called, because a QCoro task runs at once up to its first wait.
    setRefreshing(true);
    query(token, std::move(request));
}

void Sheet::stopBuilding()
{
    m_leading.reset();
    // A change holding a pause stopped a build of the view being replaced.
    m_paused.reset();
    if (m_building)
        std::exchange(m_building, nullptr)->request();
}

// Returns whether there was a refresh to stop. It leaves refreshing() true, so the caller has to
// follow with a refresh that ends it.
bool Sheet::stopRefresh()
{
    if (!refreshing())
        return false;
    // Stale from here: it neither builds nor lands, and the change's own refresh follows.
    ++m_asked;
    if (m_building)
        std::exchange(m_building, nullptr)->request();
    // The leading rows take the new number so that page() goes on answering from them until that
    // refresh. With m_building empty, pauseBuild() declines meanwhile.
    if (m_leading)
        m_leading->token = m_asked;
    return true;
}

QCoro::Task<void> Sheet::query(qint64 token, ViewQuery::Request request)
{
    QPointer<Sheet> self(this);
    QElapsedTimer timer;
    timer.start();
    const auto stop = std::make_shared<Stop>();
    // Known to the sheet before the first read starts, so that a newer refresh can stop that read
    // too, not just the build.
    m_building = stop;
    const std::optional<QString> narrowed = ViewQuery::count(request);
    auto leading = readLeading(request, narrowed, stop);
    std::optional<Engine::FirstRows> first;
    QString message;
    try {
        // A failure leaves first empty and is dealt with below, once it is known that the sheet is
        // still there.
        first = co_await std::move(leading);
    } catch (const EngineError &error) {
        message = error.message;
    }
    if (!self)
        co_return;
    if (!first) {
        stop->request();
        if (token == m_asked)
            refused(token, message);
        co_return;
    }
    if (token != m_asked)
        co_return;
    // Copied out before showLeading() moves first away. When it is set, the scan has already made
    // the view table, and neither a count nor a build is started.
    const std::optional<Relation> made = first->view;
    // Queued before the first rows go on show, so the reads of the view table they start land
    // after its build; and not before, so the build's threads leave the first rows' way clear.
    std::optional<QCoro::Task<qint64>> counting;
    // Without a count query the total came along with the first rows, as readLeading() asked for
    // it there.
    if (narrowed && !made)
        counting.emplace(m_engine.countRows(*narrowed));
    std::optional<QCoro::Task<std::optional<Relation>>> building;
    if (!made)
        building.emplace(buildShown(request, stop));
    showLeading(token, std::move(*first), timer);
    auto finishing =
        finishView(token, std::move(request), stop, std::move(counting), std::move(building), made);
    co_await std::move(finishing);
}

QCoro::Task<Engine::FirstRows> Sheet::readLeading(const ViewQuery::Request &request,
                                                  const std::optional<QString> &narrowed,
                                                  std::shared_ptr<Stop> stop)
{
    // With no count query the view has as many rows as the table it reads, so that table is
    // counted instead.
    const std::optional<QString> whole =
        narrowed
            ? std::nullopt
            : std::optional(QStringLiteral("SELECT count(*) FROM ") + Engine::quote(request.from));
    // A view of fewer rows than the first ones is made from them, in the same scan.
    return m_engine.firstRows(request, leadingRows, whole, viewTable(), std::move(stop));
}

QCoro::Task<std::optional<Relation>> Sheet::buildShown(const ViewQuery::Request &request,
                                                       std::shared_ptr<Stop> stop)
{
    // The select has a value here: refresh() starts query() only for a request that gives one, and
    // the request isn't changed on the way.
    return m_engine.buildView(viewTable(), *ViewQuery::select(request), request.from,
                              std::move(stop));
}

void Sheet::showLeading(qint64 token, Engine::FirstRows first, const QElapsedTimer &timer)
{
    // Without a count, the rows read are all there are, or the first of many.
    const qint64 held = qint64(first.rows.size());
    // Stamped with the version that raiseVersion() is about to reach, and in place before the
    // signals below, so that a page asked for in answer to them finds these rows.
    m_leading = Leading{token, m_version + 1, m_contentVersion, std::move(first.rows),
                        std::move(first.positions)};
    // The view table is named before it exists; page() holds back reads of it while the build
    // runs. If 200 rows were read and no count came, the row count is 200 until settleView()
    // learns the real one.
    setShown({viewTable(), m_base.columns, first.count.value_or(held)});
    raiseVersion();
    setError(std::nullopt);
    setSeconds(double(timer.nsecsElapsed()) / 1e9);
}

// Sees the view through to its table, and on failure takes the leading rows off show again. The
// error is handled after the catch block because C++ allows no co_await inside one, and the sheet
// may be gone by then.
QCoro::Task<void> Sheet::finishView(qint64 token, ViewQuery::Request request,
                                    std::shared_ptr<Stop> stop,
                                    std::optional<QCoro::Task<qint64>> counting,
                                    std::optional<QCoro::Task<std::optional<Relation>>> building,
                                    std::optional<Relation> made)
{
    QPointer<Sheet> self(this);
    QString message;
    try {
        auto settling = settleView(token, std::move(request), std::move(counting),
                                   std::move(building), std::move(made));
        co_await std::move(settling);
        co_return;
    } catch (const EngineError &error) {
        message = error.message;
    }
    if (!self)
        co_return;
    // If it was the count that failed, the build may still be running under this stop.
    stop->request();
    if (token != m_asked)
        co_return;
    // The first rows stood for a table that isn't there: back to the base rows.
    m_leading.reset();
    m_building.reset();
    setShown(m_base);
    raiseVersion();
    setError(message);
    setRefreshing(false);
}

QCoro::Task<void> Sheet::settleView(qint64 token, ViewQuery::Request request,
                                    std::optional<QCoro::Task<qint64>> counting,
                                    std::optional<QCoro::Task<std::optional<Relation>>> building,
                                    std::optional<Relation> made)
{
    QPointer<Sheet> self(this);
    if (counting) {
        // The count has been running since query() made the task; this only collects it.
        const qint64 count = co_await std::move(*counting);
        if (!self || token != m_asked)
            co_return;
        if (count != m_shown.rowCount) {
            // The count is changed in place and the version stays, or the leading rows would no
            // longer match it. If 200 rows are on show and the count is 5,000, the sheet grows to
            // 5,000 while pages within the first 200 still come from memory.
            m_shown.rowCount = count;
            Q_EMIT shownChanged();
            Q_EMIT counted();
        }
    }
    std::optional<Relation> relation = std::move(made);
    if (building) {
        auto built = awaitBuild(token, std::move(request), std::move(*building));
        relation = co_await std::move(built);
    }
    if (!self || token != m_asked)
        co_return;
    // Cleared before refreshing ends, so that the pages waiting in page() go on to the table.
    m_leading.reset();
    m_building.reset();
    // Built as counted, the positions on show are the table's: nothing moves.
    if (relation && *relation != m_shown) {
        setShown(*relation);
        raiseVersion();
    }
    setRefreshing(false);
}

// Waits for the build and repeats it for as long as changes stop it. Returns empty when the
// refresh has become stale or the sheet is gone, so callers check both again.
QCoro::Task<std::optional<Relation>>
Sheet::awaitBuild(qint64 token, ViewQuery::Request request,
                  QCoro::Task<std::optional<Relation>> building)
{
    QPointer<Sheet> self(this);
    for (;;) {
        std::optional<Relation> relation = co_await std::move(building);
        // An empty result while m_paused is set means that pauseBuild() stopped the build; only
        // then is it run again.
        if (!self || token != m_asked || relation || !m_paused)
            co_return relation;
        // Stopped for a change that lands first: built again, over the rows it left, once it is
        // done.
        while (m_paused && !m_paused->future().isFinished()) {
            // Held in a local because another change may put its own promise in m_paused during
            // the wait. The loop then waits for that one as well.
            QFuture<void> changed = m_paused->future();
            co_await changed;
            if (!self || token != m_asked)
                co_return std::nullopt;
        }
        // A new Stop is needed, as the old one has already been asked to stop and would end the
        // new build too.
        const auto again = std::make_shared<Stop>();
        m_building = again;
        building = buildShown(request, again);
    }
}

QCoro::Task<void> Sheet::refused(qint64 token, QString message)
{
    QPointer<Sheet> self(this);
    // A broken pattern reads better in the pattern check's words than in the query's.
    const QList<Filter> filters = m_filters;
    for (const Filter &filter : filters) {
        if (!filter.isComplete() || !Filter::takesPattern(filter.operation))
            continue;
        auto check = m_engine.problem(filter.value);
        const std::optional<QString> problem = co_await std::move(check);
        if (!self)
            co_return;
        // With several broken patterns, the message of the last one is shown.
        if (problem)
            message = *problem;
    }
    if (token != m_asked)
        co_return;
    m_building.reset();
    // No leading rows went on show for this request, so unlike finishView() this leaves m_shown as
    // it was.
    setError(message);
    setRefreshing(false);
}

void Sheet::applySearch()
{
    // Both sides are trimmed, so going from "ab" to "ab " starts no refresh.
    if (SQLText::trimSpaces(m_search) != m_searched)
        refresh();
}

QCoro::Task<Rows> Sheet::page(qint64 offset, qint64 limit)
{
    // While the view table is built, the rows read ahead of it answer the pages they hold.
    if (m_leading && m_busy && m_leading->token == m_asked && m_leading->version == m_version &&
        m_leading->content == m_contentVersion && offset >= 0 && limit >= 0) {
        const Rows &rows = m_leading->rows;
        const qint64 held = qint64(rows.size());
        // The leading rows will do if the page ends within them or if they are the whole view.
        // With 200 held of 5,000, offset 150 and limit 50 is answered here, but limit 100 has to
        // wait for the table.
        if (offset + limit <= held || held >= m_shown.rowCount) {
            // Both ends are held to the rows there are: with 80 rows in all, offset 50 and limit
            // 100 gives the last 30, and an offset past the end gives none.
            const qint64 from = std::min(offset, held);
            co_return Rows(rows.begin() + from, rows.begin() + std::min(offset + limit, held));
        }
    }
    // Past them, the view table: a change landing ahead of it may have stopped its build, so
    // the read waits for it here rather than in the engine's queue.
    QPointer<Sheet> self(this);
    // Checked again after each signal, since busyChanged alone doesn't say that the leading rows
    // are done with.
    while (self && m_leading && m_busy && m_leading->token == m_asked)
        co_await qCoro(this, &Sheet::busyChanged);
    if (!self)
        co_return Rows();
    // The name is read after the wait, because the refresh may have put another relation on show.
    auto task = m_engine.page(m_shown.name, offset, limit);
    // Sent once in the sheet's life, and only after the engine has been given the read.
    if (!std::exchange(m_pageAsked, true))
        Q_EMIT firstPageAsked();
    co_return co_await std::move(task);
}

// Stops the build so that a change can go first. Declines unless the current refresh has leading
// rows on show and a build to stop.
std::optional<Sheet::Turn> Sheet::pauseBuild()
{
    if (!refreshing() || !m_leading || m_leading->token != m_asked || !m_building)
        return std::nullopt;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Set before the stop is asked for: this is how awaitBuild() tells a pause from a build that
    // was given up. The Turn shares the promise, and the build starts again once it is finished.
    m_paused = done;
    m_building->request();
    return Turn(done);
}

// Writes a change into the leading rows, so that pages served from them show it before the table
// is built again. Cells outside those rows are passed over.
void Sheet::landedEarly(qint64 row, int column, const Cell &text)
{
    if (m_leading && row >= 0 && row < qint64(m_leading->rows.size()) && column >= 0 &&
        size_t(column) < m_leading->rows[size_t(row)].size())
        m_leading->rows[size_t(row)][size_t(column)] = text;
}

// Tells whether a new value in this column could move its row or take it out of the view. An
// incomplete filter doesn't count, and a search makes every column count.
bool Sheet::shapesView(const QString &column) const
{
    const auto sorted = std::any_of(m_sorts.begin(), m_sorts.end(),
                                    [&](const Sort &sort) { return sort.column == column; });
    const auto narrowed = std::any_of(m_filters.begin(), m_filters.end(), [&](const Filter &f) {
        return f.isComplete() && f.column == column;
    });
    return sorted || narrowed || !m_searched.isEmpty();
}

QCoro::Task<std::optional<Sheet::Early>> Sheet::landEarly(QList<qint64> rows)
{
    QPointer<Sheet> self(this);
    // Each row must be one whose position came with the leading rows; a single row past them sends
    // the whole change down the waiting path.
    const auto held = [&] {
        if (!refreshing() || !m_leading || m_leading->token != m_asked ||
            m_leading->version != m_version || rows.isEmpty())
            return false;
        const qint64 known = qint64(m_leading->positions.size());
        return std::all_of(rows.begin(), rows.end(),
                           [known](qint64 row) { return row >= 0 && row < known; });
    };
    if (held()) {
        // This can still decline after held() agreed, for instance when stopRefresh() has emptied
        // m_building.
        if (std::optional<Turn> pause = pauseBuild()) {
            QList<qint64> positions;
            // Turns row numbers of the view into the positions read with them: with positions 7, 3
            // and 9, rows 0 and 2 give 7 and 9.
            for (qint64 row : rows)
                positions.append(m_leading->positions.at(row));
            co_return Early{std::make_shared<Turn>(std::move(*pause)), positions};
        }
    }
    // An empty answer comes only after the refresh has ended or the sheet has gone, so the caller
    // can then work on the settled view.
    while (self && refreshing())
        co_await qCoro(this, &Sheet::busyChanged);
    co_return std::nullopt;
}

void Sheet::setSorts(const QList<Sort> &value)
{
    if (value == m_sorts)
        return;
    m_sorts = value;
    Q_EMIT sortsChanged();
    refresh();
}

// Takes a column through three steps: added as the last ascending sort, turned to descending, then
// removed. The other sorts keep their places and so their rank.
void Sheet::sortAlso(const QString &by)
{
    QList<Sort> sorts = m_sorts;
    const auto found = std::find_if(sorts.begin(), sorts.end(),
                                    [&](const Sort &sort) { return sort.column == by; });
    if (found == sorts.end())
        sorts.append({by, true});
    else if (found->ascending)
        found->ascending = false;
    else
        sorts.erase(found);
    setSorts(sorts);
}

// Puts in an empty filter on the first column when there are none. It doesn't refresh, so callers
// that changed the filters do so themselves.
void Sheet::ensureFilterRow()
{
    if (!m_filters.isEmpty() || m_base.columns.isEmpty())
        return;
    setFilters({Filter(m_base.columns.first().name, Filter::Operation::contains, QString())});
}

void Sheet::addFilter(const std::optional<QString> &column)
{
    if (!column && m_base.columns.isEmpty())
        return;
    const Filter filter(column ? *column : m_base.columns.first().name, Filter::Operation::contains,
                        QString());
    QList<Filter> filters = m_filters;
    filters.append(filter);
    setFilters(filters);
    setFiltersOpen(true);
    // The focus goes by the filter's id, so the filter has to be in the list before this.
    setFilterFocus(filter.id);
    Q_EMIT filtersWanted();
}

void Sheet::removeFilter(const QUuid &id)
{
    QList<Filter> filters = m_filters;
    filters.removeIf([&](const Filter &filter) { return filter.id == id; });
    setFilters(filters);
    ensureFilterRow();
    refresh();
}

void Sheet::focusFilter()
{
    Q_EMIT filtersWanted();
    ensureFilterRow();
    setFiltersOpen(true);
    // An unfinished last filter is used again instead of adding another. Without columns the list
    // is still empty here, and addFilter() then returns at once.
    if (!m_filters.isEmpty() && !m_filters.last().isComplete())
        setFilterFocus(m_filters.last().id);
    else
        addFilter(std::nullopt);
}

QCoro::Task<void> Sheet::keepOnly(QList<qint64> rows)
{
    return pick(std::move(rows), false);
}

QCoro::Task<void> Sheet::hide(QList<qint64> rows)
{
    return pick(std::move(rows), true);
}

QString Sheet::rowsChanged()
{
    return tr("The rows on show changed before that could be done. Nothing was changed.");
}

// Waits until the sheet is idle, then tells whether the rows are still those of that version. It
// is also false when the sheet is gone, so callers check for that first.
QCoro::Task<bool> Sheet::sameRows(qint64 version)
{
    QPointer<Sheet> self(this);
    while (self && m_busy)
        co_await qCoro(this, &Sheet::busyChanged);
    co_return self &&m_version == version;
}

QCoro::Task<void> Sheet::pick(QList<qint64> rows, bool hiding)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    // Taken before the first wait: the row numbers mean something only in the view they were
    // picked from, and in another they would pick other rows.
    const qint64 version = m_version;
    co_await afterQueued();
    if (!self || rows.isEmpty() || m_restructuring)
        co_return;
    const bool same = co_await sameRows(version);
    if (!self)
        co_return;
    if (!same) {
        setError(rowsChanged());
        co_return;
    }
    try {
        auto task = m_engine.listRows(hiding ? hideTable() : keepTable(), m_shown.name,
                                      ranges(rows), hiding, originTable());
        // The count that comes back replaces the old total; it isn't added to it.
        const qint64 count = co_await std::move(task);
        if (!self)
            co_return;
        if (hiding)
            setHiddenRows(count);
        else
            setKeptRows(count);
        // The selection is cleared because its row numbers would point at other rows after the
        // refresh.
        setSelection({});
        refresh();
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
    }
}

void Sheet::showAllRows()
{
    if (!picksRows())
        return;
    forgetPicked(false);
    refresh();
}

void Sheet::clearFiltersAndSearch()
{
    setSearch(QString());
    setFilters({});
    ensureFilterRow();
    setFiltersOpen(true);
    forgetPicked(false);
    refresh();
}

// Clears the picks and drops their tables. With rowsToo it also drops the origin table, even if
// nothing is picked.
void Sheet::forgetPicked(bool rowsToo)
{
    if (!m_keptRows && m_hiddenRows < 1 && !rowsToo)
        return;
    // The counts go before the tables, so that the next refresh no longer asks for tables being
    // dropped.
    setKeptRows(std::nullopt);
    setHiddenRows(0);
    QStringList tables = {keepTable(), hideTable()};
    if (rowsToo)
        tables.append(originTable());
    // Not awaited: the task runs up to its first wait right here, which puts the drops ahead of
    // the query of a refresh that follows.
    dropPicked(tables);
}

QCoro::Task<void> Sheet::dropPicked(QStringList tables)
{
    // Every drop is on the engine's queue at once, in order, ahead of any later command.
    std::vector<QCoro::Task<void>> drops;
    for (const QString &table : tables)
        drops.push_back(m_engine.drop(table));
    // After a wait only the local list is used, which is why there is no QPointer here.
    for (QCoro::Task<void> &drop : drops)
        co_await std::move(drop);
}

void Sheet::recountPicked()
{
    if (!m_keptRows && m_hiddenRows < 1)
        return;
    // What to count is settled now, before the waits in the task.
    recountTask(bool(m_keptRows), m_hiddenRows > 0);
}

QCoro::Task<void> Sheet::recountTask(bool kept, bool hiddenToo)
{
    QPointer<Sheet> self(this);
    if (kept) {
        auto task = m_engine.listed(keepTable(), originTable());
        const qint64 count = co_await std::move(task);
        if (!self)
            co_return;
        setKeptRows(count);
    }
    if (hiddenToo) {
        auto task = m_engine.listed(hideTable(), originTable());
        const qint64 count = co_await std::move(task);
        if (!self)
            co_return;
        setHiddenRows(count);
    }
}

// Joins row numbers into runs with both ends included: 5, 3, 4, 9, 4 becomes 3 to 5 and 9 to 9.
// Duplicates have to go first, as a second 4 wouldn't follow on from the first and would start a
// new run.
QList<Engine::RowRange> Sheet::ranges(const QList<qint64> &rows)
{
    QList<qint64> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<Engine::RowRange> runs;
    for (qint64 row : sorted) {
        if (!runs.isEmpty() && runs.last().hi + 1 == row)
            runs.last().hi = row;
        else
            runs.append({row, row});
    }
    return runs;
}
