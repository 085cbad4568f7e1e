/*
 * Keeps the row selection, the cell block and the in-place editor in step with the sheet. The
 * table holds a window of rows starting at m_base, so selected rows outside it are kept in m_away,
 * and selectedRows joins the two. A block is spanned by anchor and reach: showCells gives it to
 * the sheet and selects its rows, and the resulting selectionChanged publishes them. An edit goes
 * from edit through endEditing to commit, which shows the new text at once and settles it when the
 * sheet answers.
 */
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"

#include "Base/EngineError.h"
#include "Look/GridCell.h"
#include "Look/ValueLook.h"
#include "Text/ValueDisplay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include <limits>

QList<qint64> GridView::Coordinator::selectedRows() const
{
    QList<qint64> rows;
    if (!table || !table->selectionModel())
        return rows;
    QList<std::pair<qint64, qint64>> runs;
    // The selection model counts from the window's top, so its rows are turned into sheet rows
    // before they are mixed with m_away.
    for (const QItemSelectionRange &range : table->selectionModel()->selection())
        runs.append({rowOf(range.top()), rowOf(range.bottom())});
    for (const Engine::RowRange &range : m_away)
        runs.append({range.lo, range.hi});
    std::sort(runs.begin(), runs.end());
    // The first row not yet listed. It removes overlaps: runs 2–5 and 4–7 give 2 to 5, next
    // becomes 6, and the second run adds just 6 and 7. The result is ascending and without
    // duplicates, which selectionChanged relies on.
    qint64 next = -1;
    for (const auto &[top, bottom] : runs) {
        for (qint64 row = std::max(top, next); row <= bottom; ++row)
            rows.append(row);
        // The larger value is kept because a run may lie inside an earlier one: after 2–9, run 3–4
        // must leave next at 10.
        next = std::max(next, bottom + 1);
    }
    return rows;
}

void GridView::Coordinator::selectRows(const QList<qint64> &rows)
{
    if (!table || !table->selectionModel())
        return;
    QItemSelection selection;
    const int last = columnCount({}) - 1;
    // One past the window's last row. With m_base at 1000 and 500 table rows, a range of 900 to
    // 1600 is cut into 900–999 and 1500–1600 for m_away, and table rows 0 to 499.
    const qint64 end = m_base + tableRows();
    // Rows past the window are kept here, before the tables' selection changes and is published.
    m_away.clear();
    for (const Engine::RowRange &range : Sheet::ranges(rows)) {
        if (range.lo < m_base)
            m_away.append({range.lo, std::min(range.hi, m_base - 1)});
        if (range.hi >= end)
            m_away.append({std::max(range.lo, end), range.hi});
        const qint64 lo = std::max(range.lo, m_base);
        const qint64 hi = std::min(range.hi, end - 1);
        if (lo <= hi)
            selection.select(index(int(lo - m_base), 0), index(int(hi - m_base), last));
    }
    // Replaces the table's former selection; an empty one clears it.
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    // The arrows go on from the rows chosen here, not from where the table's own cursor was;
    // moving that cursor doesn't move the view.
    const std::optional<int> first = rows.isEmpty() ? std::nullopt : tableRowOf(rows.first());
    if (first) {
        const bool scrolls = table->hasAutoScroll();
        table->setAutoScroll(false);
        table->selectionModel()->setCurrentIndex(
            index(*first, std::max(0, table->currentIndex().column())),
            QItemSelectionModel::NoUpdate);
        table->setAutoScroll(scrolls);
    }
}

// Selects all rows between two ends given in either order and leaves the table's cursor on the
// second.
void GridView::Coordinator::selectSpan(qint64 from, qint64 to)
{
    if (!table || !table->selectionModel())
        return;
    const qint64 lo = std::clamp<qint64>(std::min(from, to), 0, m_rowCount - 1);
    const qint64 hi = std::clamp<qint64>(std::max(from, to), 0, m_rowCount - 1);
    QList<qint64> rows;
    rows.reserve(hi - lo + 1);
    for (qint64 row = lo; row <= hi; ++row)
        rows.append(row);
    selectRows(rows);
    // selectRows put the cursor on the topmost row, but it belongs at the moving end: for a span
    // from 4 to 9 it goes from 4 to 9.
    if (const auto at = tableRowOf(to)) {
        const bool scrolls = table->hasAutoScroll();
        table->setAutoScroll(false);
        table->selectionModel()->setCurrentIndex(index(*at, 0), QItemSelectionModel::NoUpdate);
        table->setAutoScroll(scrolls);
    }
}

