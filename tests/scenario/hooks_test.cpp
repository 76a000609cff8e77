// The program's outside controls: an input script steering the joystick and pressing buttons,
// commands it cannot carry out reported in the trace; the bot's stick for a ground direction.

#include "engine/core/trace.h"
#include "engine/platform/input_script.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/game_hooks.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class TraceInMemory {
public:
    TraceInMemory() {
        Trace::KeepInMemory(true);
        Trace::ClearMemory();
    }
    ~TraceInMemory() {
        Trace::KeepInMemory(false);
        Trace::ClearMemory();
    }
};

std::vector<nlohmann::json> Events(const char* name) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : Trace::Lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == name) out.push_back(j);
    }
    return out;
}

class GameHooks : public TestWorld {};

TEST_F(GameHooks, AScriptHoldsTheStickPressesButtonsAndReportsWhatItCannotDo) {
    TraceInMemory trace;
    Canvas* canvas = CreateCanvas(W(), "Canvas");
    RectTransform* rt = CreateUiObject(W(), "ButtonHide", canvas);
    rt->sizeDelta = vec2(100, 50);
    rt->GetGameObject()->AddComponent<Image>();
    int clicks = 0;
    rt->GetGameObject()->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });

    InputScript script = ParseInputScript(
        "at 0.1 joystick 0.5 -1\n"
        "at 0.2 tap ButtonHide\n"
        "at 0.3 tap ButtonSeek\n"
        "at 0.5 release\n",
        "test.txt");
    ASSERT_TRUE(script.errors.empty());
    W().AddSystem<InputScriptPlayer>(std::move(script), MakeGameInputHooks(W()));

    StepSeconds(0.15);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.5f, -1.0f));
    StepSeconds(0.25);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.5f, -1.0f)) << "held until changed";
    EXPECT_EQ(clicks, 1);
    const auto errors = Events("script_error");
    ASSERT_EQ(errors.size(), 1u) << "the missing button is reported and the script goes on";
    EXPECT_EQ(errors[0]["line"], 3);
    StepSeconds(0.2);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.0f));
}

TEST_F(GameHooks, AdvertisementsOnAndOffTheScreenAreTraced) {
    TraceInMemory trace;
    InstallGameHooks(W(), HookOptions{});
    AdNetwork& ads = Services::Get(W()).Ads();
    AdInfo inter;
    inter.format = AdFormat::Interstitial;
    inter.placement = "level_end";
    AdInfo rewarded;
    rewarded.format = AdFormat::Rewarded;
    ads.interstitialEvents.displayed.Raise(inter);
    ads.interstitialEvents.hidden.Raise(inter);
    ads.rewardedEvents.displayFailed.Raise(rewarded, AdError{});
    ads.rewardedEvents.rewardReceived.Raise(rewarded, AdReward{});
    AdInfo banner;
    banner.format = AdFormat::Banner;
    ads.bannerEvents.loaded.Raise(banner);  // a filled banner impression

    const auto lines = Events("ad");
    const struct {
        const char* format;
        const char* phase;
        const char* position;
    } expected[] = {
        {"interstitial", "shown", "level_end"},
        {"interstitial", "closed", "level_end"},
        {"rewarded", "failed", ""},
        {"rewarded", "rewarded", ""},
        {"banner", "shown", ""},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["format"], expected[i].format) << i;
        EXPECT_EQ(lines[i]["phase"], expected[i].phase) << i;
        EXPECT_EQ(lines[i]["position"], expected[i].position) << i;
    }
}

TEST(BotStick, TheStickPointsAlongTheGroundDirection) {
    // The player controllers head along atan2(stick.y, stick.x) from +x towards +z.
    const struct {
        vec3 world;
        vec2 stick;
    } cases[] = {
        {{0, 0, 1}, {0, 1}}, {{1, 0, 0}, {1, 0}}, {{-3, 5, 0}, {-1, 0}}, {{0, 0, -2}, {0, -1}}, {{0, 1, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const vec2 s = AutoplayBot::StickFor(c.world);
        EXPECT_NEAR(s.x, c.stick.x, 1e-5f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-5f);
    }
}

}  // namespace
}  // namespace hideout::test
