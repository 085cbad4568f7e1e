#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

// What the application model asks of the desktop: the open and save panels, alerts, the
// clipboard and the system's list of recent documents. The window answers with the real ones;
// tests and a run without a window answer them in code.
class Dialogs {
public:
    struct OpenPanel {
        QStringList extensions; // the file kinds offered, by name extension
        bool multiple = true;
        bool folders = false;
    };
    struct SavePanel {
        QStringList extensions; // allowed kinds; empty: any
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

    virtual ~Dialogs() = default;

    // The chosen files; empty when cancelled.
    virtual QCoro::Task<QStringList> open(OpenPanel panel) = 0;
    // The chosen path; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> save(SavePanel panel) = 0;
    // The index of the button pressed.
    virtual QCoro::Task<int> alert(Alert alert) = 0;

    // Plain text on the clipboard, none when it holds none.
    virtual std::optional<QString> clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    virtual void noteRecentDocument(const QString &path) = 0;
    virtual void clearRecentDocuments() = 0;
};

// Answers for a run without a window: every panel is cancelled and every alert gets its second
// button, which is "Cancel" wherever the model asks.
class NoDialogs final : public Dialogs {
public:
    QCoro::Task<QStringList> open(OpenPanel) override { co_return {}; }
    QCoro::Task<std::optional<QString>> save(SavePanel) override { co_return std::nullopt; }
    QCoro::Task<int> alert(Alert) override { co_return 1; }
    std::optional<QString> clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString &text) override { m_clipboard = text; }
    void noteRecentDocument(const QString &) override {}
    void clearRecentDocuments() override {}

private:
    std::optional<QString> m_clipboard;
};
