#pragma once
// The whole game (scene, screens, services) in a headless world whose outside services are set up
// through their files in the data directory, with helpers that play the way a player does: press
// the named buttons, end a level play, and watch what the game does while the clock runs.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/characters/hider.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"
#include "game/screens/lose_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/screens_layout.h"
#include "game/screens/shop_view.h"
#include "game/screens/win_view.h"
#include "support/input_feed.h"
#include "support/test_world.h"

namespace hideout::test {

class MisbehaveGame : public TestWorld {
protected:
    static constexpr double kFrame = 1.0 / 10.0;
    static constexpr double kIdleFrame = 1.0 / 4.0;

    void SetUp() override {
        TestWorld::SetUp();
        ResetStatics();
        Trace::KeepInMemory(true);
        Trace::ClearMemory();
        Log::SetConsoleLevel(LogLevel::Error);
    }
    void TearDown() override {
        Shutdown();
        Trace::KeepInMemory(false);
        Trace::ClearMemory();
        Log::SetConsoleLevel(LogLevel::Info);
    }
    static void ResetStatics() {
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        Analytics::Tracker::ClearAnalyticsReady();
    }
    // Ends the running game and starts a fresh world with an empty data directory.
    void Fresh() {
        Shutdown();
        for (auto& entry : std::filesystem::directory_iterator(dataDir_.Path())) std::filesystem::remove_all(entry);
        TestWorld::SetUp();
        ResetStatics();
        Trace::ClearMemory();
    }
    void Shutdown() {
        Log::OpenFile("");
        if (world_) TestWorld::TearDown();
        ResetStatics();
        refs_ = {};
        toasts_ = 0;
        fullScreenAds_ = 0;
        adShowing_ = false;
    }

    void WriteData(const std::string& name, const std::string& text) {
        std::ofstream(dataDir_.File(name), std::ios::binary) << text;
    }

    // Builds the game on the files written so far, with a profile on level `level`, and runs the
    // loading screen. The log goes to a file the test reads.
    void Boot(int level = 2, int coins = 300) {
        W().screen.width = 540;
        W().screen.height = 960;
        // These plays are about the services, not about movement: coarser physics steps keep the
        // long waits cheap.
        W().time.fixedDeltaTime = 0.05f;
        Log::OpenFile(dataDir_.File("test.log"));
        UserData::Load();
        UserData& p = *UserData::current;
        p.level = level;
        p.coin = coins;
        p.unlockCharacterIds = {"hider_A", "hider_B", "seeker_F"};
        UserData::Save();
        GameLayoutOptions options;
        refs_ = BuildGameScene(W(), options);
        ASSERT_NE(refs_.flow, nullptr);
        Services::Get(W()).Phone().toastShown.Subscribe([this](const std::string&) { ++toasts_; });
        ASSERT_TRUE(StepUntil([&] { return OnStartScreen(); }, 10.0)) << "the start screen never came";
    }

    GameFlow& Flow() { return *refs_.flow; }
    UserData& Profile() { return *UserData::current; }
    Services& Svc() { return Services::Get(W()); }
    UiSystem& Ui() { return UiSystem::Get(W()); }
    int Coins() { return Profile().coin; }

    // --- Watching -------------------------------------------------------------------------------

    // Steps until `done` holds or `seconds` have passed, counting the full-screen advertisements
    // that came on screen meanwhile.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Lets `seconds` pass with nobody pressing anything, in coarser frames.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kIdleFrame) Step(kIdleFrame);
    }
    void Step(double frame = kFrame) {
        W().Step(frame);
        const bool showing = Svc().Ads().IsShowingFullScreen();
        if (showing && !adShowing_) ++fullScreenAds_;
        adShowing_ = showing;
    }

    // The button called `name` is on screen and nothing covers its centre, so a tap reaches it.
    bool Visible(const std::string& name) { return TopButton(name) != nullptr; }
    Button* TopButton(const std::string& name) {
        Button* b = Ui().FindVisibleButton(W(), name);
        if (!b) return nullptr;
        Graphic* top = Ui().RaycastTop(W(), Centre(b));
        for (Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent())
            if (t == &b->GetTransform()) return b;
        return nullptr;
    }
    static vec2 Centre(Button* b) {
        return b->GetGameObject()->GetComponent<RectTransform>()->GetScreenRect().Center();
    }
    bool OnStartScreen() { return Visible("ButtonHide") && Visible("ButtonSeek"); }
    bool WinOpen() { return Flow().winView && Flow().winView->GetGameObject()->ActiveSelf(); }
    bool LoseOpen() { return Flow().loseView && Flow().loseView->GetGameObject()->ActiveSelf(); }
    bool RateOpen() { return Flow().rateView && Flow().rateView->GetGameObject()->ActiveSelf(); }
    bool ShopOpen() { return Flow().shopView && Flow().shopView->GetGameObject()->ActiveSelf(); }
    bool Playing() { return Flow().Play().IsPlaying() && !Flow().Play().IsDecided(); }

