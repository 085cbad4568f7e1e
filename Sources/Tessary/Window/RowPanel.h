#pragma once

#include "Model/Sheet/Sheet.h"
#include "Views/Coalescer.h"

#include <QPointer>
#include <QWidget>

class ColumnLine;
class Dialogs;
class ElidedLabel;
class InsightView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QVBoxLayout;

// The inspector column: every column of the table as a line, and, with one row selected, each
// of its values under its column. Tables of 9 or more columns get a field that narrows the
// lines by name. Lines are kept by column position, so the field keeps its focus.
class RowInspector final : public QWidget {
    Q_OBJECT

public:
    // dialogs: where renaming a column asks for the name.
    RowInspector(Sheet *sheet, Dialogs &dialogs, QWidget *parent = nullptr);

    // The columns at or past which the column search shows.
    static constexpr int searchFrom = 9;
    QLineEdit *find() const { return m_find; }
    QString heading() const;
    // Offsets of the lines on show.
    QList<int> shownColumns() const;
    QMenu *menu(int offset);
    void settle();
    ColumnLine *line(int offset) const;

private:
    struct Entry {
        ColumnLine *line = nullptr;
        QWidget *value = nullptr;
        QWidget *rule = nullptr;
        InsightView *insight = nullptr;
    };
    // The title and count, the search of the columns, and the list of lines.
    QHBoxLayout *makeHeading();
    QWidget *makeSearch();
    QWidget *makeList();
    void schedule();
    void reconcile();
    // The row's number and the count of rows, or the table's title and its count of columns.
    void showHeading(const Sheet &sheet, const std::optional<Sheet::Inspected> &inspected);
    // One entry per column, made or removed at the end.
    void keepEntries(const QList<ColumnInfo> &columns);
    // A column's line in the list at a place, with the inspected row's value and the column's
    // insight card under it where they show; the place after them.
    int placeEntry(Sheet &sheet, int offset, bool matches,
                   const std::optional<Sheet::Inspected> &inspected, int at);
    // The inspected row's value of a column, to go under the column's line.
    QWidget *makeValue(const ColumnInfo &column, const Engine::Labels &labels, int offset,
                       const Sheet::Inspected &inspected);
    // A line's menu: its insight and its showing, then what changes the column.
    void addShowingItems(QMenu &menu, int offset);
    void addChangingItems(QMenu &menu, int offset);
    // A click on a line: its insight card opens or closes, and the grid scrolls to it.
    void showColumn(int offset);

    QPointer<Sheet> m_sheet;
    Dialogs &m_dialogs;
    ElidedLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_search = nullptr;
    QLineEdit *m_find = nullptr;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_none = nullptr;
    QLabel *m_help = nullptr;
    QList<Entry> m_entries;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
