#pragma once

#include "Tools/ReworkWindow.h"

#include <QSet>
#include <QStringList>

#include <optional>

class ColumnTicks;
class FigureLabel;
class QCheckBox;
class QHBoxLayout;
class QPushButton;

// Remove Duplicates: the columns that must match, exactly or loosely, a count of the rows that
// would go 0.15 s after the last change of the choice, and the removal as one undoable change.
// Both work on the rows on show and keep the first row of each group.
class RepeatsView final : public ReworkWindow {
    Q_OBJECT
public:
    // start: the column ticked alone at opening; none (or a position the table hasn't) starts
    // from the selected block of cells, or from every shown column.
    RepeatsView(Sheet *sheet, std::optional<int> start, QWidget *parent = nullptr);

    // The shown columns, in table order, whose names are ticked: what is compared.
    QStringList names() const;
    QSet<QString> picked() const { return m_picked; }
    void setPicked(const QSet<QString> &picked);
    bool loosely() const { return m_loosely; }
    void setLoosely(bool loosely);
    std::optional<qint64> found() const { return m_found; }
    // Starts a new count; the answer of an older one is dropped.
    void count();
    // How many counts were asked of the table: changes within the pause cost one.
    qint64 asked() const { return m_asked; }

    // The sentence under the checklist for a count.
    static QString repeatsLine(qint64 count, bool filtered);
    // The action's title for a count: "Remove", "Remove 1 Row", "Remove 1,234 Rows".
    static QString actionTitle(std::optional<qint64> found);

    ColumnTicks *ticks() const { return m_ticks; }
    QPushButton *allButton() const { return m_all; }
    QCheckBox *looseBox() const { return m_loose; }
    FigureLabel *countLine() const { return m_line; }

protected:
    QCoro::Task<bool> run() override;
    void appear() override;

private:
    // The line over the ticks, and its button that ticks every column or none.
    QHBoxLayout *makeTop(QWidget *fields);
    // The sheet's changes that count again.
    void follow(Sheet *sheet);
    QCoro::Task<void> countAfterPause(qint64 generation);
    void refresh();

    std::optional<int> m_start;
    QSet<QString> m_picked;
    bool m_loosely = false;
    std::optional<qint64> m_found;
    qint64 m_counting = 0;
    qint64 m_asked = 0;
    ColumnTicks *m_ticks = nullptr;
    QPushButton *m_all = nullptr;
    QCheckBox *m_loose = nullptr;
    FigureLabel *m_line = nullptr;
};
