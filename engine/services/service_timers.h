#pragma once
// ServiceTimers: delayed callbacks on the world's clock (real time; virtual when headless), run in
// the frame's input phase. A callback never runs in the frame it was scheduled in, so every
// service result arrives on a later frame, on the main thread, like a real provider's would.
#include <cstdint>
#include <functional>
#include <vector>

namespace hideout {

class World;

class ServiceTimers {
public:
    explicit ServiceTimers(World& world) : world_(world) {}

    // Runs `fn` once `seconds` of real time have passed (and at the earliest on the next frame).
    uint64_t After(double seconds, std::function<void()> fn);
    void Cancel(uint64_t id);
    // Runs the due callbacks in the order of their due time (ties: scheduling order).
    void RunDue();
    size_t Pending() const { return entries_.size(); }
    // Callbacks run so far (a frame that ran one had a service's answer arrive).
    uint64_t Ran() const { return ran_; }
    double Now() const;

private:
    struct Entry {
        uint64_t id;
        double due;
        uint64_t frame;  // frame it was scheduled in
        std::function<void()> fn;
    };
    World& world_;
    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // reused between frames
    uint64_t nextId_ = 1;
    uint64_t ran_ = 0;
};

}  // namespace hideout
