#pragma once

#include "Engine/TextChange.h"
#include "Grid/GridView.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/Sheet/Sheet.h"
#include "Text/RowText.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "Look/GridCell.h"
class QHeaderView;
class QMenu;
class QScrollBar;

// The data source of the grid's two tables over one sheet: the only place that turns the
// sheet's state into what the tables show. It never reads the whole table: pages of 200 rows
// near the visible ones are read one at a time, at most 40 are kept, and all are forgotten when
// the sheet's rows or values change. Table column 0 is the row number; column i + 1 shows the
// shown relation's column i (identifier "c" + i).
class GridView::Coordinator final : public QAbstractTableModel {
public:
    struct Spot {
        qint64 row = 0;
        int column = 0;
        friend bool operator==(const Spot &, const Spot &) = default;
    };

    static constexpr int pageSize = 200;
    static constexpr int margin = 100;
    static constexpr int maxPages = 40;
    static inline const QString numberID = QStringLiteral("#");
    static inline const QString cellID = QStringLiteral("cell");
    // The page-read log ("logGrid"), read once.
    static bool logs();

    Coordinator(Sheet &sheet, Dialogs &dialogs);
    ~Coordinator() override;

    Sheet &sheet() const { return m_sheet; }
    Dialogs &dialogs() const { return m_dialogs; }
    // The one line that says why typing into a cell of the column changes nothing.
    static QString whyNotEditable(const Sheet &sheet, const ColumnInfo &column);

    // Wiring, by the grid view.
    QPointer<GridTableView> table;
    QPointer<GridTableView> pinned;
    QPointer<QHeaderView> pinnedHeader;
    QPointer<QWidget> pinnedEdge;
    QPointer<QWidget> pane;

    // Synchronisation and the page cache.
    void sync();
    // The sheet counted its rows on show after their first page: more rows, without a reset.
    void grow();
    void fetch();
    void fetchSoon();
    // Nothing when the row's page isn't cached or the row or column lies outside it.
    std::optional<Cell> value(qint64 row, int column) const;
    void reload(qint64 row);
    void redrawCells();
    void scrolled();
    void framed();
    // Fills the one cell the delegate stamps for (row, table column).
    GridCell &cell(qint64 row, int tableColumn);
    // Whether the cell's editor lies over that cell of that table.
    bool edits(const GridTableView *in, qint64 row, int column) const;

    qint64 rowCount() const { return m_rowCount; }
    // Qt keeps a header section per table row, and a reset or a row fewer walks them all: past
    // windowLimit rows the tables hold a window of that many, the sheet's rows from base() on,
    // which moves as the view nears its ends; the rows' scroll bar then spans the whole sheet.
    static int windowLimit;
    int tableRows() const;
    qint64 base() const { return m_base; }
    bool windowed() const { return m_rowCount > windowLimit; }
    // The sheet's row a table row shows, and the table row that shows a sheet's row (none
    // outside the window).
    qint64 rowOf(int tableRow) const { return m_base + tableRow; }
    std::optional<int> tableRowOf(qint64 row) const;
    // The window moved so the row lies in it, well clear of its ends; the view keeps the rows on
    // screen where it can.
    void bringNear(qint64 row);
    // Scrolls the table to the row and table column, moving the window first where needed.
    void scrollTo(qint64 row, int tableColumn);
    // The scroll bar that stands for the tables' own while they hold a window.
    QPointer<QScrollBar> rowsBar;
    void tableScrolled(int value);
    void tableRangeChanged();
    void barMoved(int value);
    // Every row selected, within the window and past it.
    void selectAll();
    // A click or key the table handles itself clears the selection: rows past the window too.
    void selectionCleared() { m_away.clear(); }
    // The row whose number was last clicked without Shift, and every row from one to another
    // selected, the second current.
    std::optional<qint64> rowAnchor;
    void selectSpan(qint64 from, qint64 to);
    const std::map<qint64, Rows> &pages() const { return m_pages; }
    QList<ColumnInfo> columns() const { return m_columns; }
    // Table column identifier of a model column: "#" or "c" + index.
    static QString identifier(int tableColumn);
    // The column index of a data table column; none for "#" or an unknown one.
    std::optional<int> columnIndex(int tableColumn) const;

    // Columns and the frozen pane.
    void rebuildColumns();
    void sizeColumns();
    void applyHidden();
    void showSorts();
    void sortClicked(int tableColumn, bool extending);
    void columnMoved(GridTableView *in, int from, int to);
    void columnResized(GridTableView *in, int tableColumn, int width);
    void layoutPinned();
    void placePinned();
    // The table drew: once it drew rows, the pane reads the model from the next turn on.
    void tablePainted();
    bool isFrozen(int tableColumn) const;
    QHash<QString, QPixmap> arrows() const { return m_arrows; }
    int pinnedWidth() const { return m_pinnedWidth; }

    // Selection, the cell cursor and editing.
    std::optional<Spot> anchor;
    std::optional<Spot> reach;
    void publishSelection();
    // Whether selected rows are drawn in the selection ink: while the main table has the focus,
    // or always once the ink self-check asked for it.
    bool emphasizes() const;
    bool alwaysEmphasized = false;
    // The sheet's selection set from elsewhere (a scenario, an agent's rows) is drawn.
    void followSelection();
    void selectionChanged(GridTableView *in);
    void showRevealed();
    // The table column whose heading is marked after a reveal; -1 when none.
    int highlighted() const { return m_highlighted; }
    QList<int> order() const;
    std::optional<Spot> spot(qint64 row, int position, GridTableView *in) const;
    std::optional<Spot> spot(const QPoint &inWindow) const;
    void showCells();
    void forgetCells();
    void redrawSelection();
    void moveCell(qint64 rows, int columns, bool extending);
    void edit(qint64 row, int position, GridTableView *in, const std::optional<QString> &typed);
    void editClicked(GridTableView *sender);
    void editCell(const std::optional<QString> &typed);
    void store(const Cell &text, qint64 row, int column);
    // The open editor, none when no cell is edited.
    GridCell *editor() const { return m_editor; }
    // Ends the open editor as Return does, its text stored.
    void finishTyping();
    std::optional<QUrl> link(qint64 row, int position, GridTableView *in) const;
    // The view's selected rows, from the main table.
    QList<qint64> selectedRows() const;
    void selectRows(const QList<qint64> &rows);

