#pragma once

#include <QWidget>

class AgentService;
class AppModel;
class QPushButton;
class Switch;

// The AI Agents page: whether agents may use Tessary at all and whether they may ask to change
// tables, read from the settings once, when the page is made, and stored only when the person
// flips a switch; and the way to the main window's AI Agents screen.
class AgentSettings final : public QWidget {
    Q_OBJECT
public:
    AgentSettings(AppModel &model, AgentService &service, QWidget *parent = nullptr);

    Switch *agentsOn() const { return m_isOn; }
    Switch *agentsCanEdit() const { return m_canEdit; }
    QPushButton *showAgents() const { return m_show; }

private:
    void showAgentsScreen();

    AppModel &m_model;
    AgentService &m_service;
    Switch *m_isOn = nullptr;
    Switch *m_canEdit = nullptr;
    QPushButton *m_show = nullptr;
};
