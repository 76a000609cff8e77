#pragma once
// The process's own memory use, for soak runs that check memory stays flat. Read from
// /proc/self/status on Linux; elsewhere both figures are unknown (-1).
#include <cstdint>

namespace hideout {

struct MemoryUsage {
    int64_t peakKiB = -1;     // highest resident set size so far (VmHWM)
    int64_t currentKiB = -1;  // resident set size now (VmRSS)
    bool Known() const { return peakKiB >= 0 && currentKiB >= 0; }
};

// Does not allocate, so it can be called from a running frame loop.
MemoryUsage ReadMemoryUsage();

}  // namespace hideout
