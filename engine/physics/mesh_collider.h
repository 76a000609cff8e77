#pragma once
// MeshCollider: a static triangle mesh in the object's local space (level geometry). Triangles
// are solid from both sides; a mesh has no inside.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace hideout {

class MeshCollider : public Collider {
public:
    // Replaces the mesh; `indices` holds three vertex indices per triangle. Bad indices are
    // logged and the mesh is left empty.
    void SetMesh(std::vector<vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<vec3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int TriangleCount() const { return int(indices_.size() / 3); }
    // Grows with every SetMesh; the physics system rebuilds its copy when it changes.
    uint32_t MeshVersion() const { return version_; }
    ShapeType Shape() const override { return ShapeType::Mesh; }

private:
    std::vector<vec3> vertices_;
    std::vector<uint32_t> indices_;
    uint32_t version_ = 0;
};

}  // namespace hideout
