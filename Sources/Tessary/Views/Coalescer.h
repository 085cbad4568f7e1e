#pragma once

#include <functional>

class QObject;

// One change of the model often raises several signals at once; a view that follows them
// settles once, when the event loop comes back, rather than once per signal. The settling runs
// only while the owner lives.
class Coalescer final {
public:
    Coalescer(QObject *owner, std::function<void()> settle);
    Coalescer(const Coalescer &) = delete;
    Coalescer &operator=(const Coalescer &) = delete;

    // Asks for one settling later; every ask before it runs shares it.
    void schedule();
    // Forgets an ask still waiting: the owner has just settled by itself.
    void drop() { m_pending = false; }

private:
    QObject *m_owner;
    std::function<void()> m_settle;
    bool m_pending = false;
};