void GridView::Coordinator::selectAll()
{
    if (!table || !table->selectionModel())
        return;
    // The rows outside the window are set first, because selecting in the table can publish at
    // once, and publishing reads m_away.
    m_away.clear();
    const qint64 end = m_base + tableRows();
    if (m_base > 0)
        m_away.append({0, m_base - 1});
    if (end < m_rowCount)
        m_away.append({end, m_rowCount - 1});
    // With the window's rows already all selected, the tables' selection doesn't change and
    // nothing publishes it; every row of millions is listed once, not twice.
    const qint64 published = m_published;
    table->selectAll();
    // An unchanged counter means that no selection change came through, so the rows outside the
    // window would otherwise go unpublished.
    if (m_published == published)
        publishSelection();
}

// Hands the selected rows to the sheet and, when there is exactly one, its values for inspection.
void GridView::Coordinator::publishSelection()
{
    if (!table)
        return;
    ++m_published;
    const QList<qint64> rows = selectedRows();
    // Compared first, so the sheet isn't set again to what it already holds.
    if (rows != m_sheet.selection())
        m_sheet.setSelection(rows);
    if (rows.size() == 1) {
        const qint64 row = rows.first();
        // Rows are cached in pages: with pages of 100, row 250 would be place 50 of page 2. The
        // last page may be short, so the place is checked too.
        const auto found = m_pages.find(row / pageSize);
        if (found != m_pages.end() && size_t(row % pageSize) < found->second.size()) {
            const Row &values = found->second[size_t(row % pageSize)];
            // The inspected row number counts from one, while rows here count from zero.
            Sheet::Inspected inspected{row + 1, QList<Cell>(values.begin(), values.end())};
            if (m_sheet.inspected() != inspected)
                m_sheet.setInspected(inspected);
            return;
        }
    }
    // Reached with no row, with several, or with one whose page isn't loaded: nothing is left
    // under inspection.
    if (m_sheet.inspected())
        m_sheet.setInspected(std::nullopt);
}

bool GridView::Coordinator::emphasizes() const
{
    return alwaysEmphasized || (table && table->hasFocus());
}

void GridView::Coordinator::followSelection()
{
    if (!table)
        return;
    // A new version brings its rows with the sync that follows it, which keeps this selection.
    if (m_sheet.version() != m_seen) {
        m_selectionWaits = true;
        return;
    }
    selectSheetRows();
}

void GridView::Coordinator::selectSheetRows()
{
    // The sheet's selection may name rows past the present end, and those are dropped.
    QList<qint64> kept;
    for (qint64 row : m_sheet.selection())
        if (row < m_rowCount)
            kept.append(row);
    // Selecting the same rows again would still move the table's cursor, so it is skipped.
    if (selectedRows() != kept)
        selectRows(kept);
}

void GridView::Coordinator::selectionChanged(GridTableView *in)
{
    Q_UNUSED(in);
    if (const auto block = m_sheet.cells()) {
        const QList<qint64> rows = selectedRows();
        // The block survives just while the selection is exactly its rows. For a block of rows 3
        // to 5, a selection of 3 and 5 has the right ends but two rows instead of three, so the
        // block is forgotten.
        const bool matches = !rows.isEmpty() && rows.first() == block->rows.lo &&
                             rows.last() == block->rows.hi &&
                             rows.size() == block->rows.hi - block->rows.lo + 1;
        if (!matches)
            forgetCells();
    }
    // Both tables share one selection model, so there is nothing to mirror.
    if (m_mirroring)
        return;
    publishSelection();
}

