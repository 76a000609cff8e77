#pragma once
// IgnoreWall: the booster that lets the steered character pass through walls and doors for a
// while. It switches off collisions between whole layers (the character's own layer and "Wall",
// its trigger's layer and "Door") and switches them back on at its end or when stopped, so no
// level starts with walls passable.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/sequence.h"
#include "game/boosters/booster_source.h"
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
    // Stops every running sequence and switches the layer pairs they switched off back on;
    // materials are left (their characters are being destroyed).
    void Stop();
    // Layer pairs switched off by running sequences.
    int RunningCount() const { return int(runs_.size()); }

    void Awake() override;

private:
    struct Run {
        uint64_t id = 0;
        int ownLayer = 0;
        int triggerLayer = 0;
    };
    void SwitchBackOn(const Run& run);
    std::vector<Run> runs_;
    uint64_t nextRun_ = 1;
};

}  // namespace hideout
