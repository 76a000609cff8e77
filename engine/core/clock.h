#pragma once
// The source of real time. The window uses the steady clock; headless runs use a virtual clock
// that advances by each frame's unscaled time, so a headless run is fast and still faithful.
#include <chrono>

namespace hideout {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double Now() const = 0;
    // Called once per frame by the frame driver with the frame's unscaled time.
    virtual void Advance(double seconds) {}
    virtual bool IsVirtual() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) override { now_ += seconds; }
    bool IsVirtual() const override { return true; }

private:
    double now_ = 0.0;
};

}  // namespace hideout
