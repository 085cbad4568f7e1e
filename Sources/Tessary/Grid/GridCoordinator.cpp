/*
 * Serves the sheet to the grid as a table model, reading its rows in pages and showing a very long
 * sheet through a window of limited size. The window begins at sheet row m_base; methods that take
 * a qint64 row mean the sheet's rows, and int rows are the table's. sync() compares the sheet's
 * versions with those last seen and resets, redraws or rereads as needed. Drawing asks cell(),
 * which leads to fetch() where a page is missing; fetch() starts one read at a time, and each
 * finished read asks for the next. Near an end of the window, scrolling moves it with rebase().
 */
#include "Grid/GridCoordinator.h"

#include "Base/Log.h"
#include "Grid/GridTableView.h"
#include "Look/GridCell.h"
#include "Model/App/Settings.h"
#include "Text/ValueDisplay.h"

#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>

#include <utility>

#include <algorithm>

// The setting is read at the first call and kept until the program ends.
bool GridView::Coordinator::logs()
{
    static const bool on = Settings::shared().boolean(QStringLiteral("logGrid"));
    return on;
}

GridView::Coordinator::Coordinator(Sheet &sheet, Dialogs &dialogs)
    : m_sheet(sheet)
    , m_dialogs(dialogs)
    , m_stamp(std::make_unique<GridCell>())
{
}

GridView::Coordinator::~Coordinator() = default;

// 1,048,576 rows.
int GridView::Coordinator::windowLimit = 1 << 20;

// Of 3,000,000 rows the table holds 1,048,577 with the window at 0, and 1,048,576 with it at
// 1,951,424, where the sheet ends.
int GridView::Coordinator::tableRows() const
{
    // One row more than the limit: the window starts at an even row, so the stripes stay on
    // their rows as it moves, and still reaches the last row.
    return int(std::clamp<qint64>(m_rowCount - m_base, 0, qint64(windowLimit) + 1));
}

// Empty for a row outside the window, so callers either move the window first or skip the row.
std::optional<int> GridView::Coordinator::tableRowOf(qint64 row) const
{
    const qint64 at = row - m_base;
    if (at < 0 || at >= tableRows())
        return std::nullopt;
    return int(at);
}

// The window start that puts the given row in the middle, held within the sheet: of 3,000,000
// rows, row 1,000,000 gives 475,712.
qint64 GridView::Coordinator::centred(qint64 top) const
{
    const qint64 last = std::max<qint64>(m_rowCount - windowLimit, 0);
    const qint64 to = std::clamp<qint64>(top - windowLimit / 2, 0, last);
    // Rounding down to an even start can leave one row over at the end. With 3,000,001 rows the
    // last start is 1,951,425, rounded to 1,951,424, and 1,048,577 rows remain.
    return to - to % 2;
}

qint64 GridView::Coordinator::barScale() const
{
    // A scroll bar counts in int: past a billion rows each of its steps is several rows.
    constexpr qint64 most = 1'000'000'000;
    // Rounded up so that the range still fits: 2,500,000,000 rows give steps of 3.
    return std::max<qint64>(1, (m_rowCount + most - 1) / most);
}

// Moves the window to begin at row "to" and puts row "top" at the top of the view. The same table
// rows then mean other sheet rows, so selection and current cell are kept as sheet rows across the
// reset and found again afterwards.
void GridView::Coordinator::rebase(qint64 to, qint64 top)
{
    if (!table)
        return;
    if (to == m_base) {
        if (const auto at = tableRowOf(top))
            table->verticalScrollBar()->setValue(*at);
        return;
    }
    if (m_editing)
        endEditing(true);
    const QList<qint64> kept = selectedRows();
    const QModelIndex current = table->currentIndex();
    const std::optional<qint64> currentRow =
        current.isValid() ? std::optional(rowOf(current.row())) : std::nullopt;
    m_rebasing = true;
    beginResetModel();
    m_base = to;
    endResetModel();
    // The scroll bar must know the new number of rows before a value is set, or the value would be
    // cut to the old range.
    table->updateGeometries();
    selectRows(kept);
    if (currentRow)
        if (const auto at = tableRowOf(*currentRow)) {
            // A change of the current cell would otherwise scroll the view to it, away from the
            // place being restored.
            const bool scrolls = table->hasAutoScroll();
            table->setAutoScroll(false);
            table->selectionModel()->setCurrentIndex(index(*at, current.column()),
                                                     QItemSelectionModel::NoUpdate);
            table->setAutoScroll(scrolls);
        }
    if (const auto at = tableRowOf(top))
        table->verticalScrollBar()->setValue(*at);
    m_rebasing = false;
    syncBar();
    placePinned();
    fetch();
}

