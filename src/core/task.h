#pragma once

// moc cannot read the standard library's concepts, which this header brings in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <exception>
#include <optional>
#include <utility>

// An action of the window that Stop or a close of the window ended: it goes no further, and
// whoever ended it has said so. Thrown out of the await of a run, it unwinds the action's
// handlers as far as the one that the window's event started, whose guards still run.
struct TActionEnded
{
};

template <typename T = void> class TTask;

namespace TaskDetail {

struct TPromiseBase
{
    std::coroutine_handle<> Continuation; // the handler that awaits this one
    std::exception_ptr Error;
    bool Owned = true; // a TTask still holds the frame

    // A handler runs at once, up to its first wait, as an ordinary function would: what it does
    // before its first run happens before the event that started it returns.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct TFinal
    {
        bool await_ready() noexcept { return false; }
        template <typename TPromise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<TPromise> self) noexcept
        {
            TPromiseBase &promise = self.promise();
            if (promise.Continuation)
                return promise.Continuation;
            if (!promise.Owned) {
                const std::exception_ptr error = promise.Error;
                self.destroy();
                Unowned(error);
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    TFinal final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { Error = std::current_exception(); }

    // Nobody reads the end of a handler that the window's event started: an action that was
    // ended is over, and anything else thrown is a fault.
    static void Unowned(const std::exception_ptr &error) noexcept
    {
        if (!error)
            return;
        try {
            std::rethrow_exception(error);
        } catch (const TActionEnded &) {
        } catch (...) {
            std::terminate();
        }
    }
};

template <typename T> struct TPromise : TPromiseBase
{
    std::optional<T> Value;
    TTask<T> get_return_object() noexcept;
    template <typename U> void return_value(U &&value) { Value.emplace(std::forward<U>(value)); }
    T Take()
    {
        if (Error)
            std::rethrow_exception(Error);
        return std::move(*Value);
    }
};

template <> struct TPromise<void> : TPromiseBase
{
    TTask<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Take()
    {
        if (Error)
            std::rethrow_exception(Error);
    }
};

} // namespace TaskDetail

// A handler of the window written top to bottom that waits for runs of the tool without holding
// the window's thread: a C++ coroutine that starts at once and goes on when what it awaits has
// ended. Awaited by another handler with co_await, it hands that one its value or what was
// thrown; let go (a click's handler, whose value nobody takes), it runs to its end by itself.
template <typename T> class TTask
{
public:
    using promise_type = TaskDetail::TPromise<T>;
    using THandle = std::coroutine_handle<promise_type>;

    TTask(TTask &&other) noexcept : FHandle(std::exchange(other.FHandle, {})) {}
    TTask &operator=(TTask &&) = delete;
    ~TTask()
    {
        if (!FHandle)
            return;
        if (FHandle.done())
            FHandle.destroy();
        else
            FHandle.promise().Owned = false;
    }

    bool IsDone() const { return !FHandle || FHandle.done(); }
    // Once done: Stop or a close of the window ended it.
    bool WasEnded() const
    {
        if (!IsDone() || !FHandle || !FHandle.promise().Error)
            return false;
        try {
            std::rethrow_exception(FHandle.promise().Error);
        } catch (const TActionEnded &) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // Once done: its value, or what it threw, thrown again.
    T Result() { return FHandle.promise().Take(); }

    auto operator co_await() &&noexcept
    {
        struct TAwaiter
        {
            THandle Handle;
            bool await_ready() const noexcept { return Handle.done(); }
            void await_suspend(std::coroutine_handle<> awaiting) noexcept
            {
                Handle.promise().Continuation = awaiting;
            }
            T await_resume() { return Handle.promise().Take(); }
        };
        return TAwaiter{FHandle};
    }

private:
    friend promise_type;
    explicit TTask(THandle handle) : FHandle(handle) {}

    THandle FHandle;
};

namespace TaskDetail {

template <typename T> TTask<T> TPromise<T>::get_return_object() noexcept
{
    return TTask<T>(std::coroutine_handle<TPromise<T>>::from_promise(*this));
}

inline TTask<void> TPromise<void>::get_return_object() noexcept
{
    return TTask<void>(std::coroutine_handle<TPromise<void>>::from_promise(*this));
}

} // namespace TaskDetail

// A value that is there already, as a task: for a host that has its answer at once.
template <typename T> TTask<T> ReadyTask(T value)
{
    co_return value;
}
