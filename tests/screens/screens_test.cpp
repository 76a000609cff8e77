// Screens built by the game layout, driven through their buttons the way a player (or a bot)
// taps them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/input_feed.h"
#include "support/test_world.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/characters/seeker.h"
#include "game/monetization/ad_manager.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"
#include "game/screens/debug_view.h"
#include "game/screens/loading_view.h"
#include "game/screens/lose_view.h"
#include "game/screens/pause_view.h"
#include "game/screens/play_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/screens_layout.h"
#include "game/screens/selection_page_view.h"
#include "game/screens/setting_view.h"
#include "game/screens/shop_view.h"
#include "game/screens/start_view.h"
#include "game/screens/toast_message.h"
#include "game/screens/tutorial_view.h"
#include "game/screens/win_view.h"

namespace hideout::test {
namespace {

// Drives the built screens through their public calls and simulated input, then checks what the
// player would see and what was stored. Build makes the screens once a test has set up the
// profile, preferences or deployment it wants. Tap turns a button name into a screen point, TapAt
// turns the point into a press and a release, and Feed delivers each of them in a frame of its
// own. Results are read from the views, the profile, the mixer, the phone service and the trace.
// The profile, the ad manager and the trace memory are static, so SetUp and TearDown reset them
// around each test.
class Screens : public TestWorld {
protected:
    // The profile is static, so one left by an earlier test is unloaded before a fresh one is
    // loaded. The trace memory is emptied last, so TraceCount sees lines of this test only.
    void SetUp() override {
        TestWorld::SetUp();
        W().screen.width = 540;
        W().screen.height = 960;
        UserData::Unload();
        UserData::Load();
        Trace::KeepInMemory(true);
        Trace::ClearMemory();
    }
    // The ad manager and the profile do not belong to the world. They are reset after it is torn
    // down, or the next test would begin with this one's coins, skins and ad state.
    void TearDown() override {
        Trace::KeepInMemory(false);
        TestWorld::TearDown();
        AdManager::ResetStatics();
        UserData::Unload();
    }
    // Kept out of SetUp so that a test can first change what the screens start from, such as
    // unlocked skins or the stored sound switch. The single frame lets the new objects run once
    // before anything is checked or tapped.
    void Build() {
        ScreensOptions o;
        o.buildPreviewModels = false;
        s = BuildScreens(W(), o);
        StepFrames(1);
    }
    UiSystem& Ui() { return UiSystem::Get(W()); }
    // Taps the centre of the visible button called `name` through the pointer; false when there
    // is no such button on screen.
    bool Tap(const std::string& name) {
        Button* b = Ui().FindVisibleButton(W(), name);
        if (!b) return false;
        // The tap goes to a point on screen, not to the button object, so whatever takes input at
        // that point gets it. True therefore means that the button was found, not that its action
        // ran; the locked shop portrait relies on this difference.
        TapAt(b->GetGameObject()->GetComponent<RectTransform>()->GetScreenRect().Center());
        return true;
    }
    // Press and release need a frame each. Both in one frame would leave the pointer up at the end
    // of it, and the press could go unseen. A tap thus also moves the world on by two frames,
    // which counts in the timed tests.
    void TapAt(vec2 p) {
        Feed([p](Input& in) { in.SetPointer(p, true); });
        Feed([p](Input& in) { in.SetPointer(p, false); });
    }
    void PressKey(Key k) {
        Feed([k](Input& in) { in.SetKey(k, true); });
        Feed([k](Input& in) { in.SetKey(k, false); });
    }
    // One frame with `f` applied to its input.
    void Feed(std::function<void(Input&)> f) {
        W().GetOrAddSystem<InputFeed>().queued.push_back(std::move(f));
        StepFrames(1);
    }
    // Counts lines that contain the text, not occurrences within a line. The count runs from the
    // start of the test, so an unchanged number after a second action means that the action added
    // no line.
    int TraceCount(const std::string& needle) {
        const auto& lines = Trace::Lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
    }
    // Looks the static pointer up on every call, so it needs a loaded profile, which SetUp
    // provides.
    UserData& Profile() { return *UserData::current; }
    ScreenSet s;
};

TEST_F(Screens, TimeTextShowsMinutesAndWarnsOnceBelowTenSeconds) {
    Build();
    PlayView* play = s.play;
    play->OnGameStart(GameMode::Seek, 90.0f);
    struct Case {
        float time;
        const char* text;
        bool warned;  // recoloured red (seek mode) by now
    };
    // The times fall within one play, so the order of the cases matters: once the warning has
    // come, the later rows expect it to stay. The text drops the fraction, so 59.5 reads 0:59. At
    // 10.0 the shown second is still 10 and nothing happens, while 9.99 shows 9 and brings the
    // red.
    const Case cases[] = {{89.9f, "1:29", false}, {75.0f, "1:15", false}, {60.0f, "1:00", false},
                          {59.5f, "0:59", false}, {10.0f, "0:10", false}, {9.99f, "0:09", true},
                          {9.2f, "0:09", true},   {0.0f, "0:00", true}};
    for (const Case& c : cases) {
        play->SetTime(c.time);
        EXPECT_EQ(play->textTime->text, c.text) << c.time;
        // White has full green and the warning red has little, so the green channel alone tells
        // the two apart without fixing the exact shade.
        EXPECT_EQ(play->textTime->color.g < 0.5f, c.warned) << c.time;
        // The bar uses the exact time and not the shown second: at 9.2 the text reads 0:09 while
        // the fill is 9.2 / 90, about 0.102.
        EXPECT_FLOAT_EQ(play->imageTimeProgress->fillAmount, c.time / 90.0f);
    }
    // A level play that starts right after one that ended at 0 gets no warning: the shown second
    // carries over, and it is not above 9.
    play->OnGameEnd();
    play->OnGameStart(GameMode::Hide, 8.0f);
    // The previous play ended with red text, so plain white here also proves that the colour was
    // put back between the two plays.
    play->SetTime(7.5f);
    EXPECT_EQ(play->textTime->text, "0:07");
    EXPECT_EQ(play->textTime->color, Color(1.0f));
}

TEST_F(Screens, CaughtIconsAndExtraSlotMarkers) {
    Build();
    PlayView* play = s.play;
    const Color idle = play->colorCountDefault;
    play->OnGameStart(GameMode::Hide, 30.0f);
    // With a minimum of 4, the icons at index 0 to 3 carry no marker and those at 4 and 5 show
    // theirs, which is the second child of the icon's parent.
    play->SetMinCaught(4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(play->imagesCount[size_t(i)]->GetTransform().Parent()->Child(1)->GetGameObject()->ActiveSelf(),
                  i >= 4);
    play->SetCount(1, true);
    play->SetCount(2, true);
    EXPECT_NE(play->imagesCount[1]->color, idle);
    // Counts start at one and icons at zero, so count 2 belongs to icon 1. With false, the count
    // passed is the one before the release: 2 clears icon 1 and leaves icon 0 coloured.
    play->SetCount(2, false);  // released: the count before the release
    EXPECT_EQ(play->imagesCount[1]->color, idle);
    EXPECT_NE(play->imagesCount[0]->color, idle);
    // Icon 0 is still coloured at this point, so a count of zero has to clear the icons rather
    // than colour one.
    play->SetCount(0, true);
    for (const Ref<Image>& icon : play->imagesCount) EXPECT_EQ(icon->color, idle);
}

// The seeker pointer waits for the seeker to have been on screen once before it shows; it sits
// on the edge the seeker lies beyond and points at it. The hearing mark floats over a listening
// seeker.
TEST_F(Screens, SeekerPointerAndHearingMark) {
    Camera* cam = W().CreateObject("PlayCamera")->AddComponent<Camera>();  // at the origin, looking along +z
    ScreensOptions o;
    o.buildPreviewModels = false;
    // The view projects the seeker through this camera, so it has to be the same one that the
    // expected positions below are worked out with.
    o.cameraGameplay = cam;
    s = BuildScreens(W(), o);
    StepFrames(1);
    Seeker* seeker = W().CreateObject("Seeker")->AddComponent<Seeker>();
    PlayView* play = s.play;
    play->seeker = seeker;
    play->OnGameStart(GameMode::Hide, 30.0f);
    GameObject* pointer = play->seekerPointerRect->GetGameObject();
    GameObject* mark = play->seekerHearRect->GetGameObject();
    // Anchored positions are measured from the middle of the canvas, so half its size gives the
    // edges. The check after it guards against a canvas without size, where the edges would all
    // fall together at zero.
    const vec2 half = play->canvasSize * 0.5f;
    ASSERT_GT(half.x, 0.0f);
    // The pointer and the mark are placed during a frame, so each move of the seeker is followed
    // by one step before anything is read.
    auto at = [&](vec3 p) {
        seeker->GetTransform().SetLocalPosition(p);
        StepFrames(1);
    };

    at({40, 0, 10});  // off to the right from the start: placed, but not shown
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_NEAR(play->seekerPointerRect->anchoredPosition.x, half.x, 1.0f);
    // Being seen once arms the pointer, but with the seeker in view there is nothing to point at,
    // so it stays hidden.
    at({0, 0, 10});
    EXPECT_TRUE(play->seekerVisiblePrevious);
    EXPECT_FALSE(pointer->ActiveSelf());

    struct Case {
        const char* where;
        vec3 position;
        vec2 anchored;
        float degrees;
    };
    // Below, it stops short of the bottom strip the banner covers.
    const float bottom = play->pointerBottomInset - half.y;
    ASSERT_GT(play->pointerBottomInset, 0.0f);
    // Angles turn counter-clockwise from pointing right, so above is 90 and below is 270. Each
    // position lies 40 units sideways or up at a depth of 10, about 76 degrees off the view axis
    // and far outside the picture.
    const Case cases[] = {{"right", {40, 0, 10}, {half.x, 0}, 0},
                          {"above", {0, 40, 10}, {0, half.y}, 90},
                          {"left", {-40, 0, 10}, {-half.x, 0}, 180},
                          {"below", {0, -40, 10}, {0, bottom}, 270}};
    for (const Case& c : cases) {
        // Each case starts from a seeker in view, so the pointer has to appear afresh instead of
        // staying up from the case before.
        at({0, 0, 10});
        at(c.position);
        EXPECT_TRUE(pointer->ActiveSelf()) << c.where;
        EXPECT_NEAR(play->seekerPointerRect->anchoredPosition.x, c.anchored.x, 1.0f) << c.where;
        EXPECT_NEAR(play->seekerPointerRect->anchoredPosition.y, c.anchored.y, 1.0f) << c.where;
        // Adding a full turn before taking the remainder brings a negative angle into the expected
        // range: -90 becomes 270.
        EXPECT_NEAR(std::fmod(play->seekerPointerRect->GetTransform().LocalEulerAngles().z + 360.0f, 360.0f), c.degrees,
                    0.5f)
            << c.where;
        EXPECT_FLOAT_EQ(play->seekerPointerRect->GetTransform().LocalScale().x, 0.75f) << c.where;  // far off: smallest
    }

    at({2, 0, 10});
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(mark->ActiveSelf());
    seeker->state = Seeker::State::Hear;
    StepFrames(1);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_TRUE(play->isSeekerHearing);
    // Viewport coordinates run from 0 to 1 with the middle at 0.5. Taking 0.5 off and scaling by
    // the canvas size gives the anchored position, so a viewport x of 0.6 lies a tenth of the
    // canvas width right of the middle.
    const vec3 v = cam->WorldToViewportPoint(vec3(2, PlayView::kHearMarkHeight, 10));
    EXPECT_NEAR(play->seekerHearRect->anchoredPosition.x, (v.x - 0.5f) * play->canvasSize.x, 0.5f);
    EXPECT_NEAR(play->seekerHearRect->anchoredPosition.y, (v.y - 0.5f) * play->canvasSize.y, 0.5f);
    EXPECT_GT(play->seekerHearRect->anchoredPosition.y, 0.0f);  // over the seeker
    // A listening seeker near the top edge: the mark over it would leave the screen; it stays
    // whole on screen, right above the seeker.
    at({2, 4.5f, 10});
    // Makes sure that the case bites: the spot over this seeker really is above the top of the
    // view, so a mark that followed it without a limit would be cut off.
    ASSERT_GT(cam->WorldToViewportPoint(vec3(2, 4.5f + PlayView::kHearMarkHeight, 10)).y, 1.0f);
    const ScreenRect hearRect = play->seekerHearRect->GetScreenRect();
    // Screen rectangles have y growing downwards, so the smaller y is the top edge. Half a pixel
    // is allowed for rounding.
    EXPECT_GE(hearRect.min.y, -0.5f) << "not cut off at the top";
    EXPECT_NEAR(hearRect.Center().x, cam->WorldToScreenPoint(vec3(2, 4.5f, 10)).x, 1.0f);
    at({2, 0, 10});
    seeker->state = Seeker::State::Seek;
    StepFrames(1);
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(play->isSeekerHearing);

    // Both would be on show here, as the seeker is listening and lies beyond the edge after having
    // been seen. The end of the game has to hide them although neither condition has changed.
    seeker->state = Seeker::State::Hear;
    at({40, 0, 10});
    play->OnGameEnd();
    StepFrames(1);
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(mark->ActiveSelf());
}

TEST_F(Screens, SpinThresholdsAndTheNeedleCurvePassesEveryMultiplier) {
    struct Case {
        float degrees;
        int multiplier;
    };
    // The pairs sit on either side of each threshold: 18 still gives 3 and 18.5 gives 2, -40.5
    // gives 3 and -41 gives 4, -77.5 gives 4 and -78 gives 5. Angles past half a turn count as
    // negative, so 300 is read as -60 and gives 4, and 270 as -90 and gives 5.
    for (const Case& c : {Case{0, 3}, Case{18, 3}, Case{18.5f, 2}, Case{89, 2}, Case{-41, 4}, Case{-40.5f, 3},
                          Case{-78, 5}, Case{-77.5f, 4}, Case{300, 4}, Case{270, 5}, Case{359, 3}})
        EXPECT_EQ(WinView::MultiplierAt(c.degrees), c.multiplier) << c.degrees;

    // Run the real sweep and watch the multiplier text.
    Build();
    Profile().coin = 0;
    s.win->SetRewardSeekMode(2, 50, 30, 130);
    s.win->Open();
    // The sets keep each value once, so after the loop they tell whether the needle stopped in or
    // crossed every band, however many frames it spent there.
    std::set<int> seen;
    std::set<std::string> texts;
    for (int f = 0; f < 4 * 60; ++f) {
        StepFrames(1);
        seen.insert(s.win->spinMultiply);
        texts.insert(s.win->textMultiply->text);
        // Checked in each frame, so the total may not lag behind the multiplier: 130 at x4 has to
        // read 520 in the same frame.
        EXPECT_EQ(s.win->textTotalReward->text, std::to_string(130 * s.win->spinMultiply));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(texts, (std::set<std::string>{"x2", "x3", "x4", "x5"}));
    // Closing stops the sweep; reopening starts again from rest.
    s.win->Close();
    s.win->Open();
    StepFrames(1);
    // One frame after opening the needle has hardly left zero, which lies in the band for 3. A
    // sweep carried on from before the closing could be anywhere.
    EXPECT_NEAR(WinView::MultiplierAt(s.win->needleRect->GetTransform().LocalEulerAngles().z), 3, 0);
}

TEST_F(Screens, FailedRewardedAdvertisementToastsAndKeepsTheOffer) {
    Build();
    AdManager::Instance();  // the network is still starting: nothing is ready
    StepFrames(1);
    int boosts = 0;
    // Which booster is offered varies, so the three callbacks share one counter, and a reward paid
    // through any of them would show.
    s.lose->OnSpeedUp = s.lose->OnIgnoreWall = s.lose->OnInvisible = [&] { ++boosts; };
    s.lose->SetMode(GameMode::Hide, false);
    s.lose->Open();
    StepFrames(1);
    std::string offer;
    for (const char* name : {"LoseSpeedUp", "LoseIgnoreWall", "LoseInvisible"})
        if (Ui().FindVisibleButton(W(), name)) offer = name;
    ASSERT_FALSE(offer.empty());
    ASSERT_TRUE(Tap(offer));
    EXPECT_EQ(boosts, 0);
    EXPECT_TRUE(s.lose->GetGameObject()->ActiveSelf());
    EXPECT_NE(Ui().FindVisibleButton(W(), offer), nullptr);
    EXPECT_EQ(Services::Get(W()).Phone().CurrentToast(), "Rewarded video is not ready");
    EXPECT_EQ(W().FindIncludingInactive("Toast")
                  ->GetTransform()
                  .Find("Pill/Text")
                  ->GetGameObject()
                  ->GetComponent<Text>()
                  ->text,
              "Rewarded video is not ready");
    // The baseline for the second failure below, which has to leave this count at 1.
    EXPECT_EQ(TraceCount("\"toast\""), 1);
    // The spin on the win screen fails the same way and stays available; the same text while it
    // is still up is one toast for the player.
    s.lose->Close();
    s.win->Open();
    StepFrames(1);
    const int coins = Profile().coin;
    ASSERT_TRUE(Tap("WinSpin"));
    EXPECT_NE(Ui().FindVisibleButton(W(), "WinSpin"), nullptr);
    EXPECT_EQ(Profile().coin, coins);
    EXPECT_EQ(TraceCount("\"toast\""), 1);
    // The toast stays up for its two seconds, then leaves.
    GameObject* pill = W().FindIncludingInactive("Toast")->GetTransform().Find("Pill")->GetGameObject();
    // The two requests came only a few frames apart, so 1.7 s is inside the two seconds and 2.2 s
    // is past them, counted from either one.
    StepSeconds(1.7);
    EXPECT_TRUE(pill->ActiveSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(pill->ActiveSelf());
}

TEST_F(Screens, LoseOffersOneBoosterAndExactlyOneWayOn) {
    Build();
    std::set<int> seekOffers, hideOffers;
    // The remainders by 2 and by 3 pair both modes with both values of canNext in every six
    // rounds. Sixty rounds give each mode 30 choices, room enough for each of its offers to turn
    // up; seek mode must not offer index 2 in any of them.
    for (int round = 0; round < 60; ++round) {
        const bool seek = round % 2 == 0;
        const bool canNext = round % 3 == 0;
        s.lose->SetMode(seek ? GameMode::Seek : GameMode::Hide, canNext);
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (s.lose->boosterButtons[size_t(i)]->ActiveSelf()) {
                ++shown;
                (seek ? seekOffers : hideOffers).insert(i);
            }
        EXPECT_EQ(shown, 1);
        // The two states have to differ, which rules out both buttons showing as well as neither.
        EXPECT_NE(s.lose->nextButton->ActiveSelf(), s.lose->skipButton->ActiveSelf());
        EXPECT_EQ(s.lose->nextButton->ActiveSelf(), canNext);
        EXPECT_EQ(s.lose->objectModeSeek->ActiveSelf(), seek);
    }
    EXPECT_EQ(seekOffers, (std::set<int>{0, 1}));
    EXPECT_EQ(hideOffers, (std::set<int>{0, 1, 2}));
    // Callbacks left unset are skipped; the screen still closes.
    s.lose->Open();
    StepFrames(1);
    ASSERT_TRUE(Tap("LoseReplay"));
    EXPECT_FALSE(s.lose->GetGameObject()->ActiveSelf());
}

TEST_F(Screens, ShopDrawAlternatesBetweenTwoLockedSkinsAndUnlocksThem) {
    Profile().unlockCharacterIds = {"hider_A", "seeker_F"};
    // A draw costs 100, so 199 coins pay for one and leave 99, one short of the next. The profile
    // is filled before the screens are built.
    Profile().coin = 199;
    Build();
    OpenShop(s.shop);
    StepFrames(1);
    ASSERT_TRUE(Tap("ShopNextPage"));
    SelectionPageView* page = s.shop->pages[1].Get();
    ASSERT_EQ(s.shop->pageIndex, 1);
    EXPECT_EQ(s.shop->namePage->text, "SEEKER");
    // Locked portraits are faded and take no taps: the portrait is on screen and tapped, and the
    // selection stays.
    EXPECT_LT(page->selectionButtonImages[1]->color.a, 0.3f);
    ASSERT_TRUE(Tap("seeker_L")) << "the locked portrait is on the page";
    StepFrames(1);
    EXPECT_NE(Profile().currentSeekerId, "seeker_L");

    int coinsSeen = -1;
    s.shop->OnCashUpdated = [&](int c) { coinsSeen = c; };
    ASSERT_TRUE(Tap("ShopUnlockCash"));
    // The price is taken when the draw starts, not when it ends, and the blocker goes up in the
    // same tap.
    EXPECT_EQ(Profile().coin, 99);
    EXPECT_EQ(coinsSeen, 99);
    EXPECT_TRUE(s.shop->blocker->ActiveSelf());
    std::vector<int> picks;
    for (int f = 0; f < 6 * 60 && s.shop->blocker->ActiveSelf(); ++f) {
        StepFrames(1);
        const int h = page->DrawHighlight();
        // The highlight stays on a portrait for several frames, so an index is noted only when it
        // changes. Negative values mean that nothing is highlighted and are left out. The list
        // thus holds one entry for each jump.
        if (h >= 0 && (picks.empty() || picks.back() != h)) picks.push_back(h);
    }
    EXPECT_FALSE(s.shop->blocker->ActiveSelf());
    // 21 picks, each one different from the one before: with two skins they alternate.
    EXPECT_EQ(picks.size(), 21u);
    for (int p : picks) EXPECT_TRUE(p == 1 || p == 2) << p;
    // The last portrait highlighted is the prize, and it is selected as well as unlocked.
    const std::string won = page->IdAt(picks.back());
    EXPECT_EQ(Profile().currentSeekerId, won);
    EXPECT_NE(std::find(Profile().unlockCharacterIds.begin(), Profile().unlockCharacterIds.end(), won),
              Profile().unlockCharacterIds.end());
    // One skin is still locked, so the page offers its unlock buttons again.
    EXPECT_TRUE(s.shop->unlockButtons->ActiveSelf());

    // 99 coins: the draw button does nothing at all.
    ASSERT_TRUE(Tap("ShopUnlockCash"));
    EXPECT_EQ(Profile().coin, 99);
    EXPECT_FALSE(s.shop->blocker->ActiveSelf());

    // The last locked skin: one jump, then the unlock buttons go for good on this page.
    Profile().coin = 100;
    ASSERT_TRUE(Tap("ShopUnlockCash"));
    // One second is enough because a single locked skin leaves nothing to alternate with; the long
    // run of 21 jumps would not fit this test's wait.
    StepSeconds(1.0);
    EXPECT_TRUE(page->isFullUnlocked);
    EXPECT_FALSE(s.shop->unlockButtons->ActiveSelf());
    // Leaving the page and coming back sets the page up again, which must not bring the buttons
    // back once the last skin is unlocked.
    ASSERT_TRUE(Tap("ShopPrevPage"));
    ASSERT_TRUE(Tap("ShopNextPage"));
    EXPECT_FALSE(s.shop->unlockButtons->ActiveSelf());
}

TEST_F(Screens, ShopReportsAChangedSkinOnlyWhenItDiffersOnClosing) {
    Profile().unlockCharacterIds = {"hider_A", "hider_B", "hider_C", "seeker_F"};
    Build();
    int hiderChanges = 0, seekerChanges = 0;
    s.shop->OnHiderIdChange = [&] { ++hiderChanges; };
    s.shop->OnSeekerIdChange = [&] { ++seekerChanges; };
    OpenShop(s.shop);
    StepFrames(1);
    ASSERT_TRUE(Tap("hider_B"));
    EXPECT_EQ(Profile().currentHiderId, "hider_B");
    ASSERT_TRUE(Tap("ShopClose"));
    EXPECT_EQ(hiderChanges, 1);
    OpenShop(s.shop);
    StepFrames(1);
    // Trying another skin and returning to the first one ends where the visit began, so the count
    // stays at 1. The skin is compared at closing with the one at opening; the taps in between do
    // not count.
    ASSERT_TRUE(Tap("hider_C"));
    ASSERT_TRUE(Tap("hider_B"));
    ASSERT_TRUE(Tap("ShopClose"));
    EXPECT_EQ(hiderChanges, 1);
    EXPECT_EQ(seekerChanges, 0);
}

TEST_F(Screens, SettingsSwitchesDebounceInRealTimeAndDriveTheMixer) {
    GamePrefs::Get(W()).SetInt("sound", 5);  // anything but 1 is off
    Build();
    AudioMixer& mixer = AudioSystem::Get(W()).Mixer();
    // Starts at a value that neither switch position gives, so a read that wrote nothing could not
    // pass for 0 or -80.
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    ASSERT_TRUE(mixer.GetFloat("EffectVolume", db));
    EXPECT_EQ(db, -80.0f);
    s.settings->Open();
    StepSeconds(0.6);
    ASSERT_TRUE(Tap("SettingsMusic"));
    // The fallback is the opposite of the expected value. If the press had stored nothing, this
    // would read 1 and fail; the later check for 1 falls back to 0 for the same reason.
    EXPECT_EQ(GamePrefs::Get(W()).GetInt("music", 1), 0);
    StepSeconds(0.25);  // 0.3 s after the first press
    ASSERT_TRUE(Tap("SettingsMusic"));
    EXPECT_EQ(GamePrefs::Get(W()).GetInt("music", 1), 0);
    mixer.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, -80.0f);
    // The ignored press does not turn the music back on later. By now about 0.8 s have passed
    // since the accepted one, so the next press counts again.
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("SettingsMusic"));
    EXPECT_EQ(GamePrefs::Get(W()).GetInt("music", 0), 1);
    StepSeconds(0.6);
    ASSERT_TRUE(Tap("SettingsSound"));
    EXPECT_EQ(GamePrefs::Get(W()).GetInt("sound", 0), 1);
    mixer.GetFloat("EffectVolume", db);
    EXPECT_EQ(db, 0.0f);
    // After the slide the knob rests on the "on" side.
    StepSeconds(0.6);
    EXPECT_TRUE(s.settings->iconSoundOn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(s.settings->iconSoundOff->GetGameObject()->ActiveSelf());
    // Vibration is only stored: neither volume moves.
    ASSERT_TRUE(Tap("SettingsVibrate"));
    EXPECT_EQ(GamePrefs::Get(W()).GetInt("vibrate", 1), 0);
    mixer.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, 0.0f);
    mixer.GetFloat("EffectVolume", db);
    EXPECT_EQ(db, 0.0f);
}

TEST_F(Screens, PrivacyLinkOpensTheDeploymentsPage) {
    // The settings are fetched, changed in one field and handed back whole, which leaves the other
    // values as they were. This comes before the screens are built.
    DeploymentSettings d = Services::Get(W()).Deployment();
    d.privacyUrl = "https://example.org/hideout/privacy";
    Services::Get(W()).SetDeployment(d);
    Services::Get(W()).Phone().SetAllowSpawn(false);
    Build();
    s.settings->Open();
    StepSeconds(0.6);
    ASSERT_TRUE(Tap("SettingsPrivacy"));
    EXPECT_EQ(Services::Get(W()).Phone().LastOpenedUrl(), "https://example.org/hideout/privacy");
}

// Closing fades a panel out over 0.4 s; opening it again before that must leave it up.
TEST_F(Screens, PanelsReopenedWhileFadingOutStayOpen) {
    Build();
    struct Case {
        const char* what;
        std::function<void()> open, close;
        std::function<CanvasGroup*()> group;
    };
    // The group is fetched through a function, so it is looked up when the check runs, after the
    // panel has been opened and closed.
    const Case cases[] = {
        {"settings", [&] { s.settings->Open(); }, [&] { s.settings->Close(); },
         [&] { return s.settings->panelGroup.Get(); }},
        {"rating", [&] { s.rate->Open(); }, [&] { s.rate->Close(); }, [&] { return s.rate->panelGroup.Get(); }},
        {"tutorial", [&] { s.tutorial->Open(); }, [&] { s.tutorial->Close(); },
         [&] { return s.tutorial->panelGroup.Get(); }},
    };
    for (const Case& c : cases) {
        c.open();
        StepSeconds(0.6);
        c.close();
        // Halfway through the 0.4 s fade. The full second after the reopening runs well past the
        // moment the old fade would have ended, so an old fade that still switched the panel off
        // at its end would be caught.
        StepSeconds(0.2);
        c.open();
        StepSeconds(1.0);
        EXPECT_TRUE(c.group()->GetGameObject()->ActiveInHierarchy()) << c.what;
        EXPECT_FLOAT_EQ(c.group()->alpha, 1.0f) << c.what;
        c.close();
        StepSeconds(0.6);
        EXPECT_FALSE(c.group()->GetGameObject()->ActiveInHierarchy()) << c.what;
    }
}

TEST_F(Screens, RatingStarsAndSubmit) {
    DeploymentSettings d = Services::Get(W()).Deployment();
    d.storePackageId = "com.example.hideout";
    Services::Get(W()).SetDeployment(d);
    Services::Get(W()).Phone().SetAllowSpawn(false);
    Build();
    int closes = 0;
    s.rate->CloseAction = [&] { ++closes; };
    s.rate->Open();
    StepSeconds(0.6);
    auto gold = [&] {
        int n = 0;
        for (const Ref<Image>& g : s.rate->imagesStarGold) n += g->GetGameObject()->ActiveSelf();
        return n;
    };
    EXPECT_EQ(gold(), 5);
    // The order goes up, jumps to the end and comes back down, so stars have to go out as well as
    // light up. It ends on 3, the rating submitted below.
    for (int star : {1, 2, 5, 3}) {
        ASSERT_TRUE(Tap("RateStar" + std::to_string(star)));
        EXPECT_EQ(gold(), star);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.rate->imagesStarGray[size_t(i)]->GetGameObject()->ActiveSelf(), i >= 3);
    ASSERT_TRUE(Tap("RateSubmit"));
    EXPECT_EQ(closes, 1);
    // Three stars close the panel and do nothing more: the profile is not marked as rated and no
    // store page opens. Four stars, further down, do both, so the dividing line lies between them.
    EXPECT_FALSE(Profile().rated);
    EXPECT_EQ(Services::Get(W()).Phone().LastOpenedUrl(), "");
    StepSeconds(0.5);
    // The close action ran at once with the tap, but the object is switched off only after the
    // fade.
    EXPECT_FALSE(s.rate->GetGameObject()->ActiveSelf());

    s.rate->Open();
    StepSeconds(0.6);
    EXPECT_EQ(gold(), 5);  // every opening starts at five
    ASSERT_TRUE(Tap("RateStar4"));
    ASSERT_TRUE(Tap("RateSubmit"));
    EXPECT_TRUE(Profile().rated);
    EXPECT_EQ(Services::Get(W()).Phone().LastOpenedUrl(), "market://details?id=com.example.hideout");
}

TEST_F(Screens, NamedButtonsAreOnScreenWhereTheyBelong) {
    Build();
    auto visible = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) EXPECT_NE(Ui().FindVisibleButton(W(), n), nullptr) << n;
    };
    s.start->Open();
    StepFrames(1);
    visible({"ButtonHide", "ButtonSeek", "ButtonShop", "ButtonSettings"});
    // The start screen offers one of the three boosters, and which one is not fixed, so the test
    // counts them here and later taps whichever is there.
    int boosters = 0;
    for (const char* n : {"ButtonBooster0", "ButtonBooster1", "ButtonBooster2"})
        boosters += Ui().FindVisibleButton(W(), n) != nullptr;
    EXPECT_EQ(boosters, 1);

