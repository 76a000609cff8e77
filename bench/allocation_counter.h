#pragma once
// Replaces the global operator new and delete (every form) with counting ones for a whole program,
// so benchmarks and tests can tell how many heap allocations a frame or a call makes (the goal for
// a steady frame is none). Include it in exactly one source file of the program; tests do so
// through tests/support/counting_allocator.h.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace hideout::bench {

inline std::atomic<int64_t>& Allocations() {
    static std::atomic<int64_t> count{0};
    return count;
}

// Allocations made while `f` runs.
template <class F>
int64_t CountAllocations(F&& f) {
    const int64_t before = Allocations().load(std::memory_order_relaxed);
    f();
    return Allocations().load(std::memory_order_relaxed) - before;
}

// Allocations of a series of frames: the median and the share of frames that made none.
class FrameAllocations {
public:
    void Reserve(size_t frames) { counts_.reserve(frames); }
    void Add(int64_t count) { counts_.push_back(count); }
    size_t Frames() const { return counts_.size(); }
    double Median() {
        if (counts_.empty()) return 0.0;
        std::vector<int64_t>& v = counts_;
        const size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + long(mid), v.end());
        const double upper = double(v[mid]);
        if (v.size() % 2) return upper;
        return (double(*std::max_element(v.begin(), v.begin() + long(mid))) + upper) * 0.5;
    }
    double FreeShare() const {
        if (counts_.empty()) return 0.0;
        return double(std::count(counts_.begin(), counts_.end(), int64_t(0))) / double(counts_.size());
    }

private:
    std::vector<int64_t> counts_;
};

namespace detail {
inline void* Counted(std::size_t n) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
inline void* CountedAligned(std::size_t n, std::align_val_t a) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = std::max(sizeof(void*), std::size_t(a));
    void* p = nullptr;
    return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}
}  // namespace detail
}  // namespace hideout::bench

// GCC sees the malloc inside these replaced operators new and the free inside the replaced deletes
// and warns of a mismatch that cannot happen: both are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = hideout::bench::detail::Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = hideout::bench::detail::Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return hideout::bench::detail::Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return hideout::bench::detail::Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = hideout::bench::detail::CountedAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = hideout::bench::detail::CountedAligned(n, a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
