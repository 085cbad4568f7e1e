#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class Dialogs;
class GridTableView;
class QHeaderView;
class QScrollBar;
class Sheet;

// One sheet in a table: the main table, the frozen pane laid over its left edge with a table of
// its own for the frozen columns, and the coordinator that feeds both from the sheet.
class GridView final : public QWidget {
    Q_OBJECT
public:
    class Coordinator;

    // dialogs: where the grid's questions (deleting many rows, a column's name) are answered.
    GridView(Sheet &sheet, Dialogs &dialogs, QWidget *parent = nullptr);
    ~GridView() override;

    Coordinator &coordinator() const { return *m_coordinator; }
    GridTableView *table() const { return m_table; }
    GridTableView *pinned() const { return m_pinned; }
    QWidget *pane() const { return m_pane; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void makePane();
    void connectHeading(GridTableView *table);
    void connectScrolling();
    void connectSheet(Sheet &sheet);

    std::unique_ptr<Coordinator> m_coordinator;
    GridTableView *m_table = nullptr;
    GridTableView *m_pinned = nullptr;
    QWidget *m_pane = nullptr;
    QWidget *m_edge = nullptr;
    // The rows' scroll bar while the tables hold a window of the rows.
    QScrollBar *m_rows = nullptr;
};
