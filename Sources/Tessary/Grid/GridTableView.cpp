/*
 * Turns the keys, clicks, drags and edit commands of a QTableView into calls on a shared
 * coordinator, and paints the grid's ground, selection and cell cursor. View rows are translated
 * to the sheet's 64-bit row numbers through the coordinator's rowOf, because the view may hold
 * just a window of the sheet. The coordinator also keeps the anchors and the reach that the
 * handlers here read and move: a press sets the anchor, a drag moves the reach, and showCells
 * follows each change. The main table and the pinned one run the same code, but the pinned one
 * doesn't report painting, scrolling or selection changes and passes focus on to the main table.
 * Painting goes from paintEvent through Qt to the delegate, which notes each cell's ink back in
 * the table.
 */
#include "Grid/GridTableView.h"

#include "Grid/GridCoordinator.h"
#include "Grid/GridHeaderView.h"
#include "Look/Brand.h"
#include "Look/GridCell.h"
#include "Look/Look.h"
#include "Look/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

// Raised in the constructor and lowered in the destructor. It is a plain int without locking,
// which suits widgets because Qt keeps them on the GUI thread.
int tablesAlive = 0;

// Not printable: controls and Space, DEL, and the private-use keys of function keys.
bool printable(const QString &text)
{
    // Keys such as Shift alone or the arrows carry no text.
    if (text.isEmpty())
        return false;
    // Decoded to whole code points, so a character outside the 16-bit range is judged as one and
    // not by half of its surrogate pair. The first character decides for the whole text.
    const char32_t first = text.toUcs4().value(0);
    return first > 32 && first != 127 && (first < 0xF700 || first > 0xF8FF);
}

} // namespace

GridTableView::GridTableView(QWidget *parent)
    : QTableView(parent)
{
    ++tablesAlive;
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setDragEnabled(false);
    verticalHeader()->hide();
    // Fixed rows keep the one height set in applyLook, which pageRows and the stripes count with.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // heading() casts the horizontal header to GridHeaderView without a check, so no other kind of
    // header may be set on this table.
    setHorizontalHeader(new GridHeaderView(this));
    // The view doesn't take ownership of a delegate. The parent given here is what deletes it.
    setItemDelegate(new GridDelegate(this));
    m_dragTimer = new QTimer(this);
    connect(m_dragTimer, &QTimer::timeout, this, &GridTableView::dragTick);
    // isPinned is still false here, so the pinned ground isn't set yet. Whoever sets isPinned has
    // to call applyLook again for it to show.
    applyLook();
}

GridTableView::~GridTableView()
{
    --tablesAlive;
}

GridHeaderView *GridTableView::heading() const
{
    return static_cast<GridHeaderView *>(horizontalHeader());
}

int GridTableView::alive()
{
    return tablesAlive;
}

void GridTableView::applyLook()
{
    const int height = RowSizes::height(Look::shared().rows());
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    // The default theme keeps the platform's stripes; the others draw their own.
    setAlternatingRowColors(Look::shared().stripes() && Look::shared().theme() == Theme::tessary);
    // Rows are highlighted by the delegate alone, which knows about the cell cursor.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, Qt::transparent);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    if (isPinned)
        colours.setColor(QPalette::Base, Look::shared().tableGround().resolve(this));
    setPalette(colours);
    viewport()->update();
}

void GridTableView::keyboardSearch(const QString &)
{
    // Typing edits cells or does nothing; it never jumps to a row.
}

bool GridTableView::focusNextPrevChild(bool next)
{
    // Tab belongs to the cell cursor while there is one.
    if (grid && grid->sheet().cells())
        return false;
    // Qt tries this before it delivers Tab as a key press. Returning false above is what lets the
    // key reach keyPressEvent and then cellKey, while without a cell cursor focus leaves the table
    // as usual.
    return QTableView::focusNextPrevChild(next);
}

