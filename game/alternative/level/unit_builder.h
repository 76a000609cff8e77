#pragma once
// Builds a unit of a level scene: the object "Unit i" with the body capsule the character mover
// moves, the navigation agent, the behaviour controller (the graph its nodes are on; off until a
// computer drives the unit) and the UnitView; below it the figure ("Figure": body, head, arms,
// legs and a nose showing where it looks, posed from the body controller's Idle, Walk and Died
// states) and the two radar views, hidden until the unit seeks.
#include <memory>

#include "engine/core/math.h"

namespace hideout {
class AnimatorController;
class Transform;
class World;
}  // namespace hideout

namespace hideout::alt {

class UnitView;

struct UnitLook {
    Color colour{1.0f};
    std::shared_ptr<AnimatorController> behaviour;  // may be null: the unit then has no graph
};

class UnitBuilder {
public:
    static constexpr float kRadius = 0.3f;  // [m] the body capsule
    static constexpr float kHeight = 1.1f;  // [m]
    // The fan ahead and the disc around, as the layout gives them.
    static constexpr vec2 kRadarSize{2.5f, 4.5f};
    static constexpr float kCircleRadius = 3.0f;
    static constexpr int kCircleSegments = 10;

    // `index` is the unit's place in the level's list; the unit stands at `position`, turned `yaw`.
    static UnitView* Build(World& world, Transform* parent, int index, vec3 position, float yaw, const UnitLook& look);
    // The body's states, shared by every unit.
    static std::shared_ptr<AnimatorController> BodyController();
};

}  // namespace hideout::alt
