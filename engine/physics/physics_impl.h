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
    SyncKey key;  // inputs of the last sync
    uint64_t version = 0;  // PhysicsImpl::changes when the key last changed (Physics::ColliderVersion)
    // The transform chain's LastChange() when key's world pose was worked out.
    uint64_t poseStamp = 0;
    bool poseKnown = false;
    Prim prim;    // world-space primitive as of the last sync
    quat rotation{1, 0, 0, 0};
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    bool badPoseLogged = false;
    bool pending = false;  // in PhysicsImpl::pending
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
    // Registered colliders to sync before the next query: new ones and changed meshes.
    std::vector<Collider*> pending;

    std::vector<TriggerPair> pairs;     // overlapping trigger pairs, sorted
    std::vector<TriggerPair> newPairs;  // scratch of each step
    std::vector<TriggerEvent> events;   // queue being delivered
    bool delivering = false;

    // Bumped by everything that changes the collision world (a synced change, a collider leaving,
    // a step's broadphase upkeep): a PhysicsRegion gathered at another count is out of date.
    uint64_t changes = 0;

    std::vector<RaycastHit> rayScratch;        // RaycastNonAlloc's sorting buffer
    std::vector<const btDbvtNode*> rayStack;   // the nearest-hit ray's walk

    PhysicsImpl() {
        world.setForceUpdateAllAabbs(false);
        // A moved box is re-inserted into the broadphase tree only when it leaves its padded leaf;
        // stretching the leaf ahead of the motion by the box's own half size lets a walking
        // character skip most re-insertions (and the pair searches they start). Queries and
        // trigger pairs test the exact shapes, so what they find does not change.
        broadphase.setVelocityPrediction(1.0f);
    }
};

// A collider's world-space primitive from its current transform and fields.
Prim BuildPrim(Collider& c);
// The same from a world pose already worked out (WorldPose of its transform).
Prim BuildPrim(Collider& c, const vec3& pos, const quat& rot, const vec3& lossy);

inline ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
inline btVector3 Bt(const vec3& v) { return btVector3(v.x, v.y, v.z); }
inline vec3 Glm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }

}  // namespace hideout::physics_detail

