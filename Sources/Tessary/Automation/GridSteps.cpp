#include "Automation/GridSteps.h"

#include "Automation/Results.h"
#include "Automation/Scripts.h"
#include "Automation/SetUp.h"
#include "Automation/Snapshot.h"
#include "Automation/WindowList.h"
#include "Automation/WorkCheck.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"

#include <QCoro/QCoroFuture>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace GridSteps {

namespace {

// Every grid table in the view's tree, depth first, the view itself ahead of its children; a
// hidden widget's tree (another table's grid, a frozen pane not shown) is passed over.
void grids(QWidget *view, QList<GridTableView *> &found)
{
    if (!view || (view->isHidden() && !view->isWindow()))
        return;
    if (auto *table = qobject_cast<GridTableView *>(view))
        found.append(table);
    for (QWidget *child : Snapshot::subviews(view))
        grids(child, found);
}

// The table columns on show, in display order.
QList<int> shownColumns(const GridTableView *table)
{
    QList<int> columns;
    const QHeaderView *header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!table->isColumnHidden(logical))
            columns.append(logical);
    }
    return columns;
}

QString titles(const GridTableView *table, qsizetype most)
{
    QStringList names;
    for (int logical : shownColumns(table).mid(0, most))
        names.append(table->model()->headerData(logical, Qt::Horizontal).toString());
    return names.join(u',');
}

QString names(const Sheet &sheet)
{
    QStringList names;
    for (const ColumnInfo &column : sheet.base().columns)
        names.append(column.name);
    return names.join(u',');
}

QCoro::Task<void> paste(QPointer<Sheet> sheet, QString text)
{
    if (!sheet)
        co_return;
    auto pasting = sheet->paste(text);
    co_await std::move(pasting);
}

// The work queued on the sheet ended, then pauses, that many at most, until the sheet takes row
// changes again.
QCoro::Task<void> settled(QPointer<Sheet> sheet, int pauses)
{
    if (sheet) {
        QFuture<void> queued = sheet->queued();
        co_await queued;
    }
    for (int wait = 0; sheet && !sheet->canChangeRows() && wait < pauses; ++wait)
        co_await Scripts::pause(0.05);
}

// The frozen pane and the main table of the windows, when both have a model and the pane
// shows four columns or more.
std::optional<std::pair<GridTableView *, GridTableView *>> frozenAndMain()
{
    QList<GridTableView *> found;
    for (QWidget *window : WindowList::shared().windows())
        grids(window, found);
    const auto pinned = [](const GridTableView *table) { return table->isPinned; };
    const auto pane = std::find_if(found.cbegin(), found.cend(), pinned);
    const auto main = std::find_if_not(found.cbegin(), found.cend(), pinned);
    if (pane == found.cend() || main == found.cend() || !(*pane)->model() || !(*main)->model() ||
        shownColumns(*pane).size() < 4)
        return std::nullopt;
    return std::pair(*pane, *main);
}

// Drags in the frozen pane and notes the column orders a second later. Work before it (a paste
// into the block, and the view shown after it) ends first, and so does the move before the
// note: a loaded machine may take longer than the pauses.
QCoro::Task<void> dragInPane(QString path, QPointer<Sheet> sheet)
{
    // A sheet still showing the paste takes no column move: it would snap back. A few seconds
    // at most, then the drag goes as it is.
    co_await settled(sheet, 100);
    const std::optional<std::pair<GridTableView *, GridTableView *>> panes = frozenAndMain();
    if (!sheet || !panes) {
        Results::write(path, QStringLiteral("no frozen pane"));
        co_return;
    }
    const QString before = names(*sheet);
    QPointer<GridTableView> frozen(panes->first);
    QPointer<GridTableView> table(panes->second);
    // As dragging the pane's second column heading two places to the right would.
    frozen->horizontalHeader()->moveSection(1, 3);
    co_await Scripts::pause(1.0);
    // The move itself may still be changing the table on a loaded machine.
    co_await settled(sheet, 200);
    if (!sheet || !frozen || !table)
        co_return;
    const QStringList lines{QStringLiteral("before ") + before,
                            QStringLiteral("frozen ") + titles(frozen, -1),
                            QStringLiteral("table ") + titles(table, 5),
                            QStringLiteral("file ") + names(*sheet) + QStringLiteral(" changes ") +
                                QString::number(sheet->changes().size())};
    Results::write(path, lines.join(u'\n'));
}

} // namespace

