#pragma once

#include "Shell/SingleInstance.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class AgentService;
class AppModel;
class Dialogs;
class MainWindow;
class Termination;
class WidgetDialogs;

// The order of a launch and of a quit. A launch hands its files to a running Tessary when
// there is one, and never starts a second one beside it; otherwise it serves the instance
// socket, applies the look, starts the model and the window, and opens the files given and
// those handed over later. An automation run keeps to itself. A quit, from the window, the menu
// or SIGTERM, waits for the edits still queued, asks once about the tables with unsaved changes,
// breaks off the engine's work in flight, and on every way out the engine's folder goes once
// that work has stopped.
class TessaryApp final : public QObject {
    Q_OBJECT

public:
    // How long a launch waits for a running Tessary to take its files.
    static constexpr int patience = 10000;

    TessaryApp();
    ~TessaryApp() override;

    // The launch of the program: the exit code. dialogs as for start.
    int run(const QStringList &arguments, Dialogs *dialogs = nullptr);
    // The launch up to the event loop: the exit code when it ends there (its files went to a
    // running Tessary, or one was there and didn't take them), none once the window is up.
    // dialogs: who answers the model's questions, the desktop unless a test answers.
    std::optional<int> start(const QStringList &arguments, Dialogs *dialogs = nullptr);

    // Waits for the work still under way on the tables (an edit typed a moment ago), then asks
    // once about every table with unsaved changes, through the model's dialogs, and saves
    // each one it can when asked to; true when the program may end (nothing was cancelled and
    // every save went through). Tables that weren't saved are named in the model's notice.
    static QCoro::Task<bool> mayQuit(AppModel &model);
    // Files among launch arguments (LaunchArguments), made absolute.
    static QStringList files(const QStringList &arguments);
    // Hands the launch's files to a running Tessary, waiting at most that long for its answer.
    // Nobody there: this one serves the instance socket for later launches. An automation run
    // does neither: its files are its own, and a person's launch must never reach it.
    SingleInstance::HandOver handsOver(const QStringList &arguments,
                                       int waitMilliseconds = patience);

    void quit();

    AppModel *model() const { return m_model.get(); }
    MainWindow *window() const { return m_window.get(); }

private:
    // The model and the agent service.
    void makeModel(Dialogs *dialogs);
    // The window, wired to the model, the agent service and the quit.
    void makeWindow();
    // The way out once nothing holds it back: the window goes, the engine's work stops, then
    // the event loop ends.
    QCoro::Task<void> leave();
    // The last step on every way out: the engine's work stops, its folder goes, then the
    // socket closes.
    void finish();

    std::unique_ptr<WidgetDialogs> m_dialogs;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AgentService> m_agents;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<Termination> m_termination;
    bool m_quitting = false;
};
