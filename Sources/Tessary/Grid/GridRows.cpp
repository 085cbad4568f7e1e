/*
 * Carries out copying, pasting, clearing and deleting for the selected rows or cell block. The
 * plain functions read the selection or clipboard at once and pass the values to a coroutine, so
 * later changes don't affect work under way. After a wait, the coroutines that still need the grid
 * or sheet check that it exists.
 */
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"

#include "Model/App/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>

void GridView::Coordinator::copySelection(bool wholeRows, std::function<void()> then)
{
    const QList<qint64> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const auto block = m_sheet.cells();
    // Without a block, or when whole rows are asked for, the columns on show are copied in their
    // displayed order.
    const QList<int> columns = !wholeRows && block ? block->columns : order();
    copyTask(rows, columns, std::move(then));
}

QCoro::Task<void> GridView::Coordinator::copyTask(QList<qint64> rows, QList<int> columns,
                                                  std::function<void()> then)
{
    QPointer<GridView::Coordinator> self(this);
    auto making = m_sheet.plainText(rows, columns);
    const std::optional<QString> text = co_await std::move(making);
    if (!self)
        co_return;
    if (!text) {
        QApplication::beep();
        co_return;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(*text);
    // Runs just after the clipboard holds the text, so a caller can safely build on a finished
    // copy; a failed one skips it.
    if (then)
        then();
}

void GridView::Coordinator::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    pasteTask(text);
}

QCoro::Task<void> GridView::Coordinator::pasteTask(QString text)
{
    QPointer<GridView::Coordinator> self(this);
    auto pasting = m_sheet.paste(text);
    const std::optional<Sheet::Cells> block = co_await std::move(pasting);
    if (!self)
        co_return;
    if (!block) {
        QApplication::beep();
        co_return;
    }
    // Syncing comes first because the checks below compare the pasted block with m_rowCount.
    sync();
    if (!block->columns.isEmpty() && block->rows.hi < m_rowCount) {
        anchor = Spot{block->rows.lo, block->columns.first()};
        reach = Spot{block->rows.hi, block->columns.last()};
        showCells();
    }
    if (table && block->rows.lo < m_rowCount)
        showRow(block->rows.lo);
}

void GridView::Coordinator::clearBlock()
{
    clearTask();
}

QCoro::Task<void> GridView::Coordinator::clearTask()
{
    auto clearing = m_sheet.clearCells();
    co_await std::move(clearing);
}

void GridView::Coordinator::deleteSelection()
{
    const QList<qint64> rows = selectedRows();
    if (!m_sheet.canChangeRows() || rows.isEmpty())
        return;
    deleteTask(rows);
}

QCoro::Task<void> GridView::Coordinator::deleteTask(QList<qint64> rows)
{
    QPointer<Sheet> sheet(&m_sheet);
    auto asking = m_dialogs.confirmDeleting(rows.size());
    // The rows were fixed before the question, so those counted in it are those deleted.
    if (!co_await std::move(asking) || !sheet)
        co_return;
    auto deleting = sheet->deleteRows(rows);
    co_await std::move(deleting);
}
