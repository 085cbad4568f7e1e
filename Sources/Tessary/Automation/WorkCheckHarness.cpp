/*
 * Drives the main grid table with synthetic key and mouse events and logs what the sheet shows
 * afterwards. The key, click and drag calls look the table up anew through table() and do nothing
 * when there is none, so a script can go on after its window has closed. The log is one shared
 * path and list of lines, and each added line hands the whole text to Results::write, so the path
 * has to be set before the first line. Input is delivered at once, but the sheet's own work is
 * queued, which is why note waits for it before reading rows.
 */
#include "Automation/WorkCheck.h"

#include "Automation/Results.h"
#include "Automation/Scripts.h"
#include "Automation/Snapshot.h"
#include "Automation/WindowList.h"
#include "Grid/GridTableView.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <optional>

namespace WorkCheck {

namespace {

// The log of the check that runs now.
struct Log {
    QString path;
    QStringList lines;
};

Log &log()
{
    static Log shared;
    return shared;
}

void write()
{
    // An empty list still writes a single line break, so setLines({}) replaces the text rather
    // than leaving it alone.
    Results::write(log().path, log().lines.join(u'\n') + u'\n');
}

// The Qt key of a key code the scripts send.
std::optional<Qt::Key> qtKey(quint16 code)
{
    switch (code) {
    case 125: return Qt::Key_Down;
    case 124: return Qt::Key_Right;
    case 53: return Qt::Key_Escape;
    case 7: return Qt::Key_X;
    case 36: return Qt::Key_Return;
    default: return std::nullopt;
    }
}

// The centre of a cell in the viewport; none for a cell the table doesn't have.
std::optional<QPoint> centre(GridTableView *table, int column, int row)
{
    // The column is a position on screen, not a model column: logicalIndex translates it, so after
    // a column has been moved a click still lands where the script counts it. A hidden column has
    // an empty rectangle and gives none.
    QHeaderView *header = table->horizontalHeader();
    if (!table->model() || row < 0 || row >= table->model()->rowCount() || column < 0 ||
        column >= header->count())
        return std::nullopt;
    const QRect cell = table->visualRect(table->model()->index(row, header->logicalIndex(column)));
    if (cell.isEmpty())
        return std::nullopt;
    return cell.center();
}

void send(GridTableView *table, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers flags)
{
    // sendEvent runs the handlers before it returns, so the event can live on the stack and a
    // press is fully handled before its release is sent.
    QWidget *viewport = table->viewport();
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapTo(viewport->window(), at)),
                      QPointF(viewport->mapToGlobal(at)), button, buttons, flags);
    QCoreApplication::sendEvent(viewport, &event);
}

QString list(const QList<qint64> &numbers)
{
    QStringList texts;
    for (qint64 number : numbers)
        texts.append(QString::number(number));
    return u'[' + texts.join(QLatin1StringView(", ")) + u']';
}

QString value(const Cell &cell)
{
    // A null cell gets a dot, so the log tells it apart from an empty text. Line breaks become a
    // visible sign to keep each row on one log line.
    if (!cell)
        return QStringLiteral("·");
    QString text = *cell;
    return text.replace(u'\n', QChar(0x23CE));
}

} // namespace

QString path()
{
    return log().path;
}

void setPath(const QString &path)
{
    // Nothing is written here: the lines held so far go to the new path with the next setLines or
    // addLine.
    log().path = path;
}

QStringList lines()
{
    return log().lines;
}

void setLines(const QStringList &lines)
{
    log().lines = lines;
    write();
}

void addLine(const QString &line)
{
    log().lines.append(line);
    write();
}

GridTableView *table()
{
    for (QWidget *window : WindowList::shared().windows()) {
        if (GridTableView *found = grid(window))
            return found;
    }
    return nullptr;
}

GridTableView *grid(QWidget *view)
{
    // A table that isn't shown can't be driven: it stands for no grid.
    if (!view || (view->isHidden() && !view->isWindow()))
        return nullptr;
    // Depth first, and the first match wins. A pinned table is passed over, but its children are
    // still searched.
    if (auto *table = qobject_cast<GridTableView *>(view); table && !table->isPinned)
        return table;
    for (QWidget *child : Snapshot::subviews(view)) {
        if (GridTableView *found = grid(child))
            return found;
    }
    return nullptr;
}

