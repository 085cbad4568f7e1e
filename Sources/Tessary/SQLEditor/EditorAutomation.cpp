/*
 * Reads the editor's automation keys by laying the launch arguments over a settings object whose
 * store is empty.
 */
#include "SQLEditor/EditorAutomation.h"

#include <QCoreApplication>

// Built once, at the first call. The application object must exist by then, or the keys stay empty
// for the whole run.
const EditorAutomation &EditorAutomation::launched()
{
    static const EditorAutomation keys(QCoreApplication::instance() ? QCoreApplication::arguments()
                                                                    : QStringList());
    return keys;
}

EditorAutomation::EditorAutomation(const QStringList &arguments)
    : m_nothing(QStringLiteral("/dev/null")) // reads as empty; nothing here ever writes
    , m_settings(m_nothing)
{
    m_settings.setLaunchArguments(arguments);
}

bool EditorAutomation::renderComplete() const
{
    return m_settings.boolean(QStringLiteral("renderComplete"));
}

QString EditorAutomation::renderCompleteLog() const
{
    return m_settings.text(QStringLiteral("renderCompleteLog"));
}
