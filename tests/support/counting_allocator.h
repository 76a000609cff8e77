#pragma once
// Counts every heap allocation of the test program (the benchmarks' counter, one implementation):
// include it in exactly one source file of a program that checks a path allocates nothing.
#include <cstdint>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"

namespace hideout::test {

inline std::atomic<int64_t>& AllocationCount() { return bench::Allocations(); }

using bench::CountAllocations;
using bench::FrameAllocations;

// Steps `frames` frames and records the allocations each one made.
inline FrameAllocations StepCountingAllocations(World& world, int frames, double frame = 1.0 / 60.0) {
    FrameAllocations counts;
    counts.Reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) counts.Add(CountAllocations([&] { world.Step(frame); }));
    return counts;
}

}  // namespace hideout::test
