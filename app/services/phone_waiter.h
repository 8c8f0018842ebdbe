#pragma once
// A one-shot waiter: one side completes it with a value, the other awaits it
// with a time limit. The first of the two ends it; a late completion is a no-op.
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

namespace orvane {

template<typename T>
class PhoneWaiter {
public:
    PhoneWaiter() : m_state(std::make_shared<State>()) {}

    // Returns false when the waiter had already ended (completed or timed out).
    bool complete(T value) const
    {
        if (m_state->ended)
            return false;
        m_state->ended = true;
        m_state->value = std::move(value);
        resumeLater(m_state);
        return true;
    }

    bool ended() const { return m_state->ended; }

    // co_await waiter.wait(limit): the value, or nullopt when the limit passed first.
    auto wait(std::chrono::milliseconds limit) const { return Awaiter{m_state, limit}; }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> handle;
        bool ended = false;
    };

    // Resuming from a fresh event-loop turn keeps the awaiting coroutine from
    // running inside whoever completed it (a socket's signal handler, say).
    static void resumeLater(const std::shared_ptr<State> &state)
    {
        QTimer::singleShot(0, [state] {
            if (auto handle = std::exchange(state->handle, {}))
                handle.resume();
        });
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::chrono::milliseconds limit;

        bool await_ready() const noexcept { return state->ended; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            state->handle = handle;
            // The timer's functor holds the state, so it outlives an early completion.
            QTimer::singleShot(limit, [state = state] {
                if (state->ended)
                    return;
                state->ended = true;
                if (auto h = std::exchange(state->handle, {}))
                    h.resume();
            });
        }
        std::optional<T> await_resume() { return std::move(state->value); }
    };

    std::shared_ptr<State> m_state;
};

} // namespace orvane