    int hide = 0, seek = 0, booster = -1;
    s.hooks->OnPlayModeHide = [&] { ++hide; };
    s.hooks->OnPlayModeSeek = [&] { ++seek; };
    s.hooks->OnPlayWithBooster = [&](int b) { booster = b; };
    ASSERT_TRUE(Tap("ButtonHide"));
    ASSERT_TRUE(Tap("ButtonSeek"));
    for (int i = 0; i < 3; ++i) {
        if (Ui().FindVisibleButton(W(), "ButtonBooster" + std::to_string(i))) {
            ASSERT_TRUE(Tap("ButtonBooster" + std::to_string(i)));
        }
    }
    EXPECT_EQ(hide, 1);
    EXPECT_EQ(seek, 1);
    EXPECT_GE(booster, 0);

    ASSERT_TRUE(Tap("ButtonSettings"));
    StepSeconds(0.6);
    visible({"SettingsMusic", "SettingsSound", "SettingsVibrate", "SettingsPrivacy", "SettingsClose"});
    ASSERT_TRUE(Tap("SettingsClose"));
    StepSeconds(0.5);

    ASSERT_TRUE(Tap("ButtonShop"));
    visible({"ShopNextPage", "ShopUnlockCash", "ShopUnlockAds", "ShopClose", "hider_A"});
    // The shop opens on its first page, so there is no way back to offer.
    EXPECT_EQ(Ui().FindVisibleButton(W(), "ShopPrevPage"), nullptr);
    ASSERT_TRUE(Tap("ShopClose"));

