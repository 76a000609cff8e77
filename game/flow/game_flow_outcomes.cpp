// GameFlow: catches, releases and coins during a level play; the outcome screens; what the
// user continues with (replay, next, skip, a booster replay) and the start screen's buttons.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/flow_trace.h"
#include "game/flow/game_flow.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "game/screens/lose_view.h"
#include "game/screens/play_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/start_view.h"
#include "game/screens/win_view.h"

namespace hideout {

namespace {

UserData& Profile() {
    if (!UserData::current) UserData::Load(false);
    return *UserData::current;
}

}  // namespace

void GameFlow::OnCoinCollected(Character* character, CoinController* coin) {
    if (!character || !coin || !character->isPlayer) return;
    collectedCoin += coin->value;
    Profile().coin += coin->value;
    if (StartView* start = startView.Get()) start->SetCoin(Profile().coin);
}

void GameFlow::OnHiderGetCaught(Hider* hider) {
    if (!hider) return;
    if (mode == GameMode::Seek) {
        hider->SetVisibleToSeeker(true);
        Profile().coin += rewardPerCatch;
        if (StartView* start = startView.Get()) start->SetCoin(Profile().coin);
    }
    caughtHiderCount += 1;
    Trace::Emit(
        "caught",
        {{"hider", flow_trace::HiderIndex(*this, hider)}, {"player", hider->isPlayer}, {"count", caughtHiderCount}});
    if (PlayView* play = playView.Get()) play->SetCount(caughtHiderCount, true);
    if (hider->isPlayer)
        OnHiderPlayerCaught();
    else if (caughtHiderCount == kHiderCount)
        OnAllHidersCaught();
}

void GameFlow::OnHiderPlayerCaught() {
    if (gameEnd) return;
    gameEnd = true;
    if (CharacterManager* roster = characterManager.Get())
        for (auto& ref : roster->hiders)
            if (Hider* h = ref.Get(); h && h->isPlayer) h->canBeRescued = false;
    if (PlayView* play = playView.Get()) play->OnGameEnd();
    if (AudioSource* a = audioSourceLose.Get()) a->Play();
    const int level = Profile().level;
    if (LoseView* lose = loseView.Get()) {
        lose->SetMode(GameMode::Hide, loseThisLevelTimeCount >= 1 && level == 1);
        lose->Open();
    }
    Log::Info(Str("GameFlow: the player's hider was caught on level ", level, " with ",
                  FormatTime(std::max(time, 0.0f)), " left"));
    flow_trace::Outcome(*this, "lose");
    if (Profile().dayActive == 1) AppEventTracker::PushLevelDay0Event(level, "lose", GameModeText(mode));
    AppEventTracker::PushLevelEvent(level, false, isReplay);
    SaveProfile("a loss");
}

void GameFlow::OnAllHidersCaught() {
    CharacterManager* roster = characterManager.Get();
    if (roster)
        if (Seeker* seeker = roster->seeker.Get()) {
            seeker->StopGame();
            seeker->ToWinState();
        }
    if (gameEnd) return;
    gameEnd = true;
    if (roster)
        for (auto& ref : roster->hiders)
            if (Hider* h = ref.Get()) h->StopGame();
    if (PlayView* play = playView.Get()) play->OnGameEnd();
    if (AudioSource* a = audioSourceWin.Get()) a->Play();
    StartLevelSequence(OpenWinViewDelay(3.0f));
    const int level = Profile().level;
    Log::Info(Str("GameFlow: all hiders caught on level ", level, " with ", FormatTime(std::max(time, 0.0f)), " left"));
    flow_trace::Outcome(*this, "win");
    if (Profile().dayActive == 1) AppEventTracker::PushLevelDay0Event(level, "win", GameModeText(mode));
    AppEventTracker::PushLevelEvent(level, false, isReplay);
    SaveProfile("a win");
}

void GameFlow::OnHiderGetReleased(Hider* subject, Hider* hider) {
    if (!hider) return;
    if (mode == GameMode::Seek) hider->SetVisibleToSeeker(false);
    if (PlayView* play = playView.Get()) play->SetCount(caughtHiderCount, false);
    caughtHiderCount -= 1;
    Trace::Emit("released", {{"hider", flow_trace::HiderIndex(*this, hider)},
                             {"by", flow_trace::HiderIndex(*this, subject)},
                             {"count", caughtHiderCount}});
    if (subject && subject->isPlayer) {
        rescuedHiderCount += 1;
        Profile().coin += rewardPerRescue;
        if (StartView* start = startView.Get()) start->SetCoin(Profile().coin);
    }
}

Sequence GameFlow::OpenWinViewDelay(float delay) {
    if (GameObject* b = blocker.Get()) b->SetActive(true);
    co_await Wait(delay);
    if (GameObject* b = blocker.Get()) b->SetActive(false);
    if (WinView* win = winView.Get()) {
        if (mode == GameMode::Seek)
            win->SetRewardSeekMode(caughtHiderCount, rewardPerCatch, collectedCoin,
                                   collectedCoin + caughtHiderCount * rewardPerCatch);
        else
            win->SetRewardHideMode(rescuedHiderCount, rewardPerRescue, collectedCoin,
                                   collectedCoin + rescuedHiderCount * rewardPerRescue);
        win->Open();
    }
}

// --- Starting a level play ---------------------------------------------------------------------

void GameFlow::OnPlayModeHide() {
    mode = GameMode::Hide;
    OnGameStart();
}

void GameFlow::OnPlayModeSeek() {
    mode = GameMode::Seek;
    OnGameStart();
}

void GameFlow::OnPlayWithBooster(int type) {
    Ref<GameFlow> self(this);
    auto succeeded = [self, type] {
        if (!self) return;
        // A reward later than its advertisement must not start a second play over the one the
        // player has started (or finished) meanwhile.
        const StartView* start = self->startView.Get();
        const bool startOpen = start && start->inactiveOnPlayGame ? start->inactiveOnPlayGame->ActiveSelf()
                                                                  : !(self->isPlaying && !self->gameEnd);
        if (!startOpen) {
            Log::Warning(
                "GameFlow: the start booster's reward came after the player left the start screen; no booster play");
            return;
        }
        if (const auto kind = StartOfferBooster(type)) self->boosters.Grant(*kind);
        self->mode = GameMode::Hide;
        self->OnGameStart();
        AppEventTracker::PushRewardedAdEvent("start_booster", true);
    };
    auto failed = [self] {
        AppEventTracker::PushRewardedAdEvent("start_booster", false);
        if (self) Services::Get(self->GetWorld()).Phone().ShowToast("Rewarded video is not ready");
    };
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardedAd(succeeded, failed);
    else
        failed();
}

// --- Continuations -----------------------------------------------------------------------------

void GameFlow::OnReplay() {
    OnGameEnd();
    flow_trace::Continue("replay");
    SaveProfile("a replay");
    const int level = Profile().level;
    Ref<GameFlow> self(this);
    auto replay = [self] {
        if (!self) return;
        self->isReplay = true;
        self->ClearLevel();
        self->LoadLevel();
    };
    AdManager* ads = AdManager::Instance();
    if (level < RemoteConfigControl::interstitialMinLevel || !ads) {
        replay();
        return;
    }
    ads->ShowInterstitialAd(
        replay, [level] { AppEventTracker::PushForcedAdEvent("replay", level, true); },
        [level] { AppEventTracker::PushForcedAdEvent("replay", level, false); });
}

void GameFlow::OnNext() {
    OnGameEnd();
    UserData& profile = Profile();
    profile.level += 1;
    flow_trace::Continue("next");
    SaveProfile("moving on to the next level");
    const int level = profile.level;
    Ref<GameFlow> self(this);
    auto next = [self](bool reportLevel) {
        if (!self) return;
        self->isReplay = false;
        self->ClearLevel();
        self->LoadLevel();
        if (reportLevel) AppEventTracker::SetUserPropertyLevel(Profile().level);
    };
    AdManager* ads = AdManager::Instance();
    if (IsLevelRate() && rateView) {
        rateView->Open();
        rateView->CloseAction = [next] { next(true); };
    } else if (level - 1 < RemoteConfigControl::interstitialMinLevel || !ads) {
        next(false);
    } else {
        ads->ShowInterstitialAd([next] { next(true); },
                                [level] { AppEventTracker::PushForcedAdEvent("next", level - 1, true); },
                                [level] { AppEventTracker::PushForcedAdEvent("next", level - 1, false); });
    }
    SetAttributionEvent(level - 1);
}

bool GameFlow::IsLevelRate() const {
    const UserData& profile = Profile();
    if (profile.rated) return false;
    const auto& levels = RemoteConfigControl::rateLevels;
    return std::find(levels.begin(), levels.end(), profile.level) != levels.end();
}

void GameFlow::SetAttributionEvent(int level) { AppEventTracker::TrackLevelMilestone(level); }

void GameFlow::OnSkip() {
    OnGameEnd();
    UserData& profile = Profile();
    profile.level += 1;
    flow_trace::Continue("skip");
    SaveProfile("skipping a level");
    isReplay = false;
    ClearLevel();
    LoadLevel();
    AppEventTracker::SetUserPropertyLevel(profile.level);
    SetAttributionEvent(profile.level - 1);
}

void GameFlow::OnReplayLevelWithBooster() {
    OnGameEnd();
    flow_trace::Continue("booster_replay");
    SaveProfile("a booster replay");
    ClearLevel();
    LoadLevel();
    StartLevelSequence(GameStart());
}

}  // namespace hideout
