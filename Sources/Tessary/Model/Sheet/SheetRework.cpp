/*
 * Reworks whole columns and rows of the base table: tidies text, makes and drops columns, and
 * removes repeated rows, each as one undoable step. A tidy writes cells in place or, past its
 * limit, rebuilds the column through make, which adds, drops and renames in turn. Each of those
 * steps is noted once done, so a failure can be taken back in reverse and a success recorded as
 * one group. The paths that change the table wait for queued work and take a turn before they
 * check its state. The remaining methods only read, to show what a rework would find.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/TextRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Changed cells one tidy may write in place; past it the column is rebuilt.
constexpr qint64 tidyLimit = 50000;
// Rows a rework preview shows.
constexpr qint64 glimpseRows = 3;

QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

// A tidy's rewrite: the cells it changed; or, when they were too many to log one by one, how
// many; or why it failed.
struct Tidied {
    QList<Engine::Replaced> cells;
    std::optional<qint64> tooMany;
    std::optional<QString> failure;
};

QCoro::Task<Tidied> rewritten(Engine &engine, Engine::Rewrite rewrite)
{
    Tidied tidied;
    try {
        auto task = engine.rewrite(std::move(rewrite));
        tidied.cells = co_await std::move(task);
    } catch (const Engine::TooManyCells &error) {
        // Too many cells is an answer, not a failure: the count goes back and tidy rebuilds the
        // column instead.
        tidied.tooMany = error.count;
    } catch (const EngineError &error) {
        tidied.failure = error.message;
    }
    co_return tidied;
}

} // namespace

// The name must stay the same as the one discard builds, or the table would be left behind when
// the sheet goes.
QString Sheet::repeatsTable() const
{
    return QStringLiteral("_repeats_") + identifier();
}

// Gives the cells changed, whether they were written in place or the column was rebuilt. Nothing
// comes back when the tidy is refused or fails.
QCoro::Task<std::optional<qint64>> Sheet::tidy(TextChange change, int column)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return std::nullopt;
    // Let go before a rebuild of the column, which takes a turn of its own.
    std::optional<Turn> turn(co_await takeTurn(true));
    if (!self || !holdsText(column) || !canChangeRows())
        co_return std::nullopt;
    const ColumnInfo info = m_base.columns[column];
    const int slot = m_slots.value(column);
    const QString title = TextChanges::title(change);
    auto rewriting = rewritten(m_engine, tidying(change, info));
    const Tidied tidied = co_await std::move(rewriting);
    if (!self)
        co_return std::nullopt;
    if (tidied.failure) {
        setError(tidied.failure);
        co_return std::nullopt;
    }
    if (tidied.tooMany) {
        // Too many edits to log one by one: the column is rebuilt as one undoable step.
        const QString expression = tidiedColumn(change, info);
        turn.reset();
        // The new column is made at the old one's place and takes its name. For column 2, the new
        // one lands at 2, the old one moves to 3 and is dropped from there.
        auto task = make({Engine::NewColumn{info.name, expression}}, column, {column}, title);
        const bool made = co_await std::move(task);
        if (!self || !made)
            co_return std::nullopt;
        // make tells only whether it worked, so the count is the one the refused write gave.
        co_return tidied.tooMany;
    }
    setError(std::nullopt);
    noteReplaced(tidied.cells, slot, title);
    co_return qint64(tidied.cells.size());
}

// Limits the write to the rows on show by naming the view whenever the base isn't what is shown.
// The function captures change by value, since it is used after this call has returned.
Engine::Rewrite Sheet::tidying(TextChange change, const ColumnInfo &info) const
{
    return {
        .in = m_base.name,
        .view = showsBase() ? std::nullopt : std::optional(m_shown.name),
        .origin = m_moved ? std::optional(originTable()) : std::nullopt,
        .column = info,
        .limit = tidyLimit,
        .to = [change](const QString &expression) { return TextChanges::sql(change, expression); }};
}

// The expression for the rebuild. A rebuilt column needs a value for each row, so the condition
// decides between tidied and untouched text; with the base on show it is simply true. A text the
// tidy leaves empty becomes NULL.
QString Sheet::tidiedColumn(TextChange change, const ColumnInfo &info) const
{
    // The rows not on show keep their text.
    const QString condition = showsBase() ? QStringLiteral("true")
                                          : QStringLiteral("rowid IN (SELECT %1 FROM %2)")
                                                .arg(Engine::rowKey, Engine::quote(m_shown.name));
    const QString text = Engine::text(info.name);
    // This form of arg fills all three places in one pass, so a column name that holds %1 isn't
    // filled in again.
    return QStringLiteral("CASE WHEN %1 THEN NULLIF(%2, '') ELSE %3 END")
        .arg(condition, TextChanges::sql(change, text), text);
}

// Logs cells the engine has already written and writes none itself; replace and tidy both end
// here. An empty list leaves no undo step. Each edit keeps the old value beside the new one, so it
// can be taken back.
void Sheet::noteReplaced(const QList<Engine::Replaced> &cells, int slot, const QString &title)
{
    if (cells.isEmpty())
        return;
    QList<Edit> edits;
    edits.reserve(cells.size());
    for (const Engine::Replaced &cell : cells)
        edits.append({cell.row, cell.id, slot, cell.updated, cell.old});
    record(Change::cells(edits, title));
    registerUndo(title);
    raiseContentVersion();
    findLabels();
}

// The positions in dropping count the columns as they stand before any is made; reshapeSteps
// shifts them. Answers false when the call is refused or a step fails.
QCoro::Task<bool> Sheet::make(QList<Engine::NewColumn> columns, int at, QList<int> dropping,
                              QString name)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return false;
    const Turn turn = co_await takeTurn(true);
    // At least one column must remain: with 3 columns and 1 to be made, dropping 3 is allowed and
    // dropping 4 is refused.
    if (!self || !canChangeRows() || columns.isEmpty() ||
        dropping.size() >= m_base.columns.size() + columns.size())
        co_return false;
    for (int position : dropping)
        if (position < 0 || position >= m_base.columns.size())
            co_return false;
    // The engine keeps each name trimmed; the log and the view name what it keeps.
    for (Engine::NewColumn &column : columns)
        column.name = TextRules::trimmed(column.name).toString();
    // Set only after the checks, so the early returns needn't clear it. While it is set, replace,
    // assign and reload turn calls away.
    setRestructuring(true);
    auto task = makeTask(std::move(columns), at, std::move(dropping), std::move(name));
    const bool done = co_await std::move(task);
    if (self)
        setRestructuring(false);
    co_return done;
}

// Gives a passing name to each new column that shares one with a column to be dropped, since both
// stand in the table until the drop. A rebuilt Note is first called Note new, or Note new new if
// that is taken. The result keeps the order of columns, as reshapeSteps pairs the two lists by
// index.
QList<Engine::NewColumn> Sheet::standingColumns(const QList<Engine::NewColumn> &columns,
                                                const QList<int> &dropping) const
{
    QSet<QString> dropped;
    QSet<QString> taken;
    // Names are compared in lower case, so Note and note count as one.
    for (int position : dropping)
        dropped.insert(m_base.columns[position].name.toLower());
    for (const ColumnInfo &column : m_base.columns)
        taken.insert(column.name.toLower());
    // The wished names are taken as well, so a passing name can't land on another new column's.
    for (const Engine::NewColumn &column : columns)
        taken.insert(column.name.toLower());
    QList<Engine::NewColumn> standing = columns;
    for (Engine::NewColumn &column : standing) {
        if (!dropped.contains(column.name.toLower()))
            continue;
        QString candidate = column.name + QStringLiteral(" new");
        while (taken.contains(candidate.toLower()))
            candidate += QStringLiteral(" new");
        taken.insert(candidate.toLower());
        column.name = candidate;
    }
    return standing;
}

QCoro::Task<bool> Sheet::makeTask(QList<Engine::NewColumn> columns, int at, QList<int> dropping,
                                  QString name)
{
    QPointer<Sheet> self(this);
    // A place beyond either end is drawn in: with 4 columns, 9 becomes 4 and -1 becomes 0. The
    // slots and the log then use the same place as the engine.
    at = int(std::clamp<qsizetype>(at, 0, m_base.columns.size()));
    // Sorted so that reshapeSteps can drop from the right. A position left in twice would drop its
    // neighbour too.
    std::sort(dropping.begin(), dropping.end());
    dropping.erase(std::unique(dropping.begin(), dropping.end()), dropping.end());
    const QList<Engine::NewColumn> standing = standingColumns(columns, dropping);
    // Copied before the first step, because reshapeSteps changes m_slots as it goes. takeBack
    // restores from this copy and keepView trims it.
    const ViewKept kept{m_filters, m_sorts, m_hidden, m_slots};
    // Filled through a pointer, so the steps already done are known here even when a later one
    // throws.
    std::vector<Change> noted;
    std::optional<Relation> relation;
    std::optional<QString> failure;
    try {
        auto steps = reshapeSteps(columns, standing, at, dropping, &noted);
        relation = co_await std::move(steps);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (failure) {
        auto taking = takeBack(std::move(noted), kept, *failure);
        co_await std::move(taking);
        co_return false;
    }
    // Filters and sorts on dropped columns go first, so none still names one when the new table is
    // adopted.
    keepView(*relation, kept);
    m_reshaped = true;
    adopt(*relation, std::nullopt, std::nullopt);
    record(Change::group(std::move(noted), name));
    registerUndo(name);
    // The wished name is right here, as any passing name has been changed back by now.
    reveal(columns.first().name);
    setError(std::nullopt);
    co_return true;
}

// Adds, drops and renames in that order. A new column's expression may read a column that is to be
// dropped, as a tidy's does, and a wished name is free only after the drop. Each step is noted
// once the engine has done it, with m_slots brought into line, so after a throw the list holds
// just what must be taken back.
QCoro::Task<std::optional<Relation>> Sheet::reshapeSteps(QList<Engine::NewColumn> columns,
                                                         QList<Engine::NewColumn> standing, int at,
                                                         QList<int> dropping,
                                                         std::vector<Change> *noted)
{
    QPointer<Sheet> self(this);
    auto adding = m_engine.addColumns(m_base.name, standing, at);
    std::optional<Relation> relation = co_await std::move(adding);
    if (!self)
        co_return std::nullopt;
    for (int i = 0; i < standing.size(); ++i) {
        // Made columns get negative keys, which can't meet the slots from 0 up that begin gives
        // the file's columns.
        const int key = -(++m_addedColumns);
        m_slots.insert(std::clamp<qsizetype>(at + i, 0, m_slots.size()), key);
        noted->push_back(Change::columnMade(binName(++m_bins), standing[i].name, at + i, key));
    }
    // Goes from the right, so a drop doesn't shift those still to come. Positions from at onward
    // have moved by the columns added: with at 2, one column made and 1 and 3 to drop, the places
    // are 4 and then 1.
    for (auto position = dropping.rbegin(); position != dropping.rend(); ++position) {
        const int place = *position < at ? *position : *position + int(standing.size());
        // Read from the relation the last step gave back, since m_base isn't brought up to date
        // until makeTask adopts the result.
        const QString column = relation->columns.value(place).name;
        const QString bin = binName(++m_bins);
        auto removing = m_engine.dropColumn(m_base.name, column, bin);
        relation = co_await std::move(removing);
        if (!self)
            co_return std::nullopt;
        const int key = m_slots.value(place);
        if (place < m_slots.size())
            m_slots.removeAt(place);
        noted->push_back(Change::columnDeleted(bin, column, place, key));
    }
    // Only the names standingColumns changed need a rename.
    for (int i = 0; i < standing.size(); ++i) {
        if (standing[i].name == columns[i].name)
            continue;
        auto renaming = m_engine.renameColumn(m_base.name, standing[i].name, columns[i].name);
        relation = co_await std::move(renaming);
        if (!self)
            co_return std::nullopt;
        noted->push_back(Change::columnRenamed(standing[i].name, columns[i].name));
    }
    co_return relation;
}

// Reverts the last step first, as each was made on the table the earlier ones left. A revert that
// throws doesn't keep the rest from being tried.
QCoro::Task<void> Sheet::takeBack(std::vector<Change> noted, ViewKept kept, QString failure)
{
    QPointer<Sheet> self(this);
    for (auto change = noted.rbegin(); change != noted.rend(); ++change) {
        try {
            auto undoing = revert(*change);
            co_await std::move(undoing);
        } catch (const EngineError &) {
            // Taking back is all that can be tried; the failure that stopped us is reported.
        }
        if (!self)
            co_return;
    }
    // The take-back's refresh clears the error when it lands; the failure is said after it.
    auto refreshed = sameRows(m_version);
    co_await std::move(refreshed);
    if (!self)
        co_return;
    // The slots from before the first step are put back whole, whatever the steps and their
    // reverts left in m_slots.
    m_slots = kept.columnSlots;
    if (m_filters != kept.filters)
        setFilters(kept.filters);
    if (m_sorts != kept.sorts) {
        m_sorts = kept.sorts;
        Q_EMIT sortsChanged();
    }
    setHidden(kept.hidden);
    setError(failure);
}

// Columns are matched by name, so one rebuilt under its old name, as by a tidy, keeps its filters,
// its sort and its hidden state.
void Sheet::keepView(const Relation &relation, const ViewKept &kept)
{
    // Filters, sorts and hidden columns on columns that are gone go with them.
    QSet<QString> names;
    for (const ColumnInfo &column : relation.columns)
        names.insert(column.name);
    QList<Filter> keptFilters = kept.filters;
    keptFilters.removeIf([&](const Filter &filter) { return !names.contains(filter.column); });
    QList<Sort> keptSorts = kept.sorts;
    keptSorts.removeIf([&](const Sort &sort) { return !names.contains(sort.column); });
    setFilters(keptFilters);
    if (m_sorts != keptSorts) {
        m_sorts = keptSorts;
        Q_EMIT sortsChanged();
    }
    // The intersection leaves only names that still exist: with A and B hidden and A dropped, B
    // stays hidden.
    setHidden(kept.hidden & names);
}

// Lists the repeats in a table of their own, then deletes the listed rows into a bin that undo can
// draw on. Gives the rows removed, 0 when there were none, and nothing when refused or failed.
QCoro::Task<std::optional<qint64>> Sheet::removeRepeats(QStringList in, bool loosely)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return std::nullopt;
    const Turn turn = co_await takeTurn(true);
    if (!self || !canChangeRows())
        co_return std::nullopt;
    setRestructuring(true);
    const QString bin = binName(++m_bins);
    const QString list = repeatsTable();
    qint64 count = 0;
    std::optional<Relation> relation;
    std::optional<QString> failure;
    try {
        auto counting = m_engine.repeats(m_shown.name, m_base.name, in, loosely, list);
        count = co_await std::move(counting);
        // Without repeats no delete runs and relation stays empty; repeatsRemoved leaves on the
        // same test before it reads it.
        if (count >= 1) {
            auto deleting = deleteBaseRows(bin, {}, list);
            relation = co_await std::move(deleting);
        }
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return std::nullopt;
    // The list of repeats is of no use past here, whatever came of it.
    auto dropping = m_engine.drop(list);
    co_await std::move(dropping);
    if (!self)
        co_return std::nullopt;
    co_return repeatsRemoved(bin, count, relation, failure);
}

// Both ways out must clear the restructuring flag that removeRepeats set, or later edits would be
// refused.
std::optional<qint64> Sheet::repeatsRemoved(const QString &bin, qint64 count,
                                            const std::optional<Relation> &relation,
                                            const std::optional<QString> &failure)
{
    if (failure || count < 1) {
        if (failure)
            setError(failure);
        setRestructuring(false);
        return failure ? std::nullopt : std::optional<qint64>(0);
    }
    // Rows of the base have gone, so from here on replace, assign and tidy pass the origin table
    // to the engine.
    m_moved = true;
    record(Change::deleted(bin, count));
    settle(*relation, 0);
    setError(std::nullopt);
    registerUndo(actionName(QT_TRANSLATE_NOOP("Sheet", "Remove Duplicates")));
    setRestructuring(false);
    return count;
}

// Asks the same question as removeRepeats but names no table for the list, and deletes nothing. A
// failure sets the error and gives nothing, which keeps it apart from a count of 0.
QCoro::Task<std::optional<qint64>> Sheet::repeats(QStringList in, bool loosely)
{
    QPointer<Sheet> self(this);
    std::optional<QString> failure;
    try {
        auto task = m_engine.repeats(m_shown.name, m_base.name, in, loosely, std::nullopt);
        co_return co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (self)
        setError(failure);
    co_return std::nullopt;
}

// Looks at the base, not the view. An engine failure is thrown to the caller, unlike in dates.
QCoro::Task<std::optional<Engine::Separator>> Sheet::separator(int column)
{
    // A stale position names no column: nothing to ask the database about.
    if (column < 0 || column >= m_base.columns.size())
        co_return std::nullopt;
    auto task = m_engine.separator(m_base.name, m_base.columns.value(column).name);
    co_return co_await std::move(task);
}

// A stale position counts as one part, like a text that isn't divided; an engine failure is
// thrown.
QCoro::Task<qint64> Sheet::parts(int column, QString separator)
{
    if (column < 0 || column >= m_base.columns.size())
        co_return 1;
    auto task = m_engine.parts(m_base.name, m_base.columns.value(column).name, separator);
    co_return co_await std::move(task);
}

// An expression the engine can't run gives empty rows and leaves the sheet's error alone.
QCoro::Task<Rows> Sheet::glimpse(QStringList expressions, QString where)
{
    try {
        auto task = m_engine.glimpse(m_shown.name, m_base.name, expressions, where, glimpseRows);
        co_return co_await std::move(task);
    } catch (const EngineError &) {
        co_return Rows();
    }
}

// A stale position and a failed query both give nothing, and neither sets an error.
QCoro::Task<std::optional<Engine::DateReading>> Sheet::dates(int column)
{
    if (column < 0 || column >= m_base.columns.size())
        co_return std::nullopt;
    try {
        auto task = m_engine.dates(m_base.name, m_base.columns.value(column));
        co_return co_await std::move(task);
    } catch (const EngineError &) {
        co_return std::nullopt;
    }
}

// Compares without regard to case, against the columns and the names in besides, and gives the
// wished name back unchanged when it is free.
QString Sheet::freshName(const QString &wished, const QStringList &besides) const
{
    QSet<QString> taken;
    for (const ColumnInfo &column : m_base.columns)
        taken.insert(column.name.toLower());
    for (const QString &name : besides)
        taken.insert(name.toLower());
    if (!taken.contains(wished.toLower()))
        return wished;
    // Numbering starts at 2: with Total and total 2 taken, a wish for Total gives Total 3. The
    // loop ends because only so many names are taken.
    for (int n = 2;; ++n) {
        const QString candidate = wished + u' ' + QString::number(n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}
