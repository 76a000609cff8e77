// GameFlow: catches, releases and coins during a level play; the outcome screens; the start
// screen's mode buttons.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/flow_trace.h"
#include "game/flow/game_flow.h"
#include "game/monetization/app_event_tracker.h"
#include "game/profile/user_data.h"
#include "game/screens/lose_view.h"
#include "game/screens/play_view.h"
#include "game/screens/start_view.h"
#include "game/screens/win_view.h"

namespace hideout {

// Only the player's pickups count. The value goes to two places: the tally in play_, which the win
// screen shows, and the balance in UserData, which outlasts this play. The start screen is then
// given the new balance.
void GameFlow::OnCoinCollected(Character* character, CoinController* coin) {
    if (!character || !coin || !character->isPlayer) return;
    play_.AddCoins(coin->value);
    UserData::Loaded().coin = SaturatingAdd(UserData::Loaded().coin, coin->value);
    if (StartView* start = startView.Get()) start->SetCoin(UserData::Loaded().coin);
}

// In seek mode the reward is credited at the catch itself, not at the end of the play. AddCatch()
// comes before the trace, the view and the kHiderCount test, so all three see the new count.
void GameFlow::OnHiderGetCaught(Hider* hider) {
    if (!hider) return;
    if (mode == GameMode::Seek) {
        hider->SetVisibleToSeeker(true);
        UserData::Loaded().coin = SaturatingAdd(UserData::Loaded().coin, rewardPerCatch);
        if (StartView* start = startView.Get()) start->SetCoin(UserData::Loaded().coin);
    }
    play_.AddCatch();
    Trace::Emit(
        "caught",
        {{"hider", flow_trace::HiderIndex(*this, hider)}, {"player", hider->isPlayer}, {"count", play_.Caught()}});
    if (PlayView* play = playView.Get()) play->SetCount(play_.Caught(), true);
    // The player's own hider is tested first: its catch goes to the loss even if it brings the
    // count to kHiderCount, and the win branch is then not tried.
    if (hider->isPlayer)
        OnHiderPlayerCaught();
    else if (play_.Caught() == kHiderCount)
        OnAllHidersCaught();
}

void GameFlow::OnHiderPlayerCaught() {
    // Both endings ask Decide() first. When it returns false, the sound, the lose view and the
    // report are all skipped.
    if (!play_.Decide()) return;
    if (CharacterManager* roster = characterManager.Get())
        for (auto& ref : roster->hiders)
            if (Hider* h = ref.Get(); h && h->isPlayer) h->canBeRescued = false;
    EndPlayDisplay();
    if (AudioSource* a = audioSourceLose.Get()) a->Play();
    OpenLoseView(GameMode::Hide);
    Log::Info(Str("GameFlow: the player's hider was caught on level ", UserData::Loaded().level, " with ",
                  FormatTime(std::max(play_.Remaining(), 0.0f)), " left"));
    flow_trace::Outcome(*this, "lose");
    ReportOutcome("lose", "a loss");
}

// The second argument of SetMode is true only on level 1 with loseThisLevelTimeCount at 1 or more:
// level 1 with a count of 1 gives true, level 2 with a count of 5 gives false.
void GameFlow::OpenLoseView(GameMode loseMode) {
    if (LoseView* lose = loseView.Get()) {
        lose->SetMode(loseMode, loseThisLevelTimeCount >= 1 && UserData::Loaded().level == 1);
        lose->Open();
    }
}

void GameFlow::OnAllHidersCaught() {
    CharacterManager* roster = characterManager.Get();
    if (roster)
        if (Seeker* seeker = roster->seeker.Get()) {
            // This comes before Decide(), so the seeker stops and enters its win state even when
            // the rest of the win is skipped. The hiders are stopped only after Decide() has
            // agreed.
            seeker->StopGame();
            seeker->ToWinState();
        }
    if (!play_.Decide()) return;
    if (roster)
        for (auto& ref : roster->hiders)
            if (Hider* h = ref.Get()) h->StopGame();
    EndPlayDisplay();
    if (AudioSource* a = audioSourceWin.Get()) a->Play();
    // The sequence waits on its own, so the log line, the trace and the report below do not wait
    // out the 3 seconds.
    StartLevelSequence(OpenWinViewDelay(3.0f));
    Log::Info(Str("GameFlow: all hiders caught on level ", UserData::Loaded().level, " with ",
                  FormatTime(std::max(play_.Remaining(), 0.0f)), " left"));
    flow_trace::Outcome(*this, "win");
    ReportOutcome("win", "a win");
}

void GameFlow::OnHiderGetReleased(Hider* subject, Hider* hider) {
    if (!hider) return;
    if (mode == GameMode::Seek) hider->SetVisibleToSeeker(false);
    if (PlayView* play = playView.Get()) play->SetCount(play_.Caught(), false);
    play_.RemoveCatch();
    Trace::Emit("released", {{"hider", flow_trace::HiderIndex(*this, hider)},
                             {"by", flow_trace::HiderIndex(*this, subject)},
                             {"count", play_.Caught()}});
    // A null subject means a release with no rescuer: the catch is still taken off the count, but
    // no rescue is tallied or paid. Rescues by computer hiders pay nothing either.
    if (subject && subject->isPlayer) {
        play_.AddRescue();
        UserData::Loaded().coin = SaturatingAdd(UserData::Loaded().coin, rewardPerRescue);
        if (StartView* start = startView.Get()) start->SetCoin(UserData::Loaded().coin);
    }
}

// The blocker is active for the whole delay. Each Get() after the wait is asked afresh, because an
// object held from before it could be gone by then.
Sequence GameFlow::OpenWinViewDelay(float delay) {
    if (GameObject* b = blocker.Get()) b->SetActive(true);
    co_await Wait(delay);
    if (GameObject* b = blocker.Get()) b->SetActive(false);
    if (WinView* win = winView.Get()) {
        // Read after the wait, so the screen shows the tallies as they stand now. The total is
        // coins plus count times reward: 4 coins and 6 catches at 10 each give 4 + 60 = 64.
        const int caught = play_.Caught(), rescued = play_.Rescued(), coins = play_.CollectedCoins();
        if (mode == GameMode::Seek)
            win->SetRewardSeekMode(caught, rewardPerCatch, coins, coins + caught * rewardPerCatch);
        else
            win->SetRewardHideMode(rescued, rewardPerRescue, coins, coins + rescued * rewardPerRescue);
        win->Open();
    }
}

// --- The start screen's mode buttons -----------------------------------------------------------

void GameFlow::OnPlayModeHide() {
    // Set before OnGameStart(), so the start already runs with the chosen mode.
    mode = GameMode::Hide;
    OnGameStart();
}

void GameFlow::OnPlayModeSeek() {
    mode = GameMode::Seek;
    OnGameStart();
}

}  // namespace hideout