// The order of the tests decides who gets a key: edit commands, then deletion, the cell cursor,
// Space, Tab, Shift-moves over a window, and last the table's own handling. A handler that returns
// true ends the chain.
void GridTableView::keyPressEvent(QKeyEvent *event)
{
    if (!grid) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (editCommand(event))
        return;
    // Keys on the number pad carry an extra modifier. It is dropped so that they act like their
    // twins on the main keyboard.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Shift still counts as plain, so Shift+Delete and Shift+Space take the same branches, unless
    // the platform binds the combination to an edit command, which is tested earlier.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (deleting && plain && grid->sheet().savingKind() && !grid->selectedRows().isEmpty()) {
        deleteSelection();
        return;
    }
    if (grid->sheet().cells() && cellKey(event))
        return;
    // Space gets here even with a cell cursor, because printable() refuses code 32 and cellKey
    // then returns false. With no row or several rows selected it goes on to the table.
    if (event->key() == Qt::Key_Space && plain && grid->selectedRows().size() == 1) {
        Q_EMIT inspectorToggled();
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // An ignored key event is offered to the parent widget. Ctrl+Tab comes this way when there
        // is no cell cursor, since Qt's focus handling leaves it alone.
        event->ignore();
        return;
    }
    if (extendRows(event))
        return;
    QTableView::keyPressEvent(event);
}

bool GridTableView::editCommand(QKeyEvent *event)
{
    // The Edit commands are the grid's own, not Qt's copy of the current cell.
    if (event->matches(QKeySequence::Copy)) {
        if (canCopy())
            copy();
    } else if (event->matches(QKeySequence::Cut)) {
        if (canCut())
            cut();
    } else if (event->matches(QKeySequence::Paste)) {
        if (canPaste())
            paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAllRows();
    } else {
        return false;
    }
    // True also when the command can't apply now. Otherwise the key would go on to QTableView, and
    // its own Copy would put the current cell on the clipboard.
    return true;
}

qint64 GridTableView::pageRows() const
{
    // Guards the division below against a height of zero.
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    // One row less than fits, so a row of the old page stays in view: a viewport of 500 with rows
    // of 24 holds 20 whole rows and moves by 19. A very low view still moves by 1.
    return std::max(1, viewport()->height() / height - 1);
}

// Returns true when the key was used up. The caller has checked that there is a cell cursor, and
// that grid is set.
bool GridTableView::cellKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::MetaModifier | Qt::AltModifier))
        return false;
    const bool far = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // Steps that mean "as far as it goes". Their negatives fit the types too, but adding one to a
    // row or column above 0 overflows, so they must not go into a plain sum.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr int mostColumns = std::numeric_limits<int>::max();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: grid->editCell(std::nullopt); return true;
    // Shift picks the direction here, so the last argument stays false, where the arrows pass
    // Shift on through it.
    case Qt::Key_Tab: grid->moveCell(0, shift ? -1 : 1, false); return true;
    case Qt::Key_Backtab: grid->moveCell(0, -1, false); return true;
    case Qt::Key_Escape: grid->forgetCells(); return true;
    case Qt::Key_Left: grid->moveCell(0, far ? -mostColumns : -1, shift); return true;
    case Qt::Key_Right: grid->moveCell(0, far ? mostColumns : 1, shift); return true;
    case Qt::Key_Up: grid->moveCell(far ? -most : -1, 0, shift); return true;
    case Qt::Key_Down: grid->moveCell(far ? most : 1, 0, shift); return true;
    // As a table's own cursor moves: Home and End to the row's ends, with Ctrl to the table's
    // corners; a page is what the view shows.
    case Qt::Key_Home: grid->moveCell(far ? -most : 0, -mostColumns, shift); return true;
    case Qt::Key_End: grid->moveCell(far ? most : 0, mostColumns, shift); return true;
    case Qt::Key_PageUp: grid->moveCell(-pageRows(), 0, shift); return true;
    case Qt::Key_PageDown: grid->moveCell(pageRows(), 0, shift); return true;
    default: break;
    }
    // Typing into a table that can't change still goes to the cell, which says why.
    if (far || !printable(event->text()))
        return false;
    // The typed text goes along so that the first character isn't lost. Return passes std::nullopt
    // instead, which tells the coordinator that nothing was typed.
    grid->editCell(event->text());
    return true;
}

