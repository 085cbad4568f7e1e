#include "Engine/EngineState.h"

#include "Base/Log.h"

#include <QCoreApplication>

void EngineState::setTold(std::function<void()> told)
{
    const std::lock_guard guard(m_lock);
    m_told = std::move(told);
}

void EngineState::mayStart() const
{
    if (m_closing)
        throw EngineError(closedMessage());
    if (m_invalidated)
        throw EngineError(invalidatedMessage());
}

bool EngineState::isFatal(const EngineError &error)
{
    // DuckDB invalidates the database on every fatal error and says so on each statement after.
    for (const QString &text : {error.message, error.detail})
        if (text.startsWith(QLatin1StringView("FATAL Error")) ||
            text.contains(QLatin1StringView("database has been invalidated")))
            return true;
    return false;
}

EngineError EngineState::seen(const EngineError &error)
{
    if (error.message == invalidatedMessage() || error.message == closedMessage())
        return error;
    if (isFatal(error)) {
        qCWarning(lcEngine) << "the database is invalidated:" << error.message << error.detail;
        invalidate();
        return EngineError(invalidatedMessage(),
                           error.detail.isEmpty() ? error.message : error.detail);
    }
    // A statement broken off as the engine closes failed for no fault of its own.
    if (m_closing)
        return EngineError(closedMessage(), error.message);
    return error;
}

bool EngineState::invalidate()
{
    if (m_invalidated.exchange(true))
        return false;
    // Under the lock: an owner that lets go of the call waits for one under way.
    const std::lock_guard guard(m_lock);
    if (m_told)
        m_told();
    return true;
}

QString EngineState::closedMessage()
{
    return QCoreApplication::translate("Engine", "Tessary's database closed during the work.");
}

QString EngineState::invalidatedMessage()
{
    return QCoreApplication::translate(
        "Engine", "Tessary's database stopped working after an error it can't recover from, "
                  "such as a full disk. Nothing more can be changed or saved until the files are "
                  "read again.");
}
