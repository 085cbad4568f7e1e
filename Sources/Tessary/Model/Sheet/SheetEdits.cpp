/*
 * Changes cell values by typing, pasting, clearing or filling down, and records each change for
 * undo. An operation waits for queued work, takes a turn, checks the sheet's state again and only
 * then writes through the engine. Paste and clear both build a block of texts and pass it to
 * set(), which first adds rows if the block runs past the end, then writes the cells and logs
 * everything as one step. Positions in the shown view are mapped to base positions and to
 * identities that stay usable after rows have been added. Because the sheet can be destroyed
 * during a wait, a QPointer is tested before members are used again.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/Log.h"
#include "Text/Cells.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QLocale>

namespace {

// blockLimit counts cells and fillLimit counts rows. A block is stored by one setBlock call, while
// Fill Down makes a setCell call per row.
constexpr qint64 blockLimit = 50000;
constexpr qint64 fillLimit = 5000;

// The text must be marked with QT_TRANSLATE_NOOP under the same "Sheet" context, or the lookup
// finds no translation and returns the source text.
QString actionName(const char *text)
{
    //: An action's name, as Edit › Undo shows it
    return QCoreApplication::translate("Sheet", text);
}

QString grouped(qint64 value)
{
    return QLocale().toString(value);
}

} // namespace

bool Sheet::canEdit(int column) const
{
    // This range check is what lets fillDown and storeBlock index m_base.columns directly: they
    // run after canEdit has accepted the column.
    if (!savingKind() || column < 0 || column >= m_base.columns.size())
        return false;
    // A nested type can't be typed over; fixed-size arrays ("INTEGER[2]") are nested too.
    const QString &type = m_base.columns[column].type;
    for (const char *nested : {"STRUCT", "MAP", "UNION", "BLOB", "["})
        if (type.contains(QLatin1StringView(nested)))
            return false;
    return true;
}

bool Sheet::holdsText(int column) const
{
    // canEdit comes first because it proves the index valid. The comparison is with the whole type
    // name, so VARCHAR[] doesn't count as text.
    return canEdit(column) && m_base.columns[column].type.toUpper() == QLatin1StringView("VARCHAR");
}

// Turns a position in the shown view into one in the base table. When the base itself is shown the
// two are equal and the engine isn't asked.
QCoro::Task<qint64> Sheet::basePosition(qint64 row)
{
    if (showsBase())
        co_return row;
    auto task = m_engine.sourceRow(m_shown.name, row);
    co_return co_await std::move(task);
}

// Until m_moved is set, a row's identity is simply its base position. addBlockRows sets the flag,
// and from then on the identity is looked up through the origin table.
QCoro::Task<qint64> Sheet::identityOf(qint64 basePosition)
{
    if (!m_moved)
        co_return basePosition;
    auto task = m_engine.identity(originTable(), basePosition);
    co_return co_await std::move(task);
}

// Decides whether edit() may go on. It refuses by throwing EngineError, so the message reaches
// whoever awaits the edit. A returned Early means the position was already settled by landEarly,
// and an empty optional means the caller must find it.
QCoro::Task<std::optional<Sheet::Early>> Sheet::editable(qint64 row, int column, qint64 version)
{
    QPointer<Sheet> self(this);
    const QString refused = tr("This cell can't be edited.");
    // Saving writes what the log holds; an edit landing meanwhile would be lost.
    if (!canEdit(column) || m_restructuring || m_saving)
        throw EngineError(refused);
    // For a column that shapes the view, landEarly is given no rows.
    const QList<qint64> ahead =
        shapesView(m_base.columns.value(column).name) ? QList<qint64>() : QList<qint64>{row};
    std::optional<Early> early = co_await landEarly(ahead);
    if (!self)
        throw EngineError(refused);
    // The version is compared after landEarly, since it may change during that wait. Without an
    // early landing, sameRows has the last word on whether the row number still means the same
    // row.
    bool same = m_version == version;
    if (!early)
        same = co_await sameRows(version);
    if (!self)
        throw EngineError(refused);
    if (!same)
        throw EngineError(rowsChanged());
    co_return early;
}

QCoro::Task<Cell> Sheet::edit(qint64 row, int column, QString text)
{
    // Working, and the Turn taken below, live in the coroutine frame, so both are held across the
    // waits until edit returns or throws.
    const Working working(this);
    QPointer<Sheet> self(this);
    // Taken before the first wait: the row number belongs to the view as it was when the edit was
    // asked for.
    const qint64 version = m_version;
    const QString refused = tr("This cell can't be edited.");
    co_await afterQueued();
    if (!self)
        throw EngineError(refused);
    const Turn turn = co_await takeTurn(false);
    if (!self)
        throw EngineError(refused);
    std::optional<Early> early = co_await editable(row, column, version);
    if (!self)
        throw EngineError(refused);

    // Empty text becomes a default Cell, not a Cell holding an empty string.
    const Cell value = text.isEmpty() ? Cell() : Cell(text);
    // The view row is passed only when a separate view is shown and the edit didn't land early.
    const std::optional<Engine::ViewRow> view =
        early || showsBase() ? std::nullopt : std::optional(Engine::ViewRow{m_shown.name, row});
    qint64 base = 0;
    if (early)
        base = early->positions.front();
    else
        base = co_await basePosition(row);
    const qint64 id = co_await identityOf(base);
    if (!self)
        throw EngineError(refused);
    const ColumnInfo info = m_base.columns.value(column);
    const int slot = m_slots.value(column);
    auto task = m_engine.setCell(m_base.name, base, view, info, value);
    const Engine::CellChange change = co_await std::move(task);
    // The value is already stored at this point, so it is still returned when the sheet is gone,
    // but nothing can be logged.
    if (!self)
        co_return change.updated;
    if (early)
        landedEarly(row, column, change.updated);
    // The log keeps the value as typed along with the old one, while the caller gets the value the
    // engine reports back.
    record(Change::cell({base, id, slot, value, change.old}));
    registerUndo(actionName(QT_TRANSLATE_NOOP("Sheet", "Edit Cell")));
    setError(std::nullopt);
    co_return change.updated;
}

QCoro::Task<std::optional<Sheet::Cells>> Sheet::paste(QString text)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return std::nullopt;
    const Turn turn = co_await takeTurn(true);
    if (!self)
        co_return std::nullopt;
    QList<QStringList> block = CellText::read(text);
    // These refusals are silent. They are tested after the turn is taken because the flags can
    // change during the waits, and the non-empty first row is what tiledOver needs to divide by
    // its sizes.
    if (!savingKind() || m_restructuring || m_saving || m_busy || block.isEmpty() ||
        block.first().isEmpty())
        co_return std::nullopt;

    const QList<int> visible = visibleColumns();
    const auto [startRow, startColumn] = pasteStart(visible);
    // Tiling comes before the width check, so the check sees the block at its final size.
    if (m_cells)
        block = tiledOver(std::move(block), *m_cells);

    // startColumn is an index into visible, not into the base columns. With 5 visible columns, a
    // start at 3 and a width of 3, 6 > 5 refuses the paste and reports 2 columns left.
    const qsizetype width = block.first().size();
    if (startColumn + width > visible.size()) {
        setError(tooWide(width, visible.size() - startColumn));
        co_return std::nullopt;
    }
    auto task = set(block, startRow, visible.mid(startColumn, width),
                    actionName(QT_TRANSLATE_NOOP("Sheet", "Paste")));
    co_return co_await std::move(task);
}

QList<int> Sheet::visibleColumns() const
{
    QList<int> visible;
    for (int i = 0; i < m_base.columns.size(); ++i)
        if (!m_hidden.contains(m_base.columns[i].name))
            visible.append(i);
    return visible;
}

// The cell block wins over selected rows, and with neither the paste starts at rowCount, one past
// the last row, which makes set() add rows. A first column that is hidden gives indexOf -1, raised
// to 0.
std::pair<qint64, qsizetype> Sheet::pasteStart(const QList<int> &visible) const
{
    if (m_cells)
        return {m_cells->rows.lo,
                std::max<qsizetype>(visible.indexOf(m_cells->columns.value(0)), 0)};
    if (!m_selection.isEmpty())
        return {m_selection.first(), 0};
    return {m_shown.rowCount, 0};
}

// Repeats a small block over a larger selection when both sides divide evenly. A block of 2 rows
// by 1 column over 4 by 2 cells gives 2 < 8, 4 % 2 == 0 and 2 % 1 == 0, so it is laid down twice
// and across twice. Otherwise, as with 3 rows over 4, the block comes back unchanged. The block
// and its first row must not be empty.
QList<QStringList> Sheet::tiledOver(QList<QStringList> block, const Cells &cells)
{
    const qint64 R = cells.rows.hi - cells.rows.lo + 1;
    const qint64 C = cells.columns.size();
    const qint64 r = block.size();
    const qint64 w = block.first().size();
    if (!(r * w < R * C && R % r == 0 && C % w == 0))
        return block;
    QList<QStringList> tiled;
    for (qint64 down = 0; down < R / r; ++down)
        for (const QStringList &row : block) {
            QStringList wide;
            for (qint64 across = 0; across < C / w; ++across)
                wide.append(row);
            tiled.append(wide);
        }
    return tiled;
}

QString Sheet::tooWide(qsizetype width, qsizetype left)
{
    return left == 1 ? tr("The clipboard holds %1 columns, and there is 1 from here on. "
                          "Nothing was pasted.")
                           .arg(width)
                     : tr("The clipboard holds %1 columns, and there are %2 from here on. "
                          "Nothing was pasted.")
                           .arg(width)
                           .arg(left);
}

// Clears by sending set() a block of empty texts shaped like the selected cells, so clearing
// shares the paste's checks, logging and undo.
QCoro::Task<void> Sheet::clearCells()
{
    const Working working(this);
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self)
        co_return;
    const Turn turn = co_await takeTurn(true);
    if (!self || !savingKind() || m_restructuring || m_saving || m_busy || !m_cells)
        co_return;
    const Cells cells = *m_cells;
    // Both ends of the range are included: rows 4 to 6 give 3, and with 2 columns n is 6.
    const qint64 rows = cells.rows.hi - cells.rows.lo + 1;
    const qint64 n = rows * cells.columns.size();
    if (n > blockLimit) {
        setError(tr("Up to %1 cells are cleared at a time, and %2 are selected.")
                     .arg(grouped(blockLimit), grouped(n)));
        co_return;
    }
    const QList<QStringList> block(rows, QStringList(cells.columns.size(), QString()));
    const QString name = n == 1 ? actionName(QT_TRANSLATE_NOOP("Sheet", "Clear Cell"))
                                : actionName(QT_TRANSLATE_NOOP("Sheet", "Clear Cells"));
    auto task = set(block, cells.rows.lo, cells.columns, name);
    co_await std::move(task);
}

QCoro::Task<bool> Sheet::fillDown(QList<qint64> rows, int column)
{
    const Working working(this);
    QPointer<Sheet> self(this);
    const qint64 version = m_version;
    co_await afterQueued();
    if (!self)
        co_return false;
    const Turn turn = co_await takeTurn(true);
    if (!self)
        co_return false;
    // After sorting, the topmost row is the source, and dropping duplicates keeps a row from being
    // written twice. {7, 3, 3, 5} becomes {3, 5, 7}: row 3 is copied into 5 and 7.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!fillable(rows, column))
        co_return false;
    // Positions are trusted only if they still mean the rows the caller chose, since the waits
    // above may have let the view change.
    const bool same = co_await sameRows(version);
    if (!self)
        co_return false;
    if (!same) {
        setError(rowsChanged());
        co_return false;
    }

    const ColumnInfo info = m_base.columns[column];
    const int slot = m_slots[column];
    const std::optional<Cell> source = co_await fillSource(rows.first(), info);
    if (!self || !source)
        co_return false;
    // Rows filled before a failure are still returned, so they are logged and can be undone even
    // though an error is showing. An empty list means no cell changed, and no undo step is made.
    const QList<Edit> edits = co_await fillRows(rows, info, slot, *source, version);
    if (!self || edits.isEmpty())
        co_return false;
    const QString name = actionName(QT_TRANSLATE_NOOP("Sheet", "Fill Down"));
    record(Change::cells(edits, name));
    registerUndo(name);
    raiseContentVersion();
    co_return true;
}

// Expects rows already sorted and free of duplicates, so a size under 2 means there is no row to
// fill. That case is refused without a message, while going over the limit sets one.
bool Sheet::fillable(const QList<qint64> &rows, int column)
{
    // Saving writes what the log holds; a fill landing meanwhile would be lost.
    if (rows.size() < 2 || !canEdit(column) || m_restructuring || m_saving)
        return false;
    if (rows.size() > fillLimit) {
        setError(tr("Fill Down takes up to %1 rows at a time.").arg(grouped(fillLimit)));
        return false;
    }
    return true;
}

// An empty optional means the read failed and the error was set. A default Cell is a valid source:
// it is what an empty result gives.
QCoro::Task<std::optional<Cell>> Sheet::fillSource(qint64 row, ColumnInfo info)
{
    QPointer<Sheet> self(this);
    Cell source;
    try {
        const QList<Engine::RowRange> first = {{row, row}};
        const QStringList names = {info.name};
        auto read = m_engine.rows(m_shown.name, first, names, 1);
        const Rows found = co_await std::move(read);
        if (!found.empty() && !found.front().empty())
            source = found.front().front();
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
        co_return std::nullopt;
    }
    co_return source;
}

QCoro::Task<QList<Sheet::Edit>> Sheet::fillRows(QList<qint64> rows, ColumnInfo info, int slot,
                                                Cell source, qint64 version)
{
    QPointer<Sheet> self(this);
    QList<Edit> edits;
    std::optional<QString> failure;
    // Starts at 1 because rows[0] is the source. Writes go one by one, so the check on the view is
    // repeated before each.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // A refresh begun meanwhile replaces the view the positions were read in.
        if (m_busy || m_version != version) {
            failure = rowsChanged();
            break;
        }
        try {
            const std::optional<Engine::ViewRow> view =
                showsBase() ? std::nullopt : std::optional(Engine::ViewRow{m_shown.name, rows[i]});
            const qint64 base = co_await basePosition(rows[i]);
            const qint64 id = co_await identityOf(base);
            auto task = m_engine.setCell(m_base.name, base, view, info, source);
            const Engine::CellChange change = co_await std::move(task);
            // A cell that already held the source value is left out of the log, as undoing it
            // would change nothing.
            if (change.old != source)
                edits.append({base, id, slot, source, change.old});
        } catch (const EngineError &error) {
            failure = error.message;
        }
        if (!self)
            co_return {};
        if (failure)
            break;
    }
    if (failure)
        setError(failure);
    co_return edits;
}

// Checks the size and all target columns before anything is written, so a refused block leaves the
// table untouched. 50,000 cells pass, while 5,001 rows of 10 columns make 50,010 and are refused.
std::optional<QString> Sheet::blockRefusal(qint64 cells, const QList<int> &columns) const
{
    if (cells > blockLimit)
        return tr("The clipboard holds %1 cells, and up to %2 are pasted at a time. Nothing was "
                  "changed.")
            .arg(grouped(cells), grouped(blockLimit));
    for (int column : columns) {
        if (!canEdit(column))
            return tr("%1 holds lists or records, which can't be typed over. Nothing was "
                      "changed.")
                .arg(m_base.columns.value(column).name);
    }
    return std::nullopt;
}

// Writes a block in two steps, added rows first and cells second, then logs both under one name.
// It expects the caller to hold a turn and returns the area written, or nothing after a refusal or
// failure.
QCoro::Task<std::optional<Sheet::Cells>> Sheet::set(QList<QStringList> block, qint64 from,
                                                    QList<int> columns, QString name)
{
    QPointer<Sheet> self(this);
    if (const std::optional<QString> refusal =
            blockRefusal(qint64(block.size()) * columns.size(), columns)) {
        setError(refusal);
        co_return std::nullopt;
    }
    // Read once, before rows are added, so that both steps work from the same answer.
    const bool base = showsBase();
    // Stays on through both steps so that other edits are refused meanwhile. When a step fails,
    // the helper clears the flag itself, which is why the early returns below don't.
    setRestructuring(true);
    const qint64 end = from + block.size();
    // With 10 rows shown, 3 pasted rows starting at 9 end at 12, so 2 rows must be added. Zero or
    // less means the block fits.
    const qint64 extra = end - m_shown.rowCount;
    std::vector<Change> pending;
    if (extra >= 1) {
        const std::optional<Change> rows = co_await addBlockRows(extra, base);
        if (!self || !rows)
            co_return std::nullopt;
        pending.push_back(*rows);
    }

    // Bound first: GCC 12 evaluates both arms of a conditional inside a co_await operand.
    std::optional<Change> added;
    if (!pending.empty())
        added = pending.front();
    auto writing = writeBlock(block, from, columns, base, added);
    const std::optional<BlockChanges> changed = co_await std::move(writing);
    if (!self || !changed)
        co_return std::nullopt;
    noteBlock(*changed, columns, std::move(pending), name);
    setError(std::nullopt);
    setRestructuring(false);
    co_return Cells{{from, end - 1}, columns};
}

// Adds the missing rows and switches the sheet to the tables the engine hands back. On an engine
// error it sets the message, ends the restructuring and returns nothing, leaving the counters as
// they were.
QCoro::Task<std::optional<Sheet::Change>> Sheet::addBlockRows(qint64 extra, bool base)
{
    QPointer<Sheet> self(this);
    // Added rows are numbered on from m_added and logged under negative identities, apart from
    // those that are base positions. With m_added at 7, three new rows get -8, -9 and -10.
    const qint64 id = m_added + 1;
    std::optional<Engine::AddedRows> added;
    std::optional<QString> failure;
    try {
        auto task = m_engine.addRows(m_base.name, originTable(),
                                     base ? std::nullopt : std::optional(m_shown.name), extra, id);
        added = co_await std::move(task);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return std::nullopt;
    if (failure) {
        setError(failure);
        setRestructuring(false);
        co_return std::nullopt;
    }
    // Must be raised before keepToo, which works out the new identities by counting back from
    // m_added.
    m_added += extra;
    m_moved = true;
    const Change change = Change::added(added->first, -id, extra);
    co_await keepToo(extra);
    if (!self)
        co_return std::nullopt;
    Q_EMIT announced();
    setBase(added->table);
    setShown(added->view ? *added->view : added->table);
    m_held = {m_version + 1};
    raiseVersion();
    co_return change;
}

// Makes the block all or nothing from the sheet's side: if the cells can't be stored, the rows
// added for them are reverted before the error is shown and the flag cleared.
QCoro::Task<std::optional<Sheet::BlockChanges>> Sheet::writeBlock(QList<QStringList> block,
                                                                  qint64 from, QList<int> columns,
                                                                  bool base,
                                                                  std::optional<Change> added)
{
    QPointer<Sheet> self(this);
    BlockChanges changed;
    std::optional<QString> failure;
    if (m_busy) {
        // A refresh is replacing the view the places are counted in.
        failure = rowsChanged();
    } else {
        try {
            auto task = storeBlock(block, from, columns, base);
            changed = co_await std::move(task);
        } catch (const EngineError &error) {
            failure = error.message;
        }
    }
    if (!self)
        co_return std::nullopt;
    if (!failure)
        co_return changed;
    auto taking = takeBackAdded(std::move(added));
    co_await std::move(taking);
    if (!self)
        co_return std::nullopt;
    setError(failure);
    setRestructuring(false);
    co_return std::nullopt;
}

// A plain function, not a coroutine, so its reference parameters are read before it returns the
// engine's task. Rows of the block map to consecutive places: starting at 9, three rows go to 9,
// 10 and 11.
QCoro::Task<Sheet::BlockChanges> Sheet::storeBlock(const QList<QStringList> &block, qint64 from,
                                                   const QList<int> &columns, bool base)
{
    QList<ColumnInfo> infos;
    for (int column : columns)
        infos.append(m_base.columns[column]);
    QList<qint64> places;
    QList<QList<Cell>> values;
    for (qint64 i = 0; i < qint64(block.size()); ++i) {
        places.append(from + i);
        values.append(QList<Cell>(block[i].begin(), block[i].end()));
    }
    return m_engine.setBlock(m_base.name, base ? std::nullopt : std::optional(m_shown.name),
                             m_moved ? std::optional(originTable()) : std::nullopt, infos, places,
                             values);
}

// A failed revert is logged, not thrown, so writeBlock can go on to report the error that caused
// it.
QCoro::Task<void> Sheet::takeBackAdded(std::optional<Change> added)
{
    if (!added)
        co_return;
    try {
        auto reverting = revert(*added);
        co_await std::move(reverting);
    } catch (const EngineError &error) {
        qCWarning(lcModel) << "rows added for a block stay:" << error.message;
    }
}

// Turns the engine's answer, one list per column, into a single undo step. Two added rows plus
// cells changed in two of three columns give three changes, joined in a group; a lone change is
// recorded without one. If nothing changed, there is no undo step.
void Sheet::noteBlock(const BlockChanges &changed, const QList<int> &columns,
                      std::vector<Change> pending, const QString &name)
{
    for (qsizetype j = 0; j < changed.size() && j < columns.size(); ++j) {
        if (changed[j].isEmpty())
            continue;
        QList<Edit> edits;
        edits.reserve(changed[j].size());
        for (const Engine::BlockChange &cell : changed[j])
            edits.append({cell.row, cell.id, m_slots.value(columns[j]), cell.updated, cell.old});
        pending.push_back(Change::cells(edits, name));
    }
    if (!pending.empty()) {
        record(pending.size() == 1 ? pending.front() : Change::group(pending, name));
        registerUndo(name);
        raiseContentVersion();
        findLabels();
    }
}

// Adds new rows to the keep table when the sheet has one, so they stay among the kept rows.
QCoro::Task<void> Sheet::keepToo(qint64 count)
{
    if (!m_keptRows)
        co_return;
    QPointer<Sheet> self(this);
    // The rows just added hold the newest identities, -m_added the last of them.
    try {
        // range leaves out its upper end, hence the + 1. With m_added at 10 and a count of 3,
        // range(8, 11) yields 8, 9 and 10, negated to -8, -9 and -10.
        auto task = m_engine.execute(QStringLiteral("INSERT INTO %1 SELECT -unnest(range(%2, %3))")
                                         .arg(Engine::quote(keepTable()),
                                              QString::number(m_added - count + 1),
                                              QString::number(m_added + 1)));
        co_await std::move(task);
    } catch (const EngineError &error) {
        qCWarning(lcModel) << "added rows not kept:" << error.message;
    }
    if (self && m_keptRows)
        setKeptRows(*m_keptRows + count);
}
