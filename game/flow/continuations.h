#pragma once
// Continuations: what follows a level play's outcome (replay, next, skip, a booster replay) with
// the interstitial advertisement or the rating prompt that goes before it, and the start
// screen's booster offer behind its rewarded advertisement. Each reports to analytics and
// attribution as it goes; the game controller does the loading and starting (ContinuationHost).
#include <optional>

#include "engine/core/object.h"
#include "game/common/booster_kind.h"

namespace hideout {

class Component;
class RateView;

// What the continuations ask of the game controller.
class ContinuationHost {
public:
    virtual ~ContinuationHost() = default;
    // The play on show is left for `choice` ("replay", "next", "skip", "booster_replay"): it
    // stops, the choice goes to the trace and the profile is saved, giving `why`.
    virtual void LeavePlay(const char* choice, const char* why) = 0;
    // Clears the level on show and builds the profile's level; `replay` says whether it is the
    // same level again (nullopt: as the last load was).
    virtual void ReloadLevel(std::optional<bool> replay) = 0;
    // Starts a level play: a hide-mode one at once (`delayed` false), or a second after the level
    // was built in the mode on show.
    virtual void StartPlay(bool delayed) = 0;
    // Grants `kind` to the coming play.
    virtual void GrantBooster(BoosterKind kind) = 0;
    // Whether the start screen is on show, so a new play may begin.
    virtual bool OnStartScreen() const = 0;
    // The rating prompt, when the layout has one.
    virtual RateView* RatePrompt() const = 0;
    // Names the level play on show; it changes whenever a level is cleared, so a number taken
    // earlier tells whether that play is still the one on show.
    virtual int PlayNumber() const = 0;
};

// A continuation belongs to the level play it was chosen in: what runs after its advertisement
// or rating prompt does nothing once that play is gone (the debug panel loaded another level
// meanwhile, or a newer play began).
class Continuations {
public:
    // `owner` is the component the continuations belong to: advertisements that answer after it
    // is gone do nothing.
    Continuations(Component& owner, ContinuationHost& host);

    void Replay();
    void Next();
    void Skip();
    // The lose screen's booster offers: replays the level with `kind` granted.
    void ReplayWithBooster(BoosterKind kind);
    // Replays the level with the boosters granted so far; the play starts a second after the
    // level is built.
    void ReplayWithGrantedBoosters();
    // The start screen's offer `offer` (its own numbering, see StartOfferBooster) behind a
    // rewarded advertisement: a hide-mode play with the booster.
    void PlayWithBooster(int offer);
    // Whether the profile's level offers the rating prompt (the remote rate levels, not yet rated).
    static bool IsLevelRate();

private:
    // Whether the play numbered `play` is still on show; logs the dropped `choice` if not.
    bool StillOnShow(int play, const char* choice) const;

    Ref<Component> owner_;
    ContinuationHost& host_;
};

}  // namespace hideout
