#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

#include <array>

class Settings;
class Sheet;

// Automation's short steps that act on the grid's views directly, so that the window's picture
// shows what a person's hands would leave: a cell being typed into, a column dragged inside the
// frozen pane, the table scrolled sideways past the frozen columns, a block of cells selected
// and pasted into, a search in the JSON structure. Rows a short table lacks are passed over.
namespace GridSteps {

// "renderEdit": opens the editor of the cell in table column 2 of row 0 in the first visible
// window's grid, puts the text in and takes the focus away, which ends the edit as every edit
// ends. Logs "edit: no cell" when that window has no grid or the grid no such cell.
QCoro::Task<void> edit(QString text);
// "renderFreezeDrag": moves the frozen pane's table column 1 to place 3 and a second later
// writes four lines to path: the columns before, the pane's and the main table's titles and
// the columns with the count of changes after. "no frozen pane" when the pane shows fewer than
// four table columns.
void freezeDrag(const QString &path, QPointer<Sheet> sheet);
// "renderFreeze": selects rows 14 and 15, scrolls the main table by "renderScrollX" and
// "renderScrollY" points and lays the frozen pane out again.
void scroll(const Settings &settings);
// "renderCells": puts the cell cursor on (row, column) of the first two numbers and stretches
// it to the last two, columns counted as the grid's data columns from 0; then, with
// "renderPaste", pastes that text into the current table.
void cells(std::array<int, 4> numbers, const Settings &settings);
// "renderFind": the text the table's JSON structure searches for; nothing without one.
void find(QPointer<Sheet> sheet, const QString &text);

} // namespace GridSteps
