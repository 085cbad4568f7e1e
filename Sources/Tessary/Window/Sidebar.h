#pragma once

#include "Views/Coalescer.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class QAbstractButton;
class QLabel;
class QHBoxLayout;
class QScrollArea;
class QMenu;
class QVBoxLayout;
class Sheet;
class SidebarRow;

// The open tables in two sections, "Files" and "Results", with the files being read, the empty
// state, the table and add menus, and the foot's Agents and Settings buttons. Rows are kept by
// sheet id and moved, never rebuilt, so a rename field keeps its focus across model signals.
// The lines sit in blocks of a few dozen, stacked by the sidebar itself, so a line added or
// gone lays out only its block however many files are open or being read.
class Sidebar final : public QWidget {
    Q_OBJECT

public:
    explicit Sidebar(AppModel &model, QWidget *parent = nullptr);

    SidebarRow *row(const QUuid &id) const { return m_rows.value(id); }
    // The menu a right click gives: of the sheet with this id, or the add menu.
    QMenu *menu(const std::optional<QUuid> &id);
    // Runs the coalesced update now (tests).
    void settle();

Q_SIGNALS:
    void settingsAsked();

private:
    // The Open button, the list of tables, the empty state in its place, and the foot with the
    // agents' button and Settings.
    QHBoxLayout *makeTop();
    QScrollArea *makeList();
    QWidget *makeEmpty();
    QHBoxLayout *makeFoot();
    void schedule();
    void reconcile();
    // The rows of the model's sheets, made for new ones and dropped for those gone; whether
    // the sheets only grew at the end, so that the rows kept their places.
    bool keepSheetRows(const QList<Sheet *> &sheets);
    // The lines of the files being read, kept for those still read.
    void keepReadingLines(const QStringList &opening);
    // The files' heading, their rows and the files being read, then the results' heading and
    // rows; each heading is on show while it has lines under it.
    QList<QWidget *> lineOrder(const QList<Sheet *> &sheets);
    // The selected sheet's row marked, again after its rows were remade.
    void showSelected(bool rowsRemade);
    SidebarRow *rowOf(Sheet *sheet);
    QWidget *readingLine(const QString &name);
    // Takes a line out of its block and deletes it.
    static void drop(QWidget *line);
    void addItems(QMenu *menu);
    // A table's own items: show its file, rename it, copy its name, close it.
    void addTableItems(QMenu *menu, Sheet *sheet);
    // Puts the lines in this order, moving only those out of place.
    void arrange(const QList<QWidget *> &lines);
    // The lines from first to end put in that order; the lines it moved or put.
    QList<QWidget *> placeLines(const QList<QWidget *> &order, qsizetype first, qsizetype end);
    // Blocks past their number of lines split, empty ones removed; the lines it moved.
    QList<QWidget *> splitFullBlocks();
    QWidget *addBlock(qsizetype at);
    // Stacks the blocks at their heights, at once: a list laid out later, at a height it has
    // outgrown, squeezes every line in it.
    void placeBlocks();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppModel &m_model;
    QWidget *m_content = nullptr;
    QList<QWidget *> m_blocks;
    QLabel *m_files = nullptr;
    QLabel *m_results = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_scroll = nullptr;
    QAbstractButton *m_agents = nullptr;
    QHash<QUuid, SidebarRow *> m_rows;
    // What the lines show now: the model's sheets (by id) with their rows, the names of the
    // files being read with their lines, every line in order, and the selected sheet.
    QList<QUuid> m_sheets;
    QList<SidebarRow *> m_sheetRows;
    QStringList m_opening;
    QList<QWidget *> m_readingLines;
    QList<QWidget *> m_order;
    std::optional<QUuid> m_selected;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
