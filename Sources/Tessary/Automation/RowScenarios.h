#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

class Settings;
class Sheet;

// Automation's scripts of row and column editing on one table: a fixed run of commands with
// undo and redo between them, each answer written into one result. A failing command never
// stops a script.
namespace RowScenarios {

// "renderRows": adds a row, types into it, deletes rows, undoes and redoes, saves; one log
// line.
QCoro::Task<void> rows(QPointer<Sheet> sheet);
// "renderColumns": adds, types into, renames, moves and deletes a column with undo and redo,
// then a row, a hidden column and a save ("renderNoSave" skips it); one log line.
QCoro::Task<void> columns(QPointer<Sheet> sheet, Settings *settings);
// "renderAppend": appends two rows by column name, undoes, redoes and reads the last rows;
// the result goes to the file at path. A table of fewer than two columns gets no result.
QCoro::Task<void> append(QPointer<Sheet> sheet, QString path);

} // namespace RowScenarios
