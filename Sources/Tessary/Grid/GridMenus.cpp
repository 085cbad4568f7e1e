/*
 * Builds the grid's two context menus, one for cells and rows and one for a column heading, and
 * carries out the choices that need a coroutine of their own. The menu functions settle what is
 * being acted on, then hand the new menu to the add and fill helpers, which decide from the
 * sheet's state what to offer and what to disable. Titles and enabled states are fixed while the
 * menu is built, whereas row actions read the selection again when chosen. Sheet changes run as
 * coroutines that nobody waits for, so their callbacks hold the sheet through a QPointer and test
 * it first.
 */
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"

#include "Engine/TextChange.h"
#include "Model/App/Commands.h"
#include "Text/RowText.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>

namespace {

QString says(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("Grid", text, comment);
}

QString grouped(qint64 count)
{
    return QLocale().toString(count);
}

// The menu is the connection's context object, so the callback is dropped together with the menu.
// The callback is moved into the connection, so whatever it captures must be held by value to
// outlast the function that built the item.
QAction *item(QMenu *menu, const QString &title, bool enabled, std::function<void()> run)
{
    QAction *action = menu->addAction(title);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

// An item for a command of the catalogue, under its title for the grid's count of rows (or of
// hidden columns). The grid runs it on its own rows and heading.
QAction *command(QMenu *menu, QStringView id, qint64 count, bool enabled, std::function<void()> run)
{
    const Command &command = Commands::find(id);
    QAction *action = item(menu, command.gridTitle(count), enabled, std::move(run));
    // The id becomes the object name, so the action can be found without relying on its translated
    // title.
    action->setObjectName(command.id);
    return action;
}

// Runs a sheet command to its end; refusals land in the sheet's error.
template <typename T> void start(QCoro::Task<T> &&task)
{
    // The task is passed as a parameter, not captured: a coroutine's parameters live in its frame,
    // while the lambda object itself is gone as soon as start returns. This keeps the task alive
    // until it finishes.
    [](QCoro::Task<T> running) -> QCoro::Task<void> {
        co_await std::move(running);
    }(std::move(task));
}

// Sorts by the column after the sorts already set, the last of which is named.
void addSortAlso(QMenu *menu, QPointer<Sheet> sheet, const QString &name, const QString &last)
{
    // With sorts on A and then B, the title names B, because this column would break the ties that
    // B leaves.
    QAction *also = item(
        menu,
        says("Then by This, after “%1”",
             "Sorts by this column after the one already sorted by; the value is that column's "
             "name")
            .arg(last),
        true, [sheet, name] {
            if (sheet)
                sheet->sortAlso(name);
        });
    // A fixed word that tells this item apart whatever the language of its title.
    also->setData(QStringLiteral("also"));
    also->setToolTip(says("Shift-click on the heading does this too"));
}

void addFileOrder(QMenu *menu, QPointer<Sheet> sheet)
{
    menu->addSeparator();
    // An empty list removes the sorts in one step. fillSort offers this when at least one sort is
    // set.
    item(menu, says("The File’s Own Order", "Undoes every sort"), true, [sheet] {
        if (sheet)
            sheet->setSorts({});
    })->setData(QStringLiteral("none"));
}

} // namespace

QMenu *GridView::Coordinator::menu(GridTableView *in, qint64 row, int position)
{
    if (!table || !in)
        return nullptr;
    // This has to come before the count below: a right click can replace the selection, and titles
    // and enabled states are built from the new number of rows.
    selectForMenu(in, row, position);
    const qint64 n = selectedRows().size();
    auto *menu = new QMenu(in);
    // The menu deletes itself when closed, so a caller must not keep the pointer past that. The
    // parent view deletes it if the view goes first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addCellItems(menu, n);
    addRowItems(menu, n);
    addLinkItem(menu, in, row, position);
    addCopyItems(menu, n);
    addDuplicateItems(menu, in, position, n);
    addKeepItems(menu, n);
    return menu;
}

void GridView::Coordinator::selectForMenu(GridTableView *in, qint64 row, int position)
{
    // A right click outside the selection selects what it is on, as a left click would; inside,
    // the menu acts on the whole selection.
    const std::optional<Spot> at = spot(row, position, in);
    if (const auto block = m_sheet.cells()) {
        // With a block of rows 3 to 5 and columns 1 and 2, a click on row 4, column 2 is inside
        // and keeps the block. Row 4, column 3 is outside and becomes a block of one cell. A click
        // that hits no cell leaves the block alone.
        const bool inside = at && at->row >= block->rows.lo && at->row <= block->rows.hi &&
                            block->columns.contains(at->column);
        if (at && !inside) {
            anchor = at;
            reach = at;
            showCells();
        }
    } else if (row >= 0 && !selectedRows().contains(row)) {
        // Without a block the selection is whole rows. A click on a row outside it starts a
        // one-cell block there, and a click with no column under it, such as at position 0,
        // selects the row instead.
        if (at) {
            anchor = at;
            reach = at;
            showCells();
        } else {
            selectRows({row});
        }
    }
}

void GridView::Coordinator::addCellItems(QMenu *menu, qint64 n)
{
    // Without a cell block there is nothing here to act on, and the menu starts with the row
    // items.
    const auto block = m_sheet.cells();
    if (!block)
        return;
    // False copies just the block's columns; Copy Row further down passes true for all columns on
    // show.
    command(menu, u"action:copy", n, true, [this] { copySelection(false); });
    if (m_sheet.savingKind()) {
        const bool canChange = m_sheet.canChangeRows();
        command(menu, u"action:paste", n, !QApplication::clipboard()->text().isEmpty() && canChange,
                [this] { paste(); });
        // Row bounds are inclusive, hence the added one: rows 2 to 4 across two columns make 3 × 2
        // = 6 cells.
        const qint64 cells = (block->rows.hi - block->rows.lo + 1) * block->columns.size();
        item(menu, cells == 1 ? says("Clear Cell") : says("Clear %1 Cells").arg(grouped(cells)),
             canChange, [this] { clearBlock(); });
    }
    menu->addSeparator();
}

void GridView::Coordinator::addRowItems(QMenu *menu, qint64 n)
{
    if (!m_sheet.savingKind())
        return;
    QPointer<Sheet> sheet(&m_sheet);
    command(menu, u"action:addRow", n, true, [sheet] {
        if (sheet)
            start(sheet->addRow(false));
    });
    // Choosing this doesn't delete at once: deleteSelection checks again that rows can be changed,
    // and its task asks for confirmation.
    command(menu, u"action:deleteRows", n, n >= 1, [this] { deleteSelection(); });
    menu->addSeparator();
}

void GridView::Coordinator::addLinkItem(QMenu *menu, GridTableView *in, qint64 row, int position)
{
    // A cell that doesn't display as a link gets neither the item nor its separator.
    const auto url = link(row, position, in);
    if (!url)
        return;
    QAction *open = item(menu, says("Open Link"), true, [url] { QDesktopServices::openUrl(*url); });
    open->setData(*url);
    open->setToolTip(
        says("%1  (Ctrl-click opens it too)", "The tooltip of Open Link; the value is the link")
            .arg(url->toString()));
    menu->addSeparator();
}

void GridView::Coordinator::addCopyItems(QMenu *menu, qint64 n)
{
    item(menu, n <= 1 ? says("Copy Row") : says("Copy Rows"), n >= 1,
         [this] { copySelection(true); });
    QMenu *formats = menu->addMenu(says("Copy As", "A submenu of formats to copy rows in"));
    // Disabling the submenu covers its formats, which is why they are themselves added as enabled.
    formats->setEnabled(n >= 1);
    // Each action captures its own format, and passing a format instead of a bool picks the other
    // copySelection.
    for (RowText::Format format : RowText::allCases)
        command(formats, QStringLiteral("action:copyAs:") + RowText::rawValue(format), n, true,
                [this, format] { copySelection(format); });
    command(menu, u"action:exportRows", n, n >= 1, [this] {
        if (hooks.exportRows)
            hooks.exportRows();
    });
}

void GridView::Coordinator::addDuplicateItems(QMenu *menu, GridTableView *in, int position,
                                              qint64 n)
{
    if (!m_sheet.savingKind())
        return;
    QPointer<Sheet> sheet(&m_sheet);
    menu->addSeparator();
    command(menu, u"action:duplicateRows", n, n >= 1 && m_sheet.canChangeRows(), [this, sheet] {
        if (sheet)
            start(sheet->duplicateRows(selectedRows()));
    });
    // A position counts headings from the left as displayed, so it goes through the logical index
    // before it can name a sheet column. Position 0 holds no sheet column and gives none.
    const std::optional<int> column =
        position >= 1 && position < in->horizontalHeader()->count()
            ? columnIndex(in->horizontalHeader()->logicalIndex(position))
            : std::nullopt;
    // Filling down copies the first selected row's value to the others, so it takes at least two
    // rows and a column that can be edited.
    if (n < 2 || !column || !m_sheet.canEdit(*column))
        return;
    QAction *fill = item(
        menu,
        says("Fill Down in “%1”", "The value is a column's name").arg(m_columns.at(*column).name),
        true, [this, sheet, c = *column] {
            if (sheet)
                start(sheet->fillDown(selectedRows(), c));
        });
    fill->setData(*column);
    fill->setToolTip(says("Gives every selected row the first one's value in this column"));
}

void GridView::Coordinator::addKeepItems(QMenu *menu, qint64 n)
{
    QPointer<Sheet> sheet(&m_sheet);
    menu->addSeparator();
    // Keeping all the rows on show would change nothing: with 10 rows shown, the item is enabled
    // for 1 to 9 selected rows.
    command(menu, u"action:keepRows", n, n >= 1 && n < m_sheet.shown().rowCount, [this, sheet] {
        if (sheet)
            start(sheet->keepOnly(selectedRows()));
    });
    command(menu, u"action:hideRows", n, n >= 1, [this, sheet] {
        if (sheet)
            start(sheet->hide(selectedRows()));
    });
    // Rows can be out of sight because some were kept or because some were hidden, and either is
    // enough to offer the way back.
    if (m_sheet.keptRows() || m_sheet.hiddenRows() > 0)
        command(menu, u"action:showAllRows", n, true, [sheet] {
            if (sheet)
                sheet->showAllRows();
        });
}

void GridView::Coordinator::copySelection(RowText::Format as)
{
    // The rows are read before the task starts, so a later change of selection doesn't alter what
    // is copied.
    const QList<qint64> rows = selectedRows();
    if (rows.isEmpty())
        return;
    copyAsTask(rows, as);
}

QCoro::Task<void> GridView::Coordinator::copyAsTask(QList<qint64> rows, RowText::Format as)
{
    // The grid may be closed while the text is being made, so this pointer is tested after the
    // wait, before the result is used.
    QPointer<GridView::Coordinator> self(this);
    auto making = m_sheet.text(rows, as);
    const std::optional<QString> text = co_await std::move(making);
    if (!self || !text)
        co_return;
    // The clipboard is emptied once the new text is ready. If no text comes back, it keeps what it
    // had.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(*text);
}

QMenu *GridView::Coordinator::menu(int position, GridTableView *of)
{
    // Position 0 stands before the sheet's columns and has no heading menu, so the caller gets
    // null and must check for it.
    if (!of || position <= 0 || position >= of->horizontalHeader()->count())
        return nullptr;
    const std::optional<int> found = columnIndex(of->horizontalHeader()->logicalIndex(position));
    if (!found)
        return nullptr;
    const int column = *found;
    auto *menu = new QMenu(of);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_sheet.savingKind())
        addColumnEditItems(menu, column);
    addColumnLookItems(menu, column);
    menu->addSeparator();
    addFreezeItems(menu, column);
    menu->addSeparator();
    addHideItems(menu, column);
    if (m_sheet.savingKind()) {
        QPointer<Sheet> sheet(&m_sheet);
        menu->addSeparator();
        // A table keeps at least one column, so the last one can't be deleted.
        item(menu, says("Delete Column"), m_sheet.canChangeRows() && m_columns.size() > 1,
             [sheet, column] {
                 if (sheet)
                     start(sheet->deleteColumn(column));
             });
    }
    return menu;
}

