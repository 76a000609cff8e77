#pragma once
// SpeedBooster: the booster that makes the steered character run faster: the multiplier of its
// player controller rises at once, holds, and eases back over the last 2 seconds, with trails at
// the feet until then. A character without a player controller is not sped up.
#include "engine/core/sequence.h"
#include "engine/core/tween.h"
#include "game/boosters/booster.h"
#include "game/boosters/booster_runs.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class PlayerController;

class SpeedBooster : public SceneSingleton<SpeedBooster>, public Booster {
public:
    float duration = 15.0f;   // [s]
    float boostValue = 1.5f;  // factor on the controller's multiplier
    Tween tweenSlowdown;      // the latest slow-down, if one is running

    static constexpr float kSlowdown = 2.0f;  // [s] easing back at the end

    BoosterKind Kind() const override { return BoosterKind::SpeedUp; }
    void ApplyTo(Character& character, BoosterSource source = BoosterSource::Reward) override;
    // At the end multipliers go back to what they were and the trails are hidden.
    void Stop() override;
    int RunningCount() const override { return runs_.Count(); }
    Sequence BoostSpeed(PlayerController* controller, float second, BoosterSource source = BoosterSource::Reward);

private:
    BoosterRuns runs_;
};

}  // namespace hideout
