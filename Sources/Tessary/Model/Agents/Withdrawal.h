#pragma once

#include <functional>
#include <map>
#include <memory>

// An agent request's hold on the agent that sent it: withdrawn once the agent's connection
// closes (it gave up waiting, or its program ended). What the request still waits for, the
// person's answer or a read, is asked to stop then, and nothing it would have changed lands.
// Lives on the GUI thread.
class Withdrawal final {
public:
    bool withdrawn() const { return m_withdrawn; }
    // Runs every callback still held, once, in the order they were given.
    void withdraw();

    // Runs `then` at the withdrawal, or at once when it has come, for as long as it is held.
    class Hook final {
    public:
        Hook(std::shared_ptr<Withdrawal> withdrawal, std::function<void()> then);
        ~Hook();
        Hook(const Hook &) = delete;
        Hook &operator=(const Hook &) = delete;

    private:
        std::shared_ptr<Withdrawal> m_withdrawal;
        int m_key = -1;
    };

private:
    bool m_withdrawn = false;
    int m_next = 0;
    std::map<int, std::function<void()>> m_then;
};