    // The clipboard and row commands.
    void copySelection(bool wholeRows, std::function<void()> then = {});
    void paste();
    void clearBlock();
    void deleteSelection();

    void copySelection(RowText::Format as);
    // The row menu at a clicked row and position, and the heading menu of a position.
    QMenu *menu(GridTableView *in, qint64 row, int position);
    QMenu *menu(int position, GridTableView *of);
    void renameColumn(int column);

    // What the grid asks of the window: tools and panes it doesn't own.
    struct Hooks {
        std::function<void()> exportRows;
        std::function<void(Rework::Tool tool, int column)> rework;
        std::function<void(QString column)> replace;
        std::function<void(TextChange change, int column)> tidy;
        std::function<void(ColumnInfo column)> chart;
        std::function<void()> showInspector;
    };
    Hooks hooks;

    // The model the tables read.
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new version of the sheet: the rows again, with the selection it keeps or the row it
    // arrives at.
    void takeVersion();
    void keepHeldRows();
    void selectArrival();
    // The sheet's selected rows that the tables hold, selected in them.
    void selectSheetRows();
    // The frozen pane's columns: those frozen, and the pane's copy of the table's columns.
    QList<int> frozenColumns() const;
    int mirrorPinned(const QList<int> &shown);
    QCoro::Task<void> read(qint64 page, qint64 version);
    QCoro::Task<void> commit(qint64 row, int column, QString text);
    QCoro::Task<void> move(int from, int to);
    QCoro::Task<void> copyTask(QList<qint64> rows, QList<int> columns, std::function<void()> then);
    QCoro::Task<void> pasteTask(QString text);
    QCoro::Task<void> copyAsTask(QList<qint64> rows, RowText::Format as);
    // The row menu's steps, by group of items.
    void selectForMenu(GridTableView *in, qint64 row, int position);
    void addCellItems(QMenu *menu, qint64 n);
    void addRowItems(QMenu *menu, qint64 n);
    void addLinkItem(QMenu *menu, GridTableView *in, qint64 row, int position);
    void addCopyItems(QMenu *menu, qint64 n);
    void addDuplicateItems(QMenu *menu, GridTableView *in, int position, qint64 n);
    void addKeepItems(QMenu *menu, qint64 n);
    // The heading menu's steps.
    void addColumnEditItems(QMenu *menu, int column);
    void addColumnLookItems(QMenu *menu, int column);
    void addFreezeItems(QMenu *menu, int column);
    void addHideItems(QMenu *menu, int column);
    void fillSort(QMenu *menu, int column);
    void fillCleanUp(QMenu *menu, int column);
    QCoro::Task<void> clearTask();
    QCoro::Task<void> deleteTask(QList<qint64> rows);
    QCoro::Task<void> renameTask(int column, QString current);
    void reloadRows(qint64 first, qint64 end);
    void scrollToColumn(int tableColumn);
    // Brings the row into view without moving the view sideways.
    void showRow(qint64 row);

    // Moves the view sideways so the column isn't under the pane of row numbers.
    void clearOfPane(int tableColumn);
    void endEditing(bool storing);
    int position(int tableColumn) const;

    Sheet &m_sheet;
    Dialogs &m_dialogs;
    bool m_mirroring = false;
    qint64 m_seen = -1;
    qint64 m_seenContent = 0;
    // The sheet's selection was set while a new version waited to be synced: that sync keeps it.
    bool m_selectionWaits = false;
    qint64 m_seenLabels = 0;
    QSet<QString> m_seenHidden;
    QList<Sort> m_seenSorts;
    QList<ColumnInfo> m_columns;
    qint64 m_rowCount = 0;
    qint64 m_base = 0;
    // Selected rows past the window, as ranges; the tables' selection holds those within it.
    QList<Engine::RowRange> m_away;
    bool m_barSetting = false;
    qint64 m_published = 0;
    bool m_rebasing = false;
    bool m_rebaseSoon = false;
    // The window's first row for a view whose top row is top; the scale of the rows' bar.
    qint64 centred(qint64 top) const;
    qint64 barScale() const;
    // Whether a table row lies near an end of the window (last: the farthest row it reaches)
    // that can still move that way.
    bool nearEnd(qint64 at, int last) const;
    // The window from row to on, the sheet's row top at the top of the view where it can.
    void rebase(qint64 to, qint64 top);
    void syncBar();
    std::map<qint64, Rows> m_pages;
    bool m_loading = false;
    bool m_wanted = false;
    bool m_scheduled = false;
    bool m_sized = false;
    QHash<QString, QPixmap> m_arrows;
    int m_pinnedWidth = 0;
    bool m_pinnedComing = false;
    int m_frozenShown = 0;
    qint64 m_seenRevealing = 0;
    int m_highlighted = -1;
    // A column revealed before the widths were found from the first page, brought into view
    // again once they are; -1 when none.
    int m_keptInView = -1;
    QPointer<GridCell> m_editor;
    struct Editing {
        qint64 row = 0;
        int column = 0;
        QPointer<GridTableView> in;
    };
    std::optional<Editing> m_editing;
    std::unique_ptr<GridCell> m_stamp;
    QPointer<QObject> m_life;
};