void GridView::Coordinator::addColumnEditItems(QMenu *menu, int column)
{
    const QString name = m_columns.at(column).name;
    const bool canChange = m_sheet.canChangeRows();
    QPointer<Sheet> sheet(&m_sheet);
    item(menu,
         says("Rename “%1”…", "A column heading's menu; the value is the column's name").arg(name),
         canChange, [this, column] { renameColumn(column); });
    command(menu, u"action:addColumn", 1, canChange, [sheet, column] {
        if (sheet)
            start(sheet->addColumn(column));
    });
    command(menu, u"action:replace", 1, canChange && m_sheet.canEdit(column), [this, name] {
        if (hooks.replace)
            hooks.replace(name);
    });
    QMenu *clean = menu->addMenu(
        says("Clean Up", "A column heading's submenu of changes to the column's text"));
    // Turns off the whole submenu, whatever fillCleanUp enables inside it.
    clean->setEnabled(canChange);
    fillCleanUp(clean, column);
    command(menu, u"action:duplicates", 1, canChange, [this, column] {
        if (hooks.rework)
            hooks.rework(Rework::Tool::repeats, column);
    });
    menu->addSeparator();
    // Moves go by the column's index in the sheet, not by its place on screen. Of four columns,
    // column 0 can't go left and column 3 can't go right, since 3 < 3 fails.
    item(menu, says("Move Left", "Moves a column one place left"), canChange && column != 0,
         [sheet, column] {
             if (sheet)
                 start(sheet->moveColumn(column, column - 1));
         });
    item(menu, says("Move Right", "Moves a column one place right"),
         canChange && column < int(m_columns.size()) - 1, [sheet, column] {
             if (sheet)
                 start(sheet->moveColumn(column, column + 1));
         });
    menu->addSeparator();
}

