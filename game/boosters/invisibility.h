#pragma once
// Invisibility: the booster that makes the user's hider uncatchable for a while (it can still be
// heard), shown by a see-through body material. It acts on hiders only.
#include <memory>

#include "engine/core/sequence.h"
#include "game/boosters/booster.h"
#include "game/boosters/booster_runs.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class Hider;
class Material;

class Invisibility : public SceneSingleton<Invisibility>, public Booster {
public:
    float duration = 5.0f;  // [s]
    std::shared_ptr<Material> material;

    BoosterKind Kind() const override { return BoosterKind::Invisible; }
    bool AppliesTo(const Character& character) const override;
    // Starts the invisibility sequence on a hider for `duration`.
    void ApplyTo(Character& character, BoosterSource source = BoosterSource::Reward) override;
    void Stop() override;
    int RunningCount() const override { return runs_.Count(); }
    // Swaps the body's first material, clears canBeCaught, waits, then puts both back.
    Sequence MakeHiderInvisibleForSeconds(Hider* hider, float seconds, BoosterSource source = BoosterSource::Reward);

    void Awake() override;

private:
    BoosterRuns runs_;
};

}  // namespace hideout
