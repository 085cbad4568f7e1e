#pragma once

#include "Look/DynamicColor.h"
#include "Model/Agents/Proposal.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QWidget>

#include <functional>

class ElidedLabel;
class FigureLabel;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The seconds an approval window has left, whole; each change redraws the countdown.
class Countdown final : public QObject {
    Q_OBJECT
public:
    explicit Countdown(int remaining, QObject *parent = nullptr);
    int remaining() const { return m_remaining; }
    void setRemaining(int value);

Q_SIGNALS:
    void remainingChanged();

private:
    int m_remaining;
};

// The content of the approval window: which agent wants to change which table, the change
// and why, a sample of the rows it touches with each value before and after, the seconds left
// and the two answers. It keeps nothing of its own: it draws the proposal and the countdown and
// hands the person's answer to decide. Its buttons take no focus and have no shortcut, so a key
// meant for another window never answers it.
class ApprovalView final : public QWidget {
    Q_OBJECT
public:
    // The first rows of a proposal the window shows.
    static constexpr qsizetype shownRows = 8;

    ApprovalView(const Proposal &proposal, Countdown &countdown,
                 std::function<void(ApprovalDecision)> decide, QWidget *parent = nullptr);

    // What one sample cell shows: its text and colour, struck through or of medium weight.
    struct CellLook {
        QString text;
        DynamicColor color;
        bool struck = false;
        bool medium = false;
    };
    static CellLook cell(const Proposal &proposal, const Cell &entry, int column);

    QPushButton *declineButton() const { return m_decline; }
    QPushButton *approveButton() const { return m_approve; }
    FigureLabel *countdownText() const { return m_remaining; }
    // The sample's cells, row by row; empty without rows.
    QList<QList<ElidedLabel *>> cells() const { return m_cells; }
    // The line counting the rows not shown, when there is one.
    FigureLabel *moreText() const { return m_more; }

public Q_SLOTS:
    // The theme or the table font changed: every text is made again.
    void build();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header();
    // The change's own words, such as its statement, in a tinted box.
    QWidget *detail();
    QWidget *sample();
    // The sample's cells, row by row, each as the change leaves it.
    void addSampleRows(QGridLayout *grid, QWidget *ground, qsizetype shown);
    // "and 12 more" under the sample.
    QHBoxLayout *moreLine(QWidget *ground, qsizetype shown);
    QWidget *footer();
    // Decline and Approve (Delete for rows that go).
    void addAnswers(QWidget *box, QHBoxLayout *row);
    void showRemaining();

    Proposal m_proposal;
    Countdown &m_countdown;
    std::function<void(ApprovalDecision)> m_decide;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_decline = nullptr;
    QPushButton *m_approve = nullptr;
    FigureLabel *m_remaining = nullptr;
    FigureLabel *m_more = nullptr;
    QList<QList<ElidedLabel *>> m_cells;
};