void GridView::Coordinator::addColumnLookItems(QMenu *menu, int column)
{
    const QString name = m_columns.at(column).name;
    QPointer<Sheet> sheet(&m_sheet);
    QMenu *sorting = menu->addMenu(says("Sort", "A column heading's submenu"));
    fillSort(sorting, column);
    item(menu, says("Column Insight"), true, [this, sheet, name] {
        if (sheet)
            sheet->setInsightColumn(name);
        if (hooks.showInspector)
            hooks.showInspector();
    });
    item(menu, says("Chart This Column"), true, [this, column] {
        // The column is looked up when the item is chosen; value() gives a default one if the
        // index has since gone out of range.
        if (hooks.chart)
            hooks.chart(m_columns.value(column));
    });
}

void GridView::Coordinator::addFreezeItems(QMenu *menu, int column)
{
    QPointer<Sheet> sheet(&m_sheet);
    const QList<int> shown = order();
    // Freezing counts columns as displayed, hidden ones left out. With the order 2, 0, 1, column 0
    // is at place 1, so freezing up to it freezes two. A column not on show would give -1 and is
    // treated as place 0.
    const int place = std::max<int>(0, int(shown.indexOf(column)));
    // Left out when the frozen part already ends at this column, as choosing it would change
    // nothing.
    if (m_sheet.frozen() != place + 1)
        item(menu, place == 0 ? says("Freeze This Column") : says("Freeze Up to This Column"), true,
             [this, sheet, place] {
                 if (sheet)
                     sheet->setFrozen(place + 1);
                 // The pane is laid out after the sheet has the new count.
                 layoutPinned();
             })
            ->setData(place + 1);
    if (m_sheet.frozen() >= 1)
        item(menu, says("Unfreeze Columns"), true, [this, sheet] {
            if (sheet)
                sheet->setFrozen(0);
            layoutPinned();
        });
}

