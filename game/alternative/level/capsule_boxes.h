#pragma once
// CapsuleBoxes: the world boxes of a world's capsule colliders (character controllers included),
// kept between questions: a capsule's box is built again only when its transform chain, layer or
// size changed. While no transform anywhere has changed (Transform::Epoch()), the chains are not
// walked again. The doors ask it every physics step whether a unit's body may be on their line
// before they pay for line casts (the units' bodies are the only capsules of a level).
#include <cstdint>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace hideout {
class Collider;
}

namespace hideout::alt {

class CapsuleBoxes : public WorldSystem {
public:
    // [m] added round every box: far above the float noise between a shape's box and the shape.
    static constexpr float kSlack = 0.01f;

    // The cache of `world`, created on first use.
    static CapsuleBoxes& Get(World& world);

    // Whether any capsule on `mask` (enabled or not) has its box, grown by kSlack, on `box`.
    // When none has, no ray or overlap within `box` can meet a capsule of `mask`.
    bool AnyMeets(World& world, const Bounds& box, LayerMask mask);

    // Boxes built since the start (the rest were reused).
    uint64_t Rebuilds() const { return rebuilds_; }

private:
    struct Entry {
        uint64_t id = 0;     // the collider's InstanceId
        uint64_t stamp = 0;  // its transform chain's LastChange() when the box was built
        int layer = -1;
        vec4 dims{0.0f};
        vec3 center{0.0f};
        Bounds box;
    };
    template <class T>
    bool AnyOf(World& world, std::vector<Entry>& entries, const Bounds& box, LayerMask mask, uint64_t epoch);

    std::vector<Entry> controllers_;
    std::vector<Entry> capsules_;
    uint64_t rebuilds_ = 0;
    uint64_t epoch_ = ~uint64_t(0);  // Transform::Epoch() at the last question
};

}  // namespace hideout::alt
