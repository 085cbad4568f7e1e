#pragma once

#include "Base/Cell.h"
#include "Model/Agents/Proposal.h"
#include "Model/Agents/Withdrawal.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <string>

class AppModel;
class Settings;
class Sheet;

namespace Wire {
class UnixSocketServer;
}

// The application's end of the agent bridge: it serves the agent socket, checks each request
// line, runs its tool over the open tables and logs what agents asked. Lives on the GUI thread;
// each published member has its …Changed signal. A request arrives on a connection's own thread,
// is read there, handled here and its answer written as JSON there again, so a large answer
// never holds up the window.
class AgentService final : public QObject {
    Q_OBJECT

public:
    // One entry of the activity log.
    struct Activity {
        QUuid id = QUuid::createUuid();
        QDateTime date; // when the request finished
        QString client; // the agent's name, or "An agent"
        QString tool;   // as the request named it, also one no tool has
        QString detail; // one line of at most 300 characters from the arguments
        QString outcome;
        bool failed = false;
    };

    // A request line as read: the tool's name, its arguments and the agent's name when given.
    struct Request {
        QString tool;
        QJsonObject args;
        QString client; // empty when the agent gave none
        // Withdrawn once the agent's connection closes before the answer; none: never.
        std::shared_ptr<Withdrawal> gone;
    };

    // What a tool gives: its result object, and a query's rows apart from it, which go in as
    // the result's "rows" only when the answer line is written: hundreds of values never become
    // JSON values one by one, and the writing is done off the window's thread.
    struct Result {
        QJsonObject object;
        std::shared_ptr<const Rows> rows = {}; // none: the object is all of it
    };
    // A request's answer: {"ok": true, "result": …}, the result's rows apart as in Result, or
    // {"ok": false, "error": …}.
    struct Answer {
        QJsonObject object;
        std::shared_ptr<const Rows> rows = {};
    };

    // The log keeps this many entries; a detail this many characters.
    static constexpr qsizetype kept = 200;
    static constexpr qsizetype detailLength = 300;
    // What one value of a result may hold, in characters; a longer one ends in "…".
    static constexpr qsizetype valueLength = 2000;
    // How long an agent's read may run before it is stopped, unless the setting
    // "agentReadSeconds" says otherwise.
    static constexpr int readSeconds = 30;
    // How long a request waits for the tables of the last session to open again.
    static constexpr int restoreWaitSeconds = 30;

    // The running program's service: the first one made, else one made now over the shared
    // settings and model.
    static AgentService &shared();

    // model: the model the tools work on, AppModel::shared() when none; path: the socket's,
    // Wire::socketPath() when empty. Nothing is served until apply().
    explicit AgentService(Settings &settings, AppModel *model = nullptr, std::string path = {},
                          QObject *parent = nullptr);
    ~AgentService() override;

    // The settings "agentsOn" and "agentsCanEdit", read afresh on every call; true when absent.
    bool isOn() const;
    bool canEdit() const;
    // Whole seconds, at least 1.
    int readLimit() const;

    // Published state.
    bool listening() const { return m_listening; }
    std::optional<QString> problem() const { return m_problem; }
    std::optional<QString> lastClient() const { return m_lastClient; }
    std::optional<QDateTime> lastAsked() const { return m_lastAsked; }
    // Newest first.
    QList<Activity> activity() const { return m_activity; }
    void setActivity(const QList<Activity> &value);

    const Wire::UnixSocketServer *server() const { return m_server.get(); }
    const std::string &path() const { return m_path; }
    AppModel &model() const;
    Settings &settings() const { return m_settings; }

    // Brings the server and `listening` in line with the settings: starts the server at the
    // first call, agents on or off; a failed start is kept in problem() and tried again next
    // time. A started server runs until stop(). In automation mode nothing is served, unless
    // "renderServesAgents" asks for it.
    void apply();
    // The quit: stops the server and removes its socket. letAnswersOut: the answers of requests
    // still being handled get a moment (the event loop runs) to reach their agents first.
    void stop(bool letAnswersOut = true);
    // Fills the log with the five entries of automation's pictures.
    void sample();

