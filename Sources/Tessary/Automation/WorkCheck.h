#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <Qt>

class GridTableView;
class QWidget;
class Sheet;

// Automation mode's drawings of single views, and its self-checks: scripts that drive the
// real grid of the main window as a person would (clicks, drags and keys sent to it), call the
// sheet's commands and write what they see into a plain-text log.
namespace WorkCheck {

// Puts view into a frameless window off screen and, after the delay in seconds, writes it to a
// PNG file at path (taken as a file-system path). Returns at once; the file is the only
// outcome, and a failure leaves none, without a word. Takes view.
void draw(QWidget *view, const QString &path, double after);
// The same, with the window sized to what the view fits when it is placed and left so: the
// picture shows the view as placed, not fitted again.
void drawAsPlaced(QWidget *view, const QString &path, double after);

// The step that draw schedules: sizes window to what its content fits now (unless fitted is
// false), lays it out, writes the picture and takes the window off the screen.
void snapshot(QWidget *window, QWidget *content, const QString &path, bool fitted = true);

// The log of the check that runs now. Every change of the lines writes the whole file at path
// again, atomically: the lines joined by line feeds, then one more (a single line feed for no
// lines). A write that fails is passed over; the next change writes everything again.
QString path();
void setPath(const QString &path);
QStringList lines();
void setLines(const QStringList &lines);
void addLine(const QString &line);

// The main grid's table of the first window (in the order they showed) that shows one, looked
// up afresh each time; never the frozen pane's table.
GridTableView *table();
// The first main grid table in view's tree, depth first; a hidden widget's tree is passed over.
GridTableView *grid(QWidget *view);

// A cell of the grid's table: the column in display order (0 is the row number, the data
// columns follow) and the row of the rows on show, both from 0.
struct Spot {
    int column = 0;
    int row = 0;
};

// One key press, by the key codes the scripts use (125 Down, 124 Right, 53 Escape, 7 the
// letter x, 36 Return), handed to the open cell editor when it has the focus, else to the grid's
// table. Nothing without a grid, or for another code.
void key(quint16 code, const QString &characters, Qt::KeyboardModifiers flags = {});
// A press and a release at the centre of a cell, handed to the table's viewport; they complete
// inside the call. Nothing without a grid, or for a cell the table doesn't have.
void click(int column, int row, Qt::KeyboardModifiers flags = {});
// A press at from, a move to to and a release there.
void drag(Spot from, Spot to);

// Waits 0.35 s, then logs the table: a header ("== label: 3 of 12 rows, changes none, error
// none"), its columns with their types and its first 12 rows on show, NULL as "·" and a line
// feed inside a value as "⏎". Then clears the sheet's error, so the next note shows only a new
// one.
QCoro::Task<void> note(QString label, QPointer<Sheet> sheet);
// Logs "-- " and text.
void tell(const QString &text);
// The selection as the check lines give it: "rows 1...3 columns [2, 3]" for a block of cells,
// else "none, rows [0, 2]".
QString block(const Sheet &sheet);
// A wait on the event loop; one cut short counts as done.
QCoro::Task<void> rest(double seconds);
// Brings the grid's window to the front and waits until it is active, two seconds at most: a
// window that isn't active sends no focus-out, and an open cell editor commits on it.
QCoro::Task<void> activate();

// "renderWork": a walk through the grid's editing features on the table (or, with
// "renderWorkAs", on a copy exported beside its file in that format), logging the table after
// each step.
QCoro::Task<void> run(QPointer<Sheet> sheet, QString log);
// "renderInk": selections, clicks, a drag, Escape, a sort and a scroll, twice, each followed by
// a line saying whether every cell on screen was drawn in the selection ink exactly where it
// should be: in each cell of a selected row while the table has the focus and no block of cells
// is selected, and nowhere else.
QCoro::Task<void> ink(QPointer<Sheet> sheet, QString log);

} // namespace WorkCheck