void key(quint16 code, const QString &characters, Qt::KeyboardModifiers flags)
{
    GridTableView *grid = table();
    const std::optional<Qt::Key> pressed = qtKey(code);
    if (!grid || !grid->window() || !pressed)
        return;
    // The open cell editor takes the keys while it has the focus.
    QWidget *receiver = grid;
    // The window's own focus widget is asked for, not the application's, so keys reach an open
    // editor even when another window is active.
    QWidget *focus = grid->window()->focusWidget();
    if (qobject_cast<QLineEdit *>(focus) && grid->isAncestorOf(focus))
        receiver = focus;
    // Arrow keys carry no text; the others carry their character.
    const char32_t first = characters.toUcs4().value(0);
    const QString text = first >= 0xF700 && first <= 0xF8FF ? QString() : characters;
    QKeyEvent event(QEvent::KeyPress, *pressed, flags, text);
    QCoreApplication::sendEvent(receiver, &event);
}

void click(int column, int row, Qt::KeyboardModifiers flags)
{
    GridTableView *grid = table();
    if (!grid || !grid->window())
        return;
    const std::optional<QPoint> at = centre(grid, column, row);
    if (!at)
        return;
    send(grid, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton, flags);
    send(grid, QEvent::MouseButtonRelease, *at, Qt::LeftButton, Qt::NoButton, flags);
}

void drag(Spot from, Spot to)
{
    GridTableView *grid = table();
    if (!grid || !grid->window())
        return;
    // Both ends are found before the press is sent, so a missing end can't leave the table with a
    // button held down.
    const std::optional<QPoint> start = centre(grid, from.column, from.row);
    const std::optional<QPoint> end = centre(grid, to.column, to.row);
    if (!start || !end)
        return;
    send(grid, QEvent::MouseButtonPress, *start, Qt::LeftButton, Qt::LeftButton, {});
    // A move has no button of its own but lists the left one as held; the release is the other way
    // round.
    send(grid, QEvent::MouseMove, *end, Qt::NoButton, Qt::LeftButton, {});
    send(grid, QEvent::MouseButtonRelease, *end, Qt::LeftButton, Qt::NoButton, {});
}

QCoro::Task<void> note(QString label, QPointer<Sheet> sheet)
{
    // Other code runs during each wait and may delete the sheet, so the pointer is tested again
    // after every one.
    co_await rest(0.35);
    // Undo and redo return at once: their work, queued, must be done before the table is read.
    if (sheet) {
        QFuture<void> last = sheet->queued();
        co_await last;
    }
    if (!sheet)
        co_return;
    Rows rows;
    try {
        auto reading = sheet->page(0, 12);
        rows = co_await std::move(reading);
    } catch (...) {
        // The note goes without its rows.
        rows.clear();
    }
    if (!sheet)
        co_return;
    const QString changes = sheet->changes().isEmpty() ? QStringLiteral("none") : sheet->pending();
    addLine(QStringLiteral("== ") + label + QStringLiteral(": ") +
            QString::number(sheet->shown().rowCount) + QStringLiteral(" of ") +
            QString::number(sheet->base().rowCount) + QStringLiteral(" rows, changes ") + changes +
            QStringLiteral(", error ") + Results::failure(sheet->error()));
    QStringList columns;
    for (const ColumnInfo &column : sheet->base().columns)
        columns.append(column.name + u':' + column.type);
    addLine(QStringLiteral("   ") + columns.join(QLatin1StringView(" | ")));
    for (const Row &row : rows) {
        QStringList values;
        for (const Cell &cell : row)
            values.append(value(cell));
        addLine(QStringLiteral("   ") + values.join(QLatin1StringView(" | ")));
    }
    // Cleared once logged, so the next note doesn't report the same error again.
    sheet->setError(std::nullopt);
}

void tell(const QString &text)
{
    addLine(QStringLiteral("-- ") + text);
}

QString block(const Sheet &sheet)
{
    // A block reads like "rows 2...5 columns [1, 2]"; without one the selected rows are given,
    // like "none, rows [3, 7]", sorted so that the order of selecting doesn't change the log.
    if (const std::optional<Sheet::Cells> cells = sheet.cells()) {
        QList<qint64> columns;
        for (int column : cells->columns)
            columns.append(column);
        return QStringLiteral("rows ") + QString::number(cells->rows.lo) + QStringLiteral("...") +
               QString::number(cells->rows.hi) + QStringLiteral(" columns ") + list(columns);
    }
    QList<qint64> rows = sheet.selection();
    std::sort(rows.begin(), rows.end());
    return QStringLiteral("none, rows ") + list(rows);
}

QCoro::Task<void> rest(double seconds)
{
    co_await Scripts::pause(seconds);
}

QCoro::Task<void> activate()
{
    // Activation arrives through the event loop, so the wait yields in steps of 20 ms. After 2
    // seconds it gives up without an error, and the caller goes on with an inactive window.
    QPointer<QWidget> window = table() ? table()->window() : nullptr;
    if (!window)
        co_return;
    window->raise();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isActiveWindow() && waited.elapsed() < 2000)
        co_await rest(0.02);
}

} // namespace WorkCheck
