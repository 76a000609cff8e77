/*
 * Orders the steps that follow a level play's outcome. A choice first leaves the play through the
 * host, then the level is reloaded, at once or from the callback of an advertisement or rating
 * prompt. Replay and Next note the play number after leaving, and their callbacks do nothing if
 * the owner is gone or the number has changed. Next and Skip raise the profile's level before
 * leaving, so the save made there already holds it. The start screen's offer belongs to no
 * finished play and checks the start screen instead.
 */
#include "game/flow/continuations.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "game/screens/rate_view.h"

namespace hideout {

// The host is kept as a plain reference, which cannot tell whether it still exists. GameFlow
// passes itself as both owner and host, so a late callback has to test the owner before it touches
// the host.
Continuations::Continuations(Component& owner, ContinuationHost& host) : owner_(&owner), host_(host) {}

bool Continuations::StillOnShow(int play, const char* choice) const {
    if (host_.PlayNumber() == play) return true;
    Log::Warning(Str("GameFlow: the ", choice, " chosen on an earlier level play came after that play was gone; "
                     "the level on show stays"));
    return false;
}

void Continuations::Replay() {
    host_.LeavePlay("replay", "a replay");
    const int level = UserData::Loaded().level;
    // Reloading clears the level and so changes this number. A callback that arrives twice
    // therefore reloads once: the second call finds another play on show.
    const int play = host_.PlayNumber();
    Ref<Component> owner = owner_;
    auto replay = [this, owner, play] {
        if (owner && StillOnShow(play, "replay")) host_.ReloadLevel(true);
    };
    AdManager* ads = AdManager::Instance();
    // Below the minimum level, or without an advertisement manager, the replay runs at once and no
    // advertisement event is sent.
    if (level < RemoteConfigControl::interstitialMinLevel || !ads) {
        replay();
        return;
    }
    ads->ShowInterstitialAd(
        replay, [level] { AppEventTracker::PushForcedAdEvent("replay", level, true); },
        [level] { AppEventTracker::PushForcedAdEvent("replay", level, false); });
}

void Continuations::Next() {
    UserData& profile = UserData::Loaded();
    // At the integer's maximum the level stays put instead of overflowing.
    profile.level = SaturatingAdd(profile.level, 1);
    host_.LeavePlay("next", "moving on to the next level");
    const int level = profile.level;
    const int play = host_.PlayNumber();
    Ref<Component> owner = owner_;
    auto next = [this, owner, play](bool reportLevel) {
        if (!owner || !StillOnShow(play, "next level")) return;
        host_.ReloadLevel(false);
        if (reportLevel) AppEventTracker::SetUserPropertyLevel(UserData::Loaded().level);
    };
    AdManager* ads = AdManager::Instance();
    // The level has already been raised here, so with 5 among the rate levels the prompt appears
    // after level 4 is finished. It takes the advertisement's place; the two are not shown
    // together.
    if (RateView* rate = host_.RatePrompt(); rate && IsLevelRate()) {
        rate->Open();
        rate->CloseAction = [next] { next(true); };
    } else if (level - 1 < RemoteConfigControl::interstitialMinLevel || !ads) {
        // The threshold looks at the level just finished, not the raised one: with a minimum of 3,
        // finishing level 2 tests 2 < 3 and moves on without an advertisement.
        next(false);
    } else {
        ads->ShowInterstitialAd([next] { next(true); },
                                [level] { AppEventTracker::PushForcedAdEvent("next", level - 1, true); },
                                [level] { AppEventTracker::PushForcedAdEvent("next", level - 1, false); });
    }
    // Runs without waiting for the advertisement or prompt, and names the finished level from the
    // copy taken above.
    AppEventTracker::TrackLevelMilestone(level - 1);
}

void Continuations::Skip() {
    UserData& profile = UserData::Loaded();
    profile.level = SaturatingAdd(profile.level, 1);
    host_.LeavePlay("skip", "skipping a level");
    host_.ReloadLevel(false);
    AppEventTracker::SetUserPropertyLevel(profile.level);
    AppEventTracker::TrackLevelMilestone(profile.level - 1);
}

void Continuations::ReplayWithBooster(BoosterKind kind) {
    host_.GrantBooster(kind);
    ReplayWithGrantedBoosters();
}

void Continuations::ReplayWithGrantedBoosters() {
    host_.LeavePlay("booster_replay", "a booster replay");
    host_.ReloadLevel(std::nullopt);
    // The delayed start keeps the current mode, so a lost seek play is tried again in seek mode;
    // an undelayed one would switch to hide mode.
    host_.StartPlay(true);
}

void Continuations::PlayWithBooster(int offer) {
    Ref<Component> owner = owner_;
    auto succeeded = [this, owner, offer] {
        if (!owner) return;
        // A reward later than its advertisement must not start a second play over the one the
        // player has started (or finished) meanwhile.
        if (!host_.OnStartScreen()) {
            Log::Warning(
                "GameFlow: the start booster's reward came after the player left the start screen; no booster play");
            return;
        }
        // An offer number that maps to no booster grants nothing, but the play still starts.
        if (const auto kind = StartOfferBooster(offer)) host_.GrantBooster(*kind);
        host_.StartPlay(false);
        AppEventTracker::PushRewardedAdEvent("start_booster", true);
    };
    // The failure is reported even when the owner is gone; only the message on screen needs the
    // owner's world. This also serves as the path without an advertisement manager.
    auto failed = [owner] {
        AppEventTracker::PushRewardedAdEvent("start_booster", false);
        if (owner) Services::Get(owner->GetWorld()).Phone().ShowToast("Rewarded video is not ready");
    };
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardedAd(succeeded, failed);
    else
        failed();
}

bool Continuations::IsLevelRate() {
    const UserData& profile = UserData::Loaded();
    if (profile.rated) return false;
    const auto& levels = RemoteConfigControl::rateLevels;
    return std::find(levels.begin(), levels.end(), profile.level) != levels.end();
}

}  // namespace hideout
