/*
 * Builds a World for each test from the fixture's seed_ and contentDir_, which therefore have to
 * be set before SetUp runs.
 */
#include "support/test_world.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace hideout::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // The process id separates parallel runs, the counter separates objects within one.
    path_ = (base / ("hideout-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     std::to_string(rd() % 100000)))
                .string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TestWorld::SetUp() {
    WorldSettings s;
    s.seed = seed_;
    s.virtualClock = true;
    s.dataDir = dataDir_.Path();
    if (!contentDir_.empty()) s.contentDir = contentDir_;
    world_ = std::make_unique<World>(s);
}

void TestWorld::TearDown() { world_.reset(); }

void TestWorld::StepFrames(int n, double frame) {
    for (int i = 0; i < n; ++i) world_->Step(frame);
}

}  // namespace hideout::test