void GridView::Coordinator::addHideItems(QMenu *menu, int column)
{
    const QString name = m_columns.at(column).name;
    QPointer<Sheet> sheet(&m_sheet);
    const qsizetype hidden = m_sheet.hidden().size();
    // The last column on show stays: a table with none on show can't be worked on.
    item(menu, says("Hide Column"), m_columns.size() - hidden > 1, [sheet, name] {
        if (!sheet)
            return;
        // The set is read when the item is chosen and written back with one more name, so columns
        // hidden in the meantime stay hidden.
        QSet<QString> names = sheet->hidden();
        names.insert(name);
        sheet->setHidden(names);
    });
    // The count passed on is that of hidden columns, not rows, because the title speaks of them.
    if (hidden >= 1)
        command(menu, u"action:showHidden", hidden, true, [sheet] {
            if (sheet)
                sheet->setHidden({});
        });
}

void GridView::Coordinator::fillSort(QMenu *menu, int column)
{
    const QString name = m_columns.at(column).name;
    const QList<Sort> sorts = m_sheet.sorts();
    const bool sorted =
        std::any_of(sorts.begin(), sorts.end(), [&](const Sort &s) { return s.column == name; });
    // A check mark is shown just when this column is the sole sort; as one of several, neither
    // direction is marked.
    const bool only = sorts.size() == 1 && sorts.first().column == name;
    QPointer<Sheet> sheet(&m_sheet);
    // Replaces the whole list of sorts, so a plain choice of direction also drops sorts on other
    // columns.
    auto sortBy = [sheet, name](bool ascending) {
        if (sheet)
            sheet->setSorts({Sort{name, ascending}});
    };
    QAction *up = item(menu, says("Ascending", "Sorts a column"), true, [sortBy] { sortBy(true); });
    QAction *down =
        item(menu, says("Descending", "Sorts a column"), true, [sortBy] { sortBy(false); });
    up->setData(QStringLiteral("up"));
    down->setData(QStringLiteral("down"));
    if (only) {
        QAction *mark = sorts.first().ascending ? up : down;
        mark->setCheckable(true);
        mark->setChecked(true);
    }
    // A column already among the sorts can't be added a second time.
    if (!sorted && !sorts.isEmpty())
        addSortAlso(menu, sheet, name, sorts.last().column);
    if (!sorts.isEmpty())
        addFileOrder(menu, sheet);
}

