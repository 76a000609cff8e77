#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_impl.h"

namespace hideout {

using namespace physics_detail;

struct physics_detail::MoverAccess {
    static bool Ray(Physics& p, const vec3& o, const vec3& d, float len, LayerMask mask, const Transform* exclude,
                    RaycastHit& hit) {
        return p.RaycastExcluding(o, d, len, mask, exclude, hit);
    }
};

namespace {

constexpr int kMaxSlideIterations = 5;
constexpr int kMaxRecoveryIterations = 4;

// What the mover may touch: solid colliders of layers its own layer collides with, outside its
// own hierarchy.
bool Blocks(const ColliderBody* b, LayerMask collideMask, const Transform* self) {
    if (b->trigger || !(collideMask & (1u << uint32_t(b->layer)))) return false;
    return !b->collider->GetTransform().IsChildOf(self);
}

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    LayerMask collideMask = kAllLayers;
    const Transform* self = nullptr;
    vec3 dir{0.0f};
    bool hit = false;
    vec3 normal{0.0f}, point{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), collideMask, self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        vec3 n = Glm(normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        const float l = glm::length(n);
        if (!(l > 1e-6f)) return m_closestHitFraction;
        n /= l;
        // Surfaces we touch while moving away from them or along them do not stop the move.
        if (glm::dot(n, dir) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = n;
        point = Glm(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

struct MoverContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* me = nullptr;
    LayerMask collideMask = kAllLayers;
    const Transform* self = nullptr;
    float deepest = 0;
    vec3 push{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != me && Blocks(BodyOf(o), collideMask, self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const float d = cp.getDistance();
        if (d >= deepest) return 0;
        vec3 n = Glm(cp.m_normalWorldOnB);  // on B, pointing towards A
        if (b->getCollisionObject() == me) n = -n;
        if (!IsFinite(n)) return 0;
        deepest = d;
        push = n * -d;
        return 0;
    }
};

struct Mover {
    btCollisionWorld* world;
    btCapsuleShape* shape;
    LayerMask collideMask;
    const Transform* self;
    float skin;
    float cosLimit;

    bool Sweep(const vec3& from, const vec3& dir, float dist, float& hitDist, vec3& n, vec3& point) const {
        MoverSweep cb;
        cb.collideMask = collideMask;
        cb.self = self;
        cb.dir = dir;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(Bt(from));
        b.setOrigin(Bt(from + dir * dist));
        world->convexSweepTest(shape, a, b, cb);
        if (!cb.hit) return false;
        hitDist = cb.m_closestHitFraction * dist;
        n = cb.normal;
        point = cb.point;
        return true;
    }

    // Whether the capsule at `pos` cuts into something it collides with (a hair of overlap is
    // allowed: resting contact is not penetration).
    bool Penetrating(const vec3& pos) const {
        const float r = shape->getRadius() - 1e-3f;
        if (r <= 0) return false;
        const Prim cap = CapsulePrim(pos, r, shape->getHalfHeight(), 1, quat(1, 0, 0, 0));
        struct Query : btBroadphaseAabbCallback {
            const Mover* m;
            const Prim* cap;
            bool found = false;
            bool process(const btBroadphaseProxy* proxy) override {
                if (found) return false;
                auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
                if (Blocks(b, m->collideMask, m->self) && Overlap(b->prim, *cap)) found = true;
                return !found;
            }
        } q;
        q.m = this;
        q.cap = &cap;
        const Bounds bb = PrimBounds(cap);
        world->getBroadphase()->aabbTest(Bt(bb.Min()), Bt(bb.Max()), q);
        return q.found;
    }

    void Recover(vec3& pos) const {
        btCollisionObject probe;
        probe.setCollisionShape(shape);
        for (int i = 0; i < kMaxRecoveryIterations; ++i) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(Bt(pos));
            probe.setWorldTransform(t);
            MoverContacts cb;
            cb.me = &probe;
            cb.collideMask = collideMask;
            cb.self = self;
            cb.deepest = -1e-4f;
            world->contactTest(&probe, cb);
            if (glm::dot(cb.push, cb.push) <= 0) return;
            pos += cb.push * 1.001f;
        }
    }

    Physics* physics;
    bool edgeLanding = false;  // set while trying to climb a step

    // The rounded bottom meets a step's edge at a steep angle; what counts is the surface just
    // beyond the edge, found by a short ray down next to the contact.
    bool OnWalkableEdge(const vec3& point, const vec3& n) const {
        vec3 away(-n.x, 0, -n.z);
        const float l = glm::length(away);
        if (n.y <= 0 || l < 1e-6f) return false;
        away /= l;
        RaycastHit hit;
        const vec3 from = point + away * 0.02f + vec3(0, 0.05f, 0);
        return MoverAccess::Ray(*physics, from, vec3(0, -1, 0), 0.1f, collideMask, self, hit) &&
               hit.normal.y >= cosLimit && std::abs(hit.point.y - point.y) < 0.02f;
    }

    enum class Pass { Up, Side, Down };

    // Collide and slide along `disp`. Returns true when something was hit; `landed` reports a
    // walkable surface met by the down pass, `steep` a surface the side pass treated as a wall.
    bool Slide(vec3& pos, const vec3& disp, Pass pass, bool& landed, bool& steep) const {
        vec3 remaining = disp;
        bool any = false;
        for (int iter = 0; iter < kMaxSlideIterations; ++iter) {
            const float len = glm::length(remaining);
            if (len < 1e-6f) break;
            const vec3 dir = remaining / len;
            float hitDist;
            vec3 n, point;
            if (!Sweep(pos, dir, len + skin, hitDist, n, point)) {
                pos += remaining;
                break;
            }
            // Keep a skin width from what was hit; on the way down that may mean rising back to
            // the skin gap (resting height stays the same wherever the capsule came from).
            const float move = std::clamp(hitDist - skin, pass == Pass::Down ? -skin : 0.0f, len);
            pos += dir * move;
            const vec3 rest = dir * (len - move);
            any = true;
            if (pass == Pass::Up) break;
            if (pass == Pass::Down) {
                if (n.y >= cosLimit || (edgeLanding && OnWalkableEdge(point, n))) {
                    landed = true;
                    break;
                }
            } else if (n.y < cosLimit) {
                // Too steep to walk up (or a wall): it blocks horizontally only.
                steep = true;
                n.y = 0;
                const float l = glm::length(n);
                if (l < 1e-6f) break;
                n /= l;
            }
            remaining = rest - n * glm::dot(rest, n);
            if (glm::dot(remaining, disp) <= 0) break;
        }
        return any;
    }
};

}  // namespace

CollisionFlags CharacterController::Move(const vec3& motion) {
    if (!IsAlive() || !GetGameObject()) return CollisionFlags::None;
    if (!IsFinite(motion)) {
        Log::Warning(Str("CharacterController.Move on '", GetGameObject()->name, "': non-finite motion ignored"));
        return CollisionFlags::None;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(Str("CharacterController.Move on '", GetGameObject()->name, "': the controller is not active"));
        return CollisionFlags::None;
    }
    World& world = GetWorld();
    const float dt = world.time.deltaTime;
    if (glm::length(motion) < minMoveDistance) {
        velocity = vec3(0.0f);
        return CollisionFlags::None;
    }
    Physics& physics = Physics::Get(world);
    physics.Sync(false);
    PhysicsImpl& impl = physics.Impl();

    Transform& t = GetTransform();
    const vec3 start = t.Position() + center;
    if (!IsFinite(start)) {
        if (!loggedBadPosition_)
            Log::Error(Str("CharacterController.Move on '", GetGameObject()->name,
                           "': non-finite position; moves are ignored until it is finite again"));
        loggedBadPosition_ = true;
        return CollisionFlags::None;
    }
    loggedBadPosition_ = false;
    const float r = std::max(radius, 1e-4f);
    const float halfHeight = std::max(height * 0.5f, r);
    btCapsuleShape shape(r, 2.0f * (halfHeight - r));
    const float limit = std::clamp(slopeLimit, 0.0f, 90.0f);
    Mover mover{&impl.world,
                &shape,
                physics.CollisionMask(GetGameObject()->Layer()),
                &t,
                std::max(skinWidth, 1e-4f),
                std::cos(glm::radians(limit)) - 1e-4f,
                &physics};

    vec3 pos = start;
    if (mover.Penetrating(pos)) mover.Recover(pos);

    const vec3 horizontal(motion.x, 0.0f, motion.z);
    const bool movesSideways = glm::dot(horizontal, horizontal) > 1e-12f;

    struct Attempt {
        vec3 pos;
        CollisionFlags flags = CollisionFlags::None;
        bool landed = false, steep = false;
    };
    // Up (the rise of the motion, or the step height to climb over), sideways with sliding,
    // then down (the fall of the motion plus the height climbed, so it lands on the step).
    auto attempt = [&](float step) {
        Attempt a{pos};
        float lifted = 0;
        const float up = std::max(motion.y, 0.0f) + step;
        if (up > 0) {
            const float before = a.pos.y;
            bool unused = false;
            if (mover.Slide(a.pos, vec3(0, up, 0), Mover::Pass::Up, unused, unused) && motion.y > 0)
                a.flags |= CollisionFlags::Above;
            lifted = std::min(a.pos.y - before, step);
        }
        if (movesSideways && mover.Slide(a.pos, horizontal, Mover::Pass::Side, a.landed, a.steep) && a.steep)
            a.flags |= CollisionFlags::Sides;
        const float down = std::max(-motion.y, 0.0f) + lifted;
        if (down > 0) {
            const vec3 before = a.pos;
            bool downSteep = false;
            const bool hit = mover.Slide(a.pos, vec3(0, -down, 0), Mover::Pass::Down, a.landed, downSteep);
            if (hit && (a.landed || a.pos.y > before.y - down + 1e-5f)) a.flags |= CollisionFlags::Below;
        }
        return a;
    };
    // The plain move first; only when something steep stopped it, try again stepping over it and
    // keep that if it got further and stands on walkable ground.
    Attempt best = attempt(0.0f);
    const float step = std::clamp(stepOffset, 0.0f, 2 * halfHeight);
    // Cheap exact probe first: if the capsule lifted by the step height would still cut into
    // what is ahead, it is a wall and the swept retry is skipped.
    auto stepCouldHelp = [&] {
        const vec3 ahead = glm::normalize(horizontal) * (mover.skin + 0.02f);
        return !mover.Penetrating(best.pos + vec3(0, step + 1e-3f, 0) + ahead);
    };
    if (best.steep && step > 0 && motion.y <= 0 && isGrounded && stepCouldHelp()) {
        mover.edgeLanding = true;
        Attempt stepped = attempt(step);
        mover.edgeLanding = false;
        const vec3 hBest(best.pos.x - pos.x, 0, best.pos.z - pos.z),
            hStep(stepped.pos.x - pos.x, 0, stepped.pos.z - pos.z);
        const vec3 along = glm::normalize(horizontal);
        if (stepped.landed && glm::dot(hStep, along) > glm::dot(hBest, along) + 1e-4f) best = stepped;
    }
    // A grounded walk that left the ground (down a slope or a low step) follows the ground down
    // by up to the step height instead of taking off.
    if (!best.landed && isGrounded && motion.y <= 0 && movesSideways && step > 0) {
        float hitDist;
        vec3 n, point;
        if (mover.Sweep(best.pos, vec3(0, -1, 0), step + mover.skin, hitDist, n, point) && n.y >= mover.cosLimit) {
            best.pos.y -= std::max(hitDist - mover.skin, 0.0f);
            best.landed = true;
            best.flags |= CollisionFlags::Below;
        }
    }
    pos = best.pos;
    const CollisionFlags flags = best.flags;
    const bool landed = best.landed;

    collisionFlags = flags;
    isGrounded = Any(flags & CollisionFlags::Below) && landed;
    velocity = dt > 0 ? (pos - start) / dt : vec3(0.0f);
    // The move lists this transform: the next query resyncs this hierarchy alone.
    if (pos != start) t.SetPosition(t.Position() + (pos - start));
    return flags;
}

bool CharacterController::SimpleMove(const vec3& speed) {
    if (!IsFinite(speed)) {
        Log::Warning(Str("CharacterController.SimpleMove on '", GetGameObject()->name, "': non-finite speed ignored"));
        return isGrounded;
    }
    const float dt = GetWorld().time.deltaTime;
    if (dt <= 0) return isGrounded;
    const vec3 g = Physics::Get(GetWorld()).gravity;
    if (isGrounded) fallSpeed_ = 0;
    fallSpeed_ += glm::length(g) * dt;
    const vec3 down = glm::length(g) > 0 ? glm::normalize(g) : vec3(0.0f);
    Move(vec3(speed.x, 0.0f, speed.z) * dt + down * (fallSpeed_ * dt));
    return isGrounded;
}

}  // namespace hideout
