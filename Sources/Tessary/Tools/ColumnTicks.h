#pragma once

#include "Base/ColumnInfo.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QScrollArea;
class QVBoxLayout;

// The checklist of a table's columns that the rework tools tick: one box per column offered,
// in order, its name cut in the middle when long; eight and a half rows show before it scrolls.
// It holds the tool's set of ticked names and changes only the name of a box ticked or unticked,
// so names it doesn't offer stay in the set.
class ColumnTicks final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;

    explicit ColumnTicks(QWidget *parent = nullptr);

    QList<ColumnInfo> columns() const { return m_columns; }
    void setColumns(const QList<ColumnInfo> &columns);
    QSet<QString> picked() const { return m_picked; }
    void setPicked(const QSet<QString> &picked);
    // The box of a column offered, or none.
    QCheckBox *box(const QString &name) const;
    // The height for so many columns: every row up to eight, then eight and a half.
    static int heightFor(qsizetype columns);

Q_SIGNALS:
    // A box was ticked or unticked by the person.
    void pickedChanged(const QSet<QString> &picked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPicked();

    QList<ColumnInfo> m_columns;
    QSet<QString> m_picked;
    QScrollArea *m_area = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QCheckBox *> m_boxes;
};
