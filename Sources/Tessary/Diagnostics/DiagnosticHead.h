#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>

#include <optional>

class AppModel;
class Sheet;

namespace DiagnosticReport {

// What the report says of the agent service.
struct AgentFacts {
    bool isOn = false;
    bool canEdit = false;
    bool listening = false;
    std::optional<QString> problem;
};

// The head lines of the report over the given open tables.
QStringList state(const QList<const Sheet *> &sheets, const AgentFacts &agents);
// The whole report: the head, then the crash and log tail read on another thread.
QCoro::Task<QString> text(QList<const Sheet *> sheets, AgentFacts agents);
// Puts the whole report on the clipboard as plain text.
QCoro::Task<void> copy(QList<const Sheet *> sheets, AgentFacts agents);
// The report over the application's open tables and the shared agent service ("Copy Report").
QCoro::Task<void> copy(const AppModel &model);

// The parts of the head that read the system, for the tests.
QString systemName();
QString runningFrom(const QString &executable, const QString &home);
// The places of the person's other running copies of this program (or of the executable of
// that file name), each once, or "none".
QString otherCopies(const QString &name = {});

} // namespace DiagnosticReport
