#pragma once
// Private state of the physics module: Bullet's collision world, each collider's collision
// object, and the trigger pair bookkeeping. Not included outside engine/physics.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/shape_tests.h"

namespace hideout::physics_detail {

// Broadphase groups: pairs are kept only where a trigger is involved (trigger events), every
// other query filters in its own callback.
inline constexpr int kSolidGroup = 1;
inline constexpr int kTriggerGroup = 2;

// Everything a collider's collision object depends on; equal keys mean nothing to redo.
struct SyncKey {
    vec3 pos{0.0f}, lossy{0.0f}, center{0.0f};
    quat rot{1, 0, 0, 0};
    vec4 dims{0.0f};
    uint32_t meshVersion = 0;
    int layer = -1;
    bool trigger = false;
    bool operator==(const SyncKey&) const = default;
};

struct ColliderBody {
    Collider* collider = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    uint32_t meshVersion = ~0u;
    // Transform epoch at which key's world pose was last worked out (0: never): while the
    // collider's transform chain has not changed since, the pose is taken from the key.
    uint64_t poseEpoch = 0;
    SyncKey key;  // inputs of the last sync
    Prim prim;    // world-space primitive as of the last sync
    quat rotation{1, 0, 0, 0};
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    bool badPoseLogged = false;
};

struct TriggerPair {
    uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool entered = false;
    bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

struct TriggerEvent {
    bool enter = false;
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> refA, refB;
};

struct PhysicsImpl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<Collider*> colliders;  // registered; Collider::slot_ indexes it
    uint64_t syncedEpoch = 0;
    bool dirty = true;

    std::vector<TriggerPair> pairs;     // overlapping trigger pairs, sorted
    std::vector<TriggerPair> newPairs;  // scratch of each step
    std::vector<TriggerEvent> events;   // queue being delivered
    bool delivering = false;

    std::vector<RaycastHit> rayScratch;  // RaycastNonAlloc's sorting buffer

    PhysicsImpl() { world.setForceUpdateAllAabbs(false); }
};

// A collider's world-space primitive from its current transform and fields.
Prim BuildPrim(Collider& c);

inline ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
inline btVector3 Bt(const vec3& v) { return btVector3(v.x, v.y, v.z); }
inline vec3 Glm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }

}  // namespace hideout::physics_detail

namespace hideout {
template <class F>
void Physics::MoveHierarchy(Transform& t, F&& apply) {
    const bool wasInSync = !impl_->dirty && impl_->syncedEpoch == Transform::Epoch();
    apply();
    if (wasInSync) {
        SyncSubtree(t);
        impl_->syncedEpoch = Transform::Epoch();
    }
}
}  // namespace hideout