    int replay = 0, next = 0;
    s.win->OnReplay = [&] { ++replay; };
    s.win->OnNext = [&] { ++next; };
    s.win->Open();
    StepFrames(1);
    visible({"WinReplay", "WinNext", "WinSpin"});
    ASSERT_TRUE(Tap("WinNext"));
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(s.win->GetGameObject()->ActiveSelf());

    s.lose->SetMode(GameMode::Hide, true);
    s.lose->Open();
    StepFrames(1);
    visible({"LoseReplay", "LoseNext"});
    // With canNext set, the next button takes the place of the skip button.
    EXPECT_EQ(Ui().FindVisibleButton(W(), "LoseSkip"), nullptr);
    ASSERT_TRUE(Tap("LoseNext"));

    PressKey(Key::F1);
    visible({"DebugLoad", "DebugClose"});
    EXPECT_TRUE(W().FindIncludingInactive("DebugInput")->ActiveInHierarchy());
    int reloads = 0;
    s.hooks->ReloadLevel = [&] { ++reloads; };
    // Text that is no number must not reload a level.
    s.debug->inputField->SetText("abc");
    ASSERT_TRUE(Tap("DebugLoad"));
    EXPECT_EQ(reloads, 0);
    // The level is typed into the field the way a player does: a tap on it, then the keys.
    TapAt(W().FindIncludingInactive("DebugInput")->GetComponent<RectTransform>()->GetScreenRect().Center());
    ASSERT_TRUE(s.debug->inputField->IsFocused());
    Feed([](Input& in) { in.AddText("7"); });
    // The field reads 7 and not abc7, so the text set earlier is gone by the time the typed
    // character arrives.
    EXPECT_EQ(s.debug->inputField->GetText(), "7");
    ASSERT_TRUE(Tap("DebugLoad"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Profile().level, 7);
    ASSERT_TRUE(Tap("DebugClose"));
    EXPECT_EQ(Ui().FindVisibleButton(W(), "DebugLoad"), nullptr);

    EXPECT_GE(TraceCount("\"screen\""), 10);
}

// A title the screens rewrite keeps its drop shadow in step (a stale shadow read "HIDER" behind
// "SEEKER").
TEST_F(Screens, TitleShadowsFollowTheirText) {
    Build();
    auto shadowOf = [](Text* title) {
        // The shadow is a separate text beside the title under the same parent, so it is found by
        // name from there.
        return title->GetTransform().Parent()->Find("TitleShadow")->GetGameObject()->GetComponent<Text>();
    };
    s.start->Open();
    s.start->SetLevel(7);
    StepFrames(1);
    EXPECT_EQ(shadowOf(s.start->textLevel.Get())->text, "LEVEL 7");
    OpenShop(s.shop);
    StepFrames(1);
    ASSERT_TRUE(Tap("ShopNextPage"));
    StepFrames(1);
    EXPECT_EQ(s.shop->namePage->text, "SEEKER");
    EXPECT_EQ(shadowOf(s.shop->namePage.Get())->text, "SEEKER");
}

TEST_F(Screens, LoadingFillsInThreeStepsThenHandsOver) {
    Build();
    AdManager* ads = AdManager::Instance();
    AdNetwork& network = Services::Get(W()).Ads();
    // Waits for the banner with a limit of 600 frames. Without a banner on show first, the check
    // that loading hides it would prove nothing.
    for (int f = 0; f < 10 * 60 && !network.IsBannerShowing(ads->BannerAdUnitId()); ++f) StepFrames(1);
    ASSERT_TRUE(network.IsBannerShowing(ads->BannerAdUnitId()));
    int closed = 0;
    s.loading->OnClose = [&] { ++closed; };
    s.loading->Open();
    EXPECT_FALSE(network.IsBannerShowing(ads->BannerAdUnitId()));
    // Brackets the length of the loading: still open after 3.0 s, closed and reported once by 3.45
    // s.
    StepSeconds(3.0);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(s.loading->GetGameObject()->ActiveSelf());
    StepSeconds(0.45);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s.loading->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(s.loading->imageFilled->fillAmount, 1.0f);
    EXPECT_TRUE(network.IsBannerShowing(ads->BannerAdUnitId()));
    // A banner hidden before the loading screen is shown after it all the same.
    ads->HideBanner();
    s.loading->Open();
    StepSeconds(3.5);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(network.IsBannerShowing(ads->BannerAdUnitId()));
}

// At start-up the loading screen opens before the ad network is ready and the banner exists:
// its hide request holds for the banner made later, and no banner impression is paid under it.
TEST_F(Screens, TheBannerMadeWhileLoadingStaysHiddenUntilLoadingCloses) {
    Build();
    AdManager* ads = AdManager::Instance();
    AdNetwork& network = Services::Get(W()).Ads();
    int impressions = 0;
    // Subscribed before the loading screen opens, so an impression paid at any point under it
    // would be counted.
    network.bannerEvents.revenuePaid.Subscribe([&](const AdInfo&) { ++impressions; });
    bool closed = false;
    s.loading->OnClose = [&] { closed = true; };
    s.loading->Open();
    bool shownWhileLoading = false;
    for (int f = 0; f < 10 * 60 && !closed; ++f) {
        StepFrames(1);
        // The frame that closes the screen may already show the banner, so the flag is updated
        // only while the screen is still open after the step.
        if (!closed) shownWhileLoading = shownWhileLoading || network.IsBannerShowing(ads->BannerAdUnitId());
    }
    ASSERT_TRUE(closed);
    EXPECT_GT(W().time.time, 3.0) << "the banner is made 1.5 s in, well inside the loading";
    EXPECT_FALSE(shownWhileLoading);
    EXPECT_EQ(impressions, 0);
    EXPECT_TRUE(network.IsBannerShowing(ads->BannerAdUnitId()));
    StepSeconds(1.5);
    EXPECT_EQ(impressions, 1) << "once the loading screen is gone the banner pays";
}

TEST_F(Screens, TutorialClosesOnTheOpenPlayAreaButNotOnAButton) {
    Build();
    s.start->Open();
    s.tutorial->Open();
    StepSeconds(0.5);
    // The settings button lies under the open tutorial and takes the tap itself, so the tap does
    // not count as touching the play area.
    ASSERT_TRUE(Tap("ButtonSettings"));
    EXPECT_FALSE(s.tutorial->isClosing);
    s.settings->Close();
    StepSeconds(0.5);
    // With the settings and start screens closed, the point tapped next holds no button and
    // belongs to the open play area.
    s.start->Close();
    TapAt({270, 700});
    EXPECT_TRUE(s.tutorial->isClosing);
    StepSeconds(0.5);
    EXPECT_FALSE(s.tutorial->panelGroup->GetGameObject()->ActiveSelf());
}

TEST_F(Screens, CoinCountUpStartsFromTheShownNumber) {
    Build();
    s.start->SetCoin(40);
    // The target comes from the profile, while the count starts at the 40 already on show. After
    // 0.5 s the number is between the two, and by 1.1 s it has arrived and the effect is switched
    // off.
    Profile().coin = 140;
    GameObject* effect = s.win->coinEffect.Get();
    effect->SetActive(true);
    s.start->SetCoinAnimated(effect);
    StepSeconds(0.5);
    const int mid = std::stoi(s.start->textCoin->text);
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 140);
    StepSeconds(0.6);
    EXPECT_EQ(s.start->textCoin->text, "140");
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(Screens, PausedOverlayStopsTimeAndSoundUntilTheResume) {
    Build();
    s.start->Open();
    StepFrames(1);
    AudioMixer& mixer = AudioSystem::Get(W()).Mixer();
    W().SendApplicationPause(true);
    StepFrames(1);
    ASSERT_TRUE(s.pause->panel->ActiveInHierarchy());
    EXPECT_EQ(W().time.timeScale, 0.0f);
    float db = 0;
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", db));
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    const double before = W().time.time;
    StepSeconds(1.0);
    EXPECT_EQ(W().time.time, before);  // game time stands still
    // The overlay takes the taps: the start screen's buttons under it are not reached.
    bool hidden = false;
    s.hooks->OnPlayModeHide = [&] { hidden = true; };
    // The point is taken once and used for both taps, so the overlay is the only thing that can
    // make the first one fail and the second one work.
    const vec2 hide = Ui().FindVisibleButton(W(), "ButtonHide")
                          ->GetGameObject()
                          ->GetComponent<RectTransform>()
                          ->GetScreenRect()
                          .Center();
    TapAt(hide);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(TraceCount("\"name\":\"paused\",\"open\":true"), 1);

    W().SendApplicationPause(false);
    StepFrames(1);
    EXPECT_FALSE(s.pause->panel->ActiveInHierarchy());
    EXPECT_EQ(W().time.timeScale, 1.0f);
    mixer.GetFloat("MasterVolume", db);
    EXPECT_EQ(db, 0.0f);
    StepSeconds(0.5);
    EXPECT_GT(W().time.time, before);
    TapAt(hide);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(TraceCount("\"name\":\"paused\",\"open\":false"), 1);
}

// Keys and the gamepad steer through the play joystick; the first push closes the hints, a
// resting stick with a little drift does not.
TEST_F(Screens, TutorialClosesOnTheFirstKeyOrGamepadSteering) {
    struct Case {
        const char* what;
        std::function<void(Input&)> push, release;
        bool closes;
    };
    const Case cases[] = {
        {"W", [](Input& in) { in.SetKey(Key::W, true); }, [](Input& in) { in.SetKey(Key::W, false); }, true},
        {"left arrow", [](Input& in) { in.SetKey(Key::Left, true); }, [](Input& in) { in.SetKey(Key::Left, false); },
         true},
        {"gamepad stick",
         [](Input& in) {
             in.SetGamepadStick({0.0f, 0.8f});
         },
         [](Input& in) {
             in.SetGamepadStick({0, 0});
         },
         true},
        {"stick drift",
         [](Input& in) {
             // The drift has a length of about 0.06 against 0.8 for the real push, so the two
             // cases lie far to either side of the limit.
             in.SetGamepadStick({0.05f, 0.03f});
         },
         [](Input& in) {
             in.SetGamepadStick({0, 0});
         },
         false},
    };
    Build();
    for (const Case& c : cases) {
        s.tutorial->Open();
        StepSeconds(0.5);
        ASSERT_FALSE(s.tutorial->isClosing) << c.what;
        Feed(c.push);
        // A further frame after the push, so the result does not depend on whether the joystick or
        // the tutorial is updated first.
        StepFrames(1);
        EXPECT_EQ(s.tutorial->isClosing, c.closes) << c.what;
        Feed(c.release);
        // The drift case leaves the tutorial open. It is closed by hand so that the check after
        // the fade holds for every case.
        if (!s.tutorial->isClosing) s.tutorial->Close();
        StepSeconds(0.5);
        EXPECT_FALSE(s.tutorial->panelGroup->GetGameObject()->ActiveSelf()) << c.what;
    }
}

// Every screen at a portrait phone size and at a landscape window: each visible button lies
// wholly on screen and no two of them overlap. On the screens whose rewarded offers can fail,
// the toast that says so overlaps none of them either.
TEST_F(Screens, VisibleButtonsStayOnScreenAndApartInPortraitAndLandscape) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{960, 540}}) {
        W().screen.width = size.w;
        W().screen.height = size.h;
        // The screens are built once, in portrait, and kept for the landscape pass, so they have
        // to adapt to the new window size by themselves.
        if (!s.canvas) Build();
        GameObject* toast = W().FindIncludingInactive("Toast")->GetTransform().Find("Pill")->GetGameObject();
        const auto check = [&](const char* screen, bool withToast = false) {
            StepSeconds(0.7);  // panels slide and fade in
            if (withToast) {
                Services::Get(W()).Phone().ShowToast(ToastMessage::kRewardedNotReady);
                StepFrames(1);
                EXPECT_TRUE(toast->ActiveInHierarchy()) << screen;
            }
            std::vector<std::pair<std::string, ScreenRect>> rects;
            for (Button* b : W().FindObjectsOfType<Button>())
                if (auto* rt = b->GetGameObject()->GetComponent<RectTransform>())
                    rects.emplace_back(b->GetGameObject()->name, rt->GetScreenRect());
            // Taken before the text fields and the toast join the list, so the returned number
            // counts buttons only. The callers compare it with what the screen should have, or a
            // screen without buttons would pass.
            const size_t buttons = rects.size();
            for (InputField* f : W().FindObjectsOfType<InputField>())  // a text box is pressed too
                rects.emplace_back(f->GetGameObject()->name, f->GetGameObject()->GetComponent<RectTransform>()->GetScreenRect());
            if (withToast) rects.emplace_back("the toast", toast->GetComponent<RectTransform>()->GetScreenRect());
            for (size_t i = 0; i < rects.size(); ++i) {
                const auto& [name, r] = rects[i];
                EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= size.w + 0.5f &&
                            r.max.y <= size.h + 0.5f)
                    << screen << " at " << size.w << "x" << size.h << ": " << name << " leaves the screen";
                // Starting after i compares each pair once and no rectangle with itself.
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const ScreenRect& o = rects[j].second;
                    const vec2 lo = glm::max(r.min, o.min), hi = glm::min(r.max, o.max);
                    // The shared area has to be more than a pixel both wide and high to count.
                    // Buttons spanning 100 to 200 and 199.5 to 300 share half a pixel and pass as
                    // neighbours.
                    EXPECT_FALSE(hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f)
                        << screen << " at " << size.w << "x" << size.h << ": " << name << " overlaps "
                        << rects[j].first;
                }
            }
            if (withToast) StepSeconds(2.1);  // gone before the next screen
            return buttons;
        };
        s.start->Open();
        EXPECT_GE(check("start", true), 5u);
        s.start->Close();
        s.win->Open();
        EXPECT_EQ(check("win", true), 3u);
        s.win->Close();
        for (GameMode mode : {GameMode::Hide, GameMode::Seek}) {
            // Without a next level to go to, the screen shows replay, skip and the one booster
            // offer, which makes the three buttons expected in both modes.
            s.lose->SetMode(mode, false);
            s.lose->Open();
            EXPECT_EQ(check("lose", true), 3u);
            s.lose->Close();
        }
        OpenShop(s.shop);
        EXPECT_GE(check("shop", true), 10u);
        s.shop->Close();
        s.settings->Open();
        EXPECT_EQ(check("settings"), 5u);
        s.settings->Close();
        s.rate->Open();
        // Five stars and the submit button.
        EXPECT_EQ(check("rating"), 6u);
        s.rate->Close();
        s.debug->Open();
        EXPECT_EQ(check("debug"), 2u);
        s.debug->Close();
        // The last panel fades out before the window changes size, so its buttons are not found
        // among those of the start screen in the next pass.
        StepSeconds(0.7);
    }
}

}  // namespace
}  // namespace hideout::test
