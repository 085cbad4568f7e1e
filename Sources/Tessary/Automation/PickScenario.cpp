/*
 * Puts one table through a chain of row operations and logs the results as a single line. Three
 * coroutines run in turn, each returning a Picked with more of its fields set, or nothing when its
 * part can't be finished, which ends the run without a line. Their order matters: the last one
 * undoes two steps and counts on the duplicate and the fill from the first still being the newest
 * changes, which holds because hiding and keeping rows add none.
 */
#include "Automation/PickScenario.h"

#include "Automation/Results.h"
#include "Automation/Scripts.h"
#include "Model/Sheet/Sheet.h"

namespace PickScenario {

QString figures(const Engine::Figures &figures, const std::optional<ColumnInfo> &column)
{
    return (column ? Results::oneLine(column->name) : QStringLiteral("?")) + QStringLiteral(" n") +
           QString::number(figures.count) + QStringLiteral(" sum ") + Results::number(figures.sum) +
           QStringLiteral(" avg ") + Results::number(figures.average) + QStringLiteral(" min ") +
           Results::number(figures.least) + QStringLiteral(" max ") + Results::number(figures.most);
}

namespace {

// What the log line tells, gathered step by step.
struct Picked {
    QString figured;
    std::optional<QString> markdown;
    bool duplicated = false;
    // The table's row count after the duplicate: 10 rows with two duplicated give 12.
    qint64 rows = 0;
    bool filled = false;
    // This and the next two count the rows on show after a step, not the rows it took away. From
    // 12 rows, hiding the first leaves 11, keeping three leaves 3 and showing all gives 12 again.
    qint64 hidden = 0;
    qint64 kept = 0;
    qint64 all = 0;
    // The table's row count with the fill and the duplicate both taken back, 10 in the same
    // example; a fill changes no row count.
    qint64 undone = 0;
    qsizetype changes = 0;
    bool saved = false;
};

// The selection's figures and Markdown copy, a duplicate and a fill down, the last undone and
// done again; none when the table is gone.
QCoro::Task<std::optional<Picked>> changing(QPointer<Sheet> sheet)
{
    Picked picked;
    // These are the figures of the selection pick made half a second earlier, so they are read
    // before any step changes the table.
    picked.figured =
        sheet->figures() ? figures(*sheet->figures(), sheet->figured()) : QStringLiteral("none");
    auto copying = sheet->text(Scripts::present(*sheet, {0, 1}), RowText::Format::markdown);
    picked.markdown = co_await std::move(copying);
    if (!sheet)
        co_return std::nullopt;
    // The rows are worked out again after the wait, since the table may have changed meanwhile. An
    // empty list skips the duplicate and leaves its flag false.
    if (const QList<qint64> rows = Scripts::present(*sheet, {0, 1}); !rows.isEmpty()) {
        auto duplicating = sheet->duplicateRows(rows);
        picked.duplicated = co_await std::move(duplicating);
    }
    if (!sheet)
        co_return std::nullopt;
    picked.rows = sheet->base().rowCount;
    if (const QList<qint64> block = Scripts::present(*sheet, {0, 1, 2}); !block.isEmpty()) {
        auto filling = sheet->fillDown(block, 1);
        picked.filled = co_await std::move(filling);
    }
    // This takes back the fill alone and then puts it back, so both changes are in place again for
    // the later undo of two steps.
    auto undoing = Scripts::undo(sheet, 1, 0.5);
    if (!co_await std::move(undoing))
        co_return std::nullopt;
    auto redoing = Scripts::redo(sheet, 1, 0.5);
    if (!co_await std::move(redoing))
        co_return std::nullopt;
    co_return picked;
}

// The rows shown after hiding the first, keeping three and showing all again; none when the
// table is gone.
QCoro::Task<std::optional<Picked>> hidingAndKeeping(QPointer<Sheet> sheet, Picked picked)
{
    if (const QList<qint64> first = Scripts::present(*sheet, {0}); !first.isEmpty()) {
        auto hiding = sheet->hide(first);
        co_await std::move(hiding);
    }
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return std::nullopt;
    // shown counts the rows on show while base counts the table's, so only shown can tell what
    // hiding did.
    picked.hidden = sheet->shown().rowCount;
    if (const QList<qint64> kept = Scripts::present(*sheet, {0, 1, 2}); !kept.isEmpty()) {
        auto keeping = sheet->keepOnly(kept);
        co_await std::move(keeping);
    }
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return std::nullopt;
    picked.kept = sheet->shown().rowCount;
    // Unlike hide and keepOnly this gives nothing to await, so the pause alone leaves time for the
    // rows to come back before they are counted.
    sheet->showAllRows();
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return std::nullopt;
    picked.all = sheet->shown().rowCount;
    co_return picked;
}

// The fill and the duplicate undone and done again, then the save; none when the table is
// gone. Hiding and keeping rows are no changes of the log.
QCoro::Task<std::optional<Picked>> undoingAndSaving(QPointer<Sheet> sheet, Settings *settings,
                                                    Picked picked)
{
    // Two steps, the fill first and then the duplicate under it, which should bring the row count
    // back to where the run began.
    auto undoingBoth = Scripts::undo(sheet, 2, 0.5);
    if (!co_await std::move(undoingBoth))
        co_return std::nullopt;
    picked.undone = sheet->base().rowCount;
    auto redoingBoth = Scripts::redo(sheet, 2, 0.5);
    if (!co_await std::move(redoingBoth))
        co_return std::nullopt;
    // Counted after the redo, so both changes are in the log again, and before the save, which
    // might alter it.
    picked.changes = sheet->changes().size();
    auto saving = Scripts::save(sheet, settings);
    picked.saved = co_await std::move(saving);
    if (!sheet)
        co_return std::nullopt;
    co_return picked;
}

} // namespace

QCoro::Task<void> pick(QPointer<Sheet> sheet, Settings *settings)
{
    if (!sheet)
        co_return;
    sheet->setSelection(Scripts::present(*sheet, {0, 1, 2, 3}));
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return;
    auto changed = changing(sheet);
    std::optional<Picked> picked = co_await std::move(changed);
    if (!picked)
        co_return;
    // Each stage gets a copy of what is gathered so far and its answer replaces the old one, so an
    // empty answer must be caught before the next stage reads it.
    auto hid = hidingAndKeeping(sheet, *picked);
    picked = co_await std::move(hid);
    if (!picked)
        co_return;
    auto saved = undoingAndSaving(sheet, settings, *picked);
    picked = co_await std::move(saved);
    if (!picked)
        co_return;
    sheet->setSelection(Scripts::present(*sheet, {1, 2, 3, 4}));
    // The values fill the placeholders by position, twelve of each, so a new field has to go in at
    // the same place in both.
    Results::log(Results::format(
        u"pick: figures [%@] markdown [%@] duplicated %d rows %d filled %d hidden %d kept %d "
        u"all %d undone %d changes %d saved %d error %@",
        {picked->figured, Results::orNil(picked->markdown), Results::flag(picked->duplicated),
         QString::number(picked->rows), Results::flag(picked->filled),
         QString::number(picked->hidden), QString::number(picked->kept),
         QString::number(picked->all), QString::number(picked->undone),
         QString::number(picked->changes), Results::flag(picked->saved),
         Results::failure(sheet->error())}));
}

} // namespace PickScenario
