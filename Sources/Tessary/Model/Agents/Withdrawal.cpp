/*
 * Keeps callbacks in a map under rising keys, so the first entry is the oldest; hooks add and
 * erase their own.
 */
#include "Model/Agents/Withdrawal.h"

#include <utility>

void Withdrawal::withdraw()
{
    if (m_withdrawn)
        return;
    // Set before the callbacks run: a hook made inside one then runs at once.
    m_withdrawn = true;
    // A callback may let go of its hook, or another's, while this runs.
    while (!m_then.empty()) {
        // Moved out and erased first, so a callback can destroy its own hook while running.
        std::function<void()> then = std::move(m_then.begin()->second);
        m_then.erase(m_then.begin());
        if (then)
            then();
    }
}

Withdrawal::Hook::Hook(std::shared_ptr<Withdrawal> withdrawal, std::function<void()> then)
    : m_withdrawal(std::move(withdrawal))
{
    if (!m_withdrawal || !then)
        return;
    if (m_withdrawal->m_withdrawn) {
        then();
        return;
    }
    m_key = m_withdrawal->m_next++;
    m_withdrawal->m_then.emplace(m_key, std::move(then));
}

Withdrawal::Hook::~Hook()
{
    if (m_withdrawal && m_key >= 0)
        m_withdrawal->m_then.erase(m_key);
}
