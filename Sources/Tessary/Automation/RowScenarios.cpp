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
    QStringList names;
    for (const ColumnInfo &column : sheet.base().columns)
        names.append(column.name);
    return names.join(u',');
}

// A cell written by a script: its stored text, or none when the edit was refused.
QCoro::Task<std::optional<QString>> type(QPointer<Sheet> sheet, qint64 row, int column,
                                         QString text)
{
    if (!sheet || Scripts::present(*sheet, {row}).isEmpty())
        co_return std::nullopt;
    try {
        auto editing = sheet->edit(row, column, text);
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
    sheet->setSelection(Scripts::present(*sheet, {0}));
    auto adding = sheet->addRow(false);
    const bool added = co_await std::move(adding);
    auto typing = type(sheet, 1, 1, QStringLiteral("Added row"));
    const std::optional<QString> typed = co_await std::move(typing);
    auto deleting = Scripts::deleteRows(sheet, {3, 4});
    const bool first = co_await std::move(deleting);
    auto deletingFirst = Scripts::deleteRows(sheet, {0});
    const bool second = co_await std::move(deletingFirst);
    auto undoing = Scripts::undo(sheet, 3, 0.3);
    if (!co_await std::move(undoing))
        co_return;
    auto redoing = Scripts::redo(sheet, 2, 0.3);
    if (!co_await std::move(redoing))
        co_return;
    auto saving = Scripts::save(sheet);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    Results::log(Results::format(
        u"rows: added %d typed %@ deleted %d %d saved %d rows %d dirty %d error %@",
        {Results::flag(added), Results::orNil(typed), Results::flag(first), Results::flag(second),
         Results::flag(saved), QString::number(sheet->base().rowCount),
         Results::flag(Scripts::unsaved(*sheet)), Results::failure(sheet->error())}));
}

QCoro::Task<void> columns(QPointer<Sheet> sheet, Settings *settings)
{
    if (!sheet)
        co_return;
    auto adding = sheet->addColumn(1);
    const std::optional<QString> added = co_await std::move(adding);
    auto typing = type(sheet, 0, 2, QStringLiteral("typed in new"));
    const std::optional<QString> typed = co_await std::move(typing);
    if (!sheet)
        co_return;
    auto renaming = sheet->renameColumn(1, QStringLiteral("renamed"));
    const bool renamed = co_await std::move(renaming);
    if (!sheet)
        co_return;
    auto moving = sheet->moveColumn(0, 3);
    const bool moved = co_await std::move(moving);
    if (!sheet)
        co_return;
    const QString before = names(*sheet);
    auto deleting = sheet->deleteColumn(0);
    const bool deleted = co_await std::move(deleting);
    auto undoing = Scripts::undo(sheet, 1, 0.4);
    if (!co_await std::move(undoing))
        co_return;
    const QString undone = names(*sheet);
    auto redoing = Scripts::redo(sheet, 1, 0.4);
    if (!co_await std::move(redoing))
        co_return;
    // The deleted column comes back, and stays.
    auto undoingAgain = Scripts::undo(sheet, 1, 0.4);
    if (!co_await std::move(undoingAgain))
        co_return;

    sheet->setSelection(Scripts::present(*sheet, {1}));
    auto addingRow = sheet->addRow(false);
    const bool row = co_await std::move(addingRow);
    auto typingRow = type(sheet, 2, 1, QStringLiteral("in the new row"));
    const std::optional<QString> inRow = co_await std::move(typingRow);
    auto deletingRow = Scripts::deleteRows(sheet, {4});
    const bool gone = co_await std::move(deletingRow);
    if (!sheet)
        co_return;
    if (!sheet->base().columns.isEmpty()) {
        QSet<QString> hidden = sheet->hidden();
        hidden.insert(sheet->base().columns.last().name);
        sheet->setHidden(hidden);
    }
    auto saving = Scripts::save(sheet, settings);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    Results::log(Results::format(
        u"columns: added %@ typed %@ renamed %d moved %d deleted %d before [%@] undone [%@] "
        u"same %d now [%@] row %d %@ gone %d saved %d dirty %d error %@",
        {Results::orNil(added), Results::orNil(typed), Results::flag(renamed), Results::flag(moved),
         Results::flag(deleted), Results::oneLine(before), Results::oneLine(undone),
         Results::flag(before == undone), Results::oneLine(names(*sheet)), Results::flag(row),
         Results::orNil(inRow), Results::flag(gone), Results::flag(saved),
         Results::flag(Scripts::unsaved(*sheet)), Results::failure(sheet->error())}));
}

QCoro::Task<void> append(QPointer<Sheet> sheet, QString path)
{
    if (!sheet || sheet->base().columns.size() < 2)
        co_return;
    const qint64 start = sheet->base().rowCount;
    const QString first = sheet->base().columns.at(0).name;
    const QString second = sheet->base().columns.at(1).name;
    qint64 added = -1;
    try {
        QList<QMap<QString, Cell>> rows{
            {{first, QStringLiteral("9001")}, {second, QStringLiteral("One")}},
            {{first, QStringLiteral("9002")}, {second, QStringLiteral("Two")}},
        };
        auto appending = sheet->appendRows(rows);
        added = co_await std::move(appending);
    } catch (const EngineError &) {
        added = -1;
    }
    if (!sheet)
        co_return;
    const qint64 after = sheet->base().rowCount;
    const qsizetype changes = sheet->changes().size();
    auto undoing = Scripts::undo(sheet, 1, 2);
    if (!co_await std::move(undoing))
        co_return;
    const qint64 undone = sheet->base().rowCount;
    const qsizetype undoneChanges = sheet->changes().size();
    auto redoing = Scripts::redo(sheet, 1, 2);
    if (!co_await std::move(redoing))
        co_return;
    QString last = QStringLiteral("?");
    try {
        auto reading = sheet->page(sheet->shown().rowCount - 2, 2);
        const Rows fetched = co_await std::move(reading);
        QStringList lines;
        for (const Row &values : fetched) {
            const Cell none;
            lines.append(Results::orNil(values.size() > 0 ? values.at(0) : none) + u' ' +
                         Results::orNil(values.size() > 1 ? values.at(1) : none));
        }
        last = lines.join(QLatin1StringView(" | "));
    } catch (const EngineError &) {
        last = QStringLiteral("?");
    }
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
