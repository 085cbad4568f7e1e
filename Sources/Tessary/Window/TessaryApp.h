#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QStringList>

#include <memory>

class AgentService;
class AppModel;
class MainWindow;
class SingleInstance;
class Termination;
class WidgetDialogs;

// The order of a launch and of a quit. A launch hands its files to a running Tessary when
// there is one; otherwise it serves the instance socket, applies the look, starts the model
// and the window, and opens the files given and those handed over later. An automation run
// keeps to itself. A quit, from the window, the menu or SIGTERM, asks about each table with
// unsaved changes first.
class TessaryApp final : public QObject {
    Q_OBJECT

public:
    TessaryApp();
    ~TessaryApp() override;

    // The launch of the program: the exit code.
    int run(const QStringList &arguments);

    // Asks about every table with unsaved changes, through the model's dialogs; true when the
    // program may end (nothing was cancelled and every save asked for went through).
    static QCoro::Task<bool> mayQuit(AppModel &model);
    // Files among launch arguments (LaunchArguments), made absolute.
    static QStringList files(const QStringList &arguments);
    // Hands the launch's files to a running Tessary: true when one took them, and this launch
    // ends. Otherwise this one serves the instance socket for later launches. An automation run
    // does neither: its files are its own, and a person's launch must never reach it.
    bool handsOver(const QStringList &arguments);

    void quit();

private:
    std::unique_ptr<WidgetDialogs> m_dialogs;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AgentService> m_agents;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<Termination> m_termination;
    bool m_quitting = false;
};
