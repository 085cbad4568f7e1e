#include "Automation/WorkCheck.h"

#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Model/Sheet/Sheet.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <optional>

namespace WorkCheck {

namespace {

// What the check drives: the main grid table and its coordinator, found once at the start.
struct Subject {
    QPointer<Sheet> sheet;
    QPointer<GridTableView> main;
    QPointer<GridView::Coordinator> grid;

    bool gone() const { return !sheet || !main || !grid; }
};

constexpr quint16 escapeKey = 53;

void escape()
{
    key(escapeKey, QString(QChar(0x1B)));
}

// Selects the one row alone, or none; a row the table doesn't have is left out.
void select(const Subject &on, std::optional<int> row)
{
    if (on.gone())
        return;
    QList<qint64> rows;
    if (row && *row >= 0 && *row < on.main->model()->rowCount())
        rows.append(*row);
    on.grid->selectRows(rows);
}

// Gives the main table the focus in an active window.
void front(const Subject &on)
{
    if (on.gone())
        return;
    QWidget *window = on.main->window();
    if (!window->isActiveWindow())
        window->activateWindow();
    on.main->setFocus(Qt::OtherFocusReason);
}

void showRow(const Subject &on, int row)
{
    if (on.gone() || row < 0 || row >= on.main->model()->rowCount())
        return;
    // Up and down only: the table keeps its sideways place.
    QScrollBar *sideways = on.main->horizontalScrollBar();
    const int x = sideways->value();
    on.main->scrollTo(on.main->model()->index(row, 0));
    sideways->setValue(x);
}

QCoro::Task<void> sortFirst(const Subject &on, bool sorting)
{
    if (on.gone())
        co_return;
    const QList<ColumnInfo> columns = on.sheet->base().columns;
    if (!sorting)
        on.sheet->setSorts({});
    else if (!columns.isEmpty())
        on.sheet->setSorts({Sort{columns.first().name, false}});
    co_await rest(0.6);
    front(on);
}

// Walks the cells on screen of one table, as last drawn: a cell must show the selection ink
// exactly when its row is selected, the grid emphasizes selected rows and no block of cells is
// selected.
void walk(const Subject &on, GridTableView *table, const QString &pane, QStringList &wrong,
          int &white)
{
    QWidget *viewport = table->viewport();
    const int first = table->rowAt(0);
    if (first < 0)
        return;
    int last = table->rowAt(viewport->height() - 1);
    if (last < 0)
        last = table->model()->rowCount() - 1;
    // The main table's cells under the frozen pane are the pane's to draw.
    QRect covered;
    if (table == on.main && on.grid->pane && !on.grid->pane->isHidden())
        covered = QRect(viewport->mapFrom(table, on.grid->pane->pos()), on.grid->pane->size());
    // The rule the grid draws by, not a guess of it: the check reads what the picture shows.
    const bool focused = on.grid->emphasizes();
    const bool block = on.sheet->cells().has_value();
    QHeaderView *header = table->horizontalHeader();
    for (int row = first; row <= last; ++row) {
        const bool inked = focused && !block && table->selectionModel()->isRowSelected(row, {});
        const auto expected =
            inked ? GridCell::BackgroundStyle::emphasized : GridCell::BackgroundStyle::normal;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (table->isColumnHidden(column))
                continue;
            const QRect cell = table->visualRect(table->model()->index(row, column));
            if (!cell.intersects(viewport->rect()) || covered.contains(cell))
                continue;
            const std::optional<GridCell::BackgroundStyle> drawn = table->inked(row, column);
            if (drawn == GridCell::BackgroundStyle::emphasized)
                ++white;
            if (drawn != expected)
                wrong.append(QStringLiteral("row ") + QString::number(row) + pane);
        }
    }
}

QCoro::Task<void> look(const Subject &on, QString label)
{
    co_await rest(0.15);
    if (on.gone())
        co_return;
    // Repaints still pending are drawn first: the check reads what the screen shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QStringList wrong;
    int white = 0;
    walk(on, on.main, QString(), wrong, white);
    if (on.grid->pinned && on.grid->pane && !on.grid->pane->isHidden())
        walk(on, on.grid->pinned, QStringLiteral(" frozen"), wrong, white);
    QString line = (wrong.isEmpty() ? QStringLiteral("ok   ") : QStringLiteral("WRONG")) + u' ' +
                   label + QStringLiteral(": ") + block(*on.sheet) + QStringLiteral(", ") +
                   QString::number(white) + QStringLiteral(" white");
    if (!wrong.isEmpty()) {
        wrong.removeDuplicates();
        std::sort(wrong.begin(), wrong.end());
        for (QString &text : wrong)
            text = u'"' + text + u'"';
        line += QStringLiteral(", wrong in [") + wrong.join(QLatin1StringView(", ")) + u']';
    }
    addLine(line);
}

// Rows selected in turn, cells clicked, Escape, a cell after a row and a row after a cell.
QCoro::Task<void> rowsAndCells(const Subject &on)
{
    front(on);
    select(on, 2);
    co_await look(on, QStringLiteral("row 2"));
    select(on, 4);
    co_await look(on, QStringLiteral("then row 4"));
    select(on, std::nullopt);
    co_await look(on, QStringLiteral("then none"));
    click(1, 3);
    front(on);
    co_await look(on, QStringLiteral("cell in row 3"));
    escape();
    co_await look(on, QStringLiteral("escape"));
    select(on, 5);
    co_await look(on, QStringLiteral("then row 5"));
    click(1, 6);
    co_await look(on, QStringLiteral("cell in row 6"));
    click(2, 1);
    co_await look(on, QStringLiteral("cell in row 1"));
    if (on.grid)
        on.grid->forgetCells();
    select(on, 7);
    co_await look(on, QStringLiteral("row 7's number"));
    click(1, 2);
    escape();
    select(on, std::nullopt);
    co_await look(on, QStringLiteral("cell in row 2, escape, none"));
    select(on, 3);
    click(1, 3);
    co_await look(on, QStringLiteral("row 3, then a cell in it"));
}

// A drag over cells, Escape, and a sort put on and taken off under a selection.
QCoro::Task<void> dragsAndSorts(const Subject &on)
{
    select(on, 8);
    co_await look(on, QStringLiteral("then row 8"));
    drag({1, 2}, {2, 5});
    co_await look(on, QStringLiteral("cells in rows 2 to 5"));
    escape();
    co_await look(on, QStringLiteral("escape"));
    select(on, 6);
    co_await look(on, QStringLiteral("then row 6"));
    click(1, 4);
    co_await sortFirst(on, true);
    co_await look(on, QStringLiteral("cell in row 4, then sorted"));
    select(on, 4);
    co_await look(on, QStringLiteral("then row 4"));
    co_await sortFirst(on, false);
    co_await look(on, QStringLiteral("sort taken off"));
}

// A cell scrolled away from and back to, then Escape and the last selections.
QCoro::Task<void> awayAndBack(const Subject &on)
{
    select(on, 1);
    click(1, 1);
    if (on.main)
        showRow(on, on.main->model()->rowCount() - 1);
    co_await rest(0.3);
    showRow(on, 0);
    co_await rest(0.3);
    front(on);
    co_await look(on, QStringLiteral("cell in row 1, away and back"));
    escape();
    select(on, 2);
    co_await look(on, QStringLiteral("escape, row 2"));
    select(on, std::nullopt);
    co_await look(on, QStringLiteral("none"));
}

// One pass of the script: each step's actions, then its check.
QCoro::Task<void> pass(const Subject &on)
{
    co_await rowsAndCells(on);
    co_await dragsAndSorts(on);
    co_await awayAndBack(on);
}

} // namespace

QCoro::Task<void> ink(QPointer<Sheet> sheet, QString log)
{
    setPath(log);
    setLines({});
    GridTableView *main = table();
    const Subject on{sheet, main, main ? main->grid : nullptr};
    if (on.gone()) {
        setLines({QStringLiteral("no table")});
        co_return;
    }
    // Selected rows are drawn in the selection ink from here on, even when another window
    // takes the focus: what the check expects is then what the grid draws.
    on.grid->alwaysEmphasized = true;
    co_await activate();
    for (int round = 0; round < 2; ++round) {
        co_await pass(on);
        if (on.gone())
            co_return;
    }
    addLine(QStringLiteral("done"));
}

} // namespace WorkCheck
