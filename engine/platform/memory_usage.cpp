/*
 * Fills one snapshot from the kernel's status text and glibc's allocator counters, leaving -1
 * wherever a source is absent.
 */
#include "engine/platform/memory_usage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hideout {

MemoryUsage ReadMemoryUsage() {
    MemoryUsage m;
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/status", "r");
    // Without the status file the heap is not read either, so all three figures stay -1.
    if (!f) return m;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        // Lines read "VmHWM:\t  123456 kB".
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            m.peakKiB = std::strtoll(line + 6, nullptr, 10);
        else if (std::strncmp(line, "VmRSS:", 6) == 0)
            m.currentKiB = std::strtoll(line + 6, nullptr, 10);
    }
    std::fclose(f);
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    // hblkhd adds the large blocks mapped outside the arenas, which uordblks leaves out.
    const struct mallinfo2 heap = mallinfo2();
    m.heapKiB = int64_t((heap.uordblks + heap.hblkhd) / 1024);
#endif
    return m;
}

}  // namespace hideout