QCoro::Task<void> edit(QString text)
{
    const QList<QWidget *> windows = WindowList::shared().windows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(),
                                    [](const QWidget *window) { return window->isVisible(); });
    QPointer<GridTableView> table = shown == windows.cend() ? nullptr : SetUp::table(*shown);
    if (!table || !table->grid || !table->model() || table->model()->rowCount() < 1 ||
        table->horizontalHeader()->count() < 3) {
        Results::log(QStringLiteral("edit: no cell"));
        co_return;
    }
    // The edit ends on the focus leaving its field, which an inactive window never sends.
    co_await WorkCheck::activate();
    if (!table || !table->grid)
        co_return;
    GridView::Coordinator *grid = table->grid;
    grid->edit(0, 2, table, QString());
    GridCell *editor = grid->editor();
    if (!editor || !editor->field())
        co_return;
    editor->field()->setText(text);
    editor->field()->clearFocus();
}

void freezeDrag(const QString &path, QPointer<Sheet> sheet)
{
    QCoro::connect(dragInPane(path, sheet), QCoreApplication::instance(), [] {});
}

void scroll(const Settings &settings)
{
    GridTableView *table = nullptr;
    for (QWidget *window : WindowList::shared().windows()) {
        if ((table = WorkCheck::grid(window)))
            break;
    }
    if (!table || !table->model())
        return;
    if (table->grid) {
        // Only the rows the table has.
        QList<qint64> rows;
        for (qint64 row : {14, 15})
            if (row < table->model()->rowCount())
                rows.append(row);
        table->grid->selectRows(rows);
    }
    const double x = settings.number(QStringLiteral("renderScrollX"));
    const double y = settings.number(QStringLiteral("renderScrollY"));
    // Sideways the table scrolls by pixels, up and down by whole rows.
    QScrollBar *sideways = table->horizontalScrollBar();
    if (std::isfinite(x))
        sideways->setValue(int(std::clamp(sideways->value() + x, double(sideways->minimum()),
                                          double(sideways->maximum()))));
    QScrollBar *upright = table->verticalScrollBar();
    const int rowHeight = std::max(1, table->verticalHeader()->defaultSectionSize());
    if (std::isfinite(y))
        upright->setValue(int(std::clamp(upright->value() + std::round(y / rowHeight),
                                         double(upright->minimum()), double(upright->maximum()))));
    if (table->grid)
        table->grid->layoutPinned();
}

void cells(std::array<int, 4> numbers, const Settings &settings)
{
    GridTableView *table = WorkCheck::table();
    if (GridView::Coordinator *grid = table ? table->grid.data() : nullptr) {
        const auto [row, column, toRow, toColumn] = numbers;
        // A cell past the last row is passed over; a column the grid lacks drops the block.
        if (row >= 0 && row < grid->rowCount()) {
            grid->anchor = GridView::Coordinator::Spot{row, column};
            grid->reach = grid->anchor;
            grid->showCells();
            if (toRow >= 0 && toRow < grid->rowCount() && grid->anchor) {
                grid->reach = GridView::Coordinator::Spot{toRow, toColumn};
                grid->showCells();
            }
        }
    }
    const QString key = QStringLiteral("renderPaste");
    if (const QPointer<Sheet> sheet = AppModel::shared().current(); sheet && settings.contains(key))
        QCoro::connect(paste(sheet, settings.text(key)), QCoreApplication::instance(), [] {});
}

void find(QPointer<Sheet> sheet, const QString &text)
{
    if (!sheet)
        return;
    if (const std::shared_ptr<StructureModel> structure = sheet->structure())
        structure->setFind(text);
}

} // namespace GridSteps
