#pragma once
// Timed routines as C++20 coroutines. This is the only header that includes
// <coroutine>; everything else goes through it.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include "engine/web/coroutine_compat.h"
#endif
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double due = 0;          // Seconds / Realtime
    uint64_t tick = 0;       // tick in which the wait was made
    std::function<bool()> cond;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

// Awaitables. They record what the routine waits for; the world resumes it.
uint64_t currentTickForRoutines();
double currentTimeForRoutines();
double currentRealTimeForRoutines();

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> cond;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        WaitState& w = h.promise().wait;
        w.kind = kind;
        w.tick = currentTickForRoutines();
        w.cond = std::move(cond);
        if (kind == WaitKind::Seconds) w.due = currentTimeForRoutines() + seconds;
        else if (kind == WaitKind::Realtime) w.due = currentRealTimeForRoutines() + seconds;
    }
    void await_resume() const noexcept {}
};

// Scaled game seconds.
inline WaitAwaiter wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Real seconds, unaffected by the time scale.
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Tested once per tick, from the next tick on.
inline WaitAwaiter until(std::function<bool()> cond) { return {WaitKind::Until, 0, std::move(cond)}; }

// Identifies one started routine; reads as finished once it ends or is stopped.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
