#pragma once
// IgnoreWall: the booster that lets the steered character pass through walls and doors for a
// while. It switches off collisions between whole layers (the character's own layer and "Wall",
// its trigger's layer and "Door") and switches them back on at its end or when stopped, so no
// level starts with walls passable.
#include <memory>

#include "engine/core/sequence.h"
#include "game/boosters/booster_runs.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class Character;
class Hider;
class Material;
class Seeker;

class IgnoreWall : public SceneSingleton<IgnoreWall> {
public:
    static constexpr float kDefaultDuration = 8.0f;  // [s] see docs/decisions.md
    float duration = kDefaultDuration;
    std::shared_ptr<Material> material;

    void ApplyToTarget(Hider* hider, BoosterSource source = BoosterSource::Reward);
    void ApplyToTarget(Seeker* seeker, BoosterSource source = BoosterSource::Reward);
    Sequence MakeHiderInvisibleForSeconds(Character* character, float seconds,
                                          BoosterSource source = BoosterSource::Reward);
    // Ends every running pass-through at once as its natural end would (the level is being
    // cleared): the layer pairs are switched back on, materials put back, end lines written.
    void Stop();
    // Pass-throughs in effect (each has its layer pairs switched off).
    int RunningCount() const { return runs_.Count(); }

    void Awake() override;

private:
    void SwitchCollisions(int ownLayer, int triggerLayer, bool ignore);
    BoosterRuns runs_;
};

}  // namespace hideout
