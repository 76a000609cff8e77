/*
 * Checks the advertisement screens built out of the game's own UI, by looking up their objects in
 * the world by name. Some tests go through the local ad network, which owns its presenter and
 * calls it as time passes; others create a presenter and call it directly, to control the
 * remaining seconds or the pausing exactly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/services.h"
#include "engine/services/ui_ad_presenter.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class UiAdPresenterTest : public TestWorld {};

TEST_F(UiAdPresenterTest, TheCloseButtonAppearsAfterTheCountdownAndClosesTheAdvertisement) {
    LocalAdNetwork& ads = *Services::Get(W()).LocalAds();
    // Short times keep the test brief: a load takes 0.2 s, the reward falls 2 s into the
    // advertisement, and the close button is due after 3 s.
    AdNetworkTuning t;
    t.loadLatencySeconds = 0.2;
    t.adLengthSeconds = 3.0;
    t.rewardSeconds = 2.0;
    ads.SetTuning(t);
    ads.SetPresenter(std::make_unique<UiAdPresenter>(W()));
    ads.SetSdkKey("key");
    ads.Initialize({});
    StepSeconds(0.7);
    ads.LoadRewardedAd("u");
    // Longer than the 0.2 s load latency, so the advertisement is ready when it is shown.
    StepSeconds(0.3);
    int hidden = 0, rewards = 0;
    ads.rewardedEvents.hidden.Subscribe([&](const AdInfo&) { ++hidden; });
    ads.rewardedEvents.rewardReceived.Subscribe([&](const AdInfo&, const AdReward&) { ++rewards; });
    ads.ShowRewardedAd("u");
    // 1.1 s into a 3 s advertisement leaves 1.9 s, which the countdown rounds up to "2".
    StepSeconds(1.1);
    UiSystem& ui = UiSystem::Get(W());
    ASSERT_NE(W().Find("AdFullScreen"), nullptr);
    EXPECT_EQ(W().Find("AdCountdown")->GetComponent<Text>()->text, "2");
    EXPECT_EQ(ui.FindVisibleButton(W(), "AdClose"), nullptr) << "no close button during the countdown";
    // Now 2.1 s in, just past the reward at 2 s; the advertisement itself is still running.
    StepSeconds(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(W().Find("AdReward")->GetComponent<Text>()->text, "Reward earned");
    // At 3.1 s the countdown is over, but the screen stays until its button is pressed.
    StepSeconds(1.0);
    EXPECT_TRUE(ads.IsShowingFullScreen()) << "in a window the user closes it";
    ASSERT_TRUE(ui.PressButtonNamed(W(), "AdClose"));
    StepFrames(2);
    EXPECT_FALSE(ads.IsShowingFullScreen());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(W().Find("AdFullScreen"), nullptr);
}

TEST_F(UiAdPresenterTest, ACountdownOfAMinuteOrMoreReadsAsMinutesAndSeconds) {
    UiAdPresenter presenter(W());
    presenter.ShowFullScreen(FullScreenAdView{}, {});
    Text* countdown = W().Find("AdCountdown")->GetComponent<Text>();
    // Seconds are rounded up before the format is chosen: 59.5 becomes 60 and reads "1:00", while
    // 59.0 stays "59" and 9.2 reads "10". Seconds after the colon are padded to two digits, as in
    // "1:05", and zero shows nothing.
    const struct {
        double secondsLeft;
        const char* shown;
    } cases[] = {{75.0, "1:15"}, {60.0, "1:00"}, {65.0, "1:05"}, {59.5, "1:00"}, {59.0, "59"}, {9.2, "10"}, {0.0, ""}};
    for (const auto& c : cases) {
        presenter.UpdateFullScreen(c.secondsLeft, false, false);
        EXPECT_EQ(countdown->text, c.shown) << c.secondsLeft << " s left";
    }
    presenter.HideFullScreen();
}

// The game stands still behind a full-screen advertisement, as an app does behind a phone's
// advertisement screen: pause while it shows, resume when it closes, and a game that was paused
// already stays paused.
TEST_F(UiAdPresenterTest, AFullScreenAdvertisementPausesTheGameUntilItCloses) {
    // Records the pause messages in order, so that an extra or a missing one shows up as well as
    // the final state.
    struct PauseLog : Component {
        std::vector<bool> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    };
    PauseLog* log = W().CreateObject("PauseLog")->AddComponent<PauseLog>();
    StepFrames(1);
    {
        UiAdPresenter presenter(W());
        presenter.ShowFullScreen(FullScreenAdView{}, {});
        EXPECT_TRUE(W().IsPaused());
        presenter.HideFullScreen();
        EXPECT_FALSE(W().IsPaused());
        EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));

        // Here the game is paused before the advertisement opens, so showing and hiding it must
        // send no message of its own.
        W().SendApplicationPause(true);
        presenter.ShowFullScreen(FullScreenAdView{}, {});
        presenter.HideFullScreen();
        EXPECT_TRUE(W().IsPaused()) << "the advertisement did not pause it, so it does not resume it";
        W().SendApplicationPause(false);
    }
    // The first pair comes from the advertisement, the second from the two direct
    // SendApplicationPause calls.
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UiAdPresenterTest, TheBannerIsAStripAtTheBottomThatShowsAndHides) {
    LocalAdNetwork& ads = *Services::Get(W()).LocalAds();
    ads.SetPresenter(std::make_unique<UiAdPresenter>(W()));
    ads.CreateBanner("b", BannerPosition::BottomCenter);
    ads.ShowBanner("b");
    StepFrames(1);
    GameObject* banner = W().Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    // Hiding switches the banner object off and does not destroy it, so the pointer found above
    // stays usable and the next ShowBanner turns the same object on again.
    ads.HideBanner("b");
    EXPECT_FALSE(banner->ActiveSelf());
    ads.ShowBanner("b");
    EXPECT_TRUE(banner->ActiveSelf());
}

}  // namespace
}  // namespace hideout::test
