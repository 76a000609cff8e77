// The program's outside controls: an input script steering the joystick and pressing buttons,
// commands it cannot carry out reported in the trace; the bot's stick for a ground direction.

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/trace.h"
#include "engine/platform/input_script.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/game_hooks.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "game/screens/debug_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/screens_layout.h"
#include "game/screens/setting_view.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Holds the trace in memory for one test's scope. It is emptied at both ends, so Events() sees
// only lines written during this test. Because the work is in the destructor, a failed ASSERT,
// which returns from the test body early, still switches the trace back.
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

// Parses every kept line as JSON and returns those whose "event" equals `name`, in trace order.
// Each call reads the whole trace again, so results are cumulative: a caller that wants only new
// events has to remember the earlier count.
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

    // Four commands, of which the third names a button that this test never creates. The release
    // after it shows that a command that fails does not stop the script.
    InputScript script = ParseInputScript(
        "at 0.1 joystick 0.5 -1\n"
        "at 0.2 tap ButtonHide\n"
        "at 0.3 tap ButtonSeek\n"
        "at 0.5 release\n",
        "test.txt");
    ASSERT_TRUE(script.errors.empty());
    // The script is moved into the player here, so its parse errors have to be checked before this
    // line.
    W().AddSystem<InputScriptPlayer>(std::move(script), MakeGameInputHooks(W()));

    // The three waits stop at about 0.15, 0.40 and 0.60 s: after the joystick command, after both
    // taps but before the release, and after the release.
    StepSeconds(0.15);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.5f, -1.0f));
    StepSeconds(0.25);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.5f, -1.0f)) << "held until changed";
    EXPECT_EQ(clicks, 1);
    const auto errors = Events("script_error");
    ASSERT_EQ(errors.size(), 1u) << "the missing button is reported and the script goes on";
    // Script lines count from 1, so 3 is the tap on ButtonSeek.
    EXPECT_EQ(errors[0]["line"], 3);
    StepSeconds(0.2);
    EXPECT_EQ(W().input.GamepadStick(), vec2(0.0f));
}

// A tap lands where a finger would: on the start screen's ButtonHide only when nothing lies over
// it. The "Paused" card, the input blocker of the pause before the win screen and a full-screen
// advertisement (not drawn headless, yet over the game all the same) each take the touch; the
// script reports the tap and the button stays unpressed.
TEST_F(GameHooks, ATapReachesOnlyAButtonNothingCovers) {
    TraceInMemory trace;
    UserData::Unload();
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
    GameSceneRefs scene = BuildGameScene(W(), GameLayoutOptions{});
    ASSERT_NE(scene.flow, nullptr);
    UiSystem& ui = UiSystem::Get(W());
    // At most 1200 steps of 1/60 s, that is 20 s, for the start screen to appear; the loop ends as
    // soon as a touch would reach the button.
    for (int i = 0; i < 1200 && !ui.CheckTouch(W(), "ButtonHide").reached; ++i) W().Step(1.0 / 60.0);
    ASSERT_TRUE(ui.CheckTouch(W(), "ButtonHide").reached) << "the start screen never came up";
    int presses = 0;
    ui.FindVisibleButton(W(), "ButtonHide")->onClick.Subscribe([&] { ++presses; });
    LocalAdNetwork& ads = *Services::Get(W()).LocalAds();
    ads.LoadInterstitial("test-unit");

    // One row for each thing that can lie over the button. `set` puts the cover on before the tap
    // and takes it off afterwards, and `message` is the exact error the script has to report.
    const struct {
        const char* cover;
        double at;  // the tap, seconds from now
        std::function<void(bool on)> set;
        const char* message;  // empty: the tap presses the button
    } cases[] = {
        {"the paused card", 1, [&](bool on) { W().SendApplicationPause(on); }, "'ButtonHide' is covered by 'PauseView'"},
        {"the blocker", 2, [&](bool on) { scene.flow->blocker->SetActive(on); }, "'ButtonHide' is covered by 'Blocker'"},
        {"an advertisement", 3,
         [&](bool on) {
             // Shown once the blocker's round ends, at about t0 + 2.1, it is still up for the tap
             // at t0 + 3 and gone by about t0 + 7.1. The uncovered tap therefore waits until t0 +
             // 10.
             if (on) ads.ShowInterstitial("test-unit");  // it closes by itself after its 5 s
         },
         "'ButtonHide' is covered by the advertisement screen"},
        {"nothing", 10, [](bool) {}, ""},
    };
    // Script times are read on the world's clock, which has already run through the loading, so
    // each tap is offset by the current time. With t0 = 4 the first line becomes "at 5.000000 tap
    // ButtonHide".
    const double t0 = W().GetClock().Now();
    std::string text;
    for (const auto& c : cases) text += "at " + std::to_string(t0 + c.at) + " tap ButtonHide\n";
    InputScript script = ParseInputScript(text, "taps.txt");
    ASSERT_TRUE(script.errors.empty());
    W().AddSystem<InputScriptPlayer>(std::move(script), MakeGameInputHooks(W()));

    size_t errorsBefore = 0;
    for (const auto& c : cases) {
        const int pressesBefore = presses;
        // The cover goes on ahead of its tap and stays until 0.1 s after it. The loop below waits
        // on the world's clock, so that clock has to keep running during the application pause
        // too.
        c.set(true);
        while (W().GetClock().Now() < t0 + c.at + 0.1) W().Step(1.0 / 60.0);
        c.set(false);
        const auto errors = Events("script_error");
        if (*c.message) {
            // Exactly one new error per covered tap. This is an ASSERT because the next line calls
            // back(), which needs a list that is not empty.
            ASSERT_EQ(errors.size(), errorsBefore + 1) << c.cover;
            EXPECT_EQ(errors.back()["message"], c.message) << c.cover;
            EXPECT_EQ(presses, pressesBefore) << c.cover << " let the tap through";
        } else {
            EXPECT_EQ(errors.size(), errorsBefore) << c.cover;
            EXPECT_EQ(presses, pressesBefore + 1);
        }
        errorsBefore = errors.size();
    }
}