void GridView::Coordinator::showRevealed()
{
    if (!table)
        return;
    // Each request is answered once, by its count.
    if (m_sheet.revealing() == m_seenRevealing)
        return;
    const std::optional<QString> name = m_sheet.revealed();
    const auto named = [&](const ColumnInfo &column) { return name && column.name == *name; };
    // A column added while the rows are filtered or sorted comes with the rebuilt rows: the
    // request waits for them.
    const QList<ColumnInfo> base = m_sheet.base().columns;
    // Returns before the request is marked as answered, so a later call can try again. A name
    // found in neither list goes on and is marked as answered.
    if (std::none_of(m_columns.begin(), m_columns.end(), named) &&
        std::any_of(base.begin(), base.end(), named))
        return;
    m_seenRevealing = m_sheet.revealing();
    if (!name)
        return;
    m_sheet.clearRevealed();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name != *name)
            continue;
        // Table columns are one ahead of the sheet's, because table column 0 isn't one of them.
        const int logical = i + 1;
        scrollToColumn(logical);
        // Until the columns have been sized, the column is remembered; -1 means that none is.
        m_keptInView = m_sized ? -1 : logical;
        // The heading stays marked for a moment, unless another column took the mark.
        m_highlighted = logical;
        table->horizontalHeader()->viewport()->update();
        QPointer<GridView::Coordinator> self(this);
        QTimer::singleShot(1600, this, [self, logical] {
            if (!self || self->m_highlighted != logical)
                return;
            self->m_highlighted = -1;
            if (self->table)
                self->table->horizontalHeader()->viewport()->update();
        });
        break;
    }
}

void GridView::Coordinator::scrollToColumn(int tableColumn)
{
    // A column just added lies past the scroll range until the table lays out again.
    table->updateGeometries();
    // Scrolling to a cell in the top visible row moves the view sideways but not up or down. An
    // empty table reports row -1, hence the lower bound.
    table->scrollTo(index(std::max(0, table->rowAt(0)), tableColumn));
    clearOfPane(tableColumn);
}

// The sheet columns on show, from left to right. With logical columns 3, 1 and 2 displayed in that
// order and 1 hidden, the result is 2, 1. Cell blocks and cursor steps are measured in places of
// this list, not in column numbers.
QList<int> GridView::Coordinator::order() const
{
    QList<int> columns;
    if (!table)
        return columns;
    QHeaderView *header = table->horizontalHeader();
    for (int visual = 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (table->isColumnHidden(logical))
            continue;
        if (const auto column = columnIndex(logical))
            columns.append(*column);
    }
    return columns;
}

// Turns a row and a displayed position into a cell, or gives nothing when either is out of range
// or the position holds no sheet column.
std::optional<GridView::Coordinator::Spot> GridView::Coordinator::spot(qint64 row, int position,
                                                                       GridTableView *in) const
{
    if (!in || row < 0 || row >= m_rowCount || position <= 0 ||
        position >= in->horizontalHeader()->count())
        return std::nullopt;
    const std::optional<int> column = columnIndex(in->horizontalHeader()->logicalIndex(position));
    if (!column)
        return std::nullopt;
    return Spot{row, *column};
}

// Finds the cell nearest to a point in window coordinates, so a point beyond the cells still gives
// one at the edge.
std::optional<GridView::Coordinator::Spot> GridView::Coordinator::spot(const QPoint &inWindow) const
{
    if (!table || m_rowCount == 0)
        return std::nullopt;
    GridTableView *view = table;
    // The pinned pane lies over the main table, so a point within it belongs to the pinned view.
    if (pinned && pane && !pane->isHidden() &&
        pane->rect().contains(pane->mapFrom(pane->window(), inWindow)))
        view = pinned;
    const QPoint at = view->viewport()->mapFrom(view->window(), inWindow);
    int row = view->rowAt(at.y());
    if (row < 0)
        row = at.y() < 0 ? std::max(0, view->rowAt(0)) : tableRows() - 1;
    const qint64 sheetRow = rowOf(row);
    QHeaderView *header = view->horizontalHeader();
    // The search stops at the first column whose right edge lies beyond the point. With edges at
    // 100, 220 and 300, x = 150 gives the second column; x = 400 passes them all and leaves the
    // third.
    int chosen = -1;
    for (int visual = 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (view->isColumnHidden(logical))
            continue;
        chosen = visual;
        if (view->columnViewportPosition(logical) + view->columnWidth(logical) > at.x())
            break;
    }
    if (chosen < 0)
        return std::nullopt;
    return spot(sheetRow, chosen, view);
}

