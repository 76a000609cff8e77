/*
 * Gives meshes their identity, derived data and consistency checks, and builds the stock shapes.
 * Each Mesh object has its own id, and a change to its arrays is announced by raising the
 * revision, so uploaded data can be matched by the two together. The shape builders append
 * vertices and indices through the quad, triangle and revolve helpers, or directly for the plane,
 * and then pass the mesh to one finishing step that names it and computes its bounds. One winding
 * rule holds throughout: the front of a triangle a, b, c is the side that (b - a) x (c - a) points
 * to.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"

namespace hideout {
namespace {
// Counts from 1, so 0 is never handed out, and the id of a destroyed mesh is not given to a later
// one.
uint64_t NextMeshId() {
    static uint64_t next = 0;
    return ++next;
}
constexpr float kPi = 3.14159265358979f;
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::~Mesh() { RenderBackend::NotifyMeshDestroyed(id_); }

// The copy takes a fresh id and starts at revision 1 instead of copying either. With a shared id,
// data cached for the source would pass for the copy's, and destroying one of them would report
// the other's id as gone.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      indices(o.indices),
      subMeshes(o.subMeshes),
      id_(NextMeshId()),
      dynamic_(o.dynamic_),
      bounds_(o.bounds_) {}

// Keeps this object's id and raises its own revision instead of taking the other's. A copied
// number could equal the one last uploaded, and UploadIfChanged would then skip the new data.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    indices = o.indices;
    subMeshes = o.subMeshes;
    dynamic_ = o.dynamic_;
    bounds_ = o.bounds_;
    MarkChanged();
    return *this;
}

// The name, the id and the dynamic flag survive, so a run-time mesh can be emptied and refilled as
// the same object.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    bounds_ = Bounds{};
    MarkChanged();
}

// Sums the unnormalised cross products of the triangles around each vertex and normalises at the
// end. The length of a cross product is twice the triangle's area, so larger triangles weigh more:
// one with legs 2 and 1 adds a vector of length 2, one with legs 1 and 1 a vector of length 1.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise triangles seen from the front (left-handed): (b - a) x (c - a) points out.
        const vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices that no triangle uses, or whose triangles have no area or cancel out, have a
        // sum near zero; dividing by it would give NaN, so they point up instead.
        n = len > 1e-12f ? n / len : kUp;
    }
    MarkChanged();
}

// Uses every vertex, whether indexed or not. It leaves the revision alone because the vertex
// arrays do not change, and it has to be called again after positions are edited, since
// MarkChanged does not do it.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts inverted so that the first vertex replaces both ends. The lowest float is -max();
    // numeric_limits<float>::min() is the smallest positive normal value. With x from -1 to 3 the
    // result is centre 1 and extent 2.
    vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// Writes one vertex per index, so a quad with 4 vertices and 6 indices ends up with 6 vertices.
// The index order is kept, so for a mesh that passes Validate the submesh ranges still cover the
// same triangles. Non-empty uv and colors must be as long as vertices, because they are read with
// the same index.
void Mesh::MakeFlatShaded() {
    std::vector<vec3> v;
    std::vector<vec2> t;
    std::vector<Color> c;
    v.reserve(indices.size());
    for (uint32_t i : indices) {
        if (i >= vertices.size()) continue;
        v.push_back(vertices[i]);
        if (!uv.empty()) t.push_back(uv[i]);
        if (!colors.empty()) c.push_back(colors[i]);
    }
    vertices = std::move(v);
    uv = std::move(t);
    colors = std::move(c);
    indices.resize(vertices.size());
    // Vertex k now belongs to index k alone, which is why the loop below can step through the
    // vertices in threes.
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    normals.assign(vertices.size(), kUp);
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        vec3 n = glm::cross(vertices[i + 1] - vertices[i], vertices[i + 2] - vertices[i]);
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : kUp;
        normals[i] = normals[i + 1] = normals[i + 2] = n;
    }
    MarkChanged();
}

// Without submeshes the index is ignored and the whole index list is returned. Otherwise an index
// outside the list gives an empty range, so the caller gets zero indices and not an error.
SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return SubMesh{0, uint32_t(indices.size())};
    if (index < 0 || index >= int(subMeshes.size())) return SubMesh{};
    return subMeshes[size_t(index)];
}

// Stops at the first problem and logs only that one. Empty normals, uv or colors are accepted
// because those arrays are optional.
bool Mesh::Validate() const {
    const size_t n = vertices.size();
    auto bad = [&](const char* what) {
        Log::Error(Str("Mesh '", name, "': ", what));
        return false;
    };
    if (!normals.empty() && normals.size() != n) return bad("normals and vertices differ in count");
    if (!uv.empty() && uv.size() != n) return bad("uv and vertices differ in count");
    if (!colors.empty() && colors.size() != n) return bad("colors and vertices differ in count");
    if (indices.size() % 3 != 0) return bad("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) return bad("an index is out of range");
    // The sum is widened to size_t before adding: in 32 bits a start of 4294967295 with a count of
    // 2 would wrap to 1 and pass as in range.
    for (const SubMesh& s : subMeshes)
        if (size_t(s.indexStart) + s.indexCount > indices.size()) return bad("a submesh is out of range");
    return true;
}

// --- Primitives --------------------------------------------------------------------------------
namespace {

// Adds a quad a-b-c-d (clockwise seen from the front) with its own face normal.
void AddQuad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d, vec2 uvA = {0, 1}, vec2 uvB = {1, 1}, vec2 uvC = {1, 0},
             vec2 uvD = {0, 0}) {
    // Read before the corners are pushed, so the indices refer to this quad's own four vertices.
    // With 4 vertices already present the quad adds 4, 5, 6 and 4, 6, 7, split along the diagonal
    // a-c. The normal comes from a, b and c only, so d has to lie in their plane.
    const uint32_t base = uint32_t(m.vertices.size());
    vec3 n = glm::cross(b - a, c - a);
    n = glm::length(n) > 1e-12f ? glm::normalize(n) : kUp;
    for (const vec3& p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    m.uv.insert(m.uv.end(), {uvA, uvB, uvC, uvD});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(Mesh& m, vec3 a, vec3 b, vec3 c, vec2 ta, vec2 tb, vec2 tc) {
    const uint32_t base = uint32_t(m.vertices.size());
    vec3 n = glm::cross(b - a, c - a);
    n = glm::length(n) > 1e-12f ? glm::normalize(n) : kUp;
    for (const vec3& p : {a, b, c}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    m.uv.insert(m.uv.end(), {ta, tb, tc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// Smooth surface of revolution from a profile (radius, y) listed bottom to top.
std::shared_ptr<Mesh> Revolve(const std::vector<vec2>& profile, const std::vector<vec2>& profileNormals, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    const int rows = int(profile.size());
    // Each row has segments + 1 vertices: the last repeats the first position but carries u = 1
    // instead of 0. If the two were shared, the last segment would run the texture backwards from
    // near 1 to 0.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m->vertices.push_back(vec3(profile[size_t(r)].x * ca, profile[size_t(r)].y, profile[size_t(r)].x * sa));
            const vec2 pn = profileNormals[size_t(r)];
            m->normals.push_back(glm::normalize(vec3(pn.x * ca, pn.y, pn.x * sa)));
            m->uv.push_back(vec2(float(s) / float(segments), 1.0f - float(r) / float(rows - 1)));
        }
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // i1 is the next vertex around, i2 the one above i0. With 12 segments the stride is
            // 13, so row 1, segment 2 joins 15, 16, 28 and 29.
            const uint32_t i0 = uint32_t(r) * stride + uint32_t(s), i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Outward-facing, clockwise from outside for the left-handed view.
            m->indices.insert(m->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    return m;
}

}  // namespace

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces could
// hold only one normal.
std::shared_ptr<Mesh> Primitives::Box(vec3 size) {
    auto m = std::make_shared<Mesh>();
    const vec3 h = size * 0.5f;
    // Corners 0 to 3 go round the -z face from its lower left, and 4 to 7 repeat them at +z. The
    // faces below depend on this numbering for their outward winding.
    const vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    AddQuad(*m, p[0], p[3], p[2], p[1]);  // -z (front, towards a default camera)
    AddQuad(*m, p[5], p[6], p[7], p[4]);  // +z
    AddQuad(*m, p[4], p[7], p[3], p[0]);  // -x
    AddQuad(*m, p[1], p[2], p[6], p[5]);  // +x
    AddQuad(*m, p[3], p[7], p[6], p[2]);  // +y
    AddQuad(*m, p[4], p[0], p[1], p[5]);  // -y
    return Finish(m, "Box");
}

// Lays out (n + 1) x (n + 1) shared vertices, so n = 2 gives 9 vertices and 8 triangles. Values
// below 1 count as 1, which also keeps the divisions by n valid.
std::shared_ptr<Mesh> Primitives::Plane(vec2 size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    const int n = std::max(1, subdivisions);
    const vec2 h = size * 0.5f;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float u = float(x) / float(n), v = float(z) / float(n);
            m->vertices.push_back(vec3(-h.x + size.x * u, 0.0f, -h.y + size.y * v));
            m->normals.push_back(kUp);
            m->uv.push_back(vec2(u, v));
        }
    const uint32_t stride = uint32_t(n + 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const uint32_t i0 = uint32_t(z) * stride + uint32_t(x), i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            m->indices.insert(m->indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(vec2 size) {
    auto m = std::make_shared<Mesh>();
    const vec2 h = size * 0.5f;
    // The texture coordinates are passed explicitly so that (0, 0) lies at the lower left and v
    // grows with y; the helper's defaults would turn the image.
    AddQuad(*m, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return Finish(m, "Quad");
}

// Adds one side quad and two cap triangles per segment, sharing no vertices, so sides and caps
// keep hard edges. The radius must not be 0, because the cap coordinates divide by it.
std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * kPi * float(s) / float(segments), a1 = 2.0f * kPi * float(s + 1) / float(segments);
        const vec3 d0(std::cos(a0) * radius, 0, std::sin(a0) * radius),
            d1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const float u0 = float(s) / float(segments), u1 = float(s + 1) / float(segments);
        AddQuad(*m, d0 + vec3(0, y0, 0), d0 + vec3(0, y1, 0), d1 + vec3(0, y1, 0), d1 + vec3(0, y0, 0), {u0, 1},
                {u0, 0}, {u1, 0}, {u1, 1});
        // The caps wind in opposite directions so that one faces up and the other down. Their
        // texture coordinates map the rim to a circle of radius 0.5 around (0.5, 0.5): at radius
        // 0.5, x = 0.5 gives u = 1.
        AddTriangle(*m, vec3(0, y1, 0), d1 + vec3(0, y1, 0), d0 + vec3(0, y1, 0), {0.5f, 0.5f},
                    vec2(0.5f) + vec2(d1.x, d1.z) / (2 * radius), vec2(0.5f) + vec2(d0.x, d0.z) / (2 * radius));
        AddTriangle(*m, vec3(0, y0, 0), d0 + vec3(0, y0, 0), d1 + vec3(0, y0, 0), {0.5f, 0.5f},
                    vec2(0.5f) + vec2(d0.x, d0.z) / (2 * radius), vec2(0.5f) + vec2(d1.x, d1.z) / (2 * radius));
    }
    return Finish(m, "Cylinder");
}

// The base lies at y = 0 and the tip at y = height, so the origin is the centre of the base, not
// half way up.
std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    const vec3 tip(0, height, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * kPi * float(s) / float(segments), a1 = 2.0f * kPi * float(s + 1) / float(segments);
        const vec3 d0(std::cos(a0) * radius, 0, std::sin(a0) * radius),
            d1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const float u0 = float(s) / float(segments), u1 = float(s + 1) / float(segments);
        // Each side has its own tip vertex, with u half way between its edges: for the first of 12
        // segments, 1/24.
        AddTriangle(*m, d0, tip, d1, {u0, 1}, {(u0 + u1) * 0.5f, 0}, {u1, 1});
        AddTriangle(*m, vec3(0), d0, d1, {0.5f, 0.5f}, vec2(0.5f) + vec2(d0.x, d0.z) / (2 * radius),
                    vec2(0.5f) + vec2(d1.x, d1.z) / (2 * radius));
    }
    return Finish(m, "Cone");
}

// The profile runs from -90 to 90 degrees, and each unit direction serves as both normal and,
// scaled, position. With 8 rings row 4 is the equator. At least 2 rings are needed, since 1 would
// leave only the two poles.
std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    rings = std::max(2, rings);
    std::vector<vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        const float a = -kPi * 0.5f + kPi * float(r) / float(rings);
        const vec2 n(std::cos(a), std::sin(a));
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    return Finish(Revolve(profile, normals, segments), "Sphere");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    rings = std::max(1, rings);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5, and the caps then
    // reach y = -1 and 1. A height below twice the radius gives 0, which leaves a sphere of the
    // full radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {  // bottom cap
        const float a = -kPi * 0.5f + kPi * 0.5f * float(r) / float(rings);
        const vec2 n(std::cos(a), std::sin(a));
        profile.push_back(n * radius - vec2(0, half));
        normals.push_back(n);
    }
    // Both caps include their equator row, and the strip Revolve puts between those two rows is
    // the straight wall.
    for (int r = 0; r <= rings; ++r) {  // top cap
        const float a = kPi * 0.5f * float(r) / float(rings);
        const vec2 n(std::cos(a), std::sin(a));
        profile.push_back(n * radius + vec2(0, half));
        normals.push_back(n);
    }
    return Finish(Revolve(profile, normals, segments), "Capsule");
}

}  // namespace hideout
