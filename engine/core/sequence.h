#pragma once
// Delayed sequences: C++20 coroutines owned by a component.
//
//   Sequence Blink(Renderer* r) { while (true) { r->visible = !r->visible; co_await Wait(0.5f); } }
//   handle = StartSequence(Blink(renderer));
//
// A sequence runs at once up to its first wait, then resumes in the frame's sequence phase (after
// Update). Awaiting another Sequence runs it as a sub-step. A sequence is never resumed after it
// was stopped or after its owner was destroyed or deactivated; its frame is freed by the world.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace hideout {

struct SequenceState;

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<SequenceState> state;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return bool(handle_); }
    Handle RawHandle() const { return handle_; }

    // Awaiting a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// What the innermost running coroutine of a sequence waits for.
enum class WaitKind { None, NextFrame, GameTime, RealTime, Until };

struct SequenceState {
    uint64_t id = 0;
    std::coroutine_handle<> leaf;  // where to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;  // game or real time, per `wait`
    std::function<bool()> predicate;
    uint64_t frameStarted = 0;  // a time or next-frame wait never completes in the frame it began
    bool stopped = false;
    bool finished = false;
};

struct SequenceWait {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
SequenceWait Wait(double seconds);
// Waits `seconds` of real time on the world's clock (unaffected by the time scale).
SequenceWait WaitRealtime(double seconds);
// Waits until `predicate` holds; checked once per frame in the sequence phase.
SequenceWait WaitUntil(std::function<bool()> predicate);
// Waits for the next frame.
SequenceWait NextFrame();

// Identifies a started sequence; an empty handle (id 0) stops nothing.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace hideout
