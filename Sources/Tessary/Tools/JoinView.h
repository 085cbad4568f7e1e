#pragma once

#include "Base/Cell.h"
#include "Tools/ReworkWindow.h"

#include <QList>
#include <QSet>
#include <QStringList>

class ColumnTicks;
class Glimpse;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class SeparatorField;

// Join Columns: the ticked columns' values joined in table order with a separator, blanks left
// out, into one new named column right after the rightmost ticked one; what the first rows
// become; the ticked columns deleted when asked.
class JoinView final : public ReworkWindow {
    Q_OBJECT
public:
    // start: the column the tool opens on, a position in the table's columns, hidden ones
    // counted; it and the column after it start ticked.
    JoinView(Sheet *sheet, int start, QWidget *parent = nullptr);

    QSet<QString> picked() const { return m_picked; }
    void setPicked(const QSet<QString> &picked);
    QString mark() const { return m_mark; }
    void setMark(const QString &mark);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool dropsOriginals() const { return m_dropsOriginals; }
    // The positions of the ticked columns, in table order.
    QList<int> chosen() const;
    // The SQL of the new column's values.
    QString expression() const;
    const Rows &rows() const { return m_rows; }

    ColumnTicks *ticks() const { return m_ticks; }
    SeparatorField *separatorField() const { return m_separator; }
    QLineEdit *nameField() const { return m_field; }
    Glimpse *glimpse() const { return m_glimpse; }
    QCheckBox *dropBox() const { return m_drop; }

protected:
    QCoro::Task<bool> run() override;
    void appear() override;

private:
    // The separator and the new column's name, each with its label.
    QGridLayout *makeChoices(QWidget *fields);
    QStringList chosenNames() const;
    QString lookKey() const;
    QCoro::Task<void> look(QString key);
    void refresh();

    int m_start;
    QSet<QString> m_picked;
    QString m_mark = QStringLiteral(" ");
    QString m_name;
    bool m_dropsOriginals = false;
    Rows m_rows;
    bool m_appeared = false;
    QString m_looked;
    ColumnTicks *m_ticks = nullptr;
    SeparatorField *m_separator = nullptr;
    QLineEdit *m_field = nullptr;
    Glimpse *m_glimpse = nullptr;
    QCheckBox *m_drop = nullptr;
};
