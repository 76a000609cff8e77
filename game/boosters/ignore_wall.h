#pragma once
// IgnoreWall: the booster that lets the steered character pass through walls and doors for a
// while. It switches off collisions between whole layers (the character's own layer and "Wall",
// its trigger's layer and "Door") and switches them back on at its end or when stopped, so no
// level starts with walls passable.
#include <memory>

#include "engine/core/sequence.h"
#include "game/boosters/booster.h"
#include "game/boosters/booster_runs.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class Character;
class Material;

class IgnoreWall : public SceneSingleton<IgnoreWall>, public Booster {
public:
    static constexpr float kDefaultDuration = 8.0f;  // [s] see docs/decisions.md
    float duration = kDefaultDuration;
    std::shared_ptr<Material> material;

    BoosterKind Kind() const override { return BoosterKind::IgnoreWall; }
    void ApplyTo(Character& character, BoosterSource source = BoosterSource::Reward) override;
    // At the end the layer pairs are switched back on and the material put back.
    void Stop() override;
    // Pass-throughs in effect (each has its layer pairs switched off).
    int RunningCount() const override { return runs_.Count(); }
    Sequence MakeHiderInvisibleForSeconds(Character* character, float seconds,
                                          BoosterSource source = BoosterSource::Reward);

    void Awake() override;

private:
    void SwitchCollisions(int ownLayer, int triggerLayer, bool ignore);
    BoosterRuns runs_;
};

}  // namespace hideout