// Moves the window only if the row lies outside it or close to an end that has more sheet rows
// beyond.
void GridView::Coordinator::bringNear(qint64 row)
{
    if (!windowed())
        return;
    const std::optional<int> at = tableRowOf(row);
    if (!at || nearEnd(*at, tableRows()))
        rebase(centred(row), row);
}

// Near means within an eighth of the limit, 131,072 rows. The sheet's own first and last rows
// don't count as near, since there is nothing beyond to move to.
bool GridView::Coordinator::nearEnd(qint64 at, int last) const
{
    const int edge = windowLimit / 8;
    return (at < edge && m_base > 0) || (at > last - edge && m_base + tableRows() < m_rowCount);
}

void GridView::Coordinator::scrollTo(qint64 row, int tableColumn)
{
    // Comes first, because only a row inside the window has an index to scroll to.
    bringNear(row);
    if (const auto at = tableRowOf(row))
        table->scrollTo(index(*at, tableColumn));
}

void GridView::Coordinator::tableScrolled(int value)
{
    syncBar();
    if (m_rebasing || m_rebaseSoon || !windowed() || !table)
        return;
    // Near an end of the window it moves, behind the scroll that took the view there.
    if (!nearEnd(value, table->verticalScrollBar()->maximum()))
        return;
    // Scrolls that follow before the timer fires share the one move, which takes the place reached
    // by then.
    m_rebaseSoon = true;
    QPointer<GridView::Coordinator> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_rebaseSoon = false;
        if (!self->table)
            return;
        const qint64 top = self->rowOf(self->table->verticalScrollBar()->value());
        self->rebase(self->centred(top), top);
    });
}

void GridView::Coordinator::tableRangeChanged()
{
    syncBar();
}

