/*
 * Keeps the placed navigation meshes of a world, answers queries against them and steps the
 * registered agents. A query moves its world-space points into an instance's local space, lets
 * Detour search there and turns the result back into world space. The instance list holds the
 * lasting strong references, while handles are weak, so erasing an entry is what invalidates them.
 * Queries are const but share each instance's dtNavMeshQuery and its node pool, so two threads
 * must not query the same instance at once.
 */
#include "engine/navigation/navigation_system.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_instance_state.h"

namespace hideout {
namespace {

// Sizes the polygon and corner buffers. A route needing more polygons is cut short, so its last
// polygon is not the goal and the path is reported as partial.
constexpr int kMaxPathPolys = 256;
// Search nodes available to each instance's query; a path search that runs out settles for the
// best polygon reached so far.
constexpr int kQueryNodes = 2048;
// How far from the mesh a query's start point may be (half extents, metres).
constexpr float kStartExtents[3] = {1.5f, 2.0f, 1.5f};

bool FiniteQuat(const quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Turns the polygon's area into the bit layout of the area masks: area 3 gives 1 << 3 = 8. A
// failed lookup gives 0, which matches no area.
int PolyMask(const NavMeshInstanceState& s, dtPolyRef ref) {
    unsigned char area = 0;
    if (dtStatusFailed(s.mesh->getPolyArea(ref, &area))) return 0;
    return 1 << area;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // The world destroys objects before systems; agents left over (a system owned elsewhere) forget it.
    for (NavMeshAgent* a : agents_) a->ForgetSystem();
}

NavigationSystem& NavigationSystem::Get(World& world) { return world.GetOrAddSystem<NavigationSystem>(); }

// Builds the whole state before listing it, so a failure leaves the system unchanged and the
// dropped state frees whatever Detour objects it had allocated.
NavMeshDataInstance NavigationSystem::AddNavMeshData(std::shared_ptr<const NavMeshData> data, const vec3& position,
                                                     const quat& rotation) {
    if (!data) {
        Log::Error("NavigationSystem.AddNavMeshData: the navigation data is null; nothing added");
        return {};
    }
    // The length test keeps a zero quaternion away from the normalize below, which would divide by
    // zero.
    if (!IsFinite(position) || !FiniteQuat(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Error(Str("NavigationSystem.AddNavMeshData '", data->Name(),
                       "': position or rotation is not finite; nothing added"));
        return {};
    }
    auto state = std::make_shared<NavMeshInstanceState>();
    state->system = this;
    state->data = data;
    state->tile = data->TileBytes();
    state->position = position;
    state->rotation = glm::normalize(rotation);
    state->inverseRotation = glm::inverse(state->rotation);
    state->mesh = dtAllocNavMesh();
    state->query = dtAllocNavMeshQuery();
    // The checks run in order: the query can only be initialised on a mesh that already loaded its
    // tile. Flags of 0 leave the tile bytes owned by the state's vector, so that vector must not
    // be resized or freed while the mesh exists.
    if (!state->mesh || !state->query || state->tile.empty() ||
        dtStatusFailed(state->mesh->init(state->tile.data(), int(state->tile.size()), 0)) ||
        dtStatusFailed(state->query->init(state->mesh, kQueryNodes))) {
        Log::Error(
            Str("NavigationSystem.AddNavMeshData '", data->Name(), "': the tile data is damaged; nothing added"));
        return {};
    }
    instances_.push_back(state);
    ++version_;
    return NavMeshDataInstance(state);
}

void NavigationSystem::RemoveNavMeshData(const NavMeshDataInstance& instance) {
    auto state = instance.State().lock();
    if (!state) {
        Log::Warning("NavigationSystem.RemoveNavMeshData: the navigation data was already removed (or never added)");
        return;
    }
    // A live handle can come from a different system, whose list this one must not touch.
    if (state->system != this) {
        Log::Warning("NavigationSystem.RemoveNavMeshData: the navigation data belongs to another world");
        return;
    }
    RemoveInstance(state.get());
}

void NavMeshDataInstance::Remove() {
    // The local strong reference keeps the state alive while RemoveInstance erases the list's own
    // reference to it.
    auto state = state_.lock();
    if (!state) {
        Log::Warning("NavMeshDataInstance.Remove: the navigation data was already removed (or never added)");
        return;
    }
    state->system->RemoveInstance(state.get());
}

void NavigationSystem::RemoveInstance(NavMeshInstanceState* state) {
    auto it = std::find_if(instances_.begin(), instances_.end(), [&](auto& p) { return p.get() == state; });
    // An unlisted state leaves the version alone, so agents are not prompted to retry placement
    // for nothing.
    if (it == instances_.end()) return;
    instances_.erase(it);  // agents holding it see their weak handle expire and go off-mesh
    ++version_;
}

void NavigationSystem::RemoveAllNavMeshData() {
    if (instances_.empty()) return;
    instances_.clear();
    ++version_;
}

// Asks each instance for its nearest polygon and keeps the closest by world distance; on a tie the
// earlier instance wins. The half extents lie along the instance's own axes, so the search box
// turns with a rotated mesh. All areas count here, whatever mask the calling query was given. When
// this returns false, `out` is left untouched.
bool NavigationSystem::FindPlacement(const vec3& worldPoint, const vec3& halfExtents, Placement& out) const {
    const dtQueryFilter filter = MakeNavFilter(kNavMeshAllAreas);
    bool found = false;
    for (const auto& inst : instances_) {
        const vec3 local = inst->ToLocal(worldPoint);
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour also reports success when the box holds no polygon, and a zero ref is the sign of
        // that.
        if (dtStatusFailed(inst->query->findNearestPoly(&local.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
            continue;
        const vec3 n{nearest[0], nearest[1], nearest[2]};
        const float d = glm::length(inst->ToWorld(n) - worldPoint);
        if (!found || d < out.distance) {
            found = true;
            out.instance = inst;
            out.polyRef = ref;
            out.localPosition = n;
            out.distance = d;
        }
    }
    return found;
}

bool NavigationSystem::SamplePosition(const vec3& point, float maxDistance, NavMeshHit& hit, int areaMask) const {
    // The fresh hit has infinite distance, so the first point in range is accepted and later ones
    // must be closer.
    hit = NavMeshHit{};
    if (!IsFinite(point) || !std::isfinite(maxDistance)) {
        Log::Warning("NavigationSystem.SamplePosition: point or maxDistance is not finite");
        return false;
    }
    if (maxDistance <= 0.0f) return false;
    const dtQueryFilter filter = MakeNavFilter(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    for (const auto& inst : instances_) {
        const vec3 local = inst->ToLocal(point);
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(inst->query->findNearestPoly(&local.x, ext, &filter, &ref, nearest)) || !ref) continue;
        const vec3 w = inst->ToWorld(vec3{nearest[0], nearest[1], nearest[2]});
        const float d = glm::length(w - point);
        // The search box reaches past the sphere at its corners: with maxDistance 2, a point
        // offset by (1.5, 1, 1.5) is inside the box but about 2.35 m away, so it is rejected.
        if (d <= maxDistance && d < hit.distance) {
            hit.hit = true;
            hit.position = w;
            hit.distance = d;
            hit.mask = PolyMask(*inst, ref);
            hit.normal = inst->DirectionToWorld(kUp);
        }
    }
    return hit.hit;
}

// Places the start on the nearest instance, finds the goal on that same instance, searches a
// polygon corridor and straightens it into corners. The path is cleared first and filled last, so
// a false return leaves it empty and PathInvalid.
bool NavigationSystem::CalculatePath(const vec3& from, const vec3& to, NavMeshPath& path, int areaMask) const {
    path.ClearCorners();
    if (!IsFinite(from) || !IsFinite(to)) {
        Log::Warning("NavigationSystem.CalculatePath: a point is not finite");
        return false;
    }
    Placement start;
    if (!FindPlacement(from, vec3{kStartExtents[0], kStartExtents[1], kStartExtents[2]}, start)) return false;
    const NavMeshInstanceState& inst = *start.instance;
    const dtQueryFilter filter = MakeNavFilter(areaMask);
    const vec3 localTo = inst.ToLocal(to);
    dtPolyRef endRef = 0;
    float endPos[3];
    const float nearExt[3] = {2.0f, 4.0f, 2.0f}, farExt[3] = {50.0f, 50.0f, 50.0f};
    // The wide box is tried only when the small one around the target finds no polygon that passes
    // the mask.
    if (dtStatusFailed(inst.query->findNearestPoly(&localTo.x, nearExt, &filter, &endRef, endPos)) || !endRef)
        if (dtStatusFailed(inst.query->findNearestPoly(&localTo.x, farExt, &filter, &endRef, endPos)) || !endRef)
            return false;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const float* startPos = &start.localPosition.x;
    if (dtStatusFailed(
            inst.query->findPath(start.polyRef, endRef, startPos, endPos, &filter, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    // When the goal cannot be reached, findPath still succeeds with a corridor to the polygon it
    // found closest to it.
    bool partial = polys[npolys - 1] != endRef;
    // Pulls the end point onto the last polygon reached, so the straightened path ends inside its
    // corridor.
    if (partial) inst.query->closestPointOnPoly(polys[npolys - 1], endPos, endPos, nullptr);

    float straight[kMaxPathPolys * 3];
    int nstraight = 0;
    if (dtStatusFailed(inst.query->findStraightPath(startPos, endPos, polys, npolys, straight, nullptr, nullptr,
                                                    &nstraight, kMaxPathPolys)) ||
        nstraight == 0)
        return false;
    path.corners.reserve(size_t(nstraight));
    for (int i = 0; i < nstraight; ++i)
        path.corners.push_back(inst.ToWorld(vec3{straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]}));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Returns true for blocked, not for reached. The hit is filled in both cases, with the stopping
// point or the target's place on the mesh.
bool NavigationSystem::Raycast(const vec3& source, const vec3& target, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    if (!IsFinite(source) || !IsFinite(target)) {
        Log::Warning("NavigationSystem.Raycast: a point is not finite");
        return false;
    }
    Placement start;
    if (!FindPlacement(source, vec3{kStartExtents[0], kStartExtents[1], kStartExtents[2]}, start)) {
        // Starting off the mesh counts as blocked at once.
        hit.hit = true;
        hit.position = source;
        hit.distance = 0.0f;
        return true;
    }
    const NavMeshInstanceState& inst = *start.instance;
    const dtQueryFilter filter = MakeNavFilter(areaMask);
    const vec3 s = start.localPosition;
    const vec3 e = inst.ToLocal(target);
    // Detour casts in the local xz plane, so a target straight above or below the start has no
    // direction to follow.
    if (glm::length(vec2(e.x - s.x, e.z - s.z)) < 1e-6f) {
        // A ray of no length reaches its target.
        hit.position = inst.ToWorld(s);
        hit.distance = 0.0f;
        hit.mask = PolyMask(inst, start.polyRef);
        return false;
    }
    float t = 0.0f, normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolys];
    int nvisited = 0;
    if (dtStatusFailed(
            inst.query->raycast(start.polyRef, &s.x, &e.x, &filter, &t, normal, visited, &nvisited, kMaxPathPolys)))
        return false;
    // Detour sets t to FLT_MAX when the ray reaches its end; otherwise t is the fraction covered.
    // With t = 0.25 on a 10 m ray, the wall is 2.5 m along.
    const bool blocked = t <= 1.0f;
    vec3 p = blocked ? s + (e - s) * t : e;
    // The target need not lie on the mesh, so the interpolated height may float above or below it.
    // The last polygon visited supplies the surface height; if that lookup fails, the interpolated
    // one stays.
    if (nvisited > 0) {
        float h = p.y;
        if (dtStatusSucceed(inst.query->getPolyHeight(visited[nvisited - 1], &p.x, &h))) p.y = h;
        hit.mask = PolyMask(inst, visited[nvisited - 1]);
    }
    hit.position = inst.ToWorld(p);
    // Measured in local space from the start's mesh point; an instance has no scale, so the length
    // is the same in the world.
    hit.distance = glm::length(p - s);
    hit.normal = blocked ? inst.DirectionToWorld(vec3{normal[0], normal[1], normal[2]}) : vec3{0.0f};
    hit.hit = blocked;
    return blocked;
}

bool NavigationSystem::FindClosestEdge(const vec3& point, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    if (!IsFinite(point)) {
        Log::Warning("NavigationSystem.FindClosestEdge: the point is not finite");
        return false;
    }
    Placement start;
    if (!FindPlacement(point, vec3{kStartExtents[0], kStartExtents[1], kStartExtents[2]}, start)) return false;
    const NavMeshInstanceState& inst = *start.instance;
    const dtQueryFilter filter = MakeNavFilter(areaMask);
    float dist = 0.0f, pos[3], normal[3];
    if (dtStatusFailed(inst.query->findDistanceToWall(start.polyRef, &start.localPosition.x, 1000.0f, &filter, &dist,
                                                      pos, normal)))
        return false;
    hit.hit = true;
    hit.position = inst.ToWorld(vec3{pos[0], pos[1], pos[2]});
    hit.normal = inst.DirectionToWorld(vec3{normal[0], normal[1], normal[2]});
    hit.distance = dist;
    // The mask describes the polygon under the start point, where the search began.
    hit.mask = PolyMask(inst, start.polyRef);
    return true;
}

NavMeshTriangulation NavigationSystem::CalculateTriangulation() const {
    NavMeshTriangulation out;
    for (const auto& inst : instances_) {
        const dtNavMesh& mesh = *inst->mesh;
        for (int ti = 0; ti < mesh.getMaxTiles(); ++ti) {
            const dtMeshTile* tile = mesh.getTile(ti);
            // A mesh can have tile slots that hold nothing; those have no header.
            if (!tile || !tile->header) continue;
            // Polygon indices count from the tile's own first vertex. With 40 vertices already
            // written, tile vertex 3 becomes index 43.
            const int base = int(out.vertices.size());
            for (int v = 0; v < tile->header->vertCount; ++v) {
                const float* p = &tile->verts[v * 3];
                out.vertices.push_back(inst->ToWorld(vec3{p[0], p[1], p[2]}));
            }
            for (int pi = 0; pi < tile->header->polyCount; ++pi) {
                const dtPoly& poly = tile->polys[pi];
                // Off-mesh connections are links between two points and have no surface to
                // triangulate.
                if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                // Fans the convex polygon out from its first vertex: five vertices give (0,1,2),
                // (0,2,3) and (0,3,4).
                for (int k = 2; k < poly.vertCount; ++k) {
                    int a = poly.verts[0], b = poly.verts[k - 1], c = poly.verts[k];
                    // Same winding as the bake's sources: clockwise seen from above.
                    const float* pa = &tile->verts[a * 3];
                    const float* pb = &tile->verts[b * 3];
                    const float* pc = &tile->verts[c * 3];
                    // The y part of the cross product of ab and ac. A negative value means the
                    // opposite winding, and swapping b and c turns it round; rotating into world
                    // space does not change it.
                    const float cy = (pb[2] - pa[2]) * (pc[0] - pa[0]) - (pb[0] - pa[0]) * (pc[2] - pa[2]);
                    if (cy < 0.0f) std::swap(b, c);
                    out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
                    out.areas.push_back(int(poly.getArea()));
                }
            }
        }
    }
    return out;
}

void NavigationSystem::UpdateAgents(float dt) {
    // A bad time step becomes zero rather than skipping the update, so agents are still stepped.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // Agents never call game code from Step, so the list cannot change under this loop.
    for (NavMeshAgent* agent : agents_) agent->Step(*this, dt);
}

void NavigationSystem::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::Animation) UpdateAgents(world.time.deltaTime);
}

void NavigationSystem::RegisterAgent(NavMeshAgent* agent) {
    // An agent listed twice would be stepped twice per update. The list holds raw pointers, so an
    // agent must unregister before it is destroyed.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationSystem::UnregisterAgent(NavMeshAgent* agent) {
    auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it != agents_.end()) agents_.erase(it);
}

}  // namespace hideout
