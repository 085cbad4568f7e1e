#pragma once

#include "Model/App/Dialogs.h"

#include <QPointer>
#include <QWidget>

// The model's questions answered by the desktop: file panels, message boxes over the window,
// the approval window, the clipboard and the freedesktop list of recent documents.
class WidgetDialogs final : public Dialogs {
public:
    void setWindow(QWidget *window) { m_window = window; }

    QCoro::Task<QStringList> open(OpenPanel panel) override;
    QCoro::Task<std::optional<QString>> save(SavePanel panel) override;
    // The save panel's filter: the panel's kind, or tables, and the extensions it allows.
    static QString saveFilter(const SavePanel &panel);
    QCoro::Task<int> alert(Alert alert) override;
    // A warning with its buttons, or, for a text, a plain dialog with the field; as a sheet
    // over the window when there is one, else on its own.
    QCoro::Task<Answer> ask(Question question) override;
    // The approval window, floating above every window without taking the focus.
    QCoro::Task<ApprovalDecision> approve(Proposal proposal) override;
    void withdraw(const QUuid &proposal) override;
    std::optional<QString> clipboardText() override;
    void setClipboardText(const QString &text) override;
    void noteRecentDocument(const QString &path) override;
    void clearRecentDocuments() override;

    // Where a panel starts: the folder it asks for, else that of the table on show in the main
    // window, else the last one a panel was answered in, else the home folder; never the
    // program's working folder.
    QString startFolder(const std::optional<QString> &asked) const;
    QString lastFolder() const { return m_lastFolder; }

private:
    void noteFolder(const QString &chosen, bool isFolder = false);

    QPointer<QWidget> m_window;
    QString m_lastFolder;
};
