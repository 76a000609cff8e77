#pragma once
// The process's own memory use, for soak runs that check memory stays flat. Read from
// /proc/self/status on Linux and the C library's allocator (glibc); elsewhere the figures are
// unknown (-1). Live heap against resident size tells data that grows from memory the allocator
// holds on to.
#include <cstdint>

namespace hideout {

struct MemoryUsage {
    int64_t peakKiB = -1;     // highest resident set size so far (VmHWM)
    int64_t currentKiB = -1;  // resident set size now (VmRSS)
    int64_t heapKiB = -1;     // bytes in live allocations of the C heap now
    bool Known() const { return peakKiB >= 0 && currentKiB >= 0; }
};

// Does not allocate, so it can be called from a running frame loop.
MemoryUsage ReadMemoryUsage();

}  // namespace hideout
