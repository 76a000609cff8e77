// Meshes and primitives: consistent winding, outward normals, bounds, validation.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace hideout {
namespace {

// Builds meshes on the CPU and checks their geometry, their validation and their change tracking.
// Each primitive is tested triangle by triangle against a point behind its surface, so one loop
// covers solids and flat shapes alike. Change tracking rests on a revision number that MarkChanged
// and MakeFlatShaded raise and that UploadIfChanged compares with the number its caller keeps.
TEST(Primitives, EveryTriangleWindsClockwiseFromOutsideWithOutwardNormals) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        vec3 inside;  // a point inside the solid (or below the flat ones)
        vec3 size;    // expected bounds size
    } cases[] = {
        {"box", Primitives::Box(vec3(1, 2, 3)), vec3(0), vec3(1, 2, 3)},
        {"plane", Primitives::Plane(vec2(4, 6), 3), vec3(0, -1, 0), vec3(4, 0, 6)},
        {"quad", Primitives::Quad(), vec3(0, 0, 1), vec3(1, 1, 0)},
        {"cylinder", Primitives::Cylinder(0.5f, 2, 8), vec3(0), vec3(1, 2, 1)},
        {"cone", Primitives::Cone(0.5f, 1, 8), vec3(0, 0.3f, 0), vec3(1, 1, 1)},
        {"sphere", Primitives::Sphere(0.5f, 8, 6), vec3(0), vec3(1, 1, 1)},
        {"capsule", Primitives::Capsule(0.5f, 2, 12, 3), vec3(0), vec3(1, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_TRUE(m.Validate());
        ASSERT_GT(m.TriangleCount(), 0u);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                       cc = m.vertices[m.indices[i + 2]];
            // In left-handed axes this cross product points to the side from which a, b, cc run
            // clockwise: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), which is up.
            const vec3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-8f) continue;  // degenerate pole triangles
            // Runs from the inner point to the triangle's centre; the shapes are convex, so it
            // leans outwards and a positive dot product means facing out.
            const vec3 out = (a + b + cc) / 3.0f - c.inside;
            EXPECT_GT(glm::dot(face, out), 0.0f) << "triangle " << i / 3 << " faces inwards";
            EXPECT_GT(glm::dot(m.normals[m.indices[i]], out), 0.0f) << "normal of triangle " << i / 3;
        }
        const vec3 size = m.GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    }
}

TEST(Mesh, RecalculatedAndFlatNormalsFollowTheTriangles) {
    auto m = Primitives::Sphere(1.0f, 8, 4);
    const size_t triangles = m->TriangleCount();
    m->RecalculateNormals();
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        // On a unit sphere the outward normal equals the position, so the dot product should be
        // near 1; the poles are left out.
        if (std::abs(m->vertices[i].y) < 0.99f) {
            EXPECT_GT(glm::dot(m->normals[i], m->vertices[i]), 0.8f);
        }
    }
    const uint64_t before = m->Revision();
    m->MakeFlatShaded();
    EXPECT_GT(m->Revision(), before);
    EXPECT_EQ(m->TriangleCount(), triangles);
    // Flat shading gives each triangle three corners of its own, and uv has to grow with them.
    EXPECT_EQ(m->vertices.size(), triangles * 3);
    EXPECT_EQ(m->normals[0], m->normals[1]);
    EXPECT_EQ(m->uv.size(), m->vertices.size());
}

TEST(Mesh, ValidateReportsMismatchedArraysAndBadIndices) {
    const int problems = Log::ProblemCount();
    Mesh m;
    m.name = "broken";
    m.vertices = {vec3(0), vec3(1, 0, 0), vec3(0, 1, 0)};
    // Index 3 is one past the last of three vertices. Each fault is undone before the next is
    // checked, so the three failures add one logged problem apiece.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.Validate());
    m.indices = {0, 1, 2};
    m.normals = {kUp};
    EXPECT_FALSE(m.Validate());
    m.normals.clear();
    m.subMeshes = {{0, 6}};
    EXPECT_FALSE(m.Validate());
    m.subMeshes.clear();
    EXPECT_TRUE(m.Validate());
    EXPECT_EQ(Log::ProblemCount(), problems + 3);
}

TEST(Mesh, UploadIfChangedFiresOncePerChangeAndCopiesGetTheirOwnId) {
    auto m = Primitives::Box();
    uint64_t uploaded = 0;
    EXPECT_TRUE(m->UploadIfChanged(uploaded));
    EXPECT_FALSE(m->UploadIfChanged(uploaded));
    // A direct write to the vertices goes unnoticed until MarkChanged is called.
    m->vertices[0].x += 1;
    m->MarkChanged();
    EXPECT_TRUE(m->UploadIfChanged(uploaded));
    Mesh copy = *m;
    EXPECT_NE(copy.Id(), m->Id());
    EXPECT_EQ(copy.vertices, m->vertices);
    EXPECT_EQ(copy.SubMeshCount(), 1);
    EXPECT_EQ(copy.GetSubMesh(0).indexCount, 36u);
}

}  // namespace
}  // namespace hideout
