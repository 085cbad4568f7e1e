#pragma once

#include <QAbstractButton>

class AgentService;
class CountBadge;
class QHBoxLayout;

// The sidebar's way to the Agents page: the agent icon with a dot for the service's state (red:
// the socket isn't served, green: agents can connect), "AI Agents", and the number of logged
// requests. Checked while the page is shown.
class AgentsButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit AgentsButton(AgentService &service, QWidget *parent = nullptr);

    // The dot's colour for the service's state.
    QColor dot() const;
    // The badge while the log holds entries, else none.
    CountBadge *badge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AgentService &m_service;
    QHBoxLayout *m_row = nullptr;
    CountBadge *m_badge = nullptr;
};