void GridView::Coordinator::syncBar()
{
    if (!rowsBar || !table)
        return;
    const bool on = windowed();
    // True when the bar's showing differs from what is wanted. The table's own bar goes as this
    // one comes, so the two don't stand side by side.
    if (rowsBar->isHidden() == on) {
        rowsBar->setVisible(on);
        table->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    if (!on)
        return;
    const QScrollBar *own = table->verticalScrollBar();
    const qint64 scale = barScale();
    // The rows the last screen holds are the same in the window and in the sheet.
    const qint64 most = std::max<qint64>(m_rowCount - (tableRows() - own->maximum()), 0);
    m_barSetting = true;
    // The last top row is the sheet's rows less one screen. In a window of 1,048,577 rows whose
    // own maximum is 1,048,547 a screen is 30 rows, so 3,000,000 rows end at 2,999,970.
    rowsBar->setRange(0, int(most / scale));
    rowsBar->setPageStep(std::max(1, int(own->pageStep() / scale)));
    rowsBar->setValue(int((m_base + own->value()) / scale));
    m_barSetting = false;
}

// Follows the bar over the whole sheet. A place well inside the window only scrolls the table; any
// other moves the window there. Values set by syncBar() are ignored, or the two would answer each
// other.
void GridView::Coordinator::barMoved(int value)
{
    if (m_barSetting || !table)
        return;
    const qint64 top = qint64(value) * barScale();
    QScrollBar *own = table->verticalScrollBar();
    const qint64 at = top - m_base;
    const bool clear = at >= 0 && at <= own->maximum() && !nearEnd(at, own->maximum());
    if (!clear)
        rebase(centred(top), top);
    else
        own->setValue(int(at));
}

// Names a column by its index in the sheet's columns: table column 1 is "c0".
QString GridView::Coordinator::identifier(int tableColumn)
{
    return tableColumn == 0 ? numberID : QStringLiteral("c") + QString::number(tableColumn - 1);
}

std::optional<int> GridView::Coordinator::columnIndex(int tableColumn) const
{
    if (tableColumn < 1 || tableColumn > m_columns.size())
        return std::nullopt;
    return tableColumn - 1;
}

// Compares the sheet with what was last shown and does the least that covers the difference. The
// cheap redraws come first, a new version takes the full reset, and the pane is laid out last over
// the result.
void GridView::Coordinator::sync()
{
    if (!table)
        return;
    // Looked for at each sync until found, since the table may not yet be in its window at the
    // first.
    if (!m_sheet.undoManager() && table->window())
        m_sheet.setUndoManager(table->window()->findChild<UndoManager *>());
    if (m_sheet.labelsVersion() != m_seenLabels) {
        m_seenLabels = m_sheet.labelsVersion();
        redrawCells();
    }
    if (m_sheet.hidden() != m_seenHidden)
        applyHidden();
    if (m_sheet.sorts() != m_seenSorts)
        showSorts();
    if (m_sheet.version() != m_seen) {
        takeVersion();
    } else if (m_sheet.contentVersion() != m_seenContent) {
        // New contents under the same version keep columns, row count and selection; only the
        // pages are dropped and read again.
        m_seenContent = m_sheet.contentVersion();
        m_pages.clear();
        redrawCells();
        fetch();
    }
    showRevealed();
    layoutPinned();
}

void GridView::Coordinator::takeVersion()
{
    if (m_editing)
        endEditing(false);
    // Set before the read below, because read() keeps its rows only if m_seen still equals the
    // version it was given.
    m_seen = m_sheet.version();
    m_seenContent = m_sheet.contentVersion();
    const Relation shown = m_sheet.shown();
    // The same columns keep the order and widths they have on screen.
    const bool rebuild = shown.columns != m_columns;
    // A table's first rows, as its grid is made: their first page is read while the view makes
    // a place for each row, which takes a while on millions of them.
    if (m_rowCount == 0 && shown.rowCount > 0 && !m_loading && table) {
        // Marks the read as running, so a fetch() in the meantime waits for it rather than
        // starting a second.
        m_loading = true;
        read(0, m_seen);
    }
    // A reset: Qt drops the selection, which the held rows then put back. The window keeps its
    // place where the rows still reach it.
    beginResetModel();
    m_pages.clear();
    m_rowCount = shown.rowCount;
    // The centre of the row count is the last possible start, so a window that still fits stays
    // put. After a drop from 3,000,000 rows to 1,000,000 it begins at 0.
    m_base = std::min(m_base, centred(m_rowCount));
    m_away.clear();
    if (rebuild)
        m_columns = shown.columns;
    endResetModel();
    if (rebuild)
        rebuildColumns();
    syncBar();
    const bool waited = std::exchange(m_selectionWaits, false) && !m_sheet.selection().isEmpty();
    // remove() stands first so that the version leaves the held ones even when the selection was
    // waiting anyway.
    if (m_sheet.held().remove(m_seen) || waited)
        keepHeldRows();
    else
        selectArrival();
    publishSelection();
    fetch();
}

void GridView::Coordinator::keepHeldRows()
{
    selectSheetRows();
    // The selected cells are given up when their last row no longer exists.
    if (const auto block = m_sheet.cells(); block && block->rows.hi >= m_rowCount)
        forgetCells();
}

void GridView::Coordinator::selectArrival()
{
    const std::optional<qint64> arrival = m_sheet.takeArrival();
    if (arrival && m_rowCount >= 1) {
        // Held within the sheet: an arrival at row 500 of 200 rows selects row 199.
        const qint64 row = std::min(m_rowCount - 1, std::max<qint64>(*arrival, 0));
        scrollTo(row, 0);
        selectRows({row});
    } else {
        selectRows({});
        if (m_rowCount > 0)
            scrollTo(0, 0);
    }
}

// Takes a new row count for the same version by adding or removing table rows at the end, so pages
// and selection stay. Only when the window no longer fits is the model reset.
void GridView::Coordinator::grow()
{
    // A count for a version not yet synced lands with that sync's reset.
    if (m_sheet.version() != m_seen)
        return;
    const qint64 count = m_sheet.shown().rowCount;
    // Fewer rows than the window's start: it starts again within them.
    if (m_base > 0 && m_base > count - windowLimit) {
        beginResetModel();
        m_rowCount = count;
        m_base = centred(count);
        m_away.clear();
        endResetModel();
        selectSheetRows();
        syncBar();
        fetch();
        return;
    }
    const int before = tableRows();
    const qint64 had = std::exchange(m_rowCount, count);
    const int after = tableRows();
    // The new count was set just to work out the table's rows. Qt needs the old one in force until
    // beginInsertRows() or beginRemoveRows() has been called.
    m_rowCount = had;
    if (after > before) {
        // From 100 rows to 150 this announces rows 100 to 149.
        beginInsertRows({}, before, after - 1);
        m_rowCount = count;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rowCount = count;
        endRemoveRows();
    } else {
        // The table's rows stay the same when the growth lies past the window; only the total
        // changes.
        m_rowCount = count;
    }
    syncBar();
    fetch();
}

// Reads the first missing page for the rows on screen and a margin around them. It starts at most
// one read, and read() calls it again when done, so the pages fill one after another and the
// choice follows the view.
void GridView::Coordinator::fetch()
{
    if (!table || !table->isVisible() || m_rowCount == 0)
        return;
    if (m_loading) {
        m_wanted = true;
        return;
    }
    qint64 first = table->rowAt(0);
    qint64 count = 0;
    if (first >= 0) {
        qint64 last = table->rowAt(table->viewport()->height() - 1);
        // No row at the bottom edge means that the rows end above it.
        if (last < 0)
            last = tableRows() - 1;
        count = last - first + 1;
        first = rowOf(int(first));
    }
    // Before the table has laid out its rows there is nothing to measure, so the first 60 stand
    // in.
    if (count <= 0) {
        first = 0;
        count = std::min<qint64>(m_rowCount, 60);
    }
    const qint64 span = std::min<qint64>(count, 2000);
    const qint64 firstPage = std::max<qint64>(first - margin, 0) / pageSize;
    const qint64 lastPage = std::min(first + span + margin, m_rowCount - 1) / pageSize;
    std::optional<qint64> page;
    for (qint64 p = firstPage; p <= lastPage; ++p)
        if (!m_pages.contains(p)) {
            page = p;
            break;
        }
    if (!page)
        return;
    if (logs())
        qCInfo(lcViews, "grid: reading page %lld of %s, rows on screen {%lld, %lld}",
               qlonglong(*page), qUtf8Printable(m_sheet.title()), qlonglong(first),
               qlonglong(span));
    m_loading = true;
    read(*page, m_seen);
}

// Reads one page and stores it if the sheet is still at the given version. In either case the
// loading mark is cleared and fetch() is called, or no further page would be read.
QCoro::Task<void> GridView::Coordinator::read(qint64 page, qint64 version)
{
    QPointer<GridView::Coordinator> self(this);
    Rows rows;
    try {
        auto reading = m_sheet.page(page * pageSize, pageSize);
        rows = co_await std::move(reading);
    } catch (...) {
        // A failed read shows the page empty until the sheet changes again.
        rows.clear();
    }
    // The coordinator may be gone by the time the rows arrive, so no field is touched before this
    // check.
    if (!self)
        co_return;
    m_loading = false;
    if (m_seen == version) {
        m_pages[page] = std::move(rows);
        if (m_pages.size() > size_t(maxPages)) {
            QList<qint64> keys;
            for (const auto &[key, _] : m_pages)
                keys.append(key);
            auto distance = [page](qint64 p) { return p > page ? p - page : page - p; };
            // The pages farthest from the one just read go first: after page 10, page 2 goes
            // before page 7. The new page has distance 0 and sorts last.
            std::stable_sort(keys.begin(), keys.end(),
                             [&](qint64 a, qint64 b) { return distance(a) > distance(b); });
            const qsizetype extra = qsizetype(m_pages.size()) - maxPages;
            for (qsizetype i = 0; i < extra; ++i)
                m_pages.erase(keys.at(i));
        }
        // The column widths are measured on the sheet's first rows, which are in this page.
        if (page == 0)
            sizeColumns();
        reloadRows(page * pageSize, std::min(page * pageSize + pageSize, m_rowCount));
        layoutPinned();
        publishSelection();
    }
    m_wanted = false;
    fetch();
}

// Painting can ask for many missing cells at once. They share one fetch, which runs after the
// painting has finished.
void GridView::Coordinator::fetchSoon()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QPointer<GridView::Coordinator> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_scheduled = false;
        self->fetch();
    });
}