// A left click is tried as a link, then as a cell, then as a row. Other buttons, and a table
// without a coordinator or main table, get Qt's handling.
void GridTableView::mousePressEvent(QMouseEvent *event)
{
    if (!grid || !grid->table || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QPoint at = event->position().toPoint();
    const qint64 row = sheetRowAt(at.y());
    const int logical = columnAt(at.x());
    // The coordinator counts columns by their place on screen, while columnAt gives the model's
    // number, and the two differ once columns are moved. -1 stands for no column.
    const int position = logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
    // A Ctrl-click that hits no link is neither plain nor extending below, so it ends as a row
    // click and QTableView toggles the row.
    if (mods == Qt::ControlModifier) {
        if (const auto url = grid->link(row, position, this)) {
            Q_EMIT linkOpened(*url);
            return;
        }
    }
    const auto spot = grid->spot(row, position, this);
    const bool plain = mods == Qt::NoModifier;
    const bool extending = mods == Qt::ShiftModifier && grid->anchor;
    if (spot && (plain || extending)) {
        // Focus goes to the main table even when the click was in the pinned one, so that the keys
        // that follow arrive in one place.
        grid->table->setFocus(Qt::MouseFocusReason);
        if (!extending)
            grid->anchor = spot;
        grid->reach = spot;
        grid->showCells();
        // QTableView never sees this press. The move and release handlers therefore keep their
        // events from it too for as long as m_dragging is set.
        m_dragging = true;
        m_dragMoved = false;
        m_dragAt = event->globalPosition().toPoint();
        // Autoscroll ticks: first after 0.15 s, then every 0.04 s.
        m_dragTimer->start(150);
        return;
    }
    // From here on the click is about rows, and a cell cursor left in place would still take the
    // keys and change how selected rows are drawn.
    grid->forgetCells();
    // A row's number Shift-clicked reaches from the row last clicked, which the table's own
    // anchor forgets when its window moves.
    if (logical == 0 && row >= 0 && grid->windowed() && mods == Qt::ShiftModifier &&
        grid->rowAnchor) {
        grid->table->setFocus(Qt::MouseFocusReason);
        grid->selectSpan(*grid->rowAnchor, row);
        return;
    }
    // A Ctrl-click moves the anchor here as well. selectionCommand wouldn't do it, since toggling
    // a row doesn't clear the selection.
    if (logical == 0 && row >= 0 && !(mods & Qt::ShiftModifier))
        grid->rowAnchor = row;
    QTableView::mousePressEvent(event);
    // Extending a selection and moving the window by keys are skipped for a pinned table, so it
    // must not keep the focus it got from the click.
    if (isPinned && hasFocus())
        grid->table->setFocus(Qt::MouseFocusReason);
}

void GridTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!grid)
        return;
    const qint64 row = sheetRowAt(event->pos().y());
    const int logical = columnAt(event->pos().x());
    const int position = logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
    // No menu is shown when the coordinator returns null. popup() returns while the menu is still
    // open, so the menu has to outlive this call.
    if (QMenu *menu = grid->menu(this, row, position))
        menu->popup(event->globalPos());
}

// With a coordinator QTableView doesn't get the event, so a double click off the cells or with a
// modifier does nothing. The first press has already put the cell cursor on the cell.
void GridTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!grid) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int logical = columnAt(at.x());
    const int position = logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
    const qint64 row = sheetRowAt(at.y());
    if (grid->spot(row, position, this) && event->modifiers() == Qt::NoModifier)
        grid->edit(row, position, this, std::nullopt);
}

void GridTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Kept in global coordinates, because dragTick uses the point again later, after the table has
    // scrolled under a pointer that is standing still.
    m_dragAt = event->globalPosition().toPoint();
    m_dragMoved = true;
    dragTo(false);
}

// Ends the drag but leaves anchor and reach alone, so the block stays.
void GridTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragging = false;
        m_dragTimer->stop();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void GridTableView::dragTick()
{
    // Replaces the longer first wait of 150 ms. The next press starts the timer with 150 again.
    m_dragTimer->setInterval(40);
    dragTo(true);
}

