#pragma once
// RadarController: the seeker's field of view drawn as a flat fan around a target, cut short by
// walls and doors. Rebuilt every other frame into one dynamic mesh that is refilled in place;
// the fan carries disc texture coordinates so a radial shader can fade it outwards.
// The fan's vertices are world positions: its object sits at the origin, unrotated, unscaled.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class GameObject;
class Mesh;
class MeshFilter;

class RadarController : public Component {
public:
    Ref<GameObject> target;      // the fan follows this object's position and heading
    vec3 offset{0.0f};           // added to the target's position: the fan's centre
    Ref<MeshFilter> meshHolder;  // receives the generated mesh
    float radius = 1.0f;         // fan radius and ray length
    float offsetAngle = 0.0f;    // [deg] turns the fan against the target's heading
    float fov = 90.0f;           // [deg] full opening angle
    int resolution = 1;          // triangles; resolution + 1 rays

    LayerMask blockLayermask = 0;  // "Wall" and "Door"
    float deltaAngle = 0.0f;       // [deg] between neighbouring rays
    std::shared_ptr<Mesh> mesh;
    std::vector<vec3> vertices;  // ray ends 0..resolution, centre last
    std::vector<vec2> texCoords;
    std::vector<uint32_t> indices;
    int frameCount = 0;

    void Start() override;
    void Update() override;

    // Casts the rays and refills the mesh now (the frame step calls it on odd frames).
    void Rebuild();
    bool IsReady() const { return mesh != nullptr; }
};

}  // namespace hideout
