#include "Settings/AgentSettings.h"

#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Settings/SettingsForm.h"
#include "Settings/SettingsWindow.h"
#include "Views/Switch.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

AgentSettings::AgentSettings(AppModel &model, AgentService &service, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_service(service)
{
    setObjectName(QStringLiteral("agentSettings"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    page->addWidget(form);

    // Read once: a change made elsewhere reaches these switches when the page is made again.
    m_isOn = new Switch(tr("Let agents use Tessary"));
    m_isOn->setChecked(service.isOn());
    m_canEdit = new Switch(tr("Let agents ask to change tables"));
    m_canEdit->setChecked(service.canEdit());
    m_canEdit->setEnabled(m_isOn->isChecked());
    // Only the person's flip stores: making the page writes nothing and tells the service
    // nothing.
    connect(m_isOn, &Switch::clicked, this, [this](bool on) {
        m_service.settings().setValue(QStringLiteral("agentsOn"), on);
        m_service.apply();
        m_canEdit->setEnabled(on);
    });
    // The service reads it on each request.
    connect(m_canEdit, &Switch::clicked, this, [this](bool on) {
        m_service.settings().setValue(QStringLiteral("agentsCanEdit"), on);
    });
    form->addSection({SettingsForm::row(tr("Let agents use Tessary"), m_isOn),
                      SettingsForm::row(tr("Let agents ask to change tables"), m_canEdit)},
                     {}, tr("Each change an agent asks for waits for your click."));

    m_show = new QPushButton(tr("Show AI Agents"));
    connect(m_show, &QPushButton::clicked, this, &AgentSettings::showAgentsScreen);
    QWidget *connectRow =
        SettingsForm::row(tr("Connect an agent, and see what agents asked for"), m_show);
    form->addSection({connectRow});
    form->finish();
}

void AgentSettings::showAgentsScreen()
{
    m_model.setShowsAgents(true);
    // The settings window only hides; it opens again as it was.
    window()->close();
    // The first main window on show; a settings window never counts as one.
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (qobject_cast<SettingsWindow *>(other) || !qobject_cast<QMainWindow *>(other) ||
            !other->isVisible())
            continue;
        other->raise();
        other->activateWindow();
        return;
    }
}