    // The answer to one request line; never fails.
    QCoro::Task<Answer> handle(QByteArray line);
    QCoro::Task<Answer> handle(std::optional<Request> request);
    // None when the line is not a JSON object with a text "tool". Runs on any thread.
    static std::optional<Request> parse(const QByteArray &line);
    // The answer line's bytes, compact, as QJsonDocument writes them, the rows of a result
    // each value cut to its length; runs on any thread.
    static QByteArray written(const QJsonObject &answer);
    static QByteArray written(const Answer &answer);
    static QJsonObject failure(const QString &sentence);

    // The tools: the result object of one, or an EngineError with the agent's sentence. client:
    // the name the request gave, empty when none; gone: the request's withdrawal, which stops
    // what the tool waits for.
    QCoro::Task<Result> answer(QString tool, QJsonObject args, QString client = {},
                               std::shared_ptr<Withdrawal> gone = {});
    // The name of the table the arguments mean among the open ones; throws EngineError.
    QString table(const QJsonObject &args) const;
    // The file's table the arguments mean, when agents may change it now; throws EngineError.
    Sheet *editable(const QJsonObject &args) const;
    // The agent named in the approval window: the request's own name, else the last one any
    // request gave, else "An agent". Taken when a change request starts, so a request that
    // lands while it waits can't put its name on the window.
    QString asking(const QString &client = {}) const;
    // Brings the table forward and puts the proposal to the person; returns once they approved,
    // else throws EngineError with the sentence for a decline, a time-out, a quit or the
    // request's withdrawal, which closes the window unanswered.
    QCoro::Task<void> approve(Proposal proposal, QPointer<Sheet> sheet,
                              std::shared_ptr<Withdrawal> gone = {});
    static QJsonObject describe(const Sheet &sheet);

    // The log's wording of a tool's result, and its one line of the arguments.
    static QString outcome(const QJsonObject &result);
    static QString detail(const QJsonObject &args);
    // The first characters of a text (code points, never half of one), and whether it was cut.
    static QString first(const QString &text, qsizetype characters, bool *cut = nullptr);

Q_SIGNALS:
    void listeningChanged();
    void problemChanged();
    void lastClientChanged();
    void lastAskedChanged();
    void activityChanged();
    // show put rows on the person's screen: the window comes to the front.
    void frontAsked();

private:
    // Keeps who asked and when; gives the name the log calls the agent by.
    QString heard(const Request &request);
    void setListening(bool value);
    void setProblem(const std::optional<QString> &value);
    void note(const QString &tool, const QJsonObject &args, const QString &client,
              const QString &outcome, bool failed);

    QJsonObject listTables() const;
    // The task of a tool whose result is one object, started; none for a tool there isn't.
    std::optional<QCoro::Task<QJsonObject>> objectTool(const QString &tool, const QJsonObject &args,
                                                       const QString &client,
                                                       const std::shared_ptr<Withdrawal> &gone);
    QCoro::Task<QJsonObject> openFile(QJsonObject args);
    QCoro::Task<QJsonObject> summarize(QJsonObject args, std::shared_ptr<Withdrawal> gone);
    QCoro::Task<Result> query(QJsonObject args, std::shared_ptr<Withdrawal> gone);
    QCoro::Task<QJsonObject> show(QJsonObject args, std::shared_ptr<Withdrawal> gone);
    // Waits, up to restoreWaitSeconds, for the tables of the last session to open again.
    QCoro::Task<void> restored();
    // The change tools (AgentChanges.cpp): each asks the person before it changes anything.
    QCoro::Task<QJsonObject> editCells(QJsonObject args, QString client,
                                       std::shared_ptr<Withdrawal> gone);
    QCoro::Task<QJsonObject> deleteRows(QJsonObject args, QString client,
                                        std::shared_ptr<Withdrawal> gone);
    QCoro::Task<QJsonObject> addRows(QJsonObject args, QString client,
                                     std::shared_ptr<Withdrawal> gone);
    // The open tables agents see: files and the query result, in sidebar order.
    QList<Sheet *> tables() const;

    Settings &m_settings;
    QPointer<AppModel> m_model;
    std::string m_path;
    bool m_listening = false;
    std::optional<QString> m_problem;
    std::optional<QString> m_lastClient;
    std::optional<QDateTime> m_lastAsked;
    QList<Activity> m_activity;
    std::unique_ptr<Wire::UnixSocketServer> m_server;
    // Requests accepted and not yet answered.
    int m_handling = 0;
};
