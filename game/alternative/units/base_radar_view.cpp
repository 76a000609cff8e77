/*
 * Gives a unit a field of view that obstacles cut short, drawn as a mesh and used to find victims.
 * Build() prepares the full shape; UpdateClipping() then casts a ray to each outer vertex, at most
 * every second frame, and pulls the vertices whose rays hit something back to the hit.
 * GetSeenVictim() casts along those shortened rays, so a wall hides a victim and the answer rests
 * on the latest clipping. The clipping rays are skipped while the pose and the obstacles stay the
 * same.
 */
#include "game/alternative/units/base_radar_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/log.h"
#include "game/alternative/core/random_util.h"

namespace hideout::alt {

namespace {

// Equal but for float noise: a hit distance found again on an unmoved wall.
bool Approximately(float a, float b) {
    // The tolerance is 0.00001 up to a size of 10 and a millionth of the larger value beyond, so
    // 0.00002 at 20.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

vec3 Apply(const mat4& m, const vec3& p) { return vec3(m * vec4(p, 1.0f)); }

}  // namespace

BaseRadarView::BaseRadarView() = default;
BaseRadarView::~BaseRadarView() = default;

void BaseRadarView::OnEnable() {
    if (!IsBuilt()) Build();
}

void BaseRadarView::LateUpdate() {
    // Clips every second frame: with _isEven true in the odd ones, with false in the even ones.
    // Build() draws the value at random, which spreads the radars over both.
    const bool oddFrame = GetWorld().time.frameCount % 2 == 1;
    if (_isEven != oddFrame) return;
    UpdateClipping();
}

std::string BaseRadarView::Describe() const {
    const GameObject* own = GetGameObject();
    const Transform* parent = own->GetTransform().Parent();
    return parent ? Str("'", own->name, "' of '", parent->GetGameObject()->name, "'") : Str("'", own->name, "'");
}

void BaseRadarView::Build() {
    ValidateLayout();
    // Entry 0 is the centre and entries 1 to RayCount() are the ray ends; all the arrays below
    // share this numbering, so their sizes must match.
    const size_t n = size_t(RayCount()) + 1;
    _vertices.assign(n, vec3(0.0f));
    _uvs.assign(n, vec2(0.0f));
    std::vector<uint32_t> triangles;
    BuildShape(triangles);
    _distances.assign(n, 0.0f);
    for (size_t i = 1; i < n; ++i) _distances[i] = glm::length(_vertices[i]);
    _tempDistances.assign(n, 0.0f);
    _tempUvs.assign(n, vec2(0.0f));
    _linecastDistances.assign(n, 0.0f);
    _rayEnds.assign(n, vec3(0.0f));
    // The cut shape starts as the full one, so GetSeenVictim() has whole rays before the first
    // clipping.
    _tempVertices = _vertices;

    _layerMask = LayerUtils::GetRadarAllLayerMask();
    _victimLayerMask = LayerUtils::GetVictimLayerMask();
    _isEven = RandomUtil::RandomBool();

    _mesh = std::make_shared<Mesh>();
    _mesh->name = GetGameObject()->name;
    _mesh->MarkDynamic();
    _mesh->vertices = _vertices;
    _mesh->uv = _uvs;
    _mesh->indices = std::move(triangles);
    _mesh->RecalculateBounds();
    _mesh->MarkChanged();
    if (!_meshHolder && !_meshRenderer) _meshHolder = GetGameObject()->GetComponent<MeshFilter>();
    if (!_meshHolder && !_meshRenderer)
        Log::Warning(Str("Radar view ", Describe(), " has no mesh holder or renderer: it sees but is not drawn"));
    HandMeshToHolder();
}

void BaseRadarView::HandMeshToHolder() {
    if (MeshFilter* holder = _meshHolder.Get()) {
        if (holder->mesh != _mesh) holder->mesh = _mesh;
    } else if (MeshRenderer* renderer = _meshRenderer.Get()) {
        if (renderer->mesh != _mesh) renderer->mesh = _mesh;
    }
}

void BaseRadarView::WriteMesh() {
    // Same sizes as at the build: the copies reuse the mesh's storage.
    std::copy(_tempVertices.begin(), _tempVertices.end(), _mesh->vertices.begin());
    std::copy(_tempUvs.begin(), _tempUvs.end(), _mesh->uv.begin());
    _mesh->RecalculateBounds();
    _mesh->MarkChanged();
    HandMeshToHolder();
}

// Lists the colliders that may cut the view, sorted by id. False means that they did not all fit;
// the caller must then cast the rays and cannot compare with the last pass.
bool BaseRadarView::GatherObstacles(Physics& physics, const mat4& pose, const vec3& origin) {
    const int found = OverlapArea(physics, region_, pose, overlapBuffer_);
    obstacleCount_ = 0;
    for (int i = 0; i < found; ++i) {
        const Collider* c = overlapBuffer_[size_t(i)];
        const bool mesh = c->Shape() == Collider::ShapeType::Mesh;
        // A ray never reports a box, sphere or capsule it starts in (the unit's own body), so
        // such a collider cannot cut the view.
        if (!mesh && c->ClosestPoint(origin) == origin) continue;
        if (obstacleCount_ == kMaxObstacles) return false;
        Obstacle& o = obstacles_[size_t(obstacleCount_++)];
        o.id = c->InstanceId();
        o.version = physics.ColliderVersion(*c);  // the area test has just synced the world
    }
    if (found > kMaxObstacles) return false;
    // The broadphase may report the same colliders in another order.
    std::sort(obstacles_.begin(), obstacles_.begin() + obstacleCount_,
              [](const Obstacle& a, const Obstacle& b) { return a.id < b.id; });
    return true;
}

void BaseRadarView::GatherAround(Physics& physics, const mat4& pose, const vec3& origin, LayerMask mask,
                                 PhysicsRegion& region) {
    // One box around the area, the origin and every full ray end, so a single gathered region
    // holds what the area test and the rays can meet. The world-space ends are kept in _rayEnds
    // for UpdateClipping().
    vec3 lo, hi;
    AreaBox(pose, lo, hi);
    lo = glm::min(lo, origin);
    hi = glm::max(hi, origin);
    for (int i = 1, rays = RayCount(); i <= rays; ++i) {
        const vec3 end = Apply(pose, _vertices[size_t(i)]);
        _rayEnds[size_t(i)] = end;
        lo = glm::min(lo, end);
        hi = glm::max(hi, end);
    }
    physics.GatherRegion(lo, hi, region, mask);
}

bool BaseRadarView::SameAsLastCast(const mat4& pose) const {
    // Poses are compared exactly, and the lists entry by entry, which works because
    // GatherObstacles() sorted both.
    if (!lastCastKnown_ || pose != lastPose_ || obstacleCount_ != lastObstacleCount_) return false;
    for (int i = 0; i < obstacleCount_; ++i) {
        const Obstacle& a = obstacles_[size_t(i)];
        const Obstacle& b = lastObstacles_[size_t(i)];
        if (a.id != b.id || a.version != b.version) return false;
    }
    return true;
}

void BaseRadarView::RememberCast(const mat4& pose) {
    lastPose_ = pose;
    lastObstacles_ = obstacles_;
    lastObstacleCount_ = obstacleCount_;
    lastCastKnown_ = true;
}

void BaseRadarView::UpdateClipping() {
    if (!IsBuilt()) return;
    HandMeshToHolder();
    const mat4 pose = GetTransform().LocalToWorld();
    const vec3 origin = Apply(pose, vec3(0.0f));
    const int rays = RayCount();
    Physics& physics = Physics::Get(GetWorld());
    GatherAround(physics, pose, origin, _layerMask, region_);

    // The area test: with no obstacle around and nothing cut last time, the full shape stands.
    const bool complete = GatherObstacles(physics, pose, origin);
    // Still the distances of the previous pass: a sum above 0 means some ray was cut, so the rays
    // must be cast once more to restore the full shape after the obstacles have gone.
    float clippedSum = 0.0f;
    for (float d : _linecastDistances) clippedSum += d;
    if (complete && obstacleCount_ == 0 && clippedSum <= 0.0f) return;
    // Nothing that the rays could meet has changed since they were cast.
    if (complete && SameAsLastCast(pose)) return;
    if (complete)
        RememberCast(pose);
    else
        lastCastKnown_ = false;

    bool changed = false;
    RaycastHit hit;
    for (int i = 1; i <= rays; ++i) {
        const size_t k = size_t(i);
        ++linecastCount_;
        const float d = physics.Linecast(region_, origin, _rayEnds[k], hit) ? hit.distance : 0.0f;
        _linecastDistances[k] = d;
        // Compared with the distance last taken over, not the last one cast, so slow drift adds up
        // until it counts: steps of 0.000004 pass the 0.00001 limit at the third.
        if (!Approximately(d, _tempDistances[k])) {
            _tempDistances[k] = d;
            changed = true;
        }
    }
    if (!changed) return;

    for (int i = 1; i <= rays; ++i) {
        const size_t k = size_t(i);
        const float d = _linecastDistances[k];
        // A ray 5 long that hits at 2 keeps 2 / 5 = 0.4 of its vertex. With no hit (0), or one at
        // the full length or beyond, the vertex returns to its uncut place.
        if (d > 0.0f && d < _distances[k]) {
            _tempVertices[k] = _vertices[k] * (d / _distances[k]);
            _tempUvs[k] = ClippedUv(_tempVertices[k]);
        } else {
            _tempVertices[k] = _vertices[k];
            _tempUvs[k] = _uvs[k];
        }
    }
    _tempUvs[0] = CentreUv();
    WriteMesh();
}

Collider* BaseRadarView::GetSeenVictim() {
    if (!IsBuilt()) return nullptr;
    const mat4 pose = GetTransform().LocalToWorld();
    const vec3 origin = Apply(pose, vec3(0.0f));
    Physics& physics = Physics::Get(GetWorld());
    // The cut rays lie within the full ones: one region serves the area test and every ray.
    GatherAround(physics, pose, origin, _victimLayerMask, victimRegion_);
    if (victimRegion_.Count() == 0 || !CheckArea(physics, victimRegion_, pose)) return nullptr;
    RaycastHit hit;
    // The first ray in index order that meets a victim decides, even if a later one would meet a
    // nearer one.
    for (int i = FirstSeeingRay(); i <= LastSeeingRay(); ++i)
        if (physics.Linecast(victimRegion_, origin, Apply(pose, _tempVertices[size_t(i)]), hit)) return hit.collider;
    return nullptr;
}

vec3 BaseRadarView::Convert(const vec3& v) const { return GetTransform().TransformPoint(v); }

}  // namespace hideout::alt