    // Taps the centre of the visible button called `name` with the pointer (down one frame, up
    // the next), so whatever lies on top of it gets the tap; false when no such button is on
    // screen.
    bool Tap(const std::string& name) {
        Button* b = TopButton(name);
        if (!b) return false;
        const vec2 p = Centre(b);
        for (bool down : {true, false}) {
            W().GetOrAddSystem<InputFeed>().queued.push_back([p, down](Input& in) { in.SetPointer(p, down); });
            Step();
        }
        return true;
    }
    // The first of `names` that is on screen, or "".
    std::string FirstVisible(std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (Visible(n)) return n;
        return "";
    }

    int TraceCount(const std::string& event, const std::string& needle = "") {
        int n = 0;
        for (const std::string& l : Trace::Lines())
            if (l.find("\"event\":\"" + event + "\"") != std::string::npos && l.find(needle) != std::string::npos) ++n;
        return n;
    }
    std::vector<nlohmann::json> TraceEvents(const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const std::string& l : Trace::Lines()) {
            auto j = nlohmann::json::parse(l, nullptr, false);
            if (j.is_object() && j.value("event", "") == event) out.push_back(j);
        }
        return out;
    }

    std::vector<nlohmann::json> Analytics(const std::string& name) {
        std::vector<nlohmann::json> out;
        // Only a real file: a test may have put a directory or a device in its place.
        if (!std::filesystem::is_regular_file(dataDir_.File("analytics.jsonl"))) return out;
        std::ifstream in(dataDir_.File("analytics.jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }
    // "ad_status" events of one offer position with the given result ("_succeed" or "_fail").
    int AdStatus(const std::string& position, const std::string& result) {
        int n = 0;
        for (auto& e : Analytics("ad_status"))
            if (e["params"].value("status_Ad_position", "") == position &&
                e["params"].value("status_result", "") == result)
                ++n;
        return n;
    }
    std::string LogText() {
        std::ifstream in(dataDir_.File("test.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Logged(const std::string& needle) { return LogText().find(needle) != std::string::npos; }

    // The profile as the game last stored it.
    std::unique_ptr<UserData> StoredProfile() {
        std::ifstream in(dataDir_.File("prefs.json"));
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.contains(UserData::kPrefsKey)) return nullptr;
        return UserData::FromJsonText(doc[UserData::kPrefsKey].get<std::string>());
    }

    // --- Playing --------------------------------------------------------------------------------

    // From the start screen: a seek-mode play in which the player finds every hider; returns when
    // the win screen is up.
    void PlayToWin() {
        const int countdowns = TraceCount("countdown_end");
        ASSERT_TRUE(Tap("ButtonSeek"));
        ASSERT_TRUE(StepUntil([&] { return TraceCount("countdown_end") > countdowns; }, 10.0));
        Step();
        for (auto& h : Flow().characterManager->hiders)
            if (Hider* hider = h.Get()) hider->GetCaught();
        ASSERT_TRUE(StepUntil([&] { return WinOpen(); }, 5.0)) << "no win screen";
        Wait(0.2);
    }
    // Ends the running play (or a hide-mode one started from the start screen) with the player's
    // hider caught; returns when the lose screen is up.
    void PlayToLoss() {
        if (!Playing()) {
            const int countdowns = TraceCount("countdown_end");
            ASSERT_TRUE(Tap("ButtonHide"));
            ASSERT_TRUE(StepUntil([&] { return TraceCount("countdown_end") > countdowns; }, 10.0));
        }
        ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0));
        Step();
        ASSERT_EQ(Flow().mode, GameMode::Hide);
        CharacterManager* roster = Flow().characterManager.Get();
        Hider* player = nullptr;
        for (auto& h : roster->hiders)
            if (Hider* hider = h.Get(); hider && hider->isPlayer) player = hider;
        ASSERT_NE(player, nullptr);
        player->GetCaught();
        ASSERT_TRUE(StepUntil([&] { return LoseOpen(); }, 2.0)) << "no lose screen";
        Wait(0.2);
    }
    // Back to the start screen from wherever the game is, by the plain ways on (replay).
    void BackToStart(double maxSeconds = 60.0) {
        for (int tries = 0; tries < 4 && !OnStartScreen(); ++tries) {
            if (ShopOpen()) {
                ASSERT_TRUE(Tap("ShopClose"));
            } else if (WinOpen()) {
                ASSERT_TRUE(Tap("WinReplay"));
            } else if (LoseOpen()) {
                ASSERT_TRUE(Tap("LoseReplay"));
            } else if (Playing()) {
                PlayToLoss();
                continue;
            }
            StepUntil([&] { return OnStartScreen() || WinOpen() || LoseOpen() || Playing(); }, maxSeconds);
        }
        ASSERT_TRUE(OnStartScreen()) << "stuck: no way back to the start screen";
    }

    GameSceneRefs refs_;
    int toasts_ = 0;
    int fullScreenAds_ = 0;
    bool adShowing_ = false;
};

}  // namespace hideout::test
