#pragma once

#include "Model/Agents/Proposal.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

// What the models and the grid ask of the desktop: the open and save panels, alerts and
// questions, the approval of an agent's change, the clipboard and the system's list of recent
// documents. The window answers with the real ones; tests and a run without a window answer
// them in code.
class Dialogs {
public:
    struct OpenPanel {
        QStringList extensions; // the file kinds offered, by name extension
        bool multiple = true;
        bool folders = false;
    };
    struct SavePanel {
        QStringList extensions; // allowed kinds; empty: any
        QString kind;           // what they are, for the panel's filter; empty: tables
        QString name;           // proposed file name
        std::optional<QString> folder;
        QString message;
        QString prompt;
    };
    struct Alert {
        QString message;
        QString informative;
        QStringList buttons; // in order; the answer is an index into them
    };
    // A question of two buttons, with a check box to stop asking or a text field.
    struct Question {
        QString message;
        QString informative;
        QString accept;
        QString cancel;
        QString suppression;                        // the check box's title; empty: none
        std::optional<QString> text = std::nullopt; // a text field holding this when given
    };
    struct Answer {
        bool accepted = false;
        bool suppress = false;
        QString text;
    };

    virtual ~Dialogs() = default;

    // The chosen files; empty when cancelled.
    virtual QCoro::Task<QStringList> open(OpenPanel panel) = 0;
    // The chosen path; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> save(SavePanel panel) = 0;
    // The index of the button pressed.
    virtual QCoro::Task<int> alert(Alert alert) = 0;
    // Over the window when there is one.
    virtual QCoro::Task<Answer> ask(Question question) = 0;
    // Puts an agent's change to the person and waits for their one answer; where nobody can be
    // asked the change is declined.
    virtual QCoro::Task<ApprovalDecision> approve(Proposal proposal);
    // The agent stopped waiting: the proposal's window, while it waits, closes and decides
    // withdrawn.
    virtual void withdraw(const QUuid &proposal);

    // Plain text on the clipboard, none when it holds none.
    virtual std::optional<QString> clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    virtual void noteRecentDocument(const QString &path) = 0;
    virtual void clearRecentDocuments() = 0;

    // Whether rows may be deleted: at once for 10 or fewer, or when the person chose not to
    // be asked again; else after asking.
    QCoro::Task<bool> confirmDeleting(qint64 count);
    // A column's new name, trimmed of spaces and tabs at both ends; none when cancelled or
    // left empty.
    QCoro::Task<std::optional<QString>> askForName(QString current);
};

// Answers for a run without a window: every panel is cancelled, every alert gets its second
// button, which is "Cancel" wherever the model asks, and every agent's change is declined.
class NoDialogs final : public Dialogs {
public:
    QCoro::Task<QStringList> open(OpenPanel) override { co_return {}; }
    QCoro::Task<std::optional<QString>> save(SavePanel) override { co_return std::nullopt; }
    QCoro::Task<int> alert(Alert) override { co_return 1; }
    QCoro::Task<Answer> ask(Question) override { co_return Answer{}; }
    std::optional<QString> clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString &text) override { m_clipboard = text; }
    void noteRecentDocument(const QString &) override {}
    void clearRecentDocuments() override {}

private:
    std::optional<QString> m_clipboard;
};
