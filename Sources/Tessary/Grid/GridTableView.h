#pragma once

#include "Grid/GridView.h"
#include "Look/GridCell.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

// A table of the grid: the main one, or the frozen columns' one (isPinned). Keys, clicks, drags
// and the Edit commands go to the coordinator; Qt's own edit triggers, Tab handling, keyboard
// search and drag selection are off. No widget per cell: the delegate stamps one cell view.
class GridHeaderView;

class GridTableView final : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);
    ~GridTableView() override;

    // Tables in existence; automation mode logs it.
    static int alive();

    QPointer<GridView::Coordinator> grid;
    bool isPinned = false;

    GridHeaderView *heading() const;

    // Row height, stripes and ground from the look.
    Q_INVOKABLE void applyLook();

    void copy();
    void cut();
    void paste();
    void deleteSelection();
    void selectAllRows();
    // Whether the Edit menu's commands apply now.
    bool canCopy() const;
    bool canCut() const;
    bool canPaste() const;
    bool canDelete() const;

    // Public for the coordinator, which scrolls in whole rows, and scrolls to columns a reset
    // has just added, before Qt's delayed layout has grown the scroll range.
    using QTableView::updateGeometries;
    using QTableView::visualRect;

    // The background style each cell on screen was last drawn with, by row and model column:
    // what automation's check of the selection ink reads. None for a cell not drawn since its
    // row came into view. The delegate notes it; rows that leave the screen are let go.
    std::optional<GridCell::BackgroundStyle> inked(int row, int column) const;
    void noteInk(int row, int column, GridCell::BackgroundStyle style);

Q_SIGNALS:
    // Space on one row: show or hide the row inspector.
    void inspectorToggled();
    // A Ctrl-click on a link.
    void linkOpened(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &search) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    // The sheet's row under a height in the viewport; -1 when none.
    qint64 sheetRowAt(int y) const;
    // The sheet's row a move of the table's own cursor goes to from the current row.
    qint64 movedRow(CursorAction action, Qt::KeyboardModifiers modifiers) const;
    // A Shift-move of the table's own cursor while the tables hold a window: whether it was one.
    bool extendRows(QKeyEvent *event);
    bool cellKey(QKeyEvent *event);
    // Copy, cut, paste and select all: whether the key was one.
    bool editCommand(QKeyEvent *event);
    // The rows Page Up and Page Down move the cell cursor by: a view's height, less one row.
    qint64 pageRows() const;
    void dragTick();
    void dragTo(bool periodic);

    QHash<QPoint, GridCell::BackgroundStyle> m_ink;
    bool m_dragging = false;
    bool m_dragMoved = false;
    QPoint m_dragAt;
    QTimer *m_dragTimer = nullptr;
};

// Draws a cell of the grid through the coordinator's one cell view, with the row's themed
// selection and the cell cursor's block.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridTableView *table);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    GridTableView *m_table;
};
