#pragma once

#include "Model/App/Settings.h"
#include "Platform/Defaults.h"

#include <QStringList>

// The automation keys the SQL editor reads. They come from the launch arguments alone ("-key
// value" pairs), never from the stored settings, so a path once stored can never make a later
// ordinary run write a report.
class EditorAutomation final {
public:
    // The keys of this process's own launch arguments.
    static const EditorAutomation &launched();

    explicit EditorAutomation(const QStringList &arguments = {});
    EditorAutomation(const EditorAutomation &) = delete;
    EditorAutomation &operator=(const EditorAutomation &) = delete;

    // Move the caret to the end and offer completion shortly after the editor is made.
    bool renderComplete() const;
    // Where the completion popup writes its layout report; empty when none.
    QString renderCompleteLog() const;

private:
    Defaults m_nothing; // no file behind it: only launch values are ever read
    Settings m_settings;
};
