#pragma once

#include "Model/Dialogs.h"

#include <QPointer>
#include <QWidget>

// The model's questions answered by the desktop: file panels, message boxes over the window,
// the clipboard and the freedesktop list of recent documents.
class WidgetDialogs final : public Dialogs {
public:
    void setWindow(QWidget *window) { m_window = window; }

    QCoro::Task<QStringList> open(OpenPanel panel) override;
    QCoro::Task<std::optional<QString>> save(SavePanel panel) override;
    QCoro::Task<int> alert(Alert alert) override;
    std::optional<QString> clipboardText() override;
    void setClipboardText(const QString &text) override;
    void noteRecentDocument(const QString &path) override;
    void clearRecentDocuments() override;

private:
    QPointer<QWidget> m_window;
};
