#pragma once

#include "Model/Sheet/Sheet.h"
#include "Views/Coalescer.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class FilterLine;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The box of filter conditions above a table: one line per condition with a foot, or, with
// two or more conditions of which one holds and the box folded, one summary line of chips.
// It edits the sheet's filters and asks the sheet to refresh; it never filters by itself.
class FilterBar final : public QWidget {
    Q_OBJECT

public:
    explicit FilterBar(Sheet *sheet, QWidget *parent = nullptr);

    bool folded() const;
    FilterLine *line(const QUuid &id) const { return m_lines.value(id); }
    // The chips' texts of the folded line (tests).
    QStringList chips() const;
    QPushButton *doneButton() const { return m_done; }
    void settle();

private:
    // The conditions laid out, one line each, with the foot's buttons under them.
    QWidget *makeLaidOut();
    QWidget *makeFoot();
    // The folded line: a chip per condition, and the buttons to lay them out or clear them.
    QWidget *makeSummary();
    void schedule();
    void reconcile();
    // A line per condition, in the conditions' order; lines of conditions gone go too.
    void reconcileLines(const QList<Filter> &filters);
    QWidget *makeChip(const Filter &filter);

    QPointer<Sheet> m_sheet;
    QWidget *m_laid = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_foot = nullptr;
    QPushButton *m_done = nullptr;
    QWidget *m_summary = nullptr;
    QHBoxLayout *m_chips = nullptr;
    QList<QWidget *> m_chipWidgets;
    QHash<QUuid, FilterLine *> m_lines;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
