#pragma once

#include "Engine/Engine.h"

#include <QSemaphore>

#include <memory>
#include <utility>

// Holds the engine's one worker from now until released, or until the holder goes whatever
// failed, so that what is queued behind it stays under way meanwhile.
class EngineHold final {
public:
    explicit EngineHold(Engine &engine)
    {
        engine.run([gate = m_gate](Connection &) { gate->acquire(); });
    }
    ~EngineHold() { release(); }
    EngineHold(const EngineHold &) = delete;
    EngineHold &operator=(const EngineHold &) = delete;

    void release()
    {
        if (std::exchange(m_held, false))
            m_gate->release();
    }

private:
    // Shared with the worker, which may still be waking when the holder goes.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_held = true;
};