TEST_F(GameHooks, AdvertisementsOnAndOffTheScreenAreTraced) {
    TraceInMemory trace;
    // The hooks have to be in place before the events are raised below, since they turn them into
    // trace lines. The events are raised by hand, so no advertisement has to run.
    InstallGameHooks(W(), HookOptions{});
    AdNetwork& ads = Services::Get(W()).Ads();
    AdInfo inter;
    inter.format = AdFormat::Interstitial;
    inter.placement = "level_end";
    // No placement is set here or on the banner, so their lines are expected with an empty
    // position.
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
    // Stops on a differing count, which also keeps expected[i] within its bounds in the loop.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["format"], expected[i].format) << i;
        EXPECT_EQ(lines[i]["phase"], expected[i].phase) << i;
        EXPECT_EQ(lines[i]["position"], expected[i].position) << i;
    }
}

// The panels that open over the start and outcome screens: the bot answers each and leaves it,
// the rating prompt with a star and submit (five stars most often, sometimes fewer).
TEST_F(GameHooks, TheBotAnswersThePanelsThatOpenOverTheScreens) {
    UserData::Unload();
    // The profile has to be loaded before the prompts run, as its `rated` flag is read after them.
    UserData::Load();
    ScreensOptions o;
    o.buildPreviewModels = false;
    ScreenSet screens = BuildScreens(W(), o);
    W().AddSystem<AutoplayBot>(5);
    StepFrames(1);
    // Steps frame by frame until the panel is inactive or the time is up; 5 s is about 300 frames.
    // The result is read after the loop, so a panel closing in the last frame still counts.
    auto closesWithin = [&](GameObject* panel, double seconds) {
        for (double t = 0; t < seconds && panel->ActiveSelf(); t += 1.0 / 60.0) W().Step(1.0 / 60.0);
        return !panel->ActiveSelf();
    };

    std::vector<int> stars;
    for (int i = 0; i < 12; ++i) {
        RateView* rate = screens.rate;
        // Notes the score at the moment the prompt closes, before the next round opens the same
        // view again.
        rate->CloseAction = [&] { stars.push_back(rate->starScore); };
        rate->Open();
        ASSERT_TRUE(closesWithin(rate->GetGameObject(), 5.0)) << "prompt " << i << " left unanswered";
        StepSeconds(0.5);  // its fade-out
    }
    // A prompt submitted twice would make this more than 12, and one closed without its
    // CloseAction fewer.
    ASSERT_EQ(stars.size(), 12u) << "each prompt submitted once";
    EXPECT_GT(std::count(stars.begin(), stars.end(), 5), 0);
    EXPECT_GT(std::count_if(stars.begin(), stars.end(), [](int n) { return n < 5; }), 0);
    // The profile counts as rated once any prompt got four or five stars: scores of 3, 5 and 2
    // give 1 > 0, so true, while scores of three and below alone would leave it false.
    EXPECT_EQ(UserData::current->rated, std::count(stars.begin(), stars.end(), 4) + std::count(stars.begin(), stars.end(), 5) > 0);

    screens.settings->Open();
    EXPECT_TRUE(closesWithin(screens.settings->GetGameObject(), 5.0)) << "the settings stay open";
    screens.debug->Open();
    // The debug view keeps its panel as an object of its own, so that one is watched instead of
    // the view's.
    EXPECT_TRUE(closesWithin(screens.debug->panel.Get(), 5.0)) << "the debug panel stays open";
    UserData::Unload();
}

TEST(BotStick, TheStickPointsAlongTheGroundDirection) {
    // The player controllers head along atan2(stick.y, stick.x) from +x towards +z.
    const struct {
        vec3 world;
        vec2 stick;
    } cases[] = {
        {{0, 0, 1}, {0, 1}}, {{1, 0, 0}, {1, 0}}, {{-3, 5, 0}, {-1, 0}}, {{0, 0, -2}, {0, -1}}, {{0, 1, 0}, {0, 0}},
    };
    // World x becomes stick x and world z stick y; height is dropped and the length brought to 1,
    // so (-3, 5, 0) gives (-1, 0). A purely vertical direction has no ground part and has to give
    // a zero stick.
    for (const auto& c : cases) {
        const vec2 s = AutoplayBot::StickFor(c.world);
        EXPECT_NEAR(s.x, c.stick.x, 1e-5f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-5f);
    }
}

}  // namespace
}  // namespace hideout::test
