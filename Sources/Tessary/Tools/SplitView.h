#pragma once

#include "Base/Cell.h"
#include "Tools/ReworkWindow.h"

#include <QStringList>

class Glimpse;
class QCheckBox;
class QLabel;
class QSpinBox;
class SeparatorField;

// Split Column: the separator guessed from the column's values, or chosen; how many new columns
// (2 to 12, the last holding whatever is left), measured again for every separator; what the
// first rows become; and the split, the new columns right after the column or in its place.
class SplitView final : public ReworkWindow {
    Q_OBJECT
public:
    static constexpr int mostColumns = 12;

    // column: a position in the table's columns, hidden ones counted; one the table hasn't is
    // no column, and the tool is never ready.
    SplitView(Sheet *sheet, int column, QWidget *parent = nullptr);

    // The column's name; empty for a position the table hasn't.
    QString name() const;
    QString mark() const { return m_mark; }
    void setMark(const QString &mark);
    int count() const { return m_count; }
    void setCount(int count);
    qint64 most() const { return m_most; }
    bool dropsOriginal() const { return m_dropsOriginal; }
    // The SQL of each new column's values.
    QStringList expressions() const;
    const Rows &rows() const { return m_rows; }
    // The measures answered so far, the dropped ones too.
    qint64 measured() const { return m_measured; }

    SeparatorField *separatorField() const { return m_separator; }
    QSpinBox *stepper() const { return m_stepper; }
    Glimpse *glimpse() const { return m_glimpse; }
    QCheckBox *dropBox() const { return m_drop; }
    QLabel *note() const { return m_note; }

protected:
    QCoro::Task<bool> run() override;
    void appear() override;

private:
    QCoro::Task<void> guess();
    QCoro::Task<void> measure();
    QCoro::Task<void> look(QString key);
    QString lookKey() const;
    void refresh();

    int m_column;
    QString m_mark = QStringLiteral(" ");
    int m_count = 2;
    qint64 m_most = 1;
    bool m_dropsOriginal = false;
    Rows m_rows;
    bool m_appeared = false;
    QString m_looked;
    qint64 m_measured = 0;
    SeparatorField *m_separator = nullptr;
    QSpinBox *m_stepper = nullptr;
    Glimpse *m_glimpse = nullptr;
    QCheckBox *m_drop = nullptr;
    QLabel *m_note = nullptr;
};
