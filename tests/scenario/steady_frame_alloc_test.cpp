// A player's session with the screens up and the bot playing through them: the steady frames of a
// level play allocate nothing, in either mode. Steady: the play has been running a while, it is
// not the first play of its mode (that one warms the glyph cache, the pools and the property
// blocks), and nothing happened in the frame: nothing traced or written down (a catch, a rescue, a
// coin, a banner's revenue make their records and files), no service's answer arrived (the ad
// network's banner refreshes), no tween began (a booster wearing off). A frame that allocates is
// reported with its number and count, so the path can be found from there.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/services/services.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "support/counting_allocator.h"
#include "support/test_world.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

TEST(SteadyFrameAllocations, ALevelPlayInEachModeAllocatesNothingOnceRunning) {
    Log::SetConsoleLevel(LogLevel::Error);
    TempDir dir;
    TraceCapture trace;
    UserData::Unload();
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
    WorldSettings settings;
    settings.seed = 7;
    settings.virtualClock = true;
    settings.dataDir = dir.Path();
    auto world = std::make_unique<World>(settings);
    GameLayoutOptions layout;
    layout.withScreens = true;
    GameFlow* flow = BuildGameScene(*world, layout).flow;
    ASSERT_NE(flow, nullptr);
    world->AddSystem<AutoplayBot>(7);

    constexpr int kWarmFrames = 30;  // of each play
    constexpr int kWanted = 300;     // steady frames of each mode
    struct Mode {
        int plays = 0;
        int steady = 0;
        int allocating = 0;
        std::string first;  // the first frame that allocated
    } modes[2];
    // What the data directory holds (sizes and times of its files): a frame that changes it wrote
    // a record, an event's doing.
    auto written = [&] {
        uint64_t sum = 0;  // wraps
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path(), ec))
            if (e.is_regular_file(ec))
                sum += uint64_t(e.file_size(ec)) + uint64_t(e.last_write_time(ec).time_since_epoch().count());
        return sum;
    };
    int running = 0;  // frames the current play has been running
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
        const size_t lines = trace.Lines().size();
        const uint64_t files = written();
        const uint64_t answers = Services::Get(*world).Timers().Ran();
        const size_t tweens = TweenManager::Of(*world).ActiveCount();
        const int64_t made = CountAllocations([&] { world->Step(1.0 / 60.0); });
        const bool isRunning = flow->Play().IsClockRunning() && !flow->Play().IsDecided();
        Mode& m = modes[flow->mode == GameMode::Seek ? 1 : 0];
        if (isRunning && running == 0) ++m.plays;
        running = isRunning ? running + 1 : 0;
        if (running > kWarmFrames && m.plays > 1 && trace.Lines().size() == lines && written() == files &&
            Services::Get(*world).Timers().Ran() == answers && TweenManager::Of(*world).ActiveCount() <= tweens) {
            ++m.steady;
            if (made) {
                if (!m.allocating) m.first = "frame " + std::to_string(frame) + ": " + std::to_string(made);
                ++m.allocating;
            }
        }
        if (modes[0].steady >= kWanted && modes[1].steady >= kWanted) break;
    }
    world.reset();
    UserData::Unload();

    const char* names[2] = {"hide", "seek"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(modes[i].steady, kWanted) << names[i] << ": the bot did not play long enough in this mode";
        EXPECT_EQ(modes[i].allocating, 0) << names[i] << ": " << modes[i].allocating << " of " << modes[i].steady
                                          << " steady frames allocated, the first at " << modes[i].first;
    }
}

}  // namespace
}  // namespace hideout::test
