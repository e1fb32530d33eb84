#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/BlockPool.h"

namespace escort {

class Behaviour;

// A stepped routine: a C++20 coroutine started on a behaviour with Behaviour::startRoutine.
// It runs at once up to its first `co_await Wait{seconds}`, then resumes in the first routine
// phase at or after its due time (scaled time). It ends with the behaviour's object.
class Routine {
public:
    struct promise_type {
        Behaviour* owner = nullptr;
        std::exception_ptr thrown;  // what ended it, if anything did: the scheduler guards it

        Routine get_return_object() noexcept
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { thrown = std::current_exception(); }
        // A routine's frame, from the world's own heap (BlockPool.h): frames that start routines
        // take no room from the system's.
        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::release(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) { }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() noexcept { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) { }
    void reset() noexcept
    {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// A wait of some seconds of scaled time. A Wait object can be kept and awaited many times.
struct Wait {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept { }
};

}  // namespace escort