// Makes the block between anchor and reach, which may be any two opposite corners. If either
// stands in a column no longer on show, the block is forgotten.
void GridView::Coordinator::showCells()
{
    const QList<int> columns = order();
    if (!table || !anchor || !reach || columns.isEmpty() || !columns.contains(anchor->column) ||
        !columns.contains(reach->column)) {
        forgetCells();
        return;
    }
    const qsizetype i = columns.indexOf(anchor->column);
    const qsizetype j = columns.indexOf(reach->column);
    // With the order 2, 0, 1, 3, an anchor at row 7, column 3 and a reach at row 4, column 0 are
    // at places 3 and 1. The block is rows 4 to 7 and the three columns 0, 1, 3.
    Sheet::Cells block{{std::min(anchor->row, reach->row), std::max(anchor->row, reach->row)},
                       columns.mid(std::min(i, j), std::abs(i - j) + 1)};
    if (m_sheet.cells() == block)
        return;
    // The sheet gets the block before the rows are selected: selectionChanged compares the two,
    // and an old block that didn't match would make it forget anchor and reach.
    m_sheet.setCells(block);
    QList<qint64> rows;
    for (qint64 row = block.rows.lo; row <= block.rows.hi; ++row)
        rows.append(row);
    if (selectedRows() != rows)
        selectRows(rows);
    redrawSelection();
}

// The two corners and the sheet's block go together; the selected rows stay as they are.
void GridView::Coordinator::forgetCells()
{
    anchor.reset();
    reach.reset();
    if (m_sheet.cells())
        m_sheet.setCells(std::nullopt);
    redrawSelection();
}

void GridView::Coordinator::redrawSelection()
{
    if (table)
        table->viewport()->update();
    if (pinned)
        pinned->viewport()->update();
}

// Moves the cell cursor by a number of rows and displayed columns, stopping at the edges.
// Extending moves reach alone, so the block grows or shrinks from its anchor.
void GridView::Coordinator::moveCell(qint64 rows, int columns, bool extending)
{
    if (!table)
        return;
    const std::optional<Spot> start = extending ? reach : (reach ? reach : anchor);
    if (!start)
        return;
    const QList<int> places = order();
    const qsizetype j = places.indexOf(start->column);
    if (places.isEmpty() || j < 0)
        return;
    qint64 row = 0;
    // A very large step may overflow. From row 5, the largest possible step becomes the largest
    // row, and the clamp below brings it to the last one.
    if (__builtin_add_overflow(start->row, rows, &row))
        row = rows > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    row = std::clamp<qint64>(row, 0, std::max<qint64>(m_rowCount - 1, 0));
    // Steps go by place on screen, so hidden columns are passed over and moved ones are met where
    // they are displayed.
    qint64 place = qint64(j) + columns;
    place = std::clamp<qint64>(place, 0, places.size() - 1);
    const Spot next{row, places.at(place)};
    // A plain move takes the anchor along, which leaves a block of one cell.
    if (!extending || !anchor)
        anchor = next;
    reach = next;
    showCells();
    const int tableColumn = next.column + 1;
    // A frozen column stays in the pane, so just the row has to be scrolled to.
    if (isFrozen(tableColumn)) {
        showRow(row);
    } else {
        scrollTo(row, tableColumn);
        clearOfPane(tableColumn);
    }
}

void GridView::Coordinator::showRow(qint64 row)
{
    // Up or down only: the view keeps its place sideways, where the cell cursor is.
    QScrollBar *sideways = table->horizontalScrollBar();
    const int kept = sideways->value();
    // Scrolling to column 0 may pull the view to the left, so the sideways position is put back
    // afterwards.
    scrollTo(row, 0);
    sideways->setValue(kept);
}

void GridView::Coordinator::clearOfPane(int tableColumn)
{
    // Scrolled to the left edge, a column lies under the pane: it moves out from under it.
    if (!table || !pane || pane->isHidden() || isFrozen(tableColumn))
        return;
    const int left = table->columnViewportPosition(tableColumn);
    // With a pane 200 wide and the column starting at 150, 50 of it is covered, so the scroll bar
    // goes back by 50, but not below 0.
    const int under = m_pinnedWidth - left;
    if (under > 0) {
        QScrollBar *bar = table->horizontalScrollBar();
        bar->setValue(std::max(0, bar->value() - under));
    }
}

