#pragma once
// Replaces the global allocation functions with counting ones for the whole test program:
// include it in exactly one source file of a program that checks a path allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

namespace hideout::test {
inline std::atomic<long>& AllocationCount() {
    static std::atomic<long> count{0};
    return count;
}
}  // namespace hideout::test

static void* CountedAllocation(std::size_t n) {
    ++hideout::test::AllocationCount();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n) { return CountedAllocation(n); }
void* operator new[](std::size_t n) { return CountedAllocation(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++hideout::test::AllocationCount();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++hideout::test::AllocationCount();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
