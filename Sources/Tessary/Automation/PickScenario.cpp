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

QCoro::Task<void> pick(QPointer<Sheet> sheet, Settings *settings)
{
    if (!sheet)
        co_return;
    sheet->setSelection(Scripts::present(*sheet, {0, 1, 2, 3}));
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return;
    const QString figured =
        sheet->figures() ? figures(*sheet->figures(), sheet->figured()) : QStringLiteral("none");

    auto copying = sheet->text(Scripts::present(*sheet, {0, 1}), RowText::Format::markdown);
    const std::optional<QString> markdown = co_await std::move(copying);
    if (!sheet)
        co_return;
    bool duplicated = false;
    if (const QList<qint64> rows = Scripts::present(*sheet, {0, 1}); !rows.isEmpty()) {
        auto duplicating = sheet->duplicateRows(rows);
        duplicated = co_await std::move(duplicating);
    }
    if (!sheet)
        co_return;
    const qint64 rows = sheet->base().rowCount;
    bool filled = false;
    if (const QList<qint64> block = Scripts::present(*sheet, {0, 1, 2}); !block.isEmpty()) {
        auto filling = sheet->fillDown(block, 1);
        filled = co_await std::move(filling);
    }
    auto undoing = Scripts::undo(sheet, 1, 0.5);
    if (!co_await std::move(undoing))
        co_return;
    auto redoing = Scripts::redo(sheet, 1, 0.5);
    if (!co_await std::move(redoing))
        co_return;

    if (const QList<qint64> first = Scripts::present(*sheet, {0}); !first.isEmpty()) {
        auto hiding = sheet->hide(first);
        co_await std::move(hiding);
    }
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return;
    const qint64 hidden = sheet->shown().rowCount;
    if (const QList<qint64> kept = Scripts::present(*sheet, {0, 1, 2}); !kept.isEmpty()) {
        auto keeping = sheet->keepOnly(kept);
        co_await std::move(keeping);
    }
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return;
    const qint64 kept = sheet->shown().rowCount;
    sheet->showAllRows();
    co_await Scripts::pause(0.5);
    if (!sheet)
        co_return;
    const qint64 all = sheet->shown().rowCount;

    // The fill and the duplicate; hiding and keeping rows are no changes of the log.
    auto undoingBoth = Scripts::undo(sheet, 2, 0.5);
    if (!co_await std::move(undoingBoth))
        co_return;
    const qint64 undone = sheet->base().rowCount;
    auto redoingBoth = Scripts::redo(sheet, 2, 0.5);
    if (!co_await std::move(redoingBoth))
        co_return;
    const qsizetype changes = sheet->changes().size();
    auto saving = Scripts::save(sheet, settings);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    sheet->setSelection(Scripts::present(*sheet, {1, 2, 3, 4}));
    Results::log(Results::format(
        u"pick: figures [%@] markdown [%@] duplicated %d rows %d filled %d hidden %d kept %d "
        u"all %d undone %d changes %d saved %d error %@",
        {figured, Results::orNil(markdown), Results::flag(duplicated), QString::number(rows),
         Results::flag(filled), QString::number(hidden), QString::number(kept),
         QString::number(all), QString::number(undone), QString::number(changes),
         Results::flag(saved), Results::failure(sheet->error())}));
}

} // namespace PickScenario