// No value means the cell is not loaded or not there. A value that is itself an empty Cell is a
// loaded cell without content.
std::optional<Cell> GridView::Coordinator::value(qint64 row, int column) const
{
    const auto found = m_pages.find(row / pageSize);
    if (found == m_pages.end())
        return std::nullopt;
    const size_t place = size_t(row % pageSize);
    // A page can be shorter than its size, at the sheet's end or after a failed read.
    if (place >= found->second.size() || column < 0 ||
        size_t(column) >= found->second[place].size())
        return std::nullopt;
    return found->second[place][size_t(column)];
}

// The end is exclusive, and rows outside the window are cut off. With the window at 1000, rows
// 1100 to 1200 redraw table rows 100 to 199.
void GridView::Coordinator::reloadRows(qint64 first, qint64 end)
{
    const int top = int(std::clamp<qint64>(first - m_base, 0, tableRows()));
    const int bottom = int(std::clamp<qint64>(end - m_base, 0, tableRows())) - 1;
    if (bottom < top || columnCount({}) == 0)
        return;
    Q_EMIT dataChanged(index(top, 0), index(bottom, columnCount({}) - 1));
}

void GridView::Coordinator::reload(qint64 row)
{
    reloadRows(row, row + 1);
}

void GridView::Coordinator::redrawCells()
{
    if (tableRows() > 0)
        reloadRows(m_base, m_base + tableRows());
}

