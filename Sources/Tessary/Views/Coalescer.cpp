/*
 * The flag, not the zero-delay timer, decides whether the settling runs, so drop() has no timer to
 * cancel.
 */
#include "Views/Coalescer.h"

#include <QTimer>

Coalescer::Coalescer(QObject *owner, std::function<void()> settle)
    : m_owner(owner)
    , m_settle(std::move(settle))
{
}

void Coalescer::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_owner, [this] {
        if (!m_pending)
            return;
        // Lowered before the call, so an ask made during the settling gets a run of its own.
        m_pending = false;
        m_settle();
    });
}