void GridView::Coordinator::fillCleanUp(QMenu *menu, int column)
{
    const bool text = m_sheet.holdsText(column);
    // The tidying changes work on text, so they are disabled on a column that doesn't hold any.
    for (TextChange change : TextChanges::allCases())
        command(menu, QStringLiteral("action:tidy:") + TextChanges::rawValue(change), 1, text,
                [this, change, column] {
                    if (hooks.tidy)
                        hooks.tidy(change, column);
                })
            ->setData(TextChanges::rawValue(change));
    menu->addSeparator();
    command(menu, u"action:split", 1, true, [this, column] {
        if (hooks.rework)
            hooks.rework(Rework::Tool::split, column);
    });
    // Joining takes a second column to join with.
    command(menu, u"action:join", 1, m_columns.size() > 1, [this, column] {
        if (hooks.rework)
            hooks.rework(Rework::Tool::join, column);
    });
    // Dates are offered for delimited and JSON saving alone, and then just for a column that can
    // be edited.
    const auto saving = m_sheet.savingKind();
    if (saving == Sheet::Saving::delimited || saving == Sheet::Saving::json)
        command(menu, u"action:dates", 1, m_sheet.canEdit(column), [this, column] {
            if (hooks.rework)
                hooks.rework(Rework::Tool::dates, column);
        });
}

void GridView::Coordinator::renameColumn(int column)
{
    // The columns may have changed while the menu was open, so the index is checked again before
    // the name is read.
    if (!table || column >= m_columns.size())
        return;
    renameTask(column, m_columns.at(column).name);
}

QCoro::Task<void> GridView::Coordinator::renameTask(int column, QString current)
{
    // After the question just the sheet is used, so it is the sheet's life that is watched here.
    QPointer<Sheet> sheet(&m_sheet);
    auto asking = m_dialogs.askForName(current);
    const std::optional<QString> to = co_await std::move(asking);
    // No name means the question was dismissed, and the column keeps the one it has.
    if (!to || !sheet)
        co_return;
    auto renaming = sheet->renameColumn(column, *to);
    co_await std::move(renaming);
}
