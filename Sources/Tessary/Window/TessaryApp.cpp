#include "Window/TessaryApp.h"

#include "Look/Look.h"
#include "Look/WindowTint.h"
#include "Model/AgentService.h"
#include "Model/AppModel.h"
#include "Model/DiagnosticReport.h"
#include "Model/LaunchArguments.h"
#include "Model/Settings.h"
#include "Model/Sheet.h"
#include "Platform/LogStore.h"
#include "Shell/SingleInstance.h"
#include "Shell/Termination.h"
#include "Window/MainWindow.h"
#include "Window/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

TessaryApp::TessaryApp() = default;

TessaryApp::~TessaryApp()
{
    m_window.reset();
    m_agents.reset();
    m_model.reset();
}

QStringList TessaryApp::files(const QStringList &arguments)
{
    QStringList found;
    for (const QString &file : LaunchArguments::read(arguments).files)
        found.append(QFileInfo(file).absoluteFilePath());
    return found;
}

bool TessaryApp::handsOver(const QStringList &arguments)
{
    if (LaunchArguments::read(arguments).rendering())
        return false;
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->handOver(files(arguments)))
        return true;
    if (!m_instance->listen())
        qWarning("Tessary: no instance socket; later launches open a window of their own");
    return false;
}

int TessaryApp::run(const QStringList &arguments)
{
    if (handsOver(arguments))
        return 0;
    const QStringList given = files(arguments);
    Settings::shared().setLaunchArguments(arguments);
    // A copy that handed its files over has ended, so the log is kept by the running copy (and
    // by automation runs); the report reads back this launch's part.
    Platform::LogStore::install();
    if (!Settings::shared().rendering())
        DiagnosticReport::launchUptime();
    Look::shared();
    Appearances::apply(Look::shared().appearance());
    LookRefresher::start();

    m_dialogs = std::make_unique<WidgetDialogs>();
    m_model = std::make_unique<AppModel>(Settings::shared(), *m_dialogs);
    // Served before the last run's files reopen, so an agent can ask while they are read.
    m_agents = std::make_unique<AgentService>(Settings::shared(), m_model.get());
    m_agents->apply();
    m_window = std::make_unique<MainWindow>(*m_model);
    m_dialogs->setWindow(m_window.get());
    connect(m_window.get(), &MainWindow::quitAsked, this, &TessaryApp::quit);
    connect(m_agents.get(), &AgentService::frontAsked, m_window.get(), [this] {
        m_window->raise();
        m_window->activateWindow();
    });
    if (m_instance)
        connect(m_instance.get(), &SingleInstance::opened, this, [this](const QStringList &paths) {
            if (!paths.isEmpty())
                m_model->open(paths);
            m_window->raise();
            m_window->activateWindow();
        });
    m_termination = std::make_unique<Termination>();
    connect(m_termination.get(), &Termination::requested, this, &TessaryApp::quit);
    m_window->show();

    auto restoring = m_model->restore();
    QCoro::connect(std::move(restoring), this, [this, given] {
        if (!given.isEmpty())
            m_model->open(given);
    });
    return QApplication::exec();
}

QCoro::Task<bool> TessaryApp::mayQuit(AppModel &model)
{
    for (Sheet *sheet : model.sheets()) {
        QPointer<Sheet> held(sheet);
        const bool unsaved =
            !sheet->changes().isEmpty() || (sheet->isUntitled() && sheet->holdsRows());
        if (!unsaved)
            continue;
        model.setSelection(sheet->id());
        Dialogs::Alert alert;
        const qsizetype changes = sheet->changes().size();
        if (sheet->isUntitled()) {
            alert.message = tr("Do you want to save %1?").arg(sheet->title());
            alert.informative =
                tr("It hasn't been saved yet, and will be lost if you don't save it.");
        } else {
            alert.message = tr("Do you want to save the changes to %1?").arg(sheet->title());
            alert.informative = changes == 1
                                    ? tr("1 change will be lost if you don't save.")
                                    : tr("%1 changes will be lost if you don't save.").arg(changes);
        }
        alert.buttons = {tr("Save"), tr("Cancel"), tr("Don't Save")};
        auto asking = model.dialogs().alert(alert);
        const int answer = co_await std::move(asking);
        if (answer == 1)
            co_return false;
        if (answer == 0 && held) {
            auto saving = model.save(held);
            const bool saved = co_await std::move(saving);
            if (!saved)
                co_return false;
        }
    }
    co_return true;
}

void TessaryApp::quit()
{
    if (m_quitting || !m_model)
        return;
    m_quitting = true;
    auto asking = mayQuit(*m_model);
    QCoro::connect(std::move(asking), this, [this](bool may) {
        m_quitting = false;
        if (!may)
            return;
        // The open tables are stored as they are, to be opened again at the next launch.
        m_model->remember();
        m_agents->stop();
        m_window->m_closing = true;
        m_window->close();
        QApplication::quit();
    });
}
