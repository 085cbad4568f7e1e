#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

// Waits for a task or future the way the program's event loop would deliver it, and rethrows
// what it threw (QCoro::waitFor never returns from a task that throws).
template <typename T> T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    bool done = false;
    auto runner = [&](QCoro::Task<T> inner) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                result = true;
            } else {
                result = co_await std::move(inner);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner(std::move(task));
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

template <typename T> T await(QFuture<T> future)
{
    return await([](QFuture<T> f) -> QCoro::Task<T> { co_return co_await f; }(future));
}

inline void await(QFuture<void> future)
{
    await([](QFuture<void> f) -> QCoro::Task<void> { co_await f; }(future));
}
