#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>

class Settings;
class Sheet;

// What the scenario scripts share.
namespace Scripts {

// A pause of the script; one cut short counts as done.
QCoro::Task<void> pause(double seconds);

// The rows a script names that the table shows: a short table lacks the later ones, and a
// command must never be asked about rows that aren't there.
QList<qint64> present(const Sheet &sheet, QList<qint64> rows);
// Deletes the rows of those named that are there; false, asking nothing, when none are.
QCoro::Task<bool> deleteRows(QPointer<Sheet> sheet, QList<qint64> rows);
// Whether the table holds what a save would keep: changes in its log, or rows of a new table.
bool unsaved(const Sheet &sheet);
// Undoes (or, with redoing, redoes) that many steps at once, then pauses; false when the table
// is gone by then.
QCoro::Task<bool> undo(QPointer<Sheet> sheet, int times, double seconds, bool redoing = false);
QCoro::Task<bool> redo(QPointer<Sheet> sheet, int times, double seconds);
// Saves the table alone; false when it is gone. Given the settings, "renderNoSave" reading true
// skips the save, which then counts as not done.
QCoro::Task<bool> save(QPointer<Sheet> sheet, const Settings *settings = nullptr);

} // namespace Scripts