// Called with false for a mouse movement and with true for a timer tick. A movement updates the
// block anywhere and also scrolls when outside; a tick acts only while the pointer is outside, so
// holding it still there keeps the table scrolling.
void GridTableView::dragTo(bool periodic)
{
    // grid is a QPointer and turns null if the coordinator is destroyed in the middle of a drag,
    // while the timer still runs.
    if (!m_dragging || !grid || !grid->table || !window())
        return;
    // A tick before any movement does nothing.
    if (periodic && !m_dragMoved)
        return;
    // The main table is measured and scrolled even if the drag began in the pinned one.
    GridTableView *main = grid->table;
    // Outside the table the block keeps growing toward the pointer as the table scrolls.
    const QPoint inMain = main->viewport()->mapFromGlobal(m_dragAt);
    const QRect visible = main->viewport()->rect();
    // Inside the table only real movements move the block.
    if (periodic && visible.contains(inMain))
        return;
    if (!visible.contains(inMain)) {
        // The vertical bar counts rows and the horizontal one pixels, as set in the constructor.
        // At a tick every 40 ms that makes about 25 rows or 500 pixels a second, and the bars stop
        // by themselves at their ends.
        if (inMain.y() > visible.bottom())
            main->verticalScrollBar()->setValue(main->verticalScrollBar()->value() + 1);
        else if (inMain.y() < 0)
            main->verticalScrollBar()->setValue(main->verticalScrollBar()->value() - 1);
        // Not an else of the vertical test, so a pointer beyond a corner scrolls both ways at
        // once.
        if (inMain.x() > visible.right())
            main->horizontalScrollBar()->setValue(main->horizontalScrollBar()->value() + 20);
        else if (inMain.x() < 0)
            main->horizontalScrollBar()->setValue(main->horizontalScrollBar()->value() - 20);
    }
    // Looked up after scrolling, so the block reaches the cell that is now under the pointer.
    // Window coordinates are used because the pointer may be over either table.
    const auto spot = grid->spot(window()->mapFromGlobal(m_dragAt));
    if (!spot)
        return;
    // The anchor can be forgotten while the button is held, for instance by Escape. The drag then
    // starts a new block from here.
    if (!grid->anchor)
        grid->anchor = spot;
    grid->reach = spot;
    grid->showCells();
}

std::optional<GridCell::BackgroundStyle> GridTableView::inked(int row, int column) const
{
    // The key holds the column as x and the row as y. noteInk and the clean-up in paintEvent
    // depend on the same order.
    const auto found = m_ink.constFind(QPoint(column, row));
    if (found == m_ink.constEnd())
        return std::nullopt;
    return *found;
}

void GridTableView::noteInk(int row, int column, GridCell::BackgroundStyle style)
{
    m_ink.insert(QPoint(column, row), style);
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    // The record keeps the rows on screen only, so scrolling through many rows never grows it.
    const int first = rowAt(0);
    // rowAt gives -1 when the rows end above the bottom of the viewport. The model's last row is
    // then the last one on screen.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model() ? model()->rowCount() - 1 : -1;
    // With no row at the top there is nothing on screen, and the whole record is dropped.
    m_ink.removeIf([first, last](const auto &entry) {
        return first < 0 || entry.key().y() < first || entry.key().y() > last;
    });
    const Theme theme = Look::shared().theme();
    if (theme != Theme::tessary) {
        // The theme's ground, and stripes on every second row, also below the last row.
        QPainter painter(viewport());
        const QRect clip = event->rect();
        painter.fillRect(clip, Look::shared().tableGround().resolve(this));
        if (Look::shared().stripes()) {
            const int pitch = std::max(1, verticalHeader()->defaultSectionSize());
            // An empty table has no row at the top and counts its stripes from 0.
            const int top = std::max(0, rowAt(0));
            const QColor stripe = Look::shared().stripe().resolve(this);
            // Starts with the band that the clip's top falls into: with a pitch of 24 and a clip
            // from 50, i begins at 2 and the band at 48. If the top row is 3, that band counts as
            // row 5, which is odd and gets a stripe.
            for (int i = clip.top() / pitch; i * pitch <= clip.bottom(); ++i)
                if ((top + i) % 2 == 1)
                    painter.fillRect(QRect(clip.left(), i * pitch, clip.width(), pitch), stripe);
        }
    }
    // The cells go on top of the ground. The painter above has to be finished by now, which its
    // block sees to, because QTableView opens its own on the same viewport.
    QTableView::paintEvent(event);
    if (grid && !isPinned)
        grid->tablePainted();
}

void GridTableView::scrollContentsBy(int dx, int dy)
{
    // The base class goes first, so the coordinator finds the new scroll position when it is told.
    QTableView::scrollContentsBy(dx, dy);
    if (grid && !isPinned)
        grid->scrolled();
}

void GridTableView::selectionChanged(const QItemSelection &selected,
                                     const QItemSelection &deselected)
{
    // Here too the base class goes first, before the coordinator reacts.
    QTableView::selectionChanged(selected, deselected);
    if (grid && !isPinned)
        grid->selectionChanged(this);
}

void GridTableView::copy()
{
    if (grid)
        grid->copySelection(false);
}

