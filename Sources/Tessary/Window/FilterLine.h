#pragma once

#include "Model/Sheet/Sheet.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class Mark;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// One filter condition: its lead, its column, its operation and its value. Return in the value,
// or the focus leaving it, applies a changed value once; a new column or operation applies at
// once. The line is kept by its condition's id, so its field keeps the focus while the sheet's
// filters change.
class FilterLine final : public QWidget {
    Q_OBJECT

public:
    FilterLine(Sheet *sheet, const QUuid &id, QWidget *parent = nullptr);

    QUuid id() const { return m_id; }
    // many: one of several lines (a remove button); else the only line (Add and Clear).
    void setMany(bool many);
    void reconcile();
    QLineEdit *value() const { return m_value; }
    QComboBox *operation() const { return m_operation; }
    // The value field's placeholder for the condition's column: "Number", a date, or "Value".
    QString prompt(const Filter &filter) const;
    // Rebuilds the rows when the value differs from the one last applied.
    void applyValue();

    // The clearing every clear command shares: no conditions but one empty line, laid out,
    // and no rows kept or hidden by hand.
    static void clear(Sheet &sheet);

private:
    // The line's parts, in order, and what each of them changes.
    void makeParts();
    void connectParts();
    std::optional<Filter> filter() const;
    void write(const Filter &filter, bool apply);

    QPointer<Sheet> m_sheet;
    QUuid m_id;
    // The value text the rows were last rebuilt with.
    QString m_applied;
    QLabel *m_lead = nullptr;
    Mark *m_mark = nullptr;
    QComboBox *m_column = nullptr;
    QComboBox *m_operation = nullptr;
    QLineEdit *m_value = nullptr;
    QToolButton *m_remove = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_clear = nullptr;
};
