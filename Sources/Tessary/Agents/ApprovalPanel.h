#pragma once

#include "Model/Agents/Proposal.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUuid>

#include <functional>
#include <memory>

class ApprovalView;
class Countdown;
class QTimer;
class QWidget;
class Settings;

// One agent's change put to the person in a small window that floats above every other, takes
// the focus from nobody, counts the seconds down and delivers exactly one decision: approved,
// declined (its button, or the window closed) or timed out. Each waiting panel is owned by the
// registry under its proposal's id until it has decided; everything else holds it weakly, so a
// late tick, a second press or a close after the decision finds nothing to do.
class ApprovalPanel final : public QObject {
    Q_OBJECT
public:
    ~ApprovalPanel() override;

    // Shows the proposal and waits, without blocking the event loop, for the person's decision.
    static QCoro::Task<ApprovalDecision> ask(Proposal proposal);
    // The window's content size for a proposal: 640 wide, as tall as its parts need.
    static QSize size(const Proposal &proposal);

    // Where a new window of that size opens in the screen's area: centred, or a step down and
    // right of the waiting ones, on a place none of them holds.
    static QPoint place(const QSize &size, const QRect &area);

    // The panels waiting now, oldest first, and the one of a proposal.
    static QList<ApprovalPanel *> waiting();
    static ApprovalPanel *find(const QUuid &id);

    // Where automation's answers are read: "renderApprove", "renderApproval" and automation
    // mode itself. The program's own settings unless set.
    static void setSettings(Settings *settings);

    const Proposal &proposal() const { return m_proposal; }
    Countdown &countdown() const { return *m_countdown; }
    // The window and its view while the panel waits, else none.
    QWidget *window() const;
    ApprovalView *view() const;
    bool decided() const { return m_decided; }

    // One second went by: the countdown goes down, and at 0 the panel times out.
    void tick();
    // Delivers the decision once; everything after the first does nothing.
    void finish(ApprovalDecision decision);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApprovalPanel(Proposal proposal, std::function<void(ApprovalDecision)> onDecision);
    void show();
    // The window and its view, sized for the proposal; not yet placed nor shown.
    QWidget *makeWindow();
    // The window's picture and the answer automation asks for, when it asks.
    void automate();

    Proposal m_proposal;
    std::function<void(ApprovalDecision)> m_onDecision;
    std::unique_ptr<Countdown> m_countdown;
    QPointer<QWidget> m_window;
    QPointer<ApprovalView> m_view;
    QPointer<QTimer> m_timer;
    // The window that was active when this one opened, given the focus back should a platform
    // activate this one anyway.
    QPointer<QWidget> m_before;
    // Where the window was put.
    QPoint m_place;
    bool m_decided = false;
};
