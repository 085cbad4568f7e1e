/*
 * Wraps table commands so that a scenario can call them on a table that may be closed or too
 * short. Each coroutine tests the table before using it and answers false when it is gone. Undo
 * and redo share one body, which returns only once the queued work is done.
 */
#include "Automation/Scripts.h"

#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include <chrono>

namespace Scripts {

QCoro::Task<void> pause(double seconds)
{
    // Fractions of a millisecond are cut off.
    co_await QCoro::sleepFor(std::chrono::milliseconds(qint64(seconds * 1000)));
}

QList<qint64> present(const Sheet &sheet, QList<qint64> rows)
{
    const qint64 count = sheet.shown().rowCount;
    // With 4 rows on show, {3, 4} becomes {3}.
    rows.removeIf([count](qint64 row) { return row < 0 || row >= count; });
    return rows;
}

QCoro::Task<bool> deleteRows(QPointer<Sheet> sheet, QList<qint64> rows)
{
    if (!sheet)
        co_return false;
    const QList<qint64> there = present(*sheet, rows);
    if (there.isEmpty())
        co_return false;
    auto deleting = sheet->deleteRows(there);
    co_return co_await std::move(deleting);
}

bool unsaved(const Sheet &sheet)
{
    return !sheet.changes().isEmpty() || (sheet.isUntitled() && sheet.holdsRows());
}

QCoro::Task<bool> undo(QPointer<Sheet> sheet, int times, double seconds, bool redoing)
{
    if (!sheet)
        co_return false;
    // The steps are requested back to back, with no wait between them.
    for (int step = 0; step < times; ++step) {
        if (redoing)
            sheet->redo();
        else
            sheet->undo();
    }
    co_await pause(seconds);
    // A loaded machine may take longer than the pause: the steps must be done when it ends.
    if (sheet) {
        // The table is tested again because it may have closed during the pause.
        QFuture<void> last = sheet->queued();
        co_await last;
    }
    co_return !sheet.isNull();
}

QCoro::Task<bool> redo(QPointer<Sheet> sheet, int times, double seconds)
{
    return undo(sheet, times, seconds, true);
}

QCoro::Task<bool> save(QPointer<Sheet> sheet, const Settings *settings)
{
    // Without settings the save always goes ahead.
    if (!sheet || (settings && settings->boolean(QStringLiteral("renderNoSave"))))
        co_return false;
    auto saving = sheet->save({});
    co_return co_await std::move(saving);
}

} // namespace Scripts