void GridTableView::cut()
{
    // Cutting needs a cell cursor. Selected rows alone can be copied but not cut.
    if (!grid || !grid->sheet().cells())
        return;
    // The cells are cleared once their text is on the clipboard.
    QPointer<GridView::Coordinator> coordinator = grid;
    // The callback holds a weak pointer, so it does nothing if the coordinator is gone by the time
    // it runs.
    grid->copySelection(false, [coordinator] {
        if (coordinator)
            coordinator->clearBlock();
    });
}

bool GridTableView::canCopy() const
{
    return grid && !grid->selectedRows().isEmpty();
}

bool GridTableView::canCut() const
{
    return grid && grid->sheet().cells() && grid->sheet().canChangeRows();
}

bool GridTableView::canPaste() const
{
    // Only text counts: a clipboard that holds just an image gives an empty string here, and
    // pasting stays off.
    return grid && grid->sheet().canChangeRows() && !QApplication::clipboard()->text().isEmpty();
}

bool GridTableView::canDelete() const
{
    return grid && !grid->selectedRows().isEmpty() && grid->sheet().canChangeRows();
}

void GridTableView::paste()
{
    if (grid)
        grid->paste();
}

void GridTableView::deleteSelection()
{
    if (!grid)
        return;
    // With a cell cursor the block's cells are cleared, although their rows are selected too. The
    // selection itself is deleted only without one.
    if (grid->sheet().cells())
        grid->clearBlock();
    else
        grid->deleteSelection();
}

void GridTableView::selectAllRows()
{
    if (!grid) {
        selectAll();
        return;
    }
    // The cursor has to go first: while there is one, selected rows are drawn with its faint tint
    // and Delete clears cells.
    grid->forgetCells();
    grid->selectAll();
}

qint64 GridTableView::sheetRowAt(int y) const
{
    const int row = rowAt(y);
    // The view's row counts from the start of the window it holds, so it can't be used as the
    // sheet's row directly.
    return row < 0 || !grid ? -1 : grid->rowOf(row);
}

// Callers must have checked that grid is set and the current index valid. That also means there is
// at least one row, which the clamp at the end needs for its range to make sense.
qint64 GridTableView::movedRow(CursorAction action, Qt::KeyboardModifiers modifiers) const
{
    const qint64 from = grid->rowOf(currentIndex().row());
    const bool far = modifiers & Qt::ControlModifier;
    qint64 to = from;
    switch (action) {
    case MoveUp: to = from - 1; break;
    case MoveDown: to = from + 1; break;
    case MovePageUp: to = from - pageRows(); break;
    case MovePageDown: to = from + pageRows(); break;
    case MoveHome: to = far ? 0 : from; break;
    case MoveEnd: to = far ? grid->rowCount() - 1 : from; break;
    // Moves to the side stay in the current row.
    default: break;
    }
    // With 100 rows and a page of 19, Page Down from row 95 aims at 114 and lands on 99; Page Up
    // from row 3 aims at -16 and lands on 0.
    return std::clamp<qint64>(to, 0, grid->rowCount() - 1);
}

bool GridTableView::extendRows(QKeyEvent *event)
{
    // The table's own Shift-moves reach from its anchor, which a move of the window forgets:
    // while it holds a window they reach from the row last chosen, every row between selected.
    if (isPinned || !grid->windowed() || !grid->rowAnchor || !currentIndex().isValid() ||
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) != Qt::ShiftModifier)
        return false;
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default: return false;
    }
    const qint64 to = movedRow(action, event->modifiers());
    // Read before scrolling, because a move of the window can leave the current index invalid.
    const int column = currentIndex().column();
    grid->scrollTo(to, column);
    // The anchor isn't changed, so the next Shift-move spans from the same row: with the anchor at
    // 10 and a move to 13, rows 10 to 13 are selected.
    grid->selectSpan(*grid->rowAnchor, to);
    return true;
}

