/*
 * Keeps the grid's columns in step with the sheet: their order, widths, hiding, sort arrows and
 * the frozen pane at the left edge. The main table is the one that is laid out, and the pinned
 * table copies its order, widths and vertical scroll place, showing just the row numbers and the
 * frozen columns. Table column 0 holds the row numbers, so a sheet column i is table column i + 1.
 * Since both tables report moves and resizes, m_mirroring marks the changes made here so that they
 * are not taken for a person's. Widths come in two steps, from the headings at a rebuild and from
 * the values once the first page is there.
 */
#include "Grid/GridCoordinator.h"
#include "Grid/GridHeaderView.h"
#include "Grid/GridTableView.h"

#include "Look/Look.h"
#include "Look/ValueLook.h"
#include "Text/ValueDisplay.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// Used for measuring the headings, so it has to match the font they are drawn in.
QFont headingFont(const QWidget *table)
{
    QFont font = table->font();
    font.setPointSizeF(11.5);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The width a cell's value takes as the grid draws it, its text or its tag; a long text is
// measured by its first 70 characters.
int contentWidth(Cell text, const ColumnInfo &info, const QHash<QString, int> *labels,
                 const QFontMetricsF &tagMetrics)
{
    if (text)
        text = text->left(70);
    const ValueDisplay display = ValueDisplay::of(text, info, labels);
    // A tag needs room beyond its text: one 40 wide with a dot takes 40 + 14 + 10 = 64.
    if (const auto tag = ValueLook::tag(display, false))
        return int(std::ceil(tagMetrics.horizontalAdvance(tag->text))) + 14 + (tag->dot ? 10 : 0);
    return int(std::ceil(ValueLook::text(display, false).width()));
}

// The row numbers' column: as wide as the largest number.
int numberWidth(qint64 rowCount)
{
    QFont number = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    number.setPointSizeF(11);
    const QFontMetricsF numberMetrics(number);
    const int width = int(std::ceil(numberMetrics.horizontalAdvance(QLocale().toString(rowCount))));
    // A number 10 wide gives 34 and so the least width, 40; one 30 wide gives 54.
    return std::max(width + 24, 40);
}

} // namespace

// Turns a column's fixed logical index into the place where it now stands, or -1 without a table.
int GridView::Coordinator::position(int tableColumn) const
{
    return table ? table->horizontalHeader()->visualIndex(tableColumn) : -1;
}

// Has to run after the model's reset, when the header already counts the new columns. It sets the
// order and first widths, then applies hiding and sorts, which go by the new m_columns.
void GridView::Coordinator::rebuildColumns()
{
    if (!table)
        return;
    forgetCells();
    QHeaderView *header = table->horizontalHeader();
    // Qt keeps moved sections across a reset: put them back in the sheet's order. These moves
    // are the grid's own, not a person's: the sheet already has the order they make.
    const bool mirroring = std::exchange(m_mirroring, true);
    // Places are filled from the left, and a move from further right leaves those already filled
    // alone, so one pass is enough.
    for (int logical = 0; logical < header->count(); ++logical)
        if (header->visualIndex(logical) != logical)
            header->moveSection(header->visualIndex(logical), logical);
    // The former value is put back, not false, so that a caller that was already mirroring stays
    // so.
    m_mirroring = mirroring;
    header->setMinimumSectionSize(36);
    header->setSectionResizeMode(QHeaderView::Interactive);
    if (header->count() > 0) {
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        table->setColumnWidth(0, 56);
    }
    // Lets the next first page measure the values again, and drops a column to reveal that
    // belonged to the old set.
    m_sized = false;
    m_keptInView = -1;
    const QFontMetricsF metrics(headingFont(table));
    for (int i = 0; i < m_columns.size(); ++i) {
        const ColumnInfo &info = m_columns.at(i);
        const int least = info.isNumeric() ? 90 : 120;
        // A heading 100 wide gives 158. One 20 wide gives 78 and is raised to 90 for numbers or
        // 120 for other columns, and one 300 wide is held to 320.
        const int width = std::min(
            std::max(int(std::ceil(metrics.horizontalAdvance(info.name))) + 58, least), 320);
        table->setColumnWidth(i + 1, width);
    }
    applyHidden();
    showSorts();
}

