#pragma once
// Invisibility: the booster that makes the user's hider uncatchable for a while (it can still be
// heard), shown by a see-through body material.
#include <memory>

#include "engine/core/sequence.h"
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
    // Stops every running sequence without undoing it (the level is being cleared).
    void Stop();

    void Awake() override;
};

}  // namespace hideout