QModelIndex GridTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The table's own moves go as far as its window: past it, the window moves first.
    if (grid && !isPinned && grid->windowed() && currentIndex().isValid()) {
        // Target and column are both taken before bringNear, which may move the window and lose
        // the current index they come from.
        const qint64 to = movedRow(action, modifiers);
        const int column = currentIndex().column();
        grid->bringNear(to);
        // A window moved far enough leaves the current row behind: the move lands on its own.
        if (!currentIndex().isValid())
            if (const auto at = grid->tableRowOf(to))
                return model()->index(*at, column);
    }
    // If the current row is still in the window, Qt makes the move itself, now with the target's
    // surroundings loaded.
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags GridTableView::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    // Qt's answer is returned unchanged. It is read here to learn of a selection about to be
    // replaced: a plain click clears and selects, while a Ctrl-click toggles without clearing and
    // leaves the anchor alone.
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (grid && !isPinned && flags.testFlag(QItemSelectionModel::Clear)) {
        grid->selectionCleared();
        // A row chosen alone is where a Shift-move reaches from.
        if (index.isValid() && flags.testFlag(QItemSelectionModel::Select))
            grid->rowAnchor = grid->rowOf(index.row());
    }
    return flags;
}

// The table is also the parent, so m_table stays valid for the delegate's whole life.
GridDelegate::GridDelegate(GridTableView *table)
    : QStyledItemDelegate(table)
    , m_table(table)
{
}

namespace {

// The cell cursor: rows lightly tinted, the block banded and outlined.
void paintCursor(QPainter *painter, const QRect &rect, const Sheet::Cells &block, qint64 row,
                 std::optional<int> column, const QWidget *table)
{
    QColor tint = SystemColor::label().resolve(table);
    tint.setAlphaF(0.04);
    painter->fillRect(rect, tint);
    // Cells of a selected row outside the block, or in a column without an index, keep just the
    // tint.
    if (!column || row < block.rows.lo || row > block.rows.hi || !block.columns.contains(*column))
        return;
    const QColor ink = Brand::tint().resolve(table);
    QColor band = ink;
    band.setAlphaF(0.13);
    painter->fillRect(rect, band);
    const QRectF r(rect);
    // A cell draws the sides that lie on the block's border. In a block of rows 2 to 4, row 3 gets
    // no top or bottom line, while a block of one cell gets all four sides.
    if (row == block.rows.lo)
        painter->fillRect(QRectF(r.left(), r.top(), r.width(), 1.5), ink);
    if (row == block.rows.hi)
        painter->fillRect(QRectF(r.left(), r.bottom() + 1 - 1.5, r.width(), 1.5), ink);
    if (*column == block.columns.first())
        painter->fillRect(QRectF(r.left(), r.top(), 1.5, r.height()), ink);
    if (*column == block.columns.last())
        painter->fillRect(QRectF(r.right() + 1 - 1.5, r.top(), 1.5, r.height()), ink);
}

// Selected rows in the theme's highlight; whether they are emphasized.
bool paintSelected(QPainter *painter, const QRect &rect, const GridView::Coordinator &grid,
                   const QWidget *table)
{
    const Theme theme = Look::shared().theme();
    const bool focused = grid.emphasizes();
    // The table's own palette has no highlight (see applyLook): the platform's is the one.
    QColor fill = theme == Theme::tessary
                      ? QApplication::palette(table).color(
                            focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight)
                      : Themes::accent(theme).value_or(Brand::blue()).resolve(table);
    // The platform's palette has its own colour for an inactive selection. A theme has one accent,
    // which is thinned instead.
    if (theme != Theme::tessary && !focused)
        fill.setAlphaF(0.3);
    painter->fillRect(rect, fill);
    return focused;
}

} // namespace

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    GridView::Coordinator *grid = m_table->grid;
    if (!grid)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const auto block = grid->sheet().cells();
    const std::optional<int> column = grid->columnIndex(index.column());
    const qint64 row = grid->rowOf(index.row());
    painter->save();
    // Stays false on rows of the cell cursor: their tint is faint, so the text keeps its normal
    // ink.
    bool emphasized = false;
    if (selected && block)
        paintCursor(painter, option.rect, *block, row, column, m_table);
    else if (selected)
        emphasized = paintSelected(painter, option.rect, *grid, m_table);
    // Under its editor a cell shows only its ground: the value being replaced would show
    // through the field's text.
    if (column && grid->edits(m_table, row, *column)) {
        painter->restore();
        return;
    }
    // The same cell view is filled again for one cell after another, so the style has to be set
    // every time, or the previous cell's would carry over.
    GridCell &cell = grid->cell(row, index.column());
    const auto style =
        emphasized ? GridCell::BackgroundStyle::emphasized : GridCell::BackgroundStyle::normal;
    cell.setBackgroundStyle(style);
    m_table->noteInk(index.row(), index.column(), style);
    cell.paint(painter, option.rect, m_table->palette());
    painter->restore();
}
