/*
 * Runs fixed editing scripts against one live table and reports what each command answered. Every
 * script is a coroutine that awaits one command before it starts the next, so row and column
 * positions refer to the table as the earlier steps left it. The table may be closed during an
 * await, which is why it is held by QPointer and tested again before it is used directly. A script
 * whose table has gone ends without a result, while a refused command is only noted in the result.
 */
#include "Automation/RowScenarios.h"

#include "Automation/Results.h"
#include "Automation/Scripts.h"
#include "Base/EngineError.h"
#include "Model/Sheet/Sheet.h"

#include <QStringList>

namespace RowScenarios {

namespace {

// The table's column names in order, as the column script compares them.
QString names(const Sheet &sheet)
{
    // The order is part of the text, so two of these are equal only when the same columns stand in
    // the same places.
    QStringList names;
    for (const ColumnInfo &column : sheet.base().columns)
        names.append(column.name);
    return names.join(u',');
}

// A cell written by a script: its stored text, or none when the edit was refused.
QCoro::Task<std::optional<QString>> type(QPointer<Sheet> sheet, qint64 row, int column,
                                         QString text)
{
    // The row is checked against the rows on show, so a short table answers none without edit
    // being called.
    if (!sheet || Scripts::present(*sheet, {row}).isEmpty())
        co_return std::nullopt;
    try {
        auto editing = sheet->edit(row, column, text);
        // The await stays inside the try: a refused edit throws when its result is taken, not only
        // when it is called.
        co_return co_await std::move(editing);
    } catch (const EngineError &) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<void> rows(QPointer<Sheet> sheet)
{
    if (!sheet)
        co_return;
    // On an empty table present drops row 0 and the selection becomes empty.
    sheet->setSelection(Scripts::present(*sheet, {0}));
    auto adding = sheet->addRow(false);
    const bool added = co_await std::move(adding);
    // No test of the table is needed between these steps, as type, deleteRows and undo each make
    // their own. The typing goes to row 1 whatever addRow answered.
    auto typing = type(sheet, 1, 1, QStringLiteral("Added row"));
    const std::optional<QString> typed = co_await std::move(typing);
    auto deleting = Scripts::deleteRows(sheet, {3, 4});
    const bool first = co_await std::move(deleting);
    auto deletingFirst = Scripts::deleteRows(sheet, {0});
    const bool second = co_await std::move(deletingFirst);
    // Three steps back and two forward: where there are that many steps, the table is saved one
    // step short of where the edits left it.
    auto undoing = Scripts::undo(sheet, 3, 0.3);
    if (!co_await std::move(undoing))
        co_return;
    auto redoing = Scripts::redo(sheet, 2, 0.3);
    if (!co_await std::move(redoing))
        co_return;
    // No settings are handed over, so "renderNoSave" has no effect on this script.
    auto saving = Scripts::save(sheet);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    // Values meet their placeholders by position alone. A new placeholder needs its value at the
    // same place in the list, or every later answer shifts by one.
    Results::log(Results::format(
        u"rows: added %d typed %@ deleted %d %d saved %d rows %d dirty %d error %@",
        {Results::flag(added), Results::orNil(typed), Results::flag(first), Results::flag(second),
         Results::flag(saved), QString::number(sheet->base().rowCount),
         Results::flag(Scripts::unsaved(*sheet)), Results::failure(sheet->error())}));
}

namespace {

// What the column script's log line tells, gathered step by step.
struct ColumnsSeen {
    // The text addColumn answered with; none is logged as "nil".
    std::optional<QString> added;
    // None both when the edit was refused and when row 0 isn't on show.
    std::optional<QString> typed;
    bool renamed = false;
    bool moved = false;
    bool deleted = false;
    // The column names after the move and just before the delete, to be compared with undone.
    QString before;
    // The names after the first undo of the delete. The log's "same" is 1 only if they equal
    // before, order included.
    QString undone;
    bool row = false;
    // The text typed at row 2 after the row was added, or none.
    std::optional<QString> inRow;
    // Whether deleting row 4 succeeded; it stays false on a table that shows fewer than five rows.
    bool gone = false;
};

// A column added and typed in, one renamed, one moved and one deleted, whose undo brings it
// back for good; none when the table is gone.
QCoro::Task<std::optional<ColumnsSeen>> columnEdits(QPointer<Sheet> sheet)
{
    ColumnsSeen seen;
    // The table is used untested here: a QCoro task runs at once up to its first suspension, so
    // the caller's check still holds.
    auto adding = sheet->addColumn(1);
    seen.added = co_await std::move(adding);
    auto typing = type(sheet, 0, 2, QStringLiteral("typed in new"));
    seen.typed = co_await std::move(typing);
    if (!sheet)
        co_return std::nullopt;
    auto renaming = sheet->renameColumn(1, QStringLiteral("renamed"));
    seen.renamed = co_await std::move(renaming);
    if (!sheet)
        co_return std::nullopt;
    auto moving = sheet->moveColumn(0, 3);
    seen.moved = co_await std::move(moving);
    if (!sheet)
        co_return std::nullopt;
    // Taken after the move, so the comparison covers the delete and its undo alone.
    seen.before = names(*sheet);
    auto deleting = sheet->deleteColumn(0);
    seen.deleted = co_await std::move(deleting);
    // undo tests the table itself, and its true answer means that the table is still there for the
    // names read next.
    auto undoing = Scripts::undo(sheet, 1, 0.4);
    if (!co_await std::move(undoing))
        co_return std::nullopt;
    seen.undone = names(*sheet);
    auto redoing = Scripts::redo(sheet, 1, 0.4);
    if (!co_await std::move(redoing))
        co_return std::nullopt;
    // The deleted column comes back, and stays.
    auto undoingAgain = Scripts::undo(sheet, 1, 0.4);
    if (!co_await std::move(undoingAgain))
        co_return std::nullopt;
    co_return seen;
}

// A row added and typed in among the changed columns, another deleted, and the last column
// hidden; none when the table is gone.
QCoro::Task<std::optional<ColumnsSeen>> rowEdits(QPointer<Sheet> sheet, ColumnsSeen seen)
{
    // As in columnEdits, the caller has just made sure of the table. The selection is set before
    // addRow, which is given no position.
    sheet->setSelection(Scripts::present(*sheet, {1}));
    auto addingRow = sheet->addRow(false);
    seen.row = co_await std::move(addingRow);
    auto typingRow = type(sheet, 2, 1, QStringLiteral("in the new row"));
    seen.inRow = co_await std::move(typingRow);
    auto deletingRow = Scripts::deleteRows(sheet, {4});
    seen.gone = co_await std::move(deletingRow);
    if (!sheet)
        co_return std::nullopt;
    if (!sheet->base().columns.isEmpty()) {
        // The set is extended from the current one, so columns that were already hidden stay
        // hidden.
        QSet<QString> hidden = sheet->hidden();
        hidden.insert(sheet->base().columns.last().name);
        sheet->setHidden(hidden);
    }
    co_return seen;
}

} // namespace

QCoro::Task<void> columns(QPointer<Sheet> sheet, Settings *settings)
{
    if (!sheet)
        co_return;
    auto editingColumns = columnEdits(sheet);
    std::optional<ColumnsSeen> seen = co_await std::move(editingColumns);
    if (!seen)
        co_return;
    // The answers so far are passed in by value and come back completed, so one log line can tell
    // of both halves.
    auto editingRows = rowEdits(sheet, *seen);
    seen = co_await std::move(editingRows);
    if (!seen)
        co_return;
    // With "renderNoSave" on, nothing is saved and the line reads "saved 0", the same as for a
    // save that failed.
    auto saving = Scripts::save(sheet, settings);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    Results::log(Results::format(
        u"columns: added %@ typed %@ renamed %d moved %d deleted %d before [%@] undone [%@] "
        u"same %d now [%@] row %d %@ gone %d saved %d dirty %d error %@",
        {Results::orNil(seen->added), Results::orNil(seen->typed), Results::flag(seen->renamed),
         Results::flag(seen->moved), Results::flag(seen->deleted), Results::oneLine(seen->before),
         Results::oneLine(seen->undone), Results::flag(seen->before == seen->undone),
         Results::oneLine(names(*sheet)), Results::flag(seen->row), Results::orNil(seen->inRow),
         Results::flag(seen->gone), Results::flag(saved), Results::flag(Scripts::unsaved(*sheet)),
         Results::failure(sheet->error())}));
}

namespace {

// Two rows appended with values in the first two columns; how many were added, -1 when the
// append failed.
QCoro::Task<qint64> appendTwo(QPointer<Sheet> sheet, QString first, QString second)
{
    try {
        // Cells are keyed by column name, not position, so both names must be those of the table
        // at the time of the call.
        QList<QMap<QString, Cell>> rows{
            {{first, QStringLiteral("9001")}, {second, QStringLiteral("One")}},
            {{first, QStringLiteral("9002")}, {second, QStringLiteral("Two")}},
        };
        auto appending = sheet->appendRows(rows);
        co_return co_await std::move(appending);
    } catch (const EngineError &) {
        // The script goes on after this: the result then reads "added -1", and undo and redo still
        // run.
        co_return -1;
    }
}

// The first two cells of the last two rows on show, "?" when they can't be read.
QCoro::Task<QString> lastTwo(QPointer<Sheet> sheet)
{
    try {
        // With 12 rows on show this asks for page(10, 2). The count is of the rows shown, which
        // may differ from the base count that append reports.
        auto reading = sheet->page(sheet->shown().rowCount - 2, 2);
        const Rows fetched = co_await std::move(reading);
        QStringList lines;
        for (const Row &values : fetched) {
            const Cell none;
            // A row with fewer than two cells gives "nil" for those it lacks. When the appended
            // rows are the last on show, the text is "9001 One | 9002 Two".
            lines.append(Results::orNil(values.size() > 0 ? values.at(0) : none) + u' ' +
                         Results::orNil(values.size() > 1 ? values.at(1) : none));
        }
        co_return lines.join(QLatin1StringView(" | "));
    } catch (const EngineError &) {
        co_return QStringLiteral("?");
    }
}

} // namespace

QCoro::Task<void> append(QPointer<Sheet> sheet, QString path)
{
    if (!sheet || sheet->base().columns.size() < 2)
        co_return;
    // The counts are taken as the script goes, since each later step changes them. A table of 10
    // rows on which everything works gives start 10, added 2, rows 12, undone 10 and redone 12.
    const qint64 start = sheet->base().rowCount;
    auto appending =
        appendTwo(sheet, sheet->base().columns.at(0).name, sheet->base().columns.at(1).name);
    const qint64 added = co_await std::move(appending);
    if (!sheet)
        co_return;
    const qint64 after = sheet->base().rowCount;
    // The size of the change log is kept beside the row count, so the result shows whether the
    // undo shortened the log as well as the table.
    const qsizetype changes = sheet->changes().size();
    auto undoing = Scripts::undo(sheet, 1, 2);
    if (!co_await std::move(undoing))
        co_return;
    const qint64 undone = sheet->base().rowCount;
    const qsizetype undoneChanges = sheet->changes().size();
    auto redoing = Scripts::redo(sheet, 1, 2);
    if (!co_await std::move(redoing))
        co_return;
    auto reading = lastTwo(sheet);
    const QString last = co_await std::move(reading);
    if (!sheet)
        co_return;
    const QString result =
        QStringLiteral("start ") + QString::number(start) + QStringLiteral(" added ") +
        QString::number(added) + QStringLiteral(" rows ") + QString::number(after) +
        QStringLiteral(" changes ") + QString::number(changes) + QStringLiteral(" undone ") +
        QString::number(undone) + QStringLiteral(" changes ") + QString::number(undoneChanges) +
        QStringLiteral(" redone ") + QString::number(sheet->base().rowCount) +
        QStringLiteral(" last [") + last + QStringLiteral("] error ") +
        Results::failure(sheet->error());
    Results::write(path, result);
}

} // namespace RowScenarios
