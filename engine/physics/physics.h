#pragma once
// Physics: the world's collision system (Bullet's collision world, no dynamics). It keeps the
// colliders in a broadphase, answers ray/line/sphere casts and sphere/box overlaps against layer
// masks, owns the 32 x 32 layer collision matrix, and in each fixed step (FramePhase::PhysicsStep)
// reports trigger enters and exits to the components of both objects.
//
// Index: Get / settings / ray and line casts / overlaps and checks / sphere casts / layer matrix.
// Transforms moved by game code are synced lazily before each query and step: a collider's
// transform is watched, so a query re-syncs only the colliders whose transforms (or ancestors)
// changed since the last one.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;

namespace hideout {

class Collider;
class CharacterController;
class Physics;

namespace physics_detail {
// A gathered collider and its broadphase leaf's box.
struct RegionEntry {
    btCollisionObject* object = nullptr;
    vec3 lo{0.0f}, hi{0.0f};
};
}  // namespace physics_detail

// A query region: the colliders of one layer mask whose broadphase boxes meet a box, gathered
// once (Physics::GatherRegion) so that many queries inside the box test only those. Reusable: a
// gather keeps the storage of the last one.
class PhysicsRegion {
public:
    // Colliders gathered.
    int Count() const { return int(entries_.size()); }

private:
    friend class Physics;
    std::vector<physics_detail::RegionEntry> entries_;
    vec3 lo_{0.0f}, hi_{0.0f};              // the box asked for
    vec3 gatherLo_{0.0f}, gatherHi_{0.0f};  // the box gathered: that one widened a little
    LayerMask mask_ = 0;
    bool triggers_ = false;
    const Physics* physics_ = nullptr;
    uint64_t changes_ = 0;  // the world's change count at the gather
};

namespace physics_detail {
struct PhysicsImpl;
struct TriggerPair;
struct MoverAccess;
}

class Physics : public WorldSystem {
public:
    Physics();
    ~Physics() override;

    // The physics system of `world`, created on first use.
    static Physics& Get(World& world);

    // --- Settings ---
    vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared; used by SimpleMove
    bool queriesHitTriggers = true;    // what QueryTriggerInteraction::UseGlobal means

    // --- Ray and line casts --------------------------------------------------------------
    // A ray that starts inside a box, sphere or capsule does not report that collider (it does
    // report the others it meets). A zero or non-finite direction, or a non-finite origin, is
    // logged and hits nothing.
    bool Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const vec3& origin, const vec3& direction, float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets (one hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(const vec3& origin, const vec3& direction, float maxDistance = kInfinity,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll into a caller's buffer; returns how many were written (nearest first).
    int RaycastNonAlloc(const vec3& origin, const vec3& direction, std::span<RaycastHit> results,
                        float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Ray from `start` towards `end`, as long as the segment. start == end hits nothing.
    bool Linecast(const vec3& start, const vec3& end, RaycastHit& hit, LayerMask mask = kAllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool Linecast(const vec3& start, const vec3& end, LayerMask mask = kAllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // --- Overlaps and checks (touching counts as overlapping) ------------------------------
    std::vector<Collider*> OverlapSphere(const vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Fills `results` (up to its size) and returns how many were written; no allocation.
    int OverlapSphereNonAlloc(const vec3& center, float radius, std::span<Collider*> results,
                              LayerMask mask = kAllLayers,
                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapBox(const vec3& center, const vec3& halfExtents,
                                      const quat& rotation = quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    int OverlapBoxNonAlloc(const vec3& center, const vec3& halfExtents, std::span<Collider*> results,
                           const quat& rotation = quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const vec3& center, float radius, LayerMask mask = kAllLayers,
                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool CheckBox(const vec3& center, const vec3& halfExtents, const quat& rotation = quat(1, 0, 0, 0),
                  LayerMask mask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Capsule between the centres of its two end spheres.
    std::vector<Collider*> OverlapCapsule(const vec3& point0, const vec3& point1, float radius,
                                          LayerMask mask = kAllLayers,
                                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool CheckCapsule(const vec3& point0, const vec3& point1, float radius, LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // --- Query regions (see PhysicsRegion) -----------------------------------------------
    // Syncs as any query does, then gathers into `region` the colliders of `mask` whose
    // broadphase boxes meet the box [lo, hi].
    void GatherRegion(const vec3& lo, const vec3& hi, PhysicsRegion& region, LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The queries of the same names with the region's mask, answered from its colliders: the
    // same hits, the same colliders in the same order. When the segment or shape reaches outside
    // the region's box, or anything moved or changed in the world since the gather, the world
    // answers instead, so the result is always the world query's.
    bool Linecast(const PhysicsRegion& region, const vec3& start, const vec3& end, RaycastHit& hit);
    int OverlapSphereNonAlloc(const PhysicsRegion& region, const vec3& center, float radius,
                              std::span<Collider*> results);
    int OverlapBoxNonAlloc(const PhysicsRegion& region, const vec3& center, const vec3& halfExtents,
                           std::span<Collider*> results, const quat& rotation = quat(1, 0, 0, 0));

    // --- Sphere casts ---------------------------------------------------------------------
    // Sweeps a sphere; colliders the sphere already overlaps at the start are not reported.
    bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // --- Layer collision matrix (contacts, the character mover, trigger events) -----------
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    // Pushes every moved transform and changed collider field into the collision world now.
    // Queries and steps do this by themselves; it is public for code that wants to pay the
    // cost at a chosen moment.
    void SyncTransforms();

    // Colliders currently taking part (enabled, active, alive).
    int ColliderCount() const;
    // A number that changes whenever the collider's pose, shape, layer or trigger flag changes in
    // the collision world, as of the last sync (any query syncs first): two equal readings mean
    // every query met the same collider. 0 for a collider not taking part.
    uint64_t ColliderVersion(const Collider& c) const;

    // --- WorldSystem ---
    void OnPhase(FramePhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    friend class Collider;
    friend class CharacterController;
    friend class MeshCollider;
    friend class Rigidbody;
    friend struct physics_detail::MoverAccess;
    void Register(Collider* c);
    void Unregister(Collider* c, bool destroyed);
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
    void Step();
    void Sync(bool force);
    // Whether `region` still stands for this world: gathered here, nothing changed since and
    // nothing waiting to be synced.
    bool RegionCurrent(const PhysicsRegion& region) const;
    // Every hit along the ray into `out`, nearest first (hits not yet filled in).
    void CollectRayHits(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    // Ray against solid colliders of `mask` outside `exclude`'s hierarchy; `direction` is unit.
    bool RaycastExcluding(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                          const Transform* exclude, RaycastHit& hit);
    void SyncOne(Collider* c);
    // Syncs the colliders at and below `root`.
    void SyncWatched(Transform& root);
    // Syncs `c` before the next query (a new collider, a changed mesh).
    void MarkPending(Collider* c);
    void QueueExit(const physics_detail::TriggerPair& pair);
    void QueueEvent(const physics_detail::TriggerPair& pair, bool enter);
    void DeliverEvents();
    physics_detail::PhysicsImpl& Impl() { return *impl_; }

    std::unique_ptr<physics_detail::PhysicsImpl> impl_;
    World* world_ = nullptr;  // the world of the registered colliders (whose watches it reads)
    std::array<LayerMask, kLayerCount> collides_;  // row i: layers layer i collides with
};

}  // namespace hideout
