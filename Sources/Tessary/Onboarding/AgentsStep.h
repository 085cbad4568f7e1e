#pragma once

#include <QWidget>

#include <functional>

class ElidedLabel;
class Look;
class QAbstractButton;
class StepFrame;
class Switch;

// A drawing of the card with which Tessary asks the person to approve an agent's change: a
// header with Decline and Approve (drawings, not buttons) over three sample rows. Read as one
// sentence.
class AgentAsks final : public QWidget {
    Q_OBJECT
public:
    explicit AgentAsks(Look &look, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The agent's tile, what it asks and the two answers; the rows its change touches.
    void paintHeader(QPainter &painter) const;
    void paintRows(QPainter &painter) const;
    // One capsule of the card: its title in the accent when tinted; returns its width.
    qreal pill(QPainter &painter, const QString &title, bool tinted, qreal right,
               qreal centre) const;

    Look &m_look;
};

// The last step: the sample approval card, the command that connects Claude Code to the
// bridge beside this program (with Copy), and the switch that lets agents use Tessary; the
// card and the command are dimmed while it is off.
class AgentsStep final : public QWidget {
    Q_OBJECT
public:
    AgentsStep(std::function<void()> back, std::function<void()> next, QWidget *parent = nullptr);

    // The connect command, shown and copied alike.
    static QString command();

    bool isOn() const { return m_isOn; }
    bool copied() const { return m_copied; }
    StepFrame *frame() const { return m_frame; }
    Switch *agentsSwitch() const { return m_switch; }
    QAbstractButton *copyButton() const { return m_copy; }
    ElidedLabel *commandLabel() const { return m_command; }
    // The card, the hint and the command, dimmed while agents are off.
    QWidget *dimmed() const { return m_dimmed; }

private:
    void setOn(bool on);
    // The sample and the command to connect an agent, dimmed while agents are off; the switch.
    QWidget *makeDimmed();
    QWidget *makeCommandBox();
    QWidget *makeSwitchRow();
    void copy();

    StepFrame *m_frame = nullptr;
    Switch *m_switch = nullptr;
    QAbstractButton *m_copy = nullptr;
    ElidedLabel *m_command = nullptr;
    QWidget *m_dimmed = nullptr;
    bool m_isOn = true;
    bool m_copied = false;
};