// Opens an editor over a cell. Typed text, when given, replaces the value; otherwise editing
// starts from the value itself. A row outside the window can't be edited.
void GridView::Coordinator::edit(qint64 row, int position, GridTableView *in,
                                 const std::optional<QString> &typed)
{
    const std::optional<int> at = tableRowOf(row);
    if (!table || !in || !at)
        return;
    const int logical = in->horizontalHeader()->logicalIndex(position);
    const std::optional<int> column = columnIndex(logical);
    if (!column)
        return;
    // Typing that changes nothing says why, where the table's refusals show.
    if (!m_sheet.canEdit(*column)) {
        m_sheet.setError(whyNotEditable(m_sheet, m_columns.at(*column)));
        return;
    }
    const std::optional<Cell> current = value(row, *column);
    // The outer optional is empty when the row isn't loaded, the inner one when the cell is null.
    // A null cell can be edited, but text of more than 400 characters can't be edited in place.
    if (!current || (*current && (*current)->size() > 400))
        return;
    // One editor at a time: an open one is stored before the next is made.
    if (m_editing)
        endEditing(true);
    auto *editor = new GridCell(in->viewport());
    editor->setGeometry(in->visualRect(index(*at, logical)));
    editor->setFieldDelegate(this);
    editor->show(std::nullopt, m_columns.at(*column).isNumeric());
    // Named through QWidget because GridCell's own show, which takes a value, hides it.
    editor->QWidget::show();
    m_editor = editor;
    m_editing = Editing{row, *column, in};
    in->viewport()->update(in->visualRect(index(*at, logical)));
    // Paired with the false set in endEditing.
    m_sheet.setTyping(true);
    editor->beginEditing(typed ? typed : *current);
    // Puts the cursor after the typed text, so the next keys continue it.
    if (typed)
        editor->field()->setCursorPosition(int(typed->size()));
    QObject::connect(editor, &GridCell::fieldEnded, this, [this, editor] {
        // A late notice from an earlier editor must not end the one now open.
        if (m_editor == editor)
            endEditing(true);
    });
}

// Expects a column that can't be edited and gives the broadest reason first: the sheet, then its
// file, then the column's type. The last text stands for whatever the earlier checks leave.
QString GridView::Coordinator::whyNotEditable(const Sheet &sheet, const ColumnInfo &column)
{
    const auto says = [](const char *text) { return QCoreApplication::translate("Grid", text); };
    if (sheet.isPart())
        return says("A list from inside a JSON file is for looking at. Edit the file's own "
                    "table, or export this one.");
    switch (sheet.kind()) {
    case Sheet::Kind::query:
        return says("A query result is for looking at: change the query, or export the result.");
    case Sheet::Kind::summary:
        return says("A summary is for looking at: it describes the columns of its table.");
    case Sheet::Kind::file: break;
    }
    if (!sheet.savingKind())
        return says("“%1” is read only: Tessary doesn't write compressed files. Export the "
                    "table to edit a copy.")
            .arg(sheet.url() ? QFileInfo(*sheet.url()).fileName() : sheet.title());
    if (column.type.contains(QLatin1StringView("BLOB")))
        return says("“%1” holds binary values, which can't be typed over.").arg(column.name);
    return says("“%1” holds lists or records, which can't be typed over.").arg(column.name);
}

void GridView::Coordinator::editClicked(GridTableView *sender)
{
    GridTableView *in = sender ? sender : table.data();
    if (!in)
        return;
    const QModelIndex clicked = in->currentIndex();
    if (clicked.isValid() && in->horizontalHeader()->visualIndex(clicked.column()) >= 1)
        edit(rowOf(clicked.row()), in->horizontalHeader()->visualIndex(clicked.column()), in,
             std::nullopt);
}

bool GridView::Coordinator::edits(const GridTableView *in, qint64 row, int column) const
{
    // The view counts as well, because the table and the pinned pane can show the same cell while
    // the editor is in one of them.
    return m_editing && m_editing->in.data() == in && m_editing->row == row &&
           m_editing->column == column;
}

void GridView::Coordinator::editCell(const std::optional<QString> &typed)
{
    if (!table || !reach)
        return;
    const int logical = reach->column + 1;
    // The row is brought into view first, since edit gives up on a row without a place in the
    // table.
    showRow(reach->row);
    // A frozen column is edited in the pane that covers it.
    GridTableView *in = isFrozen(logical) && pinned ? pinned.data() : table.data();
    edit(reach->row, in->horizontalHeader()->visualIndex(logical), in, typed);
}

void GridView::Coordinator::finishTyping()
{
    if (m_editing)
        endEditing(true);
}

