/*
 * Casts an arc of rays from a point at the target and joins their ends into a triangle fan. Start
 * sizes the working arrays and writes the triangle list, which stays the same from then on; Update
 * calls Rebuild, which fills in the ray ends and copies the arrays into the shared mesh.
 * resolution and fov must be set before Start and left alone afterwards, because the array sizes
 * and deltaAngle are worked out there once. The target, offset, radius and offsetAngle are read
 * afresh on each rebuild.
 */
#include "game/vision/radar_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace hideout {

void RadarController::Start() {
    blockLayermask = GetWorld().layers.GetMask({"Wall", "Door"});
    if (resolution < 1) {
        Log::Warning(
            Str("RadarController '", GetGameObject()->name, "': resolution ", resolution, " is below 1; using 1"));
        resolution = 1;
    }
    deltaAngle = fov / float(resolution);

    mesh = std::make_shared<Mesh>();
    mesh->name = "Radar fan";
    mesh->MarkDynamic();
    if (MeshFilter* holder = meshHolder.Get())
        holder->mesh = mesh;
    else
        Log::Warning(
            Str("RadarController '", GetGameObject()->name, "' has no mesh holder; the fan is built but not shown"));

    // One more ray than triangles, plus the centre: resolution 30 gives 31 ray ends, 32 vertices
    // with the centre at index 31, and 90 indices.
    const size_t count = size_t(resolution) + 2;
    vertices.assign(count, vec3(0.0f));
    texCoords.assign(count, vec2(0.5f));
    indices.assign(size_t(resolution) * 3, 0);
    const uint32_t centre = uint32_t(count - 1);
    for (int i = 0; i < resolution; ++i) {
        // The far ray end comes before the near one, so the cross product of the triangle's edges
        // points up.
        indices[size_t(i) * 3 + 0] = centre;
        indices[size_t(i) * 3 + 1] = uint32_t(i + 1);
        indices[size_t(i) * 3 + 2] = uint32_t(i);
    }
    // Reserve the mesh's own arrays once so every refill copies into the same storage.
    mesh->vertices.reserve(count);
    mesh->uv.reserve(count);
    mesh->indices.reserve(indices.size());
}

void RadarController::Update() {
    ++frameCount;
    // The counter is 1 on the first call, so the fan is built at once.
    if (frameCount % 2 == 0) return;
    Rebuild();
}

void RadarController::Rebuild() {
    if (!mesh) return;
    GameObject* t = target.Get();
    if (!t) {
        // The seeker went away: show nothing rather than a stale fan.
        if (!mesh->vertices.empty()) mesh->Clear();
        return;
    }
    const Transform& tr = t->GetTransform();
    const vec3 c = tr.Position() + offset;
    const size_t last = vertices.size() - 1;
    vertices[last] = c;
    texCoords[last] = vec2(0.5f, 0.5f);

    mesh->Clear();

    // Angles here run in the ground plane from +x towards +z; the heading runs from +z towards +x.
    const float yaw = tr.EulerAngles().y;
    // The 90 turns a heading into an angle from +x. With yaw 0, fov 90 and no offsetAngle the rays
    // run from 45 to 135 degrees, centred on +z.
    const float a0 = offsetAngle + (90.0f - yaw - fov * 0.5f);
    Physics& physics = Physics::Get(GetWorld());
    RaycastHit hit;
    for (int i = 0; i <= resolution; ++i) {
        const float a = (a0 + deltaAngle * float(i)) * 0.017453292f;
        const vec3 dir(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        vec3 p;
        // A zero radius casts nothing and collapses the fan onto its centre; inv is then 0 to
        // avoid a division by zero.
        if (radius > 0.0f && physics.Raycast(c, dir, hit, radius, blockLayermask))
            p = hit.point;
        else
            p = c + dir;
        const float inv = radius != 0.0f ? 1.0f / radius : 0.0f;
        // Distance from the centre becomes distance from (0.5, 0.5): with radius 4, a hit 2 units
        // along +x gives u = 0.75, an unblocked ray 1.0.
        texCoords[size_t(i)] = vec2(0.5f + (p.x - c.x) * inv * 0.5f, 0.5f + (p.z - c.z) * inv * 0.5f);
        vertices[size_t(i)] = p;
    }

    mesh->vertices.assign(vertices.begin(), vertices.end());
    mesh->uv.assign(texCoords.begin(), texCoords.end());
    mesh->indices.assign(indices.begin(), indices.end());
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

}  // namespace hideout
