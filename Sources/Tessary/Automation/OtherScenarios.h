#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>
#include <QStringList>

class Settings;
class Sheet;

// Automation's scripts of one feature each: the approval of an agent's change, reading a file
// again with other options, a new table, a rename, switching tables and themes while counting
// grid views, and find and replace.
namespace OtherScenarios {

// "renderAsk": shows the sample change for approval and waits for the decision, which the
// approval panel itself makes in automation mode when "renderApprove" is given.
QCoro::Task<void> ask();
// "renderDelimiter": reads the table's file again with that delimiter and a header; one log
// line.
QCoro::Task<void> delimiter(QPointer<Sheet> sheet, QString text);
// "renderNewTable": makes a table from the sample draft of that variant; one line to the file
// "renderNewTableLog" names, when a table is current then.
QCoro::Task<void> newTable(QString variant, Settings *settings);
// "renderRename": renames the current table; one line to the file "renderRenameLog" names.
// Without a current table nothing happens.
void rename(const QString &name, Settings &settings);
// "renderCycle": selects each open table twice, then chooses four themes, counting the grid
// views alive after each; the lines go to the file at path.
QCoro::Task<void> cycle(QString path);
// "renderReplace": replaces the first piece with the second in column 1, undoes, redoes and
// saves ("renderNoSave" skips it); one log line, then find and replace opens on that column.
QCoro::Task<void> replace(QPointer<Sheet> sheet, QStringList pieces, Settings *settings);

} // namespace OtherScenarios