void GridView::Coordinator::endEditing(bool storing)
{
    // Ends once: the editor's own end-of-editing notice may follow a key that ended it.
    const std::optional<Editing> editing = std::exchange(m_editing, std::nullopt);
    GridCell *editor = m_editor;
    m_editor = nullptr;
    if (!editing || !editor)
        return;
    const QString text = editor->field() ? editor->field()->text() : QString();
    // Cut off before hiding, as the loss of focus that follows could report the end again.
    editor->disconnect(this);
    if (editor->field())
        editor->field()->removeEventFilter(this);
    editor->hide();
    // Deleted later because this may be running inside the editor's own signal or key event.
    editor->deleteLater();
    m_sheet.setTyping(false);
    // Focus returns to the table just when no widget has it, so a click elsewhere keeps its focus.
    if (table && QApplication::focusWidget() == nullptr)
        table->setFocus(Qt::OtherFocusReason);
    if (!storing) {
        reload(editing->row);
        return;
    }
    const std::optional<Cell> old = value(editing->row, editing->column);
    if (!old)
        return;
    // A null cell counts as empty text here, so opening one and leaving it empty writes nothing
    // and it stays null.
    if (old->value_or(QString()) == text) {
        reload(editing->row);
        return;
    }
    commit(editing->row, editing->column, text);
}

// Writes one cell through the sheet. The new text is shown before the answer comes, then replaced
// by what was stored, or by the old value on failure.
QCoro::Task<void> GridView::Coordinator::commit(qint64 row, int column, QString text)
{
    QPointer<GridView::Coordinator> self(this);
    // Remembered so that the answer touches the cached rows just while they are of the same
    // version; after a sync the row number may mean another row.
    const qint64 version = m_seen;
    // Shown at once: the edit waits for a view that is still being built.
    const std::optional<Cell> before = value(row, column);
    // Empty text is shown as a null cell until the sheet says what it stored.
    store(text.isEmpty() ? Cell() : Cell(text), row, column);
    reload(row);
    std::optional<QString> failure;
    Cell stored;
    try {
        auto writing = m_sheet.edit(row, column, text);
        stored = co_await std::move(writing);
    } catch (const EngineError &error) {
        failure = error.message;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure) {
        QApplication::beep();
        m_sheet.setError(failure);
        if (m_seen == version && before)
            store(*before, row, column);
    } else if (m_seen == version) {
        store(stored, row, column);
        // The inspected row holds a copy of the values, so it is published again with the stored
        // one.
        publishSelection();
    }
    if (m_seen == version)
        reload(row);
}

// Changes the cached value alone, not the sheet. A cell whose page isn't loaded is passed over.
void GridView::Coordinator::store(const Cell &text, qint64 row, int column)
{
    const auto found = m_pages.find(row / pageSize);
    if (found == m_pages.end())
        return;
    const size_t place = size_t(row % pageSize);
    if (place >= found->second.size() || column < 0 ||
        size_t(column) >= found->second[place].size())
        return;
    found->second[place][size_t(column)] = text;
}

bool GridView::Coordinator::eventFilter(QObject *watched, QEvent *event)
{
    // Just key presses in the open editor's field are handled here; everything else goes to the
    // base class.
    if (event->type() != QEvent::KeyPress || !table || !m_editor || watched != m_editor->field())
        return QAbstractTableModel::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        table->setFocus(Qt::OtherFocusReason);
        endEditing(true);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = key->key() == Qt::Key_Backtab;
        table->setFocus(Qt::OtherFocusReason);
        endEditing(true);
        // Ending the edit leaves reach in place, so the step starts from there. At either end of
        // the row it stays put.
        moveCell(0, back ? -1 : 1, false);
        return true;
    }
    case Qt::Key_Escape: {
        // Nothing is stored, and the row shows its value again.
        endEditing(false);
        table->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default: return QAbstractTableModel::eventFilter(watched, event);
    }
}

// The link under a displayed position, or nothing when the cell is null, not loaded or not
// displayed as a link.
std::optional<QUrl> GridView::Coordinator::link(qint64 row, int position, GridTableView *in) const
{
    if (!in || row < 0 || position < 1 || position >= in->horizontalHeader()->count())
        return std::nullopt;
    const std::optional<int> column = columnIndex(in->horizontalHeader()->logicalIndex(position));
    if (!column)
        return std::nullopt;
    const std::optional<Cell> found = value(row, *column);
    if (!found || !*found)
        return std::nullopt;
    const ColumnInfo &info = m_columns.at(*column);
    // Held in a local because the display is given a pointer into it, which must stay valid during
    // the call.
    const Engine::Labels labels = m_sheet.labels();
    const auto map = labels.constFind(info.name);
    const ValueDisplay display =
        ValueDisplay::of(*found, info, map == labels.constEnd() ? nullptr : &*map);
    if (display.kind() != ValueDisplay::Kind::link)
        return std::nullopt;
    return ValueLook::url(**found);
}
