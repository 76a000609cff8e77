// Engine core costs per frame: component Update dispatch, sequence resumes and running tweens,
// each over 10,000 items, with a raw baseline measured in the same run (ratio_ counters).
#include <atomic>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"

#include "allocation_counter.h"

namespace hideout {
namespace {

// Shared by the setup loops and the divisors, so a per-item figure stays right only while each
// benchmark creates exactly this many items.
constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

// Converts to fractional nanoseconds, so short spans can be summed and divided without integer
// rounding.
double NsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

struct Counter : Component {
    int n = 0;
    // The increment is about the least work an Update can do, which leaves the cost of reaching it
    // as the main part of the figure.
    void Update() override { ++n; }
};

// The baseline: the same objects called through a plain virtual loop.
double RawDispatchNsPerItem(const std::vector<Component*>& comps) {
    constexpr int kRounds = 200;
    const auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (Component* c : comps) c->Update();
        // Makes the compiler treat the counters as read after each round, so it cannot merge the
        // rounds' increments into one addition.
        benchmark::ClobberMemory();
    }
    // With 10,000 components this divides by 200 * 10,000 = 2,000,000 calls. An empty list would
    // divide by zero.
    return NsSince(t0) / (double(kRounds) * double(comps.size()));
}

void BM_ComponentUpdate(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    World world;
    std::vector<Component*> comps;
    // The world keeps the components; these pointers are borrowed for the baseline and must not be
    // used after it is gone.
    for (int i = 0; i < kCount; ++i) comps.push_back(world.CreateObject("c")->AddComponent<Counter>());
    world.Step(kFrame);  // Start runs once
    const double raw = RawDispatchNsPerItem(comps);
    double ns = 0;
    // Read after setup and the baseline, so the difference taken after the loop covers the
    // measured frames alone.
    const uint64_t allocs0 = bench::Allocations().load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(kFrame);
        ns += NsSince(t0);
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations().load() - allocs0) / double(state.iterations());
    // Total time over frames times components: 100 frames taking 20,000,000 ns in all give 20 ns
    // per component.
    const double perComponent = ns / (double(state.iterations()) * kCount);
    state.counters["ns_per_component"] = perComponent;
    state.counters["ns_raw_virtual_call"] = raw;
    // The frame visits every component three times (FixedUpdate, Update, LateUpdate) on average
    // 0.83 fixed steps a frame; the ratio is for the whole frame against one raw call.
    state.counters["ratio_dispatch_vs_raw"] = perComponent / raw;
}
BENCHMARK(BM_ComponentUpdate)->Unit(benchmark::kMicrosecond);

// --- Sequences -----------------------------------------------------------------------------------

Sequence EveryFrame(int* counter) {
    // Never finishes, so all the started sequences are still waiting in every measured frame. The
    // counter must outlive the last resume.
    while (true) {
        co_await NextFrame();
        ++*counter;
    }
}

// The baseline: bare coroutines resumed in a loop.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Creating the coroutine runs none of its body; the first resume only takes it to its
        // first co_await.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // Bare has no destructor and copies share one frame, so whoever holds the handle must destroy
    // it exactly once.
    std::coroutine_handle<promise_type> h;
};

Bare BareLoop(int* counter) {
    while (true) {
        co_await std::suspend_always{};
        ++*counter;
    }
}

double RawResumeNsPerItem() {
    int counter = 0;
    std::vector<Bare> bare;
    for (int i = 0; i < kCount; ++i) bare.push_back(BareLoop(&counter));
    constexpr int kRounds = 100;
    const auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r)
        for (auto& b : bare) b.h.resume();
    // Taken before the frames are destroyed and started after they were created, so only resumes
    // count. There are 1,000,000 of them but 990,000 increments, as each coroutine's first resume
    // stops before adding.
    const double ns = NsSince(t0) / (double(kRounds) * kCount);
    benchmark::DoNotOptimize(counter);
    // The loops never end by themselves; destroying a coroutine suspended at its co_await is valid
    // and frees its frame.
    for (auto& b : bare) b.h.destroy();
    return ns;
}

void BM_SequenceResume(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    // An empty world's frame first (one world at a time), so the figure is the sequences' own cost.
    double emptyNs = 0;
    {
        World empty;
        const auto t0 = Clock::now();
        for (int i = 0; i < 200; ++i) empty.Step(kFrame);
        emptyNs = NsSince(t0) / 200;
    }
    const double raw = RawResumeNsPerItem();
    World world;
    auto* owner = world.CreateObject("owner")->AddComponent<Counter>();
    int counter = 0;
    for (int i = 0; i < kCount; ++i) owner->StartSequence(EveryFrame(&counter));
    // One frame outside the timing and the allocation count, so first-frame work of the new
    // sequences is not charged to the steady ones.
    world.Step(kFrame);
    double ns = 0;
    const uint64_t allocs0 = bench::Allocations().load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(kFrame);
        ns += NsSince(t0);
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations().load() - allocs0) / double(state.iterations());
    // The empty frame is taken off before dividing: a 500,000 ns frame with 20,000 ns empty gives
    // 48 ns per sequence. The owner's single Update stays in, spread over all the sequences.
    const double perSequence = (ns / double(state.iterations()) - emptyNs) / kCount;
    state.counters["ns_per_sequence"] = perSequence;
    state.counters["ns_raw_resume"] = raw;
    state.counters["ratio_resume_vs_raw"] = perSequence / raw;
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_SequenceResume)->Unit(benchmark::kMicrosecond);

// --- Tweens --------------------------------------------------------------------------------------

double RawTweenNsPerItem(std::vector<float>& values) {
    constexpr int kRounds = 200;
    double t = 0;
    const auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        t += kFrame;
        // Keeps the fraction of the second, so progress restarts every 60 frames like a looping
        // one-second tween: t = 1.5 gives p = 0.5.
        const float p = float(t - std::floor(t));
        for (float& v : values) v = 10.0f * EaseValue(Ease::OutQuad, p);
        benchmark::ClobberMemory();
    }
    return NsSince(t0) / (double(kRounds) * double(values.size()));
}

void BM_TweenUpdate(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    World world;
    TweenManager& tweens = world.GetOrAddSystem<TweenManager>();
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        // The lambdas keep this pointer, so the vector must not be resized while the tweens run;
        // it gets its full size up front.
        float* v = &values[size_t(i)];
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.0f).SetLoops(-1);
    }
    tweens.Update(float(kFrame), float(kFrame));
    std::vector<float> rawValues(kCount, 0.0f);
    const double raw = RawTweenNsPerItem(rawValues);
    double ns = 0;
    const uint64_t allocs0 = bench::Allocations().load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Calls the manager directly instead of stepping the world, so there is no empty-frame
        // cost to subtract here.
        tweens.Update(float(kFrame), float(kFrame));
        ns += NsSince(t0);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations().load() - allocs0) / double(state.iterations());
    const double perTween = ns / (double(state.iterations()) * kCount);
    state.counters["ns_per_tween"] = perTween;
    state.counters["ns_raw_eased_write"] = raw;
    state.counters["ratio_tween_vs_raw"] = perTween / raw;
    // The per-tween figure divides by kCount, so it would come out too low if some tweens had
    // stopped; the run is then reported as an error.
    if (tweens.ActiveCount() != size_t(kCount)) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout

// Expands to main, which has to be at global scope, hence its place after the namespaces close.
BENCHMARK_MAIN();
