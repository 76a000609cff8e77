#pragma once
// Mesh: vertex data (positions, normals, texture coordinates, colours) and triangle indices,
// optionally split into submeshes (one per material slot). Kept on the CPU; the renderer uploads
// it when its revision changes. Run-time meshes call MarkDynamic() and are refilled in place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace hideout {

struct SubMesh {
    uint32_t indexStart = 0;  // first index in `indices`
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<vec3> vertices;
    std::vector<vec3> normals;      // empty = none (the shader gets up)
    std::vector<vec2> uv;           // empty = (0, 0)
    std::vector<Color> colors;      // empty = white
    std::vector<uint32_t> indices;  // triangles
    // Empty = one submesh covering all indices.
    std::vector<SubMesh> subMeshes;

    // Streams the buffers for frequent refills (a hint for the GPU upload).
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }
    // Call after editing the arrays so the renderer uploads again (the setters below do it).
    void MarkChanged() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    // Unique id of this mesh for GPU caches.
    uint64_t Id() const { return id_; }

    void Clear();
    // Per-vertex normals averaged from the triangles that share each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Splits shared vertices so every triangle gets its own face normal (the low-poly look).
    void MakeFlatShaded();
    const Bounds& GetBounds() const { return bounds_; }
    int SubMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    size_t TriangleCount() const { return indices.size() / 3; }
    // True when the arrays agree in size and every index is in range (logged otherwise).
    bool Validate() const;

    // Revision check used by the GPU backend: true once per change.
    bool UploadIfChanged(uint64_t& uploadedRevision) const {
        if (uploadedRevision == revision_) return false;
        uploadedRevision = revision_;
        return true;
    }

private:
    uint64_t id_;
    uint64_t revision_ = 1;
    bool dynamic_ = false;
    Bounds bounds_;
};

// Built-in low-poly primitives, centred on the origin, y up, unit-sized by default.
// Box, cone and cylinder sides are flat-shaded; sphere and capsule are smooth with few segments.
struct Primitives {
    static std::shared_ptr<Mesh> Box(vec3 size = vec3(1.0f));
    // Plane in XZ facing up; `subdivisions` quads per side.
    static std::shared_ptr<Mesh> Plane(vec2 size = vec2(10.0f), int subdivisions = 1);
    // Quad in XY facing -z (towards a default camera), size 1.
    static std::shared_ptr<Mesh> Quad(vec2 size = vec2(1.0f));
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4);
};

}  // namespace hideout
