#include "game/bot/game_hooks.h"

#include "engine/platform/monkey_input.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/services.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/touch_tap.h"

namespace hideout {
namespace {

std::string FormatName(const AdInfo& info) {
    std::string s = AdFormatLabel(info.format);
    if (s == "INTER") return "interstitial";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

void TraceAd(const AdInfo& info, const char* phase) {
    Trace::Emit("ad", {{"format", FormatName(info)}, {"phase", phase}, {"position", info.placement}});
}

// Every advertisement that shows, fails to show or leaves the screen, from the network's own
// callbacks (the ad manager subscribes to the same ones).
void TraceAdvertisements(World& world) {
    AdNetwork& ads = Services::Get(world).Ads();
    for (AdFormatEvents* e : {&ads.interstitialEvents, &ads.rewardedEvents}) {
        e->displayed.Subscribe([](const AdInfo& a) { TraceAd(a, "shown"); });
        e->displayFailed.Subscribe([](const AdInfo& a, const AdError&) { TraceAd(a, "failed"); });
        e->hidden.Subscribe([](const AdInfo& a) { TraceAd(a, "closed"); });
    }
    ads.rewardedEvents.rewardReceived.Subscribe([](const AdInfo& a, const AdReward&) { TraceAd(a, "rewarded"); });
    // A banner reports no display of its own: each filled load is an impression on the strip.
    ads.bannerEvents.loaded.Subscribe([](const AdInfo& a) { TraceAd(a, "shown"); });
}

}  // namespace

InputHooks MakeGameInputHooks(World& world) {
    InputHooks hooks;
    World* w = &world;
    hooks.setJoystick = [w](float x, float y) { w->input.SetGamepadStick(vec2(x, y)); };
    hooks.releaseJoystick = [w] { w->input.SetGamepadStick(vec2(0.0f)); };
    hooks.tap = [w](const std::string& name, std::string& why) { return TapButton(*w, name, why); };
    // The player logs and traces a failed command itself.
    hooks.report = [](const std::string&) {};
    return hooks;
}

void InstallGameHooks(World& world, const HookOptions& options) {
    Trace::Open(options.trace);  // logs a file it cannot write; an empty path means no trace
    TraceAdvertisements(world);

    if (!options.inputScript.empty()) {
        InputScript script = LoadInputScript(options.inputScript);
        Log::Info(Str("input script '", options.inputScript, "': ", script.commands.size(), " commands"));
        world.AddSystem<InputScriptPlayer>(std::move(script), MakeGameInputHooks(world));
    }
    if (options.autoplay) {
        // Its own random source, seeded from the world's, so the bot's choices do not shift the
        // game's random draws from one build of the bot to the next.
        world.AddSystem<AutoplayBot>(uint64_t(world.random.NextU32()) * 2654435761u + 1u);
        Log::Info("autoplay: the bot plays");
    }
    if (options.monkey) {
        world.AddSystem<MonkeyInput>(*options.monkey);
        Log::Info(Str("monkey: random input from seed ", *options.monkey));
    }
}

}  // namespace hideout