// Widens the columns to fit their values, once after each rebuild. It needs page 0; while that is
// absent or empty, m_sized stays false and a later call can still do the work.
void GridView::Coordinator::sizeColumns()
{
    if (!table || m_sized)
        return;
    const auto first = m_pages.find(0);
    if (first == m_pages.end() || first->second.empty())
        return;
    m_sized = true;
    const Rows &page = first->second;
    const size_t sample = std::min<size_t>(60, page.size());
    // Held in a local for the whole loop, because the named pointers below point into it.
    const Engine::Labels labels = m_sheet.labels();
    const QFontMetricsF tagMetrics(Look::shared().tagFont());
    for (int j = 0; j < m_columns.size(); ++j) {
        const ColumnInfo &info = m_columns.at(j);
        const auto map = labels.constFind(info.name);
        const QHash<QString, int> *named = map == labels.constEnd() ? nullptr : &*map;
        // Starts from the present width, so a short value does not narrow the column. From 120, a
        // value 200 wide gives 226, and one 400 wide gives 426, which is cut to 380.
        int width = table->columnWidth(j + 1);
        // The first 60 rows stand for the rest. A row may hold fewer cells than there are columns,
        // hence the check of its size.
        for (size_t r = 0; r < sample; ++r)
            if (size_t(j) < page[r].size())
                width =
                    std::max(width, contentWidth(page[r][size_t(j)], info, named, tagMetrics) + 26);
        table->setColumnWidth(j + 1, std::min(width, 380));
    }
    table->setColumnWidth(0, numberWidth(m_rowCount));
    // The widths moved what was revealed meanwhile.
    if (m_keptInView >= 0)
        scrollToColumn(std::exchange(m_keptInView, -1));
}

void GridView::Coordinator::applyHidden()
{
    if (!table)
        return;
    // sync() compares the sheet with this copy to tell whether hiding has changed.
    m_seenHidden = m_sheet.hidden();
    forgetCells();
    for (int i = 0; i < m_columns.size(); ++i)
        table->setColumnHidden(i + 1, m_seenHidden.contains(m_columns.at(i).name));
}

// Rebuilds the arrows from the sheet's sorts and repaints both headings, since a sorted column may
// show in the pane as well.
void GridView::Coordinator::showSorts()
{
    m_seenSorts = m_sheet.sorts();
    m_arrows.clear();
    for (int i = 0; i < m_seenSorts.size(); ++i) {
        const Sort &sort = m_seenSorts.at(i);
        for (int j = 0; j < m_columns.size(); ++j) {
            if (m_columns.at(j).name != sort.column)
                continue;
            // A single sort has no number beside its arrow; with two or more they count from 1.
            // The number is the sort's place in the list, so a sort whose column is gone still
            // uses one up.
            const std::optional<int> place =
                m_seenSorts.size() < 2 ? std::nullopt : std::optional<int>(int(i) + 1);
            m_arrows.insert(identifier(j + 1), GridHeaderView::arrow(sort.ascending, place));
            break;
        }
    }
    for (GridTableView *view : {table.data(), pinned.data()})
        if (view)
            view->horizontalHeader()->viewport()->update();
}

// A plain click makes the column the only sort. The first click sorts ascending, the next
// descending, the one after that ascending again. An extending click adds to the sorts there are,
// or acts as a plain one when there are none.
void GridView::Coordinator::sortClicked(int tableColumn, bool extending)
{
    const std::optional<int> column = columnIndex(tableColumn);
    if (!column)
        return;
    const QString name = m_columns.at(*column).name;
    const QList<Sort> sorts = m_sheet.sorts();
    if (extending && !sorts.isEmpty()) {
        m_sheet.sortAlso(name);
    } else {
        const bool descending =
            sorts.size() == 1 && sorts.first().column == name && sorts.first().ascending;
        m_sheet.setSorts({Sort{name, !descending}});
    }
    showSorts();
}

void GridView::Coordinator::columnMoved(GridTableView *in, int from, int to)
{
    if (!table || m_mirroring || from == to)
        return;
    if (in == pinned) {
        // Move the same column in the main table, next to the neighbour it now has.
        QHeaderView *header = pinned->horizontalHeader();
        // The two tables have different places for the same column, so the move is carried over by
        // a neighbour. A column dragged from 1 to 3 has the one at 2 beside it and goes to where
        // that one stands in the main table; from 3 to 1 it is again the one at 2.
        const int neighbour = from < to ? to - 1 : to + 1;
        if (neighbour < 0 || neighbour >= header->count())
            return;
        const int moved = position(header->logicalIndex(to));
        const int target = position(header->logicalIndex(neighbour));
        // Place 0 is the row numbers' and takes no part in a move.
        if (moved >= 1 && target >= 1 && moved != target)
            table->horizontalHeader()->moveSection(moved, target);
        return;
    }
    layoutPinned();
    if (!m_sheet.savingKind() || from < 1 || to < 1)
        return;
    // The sheet counts its columns without the row numbers, hence one less on each side.
    move(from - 1, to - 1);
}

QCoro::Task<void> GridView::Coordinator::move(int from, int to)
{
    // The grid can close while the sheet is still working, and then there are no columns to put
    // back.
    QPointer<GridView::Coordinator> self(this);
    auto moving = m_sheet.moveColumn(from, to);
    const bool moved = co_await std::move(moving);
    // A refusal puts the columns back in the sheet's order.
    if (self && !moved)
        self->rebuildColumns();
}

void GridView::Coordinator::columnResized(GridTableView *in, int tableColumn, int width)
{
    if (m_mirroring || !table || !pinned || !pane || pane->isHidden())
        return;
    GridTableView *other = in == pinned ? table.data() : pinned.data();
    // Setting the other table's width makes it report a resize in turn; the flag ends that here.
    m_mirroring = true;
    if (other->columnWidth(tableColumn) != width)
        other->setColumnWidth(tableColumn, width);
    m_mirroring = false;
    layoutPinned();
}

