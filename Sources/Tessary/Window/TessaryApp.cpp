#include "Window/TessaryApp.h"

#include "Agents/ApprovalPanel.h"
#include "Automation/Switch.h"
#include "Look/Look.h"
#include "Look/WindowTint.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/LaunchArguments.h"
#include "Model/App/Settings.h"
#include "Model/Diagnostics/DiagnosticReport.h"
#include "Model/Sheet/Sheet.h"
#include "Onboarding/OnboardingOpener.h"
#include "Platform/LogStore.h"
#include "Shell/Termination.h"
#include "Window/MainWindow.h"
#include "Window/WidgetDialogs.h"

#include <QCoro/QCoroFuture>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

TessaryApp::TessaryApp() = default;

TessaryApp::~TessaryApp()
{
    finish();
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

SingleInstance::HandOver TessaryApp::handsOver(const QStringList &arguments, int waitMilliseconds)
{
    using HandOver = SingleInstance::HandOver;
    if (LaunchArguments::read(arguments).rendering())
        return HandOver::nobody;
    m_instance = std::make_unique<SingleInstance>();
    const QStringList paths = files(arguments);
    HandOver answer = m_instance->handOver(paths, waitMilliseconds);
    if (answer != HandOver::nobody || m_instance->listen())
        return answer;
    // A launch of the same moment may serve the socket now: the files are for it.
    answer = m_instance->handOver(paths, waitMilliseconds);
    if (answer == HandOver::nobody)
        qWarning("Tessary: no instance socket; later launches open a window of their own");
    return answer;
}

int TessaryApp::run(const QStringList &arguments, Dialogs *dialogs)
{
    if (const std::optional<int> ended = start(arguments, dialogs))
        return *ended;
    // The welcome greets a person's first launches until it is finished.
    if (!Settings::shared().rendering() && !OnboardingOpener::isDone())
        OnboardingOpener::open();
    Automation::renderIfAsked();
    const int code = QApplication::exec();
    finish();
    return code;
}

namespace {

// What a launch that found a running copy ends with: nothing once the copy took the files or
// none runs, else a sentence on the error stream and a failure.
std::optional<int> endOfHandOver(SingleInstance::HandOver outcome, const SingleInstance *instance,
                                 int patience)
{
    QTextStream errors(stderr);
    switch (outcome) {
    case SingleInstance::HandOver::taken: return 0;
    case SingleInstance::HandOver::busy:
        errors << TessaryApp::tr("Tessary is already running but busy: it didn't answer within %1 "
                                 "seconds. Try again when it responds.")
                      .arg(patience / 1000)
               << Qt::endl;
        return 1;
    case SingleInstance::HandOver::refused:
        //: The end says why, as in "it runs as another user"
        errors << TessaryApp::tr("Tessary is already running but refused this launch: %1.")
                      .arg(instance->refusal())
               << Qt::endl;
        return 1;
    case SingleInstance::HandOver::nobody: break;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> TessaryApp::start(const QStringList &arguments, Dialogs *dialogs)
{
    if (const std::optional<int> ended =
            endOfHandOver(handsOver(arguments), m_instance.get(), patience))
        return ended;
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
    // Before the engine's folder is made, so a SIGTERM from here on ends by the quit.
    m_termination = std::make_unique<Termination>();
    connect(m_termination.get(), &Termination::requested, this, &TessaryApp::quit);
    makeModel(dialogs);
    // The files are read while the window is made: nothing they bring lands before the event
    // loop runs, and the window shows what the model holds by then.
    auto restoring = m_model->restore();
    QCoro::connect(std::move(restoring), this, [this, given] {
        if (!given.isEmpty())
            m_model->open(given);
    });
    makeWindow();
    m_window->show();
    return std::nullopt;
}

void TessaryApp::makeModel(Dialogs *dialogs)
{
    m_dialogs = std::make_unique<WidgetDialogs>();
    m_model = std::make_unique<AppModel>(Settings::shared(), dialogs ? *dialogs : *m_dialogs);
    // Served before the last run's files reopen, so an agent can ask while they are read.
    m_agents = std::make_unique<AgentService>(Settings::shared(), m_model.get());
    m_agents->apply();
    OnboardingOpener::serve(*m_model);
}

void TessaryApp::makeWindow()
{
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
}

namespace {

// A cell still being typed into ends as Return would end it, and edits typed a moment ago
// may still wait for their turn: each counts once it has landed.
QCoro::Task<QList<QPointer<Sheet>>> unsavedOnceIdle(AppModel &model)
{
    const QList<Sheet *> open = model.sheets();
    for (Sheet *sheet : open)
        sheet->endTyping();
    auto waiting = Sheet::whenIdle(QList<QPointer<Sheet>>(open.cbegin(), open.cend()));
    co_await std::move(waiting);
    QList<QPointer<Sheet>> unsaved;
    for (Sheet *sheet : model.sheets()) {
        if (AppModel::pendingWork(sheet))
            unsaved.append(sheet);
    }
    co_return unsaved;
}

Dialogs::Alert unsavedAlert(const QList<QPointer<Sheet>> &unsaved)
{
    Dialogs::Alert alert;
    if (unsaved.size() == 1) {
        alert.message =
            TessaryApp::tr("Do you want to save the changes to %1?").arg(unsaved.first()->title());
        //: The save panel's button
        alert.buttons.append(TessaryApp::tr("Save"));
    } else {
        // The first few by name, the rest counted.
        constexpr qsizetype named = 3;
        const qsizetype shown = unsaved.size() <= named + 1 ? unsaved.size() : named;
        QStringList titles;
        for (qsizetype at = 0; at < shown; ++at)
            titles.append(unsaved.at(at)->title());
        if (const qsizetype rest = unsaved.size() - shown; rest > 0)
            //: The end of the list of files the quit question is about, after the first few
            titles.append(TessaryApp::tr("%n more", nullptr, int(rest)));
        alert.message = TessaryApp::tr("%n files have changes that aren't saved.", nullptr,
                                       int(unsaved.size())) +
                        u'\n' + QLocale().createSeparatedList(titles);
        alert.buttons.append(TessaryApp::tr("Save All"));
    }
    alert.informative = TessaryApp::tr("Your changes will be lost if you don't save.");
    alert.buttons += {TessaryApp::tr("Cancel"), TessaryApp::tr("Don't Save")};
    return alert;
}

// Each table is saved even after one fails: a refusal keeps only its own changes unsaved.
// Whether all were saved.
QCoro::Task<bool> saveAll(AppModel &model, QList<QPointer<Sheet>> unsaved)
{
    QStringList failed;
    QPointer<Sheet> firstFailed;
    for (const QPointer<Sheet> &sheet : std::as_const(unsaved)) {
        // A table closed meanwhile has nothing left to lose.
        if (!sheet)
            continue;
        const QString title = sheet->title();
        auto saving = model.save(sheet);
        if (co_await std::move(saving))
            continue;
        failed.append(title);
        if (!firstFailed)
            firstFailed = sheet;
    }
    if (failed.isEmpty())
        co_return true;
    // The table's own line says why it wasn't saved.
    if (firstFailed)
        model.setSelection(firstFailed->id());
    const QString names = QLocale().createSeparatedList(failed);
    model.setNotice(failed.size() == 1
                        ? TessaryApp::tr("%1 wasn't saved, so Tessary is still open.").arg(names)
                        : TessaryApp::tr("%1 weren't saved, so Tessary is still open.").arg(names));
    co_return false;
}

} // namespace

QCoro::Task<bool> TessaryApp::mayQuit(AppModel &model)
{
    auto gathering = unsavedOnceIdle(model);
    const QList<QPointer<Sheet>> unsaved = co_await std::move(gathering);
    if (unsaved.isEmpty())
        co_return true;
    auto asking = model.dialogs().alert(unsavedAlert(unsaved));
    const int answer = co_await std::move(asking);
    if (answer == 2)
        co_return true;
    if (answer != 0)
        co_return false;
    auto saving = saveAll(model, unsaved);
    co_return co_await std::move(saving);
}

void TessaryApp::quit()
{
    if (m_quitting || !m_model)
        return;
    m_quitting = true;
    // The person is leaving: the changes agents still wait on end unanswered, and their
    // windows, which float above every other, no longer hide the question about unsaved tables.
    for (ApprovalPanel *panel : ApprovalPanel::waiting())
        panel->finish(ApprovalDecision::quitting);
    auto asking = mayQuit(*m_model);
    QCoro::connect(std::move(asking), this, [this](bool may) {
        if (!may) {
            m_quitting = false;
            return;
        }
        leave();
    });
}

QCoro::Task<void> TessaryApp::leave()
{
    QPointer<TessaryApp> self(this);
    // The open tables are stored as they are, to be opened again at the next launch.
    m_model->remember();
    m_agents->stop();
    m_window->m_closing = true;
    m_window->close();
    // A launch from here on waits for this one to end rather than hand it files.
    if (m_instance)
        m_instance->setQuitting();
    // The engine's work in flight is broken off, a file still being read included; the event
    // loop runs meanwhile, so the instance socket keeps answering.
    if (Engine *engine = m_model->engine()) {
        QFuture<void> stopping = engine->close();
        co_await stopping;
    }
    if (self)
        QApplication::quit();
}

void TessaryApp::finish()
{
    // The socket answers for as long as the engine still has work to end.
    if (m_model && m_model->engine())
        m_model->engine()->discard();
    m_instance.reset();
}