void GridView::Coordinator::scrolled()
{
    placePinned();
    fetch();
}

void GridView::Coordinator::framed()
{
    layoutPinned();
}

// Fills the one shared GridCell and returns it, so the result holds only until the next call and
// must be drawn before then.
GridCell &GridView::Coordinator::cell(qint64 row, int tableColumn)
{
    GridCell &cell = *m_stamp;
    if (tableColumn == 0) {
        cell.show(row + 1);
        return cell;
    }
    const std::optional<int> column = columnIndex(tableColumn);
    if (!column)
        return cell;
    const ColumnInfo &info = m_columns.at(*column);
    const std::optional<Cell> found = value(row, *column);
    // The cell is drawn as a placeholder for now; reloadRows() redraws it once its page has been
    // read.
    if (!found) {
        cell.show(std::nullopt, info.isNumeric());
        fetchSoon();
        return cell;
    }
    const Engine::Labels labels = m_sheet.labels();
    const auto map = labels.constFind(info.name);
    cell.show(ValueDisplay::of(*found, info, map == labels.constEnd() ? nullptr : &*map),
              info.isNumeric());
    return cell;
}

int GridView::Coordinator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : tableRows();
}

int GridView::Coordinator::columnCount(const QModelIndex &parent) const
{
    // One column more than the sheet has, for the row numbers.
    return parent.isValid() ? 0 : int(m_columns.size()) + 1;
}

QVariant GridView::Coordinator::data(const QModelIndex &index, int role) const
{
    // The delegate draws through cell(); the texts here serve copying and accessibility.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // Rows count from 1 for people and from 0 in the code.
    if (index.column() == 0)
        return QLocale().toString(rowOf(index.row()) + 1);
    const std::optional<Cell> found = value(rowOf(index.row()), index.column() - 1);
    // A cell not yet read and one without content both give no text here.
    if (!found || !*found)
        return {};
    return **found;
}

QVariant GridView::Coordinator::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section equal to the number of columns is still valid, because section 0 is the row
    // numbers'.
    if (orientation != Qt::Horizontal || section < 0 || section > m_columns.size())
        return {};
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const ColumnInfo &info = m_columns.at(section - 1);
    switch (role) {
    case Qt::DisplayRole: return info.name;
    case Qt::ToolTipRole: return info.name + QStringLiteral(" · ") + info.type.toLower();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((info.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default: return {};
    }
}

Qt::ItemFlags GridView::Coordinator::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells are not marked editable, so Qt opens no editor of its own on them.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