// Gives the pinned table its model only after the main table has painted, and not while there are
// rows but no page of them yet. m_pinnedComing keeps further paints from queuing it again.
void GridView::Coordinator::tablePainted()
{
    if (!pinned || pinned->model() || m_pinnedComing || (m_rowCount > 0 && m_pages.empty()))
        return;
    m_pinnedComing = true;
    QTimer::singleShot(0, this, [this] {
        m_pinnedComing = false;
        // Asked again because the tables may have gone, or the model been set, before the timer
        // fired.
        if (!table || !pinned || pinned->model())
            return;
        pinned->setModel(this);
        // Comes after setModel(), which gives the view a fresh selection model of its own. Sharing
        // the main table's makes both show one selection.
        pinned->setSelectionModel(table->selectionModel());
        layoutPinned();
    });
}

void GridView::Coordinator::layoutPinned()
{
    if (!table || !pinned || !pane)
        return;
    // Until the pane reads the model, the table's own first columns stand where it would.
    // The pane holds the row numbers even with no frozen column, so they stay in view at every
    // sideways scroll of a wide table.
    if (!pinned->model() || table->horizontalHeader()->count() == 0) {
        if (!pane->isHidden())
            pane->hide();
        // With a model but no columns nothing is frozen. Without a model the count is left as it
        // was.
        if (pinned->model())
            m_frozenShown = 0;
        return;
    }
    const QList<int> frozen = frozenColumns();
    // The column standing first leads, and the frozen ones follow in the order they are shown.
    QList<int> shown = {table->horizontalHeader()->logicalIndex(0)};
    shown += frozen;
    m_mirroring = true;
    m_pinnedWidth = mirrorPinned(shown);
    m_mirroring = false;
    m_frozenShown = int(frozen.size());
    if (pane->isHidden())
        pane->show();
    placePinned();
}

// Takes the first visible columns after the row numbers, in shown order. Hidden ones are skipped
// without being counted: with two wanted and place 2 hidden, places 1 and 3 are frozen. The caller
// makes sure there is a table.
QList<int> GridView::Coordinator::frozenColumns() const
{
    QHeaderView *header = table->horizontalHeader();
    QList<int> frozen;
    const int wanted = m_sheet.frozen();
    for (int visual = 1; visual < header->count() && frozen.size() < wanted; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!table->isColumnHidden(logical))
            frozen.append(logical);
    }
    return frozen;
}

// Makes the pinned table show exactly these columns, in this order and at the main table's widths,
// and returns their total width. Each setting is compared first, so a call that changes nothing
// causes no new layout.
int GridView::Coordinator::mirrorPinned(const QList<int> &shown)
{
    QHeaderView *pinnedHead = pinned->horizontalHeader();
    for (int logical = 0; logical < pinnedHead->count(); ++logical) {
        const bool in = shown.contains(logical);
        if (pinned->isColumnHidden(logical) == in)
            pinned->setColumnHidden(logical, !in);
    }
    for (int place = 0; place < shown.size(); ++place) {
        const int at = pinnedHead->visualIndex(shown.at(place));
        if (at != place)
            pinnedHead->moveSection(at, place);
    }
    int width = 0;
    for (int logical : shown) {
        const int w = table->columnWidth(logical);
        if (pinned->columnWidth(logical) != w)
            pinned->setColumnWidth(logical, w);
        width += w;
    }
    return width;
}

void GridView::Coordinator::placePinned()
{
    if (!table || !pinned || !pane || pane->isHidden())
        return;
    // The pane lies over the main table's left edge, heading included; the frozen table
    // follows the main table's vertical scrolling and stays put sideways.
    const QRect viewport = table->viewport()->geometry();
    const int headingHeight = table->horizontalHeader()->height();
    // One pixel more than the columns leaves room for the edge line. Columns 176 wide give a frame
    // of 177 with the line at 176; in a viewport 150 wide the frame is 150 and the line covers its
    // last pixel.
    const QRect frame(viewport.left(), viewport.top() - headingHeight,
                      std::min(viewport.width(), m_pinnedWidth + 1),
                      viewport.height() + headingHeight);
    if (pane->geometry() != frame)
        pane->setGeometry(frame);
    const QRect inside(0, 0, m_pinnedWidth, frame.height());
    if (pinned->geometry() != inside)
        pinned->setGeometry(inside);
    if (pinned->verticalScrollBar()->value() != table->verticalScrollBar()->value())
        pinned->verticalScrollBar()->setValue(table->verticalScrollBar()->value());
    if (pinnedEdge) {
        const QRect edge(frame.width() - 1, 0, 1, frame.height());
        if (pinnedEdge->geometry() != edge)
            pinnedEdge->setGeometry(edge);
        pinnedEdge->raise();
    }
    pane->raise();
}

// True for the row numbers' column too while the pane shows it.
bool GridView::Coordinator::isFrozen(int tableColumn) const
{
    return pane && !pane->isHidden() && pinned && !pinned->isColumnHidden(tableColumn) &&
           tableColumn >= 0 && tableColumn < columnCount({});
}
