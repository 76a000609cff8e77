#pragma once
// SpeedBooster: the booster that makes the steered character run faster: the multiplier rises
// at once, holds, and eases back over the last 2 seconds, with trails at the feet until then.
#include "engine/core/sequence.h"
#include "engine/core/tween.h"
#include "game/boosters/booster_runs.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class HiderPlayerController;
class SeekerPlayerController;

class SpeedBooster : public SceneSingleton<SpeedBooster> {
public:
    float duration = 15.0f;   // [s]
    float boostValue = 1.5f;  // factor on the controller's multiplier
    Tween tweenSlowdown;      // the latest slow-down, if one is running

    static constexpr float kSlowdown = 2.0f;  // [s] easing back at the end

    void SetTarget(HiderPlayerController* controller, BoosterSource source = BoosterSource::Reward);
    void SetTarget(SeekerPlayerController* controller, BoosterSource source = BoosterSource::Reward);
    Sequence BoostSpeed(HiderPlayerController* controller, float second, BoosterSource source = BoosterSource::Reward);
    Sequence BoostSpeed(SeekerPlayerController* controller, float second, BoosterSource source = BoosterSource::Reward);
    // Ends every running boost at once as its natural end would (the level is being cleared):
    // multipliers go back to what they were, trails are hidden, end lines written.
    void Stop();
    int RunningCount() const { return runs_.Count(); }

private:
    template <class Controller>
    Sequence Boost(Controller* controller, float second, BoosterSource source);
    BoosterRuns runs_;
};

}  // namespace hideout
