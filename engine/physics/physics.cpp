/*
 * Mirrors the registered colliders into a Bullet collision world, answers ray, overlap and
 * sphere-cast queries against it, and turns overlaps with triggers into enter and exit callbacks.
 * A collider joins through Register, waits in the pending list, and is brought up to date by
 * SyncOne, which keeps a Prim for the exact tests and a Bullet object for the broadphase. Queries
 * sync what is pending or moved, let the broadphase propose candidates, and decide with the Prim,
 * or with Bullet's triangle test for rays against meshes. Step syncs all colliders, compares the
 * trigger pairs found with those of the previous step, and queues events that DeliverEvents hands
 * out. The shared `changes` counter goes up whenever the world may differ, which is how a gathered
 * PhysicsRegion knows it has gone stale.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace hideout {

using namespace physics_detail;

namespace {

// Rays longer than this are cut (Bullet needs finite end points).
constexpr float kMaxRayLength = 1.0e5f;

// About what walking one moved hierarchy for its colliders costs, in checks of one collider.
constexpr size_t kWalkCost = 4;

// Guards both the index into collides_ and the 1u << layer shifts, which are undefined from 32
// upwards.
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

bool Finite(float f) { return std::isfinite(f); }

// The object that counts as one moving body for trigger events: the nearest object up the chain
// that has a Rigidbody or a CharacterController. Colliders of one body never trigger each other.
GameObject* BodyOwner(Collider* c) {
    for (Transform* t = &c->GetTransform(); t; t = t->Parent()) {
        GameObject* g = t->GetGameObject();
        // A dying object no longer counts as a body, so ownership passes to the next live one up
        // the chain.
        if (!g->IsAlive()) continue;
        if (g->GetComponent<Rigidbody>() || g->GetComponent<CharacterController>()) return g;
    }
    return nullptr;
}

void CallOn(GameObject* g, bool enter, Collider* other) {
    if (!g || !g->IsAlive() || !g->ActiveInHierarchy()) return;
    // Index loop: callbacks may add components (the list may grow, never shrinks mid-frame).
    const auto& comps = g->Components();
    // The count is taken before the first callback, so a component added by a callback does not
    // hear this event.
    const size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        // Tested inside the loop because an earlier callback may have destroyed this component.
        if (!c->IsAlive()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

// Trigger callbacks go to every component of the collider's object and, when it differs, of the
// attached rigid body's object.
void DeliverSide(Collider* self, bool enter, Collider* other) {
    GameObject* g = self->GetGameObject();
    if (!g || !g->IsAlive() || !g->ActiveInHierarchy()) return;
    // Looked up before any callback runs, so a callback that reparents the object does not
    // redirect the event. Whether the rigid body and its object are still fit to receive is tested
    // after the first round of calls.
    Rigidbody* rb = self->AttachedRigidbody();
    CallOn(g, enter, other);
    if (rb && rb->IsAlive() && rb->GetGameObject() != g) CallOn(rb->GetGameObject(), enter, other);
}

bool IsFiniteQuat(const quat& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

}  // namespace

// --- Construction ---------------------------------------------------------------------------

Physics::Physics() : impl_(std::make_unique<PhysicsImpl>()) { collides_.fill(kAllLayers); }

// The bodies belong to the colliders, which may outlive this system, so their objects leave the
// Bullet world before impl_ is freed. With slot_ at -1 and physics_ null, a later disable or
// destroy of the collider finds nothing to do. No exit events are sent.
Physics::~Physics() {
    for (Collider* c : impl_->colliders) {
        c->GetTransform().RemoveWatch();
        if (c->body_ && c->body_->inWorld) impl_->world.removeCollisionObject(&c->body_->object);
        if (c->body_) c->body_->pending = false;
        c->slot_ = -1;
        c->physics_ = nullptr;
    }
}

Physics& Physics::Get(World& world) { return world.GetOrAddSystem<Physics>(); }

int Physics::ColliderCount() const { return int(impl_->colliders.size()); }

// Returns 0 for a collider that is not registered here. Otherwise the value was taken from the
// growing `changes` counter at the last sync that found a difference, so comparing two results
// tells whether the collider changed in between.
uint64_t Physics::ColliderVersion(const Collider& c) const {
    return c.physics_ == this && c.slot_ >= 0 && c.body_ ? c.body_->version : 0;
}

// --- Registration ----------------------------------------------------------------------------

void Physics::Register(Collider* c) {
    // Registering twice would put the collider into the list twice and unbalance the transform's
    // watch count.
    if (c->slot_ >= 0) return;
    // A collider that was disabled and enabled again still has its body, with its shape and last
    // key, so a large mesh need not be built again.
    if (!c->body_) {
        c->body_ = std::make_unique<ColliderBody>();
        c->body_->collider = c;
        // Bullet's callbacks hand over collision objects; this pointer leads from one back to its
        // ColliderBody.
        c->body_->object.setUserPointer(c->body_.get());
    }
    c->physics_ = this;
    ++impl_->changes;
    world_ = &c->GetWorld();
    c->slot_ = int(impl_->colliders.size());
    impl_->colliders.push_back(c);
    c->GetTransform().AddWatch();
    // Nothing enters the Bullet world yet. The first sync builds the shape and adds the object, so
    // fields set between enabling and the next query still count.
    MarkPending(c);
}

// The flag keeps a collider in the pending list at most once, and Unregister relies on that when
// it erases a single entry.
void Physics::MarkPending(Collider* c) {
    if (c->slot_ < 0 || c->body_->pending) return;
    c->body_->pending = true;
    impl_->pending.push_back(c);
}

void Physics::Unregister(Collider* c, bool destroyed) {
    if (c->slot_ < 0) return;
    ++impl_->changes;
    auto& list = impl_->colliders;
    const int slot = c->slot_;
    // The last collider fills the hole, which avoids shifting the list. Removing slot 1 of 5 moves
    // the collider from slot 4 to slot 1.
    list[size_t(slot)] = list.back();
    list[size_t(slot)]->slot_ = slot;
    list.pop_back();
    // Must come after the swap: when `c` is itself the last entry, the line that updates the moved
    // collider's slot has just written the old slot back into it.
    c->slot_ = -1;
    c->GetTransform().RemoveWatch();
    ColliderBody& b = *c->body_;
    if (b.pending) {
        auto& pending = impl_->pending;
        pending.erase(std::find(pending.begin(), pending.end(), c));
        b.pending = false;
    }
    if (b.inWorld) {
        impl_->world.removeCollisionObject(&b.object);
        b.inWorld = false;
    }
    // Every pair it was in ends now; the exits go to whichever side can still receive them.
    auto& pairs = impl_->pairs;
    bool queued = false;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a == c || pairs[i].b == c) {
            // A pair whose enter has not been delivered ends silently, so nobody receives an exit
            // without an enter.
            if (pairs[i].entered) {
                QueueExit(pairs[i]);
                queued = true;
            }
            // Erasing in place keeps the list sorted, as the binary search in DeliverEvents needs.
            // The index stays put because the next pair has moved into this position.
            pairs.erase(pairs.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // The body is freed last, after its object has left the Bullet world, which holds a raw
    // pointer to it.
    if (destroyed) {
        c->body_.reset();
    }
    // When a callback caused this call, the delivery loop already running reaches the new exits by
    // itself; starting a second one here would nest deliveries and clear the list under the first.
    if (queued && !impl_->delivering) DeliverEvents();
}

void Physics::QueueExit(const TriggerPair& p) { QueueEvent(p, false); }

// The event carries three views of each collider: the raw pointer to pass to callbacks, the Ref
// that tells at delivery whether it still exists, and the id that finds its pair again.
void Physics::QueueEvent(const TriggerPair& p, bool enter) {
    TriggerEvent e;
    e.enter = enter;
    e.idA = p.idA;
    e.idB = p.idB;
    e.a = p.a;
    e.b = p.b;
    e.refA = Ref<Collider>(p.a);
    e.refB = Ref<Collider>(p.b);
    impl_->events.push_back(std::move(e));
}

void Physics::OnObjectDestroyed(GameObject& object) {
    // Colliders leave in their OnDisable; this catches any that did not get one.
    for (auto& comp : object.Components())
        if (auto* c = ComponentCast<Collider>(comp.get()); c && c->slot_ >= 0 && c->physics_ == this)
            Unregister(c, true);
}

// --- Sync ------------------------------------------------------------------------------------

namespace {
// World position, rotation and lossy scale in one walk up the chain (the same values as
// Transform::Position/Rotation/LossyScale, which walk it three times).
void WorldPose(const Transform& t, vec3& pos, quat& rot, vec3& scale) {
    // Starts with the local pose and applies each parent's scale, then rotation, then position. A
    // child at (1,0,0) under an unrotated parent with scale 2 at (0,5,0) ends at (2,5,0). Scales
    // are multiplied per axis, so shear from rotated, unevenly scaled parents is not represented.
    pos = t.LocalPosition();
    rot = t.LocalRotation();
    scale = t.LocalScale();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        pos = p->LocalRotation() * (p->LocalScale() * pos) + p->LocalPosition();
        rot = p->LocalRotation() * rot;
        scale *= p->LocalScale();
    }
    // Rounding in a long product of rotations slowly changes its length, and the matrix made from
    // it would then scale the shape.
    rot = glm::normalize(rot);
}
}  // namespace

// Walks the chain afresh; the overload below takes a pose already known and reads just the sizes
// from the collider.
Prim physics_detail::BuildPrim(Collider& c) {
    vec3 pos, lossy;
    quat rot;
    WorldPose(c.GetTransform(), pos, rot, lossy);
    return BuildPrim(c, pos, rot, lossy);
}

Prim physics_detail::BuildPrim(Collider& c, const vec3& pos, const quat& rot, const vec3& lossy) {
    if (c.IsCharacterController()) {
        auto& cc = static_cast<CharacterController&>(c);
        const float r = std::max(cc.radius, 1e-4f);
        // Half the distance between the cap centres. Height 2 and radius 0.5 give 0.5; height 0.6
        // with the same radius gives -0.2, raised to 0, which leaves a sphere of that radius.
        const float segHalf = std::max(cc.height * 0.5f - r, 0.0f);
        // The centre is added without rotation or scale and the capsule gets an identity rotation,
        // so the controller stays upright however its object is turned.
        return CapsulePrim(pos + cc.center, r, segHalf, 1, quat(1, 0, 0, 0));
    }
    // Sizes use the absolute scale so that a mirrored object keeps positive extents, while the
    // centre uses the signed scale and moves to the mirrored side.
    const vec3 s = glm::abs(lossy);
    const vec3 centre = pos + rot * (lossy * c.center);
    switch (c.Shape()) {
        case Collider::ShapeType::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            // Half extents: a size of 2 under scale 3 gives 3. The floor of 1e-4 keeps a flat or
            // zero-sized box from collapsing completely.
            return BoxPrim(centre, glm::max(glm::abs(b.size) * s * 0.5f, vec3(1e-4f)), rot);
        }
        case Collider::ShapeType::Sphere: {
            auto& sp = static_cast<SphereCollider&>(c);
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
            // scale (1,2,3) becomes 1.5.
            return SpherePrim(centre, std::max(std::abs(sp.radius) * std::max({s.x, s.y, s.z}), 1e-4f));
        }
        case Collider::ShapeType::Capsule: {
            auto& cp = static_cast<CapsuleCollider&>(c);
            int axis = cp.direction;
            if (axis < 0 || axis > 2) axis = 1;
            // The radius follows the larger of the two axes across the capsule, and the height
            // follows its own axis. Along y with scale (1,3,1), height 2 and radius 0.5 give a
            // half height of 3 and a segment half of 2.5.
            const float side = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::max(std::abs(cp.radius) * side, 1e-4f);
            const float half = std::abs(cp.height) * s[axis] * 0.5f;
            return CapsulePrim(centre, r, std::max(half - r, 0.0f), axis, rot);
        }
        case Collider::ShapeType::Mesh: {
            // The mesh's `center` plays no part: vertices are placed by position, rotation and
            // scale alone. SyncOne fills in the triangle shape pointer afterwards.
            Prim p;
            p.type = Collider::ShapeType::Mesh;
            p.c = pos;
            p.R = glm::mat3_cast(rot);
            p.scale = lossy;
            return p;
        }
    }
    return {};
}

namespace {

// Compares sizes and never the pose, since a moved collider can keep its Bullet shape. Exact float
// equality is enough because unchanged inputs give the same values again.
bool SameShape(const Prim& a, const Prim& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Collider::ShapeType::Box:
            return a.h == b.h;
        case Collider::ShapeType::Sphere:
            return a.r == b.r;
        case Collider::ShapeType::Capsule:
            return a.r == b.r && a.segHalf == b.segHalf && a.axis == b.axis;
        case Collider::ShapeType::Mesh:
            return a.scale == b.scale;
    }
    return false;
}

std::unique_ptr<btCollisionShape> MakeShape(const Prim& p) {
    switch (p.type) {
        case Collider::ShapeType::Box:
            return std::make_unique<btBoxShape>(Bt(p.h));
        case Collider::ShapeType::Sphere:
            return std::make_unique<btSphereShape>(p.r);
        case Collider::ShapeType::Capsule:
            // Bullet's capsules take the length between the cap centres, not the full height,
            // hence twice segHalf. Each axis has its own class.
            if (p.axis == 0) return std::make_unique<btCapsuleShapeX>(p.r, p.segHalf * 2);
            if (p.axis == 2) return std::make_unique<btCapsuleShapeZ>(p.r, p.segHalf * 2);
            return std::make_unique<btCapsuleShape>(p.r, p.segHalf * 2);
        // SyncOne builds mesh shapes itself because they refer to vertex and index arrays kept in
        // the body.
        case Collider::ShapeType::Mesh:
            return nullptr;
    }
    return nullptr;
}

bool FinitePrim(const Prim& p) {
    // x * 0 is 0 for every finite x and NaN for NaN or infinity.
    float z = p.r * 0.0f + p.segHalf * 0.0f;
    for (int i = 0; i < 3; ++i) z += (p.c[i] + p.h[i] + p.scale[i] + p.R[0][i] + p.R[1][i] + p.R[2][i]) * 0.0f;
    return z == 0.0f;
}

}  // namespace

namespace {
// `stamp` is the transform chain's LastChange().
SyncKey MakeKey(Collider& c, const ColliderBody& b, uint64_t stamp) {
    // The key holds the inputs that SyncOne compares to decide whether to do anything. A new
    // collider field that affects the shape has to go in here too, or changing it would go
    // unnoticed.
    SyncKey k;
    // The world pose is the dear part; a chain that has not changed since gives the same one.
    if (b.poseKnown && stamp == b.poseStamp) {
        k.pos = b.key.pos;
        k.rot = b.key.rot;
        k.lossy = b.key.lossy;
    } else {
        WorldPose(c.GetTransform(), k.pos, k.rot, k.lossy);
    }
    k.center = c.center;
    k.layer = c.GetGameObject()->Layer();
    k.trigger = c.isTrigger;
    if (c.IsCharacterController()) {
        auto& cc = static_cast<CharacterController&>(c);
        k.dims = vec4(cc.radius, cc.height, 0, 1);
        return k;
    }
    switch (c.Shape()) {
        case Collider::ShapeType::Box:
            k.dims = vec4(static_cast<BoxCollider&>(c).size, 0);
            break;
        case Collider::ShapeType::Sphere:
            k.dims = vec4(static_cast<SphereCollider&>(c).radius, 0, 0, 0);
            break;
        case Collider::ShapeType::Capsule: {
            auto& cp = static_cast<CapsuleCollider&>(c);
            k.dims = vec4(cp.radius, cp.height, float(cp.direction), 0);
            break;
        }
        case Collider::ShapeType::Mesh:
            // The version stands for the whole mesh, so a sync need not compare vertices.
            k.meshVersion = static_cast<MeshCollider&>(c).MeshVersion();
            break;
    }
    return k;
}
}  // namespace

void Physics::SyncOne(Collider* c) {
    ColliderBody& b = *c->body_;
    const uint64_t stamp = c->GetTransform().LastChange();
    const SyncKey key = MakeKey(*c, b, stamp);
    // Stored even when the key turns out equal: the chain may have been touched without moving the
    // collider, and the new stamp spares the next sync the walk.
    b.poseStamp = stamp;
    b.poseKnown = true;
    // A collider outside the Bullet world goes on even with an equal key, because it may just have
    // been enabled again or have been left out for lack of a usable shape.
    if (b.inWorld && key == b.key) return;
    // Raising the shared counter also makes gathered regions stale, since their stored boxes may
    // no longer fit.
    b.version = ++impl_->changes;
    b.key = key;
    Prim p = BuildPrim(*c, key.pos, key.rot, key.lossy);
    // A character controller is treated as solid here, whatever its isTrigger field says.
    const bool trigger = c->isTrigger && !c->IsCharacterController();
    const int layer = c->GetGameObject()->Layer();
    bool valid = FinitePrim(p);
    if (!valid) {
        // One log per bad spell: the flag is cleared below once the values are finite, so a later
        // failure is reported again.
        if (!b.badPoseLogged)
            Log::Error(Str("Physics: collider on '", c->GetGameObject()->name,
                           "' has a non-finite position, rotation, scale or size; it takes no part until fixed"));
        b.badPoseLogged = true;
    } else {
        b.badPoseLogged = false;
    }

    bool shapeChanged = !b.shape || !SameShape(p, b.prim);
    if (p.type == Collider::ShapeType::Mesh) {
        auto* mc = static_cast<MeshCollider*>(c);
        if (mc->MeshVersion() != b.meshVersion) {
            b.meshVersion = mc->MeshVersion();
            // The shape goes first, then the array object it reads, then the vectors that object
            // points into. Bullet copies none of these, so they must live in the body as long as
            // the shape does.
            b.shape.reset();
            b.meshData.reset();
            b.meshVertices.clear();
            b.meshIndices.clear();
            if (mc->TriangleCount() > 0) {
                for (const vec3& v : mc->Vertices()) b.meshVertices.insert(b.meshVertices.end(), {v.x, v.y, v.z});
                for (uint32_t i : mc->Indices()) b.meshIndices.push_back(int(i));
                // The strides are in bytes: three ints per triangle and three floats per vertex,
                // packed without gaps as the loops above wrote them.
                b.meshData = std::make_unique<btTriangleIndexVertexArray>(
                    mc->TriangleCount(), b.meshIndices.data(), 3 * int(sizeof(int)), int(mc->Vertices().size()),
                    b.meshVertices.data(), 3 * int(sizeof(float)));
                b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true);
            }
            shapeChanged = true;
        }
        // A newly built mesh shape has scale 1, so the scale is applied after a rebuild as well as
        // after a change. Bullet rebuilds the triangle tree when the scaling differs, which makes
        // animating a mesh's scale costly.
        if (b.shape && valid && (shapeChanged || !SameShape(p, b.prim))) {
            b.shape->setLocalScaling(Bt(p.scale));
            shapeChanged = true;
        }
        // The Prim was built afresh without its mesh pointer, so this is set on every pass through
        // here, including those where the shape itself stayed the same.
        p.mesh = static_cast<const btBvhTriangleMeshShape*>(b.shape.get());
        // A mesh without triangles has no shape and stays out of the Bullet world until SetMesh
        // supplies some.
        if (!b.shape) valid = false;
    } else if (shapeChanged && valid) {
        b.shape = MakeShape(p);
    }
    // The Bullet object holds a raw pointer, so it has to be turned to the new shape before
    // anything uses the object again.
    if (shapeChanged && b.shape) b.object.setCollisionShape(b.shape.get());

    bool poseChanged = p.c != b.prim.c || p.R != b.prim.R;
    if (valid && (poseChanged || shapeChanged)) {
        btTransform tr;
        tr.setOrigin(Bt(p.c));
        // glm indexes by column first, while btMatrix3x3 takes its numbers row by row, so the
        // first row is R[0][0], R[1][0], R[2][0].
        tr.setBasis(btMatrix3x3(p.R[0][0], p.R[1][0], p.R[2][0], p.R[0][1], p.R[1][1], p.R[2][1], p.R[0][2], p.R[1][2],
                                p.R[2][2]));
        b.object.setWorldTransform(tr);
    }
    b.prim = p;
    b.layer = layer;

    // Bullet fixes the collision group and mask when an object is added, so a collider that
    // switches between solid and trigger has to leave and be added again below.
    if (b.inWorld && (!valid || trigger != b.trigger)) {
        impl_->world.removeCollisionObject(&b.object);
        b.inWorld = false;
    }
    b.trigger = trigger;
    if (!valid) return;
    if (!b.inWorld) {
        b.object.setCollisionFlags(trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        // Solids accept only the trigger group, so two solids never form a broadphase pair and a
        // crowded level costs Step nothing for them. Triggers pair with both kinds. The queries do
        // their own filtering and ignore these groups.
        impl_->world.addCollisionObject(&b.object, trigger ? kTriggerGroup : kSolidGroup,
                                        trigger ? (kTriggerGroup | kSolidGroup) : kTriggerGroup);
        b.inWorld = true;
        // The box Bullet made on adding has no padding, so the block below must run for a new
        // object too.
        poseChanged = true;
    }
    if (poseChanged || shapeChanged) {
        // Broadphase boxes are padded a little so that touching shapes still pair up; the exact
        // tests decide.
        btVector3 lo, hi;
        b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
        const btVector3 pad(1e-3f, 1e-3f, 1e-3f);
        impl_->broadphase.setAabb(b.object.getBroadphaseHandle(), lo - pad, hi + pad, &impl_->dispatcher);
    }
}

// Brings the Bullet world up to date: pending colliders first, then either the hierarchies that
// moved or, with `force`, all colliders. A field such as radius changed on an object that did not
// move is therefore sure to be seen only by a forced pass, as in Step or SyncTransforms.
void Physics::Sync(bool force) {
    for (Collider* c : impl_->pending) {
        c->body_->pending = false;
        SyncOne(c);
    }
    impl_->pending.clear();
    if (world_) {
        // When much of the world moved (a crowd after its agents stepped), one pass over every
        // collider is cheaper than walking the moved hierarchies, and finds the same changes.
        const std::vector<Transform*>& moved = world_->WatchedChanges();
        // With 40 colliders, 10 moved transforms reach the limit (10 * 4 >= 40) and cause a full
        // pass, while 9 are walked one by one. The test for an empty list prevents a full pass
        // when nothing moved.
        if (moved.size() * kWalkCost >= impl_->colliders.size()) force = force || !moved.empty();
        if (!force)
            for (size_t i = 0; i < moved.size(); ++i)
                if (moved[i]) SyncWatched(*moved[i]);
        // Cleared on both routes; entries left behind would be walked again by the next query and
        // keep regions from being used.
        world_->ClearWatchedChanges();
    }
    if (force)
        for (size_t i = 0; i < impl_->colliders.size(); ++i) SyncOne(impl_->colliders[i]);
}

void Physics::SyncTransforms() { Sync(true); }

// Visits the object's own colliders, then just those children with a watched transform somewhere
// below, so large branches without colliders cost nothing. A collider reached twice merely
// compares its key the second time.
void Physics::SyncWatched(Transform& root) {
    for (auto& comp : root.GetGameObject()->Components())
        if (auto* c = ComponentCast<Collider>(comp.get()); c && c->slot_ >= 0 && c->physics_ == this) SyncOne(c);
    for (Transform* child : root.Children())
        if (child->WatchesBelow() > 0 && child->GetGameObject()->IsAlive()) SyncWatched(*child);
}

// --- Ray casts -------------------------------------------------------------------------------

namespace {

// Gathers hits for one ray, either the nearest one or, in `all` mode, one per collider. Boxes,
// spheres and capsules are decided in needsCollision, which then returns false so that Bullet does
// not test them again. Meshes go on to Bullet's triangle test, which reports through
// addSingleResult. Both routes end in Record.
struct RayQuery : btCollisionWorld::RayResultCallback {
    vec3 o, d;
    float len = 0;
    LayerMask mask = kAllLayers;
    bool triggers = true;
    bool all = false;
    std::vector<RaycastHit>* out = nullptr;  // all mode
    const Transform* exclude = nullptr;      // a hierarchy the ray does not see
    // Mutable because Bullet declares needsCollision const, and hits on simple shapes are recorded
    // from there.
    mutable RaycastHit best;
    mutable bool found = false;

    bool Accept(const ColliderBody* b) const {
        return (mask & (1u << uint32_t(b->layer))) && (triggers || !b->trigger) &&
               (!exclude || !b->collider->GetTransform().IsChildOf(exclude));
    }
    void Record(ColliderBody* b, float t, const vec3& n, int tri) const {
        if (all) {
            // A mesh can report several triangles along one ray; the collider keeps a single
            // entry, moved to the nearest of them.
            for (RaycastHit& h : *out)
                if (h.collider == b->collider) {
                    if (t < h.distance) {
                        h.distance = t;
                        h.point = o + d * t;
                        h.normal = n;
                        h.triangleIndex = tri;
                    }
                    return;
                }
            RaycastHit h;
            h.distance = t;
            h.point = o + d * t;
            h.normal = n;
            h.collider = b->collider;
            h.triangleIndex = tri;
            out->push_back(h);
            return;
        }
        // At equal distance the first hit stays, so ties depend on the order in which the
        // colliders are visited.
        if (found && t >= best.distance) return;
        found = true;
        best.distance = t;
        best.point = o + d * t;
        best.normal = n;
        best.collider = b->collider;
        best.triangleIndex = tri;
        // Tells Bullet to ignore mesh triangles beyond this hit: a hit at 5 on a ray of 20 sets
        // 0.25. The small floor keeps the fraction off 0, which Bullet's own ray walk takes as a
        // sign to stop.
        const_cast<RayQuery*>(this)->m_closestHitFraction = std::max(t / len, 1e-7f);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!Accept(b)) return false;
        if (b->prim.type == Collider::ShapeType::Mesh) return true;  // Bullet's triangle test
        // In nearest mode a hit farther than the best so far is useless, so the exact test gets
        // the shorter limit. In `all` mode the full length stays.
        const float limit = (all || !found) ? len : best.distance;
        float t;
        vec3 n;
        if (RayPrim(b->prim, o, d, limit, t, n)) Record(b, t, n, -1);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* b = BodyOf(r.m_collisionObject);
        // A normal given in the object's space is rotated into the world; the flag says which kind
        // Bullet passed.
        vec3 n = Glm(normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        if (glm::dot(n, n) > 0) n = glm::normalize(n);
        const int tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Record(b, r.m_hitFraction * len, n, tri);
        // In `all` mode the returned fraction shortens the search inside this mesh, but
        // m_closestHitFraction stays as it was, so colliders behind it are still tested over the
        // full length.
        return all ? r.m_hitFraction : m_closestHitFraction;
    }
};

// Matches the hit to the body that would move: a collider on a child of a rigid body reports the
// rigid body's transform, and one without a rigid body reports its own.
void FillHit(RaycastHit& h) {
    h.rigidbody = h.collider ? h.collider->AttachedRigidbody() : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->GetTransform() : h.collider ? &h.collider->GetTransform() : nullptr;
}

// Bad numbers are logged, while a zero or negative distance quietly hits nothing. An infinite
// distance passes and is cut by the callers. The direction test is on the squared length, so 1e-20
// means a length of 1e-10.
bool CheckRay(const char* what, const vec3& origin, const vec3& direction, float maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warning(Str("Physics.", what, ": non-finite origin, direction or distance; nothing is hit"));
        return false;
    }
    if (glm::dot(direction, direction) < 1e-20f) {
        Log::Warning(Str("Physics.", what, ": zero-length direction; nothing is hit"));
        return false;
    }
    return maxDistance > 0;
}

// A ray query from `origin` along `direction` (as given: callers normalise it) for `length`.
RayQuery Ray(const vec3& origin, const vec3& direction, float length, LayerMask mask, bool triggers) {
    RayQuery cb;
    cb.o = origin;
    cb.d = direction;
    cb.len = length;
    cb.mask = mask;
    cb.triggers = triggers;
    return cb;
}

void Cast(btCollisionWorld& world, RayQuery& cb) { world.rayTest(Bt(cb.o), Bt(cb.o + cb.d * cb.len), cb); }

// One nearest-hit ray's walk: Bullet's box test with the ray's precomputed slopes, shortened to
// the nearest hit so far, and the exact test of each leaf that passes.
struct RayWalk {
    RayQuery& cb;
    btVector3 from, to, inverse;
    unsigned int signs[3];
    btScalar length;
    btTransform fromT, toT;

    explicit RayWalk(RayQuery& query) : cb(query) {
        from = Bt(cb.o);
        to = Bt(cb.o + cb.d * cb.len);
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < btScalar(0);
        }
        length = dir.dot(to - from);
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
    }
    // Whether the ray, up to the nearest hit so far, meets the box.
    bool Meets(const btVector3& lo, const btVector3& hi) const {
        const btVector3 bounds[2] = {lo, hi};
        // The limit shrinks as hits come in, so a box that starts beyond the best hit is rejected
        // before its contents are looked at.
        const btScalar limit = cb.found ? std::min(btScalar(cb.best.distance), length) : length;
        btScalar tmin = 1;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0, limit);
    }
    void Test(btCollisionObject* object) const {
        // For simple shapes needsCollision does the exact test and records the hit itself; it
        // returns true just for meshes, which then get Bullet's triangle test.
        if (cb.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromT, toT, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb);
    }
};

// A nearest-hit ray. The walk is Bullet's own broadphase ray walk (its dynamic tree, then its
// fixed tree, depth first in the same order, the same box test), except that once something is
// hit no box that begins beyond the hit is opened: such a box cannot hold a nearer hit (every
// broadphase box is padded around its shape), so the answer is the same, ties included.
void CastNearest(PhysicsImpl& impl, RayQuery& cb) {
    const RayWalk walk(cb);
    // Borrowed from the implementation so that its capacity survives between rays and a cast
    // usually allocates nothing.
    std::vector<const btDbvtNode*>& stack = impl.rayStack;
    for (const btDbvt& tree : impl.broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!walk.Meets(node->volume.Mins(), node->volume.Maxs())) continue;
            if (node->isinternal()) {
                // The second child is popped first, as in Bullet's own walk; changing the order
                // would change which of two equally distant hits wins.
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            walk.Test(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject));
        }
    }
}

}  // namespace

bool Physics::Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    if (!CheckRay("Raycast", origin, direction, maxDistance)) return false;
    Sync(false);
    // A unit direction makes hit distances world units, and the cap turns an infinite distance
    // into a usable end point.
    RayQuery cb = Ray(origin, glm::normalize(direction), std::min(maxDistance, kMaxRayLength), mask, HitsTriggers(q));
    CastNearest(*impl_, cb);
    if (!cb.found) return false;
    // `hit` is written on success alone; after a miss the caller's value is unchanged.
    hit = cb.best;
    FillHit(hit);
    return true;
}

// A leaner route than Raycast: it checks no arguments and does not normalise, so the caller must
// pass a unit direction and a finite, positive distance. Triggers are ignored, and the hit's
// rigidbody and transform are not filled in.
bool Physics::RaycastExcluding(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                               const Transform* exclude, RaycastHit& hit) {
    Sync(false);
    RayQuery cb = Ray(origin, direction, maxDistance, mask, false);
    cb.exclude = exclude;
    CastNearest(*impl_, cb);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

bool Physics::Raycast(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (!CheckRay("RaycastAll", origin, direction, maxDistance)) return out;
    CollectRayHits(origin, direction, maxDistance, mask, q, out);
    for (RaycastHit& h : out) FillHit(h);
    return out;
}

// Appends to `out`, so callers pass an empty vector. Leaves rigidbody and transform to the caller,
// which lets RaycastNonAlloc fill them just for the hits it returns.
void Physics::CollectRayHits(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    Sync(false);
    RayQuery cb = Ray(origin, glm::normalize(direction), std::min(maxDistance, kMaxRayLength), mask, HitsTriggers(q));
    cb.all = true;
    cb.out = &out;
    Cast(impl_->world, cb);
    // Bullet visits colliders in tree order, not by distance. Hits at equal distance may come out
    // in either order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int Physics::RaycastNonAlloc(const vec3& origin, const vec3& direction, std::span<RaycastHit> results,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    if (results.empty() || !CheckRay("RaycastNonAlloc", origin, direction, maxDistance)) return 0;
    std::vector<RaycastHit>& scratch = impl_->rayScratch;  // keeps its capacity between calls
    scratch.clear();
    CollectRayHits(origin, direction, maxDistance, mask, q, scratch);
    // All hits are collected and sorted before cutting, so with 3 slots and 5 hits the caller gets
    // the nearest 3.
    const size_t n = std::min(results.size(), scratch.size());
    for (size_t i = 0; i < n; ++i) {
        results[i] = scratch[i];
        FillHit(results[i]);
    }
    return int(n);
}

bool Physics::Linecast(const vec3& start, const vec3& end, RaycastHit& hit, LayerMask mask, QueryTriggerInteraction q) {
    if (!IsFinite(start) || !IsFinite(end)) {
        Log::Warning("Physics.Linecast: non-finite start or end; nothing is hit");
        return false;
    }
    const vec3 d = end - start;
    const float len = glm::length(d);
    // Points this close together give no usable direction, so the line hits nothing, without a
    // warning.
    if (len <= 1e-9f) return false;
    return Raycast(start, d / len, hit, len, mask, q);
}

bool Physics::Linecast(const vec3& start, const vec3& end, LayerMask mask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, q);
}

// --- Overlaps --------------------------------------------------------------------------------

namespace {

// Collects colliders that overlap a shape in one of two ways: into a fixed buffer, or into a
// growing vector. The broadphase calls process for each box that meets the query's box, and the
// exact Overlap test has the last word.
struct OverlapQuery : btBroadphaseAabbCallback {
    const Prim* shape = nullptr;
    LayerMask mask = kAllLayers;
    bool triggers = true;
    std::span<Collider*> out;  // fixed buffer, or empty with `grow`
    std::vector<Collider*>* grow = nullptr;
    int count = 0;
    bool stopAtFirst = false;

    bool process(const btBroadphaseProxy* proxy) override {
        // Once the answer is known or the buffer is full, further candidates are turned away
        // before the costly exact test.
        if (stopAtFirst && count > 0) return false;
        if (!grow && count >= int(out.size())) return false;
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!(mask & (1u << uint32_t(b->layer))) || (!triggers && b->trigger)) return true;
        if (!Overlap(b->prim, *shape)) return true;
        if (grow)
            grow->push_back(b->collider);
        else if (!out.empty())
            out[size_t(count)] = b->collider;
        ++count;
        return true;
    }
};

}  // namespace

namespace {
bool RunOverlap(PhysicsImpl& impl, const Prim& shape, OverlapQuery& cb) {
    // The query keeps just a pointer to the shape, so it is good for this one walk, while the
    // caller's Prim still exists.
    cb.shape = &shape;
    const Bounds bb = PrimBounds(shape);
    // Widened a little: broadphase boxes are exact, and the exact test decides touching cases.
    const vec3 pad(1e-3f);
    impl.broadphase.aabbTest(Bt(bb.Min() - pad), Bt(bb.Max() + pad), cb);
    return cb.count > 0;
}

// An overlap query of the colliders on `mask` (triggers too when `triggers`).
OverlapQuery Overlaps(LayerMask mask, bool triggers) {
    OverlapQuery cb;
    cb.mask = mask;
    cb.triggers = triggers;
    return cb;
}

// Whether anything of the query's kind overlaps `shape`; stops at the first.
bool AnyOverlap(PhysicsImpl& impl, const Prim& shape, OverlapQuery cb) {
    cb.stopAtFirst = true;
    // One slot is needed although its content is not used: with an empty buffer and no vector,
    // process would turn away the very first candidate, as 0 >= 0.
    Collider* one[1];
    cb.out = one;
    return RunOverlap(impl, shape, cb);
}

// Radius 0 is allowed and asks about a single point.
bool CheckSphereArgs(const char* what, const vec3& c, float r) {
    if (!IsFinite(c) || !Finite(r) || r < 0) {
        Log::Warning(Str("Physics.", what, ": non-finite centre or bad radius ", r, "; nothing overlaps"));
        return false;
    }
    return true;
}

bool CheckBoxArgs(const char* what, const vec3& c, const vec3& h, const quat& q) {
    // Zero half extents are allowed. The rotation need not be unit length, because the callers
    // normalise it, but it must be long enough for that.
    if (!IsFinite(c) || !IsFinite(h) || h.x < 0 || h.y < 0 || h.z < 0 || !IsFiniteQuat(q) || glm::length(q) < 1e-6f) {
        Log::Warning(Str("Physics.", what, ": non-finite centre/rotation or negative half extents; nothing overlaps"));
        return false;
    }
    return true;
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (!CheckSphereArgs("OverlapSphere", center, radius)) return out;
    Sync(false);
    OverlapQuery cb = Overlaps(mask, HitsTriggers(q));
    cb.grow = &out;
    RunOverlap(*impl_, SpherePrim(center, radius), cb);
    return out;
}

// Returns how many slots were filled. When more colliders overlap than fit, which ones are kept
// depends on the tree's order, not on distance.
int Physics::OverlapSphereNonAlloc(const vec3& center, float radius, std::span<Collider*> results, LayerMask mask,
                                   QueryTriggerInteraction q) {
    if (results.empty() || !CheckSphereArgs("OverlapSphereNonAlloc", center, radius)) return 0;
    Sync(false);
    OverlapQuery cb = Overlaps(mask, HitsTriggers(q));
    cb.out = results;
    RunOverlap(*impl_, SpherePrim(center, radius), cb);
    return cb.count;
}

std::vector<Collider*> Physics::OverlapBox(const vec3& center, const vec3& halfExtents, const quat& rotation,
                                           LayerMask mask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (!CheckBoxArgs("OverlapBox", center, halfExtents, rotation)) return out;
    Sync(false);
    OverlapQuery cb = Overlaps(mask, HitsTriggers(q));
    cb.grow = &out;
    // Normalised after the check above has ruled out a zero quaternion; an unnormalised one would
    // change the box's size as well as its direction.
    RunOverlap(*impl_, BoxPrim(center, halfExtents, glm::normalize(rotation)), cb);
    return out;
}

int Physics::OverlapBoxNonAlloc(const vec3& center, const vec3& halfExtents, std::span<Collider*> results,
                                const quat& rotation, LayerMask mask, QueryTriggerInteraction q) {
    if (results.empty() || !CheckBoxArgs("OverlapBoxNonAlloc", center, halfExtents, rotation)) return 0;
    Sync(false);
    OverlapQuery cb = Overlaps(mask, HitsTriggers(q));
    cb.out = results;
    RunOverlap(*impl_, BoxPrim(center, halfExtents, glm::normalize(rotation)), cb);
    return cb.count;
}

bool Physics::CheckSphere(const vec3& center, float radius, LayerMask mask, QueryTriggerInteraction q) {
    if (!CheckSphereArgs("CheckSphere", center, radius)) return false;
    Sync(false);
    return AnyOverlap(*impl_, SpherePrim(center, radius), Overlaps(mask, HitsTriggers(q)));
}

bool Physics::CheckBox(const vec3& center, const vec3& halfExtents, const quat& rotation, LayerMask mask,
                       QueryTriggerInteraction q) {
    if (!CheckBoxArgs("CheckBox", center, halfExtents, rotation)) return false;
    Sync(false);
    return AnyOverlap(*impl_, BoxPrim(center, halfExtents, glm::normalize(rotation)), Overlaps(mask, HitsTriggers(q)));
}

std::vector<Collider*> Physics::OverlapCapsule(const vec3& point0, const vec3& point1, float radius, LayerMask mask,
                                               QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (!IsFinite(point1) || !CheckSphereArgs("OverlapCapsule", point0, radius)) return out;
    Sync(false);
    OverlapQuery cb = Overlaps(mask, HitsTriggers(q));
    cb.grow = &out;
    RunOverlap(*impl_, CapsuleBetween(point0, point1, radius), cb);
    return out;
}

bool Physics::CheckCapsule(const vec3& point0, const vec3& point1, float radius, LayerMask mask,
                           QueryTriggerInteraction q) {
    if (!IsFinite(point1) || !CheckSphereArgs("CheckCapsule", point0, radius)) return false;
    Sync(false);
    return AnyOverlap(*impl_, CapsuleBetween(point0, point1, radius), Overlaps(mask, HitsTriggers(q)));
}

// --- Query regions ---------------------------------------------------------------------------

namespace {

// Copies the leaves that meet the region's box, already filtered by layer and trigger setting,
// together with their broadphase boxes. The copied boxes hold as long as the `changes` counter
// does.
struct RegionGather : btBroadphaseAabbCallback {
    std::vector<RegionEntry>* out = nullptr;
    LayerMask mask = 0;
    bool triggers = false;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ColliderBody* b = BodyOf(object);
        if (!(mask & (1u << uint32_t(b->layer))) || (!triggers && b->trigger)) return true;
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        out->push_back({object, Glm(box.Mins()), Glm(box.Maxs())});
        return true;
    }
};

// True when the box from a to b lies inside lo to hi; touching the border counts as inside.
bool Within(const vec3& lo, const vec3& hi, const vec3& a, const vec3& b) {
    return a.x >= lo.x && a.y >= lo.y && a.z >= lo.z && b.x <= hi.x && b.y <= hi.y && b.z <= hi.z;
}

// An overlap over a region's colliders: the leaves the world's broadphase walk would meet with
// the same widened box, in the same order, through the same exact test.
template <class Entries>
int OverlapAmong(const Entries& entries, const Prim& shape, OverlapQuery& cb) {
    cb.shape = &shape;
    const Bounds bb = PrimBounds(shape);
    const vec3 pad(1e-3f);
    const btDbvtVolume query = btDbvtVolume::FromMM(Bt(bb.Min() - pad), Bt(bb.Max() + pad));
    for (const auto& e : entries)
        if (Intersect(btDbvtVolume::FromMM(Bt(e.lo), Bt(e.hi)), query)) cb.process(e.object->getBroadphaseHandle());
    return cb.count;
}

// Whether the widened box of `shape` lies inside what the region gathered.
bool RegionHolds(const vec3& gatherLo, const vec3& gatherHi, const Prim& shape) {
    // Uses the same widening as OverlapAmong. Without it, a query near the border could reach a
    // collider that was not gathered.
    const Bounds bb = PrimBounds(shape);
    const vec3 pad(1e-3f);
    return Within(gatherLo, gatherHi, bb.Min() - pad, bb.Max() + pad);
}

QueryTriggerInteraction TriggersOf(bool triggers) {
    return triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
}

}  // namespace

void Physics::GatherRegion(const vec3& lo, const vec3& hi, PhysicsRegion& region, LayerMask mask,
                           QueryTriggerInteraction q) {
    region.entries_.clear();
    region.physics_ = nullptr;  // answers from the world until the gather is done
    region.mask_ = mask;
    region.triggers_ = HitsTriggers(q);
    region.lo_ = lo;
    region.hi_ = hi;
    if (!IsFinite(lo) || !IsFinite(hi) || lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) {
        Log::Warning("Physics.GatherRegion: non-finite or inverted box; the region's queries go to the world");
        return;
    }
    // Has to come before the counter is stored below: syncing may raise it, and the region would
    // be stale at birth.
    Sync(false);
    // Widened past float noise: a segment inside [lo, hi] cannot pass the box test of a leaf
    // the gather missed.
    const float scale = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                  std::fabs(hi.y), std::fabs(hi.z)});
    // Grows with the coordinates because float steps do: a box reaching to 100 is widened by 0.001
    // + 0.001 = 0.002.
    const vec3 pad(1e-3f + 1e-5f * scale);
    region.gatherLo_ = lo - pad;
    region.gatherHi_ = hi + pad;
    RegionGather cb;
    cb.out = &region.entries_;
    cb.mask = mask;
    cb.triggers = region.triggers_;
    impl_->broadphase.aabbTest(Bt(region.gatherLo_), Bt(region.gatherHi_), cb);
    // Set last, together with the counter, so that a region whose gather was given up keeps
    // sending its queries to the world.
    region.physics_ = this;
    region.changes_ = impl_->changes;
}

// Region queries skip Sync, so nothing may be waiting for one: no pending collider and no moved
// transform. Otherwise the region could answer from old positions where a world query would see
// the new ones.
bool Physics::RegionCurrent(const PhysicsRegion& region) const {
    return region.physics_ == this && region.changes_ == impl_->changes && impl_->pending.empty() &&
           (!world_ || world_->WatchedChanges().empty());
}

bool Physics::Linecast(const PhysicsRegion& region, const vec3& start, const vec3& end, RaycastHit& hit) {
    // Tested against the box the caller asked for, not the widened one, which leaves the margin
    // for rounding in the box tests. Falling back changes the cost, not the result.
    if (!RegionCurrent(region) || !Within(region.lo_, region.hi_, glm::min(start, end), glm::max(start, end)))
        return Linecast(start, end, hit, region.mask_, TriggersOf(region.triggers_));
    // The world's Linecast and Raycast with the same numbers, over the region's leaves.
    const vec3 d = end - start;
    const float len = glm::length(d);
    if (len <= 1e-9f) return false;
    // Normalised a second time, just as the world route does through Raycast, so that both routes
    // work with identical numbers.
    RayQuery cb = Ray(start, glm::normalize(d / len), std::min(len, kMaxRayLength), region.mask_, region.triggers_);
    const RayWalk walk(cb);
    for (const RegionEntry& e : region.entries_)
        if (walk.Meets(Bt(e.lo), Bt(e.hi))) walk.Test(e.object);
    if (!cb.found) return false;
    hit = cb.best;
    FillHit(hit);
    return true;
}

int Physics::OverlapSphereNonAlloc(const PhysicsRegion& region, const vec3& center, float radius,
                                   std::span<Collider*> results) {
    // Bad arguments go to the world version as well, which does the logging, so the checks and
    // messages stay in one place.
    const bool usable = !results.empty() && IsFinite(center) && Finite(radius) && radius >= 0;
    if (!usable || !RegionCurrent(region) || !RegionHolds(region.gatherLo_, region.gatherHi_, SpherePrim(center, radius)))
        return OverlapSphereNonAlloc(center, radius, results, region.mask_, TriggersOf(region.triggers_));
    OverlapQuery cb = Overlaps(region.mask_, region.triggers_);
    cb.out = results;
    const Prim shape = SpherePrim(center, radius);
    return OverlapAmong(region.entries_, shape, cb);
}

int Physics::OverlapBoxNonAlloc(const PhysicsRegion& region, const vec3& center, const vec3& halfExtents,
                                std::span<Collider*> results, const quat& rotation) {
    const bool usable = !results.empty() && IsFinite(center) && IsFinite(halfExtents) && halfExtents.x >= 0 &&
                        halfExtents.y >= 0 && halfExtents.z >= 0 && IsFiniteQuat(rotation) && glm::length(rotation) >= 1e-6f;
    if (!usable || !RegionCurrent(region))
        return OverlapBoxNonAlloc(center, halfExtents, results, rotation, region.mask_, TriggersOf(region.triggers_));
    // Built only after the rotation has passed the check, since normalising a zero quaternion
    // gives no usable numbers.
    const Prim shape = BoxPrim(center, halfExtents, glm::normalize(rotation));
    if (!RegionHolds(region.gatherLo_, region.gatherHi_, shape))
        return OverlapBoxNonAlloc(center, halfExtents, results, rotation, region.mask_, TriggersOf(region.triggers_));
    OverlapQuery cb = Overlaps(region.mask_, region.triggers_);
    cb.out = results;
    return OverlapAmong(region.entries_, shape, cb);
}

// --- Sphere cast -----------------------------------------------------------------------------

namespace {
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    Prim start;
    vec3 dir{0.0f};
    float len = 0;
    LayerMask mask = kAllLayers;
    bool triggers = true;
    ColliderBody* body = nullptr;
    vec3 normal{0.0f}, point{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!(mask & (1u << uint32_t(b->layer))) || (!triggers && b->trigger)) return false;
        return !Overlap(b->prim, start);  // already touching at the start: not reported
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may report hits in any order; only a nearer one replaces the best, and ties keep
        // the first.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        vec3 n = Glm(normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        if (glm::dot(n, n) > 0) n = glm::normalize(n);
        // Turned to face against the motion, which matters for triangles, as they can be hit from
        // either side.
        if (glm::dot(n, dir) > 0) n = -n;
        m_closestHitFraction = r.m_hitFraction;
        body = BodyOf(r.m_hitCollisionObject);
        normal = n;
        point = Glm(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};
}  // namespace

bool Physics::SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction q) {
    if (!CheckRay("SphereCast", origin, direction, maxDistance) || !CheckSphereArgs("SphereCast", origin, radius))
        return false;
    Sync(false);
    SweepQuery cb;
    cb.dir = glm::normalize(direction);
    cb.len = std::min(maxDistance, kMaxRayLength);
    cb.start = SpherePrim(origin, radius);
    cb.mask = mask;
    cb.triggers = HitsTriggers(q);
    // The swept shape has a minimum radius so that a radius of 0 still works as a very thin
    // sphere.
    btSphereShape shape(std::max(radius, 1e-4f));
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(origin));
    to.setOrigin(Bt(origin + cb.dir * cb.len));
    impl_->world.convexSweepTest(&shape, from, to, cb);
    if (!cb.body) return false;
    hit = RaycastHit{};
    hit.collider = cb.body->collider;
    // How far the sphere's centre travels before contact, not the distance to the contact point: a
    // fraction of 0.25 over a length of 10 gives 2.5.
    hit.distance = cb.m_closestHitFraction * cb.len;
    hit.normal = cb.normal;
    hit.point = cb.point;
    FillHit(hit);
    return true;
}

// --- Layer matrix ----------------------------------------------------------------------------

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error(Str("Physics.IgnoreLayerCollision: layers ", layerA, " and ", layerB, " must be in 0..31"));
        return;
    }
    // Each layer has a row of bits, and both rows are changed to keep the table symmetric.
    // Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. Step reads just one of the rows
    // and depends on this.
    const LayerMask ba = 1u << uint32_t(layerB), bb = 1u << uint32_t(layerA);
    if (ignore) {
        collides_[size_t(layerA)] &= ~ba;
        collides_[size_t(layerB)] &= ~bb;
    } else {
        collides_[size_t(layerA)] |= ba;
        collides_[size_t(layerB)] |= bb;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error(Str("Physics.GetIgnoreLayerCollision: layers ", layerA, " and ", layerB, " must be in 0..31"));
        return false;
    }
    return !(collides_[size_t(layerA)] & (1u << uint32_t(layerB)));
}

// An invalid layer gets an empty mask and so collides with nothing.
LayerMask Physics::CollisionMask(int layer) const { return ValidLayer(layer) ? collides_[size_t(layer)] : 0; }

// --- Step and triggers -----------------------------------------------------------------------

void Physics::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::PhysicsStep) Step();
}

// Finds the trigger pairs that overlap now, compares them with the previous step's list, and
// queues exits and enters. Both lists are sorted, so one pass over the two is enough.
void Physics::Step() {
    // A full pass, so that sizes, centres, layers and trigger flags edited without moving the
    // object take effect at the latest here.
    Sync(true);
    impl_->world.computeOverlappingPairs();
    ++impl_->changes;  // the broadphase rebalances its trees and settles resting boxes
    auto& fresh = impl_->newPairs;
    fresh.clear();
    btBroadphasePairArray& arr = impl_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < arr.size(); ++i) {
        auto* A = BodyOf(static_cast<btCollisionObject*>(arr[i].m_pProxy0->m_clientObject));
        auto* B = BodyOf(static_cast<btCollisionObject*>(arr[i].m_pProxy1->m_clientObject));
        if (!A->trigger && !B->trigger) continue;
        if (!(collides_[size_t(A->layer)] & (1u << uint32_t(B->layer)))) continue;
        GameObject* ownerA = BodyOwner(A->collider);
        GameObject* ownerB = BodyOwner(B->collider);
        // Two volumes that belong to no body never trigger each other, nor do two colliders of the
        // same body, such as a character and a trigger on its child.
        if ((!ownerA && !ownerB) || ownerA == ownerB) continue;
        // The broadphase boxes are padded and loose around round or turned shapes, so a pair from
        // there is just a candidate.
        if (!Overlap(A->prim, B->prim)) continue;
        TriggerPair p;
        p.a = A->collider;
        p.b = B->collider;
        p.idA = p.a->InstanceId();
        p.idB = p.b->InstanceId();
        // Putting the lower id first gives a pair one form, whichever way round Bullet lists it,
        // so it is recognised again in the next step.
        if (p.idB < p.idA) {
            std::swap(p.a, p.b);
            std::swap(p.idA, p.idB);
        }
        fresh.push_back(p);
    }
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](const TriggerPair& x, const TriggerPair& y) { return !(x < y) && !(y < x); }),
                fresh.end());

    // Exits first (a body leaving one volume for another sees the exit before the enter); pairs
    // that go on keep their state.
    auto& old = impl_->pairs;
    // With old pairs (1,2) and (1,4) and fresh pairs (1,4) and (3,5), this walk queues an exit for
    // (1,2) and carries over the state of (1,4). The loop after it queues the enter for (3,5).
    size_t i = 0, j = 0;
    while (i < old.size() || j < fresh.size()) {
        if (j >= fresh.size() || (i < old.size() && old[i] < fresh[j])) {
            if (old[i].entered) QueueExit(old[i]);
            ++i;
        } else if (i >= old.size() || fresh[j] < old[i]) {
            ++j;
        } else {
            // Without this, a pair that goes on would count as new and be entered again at every
            // step.
            fresh[j].entered = old[i].entered;
            ++i;
            ++j;
        }
    }
    for (const TriggerPair& p : fresh)
        if (!p.entered) QueueEvent(p, true);
    // Swapped before delivery, because DeliverEvents looks enters up in the current list and marks
    // them there. The old list's storage is used again for the next step.
    old.swap(fresh);
    if (!impl_->events.empty() && !impl_->delivering) DeliverEvents();
}

void Physics::DeliverEvents() {
    impl_->delivering = true;
    // The size is read again on each turn, so events queued by callbacks during delivery are
    // handled in the same run, after those already waiting.
    for (size_t k = 0; k < impl_->events.size(); ++k) {
        TriggerEvent e = impl_->events[k];  // copy: callbacks may queue more
        if (e.enter) {
            // An enter needs both colliders alive; if one was destroyed since the event was
            // queued, neither side hears it.
            if (!e.refA || !e.refB) continue;
            TriggerPair key;
            key.idA = e.idA;
            key.idB = e.idB;
            auto& pairs = impl_->pairs;
            // Finds the pair by ids alone, which works because the list is sorted. A pair may be
            // gone because an earlier callback disabled one of its colliders.
            auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
            if (it == pairs.end() || it->idA != e.idA || it->idB != e.idB) continue;  // ended before delivery
            // Marked before the callbacks run: if one of them disables or destroys a collider,
            // Unregister sees the mark and queues the matching exit.
            it->entered = true;
            // The second side hears the enter even when the first side's callback destroyed the
            // first collider: it then gets the matching exit right after.
            DeliverSide(e.a, true, e.b);
            // Tested again because the first side's callback may have destroyed this collider.
            if (e.refB) DeliverSide(e.b, true, e.a);
        } else {
            // A destroyed side gets nothing; the survivor hears about the destroyed collider,
            // whose memory stays valid until the end of the frame.
            if (e.refA) DeliverSide(e.a, false, e.b);
            if (e.refB) DeliverSide(e.b, false, e.a);
        }
    }
    // Cleared after the loop has finished, as callbacks may append events until then. Lowering the
    // flag lets the next Step or Unregister start a delivery of its own.
    impl_->events.clear();
    impl_->delivering = false;
}

}  // namespace hideout
