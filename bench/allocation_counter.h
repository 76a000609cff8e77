#pragma once
// Replaces the global operator new and delete with counting ones for a whole benchmark program,
// so a benchmark can report how many allocations a steady frame makes (the goal is none).
// Include it in exactly one source file of the program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace hideout::bench {
inline std::atomic<uint64_t>& Allocations() {
    static std::atomic<uint64_t> count{0};
    return count;
}
}  // namespace hideout::bench

// GCC sees the malloc inside this replaced operator new and the free inside the replaced delete
// and warns of a mismatch that cannot happen: both are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    hideout::bench::Allocations().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
