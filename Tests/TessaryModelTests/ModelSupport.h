#pragma once

#include "Await.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"
#include "Platform/TemporaryFolder.h"
#include "TestFiles.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPromise>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <memory>

// Dialogs answered by the test: save panels take the queued paths (none: cancelled), alerts
// the queued button indexes, questions the answer set, agents' changes the queued decisions or,
// with none queued, the test's decide() later; every panel, alert, question and proposal asked
// is kept to be read.
class ScriptedDialogs final : public Dialogs {
public:
    QStringList opens; // the files an Open panel answers with
    QList<OpenPanel> openPanels;
    std::deque<std::optional<QString>> saves;
    std::deque<int> answers;
    QList<SavePanel> savePanels;
    QList<Alert> alerts;
    QList<Question> questions;
    Answer answer{true, true, {}};
    std::optional<QString> clipboard;
    QStringList recentDocuments;

    QCoro::Task<QStringList> open(OpenPanel panel) override
    {
        openPanels.append(panel);
        co_return opens;
    }
    QCoro::Task<std::optional<QString>> save(SavePanel panel) override
    {
        savePanels.append(panel);
        if (saves.empty())
            co_return std::nullopt;
        const std::optional<QString> answer = saves.front();
        saves.pop_front();
        co_return answer;
    }
    QCoro::Task<int> alert(Alert alert) override
    {
        alerts.append(alert);
        if (answers.empty())
            co_return 1;
        const int answer = answers.front();
        answers.pop_front();
        co_return answer;
    }
    QCoro::Task<Answer> ask(Question question) override
    {
        questions.append(question);
        co_return answer;
    }
    QList<Proposal> proposals;
    std::deque<ApprovalDecision> decisions;
    QHash<QUuid, std::shared_ptr<QPromise<ApprovalDecision>>> pending;
    QCoro::Task<ApprovalDecision> approve(Proposal proposal) override
    {
        proposals.append(proposal);
        if (!decisions.empty()) {
            const ApprovalDecision decision = decisions.front();
            decisions.pop_front();
            co_return decision;
        }
        auto promise = std::make_shared<QPromise<ApprovalDecision>>();
        promise->start();
        pending.insert(proposal.id, promise);
        QFuture<ApprovalDecision> decided = promise->future();
        co_return co_await decided;
    }
    // Answers a proposal that waits; false when none waits under that id.
    bool decide(const QUuid &id, ApprovalDecision decision)
    {
        const std::shared_ptr<QPromise<ApprovalDecision>> promise = pending.take(id);
        if (!promise)
            return false;
        promise->addResult(decision);
        promise->finish();
        return true;
    }
    // As the window does: a proposal still waiting closes, withdrawn.
    QList<QUuid> withdrawn;
    void withdraw(const QUuid &id) override
    {
        if (decide(id, ApprovalDecision::withdrawn))
            withdrawn.append(id);
    }
    std::optional<QString> clipboardText() override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void noteRecentDocument(const QString &path) override { recentDocuments.append(path); }
    void clearRecentDocuments() override { recentDocuments.clear(); }
};

// A model of the test's own over settings in a folder of its own.
struct TestModel {
    QTemporaryDir dir;
    std::unique_ptr<Defaults> store;
    std::unique_ptr<Settings> settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppModel> model;

    // arguments: the launch arguments of the run ("-renderWindow x" for automation mode).
    explicit TestModel(const QStringList &arguments = {})
    {
        store = std::make_unique<Defaults>(dir.filePath(QStringLiteral("settings.json")));
        settings = std::make_unique<Settings>(*store);
        settings->setLaunchArguments(arguments);
        model = std::make_unique<AppModel>(*settings, dialogs, false);
    }
    ~TestModel()
    {
        // The engine ends the work it was given (a reload still reading a workbook's sheets,
        // say) as the model goes; its folder goes after, or that work reads files gone.
        const QString folder = model->engine() ? model->engine()->folder() : QString();
        model.reset();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
    AppModel *operator->() const { return model.get(); }
    QString file(const QString &name, const QByteArray &bytes) const
    {
        return writeFile(dir, name, bytes);
    }
};

// Lets tasks started and not awaited run to their end: up to a minute, which a loaded machine
// opening a few hundred files can need.
inline void until(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && !done()) {
        auto waiting = []() -> QCoro::Task<void> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
        }();
        await(std::move(waiting));
    }
}

inline QStringList tablesIn(Engine &engine)
{
    return await(engine.run([](Connection &c) {
        QStringList names;
        const Rows rows = c.rows(QStringLiteral("SELECT table_name FROM duckdb_tables() "
                                                "ORDER BY table_name"));
        for (const Row &row : rows)
            names.append(row.at(0).value_or(QString()));
        return names;
    }));
}
