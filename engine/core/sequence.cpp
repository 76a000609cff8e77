/*
 * Moves control between nested coroutines and records what the innermost one waits for. Awaiting a
 * child gives it the parent's shared SequenceState and a continuation, then jumps into it; when it
 * ends, its final suspend jumps back to the parent. A SequenceWait writes the handle to resume and
 * the condition into that state.
 */
#include "engine/core/sequence.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A sequence stopped (or failed) inside a child does not go back into its parent.
    if (p.continuation && !(p.state && p.state->stopped)) return p.continuation;
    // Reached by the outermost sequence, or by a stopped child whose parent stays suspended.
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("A delayed sequence failed: ", e.what()));
    } catch (...) {
        Log::Error("A delayed sequence failed with an unknown error");
    }
    // final_suspend runs after this and reads the flag, so a failed child does not resume its
    // parent.
    if (state) state->stopped = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    // With the state shared, a wait inside the child can set leaf to the child itself.
    child.state = parent.promise().state;
    child.continuation = parent;
    return handle_;
}

void SequenceWait::await_suspend(Sequence::Handle h) {
    auto& state = h.promise().state;
    if (!state) return;
    World& world = World::Current();
    state->leaf = h;
    state->wait = kind;
    state->frameStarted = world.time.frameCount;
    state->predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::GameTime:
            // At game time 10, Wait(0.5) gives until = 10.5.
            state->until = world.time.time + seconds;
            break;
        case WaitKind::RealTime:
            state->until = world.time.RealtimeSinceStartup() + seconds;
            break;
        default:
            state->until = 0.0;
            break;
    }
}

SequenceWait Wait(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
SequenceWait WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
SequenceWait WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }
SequenceWait NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }

}  // namespace hideout
