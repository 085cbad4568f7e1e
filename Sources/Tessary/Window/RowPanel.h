#pragma once

#include "Model/Sheet/Sheet.h"
#include "Views/Coalescer.h"

#include <QPointer>
#include <QWidget>

class ColumnLine;
class Dialogs;
class ElidedLabel;
class InsightView;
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
    void schedule();
    void reconcile();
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
