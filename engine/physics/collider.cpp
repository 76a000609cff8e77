/*
 * Ties colliders to the physics system and answers questions about their shape from the current
 * transform. Enabling a collider registers it with the world's Physics, and disabling or
 * destroying it unregisters it; Physics fills in and clears the slot and back pointer that the
 * calls here test. Box, sphere and capsule answers go through a Prim, while meshes are worked out
 * from their own vertices. Rigidbody moves simply write the transform, which the next sync picks
 * up.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace hideout {

using namespace physics_detail;

// Defined here, like the destructor, because the header only forward-declares ColliderBody and the
// unique_ptr needs the full type.
Collider::Collider() = default;

// A Physics that dies first clears physics_ and slot_, so a collider outliving it makes no call
// here.
Collider::~Collider() {
    if (physics_ && slot_ >= 0) physics_->Unregister(this, true);
}

void Collider::OnEnable() { Physics::Get(GetWorld()).Register(this); }

// A collider that is merely disabled keeps its body_ for the next enable; a dying one gives it up.
void Collider::OnDisable() {
    if (physics_) physics_->Unregister(this, !IsAlive());
}

void Collider::OnDestroy() {
    if (physics_) physics_->Unregister(this, true);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetGameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Prim Collider::CurrentPrim() const {
    // BuildPrim takes a non-const reference. Sizes and center are read fresh below; just the pose
    // may come from the last sync.
    auto& self = const_cast<Collider&>(*this);
    // While the chain has not changed since the last sync, the world pose worked out then stands
    // (a fresh walk up the chain gives the same values).
    if (body_ && body_->poseKnown && body_->poseStamp == GetTransform().LastChange())
        return BuildPrim(self, body_->key.pos, body_->key.rot, body_->key.lossy);
    return BuildPrim(self);
}

hideout::Bounds Collider::Bounds() const {
    if (Shape() != ShapeType::Mesh) return PrimBounds(CurrentPrim());
    // From the vertices, so it is right before the first sync too.
    auto& mc = static_cast<const MeshCollider&>(*this);
    const mat4 m = GetTransform().LocalToWorld();
    hideout::Bounds b;
    b.center = GetTransform().Position();
    bool first = true;
    for (const vec3& v : mc.Vertices()) {
        const vec3 w = vec3(m * vec4(v, 1.0f));
        if (first) {
            // The first vertex replaces the object's position, which would otherwise stretch the
            // box towards an origin far from the mesh.
            b.center = w;
            first = false;
        } else {
            b.Encapsulate(w);
        }
    }
    return b;
}

// A mesh is scanned triangle by triangle in world space, comparing squared distances. Without
// triangles the result is `point` itself.
vec3 Collider::ClosestPoint(const vec3& point) const {
    if (Shape() != ShapeType::Mesh) return physics_detail::ClosestPoint(CurrentPrim(), point);
    auto& mc = static_cast<const MeshCollider&>(*this);
    const mat4 m = GetTransform().LocalToWorld();
    const auto& v = mc.Vertices();
    const auto& idx = mc.Indices();
    vec3 best = point;
    float bestD = kInfinity;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const vec3 a = vec3(m * vec4(v[idx[i]], 1)), b = vec3(m * vec4(v[idx[i + 1]], 1)),
                   c = vec3(m * vec4(v[idx[i + 2]], 1));
        const vec3 q = ClosestOnTriangle(point, a, b, c);
        const float d = glm::dot(q - point, q - point);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

void MeshCollider::SetMesh(std::vector<vec3> vertices, std::vector<uint32_t> indices) {
    bool ok = indices.size() % 3 == 0;
    for (uint32_t i : indices)
        if (i >= vertices.size()) ok = false;
    for (const vec3& v : vertices)
        if (!IsFinite(v)) ok = false;
    if (!ok) {
        Log::Error(Str("MeshCollider on '", GetGameObject() ? GetGameObject()->name : std::string("?"),
                       "': indices must come in threes and name existing finite vertices; the mesh is left empty"));
        vertices.clear();
        indices.clear();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Raised for a rejected mesh too, so the next sync drops the old triangles. An unregistered
    // collider is not marked; Register does that later.
    ++version_;
    if (physics_) physics_->MarkPending(this);
}

vec3 Rigidbody::Position() const { return GetTransform().Position(); }
quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::MovePosition(const vec3& position) {
    if (!IsFinite(position)) {
        Log::Warning(Str("Rigidbody.MovePosition on '", GetGameObject()->name, "': non-finite position ignored"));
        return;
    }
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const quat& rotation) {
    // A quaternion of almost no length has no direction to normalise, so it is refused along with
    // non-finite ones.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
        Log::Warning(Str("Rigidbody.MoveRotation on '", GetGameObject()->name, "': bad rotation ignored"));
        return;
    }
    GetTransform().SetRotation(glm::normalize(rotation));
}

}  // namespace hideout
