#include "game/alternative/level/capsule_boxes.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"

namespace hideout::alt {
namespace {

vec4 Dims(const CharacterController& c) { return vec4(c.radius, c.height, 0.0f, 0.0f); }
vec4 Dims(const CapsuleCollider& c) { return vec4(c.radius, c.height, float(c.direction), 0.0f); }

}  // namespace

CapsuleBoxes& CapsuleBoxes::Get(World& world) { return world.GetOrAddSystem<CapsuleBoxes>(); }

template <class T>
bool CapsuleBoxes::AnyOf(World& world, std::vector<Entry>& entries, const Bounds& box, LayerMask mask,
                         uint64_t epoch) {
    size_t i = 0;
    bool meets = false;
    // Every capsule is visited (not only up to the first that meets), so that the entries stay
    // in step with the world's list and each box is built once per change.
    world.ForEachObjectOfType<T>(
        [&](T* c) {
            if (i == entries.size()) entries.emplace_back();
            Entry& e = entries[i++];
            const int layer = c->GetGameObject()->Layer();
            const vec4 dims = Dims(*c);
            // No transform anywhere changed since the last visit: the chain's stamp is as it was.
            const uint64_t stamp =
                e.id == c->InstanceId() && epoch == epoch_ ? e.stamp : c->GetTransform().LastChange();
            if (e.id != c->InstanceId() || e.stamp != stamp || e.layer != layer || e.dims != dims ||
                e.center != c->center) {
                e.id = c->InstanceId();
                e.stamp = stamp;
                e.layer = layer;
                e.dims = dims;
                e.center = c->center;
                e.box = c->Bounds();
                e.box.extents += vec3(kSlack);
                ++rebuilds_;
            }
            meets = meets || ((mask & (1u << uint32_t(layer))) && e.box.Intersects(box));
        },
        true);
    entries.resize(i);
    return meets;
}

bool CapsuleBoxes::AnyMeets(World& world, const Bounds& box, LayerMask mask) {
    const uint64_t epoch = Transform::Epoch();
    const bool controllers = AnyOf<CharacterController>(world, controllers_, box, mask, epoch);
    const bool capsules = AnyOf<CapsuleCollider>(world, capsules_, box, mask, epoch);
    epoch_ = epoch;
    return controllers || capsules;
}

}  // namespace hideout::alt
