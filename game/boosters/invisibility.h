#pragma once
// Invisibility: the booster that makes the user's hider uncatchable for a while (it can still be
// heard), shown by a see-through body material.
#include <memory>

#include "engine/core/sequence.h"
#include "game/boosters/booster_runs.h"
#include "game/boosters/booster_source.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class Hider;
class Material;

class Invisibility : public SceneSingleton<Invisibility> {
public:
    float duration = 5.0f;  // [s]
    std::shared_ptr<Material> material;

    // Starts the invisibility sequence on `hider` for `duration`.
    void ApplyToTarget(Hider* hider, BoosterSource source = BoosterSource::Reward);
    // Swaps the body's first material, clears canBeCaught, waits, then puts both back.
    Sequence MakeHiderInvisibleForSeconds(Hider* hider, float seconds, BoosterSource source = BoosterSource::Reward);
    // Ends every running invisibility at once as its natural end would (the level is being
    // cleared): materials and canBeCaught are put back and each writes its end line.
    void Stop();
    int RunningCount() const { return runs_.Count(); }

    void Awake() override;

private:
    BoosterRuns runs_;
};

}  // namespace hideout
